/*
 * Builds the editor's list of droppable items and finds an item in it by label. Small helpers fill
 * in the fields that a family of items shares, so their table entries give just what differs; the
 * spikes and the finish are written out in full. The list is built on the first request and then
 * stays unchanged, so both functions hand out references into it.
 */
#include "game/editor/ObjectPalette.h"

#include <stdexcept>

using Json = nlohmann::ordered_json;

namespace {

// The nested braces become JSON objects because each inner pair starts with a string; otherwise
// they would become arrays.
PaletteItem Gate(const char* label, const char* templateName, int type, int value) {
    return {label,
            templateName,
            {{"BonusController",
              {{"bonusType", type},
               {"BonusValue", value},
               {"distanceAlongCurve", 0.0},
               {"xOffset", 0.0},
               {"bonusTimer", 6.0}}}}};
}

// The component is a parameter because the saw and the guillotine store the same fields under
// different names.
PaletteItem Trap(const char* label, const char* templateName, const char* component) {
    return {label,
            templateName,
            {{component,
              {{"animationTime", 0.6},
               {"waitTimeOne", 0.3},
               {"waitTimeTwo", 0.6},
               {"distanceAlongCurve", 0.0},
               {"xOffset", 0.0},
               {"autoActivate", false}}}}};
}

PaletteItem OnTrack(const char* label, const char* templateName) {
    return {
        label, templateName, {{"MoveAlongCurveController", {{"distanceAlongCurve", 0.0}, {"xOffset", 0.0}}}}};
}

PaletteItem Enemies(const char* label, int rows, int columns) {
    PaletteItem item{label,
                     "Enemy",
                     {{"EnemyController",
                       {{"HP", 1},
                        {"ExtraScale", 1.0},
                        {"deleteTimer", 1.0},
                        {"distanceAlongCurve", 0.0},
                        {"xOffset", 0.0}}}}};
    // 4 rows of 5 columns stand for 20 enemies with this one set of fields, each row 4 x 0.8 = 3.2
    // wide between its outer columns.
    item.rows = rows;
    item.columns = columns;
    return item;
}

}  // namespace

const std::vector<PaletteItem>& ObjectPalette() {
    static const std::vector<PaletteItem> ITEMS = [] {
        std::vector<PaletteItem> all = {
            Gate("Add gate", "AddGate", 0, 10),
            Gate("Multiply gate", "MultiplyGate", 1, 2),
            Gate("Arrow upgrade gate", "ArrowUpgradeGate", 2, 0),
            Gate("Arrow power-up gate", "ArrowPowerUpGate", 3, 0),
            Gate("Shoot for allies gate", "ShootForAlliesGate", 4, 0),
            Gate("Speed up panel", "SpeedUpPanel", 5, 0),
            Gate("Speed down panel", "SpeedDownPanel", 6, 0),
            Trap("Saw", "Saw", "SawController"),
            Trap("Guillotine", "Guillotine", "GuillotineController"),
            {"Spikes",
             "Spikes",
             {{"SpikesController", {{"amount", 1}}},
              {"MoveAlongCurveController", {{"distanceAlongCurve", 0.0}, {"xOffset", 0.0}}}}},
            Enemies("Enemy", 1, 1),
            Enemies("Enemy cluster", 4, 5),
            OnTrack("Recruit", "Recruit"),
            OnTrack("Losing zone", "LosingZone"),
            OnTrack("Arrow stop", "ArrowStop"),
            {"Finish", "FinishPoint", {{"FinishPointPositionController", {{"distanceAlongCurve", 0.0}}}}},
        };
        return all;
    }();
    return ITEMS;
}

// Matches the label exactly, not the template, which "Enemy" and "Enemy cluster" share.
const PaletteItem& PaletteItemNamed(const std::string& label) {
    for (const PaletteItem& item : ObjectPalette())
        if (item.label == label) return item;
    throw std::out_of_range("no palette item '" + label + "'");
}
