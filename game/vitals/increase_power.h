// IncreasePower: the energy pick-up. Each time the player enters its trigger
// volume it adds half a bar to the health bar of the zombie it refers to
// (the bar's fill is the player's health). It stays in place, works again on
// every entry, and leaves the bar's colour alone.
#pragma once

#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "game/enemies/follow_player.h"

class IncreasePower : public engine::Component {
public:
    engine::Ref<FollowPlayer> followPlayer;  // only its health bar is used

    void Created() override;
    void Started() override;
    void TriggerEnter(engine::Collider& other) override;

    static void Describe(engine::ClassBuilder<IncreasePower>& c);

private:
    // The bar as last read through followPlayer, so that the pick-up keeps
    // working after that zombie has been shot and destroyed. It is read at
    // every chance: on creation (before anything of a loaded scene has run,
    // and also for a switched-off pick-up, which still takes entries), before
    // the first frame (for links set in code after the component was added)
    // and on every entry.
    engine::Ref<engine::Image> m_bar;
    void ReadBar();
};
