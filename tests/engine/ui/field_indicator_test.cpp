/*
 * Checks a control that switches a target object on while a named field of another component holds
 * a given value. The fixture owns one source component, and Indicator() builds a fresh lamp and
 * indicator for each call. Tests write the source's fields directly and then Step(), since the
 * target follows on a frame.
 */
#include "engine/ui/field_indicator.h"

#include "support/fixture.h"

using namespace engine;

namespace {

// A behaviour whose state a control shows.
struct Stance : Component {
    bool crouched = false;
    int weapon = 0;
    float speed = 0;
    static void Describe(ClassBuilder<Stance>& c) {
        c.Field("crouched", &Stance::crouched);
        c.Field("weapon", &Stance::weapon);
        // A float field, registered so that the last test has one that exists but cannot be read
        // as a bool or an integer.
        c.Field("speed", &Stance::speed);
    }
};

class FieldIndicatorTest : public testing_support::RuntimeTest {
protected:
    FieldIndicator& Indicator(const std::string& field, int value) {
        SceneObject& lamp = Create("Lamp");
        // The lamp starts off, so finding it on later shows that the indicator did it.
        lamp.SetActive(false);
        auto& i = Create("Button").AddComponent<FieldIndicator>();
        i.source = stance;
        i.field = field;
        i.value = value;
        i.target = lamp;
        return i;
    }
    Stance& stance = Create("Player").AddComponent<Stance>();
};

TEST_F(FieldIndicatorTest, ShowsItsTargetWhileTheFieldHoldsTheValue) {
    // A bool field is matched as a number: true equals 1.
    FieldIndicator& crouch = Indicator("crouched", 1);
    FieldIndicator& knife = Indicator("weapon", 3);
    Step();
    EXPECT_FALSE(crouch.target->ActiveSelf());
    EXPECT_FALSE(knife.target->ActiveSelf());

    stance.crouched = true;
    stance.weapon = 3;
    Step();
    EXPECT_TRUE(crouch.target->ActiveSelf());
    EXPECT_TRUE(knife.target->ActiveSelf());

    stance.crouched = false;
    stance.weapon = 0;
    Step();
    EXPECT_FALSE(crouch.target->ActiveSelf());
    EXPECT_FALSE(knife.target->ActiveSelf());

    // A source gone shows nothing.
    stance.weapon = 3;
    // This step turns the lamp on again, so that finding it off after the source is destroyed
    // means something.
    Step();
    runtime.Destroy(stance.GetObject());
    Step(2);
    EXPECT_FALSE(knife.target->ActiveSelf());
}

TEST_F(FieldIndicatorTest, AFieldItCannotReadIsReportedOnceAndShowsNothing) {
    for (const char* field : {"missing", "speed"}) {
        SCOPED_TRACE(field);
        log.Clear();
        // The value 0 equals the field's own speed of 0, so comparing the float anyway would keep
        // the target on. The message is counted by field name, so the indicator left from the
        // first pass does not disturb the second.
        FieldIndicator& i = Indicator(field, 0);
        i.target->SetActive(true);
        Step(3);
        EXPECT_FALSE(i.target->ActiveSelf());
        EXPECT_EQ(log.CountContaining("has no bool or integer field '" + std::string(field) + "'"), 1);
    }
}

}  // namespace
