# Helpers shared by the source folders.

# The layers' static libraries, highest first (the order a whole-archive link lists them).
set(HH_LAYER_LIBRARIES hh_shell hh_game hh_framework hh_platform_render hh_platform_app hh_platform_audio
  hh_platform_navigation hh_platform_physics hh_platform_scene hh_platform_core)

# hh_library(name DIRS dir... [DEPS target...] [PRIVATE_DEPS target...]): a static library of every
# .cpp under the folders. DEPS are the libraries of ours (and the header-only vocabulary) its
# public headers rely on; PRIVATE_DEPS the third-party libraries only its sources see.
function(hh_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DIRS;DEPS;PRIVATE_DEPS")
  set(srcs "")
  foreach(dir ${arg_DIRS})
    file(GLOB_RECURSE dir_srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND srcs ${dir_srcs})
  endforeach()
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_DEPS} PRIVATE ${arg_PRIVATE_DEPS} hh_warnings)
endfunction()

# Links the game's libraries into target with every object kept, so self-registering types exist.
function(hh_link_whole target)
  # Raw flags rather than LINK_LIBRARY: the libraries also arrive transitively, which that
  # feature refuses. Objects loaded whole here satisfy the later plain mentions.
  target_link_libraries(${target} PRIVATE
    -Wl,--whole-archive ${HH_LAYER_LIBRARIES} -Wl,--no-whole-archive hh_shell)
endfunction()

# hh_test_dir(dir prefix): one GoogleTest executable for the .cpp files of tests/<dir>, every test
# named "<prefix>.<Suite>.<Test>" so one area runs with `ctest -R <prefix>`.
function(hh_test_dir dir prefix)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" exe "test_${dir}")
  add_executable(${exe} ${srcs})
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  hh_link_whole(${exe})
  # Tests may reach past the public headers (SDL events, internal headers): every third-party
  # library's headers are theirs.
  target_link_libraries(${exe} PRIVATE hh_testsupport hh_third_party GTest::gtest GTest::gmock hh_warnings)
  # GoogleTest's assertion macros expand to an if/else, so `if (c) ASSERT_...;` trips this.
  target_compile_options(${exe} PRIVATE -Wno-dangling-else)
  target_compile_definitions(${exe} PRIVATE HH_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${exe} TEST_PREFIX "${prefix}." DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "HH_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
