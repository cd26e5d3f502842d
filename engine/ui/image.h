// Image: a UI graphic showing a sprite (or a plain colour without one). A
// filled image shows the part of itself given by its fill amount, which is
// always within [0, 1]: values set outside are clamped.
#pragma once

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

enum class ImageType { Simple, Filled };
// How a filled image grows with its fill: from its origin edge along x or y,
// or as a sweep round its centre.
enum class FillMethod { Horizontal, Vertical, Radial };
template <>
struct EnumNames<ImageType> {
    static constexpr std::array<std::pair<ImageType, const char*>, 2> values{
        {{ImageType::Simple, "Simple"}, {ImageType::Filled, "Filled"}}};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::pair<FillMethod, const char*>, 3> values{
        {{FillMethod::Horizontal, "Horizontal"},
         {FillMethod::Vertical, "Vertical"},
         {FillMethod::Radial, "Radial"}}};
};

class Image : public Graphic {
public:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // 0 left / bottom / from the top for a sweep; 1 the opposite side.
    int fillOrigin = 0;
    bool fillClockwise = true;  // sweep direction

    // Always in [0, 1], also when scene data wrote a value outside.
    float FillAmount() const { return ClampFill(m_fillAmount); }
    // Clamps to [0, 1]; a value that is not a number reads 0.
    void SetFillAmount(float amount) { m_fillAmount = ClampFill(amount); }

    void Created() override { m_fillAmount = ClampFill(m_fillAmount); }
    static void Describe(ClassBuilder<Image>& c);

private:
    static float ClampFill(float v) { return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f; }
    float m_fillAmount = 1;
};

}  // namespace engine
