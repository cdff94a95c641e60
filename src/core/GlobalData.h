#pragma once
// Root of the configuration ("GlobalData" asset): the build settings and the
// progress record. The asset names the assets it refers to; they are loaded
// with it and live for the process, so the progress record survives every
// scene change.
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "core/BuildSettingsData.h"
#include "core/GameData.h"

namespace vantro {

class GlobalData {
public:
    static constexpr std::string_view kAssetName = "GlobalData";

    BuildSettingsData* defaultBuildSettings = nullptr;
    BuildSettingsData* androidBuildSettings = nullptr;
    BuildSettingsData* iosBuildSettings = nullptr;
    ::GameData* gameData = nullptr;

    static GlobalData* GetInstance();
    // The progress record.
    static ::GameData* GameData() { return GetInstance()->gameData; }
    static BuildSettingsData* AndroidBuildSettings() { return GetInstance()->androidBuildSettings; }
    static BuildSettingsData* iOSBuildSettings() { return GetInstance()->iosBuildSettings; }
    // The build settings of this build.
    static BuildSettingsData* GetActiveGameSettings() { return GetInstance()->androidBuildSettings; }

    // Forgets everything loaded, the progress record included; the next access
    // starts again from the shipped assets (tests and tools).
    static void Unload() { instance.reset(); }

    static inline std::unique_ptr<GlobalData> instance;

private:
    // The asset itself: names of the assets it refers to.
    struct References {
        std::string defaultBuildSettings;
        std::string androidBuildSettings;
        std::string iosBuildSettings;
        std::string gameData;
        static constexpr auto Fields() {
            return std::make_tuple(RECORD_FIELD(References, defaultBuildSettings),
                                   RECORD_FIELD(References, androidBuildSettings),
                                   RECORD_FIELD(References, iosBuildSettings),
                                   RECORD_FIELD(References, gameData));
        }
    };

    BuildSettingsData* LoadBuildSettings(const std::string& name);

    std::unique_ptr<::GameData> gameDataStore_;
    std::unique_ptr<BuildSettingsData> buildSettingsStore_[3];
};

}  // namespace vantro
