# cmake -DCHECK=<CheckLayers.cmake> -DFIXTURE=<folder> -P CheckLayersTest.cmake: the layering check
# run on a small tree that breaks each rule once must fail and name every file and line, and
# nothing that is allowed.
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -P ${CHECK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(text "${out}${err}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks the layers:\n${text}")
endif()
set(expected
  "platform/core/Leaky.h:5: #include <SDL.h>"
  "platform/core/Leaky.h:6: #include \"game/ghosts/Ghost.h\""
  "framework/player/Motor.cpp:3: #include \"platform/physics/WorldInternal.h\""
  "framework/player/Motor.cpp:4: #include <GLES3/gl3.h>"
  "4 include(s) break the layers")
foreach(line ${expected})
  string(FIND "${text}" "${line}" pos)
  if(pos EQUAL -1)
    message(FATAL_ERROR "the check did not report \"${line}\":\n${text}")
  endif()
endforeach()
message(STATUS "the check names each broken rule:\n${text}")
