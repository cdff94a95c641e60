#include "platform/log/Log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <unistd.h>

#include "platform/log/Assert.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel minLevel = LogLevel::Info;
    Log::Sink sink;
    std::ofstream file;
    bool echo = true;
    bool tty = isatty(2) != 0;
    LogState() {
        if (const char* v = std::getenv("ORBIT_MINERS_LOG"); v && std::string_view(v) == "debug")
            minLevel = LogLevel::Debug;
    }
};

LogState& State() {
    static LogState s;
    return s;
}

const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

// Recognised tags; anything else between < and > is left as text.
bool IsTagName(std::string_view name) {
    if (!name.empty() && name[0] == '/') name.remove_prefix(1);
    auto eq = name.find('=');
    if (eq != std::string_view::npos) name = name.substr(0, eq);
    return name == "color" || name == "b" || name == "i" || name == "size";
}

std::string AnsiForColor(std::string_view value) {
    struct Named {
        std::string_view name;
        int r, g, b;
    };
    static constexpr Named kNamed[] = {
        {"red", 255, 0, 0},     {"green", 0, 255, 0},   {"blue", 0, 0, 255},      {"yellow", 255, 235, 4},
        {"cyan", 0, 255, 255},  {"magenta", 255, 0, 255}, {"white", 255, 255, 255}, {"black", 0, 0, 0},
        {"orange", 255, 165, 0}, {"grey", 128, 128, 128}, {"gray", 128, 128, 128},  {"purple", 128, 0, 128},
        {"lime", 0, 255, 0},
    };
    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) value.remove_prefix(1);
    if (!value.empty() && (value.back() == '"' || value.back() == '\'')) value.remove_suffix(1);
    int r = 255, g = 255, b = 255;
    if (!value.empty() && value[0] == '#' && value.size() >= 7) {
        auto hex = [&](size_t i) { return static_cast<int>(std::strtol(std::string(value.substr(i, 2)).c_str(), nullptr, 16)); };
        r = hex(1), g = hex(3), b = hex(5);
    } else {
        for (const auto& n : kNamed)
            if (n.name == value) r = n.r, g = n.g, b = n.b;
    }
    return fmt::format("\x1b[38;2;{};{};{}m", r, g, b);
}

template <typename OnTag>
std::string Transform(std::string_view text, OnTag onTag) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            auto close = text.find('>', i);
            if (close != std::string_view::npos) {
                auto name = text.substr(i + 1, close - i - 1);
                if (IsTagName(name)) {
                    out += onTag(name);
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace

std::string Log::StripTags(std::string_view text) {
    return Transform(text, [](std::string_view) { return std::string(); });
}

std::string Log::TagsToAnsi(std::string_view text) {
    return Transform(text, [](std::string_view tag) -> std::string {
        if (tag.rfind("color=", 0) == 0) return AnsiForColor(tag.substr(6));
        if (tag == "b") return "\x1b[1m";
        if (tag == "i") return "\x1b[3m";
        if (tag == "/b" || tag == "/i" || tag == "/color") return "\x1b[0m";
        return std::string();
    });
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (level < s.minLevel) return;
    if (s.sink) s.sink(level, message);
    std::string plain = StripTags(message);
    if (s.file.is_open()) {
        s.file << '[' << LevelName(level) << "] " << plain << '\n';
        s.file.flush();
    }
    if (s.echo) {
        if (s.tty) {
            const char* c = level == LogLevel::Error ? "\x1b[31m" : level == LogLevel::Warning ? "\x1b[33m" : "";
            std::string body = TagsToAnsi(message);
            std::fprintf(stderr, "%s[%s]\x1b[0m %s\x1b[0m\n", c, LevelName(level), body.c_str());
        } else {
            std::fprintf(stderr, "[%s] %s\n", LevelName(level), plain.c_str());
        }
    }
}

void Log::SetMinLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minLevel = level;
}
LogLevel Log::MinLevel() { return State().minLevel; }

void Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) {
        s.file.open(path, std::ios::app);
        if (!s.file) std::fprintf(stderr, "[warning] cannot open log file %s\n", path.c_str());
    }
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

void Log::SetEchoToStderr(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

namespace {
AssertHandler& Handler() {
    static AssertHandler h;
    return h;
}
}  // namespace

void SetAssertHandler(AssertHandler handler) { Handler() = std::move(handler); }

void AssertFailed(std::string_view expr, std::string_view message, const char* file, int line) {
    if (Handler()) {
        Handler()(expr, message, file, line);
        return;
    }
    Log::Error("engine assertion failed: {} ({}) at {}:{}", message, expr, file, line);
}

}  // namespace engine
