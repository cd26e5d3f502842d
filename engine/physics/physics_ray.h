// The ray test under the world's ray casts. It walks Bullet's broadphase as
// btCollisionWorld::rayTest does, but answers a sphere or a box standing on
// its own with an exact ray test in place of Bullet's general convex cast (an
// iterative solver costing about a microsecond per candidate, most of a
// long ray's time among many spheres). A height field is tested by Bullet
// over only the part of the ray above its bounds (Bullet's walk of its cells
// would go on to the ray's far end). Other shapes, and a body's compound,
// still go through Bullet's per-object test.
//
// The answers are Bullet's up to the convex cast's tolerance: the same
// object, a fraction that differs by well under a millimetre along the ray,
// the face's normal. A ray that starts inside (or on) a sphere or box does
// not hit it, as Bullet's does not.
#pragma once

#include "engine/physics/bullet_internal.h"

namespace engine::physics_detail {

void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result);

}  // namespace engine::physics_detail
