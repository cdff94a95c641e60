#pragma once
// Compact JSON text (no spaces or line breaks), written straight into one string.
// Float32 values get their shortest round-trip text, float64 likewise.
#include <cstdint>
#include <string>
#include <string_view>

class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // Keys are field names: plain identifiers, written without escaping.
    void Key(std::string_view name);

    void Bool(bool v);
    void Int(std::int64_t v);
    // Non-finite numbers have no JSON form: they are written as the nearest
    // finite value (NaN as 0) and `clamped` is set, so the caller can log it.
    void Float(float v, bool* clamped = nullptr);
    void Double(double v, bool* clamped = nullptr);
    void String(std::string_view v);

private:
    void Separate();

    std::string& out_;
    bool needComma_ = false;
};
