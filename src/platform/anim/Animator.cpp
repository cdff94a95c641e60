/*
 * Plays an AnimatorController on a subtree of objects: Evaluate advances the layers' states,
 * decides transitions, mixes the layers into one pose and writes it to the bones. Parameter
 * setters and Play or CrossFade calls only record values and requests, which the next Evaluate
 * acts on. Binding happens on the first Evaluate and remembers each bone's rest value, which
 * stands in where a clip has no track. Rigs solve after the pose is written, and animation events
 * go out last. Layer clocks and events run on in frames where culling or the pose interval skips
 * the pose.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimatorSystem.h"
#include "platform/anim/Rig.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Transform.h"

namespace engine {
namespace {

// More passes than this in one frame means absurd data (a tiny clip at a huge speed).
constexpr int kMaxPassesPerFrame = 16;

// Searches depth first, testing a child before its own subtree, so a match deep under the first
// child beats a direct second child. A plain name never matches the root itself.
Transform* FindBone(Transform* root, std::string_view bone) {
    if (bone.empty()) return root;
    if (bone.find('/') != std::string_view::npos) return root->Find(bone);
    for (Transform* c : root->children()) {
        if (c->gameObject()->name() == bone) return c;
        if (Transform* t = FindBone(c, bone)) return t;
    }
    return nullptr;
}

Vec4 ReadLocal(const Transform& t, AnimProperty p) {
    switch (p) {
        case AnimProperty::Position:
            return Vec4(t.localPosition(), 0.f);
        case AnimProperty::Rotation:
            return ToVec4(t.localRotation());
        case AnimProperty::Scale:
            return Vec4(t.localScale(), 0.f);
    }
    return Vec4(0.f);
}

// Weights at or past the ends return an input unchanged, so no rounding creeps into the values
// WritePose compares.
Vec4 Blend(AnimProperty p, const Vec4& a, const Vec4& b, float w) {
    if (w <= 0.f) return a;
    if (w >= 1.f) return b;
    if (p == AnimProperty::Rotation) {
        // The two values can come from different clips or layers, so their signs may disagree;
        // flipping one keeps the blend on the short way.
        Vec4 bb = glm::dot(a, b) < 0.f ? -b : b;
        return glm::normalize(a + (bb - a) * w);
    }
    return a + (b - a) * w;
}

// Turns normalised time into seconds within the clip. A loop keeps the fraction, for negative time
// too: 2.25 becomes 0.25 and -0.25 becomes 0.75. Other clips hold their first or last frame
// outside 0..1.
float ClipTime(const AnimationClip& clip, double normalized) {
    double n = clip.loop() ? normalized - std::floor(normalized) : std::clamp(normalized, 0.0, 1.0);
    return static_cast<float>(n) * clip.length();
}

}  // namespace

namespace {
// Gives successive animators different starting ticks, so those sharing a pose interval spread
// their work over frames. With interval 3, starting ticks 0, 1 and 2 reach their beat on the
// third, second and first update.
unsigned NextPosePhase() {
    static unsigned next = 0;
    return next++;
}
}  // namespace

Animator::Animator() : poseTick_(NextPosePhase()) {}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) : poseTick_(NextPosePhase()) {
    SetController(std::move(controller));
}

// Values out of range are clamped, and only the first bad one per animator is logged.
void Animator::SetPoseInterval(int n) {
    const int valid = std::clamp(n, 1, kMaxPoseInterval);
    if (valid != n && !warnedInterval_) {
        Log::Warn("anim: animator on '{}': pose interval {} is not in 1..{}; using {}",
                  gameObject() ? gameObject()->name() : std::string("?"), n, kMaxPoseInterval, valid);
        warnedInterval_ = true;
    }
    poseInterval_ = valid;
}

Animator::~Animator() = default;

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // The next Bind takes the bones' current local values as their rest, so a bone left mid-pose
    // would make that pose its new rest.
    if (isBound_) {
        // Leave the bones of the old controller at rest rather than mid-pose.
        for (auto& b : bound_)
            if (Transform* t = b.transform.Get()) {
                switch (b.property) {
                    case AnimProperty::Position:
                        t->SetLocalPosition(Vec3(b.rest));
                        break;
                    case AnimProperty::Rotation:
                        t->SetLocalRotation(ToQuat(b.rest));
                        break;
                    case AnimProperty::Scale:
                        t->SetLocalScale(Vec3(b.rest));
                        break;
                }
            }
    }
    // Everything tied to the old controller goes with it: bindings ordered by its channels, event
    // pointers into its clips and, through ResetRuntime, parameters and layer states.
    controller_ = std::move(controller);
    isBound_ = false;
    bound_.clear();
    pose_.clear();
    rigs_.clear();
    events_.clear();
    ResetRuntime();
}

void Animator::ResetRuntime() {
    params_.clear();
    layers_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters())
        params_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    for (const auto& l : controller_->layers()) {
        LayerRun r;
        // The base layer gets full weight whatever its default says, because the other layers
        // blend onto it.
        r.weight = layers_.empty() ? 1.f : l.defaultWeight;
        // -1 marks a layer without states, which updating and posing skip.
        r.current = l.states.empty() ? -1 : l.defaultState;
        layers_.push_back(std::move(r));
    }
    events_.reserve(8);
}

void Animator::OnEnable() {
    if (Runtime* rt = Runtime::Current()) rt->GetOrAddSystem<AnimatorSystem>().Register(*this);
}

void Animator::OnDisable() {
    // Only looks the system up: if it was never added there is nothing to leave.
    if (Runtime* rt = Runtime::Current())
        if (auto* s = rt->GetSystem<AnimatorSystem>()) s->Unregister(*this);
}

// ---------------------------------------------------------------- parameters

void Animator::Warn(int key, std::string_view what, std::string_view name) const {
    // Each key is reported once per animator, so a bad call repeated every frame logs a single
    // line.
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::Warn("anim: animator on '{}' ({}): {} '{}'", gameObject() ? gameObject()->name() : std::string("?"),
              controller_ ? controller_->name() : std::string("no controller"), what, name);
}

// Gives -1 after a warning when the parameter is missing or of another type; setters then do
// nothing and getters return false or zero.
int Animator::ParamIndex(int id, AnimatorParameterType type) const {
    if (!controller_) return -1;
    int i = controller_->FindParameter(id);
    if (i < 0) {
        Warn(id, "has no parameter with id", std::to_string(id));
        return -1;
    }
    const auto& p = controller_->parameters()[static_cast<size_t>(i)];
    // A trigger may be read like a bool; anything else must match.
    if (p.type != type &&
        !(type == AnimatorParameterType::Bool && p.type == AnimatorParameterType::Trigger)) {
        // A different key from the missing-parameter case, so one warning does not silence the
        // other.
        Warn(id ^ 0x5bd1e995, "used a parameter as the wrong kind:", p.name);
        return -1;
    }
    return i;
}

// The type check treats a trigger as a bool here as well, so SetBool can set or clear one.
void Animator::SetBool(int id, bool value) {
    int i = ParamIndex(id, AnimatorParameterType::Bool);
    if (i >= 0) params_[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(int id) const {
    int i = ParamIndex(id, AnimatorParameterType::Bool);
    return i >= 0 && params_[static_cast<size_t>(i)].b;
}
void Animator::SetFloat(int id, float value) {
    int i = ParamIndex(id, AnimatorParameterType::Float);
    // A NaN or infinity would spread into state speeds and blend weights, so it is stored as 0.
    if (i >= 0) params_[static_cast<size_t>(i)].f = std::isfinite(value) ? value : 0.f;
}
float Animator::GetFloat(int id) const {
    int i = ParamIndex(id, AnimatorParameterType::Float);
    return i >= 0 ? params_[static_cast<size_t>(i)].f : 0.f;
}
void Animator::SetInteger(int id, int value) {
    int i = ParamIndex(id, AnimatorParameterType::Int);
    if (i >= 0) params_[static_cast<size_t>(i)].i = value;
}
int Animator::GetInteger(int id) const {
    int i = ParamIndex(id, AnimatorParameterType::Int);
    return i >= 0 ? params_[static_cast<size_t>(i)].i : 0;
}
// The flag stays set across frames until a transition that tests it fires or something clears it.
void Animator::SetTrigger(int id) {
    int i = ParamIndex(id, AnimatorParameterType::Trigger);
    if (i >= 0) params_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(int id) {
    int i = ParamIndex(id, AnimatorParameterType::Trigger);
    if (i >= 0) params_[static_cast<size_t>(i)].b = false;
}
// Unlike the getters, this does not warn about an unknown name.
bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(AnimHash(name)) >= 0;
}

// ---------------------------------------------------------------- states and layers

void Animator::Enqueue(std::string_view state, int layer, Request::Kind kind, float duration, float offset) {
    if (!controller_) return;
    const int h = AnimHash(state);
    int l = layer, s = -1;
    // A negative layer searches from the base layer up and takes the first one that has the state.
    if (l < 0) {
        for (int i = 0; i < layerCount() && s < 0; ++i)
            if ((s = controller_->FindState(i, h)) >= 0) l = i;
    } else {
        s = controller_->FindState(l, h);
    }
    if (s < 0) {
        Warn(h, "has no state", state);
        return;
    }
    // Each layer has one slot, so a second request before the next Evaluate replaces the first.
    // Negative or non-finite durations become 0, which means an immediate switch.
    layers_[static_cast<size_t>(l)].request = {kind, s,
                                               std::isfinite(duration) ? std::max(duration, 0.f) : 0.f,
                                               std::isfinite(offset) ? offset : 0.f};
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    Enqueue(state, layer, Request::Play, 0.f, normalizedTime);
}
void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
    Enqueue(state, layer, Request::Fade, normalizedDuration, normalizedTimeOffset);
}
void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer,
                                    float normalizedTimeOffset) {
    Enqueue(state, layer, Request::FadeFixed, seconds, normalizedTimeOffset);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= layerCount()) return info;
    const LayerRun& R = layers_[static_cast<size_t>(layer)];
    if (R.current < 0) return info;
    const AnimatorState& s =
        controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(R.current)];
    info.shortNameHash = s.nameHash;
    info.fullPathHash = s.fullPathHash;
    info.normalizedTime = static_cast<float>(R.t);
    info.speed = StateSpeed(s) * speed_;
    // Real seconds for one pass at the present speed: a 2 s state at speed -2 reports 1 s. The
    // floor avoids a division by zero when the speed is 0.
    info.length = controller_->StateLength(s, BlendValue(s)) / std::max(std::fabs(info.speed), 1e-6f);
    info.loop = s.clip >= 0 ? controller_->clips()[static_cast<size_t>(s.clip)]->loop()
                            : (!s.blend.empty() &&
                               controller_->clips()[static_cast<size_t>(s.blend[0].clip)]->loop());
    return info;
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= layerCount()) return info;
    const LayerRun& R = layers_[static_cast<size_t>(layer)];
    if (R.next < 0) return info;
    const AnimatorState& s =
        controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(R.next)];
    info.shortNameHash = s.nameHash;
    info.fullPathHash = s.fullPathHash;
    info.normalizedTime = static_cast<float>(R.nt);
    info.speed = StateSpeed(s) * speed_;
    info.length = controller_->StateLength(s, BlendValue(s)) / std::max(std::fabs(info.speed), 1e-6f);
    info.loop = s.clip >= 0 && controller_->clips()[static_cast<size_t>(s.clip)]->loop();
    return info;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].next >= 0;
}

std::string_view Animator::GetLayerName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return controller_->layers()[static_cast<size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view name) const {
    return controller_ ? controller_->FindLayer(name) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<size_t>(layer)].weight : 0.f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) {
        Warn(0x4c415952 ^ layer, "has no layer", std::to_string(layer));
        return;
    }
    if (layer == 0) return;
    layers_[static_cast<size_t>(layer)].weight = std::isfinite(weight) ? std::clamp(weight, 0.f, 1.f) : 0.f;
}

float Animator::GetClipLength(std::string_view clip) const {
    return controller_ ? controller_->ClipLength(clip) : 0.f;
}

// ---------------------------------------------------------------- binding

void Animator::Bind() {
    // bound_ begins with one entry per controller channel, in the same order, so a channel number
    // is also an index into bound_ and pose_.
    isBound_ = true;
    bound_.clear();
    rigs_.clear();
    if (!controller_) return;
    Transform* root = transform();
    for (const auto& ch : controller_->channels()) {
        Bound b;
        b.property = ch.property;
        if (Transform* t = FindBone(root, ch.bone)) {
            b.transform.Reset(t);
            b.rest = ReadLocal(*t, ch.property);
        } else {
            // A bone that is not found still gets an entry with a neutral rest value; leaving it
            // out would shift the index of every later channel.
            Warn(AnimHash(ch.bone) ^ 0x626f6e65, "cannot find bone", ch.bone);
            b.rest = ch.property == AnimProperty::Rotation
                         ? Vec4(0.f, 0.f, 0.f, 1.f)
                         : Vec4(ch.property == AnimProperty::Scale ? 1.f : 0.f);
        }
        bound_.push_back(std::move(b));
    }
    // Bones the rigs turn are restored every frame too, so solving never accumulates.
    std::vector<Rig*> rigs;
    gameObject()->GetComponentsInChildren<Rig>(rigs, true);
    std::vector<Transform*> driven;
    for (Rig* r : rigs) {
        rigs_.emplace_back(r);
        r->Collect();
        r->DrivenBones(driven);
    }
    for (Transform* t : driven) {
        if (!t) continue;
        bool have = false;
        // Searching the growing list also covers bones driven by several rigs, which then share
        // one entry. Entries added here lie beyond the channel count, and Sample answers those
        // with the rest value.
        for (const auto& b : bound_) have |= b.property == AnimProperty::Rotation && b.transform.Get() == t;
        if (have) continue;
        Bound b;
        b.transform.Reset(t);
        b.property = AnimProperty::Rotation;
        b.rest = ReadLocal(*t, AnimProperty::Rotation);
        bound_.push_back(std::move(b));
    }
    pose_.resize(bound_.size());
    for (size_t i = 0; i < bound_.size(); ++i) pose_[i] = bound_[i].rest;
    const auto& layers = controller_->layers();
    for (size_t l = 0; l < layers_.size(); ++l) {
        LayerRun& R = layers_[l];
        // The base layer covers all bound entries, the others only the channels in their own list.
        // Slot i of `out` is therefore channel i in the base layer but channel channels[i]
        // elsewhere.
        const size_t n = l == 0 ? bound_.size() : layers[l].channels.size();
        R.out.resize(n);
        for (size_t i = 0; i < n; ++i)
            R.out[i] = bound_[l == 0 ? i : static_cast<size_t>(layers[l].channels[i])].rest;
        // StartTransition copies `out` into the snapshot element by element, so both need the same
        // size.
        R.snapshot = R.out;
    }
}

void Animator::Rebind() {
    // Besides putting the bones back to rest and having them looked up again, this returns
    // parameters and layers to their defaults.
    auto c = controller_;
    SetController(std::move(c));
}

// ---------------------------------------------------------------- evaluation

float Animator::StateSpeed(const AnimatorState& s) const {
    // Leaves out the animator-wide speed_, which Evaluate has already multiplied into dt.
    float sp = s.speed;
    if (s.speedParameter >= 0) sp *= params_[static_cast<size_t>(s.speedParameter)].f;
    return sp;
}

float Animator::BlendValue(const AnimatorState& s) const {
    return s.blendParameter >= 0 ? params_[static_cast<size_t>(s.blendParameter)].f : 0.f;
}

void Animator::Evaluate(float dt) {
    if (!controller_ || layers_.empty()) return;
    if (!isBound_) Bind();
    if (!std::isfinite(dt)) dt = 0.f;
    dt *= speed_;
    events_.clear();
    // Layers run in order and share the parameters, so a trigger used by one layer is already
    // cleared for those after it.
    for (int l = 0; l < layerCount(); ++l) UpdateLayer(l, dt);
    const bool wasCulled = poseCulled_;
    poseCulled_ = cullingMode_ == AnimatorCullingMode::CullUpdateTransforms && !renderersVisible_;
    const bool onBeat = poseInterval_ == 1 || ++poseTick_ % static_cast<unsigned>(poseInterval_) == 0;
    // The first frame after culling is posed at once; waiting for the beat would show the object
    // in an outdated pose.
    posed_ = !poseCulled_ && (onBeat || wasCulled);
    if (posed_) {
        ComputePose();
        // The rigs start from the bones' current rotations, so the animated pose has to be written
        // before they solve.
        WritePose();
        for (auto& r : rigs_)
            if (Rig* rig = r.Get(); rig && rig->IsActiveAndEnabled()) rig->Solve();
    }
    DispatchEvents();
}

void Animator::ApplyRequest(int layer) {
    LayerRun& R = layers_[static_cast<size_t>(layer)];
    Request req = R.request;
    R.request.kind = Request::None;
    const AnimatorLayer& L = controller_->layers()[static_cast<size_t>(layer)];
    float seconds = 0.f;
    if (req.kind == Request::FadeFixed) {
        seconds = req.duration;
    } else if (req.kind == Request::Fade) {
        // During a blend the incoming state counts as the source, since StartTransition is about
        // to make it the current one.
        int from = R.next >= 0 ? R.next : R.current;
        const AnimatorState& s = L.states[static_cast<size_t>(from)];
        // A normalised duration is a share of the source state's playing time: 0.5 of a 3 s state
        // at total speed 2 is 0.75 s.
        seconds = req.duration * controller_->StateLength(s, BlendValue(s)) /
                  std::max(std::fabs(StateSpeed(s) * speed_), 1e-3f);
    }
    StartTransition(layer, req.state, seconds, req.offset);
}

void Animator::Advance(const AnimatorLayer& L, int state, double& t, double& prevT, bool& fresh, float dt,
                       bool collect) {
    const AnimatorState& s = L.states[static_cast<size_t>(state)];
    const float len = controller_->StateLength(s, BlendValue(s));
    prevT = t;
    // t counts passes, not seconds: on a 2 s state at speed 1, a dt of 0.5 adds 0.25. It is not
    // wrapped, as exit times and events need to know which pass they are in.
    t += static_cast<double>(dt) * StateSpeed(s) / len;
    if (collect) CollectEvents(s, prevT, t, fresh);
    // Only the first advance after entry is fresh, so an event exactly at the entry point fires
    // then and is not repeated.
    fresh = false;
}

void Animator::CollectEvents(const AnimatorState& s, double a, double b, bool fresh) {
    int clipIndex = s.clip;
    if (!s.blend.empty()) {
        int first, second;
        float w;
        AnimatorController::BlendPair(s, BlendValue(s), first, second, w);
        // Only the heavier clip of the blended pair sends events, the first one at an even split,
        // so matching events in both clips do not arrive twice.
        clipIndex = s.blend[static_cast<size_t>(w > 0.5f ? second : first)].clip;
    }
    if (clipIndex < 0) return;
    const AnimationClip& clip = *controller_->clips()[static_cast<size_t>(clipIndex)];
    const auto& evs = clip.events();
    if (evs.empty()) return;
    const double len = clip.length();
    // Forward play. On a 2 s loop with an event at 0.1 s, going from a = 1.9 to b = 2.1 tries k =
    // 0, 1 and 2, and only k = 2 gives a time in the span, 2.05. The range starts a pass early
    // because an event at the very end of the clip sits at k + 1.
    if (b >= a) {
        // Pass k puts event time e at e + k (normalised); each pass inside (a, b] fires once.
        long k0 = clip.loop() ? std::max(0L, static_cast<long>(std::floor(a)) - 1) : 0;
        long k1 = clip.loop() ? static_cast<long>(std::floor(b)) : 0;
        for (long k = k0; k <= k1 && k - k0 < kMaxPassesPerFrame; ++k)
            for (const auto& e : evs) {
                double x = e.time / len + static_cast<double>(k);
                if ((fresh ? x >= a : x > a) && x <= b) events_.push_back(&e.function);
            }
    } else {
        // Backward play walks passes and events in reverse, so they are queued in the order the
        // playhead meets them. From 1.1 down to 0.9, an event at normalised 0.05 fires for k = 1,
        // at 1.05.
        long k0 = clip.loop() ? static_cast<long>(std::floor(a)) : 0;
        long k1 = clip.loop() ? static_cast<long>(std::floor(b)) - 1 : 0;
        for (long k = k0; k >= k1 && k0 - k < kMaxPassesPerFrame; --k)
            for (auto it = evs.rbegin(); it != evs.rend(); ++it) {
                double x = it->time / len + static_cast<double>(k);
                if (x >= b && (fresh ? x <= a : x < a)) events_.push_back(&it->function);
            }
    }
}

bool Animator::ExitReached(const AnimatorLayer& L, const LayerRun& R, float exitTime) const {
    const AnimatorState& s = L.states[static_cast<size_t>(R.current)];
    bool loop = false;
    if (s.clip >= 0)
        loop = controller_->clips()[static_cast<size_t>(s.clip)]->loop();
    else if (!s.blend.empty())
        loop = controller_->clips()[static_cast<size_t>(s.blend[0].clip)]->loop();
    // Without a loop, or from 1 upwards, the exit stays reached once passed. On a loop with
    // exitTime 0.75, the step from 1.7 to 1.8 crosses it, as floor(1.05) = 1 exceeds floor(0.95) =
    // 0. The step from 1.8 to 1.9 does not, so a transition whose conditions failed at the
    // crossing waits for the next pass.
    if (!loop || exitTime >= 1.f) return R.t >= exitTime;
    // Below 1 on a loop: the exit point comes round once per loop.
    return std::floor(R.t - exitTime) > std::floor(R.prevT - exitTime) && R.t >= exitTime;
}

// All conditions have to hold; a transition without conditions passes.
bool Animator::ConditionsMet(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const Param& p = params_[static_cast<size_t>(c.parameter)];
        const auto type = controller_->parameters()[static_cast<size_t>(c.parameter)].type;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = p.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !p.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = type == AnimatorParameterType::Int ? p.i > c.threshold : p.f > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = type == AnimatorParameterType::Int ? p.i < c.threshold : p.f < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Compares the integer value with the threshold cut to a whole number: 2.9 counts
                // as 2.
                ok = p.i == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = p.i != static_cast<int>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::StartTransition(int layer, int to, float seconds, float offset) {
    LayerRun& R = layers_[static_cast<size_t>(layer)];
    // Without a duration the layer cuts to the new state and drops any blend under way.
    if (seconds <= 0.f) {
        R.current = to;
        R.t = R.prevT = offset;
        R.fresh = true;
        R.next = -1;
        R.fromSnapshot = false;
        return;
    }
    if (R.next >= 0 || to == R.current) {
        // Interrupting a blend, or restarting the state: blend from the pose shown now.
        std::copy(R.out.begin(), R.out.end(), R.snapshot.begin());
        // The state that was fading in becomes the current one, so exit checks and state queries
        // refer to it, while the frozen snapshot supplies the outgoing motion.
        if (R.next >= 0) {
            R.current = R.next;
            R.t = R.nt;
            R.prevT = R.nPrevT;
        }
        R.fromSnapshot = true;
    }
    R.next = to;
    R.nt = R.nPrevT = offset;
    R.nFresh = true;
    R.elapsed = 0.f;
    R.duration = seconds;
}

void Animator::UpdateLayer(int layer, float dt) {
    const AnimatorLayer& L = controller_->layers()[static_cast<size_t>(layer)];
    LayerRun& R = layers_[static_cast<size_t>(layer)];
    if (R.current < 0) return;
    // Applied before time advances, so a requested state already moves in this Evaluate. A
    // transition found further down starts to move in the next one.
    if (R.request.kind != Request::None) ApplyRequest(layer);
    // A layer without weight keeps its clocks running but sends no events.
    const bool collect = layer == 0 || R.weight > 0.f;

    if (R.next >= 0) {
        // A snapshot is a frozen pose, so the outgoing state neither advances nor sends events
        // behind it.
        if (!R.fromSnapshot) Advance(L, R.current, R.t, R.prevT, R.fresh, dt, collect);
        Advance(L, R.next, R.nt, R.nPrevT, R.nFresh, dt, collect);
        // The absolute value lets a blend finish when the animator plays backwards too.
        R.elapsed += std::fabs(dt);
        if (R.elapsed >= R.duration) {
            // The incoming state keeps its clock and its fresh flag as it becomes current, so the
            // motion goes on without a jump.
            R.current = R.next;
            R.t = R.nt;
            R.prevT = R.nPrevT;
            R.fresh = R.nFresh;
            R.next = -1;
            R.fromSnapshot = false;
        }
    } else {
        Advance(L, R.current, R.t, R.prevT, R.fresh, dt, collect);
    }

    auto tryFire = [&](int index, bool anyState) {
        const AnimatorTransition& t = L.transitions[static_cast<size_t>(index)];
        // Otherwise an any-state transition whose conditions stay true would restart its own
        // target every frame.
        if (anyState && !t.canTransitionToSelf && t.to == (R.next >= 0 ? R.next : R.current)) return false;
        if (t.hasExitTime && !ExitReached(L, R, t.exitTime)) return false;
        if (!ConditionsMet(t)) return false;
        // Triggers are cleared only after every check has passed, so a transition still waiting
        // for its exit time leaves them set.
        for (const auto& c : t.conditions)
            if (controller_->parameters()[static_cast<size_t>(c.parameter)].type ==
                AnimatorParameterType::Trigger)
                params_[static_cast<size_t>(c.parameter)].b = false;
        float seconds = t.duration;
        if (!t.fixedDuration) {
            const AnimatorState& from = L.states[static_cast<size_t>(R.next >= 0 ? R.next : R.current)];
            seconds *= controller_->StateLength(from, BlendValue(from)) /
                       std::max(std::fabs(StateSpeed(from) * speed_), 1e-3f);
        }
        StartTransition(layer, t.to, seconds, t.offset);
        return true;
    };
    for (int i : L.anyState)
        if (tryFire(i, true)) return;
    // A blend in progress gives way to any-state transitions and to requests, but not to the
    // states' own transitions.
    if (R.next >= 0) return;
    for (int i : L.states[static_cast<size_t>(R.current)].transitions)
        if (tryFire(i, false)) return;
}

// Settles a state's clips and times once per layer, so that Sample does not repeat the work for
// every channel.
Animator::Prepared Animator::Prepare(int layer, int state, double t) const {
    Prepared p;
    const AnimatorState& s =
        controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    const auto& clips = controller_->clips();
    if (!s.blend.empty()) {
        int a, b;
        AnimatorController::BlendPair(s, BlendValue(s), a, b, p.blend);
        p.clipA = s.blend[static_cast<size_t>(a)].clip;
        p.clipB = b != a ? s.blend[static_cast<size_t>(b)].clip : -1;
    } else {
        p.clipA = s.clip;
    }
    // An upper layer in a state without a clip shows whatever the layers beneath it produced; on
    // the base layer such a state shows the rest values.
    p.passThrough = p.clipA < 0 && layer > 0;
    if (p.clipA >= 0) p.timeA = ClipTime(*clips[static_cast<size_t>(p.clipA)], t);
    if (p.clipB >= 0) p.timeB = ClipTime(*clips[static_cast<size_t>(p.clipB)], t);
    return p;
}

Vec4 Animator::Sample(const Prepared& p, int channel) const {
    // At this point pose_ holds the result of the layers below, because ComputePose works upwards
    // and stores a channel only after sampling it.
    if (p.passThrough) return pose_[static_cast<size_t>(channel)];
    const Bound& b = bound_[static_cast<size_t>(channel)];
    const int nc = static_cast<int>(controller_->channels().size());
    if (p.clipA < 0 || channel >= nc) return b.rest;
    const auto& clips = controller_->clips();
    auto one = [&](int clip, float time) {
        int tr = controller_->ClipTrack(clip, channel);
        // A channel the clip does not animate returns to rest rather than keeping what an earlier
        // clip left there.
        if (tr < 0) return b.rest;
        const AnimationClip& c = *clips[static_cast<size_t>(clip)];
        return c.tracks()[static_cast<size_t>(tr)].Sample(time, c.loop(), c.length());
    };
    Vec4 v = one(p.clipA, p.timeA);
    if (p.clipB >= 0 && p.blend > 0.f) v = Blend(b.property, v, one(p.clipB, p.timeB), p.blend);
    return v;
}

void Animator::ComputePose() {
    const auto& layers = controller_->layers();
    for (size_t l = 0; l < layers_.size(); ++l) {
        const AnimatorLayer& L = layers[l];
        LayerRun& R = layers_[l];
        if (R.current < 0 || (l > 0 && R.weight <= 0.f)) continue;
        const bool blending = R.next >= 0;
        // 0.1 s into a 0.4 s blend gives w = 0.25.
        const float w = blending && R.duration > 0.f ? std::clamp(R.elapsed / R.duration, 0.f, 1.f) : 0.f;
        const Prepared cur = R.fromSnapshot ? Prepared{} : Prepare(static_cast<int>(l), R.current, R.t);
        const Prepared nxt = blending ? Prepare(static_cast<int>(l), R.next, R.nt) : Prepared{};
        const size_t n = R.out.size();
        for (size_t i = 0; i < n; ++i) {
            const int ch = l == 0 ? static_cast<int>(i) : L.channels[i];
            const AnimProperty prop = bound_[static_cast<size_t>(ch)].property;
            Vec4 v = R.fromSnapshot ? R.snapshot[i] : Sample(cur, ch);
            if (blending) v = Blend(prop, v, Sample(nxt, ch), w);
            // Stored before the layer weight is applied: a later snapshot must hold this layer's
            // own pose, not the mix with the layers below.
            R.out[i] = v;
            Vec4& dst = pose_[static_cast<size_t>(ch)];
            // The base layer overwrites the slot, and each later layer blends over that by its
            // weight.
            dst = l == 0 ? v : Blend(prop, dst, v, R.weight);
        }
    }
}

void Animator::WritePose() {
    for (size_t i = 0; i < bound_.size(); ++i) {
        Transform* t = bound_[i].transform.Get();
        if (!t) continue;
        const Vec4& v = pose_[i];
        // Unchanged values are skipped so still bones do not dirty their subtree.
        switch (bound_[i].property) {
            case AnimProperty::Position:
                if (t->localPosition() != Vec3(v)) t->SetLocalPosition(Vec3(v));
                break;
            case AnimProperty::Rotation: {
                Quat q = ToQuat(v);
                // The comparison is with the bone's present rotation, not with the last one
                // written, so a bone that a rig has turned is put back.
                if (t->localRotation() != q) t->SetLocalRotation(q);
                break;
            }
            case AnimProperty::Scale:
                if (t->localScale() != Vec3(v)) t->SetLocalScale(Vec3(v));
                break;
        }
    }
}

void Animator::DispatchEvents() {
    if (events_.empty()) return;
    // Handlers may swap the controller or switch this animator off; the
    // controller owning the names stays alive until delivery ends.
    auto keep = controller_;
    GameObject* go = gameObject();
    // The size is read again at each step because a handler that calls SetController empties
    // events_, which ends the loop.
    for (size_t i = 0; i < events_.size(); ++i) {
        // If a handler switches the animator off, the events still waiting are dropped.
        if (!IsActiveAndEnabled()) break;
        const std::string& name = *events_[i];
        if (!go->SendMessage(name))
            Warn(AnimHash(name) ^ 0x65766e74, "has no receiver for animation event", name);
    }
    events_.clear();
}

// Only the handles are renewed; rest values, parameters and layer states are left as they are.
void Animator::OnRecycled(GameObject& root) {
    for (auto& b : bound_) RenewWithin(b.transform, root);
    for (auto& r : rigs_) RenewWithin(r, root);
}

}  // namespace engine
