/*
 * Cuts one fuzz input into its parts, joins parts back together and aborts when a property fails.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>

namespace fuzzing {

std::vector<std::string> SplitParts(std::string_view input, size_t count) {
    std::vector<std::string> parts;
    // One place is kept for the remainder added after the loop, so a count of 0 or 1 returns the
    // whole input as one part.
    while (parts.size() + 1 < count) {
        const size_t at = input.find(kPartSeparator);
        if (at == std::string_view::npos) break;
        parts.emplace_back(input.substr(0, at));
        input.remove_prefix(at + kPartSeparator.size());
    }
    parts.emplace_back(input);
    return parts;
}

std::string JoinParts(const std::vector<std::string>& parts) {
    std::string input;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) input += kPartSeparator;
        input += parts[i];
    }
    return input;
}

void Fail(std::string_view what) {
    // A string_view need not end in a null character, so its length is passed.
    std::fprintf(stderr, "fuzz property failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace fuzzing
