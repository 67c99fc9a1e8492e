#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hazards/BonusType.h"

// The interface of a level: result panels with the skin-progress bar and the choice after it, the
// countdown of a timed arrow bonus, and the tutorial. What must move while the game is frozen runs on
// unscaled time; the countdown runs on game time.
class UIController : public engine::Component {
public:
    static constexpr const char* SKIN_PROGRESS = "skinprogress";
    static constexpr const char* FIRST_SKIN = "first_Skin";
    // The world's latest UIController: a later one replaces it, a scene load keeps it.
    static engine::Ref<UIController>& Instance(const engine::World& world);

    engine::Ref<engine::GameObject> LosePanel, WinPanel, SkinPanel, TimerPanel, TutorialPanel;
    engine::Ref<engine::Image> timerImage;
    std::string DoublePowerArrow, SuperArrow;  // the dial's pictures
    engine::Ref<engine::Button> RetryButton, NextLevelButton, VideoRevenueButton, RejectSkinButton;
    engine::Ref<engine::Image> ProgressImage;
    engine::Ref<engine::Image> ProgressShadow;
    engine::Ref<engine::Text> ProgressText;
    float FirstSkinProgressValue = 0.25f;
    float OtherSkinsProgressValue = 0.25f;
    engine::Ref<engine::Image> LoseImage;
    engine::Ref<engine::Transform> LoseEndPosition;
    engine::Ref<engine::Image> WinImage;
    std::vector<std::string> skinSprites, shadowSkinSprites;

    void ShowLosePanel();
    // Also stores the next level number (NextLevel without reload) and runs the skin bar.
    void ShowWinPanel();
    void ShowTutorial();
    void HideTutorial();
    void SetTimerPanelSprite(BonusType type);
    // Restarts the countdown from full; only the end of the last one clears the arrow modes.
    void ShowTimerPanel(float timer);
    // Stops the countdown without its end effects.
    void HideTimerPanel();
    void GetSkinProgress();

    // "win", "lose", "tutorial" or empty: the panel shown now.
    std::string OpenPanel() const;
    // The running arrow countdown, or the last one; empty before the first.
    const engine::TweenHandle& countdown() const { return countdown_; }
    // The skin bar is still filling.
    bool SkinProgressRunning() const { return skinProgress_ && skinProgress_->IsActive(); }

    void OnCreate() override;
    void OnStart() override;
    void StoredFields(engine::FieldVisitor& v) override;

private:
    void Bind(engine::Button* button, std::function<void()> press);
    void EnableButtons();
    void ShowProgressPercent(float fill);
    void EndCountdown();
    void EndSkinProgress(bool first);

    engine::TweenHandle countdown_;
    engine::TweenHandle skinProgress_;
};
