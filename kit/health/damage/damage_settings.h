// DamageSettings: the two values the damage path reads from the kit's shared
// settings store (damage indication and difficulty). The store is its own
// part of the kit; it installs its getters here, and until one is installed
// the store's initial values apply (indication for all, difficulty Normal).
// The numbers are those of the store's enumerations.
#pragma once

#include <cstdint>

namespace Tarrow {

class DamageSettings {
public:
    enum Indication : int32_t { OnlyCharacters = 0, ForAll = 1, OFF = 2 };
    enum Difficulty : int32_t { Easy = 0, Normal = 1, Hard = 2, Delta = 3, Extreme = 4 };

    struct Source {
        Indication (*damageIndication)() = nullptr;
        Difficulty (*difficultyLevel)() = nullptr;
    };
    // Installs the store's getters; returns the source they replace (so a
    // test can put it back). Not undone by a process-state reset: the store
    // installs itself once.
    static Source Install(Source source);

    static Indication DamageIndication();
    static Difficulty DifficultyLevel();
};

}  // namespace Tarrow
