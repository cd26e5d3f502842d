// The headless runner: plays the game without a window, on a fixed frame
// time (or paced by the real clock), driven by the autopilot or by an input
// script, and prints a line per notable event and a summary at the end.
#pragma once

#include <string>

#include "app/play/session.h"

namespace app {

struct HeadlessOptions {
    SessionOptions session;
    float fps = 60;          // frames per second of the fixed frame time
    bool realClock = false;  // pace frames by the real clock
    double timeLimit = 600;  // seconds of game time
    std::string script;      // replay this input script instead of the autopilot
    std::string record;      // write the input that was fed as a script, with this run's settings
    bool quiet = false;      // only the summary
    long frames = 0;         // stop after this many frames (0: no limit)
    long hashEvery = 0;      // print the scene's state hash every this many frames (0: never)
    bool hashAtEnd = false;  // print the scene's state hash when the play ends
};

// Plays; returns 0 when the game was won, 1 when it was lost, 2 when it
// could not start, 3 when it stopped before either, 4 when a scene failed to
// load during the play (which ends it); kExitWon and the rest.
int RunHeadless(const HeadlessOptions& options);

}  // namespace app
