/*
 * Sums the base economy from the saved record: Total starts with the wallet and adds Committed for
 * both planets.
 */
#include "levels/EconomyLedger.h"

#include <cmath>

#include "core/DataAssets.h"
#include "core/MiningAreaData.h"
#include "levels/BaseLevelLayout.h"

namespace EconomyLedger {

double Committed(const GameData& data, PlanetType planet) {
    const GameDataMineSettings* mine = nullptr;
    for (const GameDataMineSettings& m : data.GameDataMineVariables.GameDataMineSettings)
        if (m.PlanetType == planet) mine = &m;
    // A planet with no entry in the record has nothing committed.
    if (!mine) return 0.0;
    const BaseLevelLayout& layout = BaseLevelLayout::For(planet);
    double sum = 0.0;
    // Areas are matched by type. An open one counts its price cut to whole units, a locked one
    // what has been paid so far.
    for (const BaseMiningAreaLayout& area : layout.miningAreas)
        for (const MiningAreaControl& control : mine->MiningAreaControls)
            if (control.MiningAreaType == area.MiningAreaType)
                sum += control.isAreaUnlocked ? std::trunc(static_cast<double>(area.areaCost))
                                              : static_cast<double>(control.CurrentPaidValue);
    const MiningAreaData* levels = DataAssets::Get<MiningAreaData>(layout.miningAreaData);
    // Clamped to the table: with 5 entries, a level of 7 counts the first 4 costs, and an empty
    // table counts none.
    const int passed = std::max(
        0, std::min<int>(mine->MiningAreaLevel, static_cast<int>(levels->MininAreaDataVariables.size()) - 1));
    for (int l = 0; l < passed; ++l)
        sum +=
            std::trunc(static_cast<double>(levels->MininAreaDataVariables[static_cast<std::size_t>(l)].Cost));
    sum += static_cast<double>(mine->CurrentValue);
    return sum;
}

double Total(const GameData& data) {
    double sum = static_cast<double>(data.money);
    for (PlanetType planet : {PlanetType::PLANET_1, PlanetType::PLANET_2}) sum += Committed(data, planet);
    return sum;
}

}  // namespace EconomyLedger
