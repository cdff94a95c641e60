/*
 * Appends JSON tokens to a string the caller owns, and keeps one piece of state between calls:
 * whether the next token needs a comma first. Each value, key and opening bracket asks Separate()
 * for that comma, while an opening bracket or a key clears the flag for what follows it. Nesting
 * is not tracked, so the caller has to pair each Begin with its End and write exactly one value
 * after each key.
 */
#include "core/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {
// Zero is tested first because -0 == 0 holds, so both zeros leave as plain 0. The flag is only
// ever set, not cleared, so one bool can collect the result of many writes.
template <typename T>
T Finite(T v, bool* clamped) {
    if (v == T(0)) return T(0);  // no "-0" in a file: it reads back as a different value
    if (std::isfinite(v)) return v;
    if (clamped) *clamped = true;
    if (std::isnan(v)) return T(0);
    return v > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::lowest();
}
}  // namespace

void JsonWriter::Separate() {
    if (needComma_) out_.push_back(',');
    needComma_ = true;
}

void JsonWriter::BeginObject() {
    Separate();
    out_.push_back('{');
    needComma_ = false;
}

void JsonWriter::EndObject() {
    // No Separate() here: a closing bracket follows the last member directly. Setting the flag
    // afterwards matters for an empty object, whose opening bracket left it false.
    out_.push_back('}');
    needComma_ = true;
}

void JsonWriter::BeginArray() {
    Separate();
    out_.push_back('[');
    needComma_ = false;
}

void JsonWriter::EndArray() {
    out_.push_back(']');
    needComma_ = true;
}

void JsonWriter::Key(std::string_view name) {
    Separate();
    out_.push_back('"');
    out_.append(name);
    out_.append("\":");
    // The value's own Separate() then adds nothing after the colon but sets the flag again, which
    // gives {"a":1,"b":2}.
    needComma_ = false;
}

void JsonWriter::Bool(bool v) {
    Separate();
    out_.append(v ? "true" : "false");
}

void JsonWriter::Int(std::int64_t v) {
    Separate();
    // The longest int64 text is 20 characters, sign included.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
}

void JsonWriter::Float(float v, bool* clamped) {
    Separate();
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, Finite(v, clamped));
    out_.append(buf, r.ptr);
}

void JsonWriter::Double(double v, bool* clamped) {
    Separate();
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, Finite(v, clamped));
    out_.append(buf, r.ptr);
}

void JsonWriter::String(std::string_view v) {
    Separate();
    out_.push_back('"');
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char ch : v) {
        // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and do not pass for control
        // characters below; they are copied unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out_.append("\\\"");
                break;
            case '\\':
                out_.append("\\\\");
                break;
            case '\n':
                out_.append("\\n");
                break;
            case '\r':
                out_.append("\\r");
                break;
            case '\t':
                out_.append("\\t");
                break;
            case '\b':
                out_.append("\\b");
                break;
            case '\f':
                out_.append("\\f");
                break;
            default:
                if (c < 0x20) {
                    out_.append("\\u00");
                    out_.push_back(kHex[c >> 4]);
                    out_.push_back(kHex[c & 15]);
                } else {
                    out_.push_back(ch);
                }
        }
    }
    out_.push_back('"');
}
