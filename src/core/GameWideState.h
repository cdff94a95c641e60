#pragma once
// The game's process-wide state in one place: every cache that outlives a
// scene (the record, the configuration singletons, the named data assets)
// registers its unload here the first time it loads, so one call forgets them
// all and the next access loads the shipped assets again (tests between
// cases, tools that start over). Main thread only.
namespace om {

class GameWideState {
public:
    using Unload = void (*)();
    // Registering the same function again does nothing.
    static void Register(Unload unload);
    // Calls every registered unload, newest first.
    static void UnloadAll();
};

}  // namespace om
