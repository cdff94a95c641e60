#pragma once
// A Mixer's output on an SDL2 audio device: mono float at the mixer's rate,
// pulled by SDL's callback thread. Owns the audio subsystem when it started it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioOutput.h"

namespace engine {

class SdlAudioOutput final : public AudioOutput {
public:
    ~SdlAudioOutput() override;
    bool Open(Mixer& mixer, const std::string& driver) override;

    static std::unique_ptr<AudioOutput> Make() { return std::make_unique<SdlAudioOutput>(); }

private:
    static void Callback(void* mixer, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;
    bool ownsSubsystem_ = false;
};

}  // namespace engine
