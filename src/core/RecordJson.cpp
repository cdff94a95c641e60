/*
 * Keeps the log side of reading and writing records: the path to the current value and the lines
 * about values that did not fit.
 */
#include "core/RecordJson.h"

#include "platform/log/Log.h"

std::string JsonReadContext::Path() const {
    std::string out;
    for (const Step& s : path_) {
        if (s.index >= 0) {
            out += '[';
            out += std::to_string(s.index);
            out += ']';
        } else {
            if (!out.empty()) out += '.';
            out += s.key;
        }
    }
    return out;
}

void JsonReadContext::WrongType() {
    ++wrongTypes_;
    // An empty source still counts but logs nothing; trial reads of list elements rely on this.
    if (source_.empty()) return;
    engine::Log::Warn("{}: \"{}\" has a value of the wrong type; the field keeps its previous value", source_,
                      Path());
}

void LogJsonClampedNumber(std::string_view key) {
    engine::Log::Warn("\"{}\" is not a finite number; written as the nearest finite value", key);
}
