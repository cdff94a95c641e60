#pragma once
// The interstitial-advert request: the game raises it, an advertising
// integration (none on desktop) may listen. An event only, main thread.
#include "platform/scene/Event.h"

namespace engine {

class Interstitial {
public:
    static Event<>& Requested() {
        static Event<> event;
        return event;
    }
};

}  // namespace engine
