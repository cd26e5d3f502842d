// GameHandlerEnemybar: sits in the enemy scenes and does nothing; it has no
// fields and no steps, so scenes that name it still load.
#pragma once

#include "engine/core/component.h"

class GameHandlerEnemybar : public engine::Component {};
