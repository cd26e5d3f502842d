/*
 * Checks that broken preconditions end the process with a message, for index lookups and for
 * reading the wrong side of a Result. EXPECT_DEATH runs its statement in a child process, so the
 * test itself carries on after the child has died.
 */
#include "engine/core/assert.h"

#include <gtest/gtest.h>

#include "engine/core/result.h"
#include "support/fixture.h"

namespace {

class AssertTest : public testing_support::RuntimeTest {
protected:
    void SetUp() override {
        if (!engine::kAssertsOn) GTEST_SKIP() << "engine asserts are off in this build";
        // The runtime's process-wide tables are already set up: run the
        // statement in a freshly started copy of the test program.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(AssertTest, IndexesOutOfRangeStopTheProgramNamingTheCall) {
    auto& parent = Create("p");
    // One child makes 0 the last valid index, so Child(1) is the nearest one past the end.
    Create("c", &parent.GetTransform());
    engine::StepList list(0);
    EXPECT_DEATH(parent.GetTransform().Child(1), "Transform::Child index out of range");
    EXPECT_DEATH(parent.ComponentAt(1), "SceneObject::ComponentAt index out of range");
    EXPECT_DEATH(list.At(0), "StepList::At index out of range");
}

TEST_F(AssertTest, ReadingTheWrongSideOfAResultStopsTheProgram) {
    const engine::Result<int> failed = engine::Fail("no value");
    const engine::Result<int> value = 3;
    EXPECT_DEATH((void)failed.Value(), "Value of a failed result");
    EXPECT_DEATH((void)value.Error(), "Error of a successful result");
}

}  // namespace
