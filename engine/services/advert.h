// AdvertService: the one full-screen advert of the application, a service
// on the runtime. It starts loading one advert when it is created; the
// advert is ready after `loadSeconds` of unscaled time (so a paused game
// still finishes loading). Show() shows a loaded advert, otherwise it writes
// "Full screen ad not loaded" to the log at information level. Once shown,
// no other advert is loaded. Close() dismisses the advert on screen.
// The identifiers come from data (the resource "AdvertSettings"), never
// from code; without them the service never loads and logs one warning.
#pragma once

#include <string>

#include "engine/core/class_info.h"
#include "engine/core/result.h"
#include "engine/core/service.h"

namespace engine {

class Runtime;
class Resources;

struct AdvertSettings {
    std::string applicationId;
    std::string advertUnitId;
    float loadSeconds = 1;  // unscaled seconds from start until the advert is ready

    // Reads {"applicationId": ..., "advertUnitId": ..., "loadSeconds": ...}
    // from the resource "AdvertSettings"; missing members keep their defaults.
    static Result<AdvertSettings> Load(const Resources& resources);
    static void Describe(RecordBuilder<AdvertSettings>& r);
};

class AdvertService : public Service {
public:
    AdvertService(Runtime& runtime, AdvertSettings settings);

    void Show();
    void Close();

    bool IsLoaded() const { return m_loaded; }
    bool IsShowing() const { return m_showing; }
    int ShowCount() const { return m_shows; }
    const AdvertSettings& Settings() const { return m_settings; }

    void Advance(float frameDelta) override;

private:
    Runtime& m_runtime;
    AdvertSettings m_settings;
    double m_loadingSince = 0;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_showing = false;
    int m_shows = 0;
};

}  // namespace engine
