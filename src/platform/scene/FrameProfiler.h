#pragma once
// Per-system frame timing. A runtime times its frames only while a profiler
// is attached (Runtime::SetProfiler); without one, Step takes one branch per
// hook loop and reads no clock. Times accumulate in nanoseconds until Reset,
// so a benchmark can read one frame or a whole run.
#include <cstdint>
#include <vector>

namespace engine {

class System;

struct FrameProfiler {
    // Component hooks (Start, FixedUpdate, Update, LateUpdate) and scene activation.
    std::int64_t componentNs = 0;
    // Deferred destruction at the end of the frame.
    std::int64_t destroyNs = 0;
    // The whole of Step.
    std::int64_t frameNs = 0;
    // Per system, in the runtime's order; `systems` names them (kept in step by the runtime).
    std::vector<std::int64_t> systemNs;
    std::vector<const System*> systems;

    void Reset() {
        componentNs = destroyNs = frameNs = 0;
        for (auto& s : systemNs) s = 0;
    }
    // The time of this system so far (0 for one not present).
    std::int64_t TimeOf(const System* s) const {
        for (size_t i = 0; i < systems.size(); ++i)
            if (systems[i] == s) return systemNs[i];
        return 0;
    }
};

}  // namespace engine
