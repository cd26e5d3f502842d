// Text: a UI graphic showing a string inside its rectangle.
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

// clang-format off
enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
// clang-format on

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;  // pixels; a window draws sizes below 1 at 1
    TextAlignment alignment = TextAlignment::UpperLeft;

    static void Describe(ClassBuilder<Text>& c);
};

}  // namespace engine
