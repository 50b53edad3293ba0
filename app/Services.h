#pragma once
// Which engine services the game runs with (window, renderer, audio, input), in start order.
namespace HollowHouse {
void RegisterServices();
}
