/*
 * Turns floats and vectors into text, with fixed spellings for NaN and the infinities and
 * std::to_chars without a precision for the shortest digits otherwise.
 */
#include "engine/math/format.h"

#include <charconv>
#include <cmath>

namespace engine {

std::string FormatFloat(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (v == 0.0f) v = 0.0f;  // no "-0"
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string FormatVec(Vec3 v) {
    return "(" + FormatFloat(v.x) + ", " + FormatFloat(v.y) + ", " + FormatFloat(v.z) + ")";
}

}  // namespace engine
