#pragma once
// Which GL context GPU copies of meshes and textures belong to. Meshes and textures are plain
// data that live without GL (headless, tests); the renderer uploads them lazily and tags each
// upload with the context generation. Objects of a destroyed context are never deleted through
// GL (the context took them along), so destruction order between assets and the window is free.
#include <cstdint>

namespace Platform {

class GpuContext {
public:
    // 0 while no render system is installed; a new value for every installed context.
    static uint64_t Generation() { return s_Generation; }
    static bool IsLive(uint64_t generation) { return generation != 0 && generation == s_Generation; }
    static void Begin() { s_Generation = ++s_Counter; }
    static void End() { s_Generation = 0; }

private:
    static inline uint64_t s_Generation = 0;
    static inline uint64_t s_Counter = 0;
};

} // namespace Platform
