/*
 * Checks that an image's fill amount reads between 0 and 1 however it was set, and that a particle
 * player stops at its duration unless it loops.
 */
#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/ui_particle_player.h"
#include "support/ui_fixture.h"

namespace {

using engine::Image;

class ImageTest : public testing_support::UiTest {};

TEST_F(ImageTest, FillAmountStaysWithinZeroAndOne) {
    auto& image = Create("bar").AddComponent<Image>();
    struct Case {
        float set, expected;
    };
    // NaN needs its own case: comparisons with it are false, so a plain range check can let it
    // through. It must read as 0.
    const Case cases[] = {
        {0.25f, 0.25f},
        {0, 0},
        {1, 1},
        {-0.00007f, 0},
        {-3, 0},
        {1.5f, 1},
        {1.0001f, 1},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 1},
    };
    for (const Case& c : cases) {
        image.SetFillAmount(c.set);
        EXPECT_EQ(image.FillAmount(), c.expected) << c.set;
    }
    // Draining below 0 and refilling past 1, as health bars do.
    image.SetFillAmount(0.3f);
    // Gives 0.8; the next addition makes 1.3, which is cut to 1.
    image.SetFillAmount(image.FillAmount() + 0.5f);
    image.SetFillAmount(image.FillAmount() + 0.5f);
    EXPECT_EQ(image.FillAmount(), 1.0f);
}

// Writing to the field's address bypasses SetFillAmount, so the limit must also hold when
// FillAmount() reads it.
TEST_F(ImageTest, FillWrittenThroughSceneDataReadsClamped) {
    auto& image = Create("bar").AddComponent<Image>();
    const auto* field = image.Class().FindField("fillAmount");
    ASSERT_NE(field, nullptr);
    *static_cast<float*>(field->access->Address(image.Class().self(image))) = 4.0f;
    EXPECT_EQ(image.FillAmount(), 1.0f);
    ASSERT_NE(image.Class().FindField("color"), nullptr);  // the graphic's fields come along
}

TEST_F(ImageTest, ParticlePlayerRunsForItsDuration) {
    auto& fx = Create("fx").AddComponent<engine::UiParticlePlayer>();
    fx.duration = 0.5f;
    EXPECT_FALSE(fx.IsPlaying());
    fx.Play();
    Simulate(0.4f);
    EXPECT_TRUE(fx.IsPlaying());
    Simulate(0.2f);
    EXPECT_FALSE(fx.IsPlaying());

    fx.loop = true;
    fx.Play();
    // 1.2 seconds is two full rounds of 0.5 plus 0.2, so Time() must have wrapped.
    Simulate(1.2f);
    EXPECT_TRUE(fx.IsPlaying());
    EXPECT_LT(fx.Time(), 0.5f);
    fx.Stop();
    EXPECT_FALSE(fx.IsPlaying());
}

}  // namespace
