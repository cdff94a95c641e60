/*
 * Forwards level and economy events to the current analytics sink and raises the interstitial
 * request to two sets of listeners. The listeners of OnInterstitialTriggered live in an immutable
 * list behind an atomic shared pointer: Subscribe and Unsubscribe copy the list, edit the copy and
 * swap it in, while Raise walks the list it loaded.
 */
#include "core/TarvikManager.h"

#include "core/GlobalData.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/Interstitial.h"

void TarvikManager::SendPlayerStartsPlayLevel(std::int32_t level) {
    engine::AnalyticsSink::Current().LevelStarted(level);
}
void TarvikManager::SendPlayerCompletesLevel(std::int32_t level) {
    engine::AnalyticsSink::Current().LevelCompleted(level);
}
void TarvikManager::SendPlayerFailsLevel(std::int32_t level) {
    engine::AnalyticsSink::Current().LevelFailed(level);
}

void TarvikManager::EconomyTransaction(std::string_view type, std::int32_t currentLevel, std::int64_t amount,
                                       std::int64_t finalAmount, std::string_view source) {
    engine::AnalyticsSink::Current().Transaction(type, currentLevel, amount, finalAmount, source);
}

TarvikManager::InterstitialEvent TarvikManager::OnInterstitialTriggered;

void TarvikManager::TriggerInterstitial() {
    if (vantro::GlobalData::GameData()->returnToBaseCount < 4) return;
    if (OnInterstitialTriggered.HasListeners()) OnInterstitialTriggered.Raise();
    // The platform's advertising integration listens here.
    engine::Event<>& platform = engine::Interstitial::Requested();
    if (platform) platform.Raise();
}

TarvikManager::InterstitialEvent::Token TarvikManager::InterstitialEvent::Subscribe(
    std::function<void()> listener) {
    // The increment comes first, so the first token is 1; removing a listener does not free its
    // token for reuse.
    const Token token = ++next_;
    auto current = list_.load();
    for (;;) {
        auto updated = std::make_shared<List>(*current);
        updated->push_back({token, listener});
        // A failed exchange reloads current, so the next pass copies the newer list. The listener
        // is copied, not moved, because a retry needs it again.
        if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(updated))))
            return token;
    }
}

void TarvikManager::InterstitialEvent::Unsubscribe(Token token) {
    auto current = list_.load();
    for (;;) {
        auto updated = std::make_shared<List>();
        for (const Entry& e : *current)
            if (e.token != token) updated->push_back(e);
        // Equal sizes mean the token was not in the list, so nothing is swapped.
        if (updated->size() == current->size()) return;
        if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(updated)))) return;
    }
}

bool TarvikManager::InterstitialEvent::HasListeners() const {
    return !list_.load()->empty();
}

void TarvikManager::InterstitialEvent::Raise() const {
    // Holding the pointer keeps the entries alive while a callback subscribes or unsubscribes.
    const auto snapshot = list_.load();
    for (const Entry& e : *snapshot) e.fn();
}
