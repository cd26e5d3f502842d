// Texture: a shared image asset as the UI and renderers refer to it. Only
// its size is known to the engine; a window uploads the pixels by name.
#pragma once

#include "engine/core/asset.h"

namespace engine {

class Texture : public Asset {
public:
    int width = 0;   // pixels
    int height = 0;  // pixels
};

}  // namespace engine
