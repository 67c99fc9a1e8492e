#pragma once

#include <string>
#include <vector>

#include "engine/assets/Templates.h"

// The head accessories the player unlocks, in unlocking order: the template of each model with the
// pictures of the win panel's progress bar (the accessory and its silhouette).
struct SkinLook {
    std::string templateName;
    std::string sprite;
    std::string shadowSprite;
};

const std::vector<SkinLook>& SkinLooks();
void RegisterSkinTemplates(engine::Templates& templates);
