#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// What the editor can drop on the road: one template with the stored fields of the components a level
// lists for it, the placement fields filled in at the drop. The enemy cluster drops `rows` x `columns`
// enemies, a row a unit further along, its columns `columnSpace` apart across the road.
struct PaletteItem {
    std::string label;
    std::string templateName;
    nlohmann::ordered_json components;  // {"BonusController": {"bonusType": 0, ...}}
    int rows = 1;
    int columns = 1;
    float columnSpace = 0.8f;
};

// The items of the palette, in the order it shows them.
const std::vector<PaletteItem>& ObjectPalette();
// The item of that label; throws std::out_of_range naming it.
const PaletteItem& PaletteItemNamed(const std::string& label);
