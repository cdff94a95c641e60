#pragma once
// Tags the game's objects carry and trigger areas compare against.
#include <string_view>

struct TAGS {
    static constexpr std::string_view PLAYER = "Player";
    static constexpr std::string_view PLANET = "Planet";
};
