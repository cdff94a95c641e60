#pragma once
// Handle to a started routine. It reads as not running once the routine has
// ended, was stopped, or its runtime is gone; stopping it then does nothing.
#include <cstdint>

namespace engine {

class Routine {
public:
    Routine() = default;

    bool IsRunning() const;
    // Ends the routine now (or, if it is the one running, at its next wait).
    // Its frame is freed and no code of it runs after that wait.
    void Stop();
    bool operator==(const Routine&) const = default;

private:
    friend class RoutineSystem;
    Routine(std::uint64_t system, std::uint32_t slot, std::uint32_t generation)
        : system_(system), slot_(slot), generation_(generation) {}
    std::uint64_t system_ = 0;  // serial of the routine system, 0 = none
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
