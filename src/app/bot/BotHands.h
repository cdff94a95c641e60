#pragma once
// Everything a driver does to the game goes through here: the stick (a
// gamepad's left stick), pointer presses and keys, pushed into the input
// system as a player's hands would, and written down when recording.
#include "app/bot/InputRecord.h"
#include "platform/input/InputTypes.h"

namespace engine {
class Runtime;
}

namespace om {

class BotHands {
public:
    explicit BotHands(InputRecord* record = nullptr) : record_(record) {}

    // The frame the next pushes belong to.
    void BeginFrame(engine::Runtime& runtime, long long frame);
    // Stick in -1..1 each (+y up); repeated values push nothing.
    void Stick(engine::Vec2 axes);
    void PointerDown(engine::Vec2 screen);
    void PointerUp(engine::Vec2 screen);
    void Key(engine::Key key, bool down);
    // Lets go of the stick and of a held pointer.
    void ReleaseAll();

    bool pointerHeld() const { return pointerHeld_; }
    engine::Vec2 stick() const { return stick_; }

    // Pushes one recorded event (replays).
    void Apply(const InputRecord::Entry& e);

private:
    void Note(InputRecord::Kind kind, engine::Vec2 value, int code = 0, bool down = false);

    engine::Runtime* runtime_ = nullptr;
    InputRecord* record_;
    long long frame_ = 0;
    engine::Vec2 stick_{0.f};
    bool padConnected_ = false;
    bool pointerHeld_ = false;
    engine::Vec2 pointerAt_{0.f};
};

}  // namespace om
