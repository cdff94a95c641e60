// Feeds arbitrary bytes to the animator-controller reader (the files under
// assets/anim). It must refuse what it cannot use with a log line and never
// crash, hang or leak; a controller it accepts must answer its queries.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/anim/AnimatorController.h"
#include "platform/log/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto controller = engine::AnimatorController::Parse(text, "fuzz");
    if (!controller) return 0;
    for (const auto& clip : controller->clips())
        if (clip && controller->ClipLength(clip->name()) < 0.f) __builtin_trap();
    for (const auto& layer : controller->layers())
        if (controller->FindLayer(layer.name) < 0) __builtin_trap();
    return 0;
}
