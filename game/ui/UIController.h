#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/hazards/BonusType.h"

// The interface controller: result panels and the tutorial. For now it records which panel is open;
// the panels themselves come with the interface.
class UIController : public engine::Component {
public:
    static engine::Ref<UIController> Instance;

    void ShowTutorial();
    void HideTutorial();
    // Also advances the stored level (NextLevel without reload).
    void ShowWinPanel();
    void ShowLosePanel();

    // The arrow countdown of an upgrade gate. Recorded for now: the dial and the end of the countdown come
    // with the interface.
    void SetTimerPanelSprite(BonusType type);
    void ShowTimerPanel(float timer);
    // The dial's picture (ArrowUpgrade or ArrowPowerUp), the duration of the last countdown started and
    // how many were started.
    BonusType TimerPanelSprite() const { return timerSprite_; }
    float TimerPanelTime() const { return timerTime_; }
    int TimerPanelShows() const { return timerShows_; }

    // "win", "lose", "tutorial" or empty.
    const std::string& OpenPanel() const { return openPanel_; }

    void OnCreate() override;

private:
    std::string openPanel_;
    BonusType timerSprite_ = BonusType::ArrowUpgrade;
    float timerTime_ = 0;
    int timerShows_ = 0;
};
