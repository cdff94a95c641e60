/*
 * Start finds the player and places the marker at the saved best height; FixedUpdate then pulls it
 * towards the player's x. _isPanelOpen links the two: it is set once the marker is shown, so a
 * hidden one is never moved.
 */
#include "survivor/HighScoreController.h"

#include "core/GameData.h"
#include "core/GlobalData.h"
#include "core/Helpers.h"
#include "platform/math/Math.h"
#include "platform/scene/Time.h"
#include "platform/ui/Text.h"
#include "survivor/PlayerStateMachine.h"

void HighScoreController::Start() {
    if (auto* player = engine::GameObject::FindObjectOfType<PlayerStateMachine>())
        _player.Reset(player->transform());
    SetHighScoreTexts();
}

void HighScoreController::SetHighScoreTexts() {
    const float best = vantro::GlobalData::GameData()->highScore;
    engine::GameObject* panel = highScorePanel.Get();
    // Written as a negated test so that a NaN best also hides the panel; exactly 25 stays hidden
    // too.
    if (!(best > kMinShownHeight) || !panel) {
        if (panel) panel->SetActive(false);
        return;
    }
    if (engine::Text* t = highScoreText.Get()) t->text = Helpers::GetDesiredText(best, 1, "High Score ", "m");
    engine::Vec3 p = panel->transform()->position();
    p.y = best;
    panel->transform()->SetPosition(p);
    panel->SetActive(true);
    _isPanelOpen = true;
}

void HighScoreController::FixedUpdate() {
    if (!_isPanelOpen) return;
    engine::GameObject* panel = highScorePanel.Get();
    engine::Transform* player = _player.Get();
    if (!panel || !player) return;
    const engine::Vec3 at = panel->transform()->position();
    const engine::Vec3 goal(player->position().x, at.y, at.z);
    // Moves by a fraction, not a fixed speed: a 0.02 s step gives 0.014, so the marker trails the
    // player softly.
    panel->transform()->SetPosition(engine::math::Slerp(at, goal, engine::Time::deltaTime() * 0.7f));
}
