/*
 * Turns script text into ordered events, turns events back into text, and feeds them to the input
 * service. Reader and writer share the verb table and the Has... predicates, so both must keep the
 * arguments in the same order. ScriptEventProblem is the common gate: the parser runs it on what
 * it read, the writer on what it is about to write. ScriptPlayer keeps the state of taps, drags
 * and quit, which outlast one event, and passes the other verbs to ApplyScriptEvent.
 */
#include "app/play/input_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <sstream>

#include "engine/input/key.h"
#include "engine/math/format.h"

namespace app {
namespace {

using engine::Finite;

using Verb = ScriptEvent::Verb;

// One row ties a verb to its spelling for both reading and writing. The arguments text only feeds
// messages; what is really read is decided by the predicates below, so a change to one needs the
// other.
struct VerbName {
    Verb verb;
    const char* name;
    const char* arguments;  // as the messages name them
};

constexpr VerbName kVerbs[] = {
    {Verb::TouchDown, "touch-down", "ID X Y"},
    {Verb::TouchMove, "touch-move", "ID X Y"},
    {Verb::TouchUp, "touch-up", "ID"},
    {Verb::Pointer, "pointer", "X Y"},
    {Verb::Press, "press", ""},
    {Verb::Release, "release", ""},
    {Verb::ButtonDown, "button-down", "B"},
    {Verb::ButtonUp, "button-up", "B"},
    {Verb::Move, "move", "DX DY"},
    {Verb::Wheel, "wheel", "STEPS"},
    {Verb::Tap, "tap", "X Y"},
    {Verb::Drag, "drag", "ID X0 Y0 X1 Y1 SECONDS"},
    {Verb::KeyDown, "key-down", "NAME"},
    {Verb::KeyUp, "key-up", "NAME"},
    {Verb::Quit, "quit", ""},
};

// A verb without a row yields the last one, quit, so the returned reference is valid for whatever
// value comes in. Keep quit at the end of the table.
const VerbName& VerbOf(Verb verb) {
    for (const auto& v : kVerbs)
        if (v.verb == verb) return v;
    return kVerbs[std::size(kVerbs) - 1];
}

// The button verbs also store their number in `id`, but they are left out here because they are
// read and reported separately.
bool HasId(Verb v) {
    return v == Verb::TouchDown || v == Verb::TouchMove || v == Verb::TouchUp || v == Verb::Drag;
}
// Move counts as a position because its motion travels in `to`, as two numbers like the others.
bool HasPosition(Verb v) {
    return v == Verb::TouchDown || v == Verb::TouchMove || v == Verb::Pointer || v == Verb::Tap ||
           v == Verb::Drag || v == Verb::Move;
}
bool HasButton(Verb v) {
    return v == Verb::ButtonDown || v == Verb::ButtonUp;
}
bool HasKey(Verb v) {
    return v == Verb::KeyDown || v == Verb::KeyUp;
}

std::string Quoted(std::string_view word) {
    return "'" + std::string(word) + "'";
}

// Each reader takes one whole word, in the plain decimal forms the writer uses.
template <class T>
bool ReadWhole(std::string_view word, T& out) {
    // from_chars skips no blanks and takes no leading plus, and the end test refuses leftovers:
    // "12x" stops at the x and fails. For an unsigned type a minus sign fails too.
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size();
}

// A coordinate or a duration: a 32-bit float. Text beyond its range reads
// as infinite (which the checks refuse), text below it as zero.
bool ReadFloat(std::string_view word, float& out) {
    const char* last = word.data() + word.size();
    const auto [end, ec] = std::from_chars(word.data(), last, out);
    // Out of range is let through here because the text was still a well-formed number; the branch
    // below gives it a value.
    if (end != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) return false;
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves `out` untouched when out of range, so the wider double tells the two
        // directions apart: "1e50" is at least 1 and becomes infinite, "1e-60" is below 1 and
        // becomes zero.
        const double magnitude = std::strtod(std::string(word).c_str(), nullptr);
        const float sign = word.front() == '-' ? -1.0f : 1.0f;
        out = std::fabs(magnitude) >= 1 ? sign * std::numeric_limits<float>::infinity() : sign * 0.0f;
    }
    return true;
}

// The point a fraction k of the way from `from` to `to`, worked out in double
// so that a line between the far ends of the float range stays finite.
engine::Vec2 Along(engine::Vec2 from, engine::Vec2 to, double k) {
    auto lerp = [k](float a, float b) {
        // With a = 100, b = 300 and k = 0.25 this gives 150. One end is widened before the
        // subtraction, since the difference of two large floats may not fit a float.
        const double v = a + (static_cast<double>(b) - a) * k;
        // The clamp comes before the narrowing cast because converting a double outside the float
        // range is undefined.
        const double limit = std::numeric_limits<float>::max();
        return static_cast<float>(std::clamp(v, -limit, limit));
    };
    return {lerp(from.x, to.x), lerp(from.y, to.y)};
}

std::string FormatTime(double t) {
    char text[32];
    // to_chars picks the shortest text that reads back as the same double, which fits in 32
    // characters. It writes no terminator, hence the string built from two pointers.
    const auto end = std::to_chars(text, text + sizeof text, t).ptr;
    return std::string(text, end);
}

// Reads a verb's arguments into `e`; the failure names what is wrong.
std::string ReadArguments(std::istringstream& words, ScriptEvent& e) {
    // The blocks below run in the order of the text: id, positions, duration. "drag 1 10 20 110 20
    // 0.5" gives finger 1, from (10, 20), to (110, 20) and half a second.
    const VerbName& verb = VerbOf(e.verb);
    std::string usage = Quoted(verb.name) + " takes " + verb.arguments;
    std::string word;
    if (HasId(e.verb)) {
        if (!(words >> word)) return usage;
        if (!ReadWhole(word, e.id))
            return "the finger id " + Quoted(word) + " is not a whole number within " +
                   std::to_string(std::numeric_limits<int>::min()) + ".." +
                   std::to_string(std::numeric_limits<int>::max());
    }
    if (HasPosition(e.verb)) {
        const int count = e.verb == Verb::Drag ? 4 : 2;
        float n[4] = {};
        for (int i = 0; i < count; ++i) {
            if (!(words >> word)) return usage;
            // The words "inf" and "nan" parse as floats, so a successful read still needs the
            // finite test.
            if (!ReadFloat(word, n[i]) || !std::isfinite(n[i]))
                return "the coordinate " + Quoted(word) + " is not a finite number of pixels";
        }
        if (e.verb == Verb::Drag) {
            e.from = {n[0], n[1]};
            e.to = {n[2], n[3]};
        } else {
            e.to = {n[0], n[1]};
        }
    }
    if (e.verb == Verb::Drag) {
        if (!(words >> word)) return usage;
        if (!ReadFloat(word, e.seconds) || !std::isfinite(e.seconds))
            return "the drag's duration " + Quoted(word) + " is not a finite number of seconds";
    }
    if (HasButton(e.verb)) {
        if (!(words >> word)) return usage;
        // Only the form of the number is checked here; whether such a button exists is left to
        // ScriptEventProblem.
        if (!ReadWhole(word, e.id)) return "the mouse button " + Quoted(word) + " is not a whole number";
    }
    if (e.verb == Verb::Wheel) {
        if (!(words >> word)) return usage;
        if (!ReadFloat(word, e.steps) || !std::isfinite(e.steps))
            return "the wheel's steps " + Quoted(word) + " are not a finite number";
    }
    // Any word is accepted as a key here, since the name is looked up in ScriptEventProblem.
    if (HasKey(e.verb) && !(words >> e.key)) return usage;
    return "";
}

// Reads a line that names the recording's run ("fps 60"); the failure names what is wrong.
std::string ReadRunSetting(const std::string& name, std::istringstream& words, ScriptRun& run) {
    std::string word;
    if (!(words >> word)) return Quoted(name) + " takes a value";
    if (name == "fps") {
        float fps = 0;
        if (run.fps) return "'fps' is given twice";
        // A positive rate too small for a float has been read as zero by now and is refused with
        // the rest.
        if (!ReadFloat(word, fps) || !std::isfinite(fps) || !(fps > 0))
            return "the frame rate " + Quoted(word) + " is not a positive number";
        run.fps = fps;
    } else if (name == "seed") {
        uint32_t seed = 0;
        if (run.seed) return "'seed' is given twice";
        if (!ReadWhole(word, seed))
            return "the seed " + Quoted(word) + " is not a whole number within 0..4294967295";
        run.seed = seed;
    } else {
        // The caller passes only fps, seed or scene, so this branch is scene. The index is read as
        // signed, hence the separate test for negatives.
        int scene = 0;
        if (run.scene) return "'scene' is given twice";
        if (!ReadWhole(word, scene) || scene < 0)
            return "the scene " + Quoted(word) + " is not a scene index";
        run.scene = scene;
    }
    return "";
}

}  // namespace

// Checks run from the event's moment to its arguments, and the first problem found is returned.
// Fields that the verb does not use are not looked at, so stale values in them do no harm.
std::string ScriptEventProblem(const ScriptEvent& e) {
    if (e.frame < 0) return "the frame " + Quoted(std::to_string(e.frame)) + " is not a frame number from 1";
    // Frame 0 marks a timed event, and only then does the time count. Writing the test as !(time
    // >= 0) also refuses a time that is not a number.
    if (e.frame == 0 && (!std::isfinite(e.time) || !(e.time >= 0)))
        return "the time " + Quoted(FormatTime(e.time)) + " is not a number of seconds from the start";
    if (HasButton(e.verb) && !engine::PointerButtonKey(e.id))
        return "the mouse button " + Quoted(std::to_string(e.id)) + " is outside 0.." +
               std::to_string(engine::kPointerButtonCount - 1);
    if (e.verb == Verb::Wheel && !std::isfinite(e.steps)) return "the wheel's steps are not finite";
    if (HasPosition(e.verb) && (!Finite(e.to) || (e.verb == Verb::Drag && !Finite(e.from))))
        return "a position is not finite";
    if (e.verb == Verb::Drag && !std::isfinite(e.seconds)) return "the drag's duration is not finite";
    if (e.verb == Verb::Drag && e.seconds < 0) return "a drag's duration must not be negative";
    if (HasKey(e.verb)) {
        // A name can fail in two ways, by matching no key or by matching None, and both are
        // refused.
        const auto key = engine::KeyFromName(e.key);
        if (!key || *key == engine::Key::None) return "unknown key " + Quoted(e.key);
    }
    return "";
}

// Each line is cut at its comment, split into words and read as either a run setting or an event.
// The first bad line ends the parse with its number, so a caller gets a whole script or none of
// it.
engine::Result<InputScript> ParseInputScript(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    InputScript script;
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the number in a message matches the line in the
        // file.
        ++number;
        // The hash sign ends the line wherever it stands, so an event written as a "left out"
        // comment reads back as nothing.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        auto fail = [&](const std::string& why) {
            return engine::Fail("input script line " + std::to_string(number) + ": " + why);
        };
        std::string extra;
        if (first == "fps" || first == "seed" || first == "scene") {
            if (std::string why = ReadRunSetting(first, words, script.run); !why.empty()) return fail(why);
            if (words >> extra) return fail("unexpected " + Quoted(extra));
            continue;
        }
        ScriptEvent e;
        if (first.front() == '@') {
            // A lone "@" leaves an empty word, which fails to parse. "@0" is refused because frame
            // 0 stands for a timed event.
            if (!ReadWhole(std::string_view(first).substr(1), e.frame) || e.frame < 1)
                return fail("the frame " + Quoted(first) + " is not '@' and a frame number from 1");
        } else if (!ReadWhole(first, e.time) || !std::isfinite(e.time) || !(e.time >= 0)) {
            return fail("the time " + Quoted(first) + " is not a number of seconds from the start");
        }
        std::string verb;
        if (!(words >> verb)) return fail("a verb must follow the time");
        const VerbName* v = nullptr;
        for (const auto& candidate : kVerbs)
            if (verb == candidate.name) v = &candidate;
        if (!v) return fail("unknown verb " + Quoted(verb));
        e.verb = v->verb;
        if (std::string why = ReadArguments(words, e); !why.empty()) return fail(why);
        // Leftover words are refused rather than ignored, so "tap 10 20 30" fails instead of
        // running as a tap at (10, 20).
        if (words >> extra) return fail("unexpected " + Quoted(extra));
        // Catches what reading alone lets through, such as a button out of range, an unknown key
        // or a negative drag duration.
        if (std::string why = ScriptEventProblem(e); !why.empty()) return fail(why);
        script.events.push_back(std::move(e));
    }
    // Timed events by their time, then those by frame by their frame.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) {
                         // When exactly one of the two is by frame, the timed one goes first.
                         // Times were checked to be finite, which the ordering relies on.
                         if ((a.frame > 0) != (b.frame > 0)) return b.frame > 0;
                         return a.frame > 0 ? a.frame < b.frame : a.time < b.time;
                     });
    return script;
}

// Builds the line in the order ReadArguments expects it: id, the start of a drag, the position,
// the duration.
std::string FormatScriptEvent(const ScriptEvent& e) {
    // Times keep every digit of the clock, so a replay feeds each event in the same frame.
    std::string s = e.frame > 0 ? "@" + std::to_string(e.frame) : FormatTime(e.time);
    s += " ";
    s += VerbOf(e.verb).name;
    auto num = [&](float f) { s += " " + engine::FormatFloat(f); };
    if (HasId(e.verb)) s += " " + std::to_string(e.id);
    if (e.verb == Verb::Drag) {
        num(e.from.x);
        num(e.from.y);
    }
    if (HasPosition(e.verb)) {
        num(e.to.x);
        num(e.to.y);
    }
    if (e.verb == Verb::Drag) num(e.seconds);
    if (HasButton(e.verb)) s += " " + std::to_string(e.id);
    if (e.verb == Verb::Wheel) num(e.steps);
    if (HasKey(e.verb)) {
        // Key names may be spelt with spaces ("left shift"); the script reads one word.
        s += " ";
        // isspace is undefined for negative values, so the character is widened through unsigned
        // char first.
        for (char c : e.key)
            if (!std::isspace(static_cast<unsigned char>(c))) s += c;
    }
    // The check waits until the line is built so that a refused event can still be shown in its
    // comment.
    if (std::string why = ScriptEventProblem(e); !why.empty()) return "# left out, " + why + ": " + s;
    return s;
}

// A setting without a value writes no line, and a replay then does not compare it.
std::string FormatScriptRun(const ScriptRun& run) {
    std::string s;
    if (run.fps) s += "fps " + engine::FormatFloat(*run.fps) + "\n";
    if (run.seed) s += "seed " + std::to_string(*run.seed) + "\n";
    if (run.scene) s += "scene " + std::to_string(*run.scene) + "\n";
    return s;
}

// Gathers each differing setting on both sides, so one message reports them all. A recorded seed
// of 7 against 9 reads "it was recorded with --seed 7 and this run has --seed 9". Settings missing
// from the recording are passed over.
std::string ScriptRunMismatch(const ScriptRun& recorded, float fps, uint32_t seed, int scene) {
    std::string wanted, given;
    auto differs = [&](const char* option, const std::string& want, const std::string& have) {
        wanted.append(" --").append(option).append(" ").append(want);
        given.append(" --").append(option).append(" ").append(have);
    };
    if (recorded.fps && *recorded.fps != fps)
        differs("fps", engine::FormatFloat(*recorded.fps), engine::FormatFloat(fps));
    if (recorded.seed && *recorded.seed != seed)
        differs("seed", std::to_string(*recorded.seed), std::to_string(seed));
    if (recorded.scene && *recorded.scene != scene)
        differs("scene", std::to_string(*recorded.scene), std::to_string(scene));
    if (wanted.empty()) return "";
    return "it was recorded with" + wanted + " and this run has" + given +
           "; replayed in another run it would give another game";
}

// Splits the events into two queues and sorts each again, so the caller may pass them in any
// order. Feed then walks each queue once with its own index, and the stable sort keeps the order
// of equal events.
ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events) {
    for (ScriptEvent& e : events) (e.frame > 0 ? m_framed : m_events).push_back(std::move(e));
    auto byTime = [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; };
    auto byFrame = [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; };
    std::stable_sort(m_events.begin(), m_events.end(), byTime);
    std::stable_sort(m_framed.begin(), m_framed.end(), byFrame);
}

void ScriptPlayer::Feed(engine::Input& input, double now, int64_t frame) {
    // A tap's release comes one frame after its press, so the press is seen.
    if (m_releaseTap) {
        // The release goes in before this frame's events, so a tap following directly on another
        // gets a fresh press.
        input.PointerUp(0);
        m_releaseTap = false;
    }
    // The small margin absorbs rounding in the clock: an event at 0.5 is still fed when `now` is
    // 0.4999999999. The loop feeds every overdue event at once, so a long frame drops none.
    while (m_next < m_events.size() && m_events[m_next].time <= now + 1e-9)
        Apply(input, m_events[m_next++], now);
    while (m_nextFramed < m_framed.size() && m_framed[m_nextFramed].frame <= frame)
        Apply(input, m_framed[m_nextFramed++], now);
    // Drags under way move a step along their line each frame, and lift at the end.
    for (size_t i = 0; i < m_active.size();) {
        const ScriptEvent& d = m_active[i].event;
        // A drag of 0.5 seconds started at 2.0 stands at 0.25 when `now` is 2.125, a quarter of
        // the line. One without a duration counts as complete, so it goes down, moves and lifts
        // within one call.
        double t = d.seconds > 0 ? (now - m_active[i].startedAt) / d.seconds : 1.0;
        if (std::isnan(t)) t = 1.0;  // started and fed at an endless time
        // At 0 the finger is still where the touch went down, so no move is sent. The cap keeps a
        // late frame from carrying it past the end.
        if (t > 0) input.TouchMove(d.id, Along(d.from, d.to, std::min(1.0, t)));
        if (t >= 1.0) {
            input.TouchUp(d.id);
            // Erasing shifts the next drag into this index, so `i` advances only in the other
            // branch. The reference `d` must not be used after this.
            m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void ApplyScriptEvent(engine::Input& input, const ScriptEvent& e) {
    switch (e.verb) {
        case ScriptEvent::Verb::TouchDown:
            input.TouchDown(e.id, e.to);
            break;
        case ScriptEvent::Verb::TouchMove:
            input.TouchMove(e.id, e.to);
            break;
        case ScriptEvent::Verb::TouchUp:
            input.TouchUp(e.id);
            break;
        case ScriptEvent::Verb::Pointer:
            input.SetPointer(e.to);
            break;
        case ScriptEvent::Verb::Press:
            input.PointerDown(0);
            break;
        case ScriptEvent::Verb::Release:
            input.PointerUp(0);
            break;
        case ScriptEvent::Verb::ButtonDown:
            input.PointerDown(e.id);
            break;
        case ScriptEvent::Verb::ButtonUp:
            input.PointerUp(e.id);
            break;
        case ScriptEvent::Verb::Move:
            input.MovePointer(e.to);
            break;
        case ScriptEvent::Verb::Wheel:
            input.Scroll(e.steps);
            break;
        case ScriptEvent::Verb::KeyDown:
            // A name that matches no key is ignored here, as events may come from callers that did
            // not run ScriptEventProblem.
            if (const auto key = engine::KeyFromName(e.key)) input.PressKey(*key);
            break;
        case ScriptEvent::Verb::KeyUp:
            if (const auto key = engine::KeyFromName(e.key)) input.ReleaseKey(*key);
            break;
        // These cases are listed without a default, so a compiler that warns about unhandled
        // enumerators points here when a verb is added.
        case ScriptEvent::Verb::Tap:
        case ScriptEvent::Verb::Drag:
        case ScriptEvent::Verb::Quit:
            break;
    }
}

// Runs from Feed before the loop over the active drags, so a drag started here is already part of
// that loop in the same call.
void ScriptPlayer::Apply(engine::Input& input, const ScriptEvent& e, double now) {
    switch (e.verb) {
        case ScriptEvent::Verb::Tap:
            // The pointer moves before the press so that the press lands at the tap's position.
            input.SetPointer(e.to);
            input.PointerDown(0);
            m_releaseTap = true;
            break;
        case ScriptEvent::Verb::Drag:
            // With its own time as the start, a 0.1 second drag due at 1.00 but fed at 1.01 is
            // already a tenth of the way along. A drag by frame has no time of its own and starts
            // at `now`.
            input.TouchDown(e.id, e.from);
            // A timed drag runs from its own time, so a replay moves it as the recording did.
            m_active.push_back({e, e.frame > 0 ? now : e.time});
            break;
        case ScriptEvent::Verb::Quit:
            // Only sets the flag. Events due in the same call are still fed, and the caller has to
            // ask QuitRequested afterwards.
            m_quit = true;
            break;
        default:
            ApplyScriptEvent(input, e);
            break;
    }
}

}  // namespace app
