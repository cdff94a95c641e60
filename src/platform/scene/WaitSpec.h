#pragma once
// The state of one wait, kept in the awaiter (so in the suspended frame).
#include <cstdint>

#include "platform/scene/CancellationToken.h"

namespace engine::detail {

enum class WaitKind : std::uint8_t { ScaledTime, UnscaledTime, Frames, Until, FixedStep, EndOfFrame };

struct WaitSpec {
    WaitKind kind = WaitKind::Frames;
    bool result = true;
    double amount = 0.0;  // seconds or frames
    CancellationToken token;
    bool (*pred)(void*) = nullptr;
    void* ctx = nullptr;
};

}  // namespace engine::detail
