#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// A backdrop filling its UIRect. Panels are shown and hidden with their object's SetActive.
class Panel : public Component {
public:
    Color color = Color(0, 0, 0, 0.5f);
};

}  // namespace engine
