// What the fuzz targets share: reading a multi-file input and failing a run
// on a broken property so that libFuzzer keeps the input that broke it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

// The line that separates the files of one input (a scene target's project,
// scene, template and asset file). No JSON text is ever such a line.
inline constexpr std::string_view kPartSeparator = "\n---\n";

// The input cut at each separator into at most `count` parts; the last part
// keeps any further separators. Fewer separators give fewer parts.
std::vector<std::string> SplitParts(std::string_view input, size_t count);
// The parts as one input.
std::string JoinParts(const std::vector<std::string>& parts);

// Aborts with `what`: libFuzzer reports it as a crash and writes the input out.
[[noreturn]] void Fail(std::string_view what);
inline void Expect(bool condition, std::string_view what) {
    if (!condition) Fail(what);
}

}  // namespace fuzzing
