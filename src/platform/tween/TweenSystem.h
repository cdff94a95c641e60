#pragma once
// The tween system of one runtime (order 10): owns the pooled tween records and
// advances them. Game code uses Tweens and the handles; this header is the
// machinery behind them.
//
// Storage: records live in fixed chunks that never move, so a callback that
// starts tweens (growing the pool) cannot invalidate the record being updated.
// Each record is split in a hot part (what the update of a running tween reads,
// one 64-byte line; a float tween needs nothing else) and a cold part (values
// of the other kinds, ids, getters, sequence links, path data). Callbacks live
// in a third pool and only tweens that set one take a block.
//
// Lists: new tweens wait in `pending_` and join the list of their update mode at
// the start of the next pass, so a tween started during a pass waits for the
// next. A list entry carries a ticket; changing mode, nesting into a sequence
// or recycling changes the record's ticket, which turns old entries stale.
// Killed records are recycled when the outermost pass or call returns.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <span>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/System.h"
#include "platform/tween/Ease.h"
#include "platform/tween/InlineFunction.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

namespace engine {

class Transform;
class Runtime;

class TweenSystem final : public System {
public:
    // What a record animates.
    enum class Kind : std::uint8_t {
        Float,      // Hot::body.a -> body.b through Hot::body.setter
        Value,      // a -> b through the setter (lerp)
        QuatValue,  // a -> b through the setter (slerp)
        Alpha,      // a.x -> b.x into the alpha of the getter's colour
        Vector,     // a -> b into a transform channel (axis mask)
        RotFast,    // quaternion a -> b
        RotEuler,   // Euler a -> b
        RotAdd,     // a * Euler(b * e) (local) or Euler(b * e) * a (world)
        LookAt,     // quaternion a -> look rotation
        Jump,
        Punch,
        Shake,
        Path,
        Sequence,
        Callback,
    };
    // Which transform value a transform kind reads and writes (None: a value kind).
    enum class Channel : std::uint8_t { None, Position, LocalPosition, LocalScale, Rotation, LocalRotation };
    // What a kind's start and end values (Cold::a, b; a float's Hot::body) are.
    enum class Space : std::uint8_t {
        None,      // nothing of its own (callback)
        Timeline,  // a sequence: its children
        Linear,    // a -> b as vectors (KindInfo::dims components)
        Rotation,  // quaternions a -> b, slerped
        Turn,      // rotation a turned by the Euler angles b
        Look,      // quaternion a -> a look rotation found at the start
        Offset,    // rest value a moved by a punch or shake of strength b
        Path,      // along Cold::points
    };
    struct KindInfo {
        Space space;
        std::uint8_t dims;  // Linear: components that count (1, 3 or 4)
        bool euler;         // a rotation held as Euler angles
        bool from;          // takes From(value)
        bool swap;          // takes From() (the current value becomes the end)
    };
    // The table of kinds (the kinds section of TweenPlayback.cpp).
    static const KindInfo& Info(Kind kind);

    static constexpr std::uint32_t kNone = 0xffffffffu;
    static constexpr std::uint32_t kChunkShift = 9;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkShift;
    // At most 4096 chunks (about two million tweens at once); beyond that starts are refused.
    static constexpr std::uint32_t kMaxChunks = 4096;

    enum Flags : std::uint16_t {
        kStarted = 1 << 0,
        kPaused = 1 << 1,
        kCompleted = 1 << 2,
        kRelative = 1 << 3,
        kSpeedBased = 1 << 4,
        kFromSet = 1 << 5,
        kAutoKill = 1 << 6,
        kHasLink = 1 << 7,
        // A started float tween with no target, link, ease parameters, OnUpdate or
        // incremental loops: the update handles it inline (see RefreshPlain).
        kPlain = 1 << 8,
        kHasTarget = 1 << 9,    // Cold::life holds the target's life block
        kCompleting = 1 << 11,  // Complete() on an endless loop: this loop is the last
        kEaseParams = 1 << 12,  // Cold::easeA/easeB hold ease parameters
        kNested = 1 << 13,      // driven by the sequence Cold::parent
        kOddLoop = 1 << 14,     // Cold::loop is odd (the way back of a back-and-forth loop)
        kLive = 1 << 15,        // started and not killed: handles reach it
    };
    enum class State : std::uint8_t { Free, Alive, Killed };

    struct JumpParams {
        float power;
        std::int32_t jumps;
    };
    struct WaveParams {    // punch and shake
        float elasticity;  // punch
        float randomness;  // shake, degrees
        std::int32_t vibrato;
        std::uint32_t seed;
    };
    union Params {
        TweenSetter setter;
        JumpParams jump;
        WaveParams wave;
        Params() : setter() {}
    };
    // A float tween whose setter captures at most 8 bytes lives entirely in Hot.
    using FloatSetter = engine::FloatSetter;
    using SharedGetter = float (*)(const unsigned char* capture);
    struct FloatBody {
        float a = 0.f, b = 0.f;
        FloatSetter setter;
    };

    // What the update of a running tween reads: one 64-byte line. The rest is in Cold.
    struct alignas(64) Hot {
        std::uint32_t ticket = 0;  // matches the list entry that drives it; 0 = not driven (dead or nested)
        std::uint16_t flags = kAutoKill;
        Kind kind = Kind::Value;
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        UpdateMode mode = UpdateMode::Scaled;
        Channel channel = Channel::None;
        std::uint8_t callbacks = 0;  // bit per TweenEvent that has a callback
        float duration = 0.f;        // one loop
        // Seconds into the current loop (Cold::loop); negative while waiting out the delay.
        double time = 0.0;
        float invDuration = 0.f;       // 1 / duration, 0 for a zero duration
        std::uint32_t generation = 1;  // handles compare it; bumps on recycle
        // Kind::Float whose getter captures the same bytes as its setter: the getter,
        // run on the setter's capture (else the getter is Cold::getter).
        SharedGetter sharedGetter = nullptr;
        FloatBody body;  // Kind::Float
    };

    // Kind options kept in Cold::options.
    enum ColdOption : std::uint8_t { kWorldAdd = 1, kFadeOut = 2, kLinearPath = 4 };
    // Groups of Cold that a record used in this life and Recycle must reset.
    enum ColdUse : std::uint8_t { kUsedLife = 1, kUsedIds = 2 };

    struct Cold {
        // First line: what a start touches.
        std::uint32_t lifeGeneration = 0;  // of the target's life block
        State state = State::Free;
        std::uint8_t axisMask = 0;  // Vector: axes written (0 = all)
        std::uint8_t used = 0;      // ColdUse bits
        std::uint8_t options = 0;   // ColdOption bits
        float delay = 0.f;
        std::int32_t loops = 1;  // -1 forever
        std::int32_t loop = 0;   // the loop Hot::time is in
        std::uint32_t callbackBlock = kNone;
        Object* target = nullptr;
        TweenGetter getter;
        // Second line: start and end (or parameters) of every kind but Float.
        Vec4 a{0.f}, b{0.f};
        Params u;
        // The rest.
        std::shared_ptr<Life> life;
        std::shared_ptr<Life> link;
        std::uint32_t linkGeneration = 0;
        std::uint32_t parent = kNone;    // the sequence it is nested in
        float easeA = 0.f, easeB = 0.f;  // read only with kEaseParams
        std::int32_t intId = 0;
        bool hasIntId = false;
        std::string stringId;  // empty: none (capacity kept across lives)
        // Sequence layout: a sequence's children form a list in insertion order.
        std::uint32_t firstChild = kNone, lastChild = kNone, nextSibling = kNone, prevSibling = kNone;
        double start = 0.0;      // child: start time inside its parent
        double cursor = 0.0;     // sequence: end of the last interval
        double lastStart = 0.0;  // sequence: start of the item added last (Join)
        double playhead = -1.0;  // sequence: position on its own timeline (-1: before the start)
        double length = 0.0;     // sequence: length while it is built
        // LookAt
        Vec3 lookPoint{0.f}, lookUp{0.f, 1.f, 0.f};
        // Path: points (start first once started) and cumulative lengths per sample.
        std::vector<Vec3> points;
        std::vector<float> lengths;
        std::int32_t resolution = 10;
    };

    struct CallbackBlock {
        std::array<TweenCallback, 6> fn;
        std::uint32_t nextFree = kNone;
    };

    TweenSystem();
    ~TweenSystem() override;

    int Order() const override { return 10; }
    void OnFixedStep(float fixedDt) override;
    void OnUpdate(float dt, float unscaledDt) override;
    void OnObjectsRecycled(std::span<Object* const> objects) override { KillTargetsQuietly(objects); }

    // CurrentSystem and FindCurrentSystem with the last answer cached (tweens
    // ask for their system on every call): null without a runtime.
    static TweenSystem* Current();
    static TweenSystem* Find();
    // The system a handle belongs to, or null when it is gone.
    static TweenSystem* Owner(const TweenBase& h) {
        if (h.owner_ == 0) return nullptr;
        if (cached_ && cached_->serial_ == h.owner_) return cached_;
        return OwnerSlow(h.owner_);
    }

    std::uint32_t Serial() const { return serial_; }

    // ---- used by Tweens and the handles
    // A new record (Alive, pending), or kNone when the runtime is gone.
    std::uint32_t Create(Kind kind, Object* target, float duration);
    Hot& HotAt(std::uint32_t i) { return hotChunks_[i >> kChunkShift]->items[i & (kChunkSize - 1)]; }
    Cold& ColdAt(std::uint32_t i) { return cold_[i >> kChunkShift]->items[i & (kChunkSize - 1)]; }
    // Gives a new path the point and length buffers an ended path left, so
    // paths reuse their memory whichever record they land on.
    void TakePathBuffers(Cold& c);
    // The record of a handle when it is alive, else null.
    Hot* Resolve(const TweenBase& handle, std::uint32_t* index = nullptr) {
        const auto i = static_cast<std::uint32_t>(handle.id_);
        if (handle.owner_ != serial_ || (i >> kChunkShift) >= chunkCount_) return nullptr;
        Hot& h = HotAt(i);
        if (h.generation != static_cast<std::uint32_t>(handle.id_ >> 32) || !(h.flags & kLive))
            return nullptr;
        if (index) *index = i;
        return &h;
    }
    Tween MakeTween(std::uint32_t i) { return Tween(i, HotAt(i).generation, serial_); }
    Sequence MakeSequence(std::uint32_t i) { return Sequence(i, HotAt(i).generation, serial_); }

    void SetTarget(std::uint32_t i, Object* target);
    void SetLink(std::uint32_t i, Object* owner);
    void SetMode(std::uint32_t i, UpdateMode mode);
    void SetCallback(std::uint32_t i, TweenEvent which, TweenCallback&& fn);
    void ApplyFrom(std::uint32_t i, const Vec4& value, int components, bool isQuat);
    void ApplyFromCurrent(std::uint32_t i);
    void SetDelay(std::uint32_t i, float seconds);

    // Sequence building; false (with a warning) when refused.
    bool AddToSequence(std::uint32_t seq, std::uint32_t child, int place, double at);
    bool AddInterval(std::uint32_t seq, double seconds, bool prepend);

    // Controls of one top-level record.
    void Pause(std::uint32_t i, bool paused);
    void Restart(std::uint32_t i, bool includeDelay);
    void CompleteNow(std::uint32_t i);
    void Kill(std::uint32_t i, bool complete);

    // Matching top-level records: by target, int id, string id or all.
    enum class Op { Kill, KillComplete, Complete, Pause, Play, Restart, Count };
    int ForEachTop(Op op, const Object* target, const int* intId, const std::string_view* stringId);
    // Kills, without callbacks, every top-level record aimed at one of `targets`
    // (one walk whatever their number); returns how many died.
    int KillTargetsQuietly(std::span<Object* const> targets);
    // Kills the top-level records whose target is one of `targets` (compared by address only).
    int KillTargetsIn(std::span<const Object* const> targets, bool complete);
    // The one walk behind both: Quiet kills at once without callbacks and leaves
    // nested records to their sequence; Kill and Complete go through Kill().
    enum class KillMode { Quiet, Kill, Complete };
    int KillTargets(std::span<const Object* const> targets, KillMode mode);

    double Span(std::uint32_t i);  // delay + loops * duration as placed in a sequence
    int CompletedLoopsOf(std::uint32_t i);
    void Reserve(int count);
    int ActiveCount();
    // Tweens each new system holds from its start (the game sets it from its settings).
    static inline int defaultCapacity = 1024;

    // Seconds since the delay ended (negative while waiting).
    double TimeOf(std::uint32_t i) {
        const Hot& h = HotAt(i);
        return static_cast<double>(ColdAt(i).loop) * h.duration + h.time;
    }
    // Recomputes kPlain after a change of kind-independent options.
    static void RefreshPlain(Hot& h) {
        const bool plain = h.kind == Kind::Float && (h.flags & kStarted) &&
                           !(h.flags & (kEaseParams | kHasLink | kHasTarget)) &&
                           !(h.callbacks & (1u << static_cast<int>(TweenEvent::Update))) &&
                           h.loopType != LoopType::Incremental;
        if (plain)
            h.flags |= kPlain;
        else
            h.flags &= ~kPlain;
    }
    static void SetDuration(Hot& h, float d) {
        h.duration = d;
        h.invDuration = d > 0.f ? 1.f / d : 0.f;
    }
    // Scoped "inside the tween system": recycling waits until the outermost scope ends.
    class Busy {
    public:
        explicit Busy(TweenSystem& s) : s_(s) { ++s_.depth_; }
        ~Busy() {
            if (--s_.depth_ == 0) s_.FlushRecycle();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        TweenSystem& s_;
    };

private:
    struct Entry {
        std::uint32_t index;
        std::uint32_t ticket;
    };
    struct HotChunk {
        Hot items[kChunkSize];
    };
    struct ColdChunk {
        Cold items[kChunkSize];
    };
    struct CallbackChunk {
        CallbackBlock items[kChunkSize];
    };

    bool Grow();
    static TweenSystem* OwnerSlow(std::uint64_t serial);
    void Distribute();
    void Pass(UpdateMode mode, double dt);
    bool TargetsAlive(std::uint32_t i, Hot& h);
    bool IsAlive(std::uint32_t i, std::uint32_t generation) {
        const Hot& h = HotAt(i);
        return h.generation == generation && (h.flags & kLive);
    }

    // Moves record i to time t (seconds since its delay ended), firing callbacks
    // unless silent. Returns false when the record died during the call.
    bool Goto(std::uint32_t i, double t, bool silent);
    bool Startup(std::uint32_t i, bool silent);
    // Shows loop `loop` at position pos: the value, or a sequence's playhead.
    bool Render(std::uint32_t i, int loop, double pos, bool silent);
    void Apply(std::uint32_t i, int loop, double pos);
    bool SeqMoveTo(std::uint32_t seq, double s, bool silent);
    bool SeqWrap(std::uint32_t seq, int toLoop, bool forward);
    void Shift(std::uint32_t i, int sign);
    double SeqLength(std::uint32_t seq);
    bool Fire(std::uint32_t i, TweenEvent which);
    void KillNow(std::uint32_t i, bool fireKill);
    void MarkKilled(std::uint32_t i);
    void FlushRecycle();
    void Recycle(std::uint32_t i);
    void ReleaseCallbacks(Cold& c);
    CallbackBlock& Callbacks(std::uint32_t block) {
        return callbacks_[block >> kChunkShift]->items[block & (kChunkSize - 1)];
    }

    // The kinds' primitives (with the table), in the kind's value space.
    static void Ends(const Hot& h, const Cold& c, Vec4& a, Vec4& b);
    static void SetEnds(Hot& h, Cold& c, const Vec4& a, const Vec4& b);
    // The current value of what record i animates; false when it has no way to read it.
    bool ReadValue(Hot& h, Cold& c, Vec4& out) const;
    static bool ReadFloat(Hot& h, Cold& c, float& out);  // ReadValue of a float, in scalar form
    void WriteValue(Hot& h, Cold& c, const Vec4& v) const;
    // The value at eased progress e (raw: uneased; inc: whole loops added, incremental loops).
    Vec4 ValueAt(const Hot& h, const Cold& c, float e, float raw, float inc) const;
    // A given From() value as a start in the kind's space.
    Vec4 GivenStart(Hot& h, Cold& c, const Vec4& value, int components, bool isQuat) const;
    static Vec4 Combine(const KindInfo& k, const Vec4& a, const Vec4& b);  // a relative end
    static float Distance(const KindInfo& k, const Cold& c, const Vec4& a, const Vec4& b);
    // What a kind does at its start besides reading its start value (b: its end).
    void StartKind(std::uint32_t i, Hot& h, Cold& c, const Vec4& a, Vec4& b);
    void StartValues(std::uint32_t i, Hot& h, Cold& c, bool from, bool rel, float& distance);
    // Transform access for the transform kinds.
    Vec3 ReadVec(const Hot& h, const Cold& c) const;
    void WriteVec(const Hot& h, const Cold& c, const Vec3& v) const;
    Quat ReadRot(const Hot& h, const Cold& c) const;
    void WriteRot(const Hot& h, const Cold& c, const Quat& q) const;
    Vec3 ShakeOffset(const Hot& h, const Cold& c, double progress) const;
    Vec3 PathPoint(const Cold& c, bool linear, float distance) const;
    void BuildPath(std::uint32_t i);

    // The system of the current runtime, as last looked up (cleared when it dies).
    static inline TweenSystem* cached_ = nullptr;
    static inline Runtime* cachedRuntime_ = nullptr;

    std::uint32_t serial_;
    std::uint32_t chunkCount_ = 0;
    Runtime* runtime_;
    std::uint64_t seed_;
    std::uint32_t nextTicket_ = 1;
    std::uint32_t shakeCounter_ = 0;
    int depth_ = 0;
    std::vector<std::unique_ptr<HotChunk>> hot_;
    // The same chunks by index in a fixed table: the update reaches a record with one load.
    std::array<HotChunk*, kMaxChunks> hotChunks_{};
    std::vector<std::unique_ptr<ColdChunk>> cold_;
    std::vector<std::unique_ptr<CallbackChunk>> callbacks_;
    std::uint32_t freeCallback_ = kNone;
    int capacity_ = 0;  // configured or reserved; growing past it logs once
    bool warnedGrowth_ = false;
    void NoteGrowth(const char* what);
    std::vector<std::uint32_t> free_;
    struct PathBuffers {
        std::vector<Vec3> points;
        std::vector<float> lengths;
    };
    std::vector<PathBuffers> sparePaths_;
    std::vector<std::uint32_t> recycle_;
    std::vector<Entry> pending_;
    std::array<std::vector<Entry>, 3> lists_;
};

}  // namespace engine
