#pragma once
// Keeps every event in order, for tests.
#include <vector>

#include "platform/services/AnalyticsSink.h"

namespace engine {

class RecordingAnalyticsSink final : public AnalyticsSink {
public:
    void Record(const AnalyticsEvent& event) override { events.push_back(event); }
    void Clear() { events.clear(); }
    std::vector<AnalyticsEvent> events;
};

}  // namespace engine
