#pragma once
// Vector, rotation and colour types. World space is left-handed: x right, y up, z forward.
// Euler angles are in degrees and applied z, then x, then y. Only the renderer converts to GL.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace Platform {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// Linear RGBA, each channel 0..1.
struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static Color Lerp(const Color& a, const Color& b, float t);
};

// 8-bit colour, as colour helpers and hexadecimal texts use it.
struct Color32 {
    unsigned char r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
};

namespace Math {
constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;
constexpr float Epsilon = 1e-6f;

inline Vector3 Forward() { return {0, 0, 1}; }
inline Vector3 Up() { return {0, 1, 0}; }
inline Vector3 Right() { return {1, 0, 0}; }

// Rotation from Euler degrees, applied z, then x, then y.
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
// Euler degrees (each 0..360) of a rotation, inverse of Euler() for the z-x-y order.
Vector3 ToEuler(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation that turns +z to `forward` with `up` kept as upright as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up());
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

// Unsigned angle in degrees between two vectors; 0 when either has zero length.
float Angle(const Vector3& a, const Vector3& b);
// Angle from `from` to `to` around `axis`, signed as this left-handed space turns.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
// Cross product written for left-handed space (same formula; orientation reads left-handed).
inline Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
inline float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
inline float Magnitude(const Vector3& v) { return glm::length(v); }
inline float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
// Normalised vector, or zero when the length is (nearly) zero.
Vector3 Normalize(const Vector3& v);
Vector2 Normalize(const Vector2& v);
Vector3 ClampMagnitude(const Vector3& v, float max);
Vector2 ClampMagnitude(const Vector2& v, float max);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
float MoveTowards(float current, float target, float maxDelta);
float Clamp(float v, float lo, float hi);
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float v);
// Interpolates angles in degrees the short way round.
float LerpAngle(float a, float b, float t);
// Difference b - a wrapped into -180..180.
float DeltaAngle(float a, float b);
float Repeat(float t, float length);
float PingPong(float t, float length);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
// Rounds half to even (0.5 -> 0, 1.5 -> 2), as the framework's rounding does.
int RoundToInt(float v);
float Round(float v);
inline float Sign(float v) { return v >= 0.f ? 1.f : -1.f; }
inline bool Approximately(float a, float b)
{
    return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.f);
}
} // namespace Math

} // namespace Platform
