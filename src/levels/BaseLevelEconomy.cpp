#include "levels/BaseLevelEconomy.h"

#include "base/economy/MineAreaManager.h"
#include "levels/BaseLevelScene.h"

namespace BaseLevelEconomy {

void Build(const BaseLevelContext&) {}

}  // namespace BaseLevelEconomy
