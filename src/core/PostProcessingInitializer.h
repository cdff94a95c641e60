#pragma once
// Switches the main camera's post-processing on or off from the build
// settings, at start-up and after every scene load that replaces all scenes.
namespace vantro {

class PostProcessingInitializer {
public:
    static void Initialize();
};

}  // namespace vantro
