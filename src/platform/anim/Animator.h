#pragma once
// Plays an AnimatorController on the bones under this object.
//
// Contract:
//  - Evaluated once per frame by the AnimatorSystem (order 150: after Update,
//    routines and tweens, before LateUpdate's camera brains), so parameters
//    set in Update show in this frame's pose.
//  - Per layer and frame: pending Play/CrossFade requests apply, the states
//    advance, at most one transition starts (any-state transitions first, and
//    only they may interrupt a running transition), then the pose is blended
//    and written, the rigs under this object solve on top of it, and the
//    frame's animation events are delivered with GameObject::SendMessage on
//    this object, in clip-time order.
//  - An event fires once each time the playhead passes its time, however long
//    the frame; events come from the layers with a weight above zero, from
//    both states of a transition, and from the heavier clip of a blend.
//  - A trigger stays set until a transition that tests it starts, which
//    clears it.
//  - On layers above the first, a state without a clip lets the layers below
//    show through (blending into it fades the layer out).
//  - Bones are found by name when the animator first evaluates (Rebind()
//    finds them again); the pose they have then is their rest pose, which
//    channels a state does not animate fall back to.
//  - Disabling keeps the state, parameters and pose; enabling resumes.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace engine {

class Rig;
class Transform;

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;
    // Whole part counts the loops done.
    float normalizedTime = 0.f;
    // Seconds of one pass at the state's speed.
    float length = 0.f;
    float speed = 1.f;
    bool loop = false;
    bool IsName(std::string_view name) const {
        int h = AnimHash(name);
        return h == shortNameHash || h == fullPathHash;
    }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// What an animator does while none of its renderers is on screen.
//  - AlwaysAnimate: evaluates as if seen (anything game logic reads from a
//    bone: aim rigs, weapon volumes that follow a hand).
//  - CullUpdateTransforms: states, transitions, parameters and events run as
//    always; the pose is neither computed nor written, nor are the rigs
//    solved. The first evaluation after it is seen again writes the pose of
//    that moment.
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms };

class Animator final : public Component {
public:
    // Handles into the own subtree belong to the next life too.
    void OnRecycled(GameObject& root) override;
    Animator();
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    static int StringToHash(std::string_view name) { return AnimHash(name); }

    // Resets states, parameters and layer weights to the controller's defaults.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode m) { updateMode_ = m; }
    AnimatorCullingMode cullingMode() const { return cullingMode_; }
    void SetCullingMode(AnimatorCullingMode m) { cullingMode_ = m; }
    // Whether any renderer showing these bones was drawn by the last frame.
    // The renderers live outside this module: whoever owns them reports it
    // (before the animators evaluate). Seen until told otherwise.
    void SetRenderersVisible(bool visible) { renderersVisible_ = visible; }
    bool renderersVisible() const { return renderersVisible_; }
    // True when the last evaluation wrote no pose (culled).
    bool poseCulled() const { return poseCulled_; }
    // Poses only every n-th evaluation (1, the default: each one). States,
    // transitions, parameters and events still run every time, and the first
    // evaluation after a culled one poses at once. A crowd the player does not
    // watch closely animates at a fraction of the rate and cost; animators are
    // staggered, so each frame carries its share. Outside 1..kMaxPoseInterval:
    // one log line and the nearest valid value.
    static constexpr int kMaxPoseInterval = 4;
    int poseInterval() const { return poseInterval_; }
    void SetPoseInterval(int n);
    // Whether the last evaluation wrote the pose.
    bool posed() const { return posed_; }

    // --- parameters, by name or by StringToHash id. Unknown names and wrong
    // kinds log one warning per name and are ignored (reads give zero).
    void SetBool(std::string_view name, bool value) { SetBool(AnimHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(AnimHash(name)); }
    bool GetBool(int id) const;
    void SetFloat(std::string_view name, float value) { SetFloat(AnimHash(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(AnimHash(name)); }
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value) { SetInteger(AnimHash(name), value); }
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const { return GetInteger(AnimHash(name)); }
    int GetInteger(int id) const;
    void SetTrigger(std::string_view name) { SetTrigger(AnimHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(AnimHash(name)); }
    void ResetTrigger(int id);
    bool HasParameter(std::string_view name) const;

    // --- states. Layer -1 means the first layer that has the state. Requests
    // take effect at the next evaluation; an unknown state logs and is ignored.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.f);
    // Blends to the state over a fraction of the current state's length.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0.f);
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                              float normalizedTimeOffset = 0.f);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // All zero when the layer is not in a transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // --- layers
    int layerCount() const { return static_cast<int>(layers_.size()); }
    std::string_view GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    // Clamped to 0..1; the first layer always weighs 1.
    void SetLayerWeight(int layer, float weight);

    // Seconds of the controller's first clip of that name; 0 when there is none.
    float GetClipLength(std::string_view clip) const;

    // Advances by dt seconds (times speed()) and applies the pose. The system
    // calls it every frame; tools and benchmarks may call it directly.
    void Evaluate(float dt);
    // Puts the bones back to their rest pose, finds bones and rigs again, and
    // resets states and parameters.
    void Rebind();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;
    struct Param {
        float f = 0.f;
        int i = 0;
        bool b = false;
    };
    struct Request {
        enum Kind : std::uint8_t { None, Play, Fade, FadeFixed } kind = None;
        int state = 0;
        float duration = 0.f;
        float offset = 0.f;
    };
    struct LayerRun {
        float weight = 1.f;
        int current = 0;
        double t = 0.0, prevT = 0.0;
        bool fresh = true;
        int next = -1;
        double nt = 0.0, nPrevT = 0.0;
        bool nFresh = true;
        float elapsed = 0.f, duration = 0.f;
        bool fromSnapshot = false;
        Request request;
        std::vector<Vec4> out;       // last pose this layer produced
        std::vector<Vec4> snapshot;  // pose an interrupted blend starts from
    };
    struct Bound {
        Ref<Transform> transform;
        AnimProperty property = AnimProperty::Position;
        Vec4 rest{0.f};
    };
    struct Prepared {
        int clipA = -1, clipB = -1;
        float timeA = 0.f, timeB = 0.f, blend = 0.f;
        bool passThrough = false;  // an empty state on an upper layer shows the layers below
    };

    int ParamIndex(int id, AnimatorParameterType type) const;
    void Warn(int key, std::string_view what, std::string_view name) const;
    void ResetRuntime();
    void Bind();
    void Enqueue(std::string_view state, int layer, Request::Kind kind, float duration, float offset);
    void ApplyRequest(int layer);
    void UpdateLayer(int layer, float dt);
    void Advance(const AnimatorLayer& L, int state, double& t, double& prevT, bool& fresh, float dt,
                 bool collect);
    void CollectEvents(const AnimatorState& s, double a, double b, bool fresh);
    bool ExitReached(const AnimatorLayer& L, const LayerRun& R, float exitTime) const;
    bool ConditionsMet(const AnimatorTransition& t) const;
    void StartTransition(int layer, int to, float seconds, float offset);
    float StateSpeed(const AnimatorState& s) const;
    float BlendValue(const AnimatorState& s) const;
    Prepared Prepare(int layer, int state, double t) const;
    Vec4 Sample(const Prepared& p, int channel) const;
    void ComputePose();
    void WritePose();
    void DispatchEvents();

    std::shared_ptr<const AnimatorController> controller_;
    float speed_ = 1.f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    AnimatorCullingMode cullingMode_ = AnimatorCullingMode::AlwaysAnimate;
    bool renderersVisible_ = true;
    bool poseCulled_ = false;
    bool posed_ = false;
    bool warnedInterval_ = false;
    int poseInterval_ = 1;
    unsigned poseTick_ = 0;  // starts apart from the animators made before it
    std::vector<Param> params_;
    std::vector<LayerRun> layers_;
    std::vector<Bound> bound_;
    std::vector<Vec4> pose_;
    std::vector<Ref<Rig>> rigs_;
    std::vector<const std::string*> events_;
    bool isBound_ = false;
    mutable std::vector<int> warned_;
    int systemSlot_ = -1;
};

}  // namespace engine
