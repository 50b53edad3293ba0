#pragma once
// The engine layer's type registration: main (and each test executable) calls one of these
// before anything loads a scene or a template. Each registers the areas below it first and runs
// once; a type whose call was not made is unknown to the loaders, which say so naming the type.
// The bodies are generated from the HH_REGISTER_* lines of each library (cmake/HollowHouse.cmake).

namespace Platform {

void RegisterPlatformTypes(); // every area below (hh_platform)

void RegisterSceneTypes();      // platform/scene, animation, tweening (hh_platform_scene)
void RegisterPhysicsTypes();    // platform/physics (hh_platform_physics)
void RegisterNavigationTypes(); // platform/navigation (hh_platform_navigation)
void RegisterAudioTypes();      // platform/audio (hh_platform_audio)
void RegisterAppTypes();        // platform/app (hh_platform_app)
void RegisterRenderTypes();     // platform/render, ui, input (hh_platform_render)

} // namespace Platform
