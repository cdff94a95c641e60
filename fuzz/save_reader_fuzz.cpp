// Feeds arbitrary bytes to the save-file reader on top of the shipped record.
// Beyond not crashing, hanging or leaking, whatever it accepts must write back
// as text that reads again to exactly the same record.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "core/GameData.h"
#include "core/SaveManager.h"
#include "platform/log/Log.h"

namespace {

const GameData& ShippedDefaults() {
    static const GameData defaults = [] {
        GameData g;
        std::ifstream in(std::string(OM_SOURCE_DIR) + "/assets/config/GameData.json", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string why;
        SaveManager::ReadFromText(text.str(), g, "shipped defaults", why);
        return g;
    }();
    return defaults;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetMinLevel(engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GameData record = ShippedDefaults();
    std::string why;
    if (!SaveManager::ReadFromText(text, record, "fuzz", why)) {
        // Refused input leaves the record exactly as it was.
        static const std::string defaultsText = ShippedDefaults().ToJson();
        if (record.ToJson() != defaultsText) __builtin_trap();
        return 0;
    }
    const std::string written = record.ToJson();
    GameData again;
    if (!SaveManager::ReadFromText(written, again, "fuzz", why)) __builtin_trap();
    if (again.ToJson() != written) __builtin_trap();
    return 0;
}
