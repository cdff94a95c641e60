#pragma once
// Counts every global operator new of the binary it is linked into (the game
// executable for the debug overlay, the benchmarks for their goal lines). Test
// binaries keep counters of their own, and sanitizer builds bring theirs.
#include <cstdint>

namespace om::allocations {

// Allocations since the process started.
std::uint64_t Count();
// Writes the call stacks of the next `count` allocations to stderr (0 stops);
// addr2line names the addresses.
void TraceNext(int count);

}  // namespace om::allocations
