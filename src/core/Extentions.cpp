/*
 * Turns numbers into display text and holds the upgrade, look-at, clip-length and random-angle
 * helpers. For number text, the format is parsed into a letter and a count, NumberText appends the
 * digits to a fresh string, and a closing ".0" is cut off. An unusable format does not fail the
 * caller: it is logged and the default text comes back. The one piece of state kept here is the
 * list of formats already reported.
 */
#include "core/Extentions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "core/NumberText.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Time.h"

namespace {

// A standard numeric format: a letter and an optional count ("F1", "D3", "N").
struct NumericFormat {
    char letter = 0;
    int count = -1;  // -1 when not given
};

// Takes at most three characters, which limits the count to 0..99. The whole tail must be digits:
// "F12" gives F and 12, while "F1x" and "F-1" are refused. On false, out may already be partly
// filled.
bool ParseFormat(std::string_view format, NumericFormat& out) {
    if (format.empty() || format.size() > 3) return false;
    char c = format[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    out.letter = c;
    if (format.size() > 1) {
        const auto r = std::from_chars(format.data() + 1, format.data() + format.size(), out.count);
        if (r.ec != std::errc{} || r.ptr != format.data() + format.size() || out.count < 0) return false;
    }
    return c == 'F' || c == 'N' || c == 'D' || c == 'G';
}

// Logged once per format text: these helpers run every frame on counters.
void ReportBadFormat(std::string_view format, std::string_view what) {
    // The format text alone is the key, not the reason: a format reported for an int stays silent
    // when a float later refuses it too.
    static std::vector<std::string> reported;
    if (std::find(reported.begin(), reported.end(), format) != reported.end()) return;
    reported.emplace_back(format);
    engine::Log::Error("ToStringFast: format \"{}\" {}; writing the default text instead", format, what);
}

// "5.0" becomes "5", but "5.00" and "2.50" keep their zeros, since only the exact two-character
// ending counts.
void StripTrailingPointZero(std::string& s) {
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
}

// D and G share the default branch. Values arrive as double, which holds each int and float
// exactly, so narrowing them back there loses nothing.
void AppendFormatted(std::string& out, double value, const NumericFormat& f, bool integral) {
    switch (f.letter) {
        case 'F':
            NumberText::AppendFixed(out, value, f.count < 0 ? 2 : f.count);
            break;
        case 'N':
            NumberText::AppendGrouped(out, value, f.count < 0 ? 2 : f.count);
            break;
        default:
            if (integral)
                NumberText::AppendInt(out, static_cast<std::int64_t>(value), f.count);
            else
                NumberText::AppendShortest(out, static_cast<float>(value));
    }
}

}  // namespace

std::string Extentions::ToStringFast(int value, std::string_view format) {
    std::string out;
    NumericFormat f;
    if (format.empty()) {
        NumberText::AppendInt(out, value);
        return out;
    }
    if (!ParseFormat(format, f)) {
        ReportBadFormat(format, "is not a supported numeric format");
        NumberText::AppendInt(out, value);
        return out;
    }
    AppendFormatted(out, value, f, true);
    StripTrailingPointZero(out);
    return out;
}

std::string Extentions::ToStringFast(float value, std::string_view format) {
    std::string out;
    NumericFormat f;
    if (format.empty()) {
        NumberText::AppendShortest(out, value);
        return out;
    }
    if (!ParseFormat(format, f) || f.letter == 'D') {
        ReportBadFormat(format, "does not apply to a float");
        NumberText::AppendShortest(out, value);
        return out;
    }
    // With "G2", 1234.5 is written as 1.2e+03, read back as 1200 and appended in shortest form.
    // "G" and "G0" take the other branch and keep the full value.
    if (f.letter == 'G' && f.count > 0) {
        // Significant digits, then the shortest text of what remains.
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, f.count);
        float rounded = value;
        std::from_chars(buf, r.ptr, rounded);
        NumberText::AppendShortest(out, rounded);
    } else {
        AppendFormatted(out, value, f, false);
    }
    StripTrailingPointZero(out);
    return out;
}

// The range is picked from the unrounded number: 1500 gives "1.5K", and 2000 keeps its zero as
// "2.0K". Negative numbers fail each range test and are written without a suffix.
std::string Extentions::FormatNumber(float number) {
    std::string out;
    if (number >= 1000.f && number < 1000000.f) {
        NumberText::AppendFixed(out, number / 1000.f, 1);
        out.push_back('K');
    } else if (number >= 1000000.f && number < 1000000000.f) {
        NumberText::AppendFixed(out, number / 1000000.f, 1);
        out.push_back('M');
    } else if (number >= 1000000000.f) {
        NumberText::AppendFixed(out, number / 1000000000.f, 1);
        out.push_back('B');
    } else {
        NumberText::AppendFixed(out, number, 0);
    }
    return out;
}

// Base 10, increase 2.5 and count 3 give 17.5; a clampMax of 15 brings that to 15. Count 0 gives
// the base.
float Extentions::CalculateLinear(float baseValue, float increaseValue, int loopCount, bool useClamp,
                                  float clampMin, float clampMax) {
    float value = static_cast<float>(loopCount) * increaseValue + baseValue;
    if (useClamp) {
        if (value < clampMin)
            value = clampMin;
        else if (value > clampMax)
            value = clampMax;
    }
    return value;
}

// Base 100 at 10 percent for 2 steps gives about 121. The clamp is applied to the final result,
// not after each step.
float Extentions::CalculatePercent(float baseValue, float increaseValue, int loopCount, bool useClamp,
                                   float clampMin, float clampMax) {
    // The power is taken in double and narrowed once.
    float value = static_cast<float>(std::pow(static_cast<double>(1.f + increaseValue / 100.f),
                                              static_cast<double>(loopCount))) *
                  baseValue;
    if (useClamp) {
        if (value < clampMin)
            value = clampMin;
        else if (value > clampMax)
            value = clampMax;
    }
    return value;
}

void Extentions::SmoothLookAt(const engine::Vec3& targetPosition, engine::Transform* observer,
                              float smoothSpeed) {
    if (!observer) return;
    const engine::Vec3 toTarget = targetPosition - observer->position();
    if (glm::dot(toTarget, toTarget) < 1e-12f) return;  // no direction to look along
    const engine::Quat target = engine::math::LookRotation(toTarget);
    const float t = engine::math::Clamp01(engine::Time::deltaTime() * smoothSpeed);
    const engine::Quat current = observer->rotation();
    // The dot product below is the cosine of half the step's angle; its absolute value is taken
    // because a quaternion and its negative are the same rotation. The test sees this frame's
    // step, not the angle left: with factor 0.1, turning stops roughly 1.6 degrees from the
    // target.
    const engine::Quat next = engine::math::Slerp(current, target, t);
    // A turn of under a fifth of a degree is not seen, and setting it would
    // mark the observer's whole model for recomputing: an alien facing its
    // prey stands still.
    if (std::abs(glm::dot(current, next)) > 1.f - 1e-6f) return;
    observer->SetRotation(next);
}

float Extentions::GetAnimationClipLength(engine::Animator* animator, std::string_view clipName) {
    return animator ? animator->GetClipLength(clipName) : 0.f;
}

int Extentions::GetRandomAngle() {
    // The integer range leaves out its upper bound, so 360, the same direction as 0, does not come
    // up.
    return engine::Random::Range(0, 360);
}

float Extentions::GetRandomAngle(float limited) {
    return engine::Random::Range(-limited, limited);
}
