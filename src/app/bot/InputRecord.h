#pragma once
// A headless run's input as text, one injected event a line, so a replay can
// push exactly the same events at the same frames:
//   orbit-miners-record 1
//   seed <n>
//   start <UTC ticks>        the instant the run's clock started at
//   scene <name>             (optional) the scene the run opened directly
//   <frame> stick <x> <y>    gamepad left stick (a connected pad first)
//   <frame> down <x> <y>     pointer press at a screen point
//   <frame> up <x> <y>       pointer release
//   <frame> key <code> <0|1>
//   end <frames>             how many frames the run stepped
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace om {

struct InputRecord {
    enum class Kind : std::uint8_t { Stick, Down, Up, Key };
    struct Entry {
        long long frame = 0;
        Kind kind = Kind::Stick;
        engine::Vec2 value{0.f};
        int code = 0;
        bool down = false;
    };

    unsigned long long seed = 1;
    std::int64_t startTicks = 0;
    std::string scene;
    long long frames = -1;  // -1: the run has not ended (a truncated file)
    std::vector<Entry> entries;

    std::string ToText() const;
    // False, with the reason in `error`, for text no recorder wrote.
    static bool Parse(const std::string& text, InputRecord& out, std::string& error);
};

}  // namespace om
