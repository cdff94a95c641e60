/*
 * Turns analytics events into JSON and decides which sink receives them. Callers reach a sink
 * through Current(), which hands out the pointer set by Install() or, while that is null, a
 * do-nothing sink created on first use. The pointer is not owned here.
 */
#include "platform/services/AnalyticsSink.h"

namespace engine {
namespace {

class DropSink final : public AnalyticsSink {
public:
    void Record(const AnalyticsEvent&) override {}
};

AnalyticsSink* g_installed = nullptr;

}  // namespace

const char* AnalyticsEvent::KindName(AnalyticsKind kind) {
    switch (kind) {
        case AnalyticsKind::LevelStarted:
            return "level_started";
        case AnalyticsKind::LevelCompleted:
            return "level_completed";
        case AnalyticsKind::LevelFailed:
            return "level_failed";
        case AnalyticsKind::Transaction:
            return "transaction";
    }
    // Reached for a value outside the enumerators; with no default label the compiler can point at
    // a new kind that lacks a name.
    return "unknown";
}

nlohmann::json AnalyticsEvent::ToJson() const {
    nlohmann::json j = {{"event", KindName(kind)}, {"level", level}};
    if (kind == AnalyticsKind::Transaction) {
        j["type"] = type;
        j["amount"] = amount;
        j["finalAmount"] = finalAmount;
        j["source"] = source;
    }
    return j;
}

AnalyticsSink& AnalyticsSink::Current() {
    static DropSink drop;
    return g_installed ? *g_installed : drop;
}

void AnalyticsSink::Install(AnalyticsSink* sink) {
    g_installed = sink;
}

}  // namespace engine
