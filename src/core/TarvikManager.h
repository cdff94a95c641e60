#pragma once
// The game's one door to the publisher's analytics and advertising service:
// level started / completed / failed, economy transactions, and the
// interstitial-advert request (from the fourth level start on).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class TarvikManager {
public:
    static void SendPlayerStartsPlayLevel(std::int32_t level);
    static void SendPlayerCompletesLevel(std::int32_t level);
    static void SendPlayerFailsLevel(std::int32_t level);
    static void EconomyTransaction(std::string_view type, std::int32_t currentLevel, std::int64_t amount,
                                   std::int64_t finalAmount, std::string_view source);
    // Raises OnInterstitialTriggered once GameData.returnToBaseCount is 4 or more.
    static void TriggerInterstitial();

    // The interstitial request. The advertising integration may subscribe from
    // any thread: the listener list is swapped atomically, and a raise calls
    // the list as it was when the raise began.
    class InterstitialEvent {
    public:
        using Token = std::uint64_t;
        Token Subscribe(std::function<void()> listener);
        void Unsubscribe(Token token);
        bool HasListeners() const;
        void Raise() const;

    private:
        struct Entry {
            Token token;
            std::function<void()> fn;
        };
        using List = std::vector<Entry>;
        std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
        std::atomic<Token> next_{0};
    };
    static InterstitialEvent OnInterstitialTriggered;
};
