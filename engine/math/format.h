// Text forms of numbers as they appear in log lines and object names.
#pragma once

#include <string>

#include "engine/math/types.h"

namespace engine {

// Shortest text that reads back as the same 32-bit float ("2.5", "0.1", "3").
std::string FormatFloat(float v);
// "(x, y, z)" with each component in the shortest form.
std::string FormatVec(Vec3 v);

}  // namespace engine
