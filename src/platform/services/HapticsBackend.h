#pragma once
// The device that plays haptic patterns (the gamepad's rumble on desktop).
// A global enable flag gates Play; a new pattern replaces one still playing.
// The game talks to Current(); with nothing installed nothing plays.
// Main thread only.
namespace engine {

struct HapticPattern {
    float duration = 0.1f;  // seconds
    float strength = 0.5f;  // 0..1
    bool operator==(const HapticPattern&) const = default;
};

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;

    // Ignored while disabled. Strength is clamped to 0..1; a duration that is
    // not a positive number logs one warning and plays nothing.
    void Play(const HapticPattern& pattern);
    void Stop() { DoStop(); }
    bool IsPlaying() const { return DoIsPlaying(); }
    // Disabling also stops what is playing.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }

    static HapticsBackend& Current();
    // The backend must outlive its installation; nullptr uninstalls.
    static void Install(HapticsBackend* backend);

protected:
    virtual void DoPlay(const HapticPattern& pattern) = 0;
    virtual void DoStop() = 0;
    virtual bool DoIsPlaying() const = 0;

private:
    bool enabled_ = true;
};

}  // namespace engine
