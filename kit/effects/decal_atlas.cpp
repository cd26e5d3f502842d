/*
 * Maps a frame number to its atlas cell, and a quad corner into that cell.
 */
#include "kit/effects/decal_atlas.h"

namespace Tarrow {

AtlasCell AtlasCellOf(int frame, int framesX) {
    // With two columns, frame 3 is column 1, row 1; corner (1, 0) then maps to (1, 0.5) in a 2 x 2
    // atlas.
    return {frame % framesX, frame / framesX};
}

engine::Vec2 AtlasCoordinate(engine::Vec2 quadUv, AtlasCell cell, int framesX, int framesY) {
    const float cellWidth = 1.0f / static_cast<float>(framesX);
    const float cellHeight = 1.0f / static_cast<float>(framesY);
    return {(quadUv.x + static_cast<float>(cell.column)) * cellWidth,
            (quadUv.y + static_cast<float>(cell.row)) * cellHeight};
}

}  // namespace Tarrow
