// Placeholder so that the game layer always has a translation unit.
namespace game_layer {}
