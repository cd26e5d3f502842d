// Input scripts: timed touches, pointer presses, drags and keys, fed to the
// input service exactly as a person's fingers would be, so a play can be
// recorded and replayed. The text format is one event a line:
//
//   <seconds> <verb> <arguments...>      # comment
//
// with seconds on the application clock from the start, and the verbs
//   touch-down ID X Y | touch-move ID X Y | touch-up ID
//   pointer X Y | press | release        (the mouse, primary button)
//   tap X Y                              (pointer to X Y, press, release a frame later)
//   drag ID X0 Y0 X1 Y1 SECONDS          (a finger down at X0 Y0, moved in a straight
//                                         line to X1 Y1 over SECONDS, then lifted)
//   key-down NAME | key-up NAME          (key names as the input service reads them)
//   quit
// Positions are screen pixels, x right, y up from the bottom-left.
#pragma once

#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/input/input.h"
#include "engine/math/types.h"

namespace app {

struct ScriptEvent {
    enum class Verb {
        TouchDown,
        TouchMove,
        TouchUp,
        Pointer,
        Press,
        Release,
        Tap,
        Drag,
        KeyDown,
        KeyUp,
        Quit
    };
    double time = 0;
    Verb verb = Verb::Quit;
    int id = 0;
    engine::Vec2 from{0}, to{0};
    float seconds = 0;
    std::string key;
};

// Parses a script into events ordered by time (events of the same time keep
// the order of their lines); a failure's message names the line.
engine::Result<std::vector<ScriptEvent>> ParseInputScript(const std::string& text);
// One event in the text format (for recording).
std::string FormatScriptEvent(const ScriptEvent& e);

// Feeds a parsed script into the input service frame by frame.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events);
    // Feeds everything due at application time `now`; call before each frame.
    void Feed(engine::Input& input, double now);
    bool QuitRequested() const { return m_quit; }
    bool Finished() const { return m_next >= m_events.size() && m_active.empty(); }

private:
    struct ActiveDrag {
        ScriptEvent event;
        bool started = false;
    };
    std::vector<ScriptEvent> m_events;
    size_t m_next = 0;
    std::vector<ActiveDrag> m_active;
    bool m_releaseTap = false;
    bool m_quit = false;
};

}  // namespace app
