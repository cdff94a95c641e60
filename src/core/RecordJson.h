#pragma once
// One description of a record's fields serves both writing and reading its JSON.
//
// A record lists its persisted fields, in order, from a static Fields():
//     static constexpr auto Fields() {
//         return std::make_tuple(RECORD_FIELD(BossSaveData, bossType), RECORD_FIELD(BossSaveData,
//         isDefeated));
//     }
// The key is the field's own name. Supported field types: bool, int32, float,
// double, std::string, enumerations (written as their number), colours (as
// {"r","g","b","a"}), nested records,
// std::vector of any of these, and pointers to assets that provide
// JsonAssetId(const T*) and JsonAssetResolve(std::int64_t, T*&) (written as
// {"instanceID": id}, a handle valid only while the process runs).
//
// Reading overwrites in place: a present key replaces its field; a list is
// replaced whole, its entries built from defaults; a nested record is
// overwritten key by key; absent and unknown keys change nothing. A value of
// the wrong type (or a number that names no value of the field's enumeration)
// leaves its field as it was and logs the key's path.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/EnumName.h"
#include "core/JsonNode.h"
#include "core/JsonWriter.h"
#include "platform/math/Math.h"

template <typename T, typename M>
struct RecordField {
    std::string_view name;
    M T::*member;
};

#define RECORD_FIELD(Type, field)              \
    RecordField<Type, decltype(Type::field)> { \
#field, &Type::field                   \
    }

template <typename T>
concept JsonRecord = requires {
    T::Fields();
};

template <typename T>
struct IsStdVector : std::false_type {};
template <typename T, typename A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};

// Where a read is, for log lines such as "WeaponsSettings[2].level".
class JsonReadContext {
public:
    explicit JsonReadContext(std::string_view source) : source_(source) {}
    void PushKey(std::string_view key) { path_.push_back({key, -1}); }
    void PushIndex(std::size_t index) { path_.push_back({{}, static_cast<long>(index)}); }
    void Pop() { path_.pop_back(); }
    std::string Path() const;
    // Logs one line naming the key whose value had the wrong type.
    void WrongType();
    int wrongTypeCount() const { return wrongTypes_; }

private:
    struct Step {
        std::string_view key;
        long index;
    };
    std::string_view source_;
    std::vector<Step> path_;
    int wrongTypes_ = 0;
};

// Logs that a non-finite number had to be written as a finite one.
void LogJsonClampedNumber(std::string_view key);

// ---------------------------------------------------------------- writing

template <typename V>
void WriteJsonValue(JsonWriter& w, const V& v, std::string_view key);

template <JsonRecord R>
void WriteJsonRecord(JsonWriter& w, const R& record) {
    w.BeginObject();
    std::apply(
        [&](const auto&... field) {
            ((w.Key(field.name), WriteJsonValue(w, record.*(field.member), field.name)), ...);
        },
        R::Fields());
    w.EndObject();
}

template <typename V>
void WriteJsonValue(JsonWriter& w, const V& v, std::string_view key) {
    if constexpr (std::is_same_v<V, bool>) {
        w.Bool(v);
    } else if constexpr (std::is_enum_v<V>) {
        w.Int(static_cast<std::int64_t>(v));
    } else if constexpr (std::is_integral_v<V>) {
        w.Int(static_cast<std::int64_t>(v));
    } else if constexpr (std::is_same_v<V, float>) {
        bool clamped = false;
        w.Float(v, &clamped);
        if (clamped) LogJsonClampedNumber(key);
    } else if constexpr (std::is_same_v<V, double>) {
        bool clamped = false;
        w.Double(v, &clamped);
        if (clamped) LogJsonClampedNumber(key);
    } else if constexpr (std::is_same_v<V, std::string>) {
        w.String(v);
    } else if constexpr (std::is_same_v<V, engine::Color>) {
        w.BeginObject();
        static constexpr std::string_view kChannels[] = {"r", "g", "b", "a"};
        for (int i = 0; i < 4; ++i) {
            w.Key(kChannels[i]);
            w.Float(v[i]);
        }
        w.EndObject();
    } else if constexpr (IsStdVector<V>::value) {
        w.BeginArray();
        for (const auto& e : v) WriteJsonValue(w, e, key);
        w.EndArray();
    } else if constexpr (std::is_pointer_v<V>) {
        w.BeginObject();
        w.Key("instanceID");
        w.Int(JsonAssetId(v));
        w.EndObject();
    } else {
        static_assert(JsonRecord<V>, "field type has no JSON form");
        WriteJsonRecord(w, v);
    }
}

// ---------------------------------------------------------------- reading

template <typename V>
bool ReadJsonValue(const JsonNode& n, V& v, JsonReadContext& ctx);

// Overwrites the record key by key. False only when the node is not an object.
template <JsonRecord R>
bool ReadJsonRecord(const JsonNode& n, R& record, JsonReadContext& ctx) {
    if (!n.IsObject()) return false;
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    const JsonNode* child = n.Find(field.name);
                    if (!child) return;
                    ctx.PushKey(field.name);
                    if (!ReadJsonValue(*child, record.*(field.member), ctx)) ctx.WrongType();
                    ctx.Pop();
                }(),
                ...);
        },
        R::Fields());
    return true;
}

template <typename V>
bool ReadJsonValue(const JsonNode& n, V& v, JsonReadContext& ctx) {
    if constexpr (std::is_same_v<V, bool>) {
        return n.GetBool(v);
    } else if constexpr (std::is_enum_v<V>) {
        std::int32_t i = 0;
        if (!n.GetInt32(i)) return false;
        // A number that names no value is as wrong as a text would be.
        if constexpr (NamedEnum<V>)
            if (!IsDefined(static_cast<V>(i))) return false;
        v = static_cast<V>(i);
        return true;
    } else if constexpr (std::is_same_v<V, std::int32_t>) {
        return n.GetInt32(v);
    } else if constexpr (std::is_same_v<V, float>) {
        return n.GetFloat(v);
    } else if constexpr (std::is_same_v<V, double>) {
        return n.GetDouble(v);
    } else if constexpr (std::is_same_v<V, std::string>) {
        return n.GetString(v);
    } else if constexpr (std::is_same_v<V, engine::Color>) {
        if (!n.IsObject()) return false;
        static constexpr std::string_view kChannels[] = {"r", "g", "b", "a"};
        engine::Color c = v;
        for (int i = 0; i < 4; ++i)
            if (const JsonNode* ch = n.Find(kChannels[i]); ch && !ch->GetFloat(c[i])) return false;
        v = c;
        return true;
    } else if constexpr (IsStdVector<V>::value) {
        using E = typename V::value_type;
        if (!n.IsArray()) return false;
        // Every element must have the element's type, or the list stays as it was.
        for (const JsonNode& item : n.items()) {
            if constexpr (JsonRecord<E>) {
                if (!item.IsObject()) return false;
            } else {
                E probe{};
                JsonReadContext quiet(std::string_view{});
                if (!ReadJsonValue(item, probe, quiet)) return false;
            }
        }
        V fresh;
        fresh.reserve(n.items().size());
        for (std::size_t i = 0; i < n.items().size(); ++i) {
            ctx.PushIndex(i);
            ReadJsonValue(n.items()[i], fresh.emplace_back(), ctx);
            ctx.Pop();
        }
        v = std::move(fresh);
        return true;
    } else if constexpr (std::is_pointer_v<V>) {
        if (!n.IsObject()) return false;
        std::int64_t id = 0;
        const JsonNode* idNode = n.Find("instanceID");
        if (idNode && !idNode->GetInt64(id)) return false;
        JsonAssetResolve(id, v);
        return true;
    } else {
        static_assert(JsonRecord<V>, "field type has no JSON form");
        return ReadJsonRecord(n, v, ctx);
    }
}
