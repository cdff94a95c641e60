/*
 * Runs an endless typing and blinking animation on a text label. Start launches one looping
 * routine, which awaits one pass of the text, pauses and begins again. Each wait takes the same
 * token, so cancelling it in OnDestroy ends the inner pass and then the loop.
 */
#include "base/economy/InfoPanelUIEffectController.h"

#include "platform/scene/Wait.h"

void InfoPanelUIEffectController::Start() {
    cancellationTokenSource = std::make_unique<engine::CancellationTokenSource>();
    StartRoutine(WriteTextLoop("SPACE", cancellationTokenSource->Token()));
}

void InfoPanelUIEffectController::OnDestroy() {
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
}

void InfoPanelUIEffectController::SetLabel(const std::string& s) {
    if (engine::Text* t = uiText.Get()) t->text = s;
}

// The text is taken by value because the coroutine outlives the call that started it. With the
// default intervals a cycle lasts 0.5 s of typing, 3 s of blinking and a 1 s pause.
engine::Task InfoPanelUIEffectController::WriteTextLoop(std::string text, engine::CancellationToken token) {
    [[maybe_unused]] int cycles = 0;
    while (!token.IsCancellationRequested()) {
        co_await WriteText(text, token);
        // After a cancelled pass this wait reports false as well, which ends the loop.
        const bool more = co_await engine::Seconds(loopInterval, token);
        if (!more) co_return;
        ++cycles;
    }
}

engine::Task InfoPanelUIEffectController::WriteText(std::string text, engine::CancellationToken token) {
    std::string typed;
    SetLabel(typed);
    for (char c : text) {
        typed.push_back(c);
        SetLabel(typed);
        const bool more = co_await engine::Seconds(letterInterval, token);
        if (!more) co_return;
    }
    // Each round shows the plain word first and ends with the longer text, so that one stays up
    // during the loop's pause.
    for (int i = 0; i < 3; ++i) {
        bool more = co_await engine::Seconds(secondWordInterval, token);
        if (!more) co_return;
        SetLabel(typed);
        more = co_await engine::Seconds(secondWordInterval, token);
        if (!more) co_return;
        SetLabel(typed + "  JUMP");
    }
}
