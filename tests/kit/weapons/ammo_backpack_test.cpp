// The ammunition backpack's stock per type, its bounds, and its answers and
// error lines for a type it does not have.
#include "kit/weapons/ammo_backpack.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/weapon_fixture.h"

namespace {

using Tarrow::AmmoBackpack;

class AmmoBackpackTest : public kit_testing::WeaponTest {};

TEST_F(AmmoBackpackTest, AddAmmoStoresWhatFitsAndLeavesTheRestWithTheCaller) {
    // Each entry starts with the stock and the capacity: type 0 is full, and type 1 has room for
    // 10 more.
    backpack->ammunition = {{50, 50, nullptr}, {40, 50, nullptr}};
    int offered = 25;
    EXPECT_FALSE(AmmoBackpack::AddAmmo(0, offered));
    EXPECT_EQ(offered, 25) << "a full type keeps the offer";
    // The amount is passed by reference and reduced by what was stored: 10 of the 25 go in and 15
    // are left.
    EXPECT_TRUE(AmmoBackpack::AddAmmo(1, offered));
    EXPECT_EQ(offered, 15);
    EXPECT_EQ(AmmoBackpack::GetCurrentAmmo(1), 50);
    EXPECT_TRUE(AmmoBackpack::IsFull(1));

    AmmoBackpack::SetCurrentAmmo(1, 80);
    EXPECT_EQ(AmmoBackpack::GetCurrentAmmo(1), 50) << "clamped to the capacity";
    AmmoBackpack::SetCurrentAmmo(1, -3);
    EXPECT_TRUE(AmmoBackpack::IsEmpty(1));
    // A negative capacity becomes 0, which leaves type 0 with a stock of 50 above its capacity.
    AmmoBackpack::SetMaxAmmo(0, -5);
    EXPECT_EQ(AmmoBackpack::GetMaxAmmo(0), 0);
    EXPECT_EQ(AmmoBackpack::GetCurrentAmmo(0), 50) << "the stock is not adjusted";
}

TEST_F(AmmoBackpackTest, AnIndexOutOfRangeWritesItsLineAndAnswersTheFallback) {
    // The fixture's backpack holds a single type, so 1 is the first index past the end. The
    // operation's name is also the start of the error line it must write.
    const struct Case {
        const char* operation;
        std::function<bool()> answersFallback;
    } cases[] = {
        {"IsFull", [] { return AmmoBackpack::IsFull(1); }},
        {"IsEmpty", [] { return !AmmoBackpack::IsEmpty(1); }},
        {"AddAmmo",
         [] {
             int amount = 5;
             return !AmmoBackpack::AddAmmo(-1, amount) && amount == 5;
         }},
        {"GetCurrentAmmo", [] { return AmmoBackpack::GetCurrentAmmo(1) == 0; }},
        {"SetCurrentAmmo",
         [] {
             // A setter has no answer to check, so its case returns true and is judged by the log
             // line and the untouched stock.
             AmmoBackpack::SetCurrentAmmo(1, 3);
             return true;
         }},
        {"GetMaxAmmo", [] { return AmmoBackpack::GetMaxAmmo(7) == 0; }},
        {"SetMaxAmmo",
         [] {
             AmmoBackpack::SetMaxAmmo(1, 3);
             return true;
         }},
        {"GetHudIcon", [] { return !AmmoBackpack::GetHudIcon(1); }},
        {"SetHudIcon",
         [] {
             AmmoBackpack::SetHudIcon(-2, nullptr);
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        EXPECT_TRUE(c.answersFallback());
        // Comparing the whole list proves that exactly one error was written, provided the log is
        // cleared after each case.
        EXPECT_EQ(log.Texts(engine::LogLevel::Error),
                  std::vector<std::string>{std::string(c.operation) + " ERROR: Array index out of range."});
        log.Clear();
    }
    EXPECT_EQ(AmmoBackpack::size(), 1);
    EXPECT_EQ(backpack->ammunition[0].currentAmmo, 100) << "nothing changed";
    EXPECT_EQ(backpack->ammunition[0].maxAmmo, 200);
}

}  // namespace
