/*
 * Collects frame times, allocation counts, system times and money, and shows them as bars and
 * text. Update takes the samples and LateUpdate draws them, the latter only while shown. System
 * times are the exception to sampling while hidden: the profiler is attached to the Runtime only
 * while the overlay is both shown and enabled, and Attach is the one place that changes this.
 * Frame times and money sit in ring buffers, read from the oldest entry onwards.
 */
#include "ui/DebugOverlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/Money.h"
#include "core/SaveManager.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/System.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "survivor/PlayerStateMachine.h"
#include "ui/RangeRing.h"

namespace {
// The overlay that woke last. As IsShown tests the reference, it answers false when there is none.
engine::Ref<DebugOverlay>& Current() {
    static engine::Ref<DebugOverlay> r;
    return r;
}
constexpr float kGraphMs = 50.f;  // the graph's full height
}  // namespace

bool DebugOverlay::IsShown() {
    DebugOverlay* d = Current().Get();
    return d && d->shown_;
}

void DebugOverlay::Awake() {
    Current().Reset(this);
    SetShown(visibleByDefault);
}

void DebugOverlay::OnEnable() {
    SaveManager::OnSaved.Add(this, &DebugOverlay::OnSaved);
    // Takes up a state that SetShown recorded while the component was disabled.
    Attach(shown_);
}
void DebugOverlay::OnDisable() {
    SaveManager::OnSaved.Remove(this, &DebugOverlay::OnSaved);
    Attach(false);
}
void DebugOverlay::OnDestroy() {
    Attach(false);
}

void DebugOverlay::Attach(bool attach) {
    engine::Runtime* rt = engine::Runtime::Current();
    // Repeated calls stop here, such as OnDestroy after OnDisable; without the test, a second
    // detach would clear a profiler that something else had set since. With no Runtime, attached_
    // stays as it was.
    if (!rt || attach == attached_) return;
    rt->SetProfiler(attach ? &profiler_ : nullptr);
    attached_ = attach;
}

namespace {
// Gives a system's class name without its namespace, so a type engine::Foo shows as "Foo". If
// demangling fails, the raw type name is used.
std::string SystemName(const engine::System* s) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> d(
        abi::__cxa_demangle(typeid(*s).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && d ? d.get() : typeid(*s).name();
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
}  // namespace

// Called once per frame from Update: the counters moved by one whole frame since the last call.
void DebugOverlay::SampleSystems() {
    if (!attached_) return;
    // The profiler's counters only add up, so a frame's cost is the difference from the last
    // reading. Systems that appeared since then start from 0.
    lastNs_.resize(profiler_.systemNs.size(), 0);
    std::vector<std::pair<std::int64_t, std::string>> rows;
    for (size_t i = 0; i < profiler_.systemNs.size() && i < profiler_.systems.size(); ++i) {
        const std::int64_t d = profiler_.systemNs[i] - lastNs_[i];
        lastNs_[i] = profiler_.systemNs[i];
        if (profiler_.systems[i]) rows.emplace_back(d, SystemName(profiler_.systems[i]));
    }
    const std::int64_t comp = profiler_.componentNs - lastComponentNs_;
    lastComponentNs_ = profiler_.componentNs;
    rows.emplace_back(comp, "components");
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    systemsText_.clear();
    // Only the three costliest entries are shown, turned from nanoseconds to milliseconds:
    // 2,100,000 becomes "2.1".
    for (size_t i = 0; i < rows.size() && i < 3; ++i)
        systemsText_ += fmt::format("{}{} {:.1f}", i ? "  " : "", rows[i].second, rows[i].first / 1e6);
}

void DebugOverlay::OnSaved(bool ok) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    lastSave_ =
        fmt::format("{:02}:{:02}:{:02} UTC {}", tm.tm_hour, tm.tm_min, tm.tm_sec, ok ? "ok" : "FAILED");
}

void DebugOverlay::SetShown(bool shown) {
    shown_ = shown;
    if (engine::GameObject* r = root.Get()) r->SetActive(shown);
    // While disabled, only shown_ and the root change; OnEnable attaches the profiler later.
    if (IsActiveAndEnabled()) Attach(shown);
}

void DebugOverlay::Update() {
    if (engine::Input::GetKeyDown(engine::Key::F3)) SetShown(!shown_);
    // Sampled even while hidden, so the figures are right the moment it opens.
    frameMs_[static_cast<size_t>(head_)] = engine::Time::unscaledDeltaTime() * 1000.f;
    // head_ is the slot written next. Once the ring has filled, that is also the oldest frame, and
    // the newest lies just before it.
    head_ = (head_ + 1) % kGraphBars;
    if (allocationCount) {
        const std::uint64_t now = allocationCount();
        // allocationCount is an optional hook that returns a running total, so the frame's figure
        // is the difference between two calls.
        allocsLastFrame_ = now - allocsBefore_;
        allocsBefore_ = now;
    }
    if (levelType == LevelType::BASE) SampleMoney();
    SampleSystems();
}

void DebugOverlay::SampleMoney() {
    const double t = engine::Time::time();
    if (t < nextSample_) return;
    // Counted from this sample, not from the planned time, so a long frame leads to one late
    // sample and no burst to catch up.
    nextSample_ = t + 1.0;
    const float m = vantro::MoneyKit::Money::GetMoney();
    if (moneyCount_ > 0) {
        const float last = money_[static_cast<size_t>((moneyHead_ + moneyCount_ - 1) % kMoneySamples)].second;
        // Only rises count: 100, 130, 110 adds 30. Spending between two samples hides part of the
        // income, so earning 50 and spending 20 within one interval counts as 30.
        if (m > last) earned_ += m - last;
    }
    // Until the ring is full, samples go in behind the newest and moneyHead_ stays put; after that
    // each one replaces the oldest and moves the head on.
    if (moneyCount_ < kMoneySamples) {
        money_[static_cast<size_t>((moneyHead_ + moneyCount_++) % kMoneySamples)] = {t, m};
    } else {
        money_[static_cast<size_t>(moneyHead_)] = {t, m};
        moneyHead_ = (moneyHead_ + 1) % kMoneySamples;
    }
}

void DebugOverlay::LateUpdate() {
    if (!shown_) return;
    DrawGraph();
    float sum = 0.f, worst = 0.f;
    for (float ms : frameMs_) sum += ms, worst = std::max(worst, ms);
    // Adding kGraphBars before the subtraction keeps the index from going negative when head_ is
    // 0.
    const float last = frameMs_[static_cast<size_t>((head_ + kGraphBars - 1) % kGraphBars)];
    std::string out = fmt::format("frame {:.1f} ms  avg {:.1f}  max {:.1f}\n", last, sum / kGraphBars, worst);
    if (!systemsText_.empty()) out += "ms: " + systemsText_ + "\n";
    out += allocationCount ? fmt::format("allocations last frame: {}\n", allocsLastFrame_)
                           : std::string("allocations: not counted in this build\n");
    if (levelType == LevelType::SURVIVOR)
        DrawSurvivor(out);
    else
        DrawBase(out);
    out += "last save: " + lastSave_;
    text_ = out;
    if (engine::Text* t = lines.Get()) t->text = text_;
}

void DebugOverlay::DrawGraph() {
    for (int i = 0; i < kGraphBars; ++i) {
        engine::Image* bar = bars[static_cast<size_t>(i)].Get();
        if (!bar) continue;
        // Starts at the oldest frame, so time runs from left to right.
        const float ms = frameMs_[static_cast<size_t>((head_ + i) % kGraphBars)];
        // 25 ms is half of kGraphMs and gives a height of 80. From 50 ms on, bars stay at 160, and
        // the floor of 0.02 keeps very short frames visible at 3.2.
        const float h = std::clamp(ms / kGraphMs, 0.02f, 1.f) * 160.f;
        bar->rectTransform()->SetSizeDelta(engine::Vec2(8.f, h));
        // Green within a 60 Hz frame, amber to 30 Hz, red beyond.
        bar->color = ms <= 17.f   ? engine::Color(0.3f, 0.9f, 0.4f, 0.9f)
                     : ms <= 34.f ? engine::Color(1.f, 0.75f, 0.2f, 0.9f)
                                  : engine::Color(1.f, 0.3f, 0.3f, 0.9f);
    }
}

void DebugOverlay::DrawSurvivor(std::string& out) {
    PlayerStateMachine* player = engine::GameObject::FindObjectOfType<PlayerStateMachine>();
    engine::Camera* cam = engine::Camera::main();
    RangeRing* ring = rangeRing.Get();
    engine::RectTransform* mark = targetMark.Get();
    auto* markSpace = mark ? engine::RectTransform::Of(mark->transform()->parent()->gameObject()) : nullptr;
    // Both marks are hidden first and come back only if this frame's projection succeeds, so the
    // early returns below leave no stale mark on screen.
    if (ring) ring->gameObject()->SetActive(false);
    if (mark) mark->gameObject()->SetActive(false);
    ringRadius_ = 0.f;
    if (!player) {
        out += "no player in the scene\n";
        return;
    }
    engine::Transform* target = player->ClosestTarget.Get();
    const engine::Vec3 at = player->transform()->position();
    const float range = player->AttackRange;
    if (target) {
        const float d = glm::length(at - target->position());
        out += fmt::format("target: {} at {:.1f} (range {:.1f})\n", target->gameObject()->name(), d, range);
    } else {
        out += fmt::format("target: none (range {:.1f})\n", range);
    }
    out += fmt::format("armor {:.0f}/{:.0f}\n", player->currentArmor, player->maxArmor);
    if (!cam) return;

    // The target search is a sphere about the player; where it meets the play
    // plane (the aliens' plane, fixed z) is the circle that decides who is shot.
    if (ring) {
        // Projected in the ring's parent (always active, same rectangle: the ring is stretched over it).
        engine::RectTransform* space = engine::RectTransform::Of(ring->transform()->parent()->gameObject());
        engine::Vec2 centre;
        const engine::Vec3 sc = cam->WorldToScreenPoint(at);
        // A z of 0 or less lies behind the camera, where a projected point has no use. One such
        // point ends the loop and keeps the whole ring hidden.
        bool ok = sc.z > 0.f && space->ScreenPointToLocalPoint(engine::Vec2(sc.x, sc.y), centre);
        ring->points.resize(RangeRing::kSegments);
        float sum = 0.f;
        for (int i = 0; ok && i < RangeRing::kSegments; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(RangeRing::kSegments);
            // The offset is in x and y only, which keeps the circle in the plane of the player's
            // z.
            const engine::Vec3 s =
                cam->WorldToScreenPoint(at + engine::Vec3(std::cos(a), std::sin(a), 0.f) * range);
            engine::Vec2& p = ring->points[static_cast<size_t>(i)];
            ok = s.z > 0.f && space->ScreenPointToLocalPoint(engine::Vec2(s.x, s.y), p);
            sum += glm::length(p - centre);
        }
        if (ok) {
            // Perspective can distort the projected circle, so the radius shown is the mean
            // distance of its points from the centre, in UI units.
            ringRadius_ = sum / static_cast<float>(RangeRing::kSegments);
            ring->gameObject()->SetActive(true);
            const engine::Vec2 half = space->rect().size * 0.5f;
            // Distance from the ring's centre to the nearest edge. With a half size of 960 by 540
            // and the centre 100 right and 40 up, it is min(860, 500) = 500, so a radius of 520 is
            // reported as past the edge.
            const float reach = std::min(half.x - std::abs(centre.x - space->rect().center().x),
                                         half.y - std::abs(centre.y - space->rect().center().y));
            out += fmt::format("range ring: radius {:.0f}{}\n", ringRadius_,
                               ringRadius_ > reach ? ", past the screen edge" : "");
        }
    }
    if (target && mark && markSpace) {
        const engine::Vec3 st = cam->WorldToScreenPoint(target->position());
        engine::Vec2 p;
        if (st.z > 0.f && markSpace->ScreenPointToLocalPoint(engine::Vec2(st.x, st.y), p)) {
            mark->gameObject()->SetActive(true);
            // Relies on the mark being anchored to the middle of its parent, as BuildDebugOverlay
            // places it.
            mark->SetAnchoredPosition(p);
        }
    }
}

void DebugOverlay::DrawBase(std::string& out) {
    // Index 0 is the oldest sample kept and moneyCount_ - 1 the newest.
    auto at = [this](int i) { return money_[static_cast<size_t>((moneyHead_ + i) % kMoneySamples)]; };
    // One sample or none gives no time span, and the rate then reads 0 instead of dividing by
    // zero.
    const double span = moneyCount_ > 1 ? at(moneyCount_ - 1).first - at(0).first : 0.0;
    double earned = 0.0;
    // Adds up the rises, as SampleMoney does, but only over the samples still kept. 100, 160, 120,
    // 180 over 3 s gives 120 earned, or 120 * 60 / 3 = 2400 a minute.
    for (int i = 1; i < moneyCount_; ++i) earned += std::max(0.f, at(i).second - at(i - 1).second);
    const double perMinute = span > 0.0 ? earned * 60.0 / span : 0.0;
    const ::GameData* data = vantro::GlobalData::GameData();
    // The rate covers the kept samples, while earned_ runs on since sampling began.
    out += fmt::format("income {:.0f}/min (earned {:.0f} this level)\n", perMinute, earned_);
    out += fmt::format("store: money {}  stars {}\n", vantro::MoneyKit::Money::GetMoneyString(),
                       data ? data->MeteorParts : 0);
}
