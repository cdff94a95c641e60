/*
 * Turns each accepted log line into up to three outputs: an optional callback, an optional file
 * and stderr. They share one settings object, created on first use and guarded by a re-entrant
 * mutex. The callback gets the message as it came; for the other two, unprintable bytes are
 * escaped first and then the rich-text tags are removed or turned into terminal codes. Both tag
 * conversions run on one small scanner, so they agree on what counts as a tag. Failed engine
 * assertions end up here too unless a handler has been installed.
 */
#include "platform/log/Log.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/log/Assert.h"
#include "platform/time/Clock.h"

namespace engine {
namespace {

// Descriptor 2 is stderr, the stream that Write echoes to. An empty NO_COLOR does not count as
// set, and a missing TERM still allows colour.
bool ColourTerminal() {
    if (isatty(2) == 0) return false;
    if (const char* nc = std::getenv("NO_COLOR"); nc && *nc) return false;
    const char* term = std::getenv("TERM");
    return !(term && std::string_view(term) == "dumb");
}

// The mutex is recursive because the sink runs while Write holds it and may log a line itself; a
// plain mutex would deadlock there.
struct LogState {
    std::recursive_mutex mutex;
    LogLevel minLevel = LogLevel::Info;
    Log::Sink sink;
    std::ofstream file;
    std::string filePath;
    bool echo = true;
    // Decided once, when the state is created, so later changes to the environment or to stderr
    // have no effect.
    bool tty = ColourTerminal();
    LogState() {
        if (const char* v = std::getenv("ORBIT_MINERS_LOG"); v && std::string_view(v) == "debug")
            minLevel = LogLevel::Debug;
    }
};

LogState& State() {
    // A function-local static is built on first use and its initialisation is thread-safe, so code
    // running before main can already log.
    static LogState s;
    return s;
}

const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

// ASCII-style comparison, byte by byte. The casts to unsigned char matter because std::tolower is
// undefined for negative values, which bytes above 0x7F can give where char is signed.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

enum class TagKind { None, Color, Bold, Italic, Size };

struct Tag {
    TagKind kind = TagKind::None;
    bool closing = false;
    std::string_view value;
};

// Takes the text between the angle brackets. A result of kind None tells Walk to leave the
// brackets in place as ordinary text. "color" and "size" match in any case, "b" and "i" only in
// lower case.
Tag ParseTag(std::string_view inner) {
    Tag t;
    if (!inner.empty() && inner[0] == '/') {
        t.closing = true;
        inner.remove_prefix(1);
    }
    auto eq = inner.find('=');
    // Without '=' eq is npos, and substr then yields the whole text as the name.
    std::string_view name = inner.substr(0, eq);
    if (eq != std::string_view::npos) t.value = inner.substr(eq + 1);
    // A closing tag carries no value, so "</color=red>" stays text.
    if (t.closing && eq != std::string_view::npos) return {};
    if (EqualsNoCase(name, "color"))
        t.kind = TagKind::Color;
    else if (name == "b")
        t.kind = TagKind::Bold;
    else if (name == "i")
        t.kind = TagKind::Italic;
    else if (EqualsNoCase(name, "size"))
        t.kind = TagKind::Size;
    // <b=1>, <color> without a value: not ours.
    if ((t.kind == TagKind::Bold || t.kind == TagKind::Italic) && eq != std::string_view::npos) return {};
    if ((t.kind == TagKind::Color || t.kind == TagKind::Size) && !t.closing && t.value.empty()) return {};
    return t;
}

// Gives the 24-bit foreground code for a colour value. For example "#ff8000" gives 15*16+15 = 255,
// 8*16+0 = 128 and 0, so the code holds 255;128;0. An unknown name or a bad hex digit leaves the
// white set as the starting value.
std::string AnsiForColor(std::string_view value) {
    struct Named {
        std::string_view name;
        int r, g, b;
    };
    static constexpr Named kNamed[] = {
        {"red", 255, 0, 0},       {"green", 0, 255, 0},      {"blue", 0, 0, 255},
        {"yellow", 255, 235, 4},  {"cyan", 0, 255, 255},     {"magenta", 255, 0, 255},
        {"white", 255, 255, 255}, {"black", 0, 0, 0},        {"orange", 255, 165, 0},
        {"grey", 128, 128, 128},  {"gray", 128, 128, 128},   {"purple", 128, 0, 128},
        {"lime", 0, 255, 0},      {"brown", 165, 42, 42},    {"teal", 0, 128, 128},
        {"navy", 0, 0, 128},      {"silver", 192, 192, 192}, {"maroon", 128, 0, 0},
        {"olive", 128, 128, 0},
    };
    // One quote is dropped at each end, so color="red" works like color=red; the two quotes need
    // not match.
    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) value.remove_prefix(1);
    if (!value.empty() && (value.back() == '"' || value.back() == '\'')) value.remove_suffix(1);
    int r = 255, g = 255, b = 255;
    auto hexDigit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    // Only the six digits after '#' are read, so an alpha part such as the "80" in "#ff000080" is
    // ignored.
    if (value.size() >= 7 && value[0] == '#') {
        int d[6];
        bool ok = true;
        for (int i = 0; i < 6; ++i) ok &= (d[i] = hexDigit(value[static_cast<size_t>(i) + 1])) >= 0;
        if (ok) r = d[0] * 16 + d[1], g = d[2] * 16 + d[3], b = d[4] * 16 + d[5];
    } else {
        for (const auto& n : kNamed)
            if (EqualsNoCase(n.name, value)) r = n.r, g = n.g, b = n.b;
    }
    return fmt::format("\x1b[38;2;{};{};{}m", r, g, b);
}

// Calls onText for plain runs and onTag for recognised tags.
template <typename OnText, typename OnTag>
void Walk(std::string_view text, OnText onText, OnTag onTag) {
    // runStart marks the first character not yet handed to onText. It moves only when a tag is
    // recognised, so unknown brackets remain part of the surrounding run.
    size_t i = 0, runStart = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            auto close = text.find('>', i);
            if (close != std::string_view::npos) {
                Tag t = ParseTag(text.substr(i + 1, close - i - 1));
                if (t.kind != TagKind::None) {
                    onText(text.substr(runStart, i - runStart));
                    onTag(t);
                    i = runStart = close + 1;
                    continue;
                }
            }
        }
        // After a '<' that opens no known tag, only one character is skipped. In "1 < 2 <b>x</b>"
        // the first '<' pairs with the '>' of "<b>" and fails, but the scan still finds "<b>"
        // afterwards.
        ++i;
    }
    onText(text.substr(runStart));
}

// Length of the well-formed UTF-8 sequence at text[i] and its code point; 0 when malformed.
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& cp) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t n = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    // Leads 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms; 0xF5
    // and up would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        cp = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        cp = lead & 0x07u;
    } else {
        return 0;
    }
    // Checked before the continuation bytes are read, so a sequence cut off at the end of the text
    // is malformed rather than read past the end.
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
        // Each continuation byte adds six bits. For E2 82 AC the lead gives 2, then 2*64+2 = 130,
        // then 130*64+44 = 8364, which is U+20AC.
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not text.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

std::string UtcStamp() {
    return Clock::Current().UtcNow().ToIsoString();
}

}  // namespace

std::string Log::EscapeUnprintable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const size_t n = DecodeUtf8(text, i, cp);
        // Covers the C0 controls, DEL and the C1 range 0x80 to 0x9F. Line breaks fall in here as
        // well, so a newline becomes "\x0A" and cannot start a second log line.
        const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
        if (n == 0 || (control && cp != '\t')) {
            // Only the first byte: the rest may start good text again.
            out += fmt::format("\\x{:02X}", static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        out.append(text, i, n);
        i += n;
    }
    return out;
}

std::string Log::StripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    Walk(
        text, [&](std::string_view run) { out += run; }, [](const Tag&) {});
    return out;
}

std::string Log::TagsToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    // Open styles, innermost last: closing one resets and re-applies the rest,
    // so "<color=red>a <b>b</b> c</color>" keeps c red.
    std::vector<std::pair<TagKind, std::string>> open;
    Walk(
        text, [&](std::string_view run) { out += run; },
        [&](const Tag& t) {
            // Size tags are swallowed without a trace, opening and closing alike, and never enter
            // the open list.
            if (t.kind == TagKind::Size) return;  // no size on a terminal
            if (!t.closing) {
                std::string code = t.kind == TagKind::Color  ? AnsiForColor(t.value)
                                   : t.kind == TagKind::Bold ? "\x1b[1m"
                                                             : "\x1b[3m";
                out += code;
                open.emplace_back(t.kind, std::move(code));
                return;
            }
            // Searches from the innermost style outwards, so badly nested tags work: in
            // "<b><color=red>x</b>y" the bold entry is removed and y stays red. A closing tag with
            // no matching opener prints nothing.
            for (size_t k = open.size(); k-- > 0;)
                if (open[k].first == t.kind) {
                    open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
                    out += "\x1b[0m";
                    for (const auto& o : open) out += o.second;
                    return;
                }
        });
    // Styles left open would otherwise colour whatever the terminal prints next.
    if (!open.empty()) out += "\x1b[0m";
    return out;
}

// The lock is held from the level test to the last output, so lines from different threads do not
// interleave. A slow sink therefore holds up other threads that log.
void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (level < s.minLevel) return;
    if (s.sink) s.sink(level, message);
    // Whatever a message quotes (a corrupt file's bytes, a hostile name) reaches the file and
    // the terminal as printable text on one line.
    const std::string safe = EscapeUnprintable(message);
    // Escaping has to come before the tag conversion: an escape byte in the message shows up as
    // "\x1B", while the codes added by TagsToAnsi stay intact. The view now points into safe,
    // which lives until the function returns.
    message = safe;
    std::string plain = StripTags(message);
    if (s.file.is_open()) {
        s.file << UtcStamp() << " [" << LevelName(level) << "] " << plain << '\n';
        // Flushing each line hands it to the system at once, so it survives a later crash of the
        // process.
        s.file.flush();
    }
    if (s.echo) {
        if (s.tty) {
            // Only the level label takes this colour; the reset after it lets the body start in
            // the default style.
            const char* c = level == LogLevel::Error     ? "\x1b[31m"
                            : level == LogLevel::Warning ? "\x1b[33m"
                                                         : "";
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
LogLevel Log::MinLevel() {
    return State().minLevel;
}

// The old file is closed before anything else, even if the new one then fails to open. In that
// case file output is off and FilePath returns an empty string.
bool Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    // Clears error flags left by an earlier failure; otherwise the stream test after opening could
    // be misled.
    s.file.clear();
    s.filePath.clear();
    if (path.empty()) return true;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    // The rename replaces an older ".1", so one previous log is kept. Its error is ignored: if it
    // fails, the open below truncates the existing file.
    if (fs::exists(p, ec)) fs::rename(p, p.string() + ".1", ec);  // keep the previous run's log
    s.file.open(path, std::ios::trunc);
    if (!s.file) {
        std::fprintf(stderr, "[warning] cannot open the log file %s\n", path.c_str());
        return false;
    }
    s.filePath = path;
    return true;
}

std::string Log::FilePath() {
    std::lock_guard lock(State().mutex);
    return State().filePath;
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
// Empty until a handler is installed; AssertFailed tests for that. Setting an empty handler brings
// the logging fallback back.
AssertHandler& Handler() {
    static AssertHandler h;
    return h;
}
}  // namespace

void SetAssertHandler(AssertHandler handler) {
    Handler() = std::move(handler);
}

void AssertFailed(std::string_view expr, std::string_view message, const char* file, int line) {
    if (Handler()) {
        Handler()(expr, message, file, line);
        // An installed handler replaces the log line. If it returns, execution carries on after
        // the failed assertion, so callers must cope with the condition being false.
        return;
    }
    Log::Error("engine assertion failed: {} ({}) at {}:{}", message, expr, file, line);
}

}  // namespace engine
