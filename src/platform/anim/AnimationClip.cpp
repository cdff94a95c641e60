/*
 * Builds keyframed clips, from JSON or key by key from code, and samples their tracks. FromJson
 * gathers the keys first, settles the clip length from them, then feeds them through AddTrack and
 * AddKey, so loaded and code-built clips obey the same rules. Sample relies on those rules: times
 * ascend, times and values stay parallel, and neighbouring rotation keys lie on one hemisphere.
 * For looped clips the loader also closes tracks whose keys stop short of either end. Events are
 * kept sorted by time for the code that plays the clip.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/anim/detail/JsonRead.h"
#include "platform/log/Log.h"

namespace engine {
namespace {

// A quaternion and its negative are the same rotation, so the flip changes only which way round a
// component-wise blend travels.
Vec4 AlignTo(const Vec4& q, const Vec4& ref) {
    return glm::dot(q, ref) < 0.f ? -q : q;
}

// Gives p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the tangents. Uneven time gaps between
// the keys are not taken into account.
Vec4 CatmullRom(const Vec4& p0, const Vec4& p1, const Vec4& p2, const Vec4& p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.f * p1) + (-p0 + p2) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * u3);
}

// Rotation keys arrive as Euler degrees and become quaternions here; position and scale leave w at
// 0.
Vec4 KeyValue(AnimProperty p, const Vec3& v) {
    if (p == AnimProperty::Rotation) return ToVec4(math::Euler(v));
    return Vec4(v, 0.f);
}

// Leaves `out` untouched on failure, so callers preload it with the fallback they want.
bool ParseInterpolation(const nlohmann::json& j, AnimInterpolation& out) {
    if (!j.is_string()) return false;
    const auto& s = j.get_ref<const std::string&>();
    if (s == "linear")
        out = AnimInterpolation::Linear;
    else if (s == "smooth")
        out = AnimInterpolation::Smooth;
    else if (s == "step")
        out = AnimInterpolation::Step;
    else
        return false;
    return true;
}

float Num(const nlohmann::json& j) {
    return static_cast<float>(j.get<double>());
}

}  // namespace

Vec4 AnimationTrack::Sample(float t, bool loop, float length) const {
    const size_t n = times.size();
    // A track without keys yields a neutral value: ones for scale, otherwise (0, 0, 0, 1), which
    // is the identity rotation and, read as xyz, a zero position.
    if (n == 0) return property == AnimProperty::Scale ? Vec4(1.f) : Vec4(0.f, 0.f, 0.f, 1.f);
    if (n == 1 || t <= times[0]) return values[0];
    // Holding the end keys also guarantees that the search below lands on a segment with a key on
    // both sides.
    if (t >= times[n - 1]) return values[n - 1];
    // The last key at or before t starts the segment. With times {0, 1, 1, 2} and t = 1 the search
    // returns 3, so i = 2: of two keys at one time the later one wins, which makes a hard jump
    // possible.
    size_t i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
    const float t0 = times[i], t1 = times[i + 1];
    const float u = t1 > t0 ? (t - t0) / (t1 - t0) : 0.f;
    const Vec4& a = values[i];
    const Vec4& b = values[i + 1];
    const bool rot = property == AnimProperty::Rotation;
    switch (interpolation) {
        case AnimInterpolation::Step:
            return a;
        case AnimInterpolation::Linear: {
            Vec4 v = a + (b - a) * u;
            // A normalised lerp. It needs no sign check because neighbouring keys were put on one
            // hemisphere when they were added.
            return rot ? glm::normalize(v) : v;
        }
        case AnimInterpolation::Smooth: {
            // A loop whose ends meet continues through them instead of easing out.
            const bool wrap = loop && n >= 3 && times[0] <= 0.f && times[n - 1] >= length;
            // Across the seam the first and last keys stand for the same pose, so the outer
            // neighbours are the second-to-last and the second key. Without wrapping, the end key
            // is doubled instead.
            Vec4 p0 = i > 0 ? values[i - 1] : (wrap ? values[n - 2] : a);
            Vec4 p3 = i + 2 < n ? values[i + 2] : (wrap ? values[1] : b);
            if (rot) {
                // A wrapped neighbour comes from the far end of the track and may sit on the other
                // hemisphere.
                p0 = AlignTo(p0, a);
                p3 = AlignTo(p3, b);
                return glm::normalize(CatmullRom(p0, a, b, p3, u));
            }
            return CatmullRom(p0, a, b, p3, u);
        }
    }
    return a;
}

// A length of zero or less becomes 1 second, as event times are divided by it during playback.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length > 0.f ? length : 1.f), loop_(loop) {}

// The reference points into a vector that the next AddTrack may reallocate, so fill one track
// before adding another.
AnimationTrack& AnimationClip::AddTrack(std::string bone, AnimProperty property,
                                        AnimInterpolation interpolation) {
    AnimationTrack& t = tracks_.emplace_back();
    t.bone = std::move(bone);
    t.property = property;
    t.interpolation = interpolation;
    return t;
}

void AnimationClip::AddKey(AnimationTrack& track, float time, const Vec3& value) {
    Vec4 v = KeyValue(track.property, value);
    // A key goes after those already at the same time, so equal times keep the order of adding.
    auto it = std::upper_bound(track.times.begin(), track.times.end(), time);
    // The index is taken before the insert, which invalidates the iterator, and puts the value at
    // the same place as its time.
    size_t at = static_cast<size_t>(it - track.times.begin());
    track.times.insert(it, time);
    track.values.insert(track.values.begin() + static_cast<std::ptrdiff_t>(at), v);
    // The whole track is walked, since a key inserted in the middle can change the sign wanted for
    // those after it.
    if (track.property == AnimProperty::Rotation) {
        // Neighbouring keys on one hemisphere, so blending takes the short way.
        for (size_t k = 1; k < track.values.size(); ++k)
            track.values[k] = AlignTo(track.values[k], track.values[k - 1]);
    }
}

// Events that share a time stay in the order they were added.
void AnimationClip::AddEvent(float time, std::string function) {
    AnimationEvent e{time, std::move(function)};
    auto it = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(it, std::move(e));
}

// Only a value that is not an object gives null. Other problems cost the track, event or setting
// concerned, so a clip without any tracks can result.
std::unique_ptr<AnimationClip> AnimationClip::FromJson(std::string name, const nlohmann::json& j,
                                                       std::string_view source) {
    if (!j.is_object()) {
        Log::Error("anim: {}: clip '{}' is not an object; skipped", source, name);
        return nullptr;
    }
    AnimInterpolation clipInterp = AnimInterpolation::Linear;
    if (auto it = j.find("interpolation"); it != j.end() && !ParseInterpolation(*it, clipInterp))
        Log::Error("anim: {}: clip '{}': unknown interpolation; using linear", source, name);
    bool loop = false;
    if (!animjson::ReadBool(j, "loop", loop))
        Log::Error("anim: {}: clip '{}': \"loop\" must be true or false; not looping", source, name);

    // Keys first, so a missing length can come from the last key.
    struct PendingTrack {
        std::string bone;
        AnimProperty property;
        AnimInterpolation interp;
        std::vector<std::pair<float, Vec3>> keys;
    };
    std::vector<PendingTrack> pending;
    float lastKey = 0.f;
    if (auto tracks = j.find("tracks"); tracks != j.end()) {
        if (!tracks->is_array()) {
            Log::Error("anim: {}: clip '{}': \"tracks\" is not a list; no tracks", source, name);
        } else {
            for (const auto& tj : *tracks) {
                if (!tj.is_object() || !tj.contains("bone") || !tj["bone"].is_string()) {
                    Log::Error("anim: {}: clip '{}': a track without a bone name; skipped", source, name);
                    continue;
                }
                AnimInterpolation interp = clipInterp;
                if (auto it = tj.find("interpolation"); it != tj.end() && !ParseInterpolation(*it, interp))
                    Log::Error("anim: {}: clip '{}': unknown interpolation; using the clip's", source, name);
                static constexpr std::pair<const char*, AnimProperty> kProps[] = {
                    {"position", AnimProperty::Position},
                    {"rotation", AnimProperty::Rotation},
                    {"scale", AnimProperty::Scale}};
                for (const auto& [key, prop] : kProps) {
                    auto kj = tj.find(key);
                    if (kj == tj.end()) continue;
                    // One JSON track may carry position, rotation and scale lists together; each
                    // becomes a track of its own.
                    PendingTrack pt{tj["bone"].get<std::string>(), prop, interp, {}};
                    bool ok = kj->is_array() && !kj->empty();
                    for (const auto& k : ok ? *kj : nlohmann::json::array()) {
                        // Scale also accepts the short form [time, s]: [0.5, 2] means (2, 2, 2) at
                        // 0.5 s.
                        bool uniform = prop == AnimProperty::Scale && k.is_array() && k.size() == 2;
                        if (!k.is_array() || (k.size() != 4 && !uniform) ||
                            !std::all_of(k.begin(), k.end(), [](const auto& x) { return x.is_number(); })) {
                            ok = false;
                            break;
                        }
                        float t = Num(k[0]);
                        Vec3 v = uniform ? Vec3(Num(k[1])) : Vec3(Num(k[1]), Num(k[2]), Num(k[3]));
                        if (!std::isfinite(t) || t < 0.f || !std::isfinite(v.x) || !std::isfinite(v.y) ||
                            !std::isfinite(v.z)) {
                            ok = false;
                            break;
                        }
                        pt.keys.emplace_back(t, v);
                        lastKey = std::max(lastKey, t);
                    }
                    // One malformed key rejects this whole list, while the bone's other properties
                    // still load.
                    if (!ok) {
                        Log::Error(
                            "anim: {}: clip '{}': bad {} keys on bone '{}' (want [[time, x, y, z], ...]); "
                            "track skipped",
                            source, name, key, pt.bone);
                        continue;
                    }
                    pending.push_back(std::move(pt));
                }
            }
        }
    }

    // The "length" field wins if valid, then the time of the last key, then 1 second.
    float length = lastKey > 0.f ? lastKey : 1.f;
    if (auto lj = j.find("length"); lj != j.end()) {
        if (lj->is_number() && std::isfinite(Num(*lj)) && Num(*lj) > 0.f) {
            length = Num(*lj);
        } else {
            Log::Error("anim: {}: clip '{}': length must be a positive number; using {}", source, name,
                       length);
        }
    }
    // Very short clips would make a long frame loop them many times over.
    length = std::max(length, 1.f / 60.f);

    auto clip = std::make_unique<AnimationClip>(std::move(name), length, loop);
    for (auto& pt : pending) {
        AnimationTrack& t = clip->AddTrack(std::move(pt.bone), pt.property, pt.interp);
        // Keys beyond an explicit length are pulled back to the end: with length 1, a key at 1.5 s
        // lands at 1.
        for (const auto& [time, v] : pt.keys) clip->AddKey(t, std::min(time, length), v);
        // A loop authored without its closing key wraps back to the first one.
        if (loop && t.times.size() >= 2 && (t.times.front() > 0.f || t.times.back() < length)) {
            // The span runs from the last key over the loop point to the first key of the next
            // pass. With length 2 and keys from 0.2 to 1.8 it is 0.4, so u = 0.2 / 0.4 = 0.5 and
            // the seam pose lies halfway between the two.
            const float span = t.times.front() + length - t.times.back();
            const float u = span > 0.f ? (length - t.times.back()) / span : 0.f;
            Vec4 first = t.values.front();
            Vec4 last = t.values.back();
            if (t.property == AnimProperty::Rotation) first = AlignTo(first, last);
            Vec4 seam = last + (first - last) * u;
            if (t.property == AnimProperty::Rotation) seam = glm::normalize(seam);
            if (t.times.back() < length) {
                t.times.push_back(length);
                t.values.push_back(seam);
            }
            // Both ends get the same seam pose, so the loop meets and Sample may wrap its curve.
            // This copy is aligned to the first key, whose sign can differ from the last one's.
            if (t.times.front() > 0.f) {
                t.times.insert(t.times.begin(), 0.f);
                t.values.insert(t.values.begin(), AlignTo(seam, t.values.front()));
            }
        }
    }

    if (auto ev = j.find("events"); ev != j.end()) {
        // A value that is not a list is replaced by an empty one here and reported after the loop.
        for (const auto& e : ev->is_array() ? *ev : nlohmann::json::array()) {
            if (!e.is_object() || !e.contains("function") || !e["function"].is_string() ||
                e["function"].get_ref<const std::string&>().empty() || !e.contains("time") ||
                !e["time"].is_number() || !std::isfinite(Num(e["time"]))) {
                Log::Error("anim: {}: clip '{}': an event needs a \"time\" and a \"function\"; skipped",
                           source, clip->name());
                continue;
            }
            float t = Num(e["time"]);
            if (t < 0.f || t > length) {
                Log::Error("anim: {}: clip '{}': event '{}' at {} s lies outside the clip; clamped", source,
                           clip->name(), e["function"].get<std::string>(), t);
                t = std::clamp(t, 0.f, length);
            }
            clip->AddEvent(t, e["function"].get<std::string>());
        }
        if (!ev->is_array())
            Log::Error("anim: {}: clip '{}': \"events\" is not a list; no events", source, clip->name());
    }
    return clip;
}

}  // namespace engine
