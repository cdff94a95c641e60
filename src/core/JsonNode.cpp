/*
 * Parses JSON text into a tree of JsonNode values and reads them back with range checks. The
 * library's parser calls the builder once per token; the builder keeps the open containers on a
 * stack and adds each value to the innermost one. The getters return false and leave their output
 * alone when the kind or range does not fit, so callers can preset a default.
 */
#include "core/JsonNode.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

// Builds the tree from the library's event parser, so no exception is ever thrown.
class JsonDomBuilder {
public:
    using json = nlohmann::json;
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    explicit JsonDomBuilder(JsonNode& root) : root_(root) {}

    bool null() { return Add(JsonNode::Kind::Null) != nullptr; }
    bool boolean(bool v) {
        JsonNode* n = Add(JsonNode::Kind::Bool);
        n->bool_ = v;
        return true;
    }
    // The library reports only negative integers here; others come as unsigned, and those too
    // large for 64 bits as floats.
    bool number_integer(number_integer_t v) {
        JsonNode* n = Add(JsonNode::Kind::Integer);
        n->int_ = v;
        return true;
    }
    bool number_unsigned(number_unsigned_t v) {
        JsonNode* n = Add(JsonNode::Kind::Unsigned);
        n->unsigned_ = v;
        return true;
    }
    bool number_float(number_float_t v, const string_t& s) {
        JsonNode* n = Add(JsonNode::Kind::Float);
        n->double_ = v;
        // The source text is kept beside the double so that GetFloat can round from the digits
        // themselves.
        n->text_ = s;
        return true;
    }
    bool string(string_t& s) {
        JsonNode* n = Add(JsonNode::Kind::String);
        n->text_ = std::move(s);
        return true;
    }
    bool binary(binary_t&) { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) { return Open(JsonNode::Kind::Object); }
    bool key(string_t& k) {
        // The key goes in before its value arrives, so keys_[i] and items_[i] belong together once
        // the value is added.
        stack_.back()->keys_.push_back(std::move(k));
        return true;
    }
    bool end_object() {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(JsonNode::Kind::Array); }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        error_ = "at byte " + std::to_string(position) + ": " + e.what();
        // Returning false from a callback stops the parse.
        return false;
    }

    const std::string& error() const { return error_; }

private:
    // Callers fill the returned node at once, since appending the next sibling may move it.
    JsonNode* Add(JsonNode::Kind kind) {
        JsonNode* n;
        if (stack_.empty()) {
            // An empty stack means the top-level value. Strict parsing permits just one, so the
            // root is filled once.
            n = &root_;
        } else {
            n = &stack_.back()->items_.emplace_back();
        }
        n->kind_ = kind;
        return n;
    }
    bool Open(JsonNode::Kind kind) {
        // Checked before adding, so kMaxDepth containers may be open at once and the next is
        // refused. Scalars do not count. The limit also bounds any recursion over the finished
        // tree.
        if (static_cast<int>(stack_.size()) >= JsonNode::kMaxDepth)
            return Fail("nested deeper than " + std::to_string(JsonNode::kMaxDepth) + " levels");
        // Children are appended to the last item, which stays put until the container closes.
        stack_.push_back(Add(kind));
        return true;
    }
    bool Fail(std::string why) {
        error_ = std::move(why);
        return false;
    }

    JsonNode& root_;
    std::vector<JsonNode*> stack_;
    std::string error_;
};

bool JsonNode::Parse(std::string_view text, JsonNode& out, std::string& error) {
    out = JsonNode{};
    JsonDomBuilder builder(out);
    const bool ok =
        nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                  /*strict=*/true, /*ignore_comments=*/false);
    if (!ok) {
        error = builder.error().empty() ? "not valid JSON" : builder.error();
        // Drops the part built before the error, so a failed parse leaves a fresh node rather than
        // half a document.
        out = JsonNode{};
        return false;
    }
    return true;
}

const JsonNode* JsonNode::Find(std::string_view key) const {
    if (kind_ != Kind::Object) return nullptr;
    // Searches from the back so the last of duplicate keys wins: {"a":1,"a":2} gives 2. The
    // pointer refers into this node and is good only while the node is unchanged.
    for (std::size_t i = keys_.size(); i-- > 0;)
        if (keys_[i] == key) return &items_[i];
    return nullptr;
}

bool JsonNode::GetBool(bool& out) const {
    if (kind_ != Kind::Bool) return false;
    out = bool_;
    return true;
}

bool JsonNode::GetInt64(std::int64_t& out) const {
    switch (kind_) {
        case Kind::Integer:
            out = int_;
            return true;
        case Kind::Unsigned:
            // Checked before the cast, which would otherwise turn 9223372036854775808 into a
            // negative number.
            if (unsigned_ > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return false;
            out = static_cast<std::int64_t>(unsigned_);
            return true;
        case Kind::Float:
            // 2^63 is exact in double; anything at or beyond it does not fit.
            if (!std::isfinite(double_) || std::trunc(double_) != double_ ||
                double_ < -9223372036854775808.0 || double_ >= 9223372036854775808.0)
                return false;
            out = static_cast<std::int64_t>(double_);
            return true;
        default:
            return false;
    }
}

bool JsonNode::GetInt32(std::int32_t& out) const {
    std::int64_t v = 0;
    // Range is tested on the wide value, so 2147483648 is refused instead of wrapping.
    if (!GetInt64(v) || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

bool JsonNode::GetFloat(float& out) const {
    switch (kind_) {
        case Kind::Integer:
            out = static_cast<float>(int_);
            return true;
        case Kind::Unsigned:
            // Large integers round to the nearest float: 16777217 becomes 16777216.
            out = static_cast<float>(unsigned_);
            return true;
        case Kind::Float: {
            float f = 0.f;
            // Parses the text straight to float, because going through double can round twice:
            // 1.0000000596046447754 lies just above the midpoint between two floats and gives
            // 1.0000001, but as a double it lands on the midpoint and would then fall to 1.
            const auto [ptr, ec] = std::from_chars(text_.data(), text_.data() + text_.size(), f);
            if (ec == std::errc::result_out_of_range) {
                // Underflow rounds towards zero like any tiny value; overflow does not fit.
                if (!std::isfinite(double_) || std::fabs(double_) > std::numeric_limits<float>::max())
                    return false;
                // from_chars leaves f unset when out of range, so the double supplies the value:
                // 1e-50 becomes 0, while 1e39 was refused above.
                f = static_cast<float>(double_);
            } else if (ec != std::errc{} || ptr != text_.data() + text_.size()) {
                return false;
            }
            if (!std::isfinite(f)) return false;
            // A negative zero ("-0e5", a tiny negative) is plain zero: it would show as "-0".
            out = f == 0.f ? 0.f : f;
            return true;
        }
        default:
            return false;
    }
}

// Uses the parsed double as it is, with no second rounding to avoid. Integers beyond 2^53 may lose
// their last digits.
bool JsonNode::GetDouble(double& out) const {
    switch (kind_) {
        case Kind::Integer:
            out = static_cast<double>(int_);
            return true;
        case Kind::Unsigned:
            out = static_cast<double>(unsigned_);
            return true;
        case Kind::Float:
            if (!std::isfinite(double_)) return false;
            // Drops the sign of a negative zero, as GetFloat does.
            out = double_ == 0.0 ? 0.0 : double_;
            return true;
        default:
            return false;
    }
}

bool JsonNode::GetString(std::string& out) const {
    if (kind_ != Kind::String) return false;
    out = text_;
    return true;
}
