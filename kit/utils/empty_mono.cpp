/*
 * Registers EmptyMono with the engine; the class needs no other code.
 */
#include "kit/utils/empty_mono.h"

ENGINE_REGISTER_CLASS(Tarrow::EmptyMono);
