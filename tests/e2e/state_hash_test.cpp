// The headless runner's state hashes: the same play gives the same hashes,
// from the autopilot or from its recording, and the seed reaches a scene
// that draws random numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/play/headless.h"
#include "engine/core/runtime.h"
#include "support/project_dir.h"

namespace {

// Scatters its object with the runtime's random source when it starts, as
// a scene that spawns at random places would.
struct Scatter : engine::Component {
    void Started() override {
        engine::Random& r = GetRuntime().GetRandom();
        GetTransform().SetLocalPosition({r.Range(-10.0f, 10.0f), 0, r.Range(-10.0f, 10.0f)});
    }
    static void Describe(engine::ClassBuilder<Scatter>& c) { c.Name("HashTestScatter"); }
};
ENGINE_REGISTER_CLASS(Scatter);

// The lines "state hash ..." that a headless play prints.
std::vector<std::string> HashLines(const app::HeadlessOptions& options) {
    testing::internal::CaptureStdout();
    app::RunHeadless(options);
    std::istringstream out(testing::internal::GetCapturedStdout());
    std::vector<std::string> lines;
    for (std::string line; std::getline(out, line);)
        if (line.starts_with("state hash")) lines.push_back(line);
    return lines;
}

TEST(StateHashPlay, TheSeedReachesTheRandomDrawsOfAScene) {
    testing_support::ProjectDir project("seeded");
    project.Write("project.json", R"({"scenes": [{"name": "Field", "file": "scenes/field.json"}]})");
    project.Write("scenes/field.json", R"({"objects": [
        {"name": "Crate", "components": [{"class": "HashTestScatter"}]},
        {"name": "Crate", "components": [{"class": "HashTestScatter"}]}]})");
    auto play = [&](uint32_t seed) {
        app::HeadlessOptions options;
        options.session.assets = project.Path();
        options.session.seed = seed;
        options.session.echoLog = false;
        options.frames = 3;
        options.quiet = true;
        options.hashAtEnd = true;
        const std::vector<std::string> lines = HashLines(options);
        EXPECT_EQ(lines.size(), 1u);
        return lines.empty() ? std::string() : lines.back();
    };
    EXPECT_EQ(play(5), play(5));
    EXPECT_NE(play(5), play(6));
}

// The level played by the autopilot twice, then from the first play's
// recording: every hash along the way and the last one agree.
TEST(StateHashPlay, TheLevelPlaysAndReplaysToTheSameHashes) {
    testing_support::ProjectDir dir("replay");
    const std::string script = dir.Path() + "/play.script";
    app::HeadlessOptions options;
    options.session.seed = 11;
    options.quiet = true;
    options.hashEvery = 240;
    options.hashAtEnd = true;
    options.record = script;
    const std::vector<std::string> first = HashLines(options);
    options.record.clear();
    const std::vector<std::string> second = HashLines(options);
    options.script = script;
    const std::vector<std::string> replayed = HashLines(options);

    ASSERT_GE(first.size(), 5u);  // the autopilot wins in about half a minute
    EXPECT_EQ(second, first);
    EXPECT_EQ(replayed, first);
    // The hashes follow the play: they are not one value all along.
    std::set<std::string> values;
    for (const std::string& line : first) values.insert(line.substr(line.rfind(' ')));
    EXPECT_GT(values.size(), first.size() / 2);
}

}  // namespace
