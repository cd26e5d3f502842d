/*
 * Holds one process-wide pair of getters and calls them on each read, so a changed setting counts
 * from the next read.
 */
#include "kit/health/damage/damage_settings.h"

namespace Tarrow {

namespace {
DamageSettings::Source g_source;
}  // namespace

DamageSettings::Source DamageSettings::Install(Source source) {
    const Source previous = g_source;
    g_source = source;
    return previous;
}

DamageSettings::Indication DamageSettings::DamageIndication() {
    // Each getter is tested by itself, so a source may supply just one.
    return g_source.damageIndication ? g_source.damageIndication() : ForAll;
}

DamageSettings::Difficulty DamageSettings::DifficultyLevel() {
    return g_source.difficultyLevel ? g_source.difficultyLevel() : Normal;
}

}  // namespace Tarrow
