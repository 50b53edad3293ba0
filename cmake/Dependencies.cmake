# Every library comes from Debian's packages; nothing is downloaded at build time.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Bullet's CMake config references a library Debian does not ship: use pkg-config.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui stb)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2 egl)

find_package(spdlog REQUIRED)
if(HH_TESTS)
  find_package(GTest REQUIRED)
  find_package(benchmark REQUIRED)
endif()

# librecast ships no .pc: find its libraries and headers directly.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
add_library(hh_recast INTERFACE)
foreach(lib DetourTileCache DetourCrowd Detour Recast)
  find_library(RECAST_${lib}_LIBRARY ${lib} REQUIRED)
  target_link_libraries(hh_recast INTERFACE ${RECAST_${lib}_LIBRARY})
endforeach()
target_include_directories(hh_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})

# Header-only: GLM, nlohmann-json, stb (include paths under /usr/include).
find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
find_path(JSON_INCLUDE_DIR nlohmann/json.hpp REQUIRED)
add_library(hh_headers INTERFACE)
target_include_directories(hh_headers SYSTEM INTERFACE ${GLM_INCLUDE_DIR} ${JSON_INCLUDE_DIR} /usr/include/stb)
target_compile_definitions(hh_headers INTERFACE GLM_FORCE_SILENT_WARNINGS GLM_ENABLE_EXPERIMENTAL)

# The ImGui OpenGL3 backend is shipped as source among libimgui-dev's examples; the prebuilt one
# targets desktop GL, so compile it ourselves for GLES 3.
find_file(IMGUI_GL3_BACKEND imgui_impl_opengl3.cpp
  PATHS /usr/share/doc/libimgui-dev/examples/backends NO_DEFAULT_PATH REQUIRED)
add_library(hh_imgui_gl3 STATIC ${IMGUI_GL3_BACKEND})
target_compile_definitions(hh_imgui_gl3 PUBLIC IMGUI_IMPL_OPENGL_ES3)
target_include_directories(hh_imgui_gl3 SYSTEM PUBLIC /usr/include/imgui /usr/include/imgui/backends)
target_link_libraries(hh_imgui_gl3 PUBLIC PkgConfig::IMGUI PkgConfig::GLES)
set_target_properties(hh_imgui_gl3 PROPERTIES POSITION_INDEPENDENT_CODE ON)

# Every third-party library at once, for the tests and benchmarks (which may reach past our public
# headers); the layers link each library PRIVATE in the area that uses it (platform/CMakeLists.txt).
add_library(hh_third_party INTERFACE)
target_link_libraries(hh_third_party INTERFACE
  hh_headers spdlog::spdlog PkgConfig::BULLET hh_recast PkgConfig::SDL2 PkgConfig::OPENAL
  PkgConfig::GLES hh_imgui_gl3 Threads::Threads)
