// Feeds arbitrary bytes to the configuration-asset reader, as if each shipped
// asset had been replaced by them: every record type in turn. Beyond not
// crashing, hanging or leaking, whatever a record takes in must write back as
// text that reads again to exactly the same record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/BossData.h"
#include "core/BuildSettingsData.h"
#include "core/ChronometerSettingsData.h"
#include "core/EnemyData.h"
#include "core/GameSettings.h"
#include "core/JsonNode.h"
#include "core/JsonWriter.h"
#include "core/MiningAreaData.h"
#include "core/MoneySettings.h"
#include "core/PlayerIncrementalData.h"
#include "core/RecordJson.h"
#include "core/WeaponData.h"
#include "core/WorkerData.h"
#include "platform/log/Log.h"

namespace {

template <typename T>
std::string Written(const T& record) {
    std::string out;
    JsonWriter w(out);
    WriteJsonRecord(w, record);
    return out;
}

template <typename T>
void ReadInto(const JsonNode& node) {
    T record{};
    JsonReadContext ctx("fuzz");
    if (!ReadJsonRecord(node, record, ctx)) return;
    const std::string written = Written(record);
    JsonNode again;
    std::string error;
    if (!JsonNode::Parse(written, again, error)) __builtin_trap();
    T back{};
    JsonReadContext quiet("fuzz");
    if (!ReadJsonRecord(again, back, quiet)) __builtin_trap();
    if (Written(back) != written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    JsonNode node;
    std::string error;
    if (!JsonNode::Parse(text, node, error)) return 0;
    ReadInto<GameSettings>(node);
    ReadInto<vantro::MoneyKit::MoneySettings>(node);
    ReadInto<vantro::GameToolkit::ChronometerSettingsData>(node);
    ReadInto<WeaponData>(node);
    ReadInto<PlayerIncrementalData>(node);
    ReadInto<WorkerData>(node);
    ReadInto<MiningAreaData>(node);
    ReadInto<BossData>(node);
    ReadInto<EnemyData>(node);
    ReadInto<vantro::BuildSettingsData>(node);
    return 0;
}
