// A component that records its lifecycle calls into a shared journal, for
// tests of call order.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace testing_support {

class Recorder : public engine::Component {
public:
    // Shared by every recorder of a test; cleared by the test.
    static std::vector<std::string>& Journal();

    // The label the next recorder is made with, so that the steps run inside
    // AddComponent are recorded under the right name.
    static std::string& NextLabel();

    std::string label = NextLabel();
    void Created() override { Note("created"); }
    void Enabled() override { Note("enabled"); }
    void Disabled() override { Note("disabled"); }
    void Started() override { Note("started"); }
    void PhysicsStep() override { Note("physics"); }
    void Frame() override { Note("frame"); }
    void LateFrame() override { Note("late"); }
    void Destroyed() override { Note("destroyed"); }

    static void Describe(engine::ClassBuilder<Recorder>& c) { c.Field("label", &Recorder::label); }

private:
    void Note(const char* what) { Journal().push_back(label + ":" + what); }
};

}  // namespace testing_support
