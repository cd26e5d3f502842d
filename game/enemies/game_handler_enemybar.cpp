#include "game/enemies/game_handler_enemybar.h"

#include "engine/core/class_info.h"

ENGINE_REGISTER_CLASS(GameHandlerEnemybar);
