# The phone build's libraries, built from their source releases unpacked under HH_DEPS_DIR
# (docs/android.md lists the versions), giving the same targets cmake/Dependencies.cmake finds
# on Debian, so the layers link the same names on both.
if(NOT HH_DEPS_DIR OR NOT IS_DIRECTORY "${HH_DEPS_DIR}")
  message(FATAL_ERROR "HH_DEPS_DIR must name the folder with the libraries' sources (docs/android.md)")
endif()
find_package(Threads REQUIRED)

function(hh_dep_dir var name)
  if(NOT IS_DIRECTORY "${HH_DEPS_DIR}/${name}")
    message(FATAL_ERROR "${HH_DEPS_DIR}/${name} is missing (docs/android.md)")
  endif()
  set(${var} "${HH_DEPS_DIR}/${name}" PARENT_SCOPE)
endfunction()

# SDL2: its own CMake project; the shared libSDL2.so SDL's activity loads.
hh_dep_dir(SDL_DIR SDL2)
add_subdirectory(${SDL_DIR} ${CMAKE_BINARY_DIR}/deps/SDL2 EXCLUDE_FROM_ALL)
add_library(hh_dep_sdl2 INTERFACE)
target_link_libraries(hh_dep_sdl2 INTERFACE SDL2::SDL2 SDL2::SDL2main)
add_library(PkgConfig::SDL2 ALIAS hh_dep_sdl2)

# Bullet: the three libraries the physics layer uses.
hh_dep_dir(BULLET_DIR bullet3)
set(BUILD_BULLET2_DEMOS OFF CACHE BOOL "" FORCE)
set(BUILD_CPU_DEMOS OFF CACHE BOOL "" FORCE)
set(BUILD_EXTRAS OFF CACHE BOOL "" FORCE)
set(BUILD_UNIT_TESTS OFF CACHE BOOL "" FORCE)
set(BUILD_OPENGL3_DEMOS OFF CACHE BOOL "" FORCE)
set(USE_GRAPHICAL_BENCHMARK OFF CACHE BOOL "" FORCE)
add_subdirectory(${BULLET_DIR} ${CMAKE_BINARY_DIR}/deps/bullet3 EXCLUDE_FROM_ALL)
add_library(hh_dep_bullet INTERFACE)
target_link_libraries(hh_dep_bullet INTERFACE BulletDynamics BulletCollision LinearMath)
target_include_directories(hh_dep_bullet SYSTEM INTERFACE ${BULLET_DIR}/src)
add_library(PkgConfig::BULLET ALIAS hh_dep_bullet)

# OpenAL Soft: AAudio or OpenSL ES output on the phone.
hh_dep_dir(OPENAL_DIR openal-soft)
set(ALSOFT_UTILS OFF CACHE BOOL "" FORCE)
set(ALSOFT_EXAMPLES OFF CACHE BOOL "" FORCE)
set(ALSOFT_TESTS OFF CACHE BOOL "" FORCE)
add_subdirectory(${OPENAL_DIR} ${CMAKE_BINARY_DIR}/deps/openal-soft EXCLUDE_FROM_ALL)
add_library(hh_dep_openal INTERFACE)
target_link_libraries(hh_dep_openal INTERFACE OpenAL::OpenAL)
target_include_directories(hh_dep_openal SYSTEM INTERFACE ${OPENAL_DIR}/include ${OPENAL_DIR}/include/AL)
add_library(PkgConfig::OPENAL ALIAS hh_dep_openal)

# GLES 3 and EGL come with the NDK.
add_library(hh_dep_gles INTERFACE)
target_link_libraries(hh_dep_gles INTERFACE GLESv3 EGL log android)
add_library(PkgConfig::GLES ALIAS hh_dep_gles)

# spdlog with its bundled fmt (the android sink writes to logcat).
hh_dep_dir(SPDLOG_DIR spdlog)
add_subdirectory(${SPDLOG_DIR} ${CMAKE_BINARY_DIR}/deps/spdlog EXCLUDE_FROM_ALL)

# Recast/Detour: the four libraries, headers under a recastnavigation/ prefix like Debian's.
hh_dep_dir(RECAST_DIR recastnavigation)
set(RECASTNAVIGATION_DEMO OFF CACHE BOOL "" FORCE)
set(RECASTNAVIGATION_TESTS OFF CACHE BOOL "" FORCE)
set(RECASTNAVIGATION_EXAMPLES OFF CACHE BOOL "" FORCE)
add_subdirectory(${RECAST_DIR} ${CMAKE_BINARY_DIR}/deps/recastnavigation EXCLUDE_FROM_ALL)
set(HH_RECAST_HEADERS ${CMAKE_BINARY_DIR}/deps/recast-include)
file(MAKE_DIRECTORY ${HH_RECAST_HEADERS}/recastnavigation)
foreach(part Recast Detour DetourCrowd DetourTileCache)
  file(GLOB headers ${RECAST_DIR}/${part}/Include/*.h)
  file(COPY ${headers} DESTINATION ${HH_RECAST_HEADERS}/recastnavigation)
endforeach()
add_library(hh_recast INTERFACE)
target_link_libraries(hh_recast INTERFACE DetourTileCache DetourCrowd Detour Recast)
target_include_directories(hh_recast SYSTEM INTERFACE ${HH_RECAST_HEADERS} ${HH_RECAST_HEADERS}/recastnavigation)

# Header-only: GLM, nlohmann-json, stb.
hh_dep_dir(GLM_DIR glm)
hh_dep_dir(JSON_DIR json)
hh_dep_dir(STB_DIR stb)
add_library(hh_headers INTERFACE)
target_include_directories(hh_headers SYSTEM INTERFACE ${GLM_DIR} ${JSON_DIR}/single_include ${STB_DIR})
target_compile_definitions(hh_headers INTERFACE GLM_FORCE_SILENT_WARNINGS GLM_ENABLE_EXPERIMENTAL)

# Dear ImGui 1.86 and its OpenGL3 backend for GLES 3, compiled from its source release.
hh_dep_dir(IMGUI_DIR imgui)
add_library(hh_imgui_gl3 STATIC
  ${IMGUI_DIR}/imgui.cpp ${IMGUI_DIR}/imgui_draw.cpp ${IMGUI_DIR}/imgui_tables.cpp
  ${IMGUI_DIR}/imgui_widgets.cpp ${IMGUI_DIR}/backends/imgui_impl_opengl3.cpp)
target_compile_definitions(hh_imgui_gl3 PUBLIC IMGUI_IMPL_OPENGL_ES3)
target_include_directories(hh_imgui_gl3 SYSTEM PUBLIC ${IMGUI_DIR} ${IMGUI_DIR}/backends ${STB_DIR})
target_link_libraries(hh_imgui_gl3 PUBLIC hh_dep_gles)
set_target_properties(hh_imgui_gl3 PROPERTIES POSITION_INDEPENDENT_CODE ON)
