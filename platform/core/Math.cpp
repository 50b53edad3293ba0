/*
 * Rotation, vector and scalar helpers on top of glm, with angles in degrees at the interface and
 * radians only inside. The functions keep no state; SmoothDamp hands its velocity back through a
 * reference. Normalize returns an exact zero vector for very short input, and the rotation
 * builders compare against that zero to fall back to identity instead of producing NaN. The angle
 * helpers build on Repeat, and the clamped blends on Clamp01.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <glm/gtx/quaternion.hpp>

namespace Platform {

Color Color::Lerp(const Color& a, const Color& b, float t)
{
    t = Math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace Math {

Quaternion AngleAxis(float degrees, const Vector3& axis)
{
    Vector3 n = Normalize(axis);
    if (n == Vector3(0.f))
        return Quaternion(1, 0, 0, 0);
    return glm::angleAxis(degrees * Deg2Rad, n);
}

Quaternion Euler(const Vector3& d)
{
    // z first, then x, then y: q = qy * qx * qz. The axes are unit already, so AngleAxis's
    // normalising (exact for them) is skipped: animated rotations come through here per channel
    // per frame.
    return glm::angleAxis(d.y * Deg2Rad, Up()) * glm::angleAxis(d.x * Deg2Rad, Right()) *
           glm::angleAxis(d.z * Deg2Rad, Forward());
}

Vector3 ToEuler(const Quaternion& qIn)
{
    Quaternion q = glm::normalize(qIn);
    // Matrix of q = Ry * Rx * Rz; element m[col][row] in glm.
    glm::mat3 m = glm::mat3_cast(q);
    // Row 1, column 2 (m21 in row-major) = -sin(x).
    float sx = -m[2][1];
    // Rounding can push the element just past 1 in size, and asin would then return NaN.
    sx = Clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // Both atan2 arguments carry the factor cos(x), which cancels until x nears 90 degrees. The
    // limit 0.9999 is reached at about 89.2 degrees.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    // Brings an angle into 0..360, so -90 becomes 270. A tiny negative value plus 360 rounds to
    // exactly 360, which the last test turns into 0.
    auto wrap = [](float deg) {
        deg = std::fmod(deg, 360.f);
        if (deg < 0.f) deg += 360.f;
        if (deg >= 360.f) deg -= 360.f;
        return deg;
    };
    return {wrap(x * Rad2Deg), wrap(y * Rad2Deg), wrap(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn)
{
    Vector3 f = Normalize(forwardIn);
    if (f == Vector3(0.f))
        return Quaternion(1, 0, 0, 0);
    // Right is up x forward and up is forward x right, so +z with up +y gives the identity.
    Vector3 r = Normalize(Cross(upIn, f));
    if (r == Vector3(0.f)) {
        // Forward parallel to up: pick any perpendicular right.
        r = Normalize(Cross(std::fabs(f.x) < 0.9f ? Right() : Forward(), f));
        // Looking along +y or -y crosses with +z instead: +y gives right -x and up +z.
        r = Normalize(Cross(Up(), f)) == Vector3(0.f) ? Normalize(Cross(Forward(), f)) : r;
        if (r == Vector3(0.f)) r = Right();
    }
    Vector3 u = Cross(f, r);
    glm::mat3 m(r, u, f); // columns: x, y, z axes
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quaternion& a, const Quaternion& b)
{
    // q and -q are the same rotation, hence the absolute value. Angles below roughly 0.16 degrees
    // come out as exactly 0, which RotateTowards tests before it divides.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.f);
    return d > 1.f - 1e-6f ? 0.f : 2.f * std::acos(d) * Rad2Deg;
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees)
{
    float angle = Angle(from, to);
    if (angle == 0.f)
        return to;
    return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to)
{
    Vector3 a = Normalize(from), b = Normalize(to);
    if (a == Vector3(0.f) || b == Vector3(0.f))
        return Quaternion(1, 0, 0, 0);
    return glm::rotation(a, b);
}

float Angle(const Vector3& a, const Vector3& b)
{
    float den = std::sqrt(SqrMagnitude(a) * SqrMagnitude(b));
    if (den < 1e-15f)
        return 0.f;
    return std::acos(Clamp(Dot(a, b) / den, -1.f, 1.f)) * Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis)
{
    float unsignedAngle = Angle(from, to);
    // Sign(0) is +1, so opposite vectors give +180. From +z to +x around +y gives +90.
    float s = Sign(Dot(axis, Cross(from, to)));
    return unsignedAngle * s;
}

Vector3 Normalize(const Vector3& v)
{
    float m = glm::length(v);
    return m > 1e-5f ? v / m : Vector3(0.f);
}

Vector2 Normalize(const Vector2& v)
{
    float m = glm::length(v);
    return m > 1e-5f ? v / m : Vector2(0.f);
}

Vector3 ClampMagnitude(const Vector3& v, float max)
{
    float m = glm::length(v);
    return m > max && m > 0.f ? v * (max / m) : v;
}

Vector2 ClampMagnitude(const Vector2& v, float max)
{
    float m = glm::length(v);
    return m > max && m > 0.f ? v * (max / m) : v;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal)
{
    float sq = Dot(normal, normal);
    if (sq < 1e-15f)
        return v;
    // Dividing by the squared length lets the normal have any length.
    return v - normal * (Dot(v, normal) / sq);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta)
{
    Vector3 d = target - current;
    float m = glm::length(d);
    // The zero test matters for a negative maxDelta, where d / m would be 0 / 0.
    if (m <= maxDelta || m == 0.f)
        return target;
    return current + d / m * maxDelta;
}

float MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }

// floor makes negative input wrap upward: Repeat(-90, 360) is -90 + 360 = 270. The length must be
// positive; Clamp catches rounding at the ends.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }

float PingPong(float t, float length)
{
    t = Repeat(t, length * 2.f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float a, float b)
{
    // From 350 to 10, -340 repeats to 20; from 10 to 350, 340 becomes -20. Exactly 180 stays
    // positive.
    float d = Repeat(b - a, 360.f);
    if (d > 180.f) d -= 360.f;
    return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed)
{
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step passed the target, or when current already equals it and the step does
    // not rise above it; the value then lands on the target and velocity becomes 0.
    if ((original - current > 0.f) == (out > original)) {
        out = original;
        velocity = dt > 0.f ? (out - original) / dt : 0.f;
    }
    return out;
}

float Round(float v) { return std::nearbyint(v); } // default FP rounding mode: half to even
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

} // namespace Math
} // namespace Platform
