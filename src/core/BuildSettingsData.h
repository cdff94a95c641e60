#pragma once
// Per-platform runtime settings: frame rate, post-processing, shadows.
#include <cstdint>
#include <tuple>

#include "core/GameEnums.h"
#include "core/RecordJson.h"

namespace vantro {

class BuildSettingsData {
public:
    std::int32_t frameRate = 60;
    PostProcessStatus postProcessEnabled = PostProcessStatus::Enable;
    // The runtime's shadow quality: 0 none, 1 hard shadows only, 2 all.
    std::int32_t shadowQuality = 2;

    static constexpr auto Fields() {
        return std::make_tuple(RECORD_FIELD(BuildSettingsData, frameRate),
                               RECORD_FIELD(BuildSettingsData, postProcessEnabled),
                               RECORD_FIELD(BuildSettingsData, shadowQuality));
    }
};

}  // namespace vantro
