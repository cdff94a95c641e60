#pragma once
// The developer's overlay (F3, or --debug-overlay from the start): a frame
// time graph, allocations of the last frame, the survivor player's chosen
// target and attack range drawn over the scene, income per minute and the
// store on base levels, and the last save's time and result. It reads the
// game and never changes it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/FrameProfiler.h"
#include "platform/scene/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
class RectTransform;
}  // namespace engine

class RangeRing;

class DebugOverlay : public engine::Behaviour {
public:
    static constexpr int kGraphBars = 90;
    // Shown at the start of every level (the command line's --debug-overlay); F3 flips it.
    static inline bool visibleByDefault = false;
    // Allocations since start, when the executable counts them (null: not counted).
    static inline std::uint64_t (*allocationCount)() = nullptr;

    LevelType levelType = LevelType::BASE;
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Text> lines;
    std::array<engine::Ref<engine::Image>, kGraphBars> bars;
    // Stretched over the screen: the attack range's circle in the play plane, projected.
    engine::Ref<RangeRing> rangeRing;
    engine::Ref<engine::RectTransform> targetMark;

    static bool IsShown();
    void SetShown(bool shown);
    bool shown() const { return shown_; }
    const std::string& text() const { return text_; }
    // The ring's mean radius in the overlay's canvas units, as last drawn (0: not drawn).
    float ringRadius() const { return ringRadius_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnSaved(bool ok);
    void SampleMoney();
    void DrawGraph();
    void SampleSystems();
    void Attach(bool attach);
    void DrawSurvivor(std::string& out);
    void DrawBase(std::string& out);

    bool shown_ = false;
    std::array<float, kGraphBars> frameMs_{};
    int head_ = 0;
    std::uint64_t allocsBefore_ = 0;
    std::uint64_t allocsLastFrame_ = 0;
    // (game time, money) once a second, for income per minute.
    // A fixed ring, so the overlay allocates nothing per frame even while hidden.
    static constexpr int kMoneySamples = 61;
    std::array<std::pair<double, float>, kMoneySamples> money_{};
    int moneyCount_ = 0;
    int moneyHead_ = 0;  // the oldest sample
    double nextSample_ = 0.0;
    double earned_ = 0.0;
    std::string lastSave_ = "none yet";
    // Per-system times, attached only while the overlay shows (timing costs clock reads).
    engine::FrameProfiler profiler_;
    bool attached_ = false;
    std::vector<std::int64_t> lastNs_;
    std::int64_t lastComponentNs_ = 0;
    std::string systemsText_;
    std::string text_;
    float ringRadius_ = 0.f;
};
