#include "core/Chronometer.h"

#include "core/NumberText.h"

namespace vantro::GameToolkit {

void Chronometer::Start() {
    if (running_) return;
    running_ = true;
    startedAt_ = now();
}

void Chronometer::Stop() {
    if (!running_) return;
    banked_ += now() - startedAt_;
    running_ = false;
}

void Chronometer::Reset() {
    running_ = false;
    banked_ = {};
}

void Chronometer::Restart() {
    banked_ = {};
    running_ = true;
    startedAt_ = now();
}

Chronometer::Clock::duration Chronometer::TimeSpan() {
    return running_ ? banked_ + (now() - startedAt_) : banked_;
}

std::int64_t Chronometer::ElapsedMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(TimeSpan()).count();
}

const std::string& Chronometer::GetTime() {
    const std::int64_t ms = ElapsedMilliseconds();
    text_.clear();
    text_.push_back(' ');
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
