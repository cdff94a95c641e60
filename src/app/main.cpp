/*
 * Gives the debug overlay its allocation counter, then runs the app.
 */
#include "app/App.h"
#include "app/tools/AllocationCounter.h"
#include "ui/DebugOverlay.h"

int main(int argc, char** argv) {
    DebugOverlay::allocationCount = &om::allocations::Count;
    return om::RunApp(argc, argv);
}
