/*
 * Turns a seeded random stream into key presses and taps. BeforeFrame starts a new segment when
 * the current one runs out and moves a pending tap along; NextSegment picks a walk or a pause and
 * its length. held_ mirrors the keys pushed so far, so SetKey sends changes only and Release knows
 * what to lift.
 */
#include "app/ScriptedInput.h"

#include "platform/input/InputSystem.h"
#include "platform/display/Screen.h"
#include "platform/scene/Runtime.h"

namespace om {
namespace {
constexpr engine::Key kKeys[4] = {engine::Key::W, engine::Key::A, engine::Key::S, engine::Key::D};
constexpr double kFps = 60.0;
}  // namespace

std::unique_ptr<InputDriver> InputDriver::Create(std::string_view name, unsigned long long seed) {
    if (name == "scripted") return std::make_unique<ScriptedInput>(seed);
    return nullptr;
}

// Its own stream, so the script never shifts the game's random numbers.
ScriptedInput::ScriptedInput(unsigned long long seed) : rng_(seed * 0x9E3779B97F4A7C15ull + 17u) {}

void ScriptedInput::SetKey(engine::Runtime& runtime, int index, bool down) {
    if (held_[index] == down) return;
    held_[index] = down;
    runtime.GetOrAddSystem<engine::InputSystem>().PushKey(kKeys[index], down);
}

void ScriptedInput::NextSegment(engine::Runtime& runtime) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double roll = unit(rng_);
    if (roll < 0.55) {
        // A walk: one key or a diagonal of two neighbours.
        const int first = static_cast<int>(rng_() % 4);
        // The keys are ordered W, A, S, D, so the next index is a perpendicular key and opposite
        // keys are not paired. For first = 3 the second is 0: D with W.
        const bool diagonal = unit(rng_) < 0.4;
        const int second = (first + 1) % 4;
        for (int k = 0; k < 4; ++k) SetKey(runtime, k, k == first || (diagonal && k == second));
        // Between 0.3 and 4.0 s, which is 18 to 240 frames.
        segmentEnds_ = frame_ + static_cast<long long>((0.3 + 3.7 * unit(rng_)) * kFps);
    } else {
        // Standing still, long enough for the hold areas to fill now and then.
        for (int k = 0; k < 4; ++k) SetKey(runtime, k, false);
        segmentEnds_ = frame_ + static_cast<long long>((0.5 + 5.5 * unit(rng_)) * kFps);
        if (unit(rng_) < 0.3) {
            // A pause lasts at least 30 frames, so the tap is over before the next segment starts.
            tapFramesLeft_ = 3;
            tapX_ = static_cast<float>(unit(rng_) * engine::Screen::width());
            tapY_ = static_cast<float>(unit(rng_) * engine::Screen::height());
        }
    }
}

void ScriptedInput::BeforeFrame(engine::Runtime& runtime, long long frame) {
    frame_ = frame;
    if (frame_ >= segmentEnds_) NextSegment(runtime);
    if (tapFramesLeft_ > 0) {
        auto& input = runtime.GetOrAddSystem<engine::InputSystem>();
        const engine::Vec2 at(tapX_, tapY_);
        // Pressed at 3, held at 2 and lifted at 1, so the button goes up two frames after it went
        // down.
        if (tapFramesLeft_ == 3) {
            input.PushMouseMove(at);
            input.PushMouseButton(engine::MouseButton::Left, true, at);
        } else if (tapFramesLeft_ == 1) {
            input.PushMouseButton(engine::MouseButton::Left, false, at);
        }
        --tapFramesLeft_;
    }
}

void ScriptedInput::Release(engine::Runtime& runtime) {
    for (int k = 0; k < 4; ++k) SetKey(runtime, k, false);
    // A run can end in mid-tap; without this the button would stay down.
    if (tapFramesLeft_ > 0) {
        runtime.GetOrAddSystem<engine::InputSystem>().PushMouseButton(engine::MouseButton::Left, false,
                                                                      engine::Vec2(tapX_, tapY_));
        tapFramesLeft_ = 0;
    }
}

}  // namespace om
