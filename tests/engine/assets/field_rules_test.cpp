#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/class_info.h"
#include "engine/core/component.h"

namespace {

// An enumeration without names, read by number below its Count.
enum class Shade : uint8_t { Light, Mid, Dark, Count };

struct NoLinks : engine::DataReader, engine::DataWriter {
    engine::SceneObject* ResolveObject(std::string_view) override { return nullptr; }
    engine::Asset* ResolveAsset(std::string_view) override { return nullptr; }
    std::string ObjectId(const engine::SceneObject&) override { return ""; }
};

template <class T>
std::string ReadError(const engine::Data& d, const engine::FieldRule& rule = {}) {
    NoLinks r;
    r.rule = &rule;
    T value{};
    return engine::ReadData(d, value, r) ? std::string() : r.Error();
}

// Numbers a file cannot hold but code can build, and types narrower than the
// rule: each is refused before it is converted.
TEST(FieldRules, NumbersOutsideTheirTypeOrRuleAreRefusedBeforeConversion) {
    using engine::Data;
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ReadError<Shade>(Data::MakeNumber(2)), "");
    EXPECT_NE(ReadError<Shade>(Data::MakeNumber(3)).find("is not a value"), std::string::npos);
    EXPECT_NE(ReadError<Shade>(Data::MakeNumber(200)).find("200 is not a value of this enumeration (0 to 2)"),
              std::string::npos);
    EXPECT_NE(ReadError<float>(Data::MakeNumber(nan)).find("found nan"), std::string::npos);
    EXPECT_NE(ReadError<float>(Data::MakeNumber(-inf)).find("found -inf"), std::string::npos);
    EXPECT_NE(ReadError<int>(Data::MakeNumber(nan)).find("whole number"), std::string::npos);
    EXPECT_NE(ReadError<uint8_t>(Data::MakeNumber(300)).find("out of range (0 to 255)"), std::string::npos);
    EXPECT_NE(ReadError<uint8_t>(Data::MakeNumber(-1)).find("out of range"), std::string::npos);

    engine::FieldRule range = engine::FieldRule::Above(0);
    range.max = 5;
    EXPECT_EQ(ReadError<float>(Data::MakeNumber(5), range), "");
    EXPECT_EQ(ReadError<float>(Data::MakeNumber(6), range),
              "expected a number above 0 and at most 5, found 6");
    EXPECT_EQ(ReadError<int>(Data::MakeNumber(0), range), "expected a number above 0 and at most 5, found 0");
}

// A class's own defaults, written out and read back, must pass its rules:
// otherwise a scene written from a running game could not be loaded again.
TEST(FieldRules, EveryClassAcceptsItsOwnDefaults) {
    std::vector<std::string> checked;
    for (const engine::ClassInfo* cls : engine::ClassRegistry::All()) {
        if (!cls->create || cls->fields.empty()) continue;
        std::unique_ptr<engine::Component> c = cls->create();
        NoLinks io;
        const engine::Data written = engine::WriteFields(cls->fields, cls->self(*c), io);
        EXPECT_TRUE(engine::ReadFields(cls->fields, cls->self(*c), written, io, cls->name))
            << cls->name << ": " << io.Error();
        checked.push_back(cls->name);
    }
    for (const char* ruled :
         {"BoxCollider", "CapsuleCollider", "CharacterController", "RigidBody", "TerrainCollider"})
        EXPECT_NE(std::find(checked.begin(), checked.end(), ruled), checked.end()) << ruled;
}

}  // namespace
