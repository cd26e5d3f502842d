// The kit's level is made of kit and engine components only: this program
// knows no game class, and every file of the kit's level still builds here,
// while the game's own level is refused for its classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/asset_database.h"

namespace {

bool NamesAKitFile(const std::string& error) {
    return error.find("kit_level.json") != std::string::npos ||
           error.find("templates/Kit") != std::string::npos;
}

TEST(KitLevelData, BuildsWithTheKitAndTheEngineAlone) {
    const std::vector<std::string> errors = engine::AssetDatabase(SHOOTER_ASSETS_DIR).Check();
    std::vector<std::string> kitErrors;
    bool gameLevelRefused = false;
    for (const std::string& e : errors) {
        if (NamesAKitFile(e)) kitErrors.push_back(e);
        gameLevelRefused = gameLevelRefused || e.find("scenes/level.json") != std::string::npos;
    }
    EXPECT_EQ(kitErrors, std::vector<std::string>{});
    EXPECT_TRUE(gameLevelRefused) << "the check would not see a game class: "
                                  << ::testing::PrintToString(errors);
}

}  // namespace
