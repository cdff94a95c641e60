#pragma once
// Developer log lines with rich-text markup (colour, size, bold, italic), which
// the runtime's log turns into terminal colour or strips. Also a simple
// per-task timer. Main thread only.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/EnumName.h"
#include "core/NumberText.h"
#include "platform/time/DateTime.h"

enum class LogColor : std::int32_t {
    Red = 0,
    Yellow = 1,
    Blue = 2,
    Orange = 3,
    Black = 4,
    White = 5,
    Green = 6
};
inline constexpr EnumEntry<LogColor> kLogColorEntries[] = {
    {LogColor::Red, "Red"},       {LogColor::Yellow, "Yellow"}, {LogColor::Blue, "Blue"},
    {LogColor::Orange, "Orange"}, {LogColor::Black, "Black"},   {LogColor::White, "White"},
    {LogColor::Green, "Green"},
};
constexpr std::span<const EnumEntry<LogColor>> EnumEntries(LogColor) {
    return kLogColorEntries;
}

enum class LogStyle : std::int32_t { Normal = 0, Bold = 1, Italic = 2 };
inline constexpr EnumEntry<LogStyle> kLogStyleEntries[] = {
    {LogStyle::Normal, "Normal"},
    {LogStyle::Bold, "Bold"},
    {LogStyle::Italic, "Italic"},
};
constexpr std::span<const EnumEntry<LogStyle>> EnumEntries(LogStyle) {
    return kLogStyleEntries;
}

class Logger {
public:
    // Writes "<size=S><color=C>☢☢ text</color></size>" as information; the text
    // is wrapped in <b> or <i> first for those styles.
    static void Log(std::string_view log, LogColor color = LogColor::White, LogStyle style = LogStyle::Normal,
                    int size = 12);
    // Numbers and other values are written in their plain text.
    template <typename V>
    requires(!std::is_convertible_v<const V&, std::string_view>) static void Log(
        const V& log, LogColor color = LogColor::White, LogStyle style = LogStyle::Normal, int size = 12) {
        std::string text;
        if constexpr (std::is_floating_point_v<V>)
            NumberText::AppendShortest(text, log);
        else if constexpr (std::is_enum_v<V>)
            text = EnumName(log);
        else
            text = std::to_string(log);
        Log(std::string_view(text), color, style, size);
    }
    // Writes "⊘⊘ Error!\t" + log as an error.
    static void LogError(std::string_view log);

    // Logs the start of a task and remembers the time under its name.
    static void SetTime(const std::string& name);
    // Logs the seconds since SetTime(name), or an error when it was never set.
    static void ShowTimeDifference(const std::string& name);

    static std::string Bold(std::string_view str);
    static std::string Italic(std::string_view str);
    static std::string Color(std::string_view str, LogColor clr);
    static std::string Size(std::string_view str, int size);

private:
    static inline std::map<std::string, engine::DateTime, std::less<>> _timesDictionary;
};
