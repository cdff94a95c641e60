#pragma once
// Applies the build's shadow quality once at start-up.
namespace vantro {

class ShadowInitializer {
public:
    static void Initialize();
};

}  // namespace vantro
