#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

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

    // "win", "lose", "tutorial" or empty.
    const std::string& OpenPanel() const { return openPanel_; }

    void OnCreate() override;

private:
    std::string openPanel_;
};
