#pragma once
// Appends one JSON object per event to a file in the data directory:
//   {"time":"2024-01-01T00:00:00.000Z","event":"transaction","level":3,...}
// Each line goes out in one append, so a crash can cut off at most the last
// line; readers skip a line that does not parse. A file that cannot be opened
// logs one error and the sink then drops events.
#include <filesystem>

#include "platform/services/AnalyticsSink.h"

namespace engine {

class JsonLinesAnalyticsSink final : public AnalyticsSink {
public:
    // Default: Storage::PathInDataDir("analytics.jsonl"), resolved now.
    JsonLinesAnalyticsSink();
    explicit JsonLinesAnalyticsSink(std::filesystem::path file);
    ~JsonLinesAnalyticsSink() override;
    JsonLinesAnalyticsSink(const JsonLinesAnalyticsSink&) = delete;
    JsonLinesAnalyticsSink& operator=(const JsonLinesAnalyticsSink&) = delete;

    void Record(const AnalyticsEvent& event) override;
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    int fd_ = -1;
    bool failed_ = false;
};

}  // namespace engine
