#pragma once
// Who struck a tree: the pointer's hit circle and the beams strike as the player, the roaming
// cutters as an auto mouse (quieter, and their kills throw fewer, smaller logs).
#include <cstdint>

enum class HitSource : std::int32_t { Player = 0, AutoMouse = 1 };
