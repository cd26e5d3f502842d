// The two behaviours that show the full-screen advert take their link to it
// from scene data; the link is optional (without it the shared advert is
// shown, as their own tests show).
#include <gtest/gtest.h>

#include "engine/assets/asset_database.h"
#include "engine/assets/json.h"
#include "game/enemies/follow_player.h"
#include "game/objective/blast.h"
#include "support/game_fixture.h"

namespace {

using AdvertLinks = testing_support::GameTest;

TEST_F(AdvertLinks, FollowPlayerAndBlastTakeTheirAdvertFromSceneData) {
    // The zombie stays inactive: only its fields are of interest here.
    const char* scene = R"({"objects": [
      {"id": "ads", "name": "Adverts", "components": [{"class": "FullScreenAdvert"}]},
      {"id": "zombie", "name": "Zombie", "active": false,
       "components": [{"class": "FollowPlayer", "fields": {"adverts": "ads"}}]},
      {"id": "manager", "name": "GameManager",
       "components": [{"class": "Blast", "fields": {"adverts": {"object": "ads", "component": "FullScreenAdvert"}}}]}
    ]})";
    auto data = engine::ParseJson(scene);
    ASSERT_TRUE(data) << data.Error();
    auto built = engine::AssetDatabase::BuildScene(runtime, data.Value(), "adverts.json");
    ASSERT_TRUE(built) << built.Error();
    auto* ads = runtime.FindObject("Adverts")->GetComponent<engine::FullScreenAdvert>();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(runtime.FindObject("Zombie")->GetComponent<FollowPlayer>()->adverts, ads);
    EXPECT_EQ(runtime.FindObject("GameManager")->GetComponent<Blast>()->adverts, ads);
}

}  // namespace
