/*
 * Formats the stopwatch's elapsed time into one shared buffer, so the next GetTime call overwrites
 * the text a caller still refers to.
 */
#include "core/Chronometer.h"

#include "core/NumberText.h"

namespace vantro::GameToolkit {

const std::string& Chronometer::GetTime() {
    const std::int64_t ms = ElapsedMilliseconds();
    text_.clear();
    text_.push_back(' ');
    // 3725250 ms gives 1h 2m 5s 250ms; the hours return to 0 after 23.
    NumberText::AppendInt(text_, ms / 3600000 % 24);
    text_.append("h ");
    NumberText::AppendInt(text_, ms / 60000 % 60);
    text_.append("m ");
    NumberText::AppendInt(text_, ms / 1000 % 60);
    text_.append("s ");
    NumberText::AppendInt(text_, ms % 1000);
    text_.append("ms");
    return text_;
}

}  // namespace vantro::GameToolkit
