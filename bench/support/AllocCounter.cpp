/*
 * Passes allocation counts and traces on to the shared counter, and prints each goal line at once
 * while keeping a copy to repeat at the end.
 */
#include "AllocCounter.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/tools/AllocationCounter.h"

namespace {
std::vector<std::string>& GoalLines() {
    static std::vector<std::string> lines;
    return lines;
}
}  // namespace

namespace bench {

std::uint64_t AllocationCount() {
    return om::allocations::Count();
}

void TraceAllocations(int count) {
    om::allocations::TraceNext(count);
}

void Goal(const std::string& name, double measured, const std::string& target, const char* unit) {
    // snprintf cuts a line longer than 511 characters instead of running past the buffer.
    char buf[512];
    std::snprintf(buf, sizeof buf, "goal: %s = %.4g%s (target %s)", name.c_str(), measured, unit,
                  target.c_str());
    GoalLines().emplace_back(buf);
    std::printf("%s\n", buf);
    std::fflush(stdout);
}

void PrintGoals() {
    for (const auto& l : GoalLines()) std::printf("%s\n", l.c_str());
    std::fflush(stdout);
}

}  // namespace bench
