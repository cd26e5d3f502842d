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
template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array<std::pair<TextAlignment, const char*>, 9> values{{
        {TextAlignment::TopLeft, "TopLeft"},       {TextAlignment::Top, "Top"},
        {TextAlignment::TopRight, "TopRight"},     {TextAlignment::Left, "Left"},
        {TextAlignment::Centre, "Centre"},         {TextAlignment::Right, "Right"},
        {TextAlignment::BottomLeft, "BottomLeft"}, {TextAlignment::Bottom, "Bottom"},
        {TextAlignment::BottomRight, "BottomRight"}}};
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
