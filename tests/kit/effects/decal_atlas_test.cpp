#include "kit/effects/decal_atlas.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

TEST(DecalAtlas, CellCoordinates) {
    // Frames run row by row; cell (1, 1) of a 2 x 2 atlas is its upper right quarter.
    EXPECT_EQ(Tarrow::AtlasCellOf(3, 2).column, 1);
    EXPECT_EQ(Tarrow::AtlasCellOf(3, 2).row, 1);
    EXPECT_EQ(Tarrow::AtlasCellOf(6, 4).column, 2);
    EXPECT_EQ(Tarrow::AtlasCellOf(6, 4).row, 1);
    const Vec2 expected[] = {{0.5f, 0.5f}, {0.5f, 1}, {1, 0.5f}, {1, 1}};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Tarrow::AtlasCoordinate(Tarrow::kDecalQuadUv[i], {1, 1}, 2, 2), expected[i]);
    EXPECT_EQ(Tarrow::AtlasCoordinate({1, 1}, {3, 1}, 4, 2), Vec2(1, 1));
    // Multiplied by the reciprocal, not divided: every decal of a 6-column atlas lands on the same values.
    EXPECT_EQ(Tarrow::AtlasCoordinate({1, 0}, {4, 0}, 6, 1).x, 5 * (1.0f / 6));
    EXPECT_NE(Tarrow::AtlasCoordinate({1, 0}, {4, 0}, 6, 1).x, 5.0f / 6);
}

}  // namespace
