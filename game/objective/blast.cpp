/*
 * Branches on the flag that GunRotate sets when the player touches the pick-up. Success swaps the
 * scene objects at once and hands the delayed ending to a routine; failure swaps the button's
 * parent for a warning.
 */
#include "game/objective/blast.h"

#include "engine/core/runtime.h"
#include "game/objective/gun_rotate.h"

ENGINE_REGISTER_CLASS(Blast);

void Blast::Describe(engine::ClassBuilder<Blast>& c) {
    c.Field("ForBomb", &Blast::ForBomb);
    c.Field("Explosion", &Blast::Explosion);
    c.Field("bombsign", &Blast::bombsign);
    c.Field("Warning", &Blast::Warning);
    c.Field("BombClone", &Blast::BombClone);
    c.Field("Spwanpoint", &Blast::Spwanpoint);
    c.Field("Spwanmachine", &Blast::Spwanmachine);
    c.Field("parent", &Blast::parent);
    c.Field("WinScreen", &Blast::WinScreen);
    c.Field("adverts", &Blast::adverts);
    c.Operation("BombIconDetect", &Blast::BombIconDetect);
    c.RoutineEntry("NewRelese", &Blast::NewRelese);
}

void Blast::BombIconDetect() {
    // Only read here, not reset, so the bomb is not used up by a press.
    if (ForBomb->bomb) {
        Explosion->SetActive(true);
        BombClone->SetActive(false);
        bombsign->SetActive(false);
        Spwanpoint->SetActive(false);
        Spwanmachine->SetActive(false);
        GetRuntime().GetLog().Info("khgk");
        StartRoutine(NewRelese());
    } else {
        Warning->SetActive(true);
        parent->SetActive(false);
    }
}

// Runs as a coroutine: it suspends at the wait and resumes later, so the button press returns
// without blocking. The win panel is shown before the advert is requested.
engine::Routine Blast::NewRelese() {
    co_await engine::WaitSeconds{4};
    WinScreen->SetActive(true);
    engine::ShowFullScreenAdvert(GetRuntime(), adverts);
}
