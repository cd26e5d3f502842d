// Scene data files: JSON text to Data and back.
//
// Reading refuses, with one message, what would make a file costly or
// ambiguous to hold: more than kMaxJsonBytes of text, containers nested
// deeper than kMaxJsonDepth, more than kMaxJsonValues values, numbers that
// overflow, and an object that names a key twice (no member silently wins).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/data.h"
#include "engine/core/result.h"

namespace engine {

// The most bytes a data file may hold.
inline constexpr std::uintmax_t kMaxJsonBytes = std::uintmax_t{64} << 20;
// The deepest nesting of arrays and objects (the outermost one is level 1).
inline constexpr size_t kMaxJsonDepth = 256;
// The most values (numbers, strings, ..., each array and object counted too) in one text.
inline constexpr size_t kMaxJsonValues = size_t{1} << 22;

// Parses JSON text; a failure's message says where: a line and column for a
// syntax error, the keys and indices leading there ("objects[2].fields") for a limit.
Result<Data> ParseJson(const std::string& text);
// A data file's whole text; a failure's message names the file.
Result<std::string> ReadDataFile(const std::string& path);
// Reads and parses a file; a failure's message names the file.
Result<Data> ReadJsonFile(const std::string& path);
// Pretty JSON text (two-space indent) of a value. Numbers that are not
// finite are written as null; bytes that are not UTF-8 as U+FFFD.
std::string ToJsonText(const Data& d);

}  // namespace engine
