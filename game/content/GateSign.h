#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/WorldText.h"

class BonusController;

// What a gate or a panel says it does, in a word where it shows no number ("SUPER", "POWER",
// "RECRUIT", "FAST", "SLOW"), with chevrons on the speed panels pointing the way the speed goes; and
// a pop when the crowd takes it: the taken gate swells and shrinks away in `popTime` seconds of game time.
class GateSign : public engine::Component {
public:
    engine::Ref<engine::WorldText> word;
    float popTime = 0.4f;
    float panelWordHeight = 0.9f;  // above a panel on the road; a gate's word stands where its number would

    // The word for a bonus type that has no number; empty for those that show one.
    static const char* WordFor(const BonusController& bonus);

    void OnStart() override;
    void OnUpdate() override;

private:
    void AddChevrons(BonusController& bonus);

    bool taken_ = false;
    float elapsed_ = 0;
};
