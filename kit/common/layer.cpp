// Placeholder so that the kit layer always has a translation unit.
namespace kit_layer {}
