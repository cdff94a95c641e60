/*
 * Implements the rotation, interpolation, angle and smoothing helpers on top of GLM. Angles go in
 * and out in degrees and are converted to radians for the trigonometry. Degenerate input such as
 * zero-length vectors or equal endpoints is mostly caught early and given a plain fallback, so
 * that no division by zero follows. The smoothing functions keep no state here: the caller holds
 * the velocity and passes it back each step.
 */
#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine::math {

// The axis may have any length but zero, since it is normalised by division.
Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat Euler(const Vec3& d) {
    // The rightmost factor acts first: z, then x, then y. EulerAngles undoes this same order, so
    // the two must change together.
    return AngleAxis(d.y, Up) * AngleAxis(d.x, Right) * AngleAxis(d.z, Forward);
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0.f) r += 360.f;
    // Snaps values just under 360 to 0, so a rounding error such as -0.00001 does not come out as
    // almost a full turn.
    if (r >= 360.f - 1e-4f) r = 0.f;
    return r;
}

Vec3 EulerAngles(const Quat& qIn) {
    // Decompose R = Ry * Rx * Rz from the rotation matrix.
    Mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]; forward column is m[2], up column is m[1].
    float sx = -m[2][1];
    // Rounding can push the sine slightly past 1, where asin gives NaN.
    sx = std::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // The limit lies at about 89.74 degrees of pitch; beyond it both atan2 arguments shrink
    // towards zero and the split between y and z becomes unstable.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < kEpsilon) return Identity;
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < kEpsilon) {
        // Forward parallel to up: pick any perpendicular right axis.
        r = glm::cross(std::abs(f.y) < 0.9f ? Up : Forward, f);
    }
    r = glm::normalize(r);
    // Recomputing up from the other two axes makes the basis orthonormal even when the given up is
    // not perpendicular to forward.
    Vec3 u = glm::cross(f, r);
    Mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = SafeNormalize(from), b = SafeNormalize(to);
    // SafeNormalize returns a length of about 1 or exactly 0, so 0.5 separates the two cases.
    if (glm::length(a) < 0.5f || glm::length(b) < 0.5f) return Identity;
    float d = glm::dot(a, b);
    if (d > 1.f - 1e-6f) return Identity;
    // For opposite vectors the formula below would give a zero quaternion, so a half turn about a
    // perpendicular axis is used.
    if (d < -1.f + 1e-6f) {
        Vec3 axis = glm::cross(Right, a);
        if (glm::length(axis) < 1e-4f) axis = glm::cross(Up, a);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    Vec3 c = glm::cross(a, b);
    // Normalising (1 + cos, cross) yields the half-angle quaternion. At 90 degrees it is (1, c) /
    // sqrt(2), with c of unit length.
    return glm::normalize(Quat(1.f + d, c.x, c.y, c.z));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

// Turns the direction and blends the length separately: halfway from (2,0,0) to (0,4,0) is a
// vector of length 3 at 45 degrees.
Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
    t = Clamp01(t);
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const Vec3 na = a / la, nb = b / lb;
    const float d = std::clamp(glm::dot(na, nb), -1.f, 1.f);
    const float len = la + (lb - la) * t;
    // Nearly parallel directions have a cross product too small to give a reliable axis, so a
    // normalised linear blend is used.
    if (d > 0.9995f) return glm::normalize(na + (nb - na) * t) * len;
    Vec3 axis;
    float theta;
    if (d < -0.9995f) {
        // Opposite: any perpendicular axis is as short; pick one stable for a.
        axis = glm::cross(na, std::abs(na.x) < 0.9f ? Vec3(1.f, 0.f, 0.f) : Vec3(0.f, 1.f, 0.f));
        axis = glm::normalize(axis);
        theta = 3.14159265358979f;
    } else {
        axis = glm::normalize(glm::cross(na, nb));
        theta = std::acos(d);
    }
    const float ang = theta * t;
    // Rodrigues: na is perpendicular to axis.
    const Vec3 dir = na * std::cos(ang) + glm::cross(axis, na) * std::sin(ang);
    return dir * len;
}

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped; the doubling
    // below turns the half angle into the full one.
    float d = std::min(std::abs(glm::dot(a, b)), 1.f);
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle < 1e-5f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; the cap at 1 stops it at the target.
    return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

float Angle(const Vec3& a, const Vec3& b) {
    float den = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (den < 1e-15f) return 0.f;
    return std::acos(std::clamp(glm::dot(a, b) / den, -1.f, 1.f)) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    float a = Angle(from, to);
    float s = glm::dot(axis, glm::cross(from, to));
    return s < 0.f ? -a : a;
}

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float InverseLerp(float a, float b, float v) {
    // Also works for a descending range: a = 10, b = 0, v = 2.5 gives 0.75.
    return a == b ? 0.f : Clamp01((v - a) / (b - a));
}
float MoveTowards(float c, float t, float m) {
    return std::abs(t - c) <= m ? t : c + (t > c ? m : -m);
}
// The shortest signed turn, above -180 and up to 180: from 350 to 10, fmod gives -340 and the
// result is 20.
float DeltaAngle(float c, float t) {
    float d = std::fmod(t - c, 360.f);
    if (d < 0.f) d += 360.f;
    if (d > 180.f) d -= 360.f;
    return d;
}
float LerpAngle(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360.
    return a + DeltaAngle(a, b) * Clamp01(t);
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec3 MoveTowards(const Vec3& c, const Vec3& t, float m) {
    Vec3 d = t - c;
    float len = glm::length(d);
    if (len <= m || len < 1e-9f) return t;
    return c + d / len * m;
}
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& n) {
    float nn = glm::dot(n, n);
    if (nn < 1e-15f) return v;
    // Dividing by the squared length lets n have any non-zero length.
    return v - n * (glm::dot(v, n) / nn);
}
Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    float l2 = glm::dot(v, v);
    if (l2 <= maxLength * maxLength) return v;
    return v / std::sqrt(l2) * maxLength;
}
Vec3 SafeNormalize(const Vec3& v) {
    float l = glm::length(v);
    return l > 1e-5f ? v / l : Vec3(0.f);
}

// A critically damped spring step. velocity must persist between calls for one value, and e
// approximates exp(-x) with a polynomial.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits the speed by pulling the target closer; originalTo keeps the real one for the
    // overshoot test.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never overshoot the target.
    if ((originalTo - current > 0.f) == (out > originalTo)) {
        out = originalTo;
        velocity = dt > 0.f ? (out - originalTo) / dt : 0.f;
    }
    return out;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limits the length rather than each component, so the direction of travel is preserved.
    Vec3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vec3 goal = current - change;
    Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    Vec3 out = goal + (change + temp) * e;
    // Positive once out has passed the target as seen from current.
    if (glm::dot(target - current, out - target) > 0.f) {
        out = target;
        velocity = dt > 0.f ? (out - target) / dt : Vec3(0.f);
    }
    return out;
}

bool Approximately(const Vec3& a, const Vec3& b) {
    Vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}
bool Approximately(const Vec2& a, const Vec2& b) {
    Vec2 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}
bool Approximately(float a, float b) {
    // The tolerance grows with the values, about 0.001 at 1000; the tiny floor lets two zeros
    // compare equal under the strict test.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-37f * 8.f);
}

Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s) {
    Mat4 m = glm::mat4_cast(r);
    // Scaling the rotation's columns applies scale first, then rotation, then translation.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(t, 1.f);
    return m;
}

}  // namespace engine::math
