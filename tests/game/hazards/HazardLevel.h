#pragma once

#include <nlohmann/json.hpp>

#include "tests/support/GameHarness.h"

// The game scene with a level on a straight track along +z built from the game's own templates, the
// tutorial already seen (so nothing freezes the world), and play begun.
class HazardLevel : public GameHarness {
public:
    explicit HazardLevel(nlohmann::ordered_json objects = nlohmann::ordered_json::array(),
                         float length = 200);

    // Holds the screen for that many frames.
    void Hold(int frames);

    // An object of the level by its template's root name.
    engine::GameObject& Find(const char* name);
};

// A level entry: a template with the stored fields of its components.
nlohmann::ordered_json Entry(const char* templateName,
                             nlohmann::ordered_json components = nlohmann::ordered_json::object());
