// Decal atlas cells: a decal texture holds framesX x framesY pictures, and a
// decal shows one of them by moving its quad's texture coordinates into that
// cell. Frames are numbered row by row from the cell at (0, 0).
#pragma once

#include <array>

#include "engine/math/types.h"

namespace Tarrow {

// The decal quad's texture coordinates in vertex order; a decal template's
// mesh has exactly these four vertices, and its copies are rewritten by
// position in this list.
inline constexpr std::array<engine::Vec2, 4> kDecalQuadUv{
    {engine::Vec2{0, 0}, engine::Vec2{0, 1}, engine::Vec2{1, 0}, engine::Vec2{1, 1}}};

struct AtlasCell {
    int column = 0;
    int row = 0;
};

// The cell of frame number `frame` (0 .. framesX * framesY - 1); framesX >= 1.
AtlasCell AtlasCellOf(int frame, int framesX);

// The quad corner `quadUv` mapped into `cell` of a framesX x framesY atlas,
// computed as (u + column) * (1 / framesX), (v + row) * (1 / framesY) in
// 32-bit floats, so that every decal lands on exactly the same values.
engine::Vec2 AtlasCoordinate(engine::Vec2 quadUv, AtlasCell cell, int framesX, int framesY);

}  // namespace Tarrow
