// Blast: the bomb button's action. With the bomb taken it blows up the spawn
// machine and, 4 seconds of game time later, shows the win panel and the
// full-screen advert; without it, it shows the warning. Every press with the
// bomb runs the whole success path again. Blast must sit on an object that
// none of its own steps hides, or the win routine ends with it.
#pragma once

#include "engine/core/scene_object.h"
#include "engine/services/full_screen_advert.h"

class GunRotate;

class Blast : public engine::Component {
public:
    engine::Ref<GunRotate> ForBomb;  // the pick-up whose flag counts
    engine::Ref<engine::SceneObject> Explosion;
    engine::Ref<engine::SceneObject> bombsign;
    engine::Ref<engine::SceneObject> Warning;
    engine::Ref<engine::SceneObject> BombClone;
    engine::Ref<engine::SceneObject> Spwanpoint;
    engine::Ref<engine::SceneObject> Spwanmachine;
    engine::Ref<engine::SceneObject> parent;  // hidden when the bomb is missing
    engine::Ref<engine::SceneObject> WinScreen;
    engine::Ref<engine::FullScreenAdvert> adverts;  // empty: the shared advert

    // Bound to the bomb button.
    void BombIconDetect();

    static void Describe(engine::ClassBuilder<Blast>& c);

private:
    engine::Routine NewRelese();
};
