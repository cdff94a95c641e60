#pragma once
// Applies the build's frame rate at start-up and again after every scene load.
namespace vantro {

class FrameRateInitializer {
public:
    // Call once, after the first scene has loaded.
    static void Init();
};

}  // namespace vantro
