#pragma once
// Money conservation of the base economy: the wallet, plus what is paid into
// unfinished pay-in pads, plus what finished purchases cost (open areas at
// their price, every mining level passed at its upgrade price), read from the
// progress record. Paying in moves money between these parts and never
// changes the sum; only earning (selling, rewards) and spending elsewhere do.
//
// The pads keep their paid amounts in the record when the jump into space
// raises OnSaveLockedMiningAreaPaidCost and when they are unloaded; read the
// total after that (or outside a base scene) and while no payment runs.
#include "core/GameData.h"

namespace EconomyLedger {
// Wallet + paid-in + spent over every planet with a base layout.
double Total(const GameData& data);
// Paid-in + spent of one planet.
double Committed(const GameData& data, PlanetType planet);
}  // namespace EconomyLedger
