// Input scripts: timed touches, pointer presses, drags and keys, fed to the
// input service exactly as a person's fingers would be, so a play can be
// recorded and replayed. The text format is one event a line:
//
//   <seconds> <verb> <arguments...>      # comment
//   @<frame> <verb> <arguments...>
//
// with seconds on the application clock from the start, or the number of
// the frame (from 1) before which the event is fed, and the verbs
//   touch-down ID X Y | touch-move ID X Y | touch-up ID
//   pointer X Y | press | release        (the mouse, primary button)
//   button-down B | button-up B          (mouse button B, 0..6: 0 left, 1 right, 2 middle)
//   move DX DY                           (mouse motion without a new position, as a
//                                         locked pointer reports it)
//   wheel STEPS                          (the wheel, positive away from the user)
//   tap X Y                              (pointer to X Y, press, release a frame later)
//   drag ID X0 Y0 X1 Y1 SECONDS          (a finger down at X0 Y0, moved in a straight
//                                         line to X1 Y1 over SECONDS, then lifted)
//   key-down NAME | key-up NAME          (key names as the input service reads them)
//   quit
// Positions are screen pixels, x right, y up from the bottom-left. A
// recording also names the run it was made in, so that a replay in another
// one is refused rather than giving another game:
//   fps FRAMES | seed NUMBER | scene INDEX
// Reading refuses what cannot be fed (ids outside the int range, times and
// numbers that are not finite, negative times or durations) naming the line;
// every event that reads back is written so that it reads back the same.
#pragma once

#include <cstdint>
#include <optional>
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
        ButtonDown,
        ButtonUp,
        Move,
        Wheel,
        Tap,
        Drag,
        KeyDown,
        KeyUp,
        Quit
    };
    double time = 0;
    // When above 0, the event is fed before this frame (from 1) and `time` is unused.
    int64_t frame = 0;
    Verb verb = Verb::Quit;
    int id = 0;                   // finger id, or mouse button
    engine::Vec2 from{0}, to{0};  // `to` is also the motion of Move
    float seconds = 0;            // a drag's duration
    float steps = 0;              // the wheel's
    std::string key;
};

// The run a script was recorded in; what a script leaves out, any run may replay.
struct ScriptRun {
    std::optional<float> fps;
    std::optional<uint32_t> seed;
    std::optional<int> scene;
};

struct InputScript {
    ScriptRun run;
    std::vector<ScriptEvent> events;  // ordered by time
};

// Parses a script; events of the same time (or frame) keep the order of their lines.
// A failure's message names the line.
engine::Result<InputScript> ParseInputScript(const std::string& text);
// Why the reader would refuse the event, or "" when it reads back.
std::string ScriptEventProblem(const ScriptEvent& e);
// One event in the text format (for recording). An event that the reader
// would refuse is written as a comment saying why: the input service drops
// such values anyway, so the replay still feeds what the recording fed.
std::string FormatScriptEvent(const ScriptEvent& e);
// The lines naming a recording's run.
std::string FormatScriptRun(const ScriptRun& run);
// Why a replay of a script recorded in `recorded` would not repeat it in a
// run of `fps`, `seed` and `scene`, or "" when it would.
std::string ScriptRunMismatch(const ScriptRun& recorded, float fps, uint32_t seed, int scene);

// Feeds one event of the verbs that need no memory of earlier ones (all but
// tap, drag and quit, which do nothing here) into the input service.
void ApplyScriptEvent(engine::Input& input, const ScriptEvent& e);

// Feeds a parsed script into the input service frame by frame.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events);
    // Feeds everything due at application time `now` or before frame
    // `frame` (the one about to be stepped, from 1): timed events first,
    // then those by frame. Call before each frame.
    void Feed(engine::Input& input, double now, int64_t frame);
    bool QuitRequested() const { return m_quit; }
    bool Finished() const {
        return m_next >= m_events.size() && m_nextFramed >= m_framed.size() && m_active.empty();
    }

private:
    struct ActiveDrag {
        ScriptEvent event;
        double startedAt = 0;
    };
    void Apply(engine::Input& input, const ScriptEvent& e, double now);
    std::vector<ScriptEvent> m_events, m_framed;  // timed, and by frame
    size_t m_next = 0, m_nextFramed = 0;
    std::vector<ActiveDrag> m_active;
    bool m_releaseTap = false;
    bool m_quit = false;
};

}  // namespace app
