#pragma once
// Easing curves: map the linear progress t in 0..1 of a tween to the eased
// progress used to interpolate its value. The standard family plus flash.
//
// Default ease of a tween that sets none: Ease::OutQuad. Sequences default to
// Linear (their children carry their own eases); punch and shake default to
// Linear (their own curve already fades).
//
// Parameters (SetEase(ease, a, b)); a value of 0 keeps the default:
//   Back*     a = overshoot (default 1.70158)
//   Elastic*  a = amplitude (default 1, at least 1), b = period (default 0.3; InOut 0.45)
//   *Flash    a = number of flashes (default 3). The value swings between start
//             and end that many times; an odd count ends on the end value, an
//             even count back on the start value. In/Out/InOut shape each swing.
#include <cmath>
#include <cstdint>
#include <string_view>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutFlash) + 1;

// Name as written in the enum ("OutBack"), for authoring data and logs.
std::string_view EaseName(Ease e);
// Parses an ease name; false (and `out` untouched) when unknown.
bool ParseEase(std::string_view name, Ease& out);

namespace ease_detail {

inline constexpr float kPi = 3.14159265358979323846f;

inline float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

inline float Pow(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}

inline float InPow(float t, int n) {
    return Pow(t, n);
}
inline float OutPow(float t, int n) {
    return 1.f - Pow(1.f - t, n);
}
inline float InOutPow(float t, int n) {
    if (t < 0.5f) return Pow(2.f, n - 1) * Pow(t, n);
    return 1.f - Pow(-2.f * t + 2.f, n) * 0.5f;
}

// Elastic with amplitude a >= 1 and period p (in units of the whole duration).
inline float OutElastic(float t, float a, float p) {
    float s = p / (2.f * kPi) * std::asin(1.f / a);
    return a * std::exp2(-10.f * t) * std::sin((t - s) * 2.f * kPi / p) + 1.f;
}

inline float FlashCurve(Ease e, float t, float flashes) {
    int n = flashes >= 1.f ? static_cast<int>(flashes + 0.5f) : 3;
    float u = t * static_cast<float>(n);
    int k = static_cast<int>(u);
    if (k >= n) k = n - 1;
    float f = u - static_cast<float>(k);
    // Shape of one swing towards the far side.
    switch (e) {
        case Ease::InFlash:
            f = f * f;
            break;
        case Ease::OutFlash:
            f = 1.f - (1.f - f) * (1.f - f);
            break;
        case Ease::InOutFlash:
            f = f * f * (3.f - 2.f * f);
            break;
        default:
            break;
    }
    return (k % 2 == 0) ? f : 1.f - f;
}

}  // namespace ease_detail

// Eased progress for t in 0..1; exact 0 and 1 at the ends (except flash with an even count).
// a and b are the parameters above; 0 selects the default.
inline float EvaluateEase(Ease e, float t, float a = 0.f, float b = 0.f) {
    using namespace ease_detail;
    if (e >= Ease::Flash) return FlashCurve(e, t < 0.f ? 0.f : (t > 1.f ? 1.f : t), a);
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.f) * 0.5f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.f * t * t : 1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f) * 0.5f;
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return OutPow(t, 3);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return OutPow(t, 4);
        case Ease::InOutQuart:
            return InOutPow(t, 4);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return OutPow(t, 5);
        case Ease::InOutQuint:
            return InOutPow(t, 5);
        case Ease::InExpo:
            return std::exp2(10.f * t - 10.f);
        case Ease::OutExpo:
            return 1.f - std::exp2(-10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.f * t - 10.f) * 0.5f : (2.f - std::exp2(-20.f * t + 10.f)) * 0.5f;
        case Ease::InCirc:
            return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) * 0.5f
                            : (std::sqrt(1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f)) + 1.f) * 0.5f;
        case Ease::InBack: {
            float s = a != 0.f ? a : 1.70158f;
            return t * t * ((s + 1.f) * t - s);
        }
        case Ease::OutBack: {
            float s = a != 0.f ? a : 1.70158f;
            float u = t - 1.f;
            return 1.f + u * u * ((s + 1.f) * u + s);
        }
        case Ease::InOutBack: {
            float s = (a != 0.f ? a : 1.70158f) * 1.525f;
            if (t < 0.5f) return (2.f * t) * (2.f * t) * ((s + 1.f) * 2.f * t - s) * 0.5f;
            float u = 2.f * t - 2.f;
            return (u * u * ((s + 1.f) * u + s) + 2.f) * 0.5f;
        }
        case Ease::InElastic: {
            float amp = a >= 1.f ? a : 1.f, p = b > 0.f ? b : 0.3f;
            return 1.f - OutElastic(1.f - t, amp, p);
        }
        case Ease::OutElastic: {
            float amp = a >= 1.f ? a : 1.f, p = b > 0.f ? b : 0.3f;
            return OutElastic(t, amp, p);
        }
        case Ease::InOutElastic: {
            float amp = a >= 1.f ? a : 1.f, p = b > 0.f ? b : 0.45f;
            if (t < 0.5f) return (1.f - OutElastic(1.f - 2.f * t, amp, p)) * 0.5f;
            return (1.f + OutElastic(2.f * t - 1.f, amp, p)) * 0.5f;
        }
        case Ease::InBounce:
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) * 0.5f
                            : (1.f + OutBounce(2.f * t - 1.f)) * 0.5f;
        default:
            return t;
    }
}

}  // namespace engine
