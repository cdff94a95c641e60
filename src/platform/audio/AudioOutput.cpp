/*
 * Keeps one factory pointer in a function-local static, null until Install sets it, and builds
 * each output by calling it.
 */
#include "platform/audio/AudioOutput.h"

namespace engine {

namespace {
AudioOutput::Factory& Installed() {
    static AudioOutput::Factory factory = nullptr;
    return factory;
}
}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::Create() {
    AudioOutput::Factory f = Installed();
    return f ? f() : nullptr;
}

void AudioOutput::Install(Factory factory) {
    Installed() = factory;
}

}  // namespace engine
