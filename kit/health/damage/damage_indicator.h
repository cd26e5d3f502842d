// IDamageIndicator: the kit HUD's hit marker as the damage path calls it.
// The HUD's component implements it; the damage path finds it as a shared
// instance (SharedInstance), and without a HUD in the scene nothing is shown.
// Whether the marker is shown (only while the kit's player exists and is
// alive) is the HUD's decision.
#pragma once

namespace Tarrow {

class IDamageIndicator {
public:
    virtual ~IDamageIndicator() = default;
    virtual void ShowDamegeIndicator() = 0;
};

}  // namespace Tarrow
