// EmptyMono: a behaviour with no state and no steps. Timer objects carry one
// to own the routines that must outlive the objects they act on.
#pragma once

#include "engine/core/component.h"

namespace Tarrow {

class EmptyMono final : public engine::Component {};

}  // namespace Tarrow
