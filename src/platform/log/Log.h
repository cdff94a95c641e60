#pragma once
// Runtime log: levels, stderr and an optional log file. Messages may carry the
// game's rich-text tags (<color=..>, <b>, <i>, <size=..>); they become ANSI
// colour on a terminal and are stripped everywhere else.
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    template <typename... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        if (LogLevel::Debug < MinLevel()) return;  // a dropped line is never formatted
        Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        if (LogLevel::Info < MinLevel()) return;  // a dropped line is never formatted
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Warn(fmt::format_string<A...> f, A&&... a) {
        if (LogLevel::Warning < MinLevel()) return;  // a dropped line is never formatted
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        if (LogLevel::Error < MinLevel()) return;  // a dropped line is never formatted
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    static void Write(LogLevel level, std::string_view message);

    // Lines below this level are dropped (default Info; ORBIT_MINERS_LOG=debug lowers it).
    static void SetMinLevel(LogLevel level);
    static LogLevel MinLevel();
    // Also write every line (tags stripped, UTC time first) to this file; its
    // folder is created, and a log left by the previous run is kept as
    // "<path>.1". Empty closes the file. For the game: Storage::LogFilePath().
    // Returns false (one warning on stderr) when the file cannot be opened.
    static bool SetFile(const std::string& path);
    static std::string FilePath();
    // Tests capture lines here; the sink sees the raw message with its tags.
    // A line the sink logs itself is written too (the lock is re-entrant).
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetSink(Sink sink);
    // Keeps stderr quiet (headless tests) while the sink and file still receive lines.
    static void SetEchoToStderr(bool echo);

    // Rich-text helpers, public so the game's logger and tests can use them.
    // Known tags: <color=name|#rrggbb[aa]>, <b>, <i>, <size=n> and their
    // closing forms; anything else in angle brackets is text. Colour goes to a
    // terminal only (not with NO_COLOR set or TERM=dumb).
    static std::string StripTags(std::string_view text);
    // Bytes that are not printable UTF-8 (malformed sequences, control characters but the tab)
    // become "\xHH"; everything else is kept.
    static std::string EscapeUnprintable(std::string_view text);
    static std::string TagsToAnsi(std::string_view text);
};

}  // namespace engine
