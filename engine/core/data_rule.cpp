/*
 * Turns numbers and the bounds of a rule into text. RangeText builds its phrases from
 * FormatNumber, which picks integer or shortest form by value.
 */
#include "engine/core/data_rule.h"

#include <charconv>
#include <cmath>

namespace engine {

std::string FormatNumber(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    char text[32];
    // Whole numbers as integers ("100000", not the shorter "1e+05").
    const auto end = std::abs(v) < 1e15 && v == std::floor(v)
                         ? std::to_chars(text, text + sizeof text, static_cast<long long>(v)).ptr
                         : std::to_chars(text, text + sizeof text, v).ptr;
    // to_chars writes no terminator, so the end pointer sets the length.
    return std::string(text, end);
}

std::string FieldRule::RangeText() const {
    const bool low = std::isfinite(min), high = std::isfinite(max);
    // Only two finite, inclusive bounds read as from-to; with min 0 exclusive and max 1 inclusive
    // the text becomes "above 0 and at most 1".
    if (low && high && !minExclusive && !maxExclusive)
        return "from " + FormatNumber(min) + " to " + FormatNumber(max);
    std::string text;
    if (low) text = minExclusive ? "above " + FormatNumber(min) : FormatNumber(min) + " or more";
    if (high) {
        if (!text.empty()) text += " and ";
        text += maxExclusive ? "below " + FormatNumber(max) : "at most " + FormatNumber(max);
    }
    return text.empty() ? "any number" : text;
}

}  // namespace engine
