// FieldRule: what values a scene-set field accepts beyond its type, given
// where the class describes the field:
//     c.Field("radius", &SphereCollider::radius, FieldRule::Above(0));
// Loading and the asset checker read fields through the same description, so
// a value refused here never reaches the running game. A rule's range applies
// to every number of the field (each component of a vector, each element of
// an array); its item limit to every array in it.
//
// Every field obeys the limits below whatever its rule says.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace engine {

// The largest magnitude of a number read into a floating-point field (and of
// each component of a vector, rotation or colour). Nothing in a scene comes
// near it; beyond it a value is a typo that would break physics and drawing.
inline constexpr double kMaxFieldMagnitude = 1e9;
// The most elements an array field holds unless its rule allows more.
inline constexpr size_t kMaxFieldItems = 65536;

struct FieldRule {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExclusive = false;
    bool maxExclusive = false;
    size_t maxItems = kMaxFieldItems;

    static FieldRule Above(double low) { return {low, kInf, true, false}; }
    static FieldRule AtLeast(double low) { return {low, kInf, false, false}; }
    static FieldRule Between(double low, double high) { return {low, high, false, false}; }
    // An array field of up to n elements (and the default range).
    static FieldRule Items(size_t n) {
        FieldRule r;
        r.maxItems = n;
        return r;
    }

    bool Allows(double v) const {
        return (minExclusive ? v > min : v >= min) && (maxExclusive ? v < max : v <= max);
    }
    // The accepted range in words ("above 0", "0 or more", "from 0 to 2").
    std::string RangeText() const;

private:
    static constexpr double kInf = std::numeric_limits<double>::infinity();
};

// The shortest text that reads back as the same number ("2.5", "100000", "1e+39").
std::string FormatNumber(double v);

}  // namespace engine
