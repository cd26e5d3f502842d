/*
 * Drives AdvertService through simulated time to pin down when a full screen advert is loaded,
 * what showing one uses up, and where its settings come from. The tests add the service to the
 * fixture's runtime, advance it with Simulate or Step, then read its state and the captured log,
 * where a refused show leaves an info line. The last test goes through ShowFullScreenAdvert, which
 * chooses between a linked component and the shared service.
 */
#include "engine/services/advert.h"

#include <filesystem>
#include <fstream>

#include "engine/assets/resources.h"
#include "engine/services/full_screen_advert.h"
#include "support/fixture.h"

namespace {

using namespace engine;
using AdvertTest = testing_support::RuntimeTest;

AdvertSettings Settings(float loadSeconds) {
    return {"app-under-test", "unit-under-test", loadSeconds};
}

TEST_F(AdvertTest, NotLoadedBeforeItsLoadTimeAndNoneAfterTheOneShown) {
    auto& ads = runtime.AddService<AdvertService>(runtime, Settings(2));
    ads.Show();
    EXPECT_EQ(log.Count("Full screen ad not loaded"), 1);
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"Full screen ad not loaded"});
    EXPECT_FALSE(ads.IsShowing());

    // The two waits add up to 2.1 seconds against a load time of 2, so the checks fall clearly on
    // either side of it.
    Simulate(1.9f);
    EXPECT_FALSE(ads.IsLoaded());
    Simulate(0.2f);
    ASSERT_TRUE(ads.IsLoaded());
    // Clearing here lets the log check cover the successful show alone, and makes the later count
    // of 2 mean the two shows after closing.
    log.Clear();
    ads.Show();
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_EQ(ads.ShowCount(), 1);
    EXPECT_TRUE(log.Lines().empty());

    ads.Close();
    EXPECT_FALSE(ads.IsShowing());
    // Ten seconds is five load times, so an advert that reloaded after closing would be ready by
    // now.
    Simulate(10);
    ads.Show();
    ads.Show();
    EXPECT_EQ(log.Count("Full screen ad not loaded"), 2);
    EXPECT_EQ(ads.ShowCount(), 1);
}

TEST_F(AdvertTest, LoadsOnTheUnscaledClock) {
    auto& ads = runtime.AddService<AdvertService>(runtime, Settings(1));
    runtime.GetTime().timeScale = 0;  // a paused game still finishes loading
    Simulate(1.1f);
    EXPECT_TRUE(ads.IsLoaded());
}

TEST_F(AdvertTest, SettingsComeFromTheResourceAndWithoutIdsNothingLoads) {
    const auto root = std::filesystem::temp_directory_path() / "media_advert_settings";
    std::filesystem::create_directories(root / "resources");
    std::ofstream(root / "resources" / "AdvertSettings.json")
        << R"({"applicationId": "a-1", "advertUnitId": "u-2", "loadSeconds": 0.5})";
    Resources res(root.string());
    const auto loaded = AdvertSettings::Load(res);
    // Removing the folder before the assert cleans up even on failure, and is also what makes the
    // second Load below fail.
    std::filesystem::remove_all(root);
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const AdvertSettings& s = loaded.Value();
    EXPECT_EQ(s.applicationId, "a-1");
    EXPECT_EQ(s.advertUnitId, "u-2");
    EXPECT_FLOAT_EQ(s.loadSeconds, 0.5f);

    const auto missing = AdvertSettings::Load(res);
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.Error().find("resource \"AdvertSettings\" not found"), std::string::npos)
        << missing.Error();
    auto& ads = runtime.AddService<AdvertService>(runtime, missing.ValueOr({}));
    EXPECT_EQ(log.CountContaining("no application or advert-unit identifier"), 1);
    Simulate(5);
    ads.Show();
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_EQ(log.Count("Full screen ad not loaded"), 1);
}

// An advert of a scene's own behind the link: it only counts.
class CountingAdvert : public FullScreenAdvert {
public:
    void Show() override { ++shows; }
    int shows = 0;
};

TEST_F(AdvertTest, ALinkShowsThroughItsAdvertAndNoLinkThroughTheSharedOne) {
    auto& ads = runtime.AddService<AdvertService>(runtime, Settings(0));
    // Even with a load time of zero, the test takes one step before it expects the advert to be
    // loaded.
    Step();
    ASSERT_TRUE(ads.IsLoaded());
    auto& own = Create("OwnAdvert").AddComponent<CountingAdvert>();
    ShowFullScreenAdvert(runtime, Ref<FullScreenAdvert>(&own));
    EXPECT_EQ(own.shows, 1);
    EXPECT_EQ(ads.ShowCount(), 0);

    // The plain link is the shared advert itself, and so is no link at all
    // or one whose object has gone.
    auto& plain = Create("Advert").AddComponent<FullScreenAdvert>();
    ShowFullScreenAdvert(runtime, Ref<FullScreenAdvert>(&plain));
    EXPECT_EQ(ads.ShowCount(), 1);
    ShowFullScreenAdvert(runtime, nullptr);
    // Taken while the object still exists, so after the destroy and step it is a stale link and
    // not a null one.
    const Ref<FullScreenAdvert> gone(&own);
    runtime.Destroy(own.GetObject());
    Step();
    ShowFullScreenAdvert(runtime, gone);
    EXPECT_EQ(log.Count("Full screen ad not loaded"), 2);
}

}  // namespace
