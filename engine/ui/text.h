// Text: a UI graphic showing a string inside its rectangle.
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

// clang-format off
enum class TextAlignment {
    TopLeft,    Top,    TopRight,
    Left,       Centre, Right,
    BottomLeft, Bottom, BottomRight,
};
// clang-format on

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;  // pixels; a window draws sizes below 1 at 1
    TextAlignment alignment = TextAlignment::TopLeft;

    static void Describe(ClassBuilder<Text>& c);
};

}  // namespace engine
