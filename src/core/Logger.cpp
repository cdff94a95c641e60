/*
 * Builds marked-up log lines by wrapping text in nested tags, and times named tasks through a
 * static map of start times. SetTime() has to come before ShowTimeDifference() for the same name;
 * both report through Log().
 */
#include "core/Logger.h"

#include "platform/log/Log.h"

std::string Logger::Bold(std::string_view str) {
    return "<b>" + std::string(str) + "</b>";
}
std::string Logger::Italic(std::string_view str) {
    return "<i>" + std::string(str) + "</i>";
}
// The tag carries the enum entry's name as it stands in kLogColorEntries, so renaming an entry
// changes the markup.
std::string Logger::Color(std::string_view str, LogColor clr) {
    return "<color=" + std::string(EnumName(clr)) + ">" + std::string(str) + "</color>";
}
std::string Logger::Size(std::string_view str, int size) {
    return "<size=" + std::to_string(size) + ">" + std::string(str) + "</size>";
}

void Logger::Log(std::string_view log, LogColor color, LogStyle style, int size) {
    std::string text(log);
    if (style == LogStyle::Italic)
        text = Italic(text);
    else if (style == LogStyle::Bold)
        text = Bold(text);
    // The style tags are already inside, so the two leading signs are coloured and sized but not
    // bold or italic. The text goes in as an argument, so braces in it are not read as format
    // fields.
    engine::Log::Info("{}", Size(Color("\xE2\x98\xA2\xE2\x98\xA2 " + text, color), size));
}

void Logger::LogError(std::string_view log) {
    engine::Log::Error("\xE2\x8A\x98\xE2\x8A\x98 Error!\t{}", log);
}

void Logger::SetTime(const std::string& name) {
    Log("Task starts: " + name, LogColor::Orange, LogStyle::Normal, 12);
    // Setting the same name again restarts its timer.
    _timesDictionary[name] = engine::DateTime::UtcNow();
}

void Logger::ShowTimeDifference(const std::string& name) {
    const auto it = _timesDictionary.find(name);
    if (it == _timesDictionary.end()) {
        LogError(name + " is not set before!");
        return;
    }
    // The entry stays in the map, so later calls measure from the same start.
    const double seconds = engine::DateTime::UtcNow().SecondsSince(it->second);
    std::string text = "Task finished: " + name + " - Time ";
    NumberText::AppendShortest(text, seconds);
    Log(text, LogColor::Green, LogStyle::Normal, 12);
}
