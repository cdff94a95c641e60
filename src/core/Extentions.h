#pragma once
// Small shared helpers: number texts for counters and costs, upgrade formulas,
// geometry and animation helpers. Static only.
//
// Number texts come back as std::string: results of up to 15 characters fit the
// string's inline buffer, so counters refreshed every frame allocate nothing.
// The helpers are implemented in three files: Extentions.cpp (everything not
// named below), ExtentionsPhysics.cpp (GetClosest, IsTargetInZone) and
// ExtentionsUi.cpp (ApplyOffsetToPosition, GetScreenCenterPoint).
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/EnumName.h"
#include "platform/math/Math.h"

namespace engine {
class Transform;
class RectTransform;
class Camera;
class Animator;
}  // namespace engine

struct Extentions {
    // --- number texts
    // An empty format gives the value's default text (decimal digits; a float's
    // shortest round-trip form). Otherwise the value is formatted with the
    // format ("F1", "D3", "N0", ...) and a trailing ".0" is removed.
    static std::string ToStringFast(int value, std::string_view format = {});
    static std::string ToStringFast(float value, std::string_view format = {});
    // Enumerations: an empty format (or "G"/"F") gives the value's name, "D" its number;
    // a number that names no value is written as a number.
    template <NamedEnum E>
    static std::string ToStringFast(E value, std::string_view format = {}) {
        const std::string_view name = EnumName(value);
        if (name.empty() || format == "D" || format == "d") return ToStringFast(static_cast<int>(value), {});
        return std::string(name);
    }
    // 1.5K, 2.3M, 4.0B from one thousand up (one decimal), whole numbers below.
    static std::string FormatNumber(float number);

    // --- upgrade formulas (float32)
    // loopCount * increaseValue + baseValue, optionally clamped.
    static float CalculateLinear(float baseValue, float increaseValue, int loopCount, bool useClamp,
                                 float clampMin, float clampMax);
    // baseValue compounded by increaseValue percent per step, optionally clamped.
    static float CalculatePercent(float baseValue, float increaseValue, int loopCount, bool useClamp,
                                  float clampMin, float clampMax);

    // --- geometry
    // Turns the observer towards the target by slerp with factor deltaTime * smoothSpeed.
    static void SmoothLookAt(const engine::Vec3& targetPosition, engine::Transform* observer,
                             float smoothSpeed);
    // Nearest collider's transform within searchRadius on the layers of layerMask; null when none.
    static engine::Transform* GetClosest(engine::Transform* mainTransform, int layerMask, float searchRadius);
    // Whether target is among the first `limit` colliders overlapping the sphere.
    static bool IsTargetInZone(engine::Transform* transform, engine::Transform* target, float radius,
                               int targetLayer, int limit);
    // Screen centre in whole pixels.
    static engine::Vec2 GetScreenCenterPoint();
    // Keeps an overlay element over a world point (screen-space overlay canvas).
    static void ApplyOffsetToPosition(engine::RectTransform* rectTransform,
                                      const engine::Vec3& target3DPosition, const engine::Vec2& offset,
                                      engine::Camera* mainCamera);
    // A whole number of degrees in 0..359.
    static int GetRandomAngle();
    // A float in -limited..limited.
    static float GetRandomAngle(float limited);

    // --- animation
    // Length in seconds of the controller's first clip of that name; 0 when there is none.
    static float GetAnimationClipLength(engine::Animator* animator, std::string_view clipName);

    // --- components
    // Sets the enabled flag of every present component (raw pointers or Ref handles).
    template <typename Range>
    static void ChangeComponentsBehaviour(const Range& components, bool enableState) {
        for (const auto& c : components)
            if (c) c->SetEnabled(enableState);
    }
    // The first present element, or an empty one.
    template <typename Range>
    static auto GetReferenceOrDefault(const Range& classes) {
        using Element = std::remove_cvref_t<decltype(*std::begin(classes))>;
        for (const auto& c : classes)
            if (c) return Element(c);
        return Element{};
    }
};
