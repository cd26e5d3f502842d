/*
 * Creates one object, steps once and expects exactly one listed.
 */
#include "support/fixture.h"
using testing_support::RuntimeTest;
TEST_F(RuntimeTest, Smoke) { Create("a"); Step(); EXPECT_EQ(runtime.Objects().size(), 1u); }
