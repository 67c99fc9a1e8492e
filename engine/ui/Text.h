#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

// A line (or lines) of text drawn in its UIRect.
class Text : public Component {
public:
    std::string text;
    float fontSize = 48;  // reference units
    Color color = Color::white();
    TextAlignment alignment = TextAlignment::Center;
};

}  // namespace engine
