# Fails when a source file includes a header of a layer above its own. Run by ctest as
# `cmake -DROOT=<source dir> -P CheckLayers.cmake`. Layers, lowest first:
#   platform -> framework -> game -> shell -> app
# A file may include its own layer and the ones below it; tests/ and bench/ may include anything.
set(layers platform framework game shell app)
set(violations "")
foreach(own_index RANGE 0 3)
  list(GET layers ${own_index} own)
  file(GLOB_RECURSE files "${ROOT}/${own}/*.h" "${ROOT}/${own}/*.cpp")
  math(EXPR first_above "${own_index} + 1")
  set(above "")
  foreach(i RANGE ${first_above} 4)
    list(GET layers ${i} layer)
    list(APPEND above ${layer})
  endforeach()
  list(JOIN above "|" above_pattern)
  foreach(f ${files})
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${above_pattern})/")
    foreach(line ${lines})
      file(RELATIVE_PATH rel "${ROOT}" "${f}")
      string(STRIP "${line}" line)
      list(APPEND violations "${rel}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(violations)
  list(LENGTH violations count)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "${count} include(s) from a lower layer into a higher one "
    "(platform -> framework -> game -> shell -> app; move the code down or pass a value or an "
    "event up instead):\n  ${text}")
endif()
message(STATUS "Layers: every include points down")
