#include "app/play/input_script.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/input/key.h"
#include "engine/math/format.h"

namespace app {
namespace {

struct VerbName {
    ScriptEvent::Verb verb;
    const char* name;
    int numbers;  // numeric arguments after the verb (key names are words)
};

constexpr VerbName kVerbs[] = {
    {ScriptEvent::Verb::TouchDown, "touch-down", 3},
    {ScriptEvent::Verb::TouchMove, "touch-move", 3},
    {ScriptEvent::Verb::TouchUp, "touch-up", 1},
    {ScriptEvent::Verb::Pointer, "pointer", 2},
    {ScriptEvent::Verb::Press, "press", 0},
    {ScriptEvent::Verb::Release, "release", 0},
    {ScriptEvent::Verb::Tap, "tap", 2},
    {ScriptEvent::Verb::Drag, "drag", 6},
    {ScriptEvent::Verb::KeyDown, "key-down", 0},
    {ScriptEvent::Verb::KeyUp, "key-up", 0},
    {ScriptEvent::Verb::Quit, "quit", 0},
};

}  // namespace

engine::Result<std::vector<ScriptEvent>> ParseInputScript(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    std::vector<ScriptEvent> events;
    while (std::getline(lines, line)) {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        auto fail = [&](const std::string& why) {
            return engine::Fail("input script line " + std::to_string(number) + ": " + why);
        };
        ScriptEvent e;
        try {
            size_t used = 0;
            e.time = std::stod(first, &used);
            if (used != first.size() || !(e.time >= 0))
                return fail("the time '" + first + "' is not a number of seconds");
        } catch (...) {
            return fail("the time '" + first + "' is not a number of seconds");
        }
        std::string verb;
        if (!(words >> verb)) return fail("a verb must follow the time");
        const VerbName* v = nullptr;
        for (const auto& candidate : kVerbs)
            if (verb == candidate.name) v = &candidate;
        if (!v) return fail("unknown verb '" + verb + "'");
        e.verb = v->verb;
        std::vector<double> n;
        for (int i = 0; i < v->numbers; ++i) {
            double x;
            if (!(words >> x)) return fail("'" + verb + "' takes " + std::to_string(v->numbers) + " numbers");
            n.push_back(x);
        }
        switch (e.verb) {
            case ScriptEvent::Verb::TouchDown:
            case ScriptEvent::Verb::TouchMove:
                e.id = static_cast<int>(n[0]);
                e.to = {static_cast<float>(n[1]), static_cast<float>(n[2])};
                break;
            case ScriptEvent::Verb::TouchUp:
                e.id = static_cast<int>(n[0]);
                break;
            case ScriptEvent::Verb::Pointer:
            case ScriptEvent::Verb::Tap:
                e.to = {static_cast<float>(n[0]), static_cast<float>(n[1])};
                break;
            case ScriptEvent::Verb::Drag:
                e.id = static_cast<int>(n[0]);
                e.from = {static_cast<float>(n[1]), static_cast<float>(n[2])};
                e.to = {static_cast<float>(n[3]), static_cast<float>(n[4])};
                e.seconds = static_cast<float>(n[5]);
                if (!(e.seconds >= 0)) return fail("a drag's duration must not be negative");
                break;
            case ScriptEvent::Verb::KeyDown:
            case ScriptEvent::Verb::KeyUp:
                if (!(words >> e.key)) return fail("'" + verb + "' takes a key name");
                if (!engine::KeyFromName(e.key)) return fail("unknown key '" + e.key + "'");
                break;
            default:
                break;
        }
        std::string extra;
        if (words >> extra) return fail("unexpected '" + extra + "'");
        events.push_back(std::move(e));
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return events;
}

std::string FormatScriptEvent(const ScriptEvent& e) {
    // Times keep every digit of the clock, so a replay feeds each event in the same frame.
    char time[32];
    const auto end = std::to_chars(time, time + sizeof time, e.time).ptr;
    std::string s(time, end);
    const char* name = "quit";
    for (const auto& v : kVerbs)
        if (v.verb == e.verb) name = v.name;
    s += " ";
    s += name;
    auto num = [&](float f) { s += " " + engine::FormatFloat(f); };
    switch (e.verb) {
        case ScriptEvent::Verb::TouchDown:
        case ScriptEvent::Verb::TouchMove:
            s += " " + std::to_string(e.id);
            num(e.to.x);
            num(e.to.y);
            break;
        case ScriptEvent::Verb::TouchUp:
            s += " " + std::to_string(e.id);
            break;
        case ScriptEvent::Verb::Pointer:
        case ScriptEvent::Verb::Tap:
            num(e.to.x);
            num(e.to.y);
            break;
        case ScriptEvent::Verb::Drag:
            s += " " + std::to_string(e.id);
            num(e.from.x);
            num(e.from.y);
            num(e.to.x);
            num(e.to.y);
            num(e.seconds);
            break;
        case ScriptEvent::Verb::KeyDown:
        case ScriptEvent::Verb::KeyUp:
            s += " " + e.key;
            break;
        default:
            break;
    }
    return s;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events) : m_events(std::move(events)) {}

void ScriptPlayer::Feed(engine::Input& input, double now) {
    // A tap's release comes one frame after its press, so the press is seen.
    if (m_releaseTap) {
        input.PointerUp(0);
        m_releaseTap = false;
    }
    while (m_next < m_events.size() && m_events[m_next].time <= now + 1e-9) {
        const ScriptEvent& e = m_events[m_next++];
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
            case ScriptEvent::Verb::Tap:
                input.SetPointer(e.to);
                input.PointerDown(0);
                m_releaseTap = true;
                break;
            case ScriptEvent::Verb::Drag:
                input.TouchDown(e.id, e.from);
                m_active.push_back({e, true});
                break;
            case ScriptEvent::Verb::KeyDown:
                input.PressKey(*engine::KeyFromName(e.key));
                break;
            case ScriptEvent::Verb::KeyUp:
                input.ReleaseKey(*engine::KeyFromName(e.key));
                break;
            case ScriptEvent::Verb::Quit:
                m_quit = true;
                break;
        }
    }
    // Drags under way move a step along their line each frame, and lift at the end.
    for (size_t i = 0; i < m_active.size();) {
        const ScriptEvent& d = m_active[i].event;
        const double t = d.seconds > 0 ? (now - d.time) / d.seconds : 1.0;
        if (t > 0) {
            const float k = static_cast<float>(std::min(1.0, t));
            input.TouchMove(d.id, d.from + (d.to - d.from) * k);
        }
        if (t >= 1.0) {
            input.TouchUp(d.id);
            m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

}  // namespace app
