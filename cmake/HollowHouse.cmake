# Helpers shared by the source folders.

# hh_library(name dir deps...): a static library of every .cpp under dir. Component types register
# themselves from static initialisers, so executables link these libraries whole (hh_link_whole).
function(hh_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN} PRIVATE hh_warnings)
endfunction()

# Links the game's libraries into target with every object kept, so self-registering types exist.
function(hh_link_whole target)
  # Raw flags rather than LINK_LIBRARY: the libraries also arrive transitively, which that
  # feature refuses. Objects loaded whole here satisfy the later plain mentions.
  target_link_libraries(${target} PRIVATE
    -Wl,--whole-archive hh_shell hh_game hh_framework hh_platform -Wl,--no-whole-archive
    hh_platform_deps)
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
  target_link_libraries(${exe} PRIVATE hh_testsupport GTest::gtest GTest::gmock hh_warnings)
  # GoogleTest's assertion macros expand to an if/else, so `if (c) ASSERT_...;` trips this.
  target_compile_options(${exe} PRIVATE -Wno-dangling-else)
  target_compile_definitions(${exe} PRIVATE HH_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${exe} TEST_PREFIX "${prefix}." DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "HH_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
