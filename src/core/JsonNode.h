#pragma once
// A parsed JSON document for the save file and the configuration assets.
// Floats keep the text they were written with, so a float32 field reads back
// exactly (parsing through double and then narrowing can land one ulp off).
// Parsing never throws; nesting is limited so hostile files cannot exhaust the stack.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonNode {
public:
    enum class Kind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    static constexpr int kMaxDepth = 64;

    // Parses a whole document. On failure `out` is left null and `error` says why.
    static bool Parse(std::string_view text, JsonNode& out, std::string& error);

    Kind kind() const { return kind_; }
    bool IsObject() const { return kind_ == Kind::Object; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsNumber() const {
        return kind_ == Kind::Integer || kind_ == Kind::Unsigned || kind_ == Kind::Float;
    }

    // Object member by key (the last one when a key repeats); null when absent or not an object.
    const JsonNode* Find(std::string_view key) const;
    // Array elements or object member values, in document order.
    const std::vector<JsonNode>& items() const { return items_; }
    // Object keys, parallel to items().
    const std::vector<std::string>& keys() const { return keys_; }

    // Typed reads: false when the node does not hold a value of that type and range.
    bool GetBool(bool& out) const;
    // Integers, and floats with no fractional part.
    bool GetInt64(std::int64_t& out) const;
    bool GetInt32(std::int32_t& out) const;
    // Any finite number that fits a float32 (rounded once, from the written text).
    bool GetFloat(float& out) const;
    bool GetDouble(double& out) const;
    bool GetString(std::string& out) const;
    const std::string& text() const { return text_; }

private:
    friend class JsonDomBuilder;
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    std::int64_t int_ = 0;
    std::uint64_t unsigned_ = 0;
    double double_ = 0.0;
    std::string text_;  // a string's value, or a float's text as written
    std::vector<JsonNode> items_;
    std::vector<std::string> keys_;
};
