/*
 * Steps a Runtime with a profiler attached and keeps the time, the split by family and the
 * allocations of recorded frames. The profiler hangs on the runtime from construction to
 * destruction, so the runtime has to outlive this object. Step clears it, runs one frame and,
 * while recording_ is set, adds one entry each to frameUs_ and frameShares_, so one index means
 * the same frame in both. It also keeps running sums in shares_ and allocations_. The percentiles,
 * averages and PrintShares work from these afterwards, in microseconds.
 */
#include "support/FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/anim/AnimatorSystem.h"
#include "platform/camera/CameraSystem.h"
#include "platform/fx/FxSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/UiDrawList.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/RoutineSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "support/AllocCounter.h"

namespace bench {
namespace {

// Tells systems apart by their dynamic type, so a class derived from a listed one counts with it,
// and the first match wins. A null pointer fails every cast and ends up with the scripts.
Share FamilyOf(const engine::System* s) {
    if (dynamic_cast<const engine::RoutineSystem*>(s)) return Share::Scripts;
    if (dynamic_cast<const engine::PhysicsWorld*>(s)) return Share::Physics;
    if (dynamic_cast<const engine::NavSystem*>(s)) return Share::Navigation;
    if (dynamic_cast<const engine::AnimatorSystem*>(s)) return Share::Animation;
    if (dynamic_cast<const engine::TweenSystem*>(s)) return Share::Tweens;
    if (dynamic_cast<const engine::UiSystem*>(s) || dynamic_cast<const engine::UiFrame*>(s)) return Share::UI;
    if (dynamic_cast<const engine::RenderSystem*>(s)) return Share::RenderPrep;
    if (dynamic_cast<const engine::FxSystem*>(s)) return Share::Particles;
    if (dynamic_cast<const engine::CameraSystem*>(s)) return Share::Cameras;
    if (dynamic_cast<const engine::InputSystem*>(s)) return Share::Input;
    // A system this table does not know yet: counted with the game's own code.
    return Share::Scripts;
}

}  // namespace

const char* ShareName(Share s) {
    switch (s) {
        case Share::Scripts:
            return "scripts (components, routines, destruction)";
        case Share::Physics:
            return "physics";
        case Share::Navigation:
            return "navigation";
        case Share::Animation:
            return "animation";
        case Share::Tweens:
            return "tweens";
        case Share::UI:
            return "UI";
        case Share::RenderPrep:
            return "render preparation";
        case Share::Particles:
            return "particles";
        case Share::Cameras:
            return "cameras";
        case Share::Input:
            return "input";
        // Only marks the number of families. Listing it lets the compiler warn when a new family
        // has no name here.
        case Share::Count:
            break;
    }
    return "?";
}

// atoi gives 0 for text that is not a number, which leaves that option off. The room reserved for
// 16,384 frames keeps both vectors from being moved while a run of that length is recorded.
FrameStats::FrameStats(engine::Runtime& runtime) : runtime_(runtime) {
    // OM_ALLOC_TRACE=N prints the call stacks of the first N allocations of recorded frames.
    if (const char* t = std::getenv("OM_ALLOC_TRACE")) traceLeft_ = std::atoi(t);
    // OM_SLOW_FRAMES=N prints what the N slowest recorded frames spent their time on.
    if (const char* t = std::getenv("OM_SLOW_FRAMES")) slowFramesShown_ = std::atoi(t);
    frameUs_.reserve(1 << 14);
    frameShares_.reserve(1 << 14);
    runtime_.SetProfiler(&profiler_);
}

FrameStats::~FrameStats() {
    // The profiler is a member, so the runtime must let go of it before it is destroyed.
    runtime_.SetProfiler(nullptr);
}

void FrameStats::Step(float dt) {
    profiler_.Reset();
    if (recording_ && traceLeft_ > 0) TraceAllocations(traceLeft_);
    const std::uint64_t before = AllocationCount();
    runtime_.Step(dt);
    // Switched off right after the step, so the bookkeeping below does not appear in the trace.
    TraceAllocations(0);
    if (!recording_) return;
    // Uses up the trace budget: with 50 left and 30 allocations in this frame, the next one traces
    // 20. The cap of 1 << 20 keeps the count within an int.
    if (traceLeft_ > 0)
        traceLeft_ -= static_cast<int>(std::min<std::uint64_t>(AllocationCount() - before, 1u << 20));
    // Read before the push_back below, so growth of these vectors is not charged to the frame.
    allocations_ += AllocationCount() - before;
    frameUs_.push_back(static_cast<double>(profiler_.frameNs) / 1000.0);
    auto& frame = frameShares_.emplace_back();
    frame.fill(0.f);
    // Components and destruction have timers of their own and open the scripts share; systems of
    // that family are added to it in the loop.
    frame[static_cast<int>(Share::Scripts)] =
        static_cast<float>(profiler_.componentNs + profiler_.destroyNs) / 1000.f;
    // Stops at the shorter of the two lists, so a system without a time is never read past the
    // end.
    for (size_t i = 0; i < profiler_.systems.size() && i < profiler_.systemNs.size(); ++i)
        frame[static_cast<int>(FamilyOf(profiler_.systems[i]))] +=
            static_cast<float>(profiler_.systemNs[i]) / 1000.f;
    for (int i = 0; i < static_cast<int>(Share::Count); ++i) shares_[i] += frame[static_cast<size_t>(i)];
}

// Adds to the frame's time but to no family, so in PrintShares it turns up in the bookkeeping row.
void FrameStats::AddToLastFrame(double us) {
    if (recording_ && !frameUs_.empty()) frameUs_.back() += us;
}

double FrameStats::Percentile(double q) const {
    if (frameUs_.empty()) return 0.0;
    // Sorts a copy, because frameUs_ must stay in run order to match frameShares_.
    std::vector<double> sorted = frameUs_;
    std::sort(sorted.begin(), sorted.end());
    // With 5 frames, q = 0.5 gives 2.5 and so index 2, the middle one. q = 1 would give 5 and is
    // held to 4.
    const size_t i = std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())));
    return sorted[i];
}

double FrameStats::AllocationsPerFrame() const {
    return frameUs_.empty() ? 0.0 : static_cast<double>(allocations_) / static_cast<double>(frameUs_.size());
}

double FrameStats::ShareUs(Share s) const {
    return shares_[static_cast<int>(s)];
}

double FrameStats::TotalUs() const {
    double t = 0.0;
    for (double f : frameUs_) t += f;
    return t;
}

void FrameStats::PrintShares(const std::string& title) const {
    const double total = TotalUs();
    // At least 1, so a run with no recorded frames prints zeros instead of dividing by zero.
    const double n = std::max<double>(1.0, static_cast<double>(frameUs_.size()));
    std::printf("%s: %zu frames, mean %.0f us, median %.0f us, p99 %.0f us, %.2f allocations/frame\n",
                title.c_str(), frameUs_.size(), total / n, MedianUs(), P99Us(), AllocationsPerFrame());
    double accounted = 0.0;
    for (int i = 0; i < static_cast<int>(Share::Count); ++i) {
        const double us = shares_[i];
        accounted += us;
        std::printf("  %-44s %8.1f us/frame  %5.1f %%\n", ShareName(static_cast<Share>(i)), us / n,
                    total > 0.0 ? 100.0 * us / total : 0.0);
    }
    // What no family accounts for: with 1,000 us in total and 900 in families, this row shows 10
    // %.
    std::printf("  %-44s %8.1f us/frame  %5.1f %%\n", "frame bookkeeping and timers", (total - accounted) / n,
                total > 0.0 ? 100.0 * (total - accounted) / total : 0.0);
    // OM_FRAME_LOG=file writes every recorded frame (time and families) as CSV,
    // to see where in a run its slow frames lie.
    if (const char* path = std::getenv("OM_FRAME_LOG")) {
        if (std::FILE* out = std::fopen(path, "w")) {
            std::fprintf(out, "frame,us");
            // The names are quoted because the one for scripts contains commas, which would split
            // its column.
            for (int i = 0; i < static_cast<int>(Share::Count); ++i)
                std::fprintf(out, ",\"%s\"", ShareName(static_cast<Share>(i)));
            std::fprintf(out, "\n");
            for (size_t f = 0; f < frameUs_.size(); ++f) {
                std::fprintf(out, "%zu,%.1f", f, frameUs_[f]);
                for (float us : frameShares_[f]) std::fprintf(out, ",%.1f", us);
                std::fprintf(out, "\n");
            }
            std::fclose(out);
        } else {
            std::printf("  OM_FRAME_LOG: cannot write %s; no frame log\n", path);
        }
    }
    if (slowFramesShown_ <= 0) return;
    // Sorts frame numbers rather than times, so each slow frame can still be found in both
    // vectors. Only the first few places are put in order.
    std::vector<size_t> order(frameUs_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const size_t shown = std::min(order.size(), static_cast<size_t>(slowFramesShown_));
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end(),
                      [&](size_t a, size_t b) { return frameUs_[a] > frameUs_[b]; });
    for (size_t k = 0; k < shown; ++k) {
        const size_t f = order[k];
        std::printf("  slow frame %zu: %.0f us =", f, frameUs_[f]);
        // Families under 50 us are left out, so the listed parts can add up to less than the
        // frame's time.
        for (int i = 0; i < static_cast<int>(Share::Count); ++i)
            if (frameShares_[f][static_cast<size_t>(i)] >= 50.f)
                std::printf(" %s %.0f", ShareName(static_cast<Share>(i)),
                            frameShares_[f][static_cast<size_t>(i)]);
        std::printf("\n");
    }
}

}  // namespace bench
