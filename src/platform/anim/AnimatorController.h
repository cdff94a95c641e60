#pragma once
// An animator controller: the shared, read-only data behind every Animator
// that plays it (parameters, layers of states and transitions, and clips).
// Controllers are JSON assets in assets/anim/<Name>.json, loaded by name:
//
//   { "import": ["SharedClips"],               clip libraries (files with "clips" only)
//     "clips": { "Run": { "length": 0.6, "loop": true, "interpolation": "smooth",
//                         "tracks": [ {"bone": "LegL", "rotation": [[0, 30,0,0], [0.3, -30,0,0]]} ],
//                         "events": [ {"time": 0.15, "function": "RotateLeft"} ] } },
//     "parameters": [ {"name": "isRun", "type": "bool"}, {"name": "speed", "type": "float", "default": 1},
//                     {"name": "death", "type": "trigger"}, {"name": "count", "type": "int"} ],
//     "layers": [ { "name": "Base", "weight": 1, "default": "Idle", "mask": ["LegL", "LegR"],
//                   "states": [ {"name": "Idle", "clip": "Idle"},
//                               {"name": "Run", "clip": "Run", "speed": 1, "speedParameter": "speed"},
//                               {"name": "Fly", "blend": {"parameter": "input",
//                                        "motions": [{"clip": "Up", "threshold": 0}, ...]}} ],
//                   "transitions": [ {"from": "Idle", "to": "Run", "duration": 0.1,
//                                     "conditions": [["isRun", "true"]]},
//                                    {"from": "Jump", "to": "Fly", "exitTime": 1},
//                                    {"from": "any", "to": "Dying", "conditions": [["death"]]} ] } ] }
//
// Conditions are [parameter, mode, threshold] with modes "true", "false" (bool),
// ">", "<" (float, int), "==", "!=" (int); a trigger needs only its name.
// A transition's "duration" is a fraction of the source state's length unless
// "fixedDuration" is true (seconds); "exitTime" (normalised) makes it wait for
// that point of the source state, every loop when below 1; "offset" is the
// destination's normalised start time; "canTransitionToSelf" lets an any-state
// transition restart the state it leads to.
// A layer above the first overrides the channels its clips animate, limited
// to the bones named in its "mask" when there is one, blended by its weight.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/AnimationClip.h"

namespace engine {

// 32-bit FNV-1a of a name, the id of parameters and states.
constexpr int AnimHash(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (char c : s) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

enum class AnimatorParameterType : std::uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode : std::uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0;  // index into parameters()
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.f;
};

struct AnimatorTransition {
    int from = -1;  // state index; -1 for an any-state transition
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.f;
    float duration = 0.25f;
    bool fixedDuration = false;
    float offset = 0.f;
    bool canTransitionToSelf = false;
};

// One clip of a 1D blend, placed at a parameter value.
struct AnimatorMotion {
    int clip = -1;
    float threshold = 0.f;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;               // of "<layer>.<state>"
    int clip = -1;                      // -1: no clip (rest pose), or a blend
    std::vector<AnimatorMotion> blend;  // ascending thresholds
    int blendParameter = -1;
    float speed = 1.f;
    int speedParameter = -1;       // float parameter multiplying speed, or -1
    std::vector<int> transitions;  // indices into the layer's transitions, in authored order
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1.f;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<int> anyState;  // indices into transitions
    int defaultState = 0;
    std::vector<int> channels;  // channels this layer writes (all of them for the first layer)
};

struct AnimatorChannel {
    std::string bone;
    AnimProperty property = AnimProperty::Position;
};

class AnimatorController {
public:
    // assets/anim/<name>.json, parsed once per process. A missing or broken
    // file logs one error and gives null (the Animator then stays still).
    static std::shared_ptr<const AnimatorController> Load(std::string_view name);
    // Parses controller JSON; imports are read from assets/anim. Null when the
    // text is not a JSON object; smaller faults are logged and skipped.
    static std::shared_ptr<const AnimatorController> Parse(std::string_view text, std::string_view name);
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& j, std::string_view name);

    const std::string& name() const { return name_; }

    const std::vector<std::unique_ptr<AnimationClip>>& clips() const { return clips_; }
    int FindClip(std::string_view clipName) const;
    // Length in seconds of the first clip of that name, 0 when there is none.
    float ClipLength(std::string_view clipName) const;

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    int FindParameter(int hash) const;

    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    int FindLayer(std::string_view layerName) const;
    // By short or full ("<layer>.<state>") name hash; -1 when absent.
    int FindState(int layer, int hash) const;

    const std::vector<AnimatorChannel>& channels() const { return channels_; }
    // Track of `clip` that drives `channel`, or -1.
    int ClipTrack(int clip, int channel) const {
        return clipTracks_[static_cast<size_t>(clip) * channels_.size() + static_cast<size_t>(channel)];
    }
    // Length in seconds at speed 1 (weighted for a blend at that parameter value; 1 without a clip).
    float StateLength(const AnimatorState& s, float blendValue) const;
    // The two motions of a blend around `value` and the weight of the second.
    static void BlendPair(const AnimatorState& s, float value, int& first, int& second, float& t);

private:
    AnimatorController() = default;
    void ReadClips(const nlohmann::json& clips, std::string_view source);
    void ReadImports(const nlohmann::json& j, std::vector<std::string>& visited, int depth);
    void ReadParameters(const nlohmann::json& j);
    void ReadLayers(const nlohmann::json& j);
    void BuildChannels();

    std::string name_;
    std::vector<std::unique_ptr<AnimationClip>> clips_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
    std::vector<AnimatorChannel> channels_;
    std::vector<int> clipTracks_;
    std::vector<std::vector<std::string>> layerMasks_;
};

}  // namespace engine
