// Scene data files: JSON text to Data and back.
#pragma once

#include <string>

#include "engine/core/data.h"
#include "engine/core/result.h"

namespace engine {

// Parses JSON text; a failure's message gives the position.
Result<Data> ParseJson(const std::string& text);
// Reads and parses a file; a failure's message names the file.
Result<Data> ReadJsonFile(const std::string& path);
// Pretty JSON text (two-space indent) of a value.
std::string ToJsonText(const Data& d);

}  // namespace engine
