# The layering rules the build enforces, run by ctest as `cmake -DROOT=<source dir> -P
# CheckLayers.cmake`; every broken rule is listed as "<file>:<line>: <the include>" and fails the
# run. Layers, lowest first:
#   platform -> framework -> game -> shell -> app
# 1. A file includes its own layer and the ones below it, never one above.
# 2. A public header (any .h not named *Internal.h) includes none of the libraries the platform
#    links privately: SDL, GLES/EGL, Bullet, Recast/Detour, OpenAL, ImGui, stb. Only glm,
#    nlohmann-json and spdlog's fmt are part of our interfaces.
# 3. An internal header (*Internal.h) is included only by the files of its own folder.
# 4. Outside platform/ no file includes those libraries either (they are not linked there); the
#    one exception is the entry point app/main.cpp, which goes through SDL_main.
# tests/ and bench/ may include anything.
set(layers platform framework game shell app)
set(private_libs "SDL|SDL2/|GLES|GLES2/|GLES3/|EGL/|KHR/|GL/|bt[A-Z]|LinearMath/|BulletCollision/|BulletDynamics/|bullet/|Recast|Detour|recastnavigation/|AL/|al\\.h|alc\\.h|efx|imgui|stb")
set(include_prefix "^[ \t]*#[ \t]*include[ \t]*")

set(violations "")
# Appends "<file>:<line>: <text>" for each line of `lines` (found in `file`) to `violations`.
function(hh_report file lines why)
  file(READ "${file}" content)
  file(RELATIVE_PATH rel "${ROOT}" "${file}")
  set(found ${violations})
  foreach(line ${lines})
    string(FIND "${content}" "${line}" pos)
    string(SUBSTRING "${content}" 0 ${pos} before)
    string(REGEX MATCHALL "\n" newlines "${before}")
    list(LENGTH newlines count)
    math(EXPR number "${count} + 1")
    string(STRIP "${line}" text)
    list(APPEND found "${rel}:${number}: ${text}  (${why})")
  endforeach()
  set(violations ${found} PARENT_SCOPE)
endfunction()

foreach(own_index RANGE 0 4)
  list(GET layers ${own_index} own)
  file(GLOB_RECURSE files "${ROOT}/${own}/*.h" "${ROOT}/${own}/*.cpp")
  math(EXPR first_above "${own_index} + 1")
  set(above "")
  if(own_index LESS 4)
    foreach(i RANGE ${first_above} 4)
      list(GET layers ${i} layer)
      list(APPEND above ${layer})
    endforeach()
  endif()
  list(JOIN above "|" above_pattern)
  foreach(f ${files})
    file(RELATIVE_PATH rel "${ROOT}" "${f}")
    get_filename_component(folder "${rel}" DIRECTORY)
    # Rule 1.
    if(above_pattern)
      file(STRINGS "${f}" lines REGEX "${include_prefix}\"(${above_pattern})/")
      if(lines)
        hh_report("${f}" "${lines}" "a layer above ${own}")
      endif()
    endif()
    # Rules 2 and 4.
    set(is_public_header OFF)
    if(f MATCHES "\\.h$" AND NOT f MATCHES "Internal\\.h$")
      set(is_public_header ON)
    endif()
    if(is_public_header OR (NOT own STREQUAL "platform" AND NOT rel STREQUAL "app/main.cpp"))
      file(STRINGS "${f}" lines REGEX "${include_prefix}<(${private_libs})")
      if(lines)
        if(is_public_header)
          hh_report("${f}" "${lines}" "a library linked privately, in a public header: move it to an *Internal.h or name the type opaquely")
        else()
          hh_report("${f}" "${lines}" "a library the platform links privately")
        endif()
      endif()
    endif()
    # Rule 3.
    file(STRINGS "${f}" lines REGEX "${include_prefix}\"[^\"]*Internal\\.h\"")
    set(outside "")
    foreach(line ${lines})
      string(REGEX REPLACE "${include_prefix}\"([^\"]*)\".*" "\\1" header "${line}")
      get_filename_component(header_folder "${header}" DIRECTORY)
      if(NOT header_folder STREQUAL folder)
        list(APPEND outside "${line}")
      endif()
    endforeach()
    if(outside)
      hh_report("${f}" "${outside}" "an internal header of another folder")
    endif()
  endforeach()
endforeach()

if(violations)
  list(LENGTH violations count)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "${count} include(s) break the layers (platform -> framework -> game -> shell "
    "-> app; move the code down or pass a value or an event up; keep third-party headers in the "
    "platform's sources and *Internal.h headers):\n  ${text}")
endif()
message(STATUS "Layers: every include points down, public headers include no private library")
