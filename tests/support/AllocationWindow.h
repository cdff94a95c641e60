#pragma once
// Counts the test binary's heap allocations between Start() and Stop(). A test
// that uses it links the counting operator new of the test support library.
// The sanitizer build keeps its own allocator: there the count stays 0.
namespace engine::test {

class AllocationWindow {
public:
    static void Start();
    // Allocations since Start().
    static long Stop();
};

}  // namespace engine::test
