/*
 * Filters haptic requests before they reach the device and keeps the pointer to the installed
 * device. Play() checks the enable flag, then the duration, then limits the strength, so DoPlay()
 * gets values in range. The flag belongs to each backend object.
 */
#include "platform/services/HapticsBackend.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace engine {
namespace {

class SilentBackend final : public HapticsBackend {
protected:
    void DoPlay(const HapticPattern&) override {}
    void DoStop() override {}
    bool DoIsPlaying() const override { return false; }
};

HapticsBackend* g_installed = nullptr;

}  // namespace

void HapticsBackend::Play(const HapticPattern& pattern) {
    if (!enabled_) return;
    // Written as a negated comparison so that NaN is refused too. 60 s still plays; 60.5 s or
    // infinity does not.
    if (!(pattern.duration > 0.f) || pattern.duration > 60.f) {
        Log::Warn("haptics: pattern duration {} s is not playable; ignored", pattern.duration);
        return;
    }
    HapticPattern p = pattern;
    p.strength = pattern.strength >= 0.f ? std::min(pattern.strength, 1.f) : 0.f;  // NaN to 0 as well
    DoPlay(p);
}

void HapticsBackend::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) DoStop();
}

HapticsBackend& HapticsBackend::Current() {
    static SilentBackend silent;
    return g_installed ? *g_installed : silent;
}

void HapticsBackend::Install(HapticsBackend* backend) {
    g_installed = backend;
}

}  // namespace engine
