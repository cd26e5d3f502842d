/*
 * Tracks one full-screen advert through loading, loaded and showing with a few flags and a start
 * time. The constructor begins loading if both identifiers are set, Advance() marks the advert
 * loaded once the wait is over, Show() uses it up and Close() ends the display. Loading begins
 * nowhere else, so a service shows at most one advert.
 */
#include "engine/services/advert.h"

#include "engine/assets/resources.h"
#include "engine/core/runtime.h"

namespace engine {

void AdvertSettings::Describe(RecordBuilder<AdvertSettings>& r) {
    r.Name("AdvertSettings");
    r.Field("applicationId", &AdvertSettings::applicationId);
    r.Field("advertUnitId", &AdvertSettings::advertUnitId);
    r.Field("loadSeconds", &AdvertSettings::loadSeconds, FieldRule::AtLeast(0));
}
ENGINE_REGISTER_RESOURCE(AdvertSettings, "AdvertSettings");

Result<AdvertSettings> AdvertSettings::Load(const Resources& resources) {
    return resources.LoadRecord<AdvertSettings>("AdvertSettings");
}

AdvertService::AdvertService(Runtime& runtime, AdvertSettings settings)
    : m_runtime(runtime), m_settings(std::move(settings)) {
    if (m_settings.applicationId.empty() || m_settings.advertUnitId.empty()) {
        m_runtime.GetLog().Warning(
            "AdvertService: no application or advert-unit identifier set; no advert will load");
        return;
    }
    m_loading = true;
    m_loadingSince = m_runtime.GetTime().unscaledTime;
}

void AdvertService::Advance(float) {
    if (!m_loading) return;
    // Measures from the stored start instead of summing frame deltas. With loadSeconds 0 the
    // advert is ready at the first Advance(), not in the constructor.
    if (m_runtime.GetTime().unscaledTime - m_loadingSince >= static_cast<double>(m_settings.loadSeconds)) {
        m_loading = false;
        m_loaded = true;
    }
}

void AdvertService::Show() {
    if (!m_loaded) {
        m_runtime.GetLog().Info("Full screen ad not loaded");
        return;
    }
    // The one advert is used up; none other is requested.
    m_loaded = false;
    m_showing = true;
    ++m_shows;
}

void AdvertService::Close() {
    m_showing = false;
}

}  // namespace engine
