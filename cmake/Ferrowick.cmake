# Helpers that keep every folder's build description small: a folder holds a
# CMakeLists.txt that names its library and what it depends on; sources are
# picked up by glob so adding a file needs no build edit.

# ferrowick_add_folder(dir): add_subdirectory when the folder has a build file.
function(ferrowick_add_folder dir)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# ferrowick_library(name [PUBLIC deps...] [PRIVATE deps...])
# Builds every *.cpp under the current folder (not sub-folders that have their
# own CMakeLists.txt) into a static library. Headers are included as
# "folder/Header.h" relative to the repository root.
function(ferrowick_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB subdirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(sub ${subdirs})
    if(IS_DIRECTORY ${sub} AND NOT EXISTS ${sub}/CMakeLists.txt)
      file(GLOB_RECURSE more CONFIGURE_DEPENDS ${sub}/*.cpp)
      list(APPEND srcs ${more})
    endif()
  endforeach()
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT srcs)
    # A folder whose units have not landed yet still gives a library.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "namespace { [[maybe_unused]] int empty_unit; }\n")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_PUBLIC)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC})
  endif()
  if(ARG_PRIVATE)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE})
  endif()
endfunction()

# ferrowick_test(name LIBS libs... [SOURCES_DIR dir] [LABELS labels...])
# One GoogleTest executable per test folder, every *.cpp in it.
function(ferrowick_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS;EXTRA_SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs} ${ARG_EXTRA_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(props)
  if(ARG_LABELS)
    set(props LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ${props} ENVIRONMENT "FERROWICK_UI=headless;FERROWICK_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data")
endfunction()
