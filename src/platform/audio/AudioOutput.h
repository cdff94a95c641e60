#pragma once
// The device a Mixer plays through. The machine's output lives with the
// backends (sdl_gl/SdlAudioOutput) and the executable installs its factory;
// without one a mixer opens nothing, says so once, and the game plays silently,
// which is what tests and headless tools want.
#include <memory>
#include <string>

namespace engine {

class Mixer;

class AudioOutput {
public:
    using Factory = std::unique_ptr<AudioOutput> (*)();

    virtual ~AudioOutput() = default;
    // Starts calling mixer.Mix from the device's own thread until destroyed.
    // driver names the backend's driver ("dummy" drops the sound); empty keeps
    // its choice. False, with one log line, when no device opens.
    virtual bool Open(Mixer& mixer, const std::string& driver) = 0;

    // Null when no factory is installed. Main thread only.
    static std::unique_ptr<AudioOutput> Create();
    // nullptr uninstalls.
    static void Install(Factory factory);
};

}  // namespace engine
