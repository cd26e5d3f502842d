// Texture: a shared image asset as the UI and renderers refer to it. Only
// its size is known to the engine; a window uploads the pixels by name.
#pragma once

#include "engine/core/asset.h"
#include "engine/core/class_info.h"
#include "engine/math/types.h"

namespace engine {

// The largest side, in pixels, a texture may declare (what graphics hardware
// commonly takes); sprites measure their rectangles against it.
inline constexpr int kMaxTextureSize = 16384;

class Texture : public Asset {
public:
    int width = 0;   // pixels
    int height = 0;  // pixels
    // The colour drawn where no image data is known for the texture.
    Color color = Color::White();

    static void Describe(RecordBuilder<Texture>& r);
};

}  // namespace engine
