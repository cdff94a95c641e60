#pragma once
// Math conventions of the runtime, one table for the whole code base:
//  - left-handed, +Y up, +Z forward, +X right (a positive turn about Y takes +Z to +X);
//  - Euler angles in degrees, applied Z first, then X, then Y (q = qY * qX * qZ);
//  - vectors and quaternions are GLM types in single precision.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;
// Linear RGBA in 0..1.
using Color = glm::vec4;

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;
inline constexpr float kEpsilon = 1e-6f;

inline constexpr Vec3 Forward{0.f, 0.f, 1.f};
inline constexpr Vec3 Back{0.f, 0.f, -1.f};
inline constexpr Vec3 Up{0.f, 1.f, 0.f};
inline constexpr Vec3 Down{0.f, -1.f, 0.f};
inline constexpr Vec3 Right{1.f, 0.f, 0.f};
inline constexpr Vec3 Left{-1.f, 0.f, 0.f};
inline constexpr Vec3 Zero3{0.f, 0.f, 0.f};
inline constexpr Vec3 One3{1.f, 1.f, 1.f};
inline const Quat Identity{1.f, 0.f, 0.f, 0.f};

// Rotation from Euler angles in degrees (Z, then X, then Y).
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3{x, y, z});
}
// Euler angles in degrees, each in [0, 360), the inverse of Euler().
Vec3 EulerAngles(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose +Z looks along forward and whose +Y is as close to up as possible.
// A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = Up);
// Smallest rotation taking direction from onto direction to.
Quat FromToRotation(const Vec3& from, const Vec3& to);
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Angle between two rotations in degrees.
float Angle(const Quat& a, const Quat& b);
// Angle between two directions in degrees.
float Angle(const Vec3& a, const Vec3& b);
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

float Clamp01(float v);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
// Spherical interpolation of vectors (t clamped to 0..1): the direction turns
// along the great arc while the length goes linearly from |a| to |b|. Near-
// parallel or zero vectors fall back to linear interpolation; exactly opposite
// ones turn about an axis perpendicular to a.
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
// Normalised copy, or zero for a (near) zero vector.
Vec3 SafeNormalize(const Vec3& v);

// Critically damped spring towards target; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = 1e30f);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = 1e30f);

// Vectors compare equal when their squared distance is below 1e-10.
bool Approximately(const Vec3& a, const Vec3& b);
bool Approximately(const Vec2& a, const Vec2& b);
bool Approximately(float a, float b);

Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);

}  // namespace math
}  // namespace engine
