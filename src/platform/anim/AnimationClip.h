#pragma once
// A keyframed clip: tracks of position, rotation or scale on named bones, and
// events that call a behaviour method by name at a clip time.
//
// Bones are named relative to the animated object: a plain name ("ArmL") is
// the first object of that name in its subtree, a path ("Body/ArmL") walks
// children, "" is the animated object itself.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math/Math.h"

namespace engine {

enum class AnimProperty : std::uint8_t { Position, Rotation, Scale };
// Smooth is a Catmull-Rom curve through the keys; Step holds each key.
enum class AnimInterpolation : std::uint8_t { Linear, Smooth, Step };

// Values are stored as Vec4: xyz for position and scale, a quaternion (x, y, z, w) for rotation.
inline Vec4 ToVec4(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat ToQuat(const Vec4& v) {
    return Quat{v.w, v.x, v.y, v.z};
}

struct AnimationTrack {
    std::string bone;
    AnimProperty property = AnimProperty::Position;
    AnimInterpolation interpolation = AnimInterpolation::Linear;
    std::vector<float> times;  // ascending
    std::vector<Vec4> values;

    // Value at clip time t (already wrapped or clamped to the clip).
    Vec4 Sample(float t, bool loop, float length) const;
};

struct AnimationEvent {
    float time = 0.f;
    std::string function;
};

class AnimationClip {
public:
    AnimationClip(std::string name, float length, bool loop);

    // Reads {"length", "loop", "interpolation", "tracks": [...], "events": [...]}.
    // Problems are logged against `source` and the bad part is skipped; null only
    // when nothing usable is left.
    static std::unique_ptr<AnimationClip> FromJson(std::string name, const nlohmann::json& j,
                                                   std::string_view source);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<AnimationTrack>& tracks() const { return tracks_; }
    // Sorted by time.
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Code-built clips (tests, tools). Rotation keys take Euler degrees.
    AnimationTrack& AddTrack(std::string bone, AnimProperty property,
                             AnimInterpolation interpolation = AnimInterpolation::Linear);
    void AddKey(AnimationTrack& track, float time, const Vec3& value);
    void AddEvent(float time, std::string function);

private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
