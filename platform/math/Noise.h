#pragma once
// Gradient noise for flicker, sway and camera shake. Pure functions of their inputs: the
// permutation table is fixed at compile time, so values match on every machine.

namespace Platform {

class Noise {
public:
    // 2D Perlin noise, 0..1 (0.5 at every integer lattice point), continuous in x and y with a
    // period of 256 on each axis. Non-finite input gives 0.5.
    static float Perlin(float x, float y);
};

} // namespace Platform
