// Resources: loads data resources by name from the assets folder given at
// construction: a resource "Name" is the file <assets>/resources/Name.json.
// Names may hold sub-folders ("a/b") but never leave the folder: a name that
// is empty, absolute, or holds "..", a backslash or a colon is refused.
// Every failure is a result carrying a message that names the resource (and
// the file), also written to the log at error level when one is given.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/data.h"
#include "engine/core/service.h"

namespace engine {

class Log;

struct ResourceResult {
    Data value;         // the parsed data when ok
    std::string text;   // the file's text when ok
    std::string error;  // empty when ok
    bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }
};

class Resources : public Service {
public:
    // `log` (may be null) must outlive the service; the runtime's log does.
    explicit Resources(std::string assetsFolder, Log* log = nullptr);

    const std::string& AssetsFolder() const { return m_folder; }
    // The file a name stands for; empty with `error` set when the name is refused.
    std::string PathOf(std::string_view name, std::string* error = nullptr) const;
    // The resource's text.
    ResourceResult LoadText(std::string_view name) const;
    // The resource's text, parsed.
    ResourceResult LoadJson(std::string_view name) const;

private:
    ResourceResult Fail(std::string message) const;
    std::string m_folder;
    Log* m_log;
};

}  // namespace engine
