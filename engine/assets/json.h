// Scene data files: JSON text to Data and back.
#pragma once

#include <string>

#include "engine/core/data.h"

namespace engine {

// Parses JSON text; on failure returns false with a message giving the position.
bool ParseJson(const std::string& text, Data& out, std::string& error);
// Reads and parses a file; the error names the file.
bool ReadJsonFile(const std::string& path, Data& out, std::string& error);
// Pretty JSON text (two-space indent) of a value.
std::string ToJsonText(const Data& d);

}  // namespace engine
