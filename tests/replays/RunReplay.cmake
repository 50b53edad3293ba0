# cmake -DGAME=<exe> -DREPLAY=<file> -DWORK_DIR=<dir> -DEXPECT="key=value;..." -P RunReplay.cmake
# (-DLAUNCHER=<emulator> runs a cross-built game through it, e.g. qemu-aarch64)
if(NOT SCENE)
  set(SCENE InGame)
endif()
separate_arguments(ARGS)
# Runs the gameplay scene headless with debug keys on the replay (plus -DARGS="..." options),
# then compares each key of the report's "game" object with its expected text (booleans read as
# ON/OFF, numbers as written); a key may be a path into it: "inventory.Backpack.0.item=Medkit".
# The run must log no error.
foreach(var GAME REPLAY WORK_DIR EXPECT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunReplay.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/config)
set(report ${WORK_DIR}/report.json)
execute_process(
  COMMAND ${LAUNCHER} ${GAME} --headless --debug ${ARGS} --scene ${SCENE} --replay ${REPLAY} --report ${report}
          --config-dir ${WORK_DIR}/config --log-level warning
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game exited with ${rc}\n${out}\n${err}")
endif()
if(NOT EXISTS ${report})
  message(FATAL_ERROR "no report was written\n${out}\n${err}")
endif()
file(READ ${report} json)

string(JSON errors GET "${json}" errors)
if(NOT errors EQUAL 0)
  message(FATAL_ERROR "the run logged ${errors} error(s)\n${out}\n${err}")
endif()

foreach(pair IN LISTS EXPECT)
  string(REPLACE "=" ";" kv "${pair}")
  list(GET kv 0 key)
  list(GET kv 1 want)
  string(REPLACE "." ";" path "${key}")
  string(JSON got ERROR_VARIABLE jerr GET "${json}" game ${path})
  if(jerr)
    message(FATAL_ERROR "report has no game.${key}: ${jerr}\n${json}")
  endif()
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "game.${key} is '${got}', expected '${want}'\n${json}")
  endif()
endforeach()
message(STATUS "replay ${REPLAY}: ${EXPECT}")
