/*
 * Writes analytics events to an append-only text file through a raw descriptor. Record() opens the
 * file on the first event and keeps it open until destruction. The first failure to open or append
 * sets failed_, and later events then return at once for the life of the sink.
 */
#include "platform/services/JsonLinesAnalyticsSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/storage/Storage.h"
#include "platform/time/DateTime.h"

namespace engine {

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink() : file_(Storage::PathInDataDir("analytics.jsonl")) {}

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path file) : file_(std::move(file)) {}

JsonLinesAnalyticsSink::~JsonLinesAnalyticsSink() {
    if (fd_ >= 0) ::close(fd_);
}

void JsonLinesAnalyticsSink::Record(const AnalyticsEvent& event) {
    if (failed_) return;
    if (fd_ < 0) {
        std::error_code ec;
        // ec can be ignored: if the folder is still absent, the open below fails and is logged.
        std::filesystem::create_directories(file_.parent_path(), ec);
        fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            failed_ = true;
            Log::Error("analytics: cannot open {}: {}; events are dropped", file_.string(),
                       std::generic_category().message(errno));
            return;
        }
    }
    nlohmann::json j = {{"time", DateTime::UtcNow().ToIsoString()}};
    j.update(event.ToJson());
    // dump() without an indent adds no line breaks and escapes those inside strings, so an event
    // stays on one line.
    std::string line = j.dump();
    line += '\n';
    ssize_t n;
    do {
        n = ::write(fd_, line.data(), line.size());
    } while (n < 0 && errno == EINTR);
    // The loop repeats only a write that took nothing (EINTR); a partly written line is not
    // continued by a second append.
    if (n != static_cast<ssize_t>(line.size())) {
        failed_ = true;
        Log::Error("analytics: cannot append to {}: {}; events are dropped", file_.string(),
                   n < 0 ? std::generic_category().message(errno) : std::string("short write"));
    }
}

}  // namespace engine
