#pragma once
// Where the game's analytics calls go. The game talks to Current(); the app
// installs a JsonLinesAnalyticsSink, tests a RecordingAnalyticsSink; with
// nothing installed the events are dropped. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

enum class AnalyticsKind : std::uint8_t { LevelStarted, LevelCompleted, LevelFailed, Transaction };

struct AnalyticsEvent {
    AnalyticsKind kind = AnalyticsKind::LevelStarted;
    std::int32_t level = 0;
    // Transactions only.
    std::string type;
    std::int64_t amount = 0;
    std::int64_t finalAmount = 0;
    std::string source;

    // "level_started", "level_completed", "level_failed", "transaction".
    static const char* KindName(AnalyticsKind kind);
    // {"event": ..., "level": ...} plus the transaction fields for transactions.
    nlohmann::json ToJson() const;
    bool operator==(const AnalyticsEvent&) const = default;
};

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Record(const AnalyticsEvent& event) = 0;

    void LevelStarted(std::int32_t level) { Record({AnalyticsKind::LevelStarted, level}); }
    void LevelCompleted(std::int32_t level) { Record({AnalyticsKind::LevelCompleted, level}); }
    void LevelFailed(std::int32_t level) { Record({AnalyticsKind::LevelFailed, level}); }
    void Transaction(std::string_view type, std::int32_t level, std::int64_t amount, std::int64_t finalAmount,
                     std::string_view source) {
        Record(
            {AnalyticsKind::Transaction, level, std::string(type), amount, finalAmount, std::string(source)});
    }

    // The installed sink, or one that drops everything.
    static AnalyticsSink& Current();
    // The sink must outlive its installation; nullptr uninstalls.
    static void Install(AnalyticsSink* sink);
};

}  // namespace engine
