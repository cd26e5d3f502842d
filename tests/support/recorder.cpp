/*
 * Keeps the shared journal and next label in function-local statics, built on first use and kept
 * between tests.
 */
#include "support/recorder.h"

namespace testing_support {
std::vector<std::string>& Recorder::Journal() {
    static std::vector<std::string> journal;
    return journal;
}
std::string& Recorder::NextLabel() {
    static std::string label = "r";
    return label;
}
}  // namespace testing_support
