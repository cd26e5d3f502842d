// Fixture for the kit's player rig: a runtime with the input service, the
// weapon orders of the input manager recorded in place of a weapons manager,
// and an input manager made with its fields set before its creation step.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "kit/weaponview/tarrow_input_manager.h"
#include "kit/weaponview/weapon_orders.h"
#include "support/kit_fixture.h"

namespace kit_testing {

class RigTest : public KitTest {
protected:
    struct Order {
        Tarrow::EWeaponOrder order;
        int slot;
    };

    RigTest() : input(runtime.AddService<engine::Input>(runtime)) {
        orders.clear();
        Tarrow::WeaponOrders::send = [](engine::Runtime&, Tarrow::EWeaponOrder order, int slot) {
            orders.push_back({order, slot});
        };
    }

    // An input manager on "Rig", set up by `setUp` before it is created.
    Tarrow::TarrowInputManager& MakeInputManager(
        Tarrow::EUpdateType type = Tarrow::EUpdateType::EveryFrame,
        const std::function<void(Tarrow::TarrowInputManager&)>& setUp = {}) {
        engine::SceneObject& rig = Create("Rig");
        rig.SetActive(false);
        auto& manager = rig.AddComponent<Tarrow::TarrowInputManager>();
        manager.updateType = type;
        if (setUp) setUp(manager);
        rig.SetActive(true);
        return manager;
    }

    static int Count(Tarrow::EWeaponOrder order) {
        int n = 0;
        for (const Order& o : orders) n += o.order == order;
        return n;
    }

    engine::Input& input;
    static inline std::vector<Order> orders;
};

}  // namespace kit_testing
