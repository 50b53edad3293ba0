#pragma once
// Conversions between our maths types and Bullet's. Coordinates pass straight through (Bullet
// has no handedness). Internal to platform/physics.
#include "platform/core/Math.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace Platform {

class Collider;

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// World pose of a collider's shape: object pose with the scaled centre offset; upright for
// character controllers.
btTransform ColliderWorldPose(const Collider* c);

} // namespace Platform
