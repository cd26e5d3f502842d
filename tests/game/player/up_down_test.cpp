/*
 * Checks two on-screen buttons that rescale a body. A click runs Downplayer or Upplayer on the
 * stance object, which overwrites the body's local scale with a fixed height, 0.5 or 1.5, and its
 * own x and z.
 */
#include "game/player/up_down.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "support/game_fixture.h"

namespace {

using engine::Vec3;

class StanceButtons : public testing_support::GameTest {
protected:
    StanceButtons() {
        stance = &Create("Stance").AddComponent<UpDown>();
        body = &Create("Body").GetTransform();
        // Despite its name, cam is the transform that gets rescaled, here a plain body.
        stance->cam = *body;
        AddButton("DownBtn", {100, 100}, "Downplayer");
        AddButton("UpBtn", {300, 100}, "Upplayer");
    }
    void AddButton(const char* name, engine::Vec2 min, const char* operation) {
        auto& o = AddRect(name, min, {80, 40}).GetObject();
        o.AddComponent<engine::Image>();
        o.AddComponent<engine::Button>().onClick.Add(stance->GetObject(), "UpDown", operation);
    }
    // onClick needs the release as well as the press, both over the same button.
    void Press(engine::Vec2 p) {
        PressAt(p);
        ReleaseAt(p);
    }
    UpDown* stance = nullptr;
    engine::Transform* body = nullptr;
};

TEST_F(StanceButtons, HeightIsSetOutrightAndWidthAndDepthComeFromTheButtonsObject) {
    stance->GetTransform().SetLocalScale({2, 3, 4});
    body->SetLocalScale({5, 6, 7});
    Press({140, 120});
    // The body's own 5 and 7 are gone: 2 and 4 come from the stance object.
    EXPECT_EQ(body->LocalScale(), Vec3(2, 0.5f, 4));
    Press({340, 120});
    EXPECT_EQ(body->LocalScale(), Vec3(2, 1.5f, 4));

    // Read at the moment of the press.
    stance->GetTransform().SetLocalScale({1, 1, 1});
    Press({140, 120});
    Press({340, 120});
    EXPECT_EQ(body->LocalScale(), Vec3(1, 1.5f, 1));
    EXPECT_EQ(log.Count("down"), 2);
    EXPECT_EQ(log.Count("up"), 2);
}

}  // namespace
