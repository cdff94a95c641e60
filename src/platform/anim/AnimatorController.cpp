/*
 * Turns the JSON text of an animation controller into one shared, read-only object of clips,
 * parameters, layers, states and transitions, and answers lookups on it. The build steps run in a
 * fixed order, because names in the JSON become indices into vectors that earlier steps have
 * filled: clips and parameters first, then the layers that refer to them, then the channel tables
 * made from both. A bad entry is logged and dropped or given a fallback, so the rest still loads;
 * unreadable text or a root that is not an object yields null. Lookups that find nothing return
 * -1, or zero for a length.
 */
#include "platform/anim/AnimatorController.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/anim/detail/JsonRead.h"
#include "platform/log/Log.h"
#include "platform/storage/Assets.h"

namespace engine {
namespace {

using nlohmann::json;

// Direct imports of the controller are read at depth 0, so a chain of eight libraries loads and
// the ninth is skipped with a log line. Cycles are already stopped by the visited list; this
// bounds the recursion for long chains without a cycle.
constexpr int kMaxImportDepth = 8;

// Parses without exceptions; a discarded value means the text was not JSON.
json ParseText(std::string_view text) {
    // The null argument means no parser callback, and false turns exceptions off, so callers must
    // test is_discarded() before they use the value.
    return json::parse(text.begin(), text.end(), nullptr, false);
}

// Matches exactly, including case. On an unknown word it returns false and leaves out as it was,
// so the caller must drop the entry rather than go on with the old value.
bool ParseType(const std::string& s, AnimatorParameterType& out) {
    if (s == "float")
        out = AnimatorParameterType::Float;
    else if (s == "int")
        out = AnimatorParameterType::Int;
    else if (s == "bool")
        out = AnimatorParameterType::Bool;
    else if (s == "trigger")
        out = AnimatorParameterType::Trigger;
    else
        return false;
    return true;
}

// Bool and trigger tests are spelled "true" and "false" in the file, numeric ones as operators.
// ModeFits decides afterwards whether the mode suits the parameter's type.
bool ParseMode(const std::string& s, AnimatorConditionMode& out) {
    if (s == "true")
        out = AnimatorConditionMode::If;
    else if (s == "false")
        out = AnimatorConditionMode::IfNot;
    else if (s == ">")
        out = AnimatorConditionMode::Greater;
    else if (s == "<")
        out = AnimatorConditionMode::Less;
    else if (s == "==")
        out = AnimatorConditionMode::Equals;
    else if (s == "!=")
        out = AnimatorConditionMode::NotEqual;
    else
        return false;
    return true;
}

// Keeps conditions to tests that make sense for the type: a trigger can only be tested for being
// set, and a float only for greater or less, since floats seldom compare exactly equal. For
// example "==" on an int passes, but on a float it makes ReadLayers drop the transition.
bool ModeFits(AnimatorParameterType t, AnimatorConditionMode m) {
    using M = AnimatorConditionMode;
    switch (t) {
        case AnimatorParameterType::Bool:
            return m == M::If || m == M::IfNot;
        case AnimatorParameterType::Trigger:
            return m == M::If;
        case AnimatorParameterType::Float:
            return m == M::Greater || m == M::Less;
        case AnimatorParameterType::Int:
            return m == M::Greater || m == M::Less || m == M::Equals || m == M::NotEqual;
    }
    return false;
}

}  // namespace

// Returns the cached controller when the name was asked for before, else reads and parses it.
// Callers with the same name share one object, so nothing specific to an instance may be stored in
// it.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view name) {
    // Controllers are small and shared by every instance; keep them for the process.
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string text;
    std::shared_ptr<const AnimatorController> result;
    if (Assets::ReadText("anim", name, text)) result = Parse(text, name);  // else Assets logged why
    // A null result is cached too, so a missing or broken controller is read and logged once and
    // later calls get null straight away, even if the asset has appeared since.
    cache.emplace(std::string(name), result);
    return result;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text,
                                                                    std::string_view name) {
    json j = ParseText(text);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("anim: controller '{}' is not a JSON object; not loaded", name);
        return nullptr;
    }
    return FromJson(j, name);
}

// Null comes back only for a root that is not an object. Other problems are logged by the steps
// below, so a controller with missing or partly bad sections is still returned.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const json& j, std::string_view name) {
    if (!j.is_object()) {
        Log::Error("anim: controller '{}' is not a JSON object; not loaded", name);
        return nullptr;
    }
    std::shared_ptr<AnimatorController> c(new AnimatorController());
    c->name_ = std::string(name);
    // The controller's own clips go in before the imported ones. ReadClips keeps the first clip of
    // a name, so the controller's version wins over a library's.
    if (auto it = j.find("clips"); it != j.end()) c->ReadClips(*it, name);
    // Seeded with the controller's own name, so a library that imports the controller back does
    // not read it again. The same list goes through the whole recursion, so a library reached by
    // two paths is read once.
    std::vector<std::string> visited{std::string(name)};
    c->ReadImports(j, visited, 0);
    // Parameters must be in place before the layers, whose states and conditions look them up by
    // hash. The channels come last because they need the final clip list and the layers' states.
    c->ReadParameters(j);
    c->ReadLayers(j);
    c->BuildChannels();
    return c;
}

void AnimatorController::ReadClips(const json& clips, std::string_view source) {
    if (!clips.is_object()) {
        Log::Error("anim: {}: \"clips\" must map clip names to clips; none read", source);
        return;
    }
    for (const auto& [clipName, cj] : clips.items()) {
        // Also catches a name that another library has already supplied. Names stay unique this
        // way, and an index from FindClip stays valid because clips are only appended.
        if (FindClip(clipName) >= 0) {
            Log::Error("anim: {}: clip '{}' is defined twice; the first one is kept", source, clipName);
            continue;
        }
        if (auto clip = AnimationClip::FromJson(clipName, cj, source)) clips_.push_back(std::move(clip));
    }
}

// Works depth first: a library's clips are added, then its own imports, before the next entry of
// the list. So on a clash the earlier import and what it pulls in win over a later one. Only
// "clips" and "import" of a library are used.
void AnimatorController::ReadImports(const json& j, std::vector<std::string>& visited, int depth) {
    auto it = j.find("import");
    if (it == j.end()) return;
    if (!it->is_array()) {
        Log::Error("anim: {}: \"import\" must be a list of clip library names", name_);
        return;
    }
    for (const auto& ij : *it) {
        if (!ij.is_string()) continue;
        const std::string lib = ij.get<std::string>();
        if (std::find(visited.begin(), visited.end(), lib) != visited.end()) continue;
        if (depth >= kMaxImportDepth) {
            Log::Error("anim: {}: imports nest deeper than {}; '{}' skipped", name_, kMaxImportDepth, lib);
            continue;
        }
        // Marked before reading, so a library that fails to load is not tried again through
        // another import, and one that imports itself ends here.
        visited.push_back(lib);
        std::string text;
        if (!Assets::ReadText("anim", lib, text)) continue;  // Assets logged why
        json lj = ParseText(text);
        if (lj.is_discarded() || !lj.is_object()) {
            Log::Error("anim: {}: clip library '{}' is not a JSON object; skipped", name_, lib);
            continue;
        }
        if (auto cl = lj.find("clips"); cl != lj.end()) ReadClips(*cl, lib);
        ReadImports(lj, visited, depth + 1);
    }
}

void AnimatorController::ReadParameters(const json& j) {
    auto it = j.find("parameters");
    if (it == j.end()) return;
    if (!it->is_array()) {
        Log::Error("anim: {}: \"parameters\" must be a list", name_);
        return;
    }
    for (const auto& pj : *it) {
        AnimatorParameter p;
        std::string type;
        if (!pj.is_object() || !animjson::ReadString(pj, "name", p.name) || p.name.empty() ||
            !animjson::ReadString(pj, "type", type) || !ParseType(type, p.type)) {
            Log::Error(
                "anim: {}: a parameter needs a \"name\" and a \"type\" (float, int, bool, trigger); skipped",
                name_);
            continue;
        }
        p.hash = AnimHash(p.name);
        // Compares hashes, not text, because later lookups know a parameter by its hash alone. Two
        // names with the same hash therefore count as a duplicate.
        if (FindParameter(p.hash) >= 0) {
            Log::Error("anim: {}: parameter '{}' is declared twice; the first one is kept", name_, p.name);
            continue;
        }
        bool ok = true;
        if (auto d = pj.find("default"); d != pj.end()) {
            switch (p.type) {
                case AnimatorParameterType::Float:
                    ok = d->is_number();
                    if (ok) p.defaultFloat = static_cast<float>(d->get<double>());
                    break;
                case AnimatorParameterType::Int:
                    // Stricter than the float case: 2 is accepted here but 2.0 is not, while a
                    // float parameter takes either.
                    ok = d->is_number_integer();
                    if (ok) p.defaultInt = d->get<int>();
                    break;
                case AnimatorParameterType::Bool:
                case AnimatorParameterType::Trigger:
                    ok = d->is_boolean();
                    if (ok) p.defaultBool = d->get<bool>();
                    break;
            }
        }
        if (!ok)
            Log::Error("anim: {}: parameter '{}' has a default of the wrong kind; using zero", name_, p.name);
        // Added even when its default was rejected, so states and conditions that name the
        // parameter still resolve.
        parameters_.push_back(std::move(p));
    }
}

void AnimatorController::ReadLayers(const json& j) {
    auto it = j.find("layers");
    if (it == j.end() || !it->is_array() || it->empty()) {
        Log::Error("anim: {}: no \"layers\"; the controller animates nothing", name_);
        return;
    }
    for (const auto& lj : *it) {
        AnimatorLayer layer;
        if (!lj.is_object() || !animjson::ReadString(lj, "name", layer.name)) {
            Log::Error("anim: {}: layer {} is not an object with a name; skipped", name_, layers_.size());
            continue;
        }
        // Numbered by the layers kept so far, not by position in the file: after one kept layer an
        // empty name becomes "Layer1", even if a skipped entry stood between them.
        if (layer.name.empty()) layer.name = "Layer" + std::to_string(layers_.size());
        const std::string& ln = layer.name;
        if (!animjson::ReadFloat(lj, "weight", layer.defaultWeight))
            Log::Error("anim: {}: layer '{}': weight must be a number; using 1", name_, ln);
        layer.defaultWeight = std::clamp(layer.defaultWeight, 0.f, 1.f);

        // States.
        auto sts = lj.find("states");
        // A missing or non-array "states" gives an empty loop. The conditional yields a temporary
        // copy of the array, which the range-for keeps alive until the loop ends.
        for (const auto& sj : sts != lj.end() && sts->is_array() ? *sts : json::array()) {
            AnimatorState s;
            if (!sj.is_object() || !animjson::ReadString(sj, "name", s.name) || s.name.empty()) {
                Log::Error("anim: {}: layer '{}': a state without a name; skipped", name_, ln);
                continue;
            }
            s.nameHash = AnimHash(s.name);
            // Both hashes are kept so that FindState accepts either form: state "Run" on layer
            // "Base" is found as "Run" or as "Base.Run".
            s.fullPathHash = AnimHash(ln + "." + s.name);
            bool dup = false;
            for (const auto& o : layer.states) dup |= o.nameHash == s.nameHash;
            if (dup) {
                Log::Error("anim: {}: layer '{}': state '{}' is defined twice; the first one is kept", name_,
                           ln, s.name);
                continue;
            }
            std::string clipName;
            if (!animjson::ReadString(sj, "clip", clipName))
                Log::Error("anim: {}: state '{}': \"clip\" must be a clip name", name_, s.name);
            if (!clipName.empty()) {
                s.clip = FindClip(clipName);
                // The state is kept with clip -1, just like one that names no clip, so transitions
                // to it still resolve; StateLength then counts it as one second.
                if (s.clip < 0)
                    Log::Error("anim: {}: state '{}' plays unknown clip '{}'; it holds the rest pose", name_,
                               s.name, clipName);
            }
            if (!animjson::ReadFloat(sj, "speed", s.speed))
                Log::Error("anim: {}: state '{}': speed must be a number; using 1", name_, s.name);
            std::string speedParam;
            if (animjson::ReadString(sj, "speedParameter", speedParam) && !speedParam.empty()) {
                s.speedParameter = FindParameter(AnimHash(speedParam));
                if (s.speedParameter < 0 ||
                    parameters_[static_cast<size_t>(s.speedParameter)].type != AnimatorParameterType::Float) {
                    Log::Error("anim: {}: state '{}': speed parameter '{}' is not a float parameter; ignored",
                               name_, s.name, speedParam);
                    s.speedParameter = -1;
                }
            }
            if (auto bj = sj.find("blend"); bj != sj.end()) {
                std::string param;
                auto motions = bj->is_object() ? bj->find("motions") : bj->end();
                if (!bj->is_object() || !animjson::ReadString(*bj, "parameter", param) ||
                    motions == bj->end() || !motions->is_array()) {
                    Log::Error("anim: {}: state '{}': a blend needs a \"parameter\" and \"motions\"; ignored",
                               name_, s.name);
                } else {
                    s.blendParameter = FindParameter(AnimHash(param));
                    if (s.blendParameter < 0 || parameters_[static_cast<size_t>(s.blendParameter)].type !=
                                                    AnimatorParameterType::Float) {
                        Log::Error(
                            "anim: {}: state '{}': blend parameter '{}' is not a float parameter; ignored",
                            name_, s.name, param);
                        s.blendParameter = -1;
                    }
                    // The motions are read even when the parameter was rejected, so their own
                    // mistakes are logged in the same load; the list is cleared below.
                    for (const auto& mj : *motions) {
                        AnimatorMotion m;
                        std::string mc;
                        // The clip index is assigned inside the test, so a motion that gets past
                        // it has a valid index. StateLength uses that index without checking it.
                        if (!mj.is_object() || !animjson::ReadString(mj, "clip", mc) ||
                            !animjson::ReadFloat(mj, "threshold", m.threshold) ||
                            (m.clip = FindClip(mc)) < 0) {
                            Log::Error(
                                "anim: {}: state '{}': a blend motion needs a known \"clip\" and a "
                                "\"threshold\"; skipped",
                                name_, s.name);
                            continue;
                        }
                        s.blend.push_back(m);
                    }
                    // BlendPair needs ascending thresholds. The sort is stable, so motions with
                    // equal thresholds keep their order from the file.
                    std::stable_sort(s.blend.begin(), s.blend.end(),
                                     [](const AnimatorMotion& a, const AnimatorMotion& b) {
                                         return a.threshold < b.threshold;
                                     });
                    // Afterwards a non-empty blend implies a valid float parameter, so StateLength
                    // can take a non-empty list as the sign of a blend. A state whose blend is
                    // dropped falls back to its single clip, if it has one.
                    if (s.blendParameter < 0 || s.blend.empty()) s.blend.clear();
                }
            }
            layer.states.push_back(std::move(s));
        }
        if (layer.states.empty()) Log::Error("anim: {}: layer '{}' has no states", name_, ln);

        // Searches this layer by short name only, so a transition cannot lead to another layer. It
        // runs after the states are complete, which lets transitions name states in any order.
        auto findState = [&](const std::string& n) {
            int h = AnimHash(n);
            for (size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].nameHash == h) return static_cast<int>(i);
            return -1;
        };
        std::string def;
        if (animjson::ReadString(lj, "default", def) && !def.empty()) {
            layer.defaultState = findState(def);
            if (layer.defaultState < 0) {
                Log::Error("anim: {}: layer '{}': default state '{}' is unknown; using the first", name_, ln,
                           def);
                layer.defaultState = 0;
            }
        }

        // Transitions.
        auto trs = lj.find("transitions");
        for (const auto& tj : trs != lj.end() && trs->is_array() ? *trs : json::array()) {
            AnimatorTransition t;
            std::string from, to;
            if (!tj.is_object() || !animjson::ReadString(tj, "from", from) ||
                !animjson::ReadString(tj, "to", to)) {
                Log::Error("anim: {}: layer '{}': a transition needs \"from\" and \"to\"; skipped", name_,
                           ln);
                continue;
            }
            // The word "any" is reserved as a source and stored as -1, the same value findState
            // gives for an unknown name. That is why the check below looks at the text again
            // before it rejects a negative source.
            t.from = from == "any" ? -1 : findState(from);
            t.to = findState(to);
            if ((t.from < 0 && from != "any") || t.to < 0) {
                Log::Error("anim: {}: layer '{}': transition {} -> {} names an unknown state; skipped", name_,
                           ln, from, to);
                continue;
            }
            bool ok = animjson::ReadFloat(tj, "duration", t.duration) &&
                      animjson::ReadBool(tj, "fixedDuration", t.fixedDuration) &&
                      animjson::ReadFloat(tj, "offset", t.offset) &&
                      animjson::ReadBool(tj, "canTransitionToSelf", t.canTransitionToSelf);
            // The mere presence of the key turns the exit time on, so an exit time of 0 still
            // counts as one.
            if (tj.contains("exitTime")) {
                t.hasExitTime = true;
                ok &= animjson::ReadFloat(tj, "exitTime", t.exitTime);
            }
            if (auto cs = tj.find("conditions"); ok && cs != tj.end()) {
                ok = cs->is_array();
                // One bad condition rejects the whole transition; leaving out just that test would
                // let the transition start on less than the file asks for. ["speed", ">", 0.5]
                // sets all three parts, while ["jump"] alone means "true" and so fits a bool or a
                // trigger.
                for (const auto& cj : ok ? *cs : json::array()) {
                    if (!cj.is_array() || cj.empty() || cj.size() > 3 || !cj[0].is_string()) {
                        ok = false;
                        break;
                    }
                    AnimatorCondition c;
                    c.parameter = FindParameter(AnimHash(cj[0].get<std::string>()));
                    if (c.parameter < 0) {
                        ok = false;
                        break;
                    }
                    const auto type = parameters_[static_cast<size_t>(c.parameter)].type;
                    std::string mode =
                        cj.size() >= 2 && cj[1].is_string() ? cj[1].get<std::string>() : "true";
                    if (!ParseMode(mode, c.mode) || !ModeFits(type, c.mode) ||
                        (cj.size() == 3 && !cj[2].is_number())) {
                        ok = false;
                        break;
                    }
                    if (cj.size() == 3) c.threshold = static_cast<float>(cj[2].get<double>());
                    t.conditions.push_back(c);
                }
            }
            if (!ok) {
                Log::Error(
                    "anim: {}: layer '{}': transition {} -> {} has a bad field or condition (conditions are "
                    "[parameter, mode, threshold] of declared parameters); skipped",
                    name_, ln, from, to);
                continue;
            }
            // With nothing to test and no time to wait for, such a transition would have no rule
            // for when to start.
            if (t.conditions.empty() && !t.hasExitTime) {
                Log::Error(
                    "anim: {}: layer '{}': transition {} -> {} has neither conditions nor an exit time; "
                    "skipped",
                    name_, ln, from, to);
                continue;
            }
            t.duration = std::max(t.duration, 0.f);
            // Taken before the push, so it is the slot the transition is about to get. States and
            // the any-state list hold indices, which stay valid when the vector grows, and both
            // keep the order of the file.
            int index = static_cast<int>(layer.transitions.size());
            if (t.from < 0)
                layer.anyState.push_back(index);
            else
                layer.states[static_cast<size_t>(t.from)].transitions.push_back(index);
            layer.transitions.push_back(std::move(t));
        }

        std::vector<std::string> mask;
        if (auto mj = lj.find("mask"); mj != lj.end()) {
            for (const auto& b : mj->is_array() ? *mj : json::array())
                if (b.is_string()) mask.push_back(b.get<std::string>());
            if (!mj->is_array() || mask.empty())
                Log::Error("anim: {}: layer '{}': \"mask\" must be a list of bone names; no mask", name_, ln);
        }
        // Pushed together with the layer, so both vectors share one index even after skipped
        // layers. BuildChannels relies on that pairing. An empty mask means no restriction.
        layerMasks_.push_back(std::move(mask));
        layers_.push_back(std::move(layer));
    }
}

// A channel is one property of one bone. The first pass collects each pair that occurs in the
// clips once, in order of first appearance, so tracks of different clips that drive the same thing
// share a channel.
void AnimatorController::BuildChannels() {
    for (const auto& clip : clips_)
        for (const auto& t : clip->tracks()) {
            bool known = false;
            for (const auto& ch : channels_) known |= ch.bone == t.bone && ch.property == t.property;
            if (!known) channels_.push_back({t.bone, t.property});
        }
    const size_t nc = channels_.size();
    // One row per clip and one column per channel, with -1 where the clip has no such track. With
    // 5 channels, clip 2 and channel 3 meet at 2 * 5 + 3 = 13. If a clip has two tracks for one
    // channel, the first is kept.
    clipTracks_.assign(clips_.size() * nc, -1);
    for (size_t c = 0; c < clips_.size(); ++c) {
        const auto& tracks = clips_[c]->tracks();
        for (size_t t = 0; t < tracks.size(); ++t)
            for (size_t ch = 0; ch < nc; ++ch)
                if (channels_[ch].bone == tracks[t].bone && channels_[ch].property == tracks[t].property &&
                    clipTracks_[c * nc + ch] < 0)
                    clipTracks_[c * nc + ch] = static_cast<int>(t);
    }
    for (size_t l = 0; l < layers_.size(); ++l) {
        auto& layer = layers_[l];
        const auto& mask = layerMasks_[l];
        for (size_t ch = 0; ch < nc; ++ch) {
            // The first layer takes all channels, whether its clips animate them or not, and its
            // mask is not applied. An upper layer takes only channels that a clip of its states
            // animates, narrowed by its mask, so it leaves other bones to the layers below.
            bool used = l == 0;
            for (const auto& s : layer.states) {
                if (used) break;
                if (s.clip >= 0) used |= ClipTrack(s.clip, static_cast<int>(ch)) >= 0;
                for (const auto& m : s.blend) used |= ClipTrack(m.clip, static_cast<int>(ch)) >= 0;
            }
            if (l > 0 && !mask.empty())
                used &= std::find(mask.begin(), mask.end(), channels_[ch].bone) != mask.end();
            if (used) layer.channels.push_back(static_cast<int>(ch));
        }
    }
    // The masks are now baked into each layer's channel list and are not needed again.
    layerMasks_.clear();
}

int AnimatorController::FindClip(std::string_view clipName) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i]->name() == clipName) return static_cast<int>(i);
    return -1;
}

float AnimatorController::ClipLength(std::string_view clipName) const {
    int i = FindClip(clipName);
    return i < 0 ? 0.f : clips_[static_cast<size_t>(i)]->length();
}

int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].hash == hash) return static_cast<int>(i);
    return -1;
}

// Layer names are not checked for duplicates, so with a repeated name the first layer is returned.
int AnimatorController::FindLayer(std::string_view layerName) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == layerName) return static_cast<int>(i);
    return -1;
}

// An out-of-range layer gives -1, the same as an unknown state, so callers need a single check.
int AnimatorController::FindState(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    return -1;
}

// Finds the two neighbouring motions around value and the weight t of the second. Values outside
// the thresholds give the first or last motion twice with t = 0. An empty list also yields index
// 0, so the caller must make sure the blend is not empty before using it.
void AnimatorController::BlendPair(const AnimatorState& s, float value, int& first, int& second, float& t) {
    const auto& m = s.blend;
    const int n = static_cast<int>(m.size());
    first = second = 0;
    t = 0.f;
    if (n <= 1 || value <= m[0].threshold) return;
    if (value >= m[static_cast<size_t>(n - 1)].threshold) {
        first = second = n - 1;
        return;
    }
    // Stops at the first motion whose threshold is not below value. With thresholds 0, 2, 6 and
    // value 3 it stops at i = 1, so first is 1, second is 2 and t = (3 - 2) / (6 - 2) = 0.25. A
    // value of exactly 2 gives the pair 0 and 1 with t = 1.
    int i = 0;
    while (i + 1 < n && m[static_cast<size_t>(i + 1)].threshold < value) ++i;
    first = i;
    second = i + 1;
    float a = m[static_cast<size_t>(i)].threshold, b = m[static_cast<size_t>(i + 1)].threshold;
    t = b > a ? (value - a) / (b - a) : 0.f;
}

// Length in seconds before any speed is applied. A blend mixes the lengths of its two clips by the
// same weight as the motions: 1.0 s and 0.6 s at t = 0.25 give 0.9 s.
float AnimatorController::StateLength(const AnimatorState& s, float blendValue) const {
    if (!s.blend.empty()) {
        int a, b;
        float t;
        BlendPair(s, blendValue, a, b, t);
        float la = clips_[static_cast<size_t>(s.blend[static_cast<size_t>(a)].clip)]->length();
        float lb = clips_[static_cast<size_t>(s.blend[static_cast<size_t>(b)].clip)]->length();
        return la + (lb - la) * t;
    }
    if (s.clip >= 0) return clips_[static_cast<size_t>(s.clip)]->length();
    // A state without a clip counts as one second, so its normalized time still has a length to
    // run on.
    return 1.f;
}

}  // namespace engine
