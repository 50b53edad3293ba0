#pragma once
// Shared by the fuzz targets: one-time set-up of a headless engine over the real content folder
// (templates, surfaces and databases that fuzzed files refer to resolve), logging silenced, and
// the bytes handed to the game's own readers exactly as a file's bytes would be.
#include "platform/resources/JsonReader.h"
#include "platform/scene/Engine.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Fuzz {

// Once per process: log off, every type registered, physics, navigation, input and silent
// audio installed.
void Init();
// A fresh engine state: every scene unloaded, clock reset, a scene "Fuzz" active.
void ResetScene();
// Runs `frames` frames of 20 ms.
void Step(int frames);

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }
// The bounded reader every loader's file goes through.
inline Platform::JsonResult Read(const uint8_t* data, size_t size) { return Platform::ReadJson(Text(data, size), "fuzz.json"); }

} // namespace Fuzz

// Each target defines this (libFuzzer's entry point; the plain driver calls it too).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
