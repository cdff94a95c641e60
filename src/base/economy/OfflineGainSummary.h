#pragma once
// "While you were away": back at the base after a trip, a short card over the
// HUD tells how many pieces the crew mined and how long the player was gone.
// It shows when at least one whole piece was mined, reads the mining
// manager's last offline gain and changes nothing; it
// closes by itself after showSeconds or on a tap.
#include <string>

#include "platform/ui/Text.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

class OfflineGainSummary : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> panel;  // shown while open
    engine::Ref<engine::Text> piecesText;
    engine::Ref<engine::Text> timeText;
    float showSeconds = 4.f;

    bool IsOpen() const { return open_; }
    void Open(double pieces, double seconds);
    void Close();
    // "2h 05m", "12m 30s", "45s".
    static std::string FormatDuration(double seconds);

    void Update() override;

private:
    bool checked_ = false;
    bool open_ = false;
    float openedAt_ = 0.f;
};
