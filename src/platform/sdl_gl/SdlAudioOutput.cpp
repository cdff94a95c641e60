/*
 * Opens one SDL playback device and lets it pull samples from a Mixer. Open stores the mixer's
 * address as callback data, so the mixer must outlive the open device.
 */
#include "platform/sdl_gl/SdlAudioOutput.h"

#include <SDL.h>

#include "platform/audio/Mixer.h"
#include "platform/log/Log.h"

namespace engine {

SdlAudioOutput::~SdlAudioOutput() {
    // The device goes first, which ends the callbacks before the subsystem is shut down.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::Open(Mixer& mixer, const std::string& driver) {
    // A repeated call keeps the device, mixer and driver of the first.
    if (device_ != 0) return true;
    if (!driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warn("audio: no sound device ({}); playing silently", SDL_GetError());
            return false;
        }
        ownsSubsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = Mixer::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // With 0 allowed changes SDL converts to the hardware format itself, so the callback still
    // gets mono float.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::Warn("audio: the output device would not open ({}); playing silently", SDL_GetError());
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return false;
    }
    Log::Info("audio: {} at {} Hz", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?",
              have.freq);
    // SDL opens devices paused; this starts the callbacks.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::Callback(void* mixer, std::uint8_t* stream, int bytes) {
    // Bytes become a sample count: 4096 bytes / 4 = 1024 floats.
    static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<float*>(stream),
                                    bytes / static_cast<int>(sizeof(float)));
}

}  // namespace engine
