// UI test fixture: a runtime with the Input service and the UI event
// service (in that order), an 800 x 600 screen and one canvas, plus helpers
// to place rectangles by their screen corners and to drive the pointer.
#pragma once

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_dispatcher.h"
#include "engine/ui/ui_rect.h"
#include "support/fixture.h"

namespace testing_support {

class UiTest : public RuntimeTest {
protected:
    UiTest()
        : input(runtime.AddService<engine::Input>(runtime)),
          events(runtime.AddService<engine::UiDispatcher>(runtime)),
          canvas(MakeCanvas("Canvas", 0)) {
        input.SetScreenSize(800, 600);
    }

    engine::Canvas& MakeCanvas(std::string name, int sortOrder) {
        auto& c = Create(std::move(name)).AddComponent<engine::Canvas>();
        c.sortOrder = sortOrder;
        return c;
    }

    // A rectangle whose lower-left corner is `min` (relative to the parent
    // rectangle's lower-left corner) and whose size is `size`, pivot centred.
    engine::UiRect& AddRect(std::string name, engine::Vec2 min, engine::Vec2 size,
                            engine::Transform* parent = nullptr) {
        auto& o = Create(std::move(name), parent ? parent : &canvas.GetTransform());
        auto& r = o.AddComponent<engine::UiRect>();
        r.anchorMin = r.anchorMax = engine::Vec2(0);
        r.pivot = engine::Vec2(0.5f);
        r.sizeOffset = size;
        r.anchoredPosition = min + size * 0.5f;
        return r;
    }

    // The pointer (mouse) moves to p, then the primary button goes down / up;
    // each is one frame.
    void MoveTo(engine::Vec2 p) {
        input.SetPointer(p);
        Step();
    }
    void PressAt(engine::Vec2 p) {
        input.SetPointer(p);
        input.PointerDown(0);
        Step();
    }
    void ReleaseAt(engine::Vec2 p) {
        input.SetPointer(p);
        input.PointerUp(0);
        Step();
    }

    engine::Input& input;
    engine::UiDispatcher& events;
    engine::Canvas& canvas;
};

// Records the pointer events its object receives, as "Enter", "Down", ...
class PointerRecorder : public engine::Component, public engine::PointerHandler {
public:
    void PointerEnter(const engine::PointerEvent& e) override { Note("Enter", e); }
    void PointerLeave(const engine::PointerEvent& e) override { Note("Leave", e); }
    void PointerDown(const engine::PointerEvent& e) override { Note("Down", e); }
    void PointerUp(const engine::PointerEvent& e) override { Note("Up", e); }
    void PointerClick(const engine::PointerEvent& e) override { Note("Click", e); }
    void BeginDrag(const engine::PointerEvent& e) override { Note("BeginDrag", e); }
    void Drag(const engine::PointerEvent& e) override { Note("Drag", e); }
    void EndDrag(const engine::PointerEvent& e) override { Note("EndDrag", e); }

    std::vector<std::string> calls;
    std::vector<engine::PointerEvent> events;

private:
    void Note(const char* what, const engine::PointerEvent& e) {
        calls.emplace_back(what);
        events.push_back(e);
    }
};

}  // namespace testing_support
