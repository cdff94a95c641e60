#pragma once
// The benchmarks' view of the shared allocation counter, so a benchmark
// can prove that a steady-state frame allocates nothing.
#include <cstdint>
#include <string>

namespace bench {

std::uint64_t AllocationCount();
// Writes the call stacks of the next `count` allocations to stderr (0 stops).
void TraceAllocations(int count);

// Allocations made between construction and Count().
class AllocScope {
public:
    AllocScope() : start_(AllocationCount()) {}
    std::uint64_t Count() const { return AllocationCount() - start_; }

private:
    std::uint64_t start_;
};

// Prints "goal: <name> = <measured> (target <target>)" and remembers it for the summary.
void Goal(const std::string& name, double measured, const std::string& target, const char* unit = "");
// Prints every goal line again at the very end of the output.
void PrintGoals();

}  // namespace bench
