#pragma once
// Marks a camera as post-processed: volumes apply to the main camera only
// while it carries an enabled layer (the build settings switch it).
#include "platform/scene/Component.h"

namespace engine {

class PostProcessLayer : public Component {};

}  // namespace engine
