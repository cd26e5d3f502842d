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
#include "engine/core/result.h"
#include "engine/core/service.h"

namespace engine {

class Log;

class Resources : public Service {
public:
    // `log` (may be null) must outlive the service; the runtime's log does.
    explicit Resources(std::string assetsFolder, Log* log = nullptr);

    const std::string& AssetsFolder() const { return m_folder; }
    // The file a name stands for, or why the name is refused.
    Result<std::string> PathOf(std::string_view name) const;
    // The resource's text.
    Result<std::string> LoadText(std::string_view name) const;
    // The resource's text, parsed.
    Result<Data> LoadJson(std::string_view name) const;

private:
    // The failure, written to the log too.
    Failure Refuse(std::string message) const;
    std::string m_folder;
    Log* m_log;
};

}  // namespace engine
