#include "app/bot/ReplayInput.h"

namespace om {

void ReplayInput::BeforeFrame(engine::Runtime& runtime, long long frame) {
    frame_ = frame;
    hands_.BeginFrame(runtime, frame);
    while (next_ < record_.entries.size() && record_.entries[next_].frame <= frame)
        hands_.Apply(record_.entries[next_++]);
}

void ReplayInput::Release(engine::Runtime& runtime) {
    // What the recorded driver let go of after its last frame.
    hands_.BeginFrame(runtime, frame_ + 1);
    while (next_ < record_.entries.size()) hands_.Apply(record_.entries[next_++]);
}

}  // namespace om
