/*
 * Checks the alignment after loading, because a number read from the asset may match no anchor.
 */
#include "core/ChronometerSettingsData.h"

#include "platform/log/Log.h"

namespace vantro::GameToolkit {

void ChronometerSettingsData::OnLoaded() {
    const int a = static_cast<int>(textAlignment);
    // The range test relies on the anchors being numbered without gaps from UpperLeft to
    // LowerRight.
    if (a >= static_cast<int>(engine::TextAnchor::UpperLeft) &&
        a <= static_cast<int>(engine::TextAnchor::LowerRight))
        return;
    engine::Log::Error("ChronometerSettingsData: textAlignment {} is not an anchor; using the middle centre",
                       a);
    textAlignment = engine::TextAnchor::MiddleCenter;
}

}  // namespace vantro::GameToolkit
