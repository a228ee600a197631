# Helpers that keep every folder's build description small: a folder holds a
# CMakeLists.txt that names its library and what it depends on; sources are
# picked up by glob so adding a file needs no build edit.

# ferrowick_add_folder(dir): the folder's library. The root build file lists
# only folders that exist; one without a build file is an error.
function(ferrowick_add_folder dir)
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    message(FATAL_ERROR "${dir} has no CMakeLists.txt: list a folder once its library has landed")
  endif()
  add_subdirectory(${dir})
endfunction()

# ferrowick_sanitizer_defaults(target): in a sanitizer build (or a fuzzing
# build, which is one too), gives a program the leak checker's suppressions
# and the runtime's defaults (cmake/LsanSuppressions.cpp).
# Every program of the tree calls it, so each carries the one list.
function(ferrowick_sanitizer_defaults target)
  if(FERROWICK_SANITIZE OR FERROWICK_FUZZ)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/LsanSuppressions.cpp)
  endif()
  if(FERROWICK_FUZZ)
    target_compile_definitions(${target} PRIVATE FERROWICK_FUZZ_BUILD)
  endif()
endfunction()

# ferrowick_library(name [PUBLIC deps...] [PRIVATE deps...])
# Builds every *.cpp under the current folder (not sub-folders that have their
# own CMakeLists.txt) into a static library; a folder without one is an error.
# Headers are included as "folder/Header.h" relative to the repository root.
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
    message(FATAL_ERROR "${name}: no sources in ${CMAKE_CURRENT_SOURCE_DIR}")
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

# ferrowick_test(name LIBS libs... [LABELS labels...] [EXTRA_SOURCES files...]
#                [SOURCES files...])
# One GoogleTest executable per test folder, every *.cpp in it; SOURCES:
# these files instead (a folder whose sources also make other programs).
# The name is the folder's (docs/architecture.md): test_ and the folder
# below tests/ with "/" and "-" as "_", source/windows/ shortened to qx_;
# a second program of a folder adds a word. Any other name fails here.
function(ferrowick_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS;EXTRA_SOURCES;SOURCES" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "^source/windows/" "qx_" folder "${rel}")
  string(REGEX REPLACE "[/-]" "_" folder "${folder}")
  if(NOT name MATCHES "^test_${folder}(_[a-z0-9_]+)?$")
    message(FATAL_ERROR "ferrowick_test: the test program of tests/${rel} is test_${folder}, not ${name}")
  endif()
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${srcs} ${ARG_EXTRA_SOURCES})
  ferrowick_sanitizer_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(props)
  if(ARG_LABELS)
    set(props LABELS "${ARG_LABELS}")
  endif()
  # The tests are listed when ctest starts, not right after linking: a
  # listing run beside the rest of a parallel build (a large sanitizer
  # program on a loaded machine) could outlast any fixed limit and stop the
  # build. The limit still scales with the sanitizers' slowdown, as the
  # display tests' timeouts do.
  set(discovery_timeout 60)
  if(FERROWICK_SANITIZE)
    math(EXPR discovery_timeout "${discovery_timeout} * 3")
  endif()
  # One variable a property: the discovered tests' properties are passed on
  # as a flat list, so a "A;B" environment would lose B.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT ${discovery_timeout}
    PROPERTIES ${props} ENVIRONMENT "FERROWICK_UI=headless"
               ENVIRONMENT_MODIFICATION "FERROWICK_TEST_DATA=set:${CMAKE_CURRENT_SOURCE_DIR}/data")
endfunction()

# ferrowick_display_test(name program [TIMEOUT seconds] [LABELS labels...])
# A test program that needs an X display (label gtk): under ctest it runs on
# a private Xvfb server (xvfb-run), without the accessibility bus; without
# xvfb-run it runs as it is and skips what needs a display.
function(ferrowick_display_test name program)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LABELS" ${ARGN})
  find_program(FERROWICK_XVFB_RUN xvfb-run)
  if(FERROWICK_XVFB_RUN)
    add_test(NAME ${name}
             COMMAND ${FERROWICK_XVFB_RUN} -a -s "-screen 0 1920x1080x24" env NO_AT_BRIDGE=1 $<TARGET_FILE:${program}>)
  else()
    add_test(NAME ${name} COMMAND ${program})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  # The sanitizers make a display program two to three times slower, and a
  # program's tests add up under one timeout.
  if(FERROWICK_SANITIZE)
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 3")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "gtk;${ARG_LABELS}")
  # GTK and GLib keep no frame pointers: the leak checker's fast unwinding
  # stops at g_malloc, and no suppression could tell GTK's own leaks from ours.
  if(FERROWICK_SANITIZE)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=fast_unwind_on_malloc=0:malloc_context_size=64")
  endif()
endfunction()

# ferrowick_header_check(target headers...)
# Proves that no back-end header (toolkit, Cairo, Pango, image and font
# libraries, X11) leaks through a header: one unit per header, compiled into
# the test target, includes the header alone and then
# tests/support/BackendFree.h, which fails the build when one came with it.
# A header added to a checked folder is checked as soon as it exists.
function(ferrowick_header_check target)
  set(units)
  foreach(h ${ARGN})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${h})
    string(MAKE_C_IDENTIFIER ${rel} id)
    set(unit ${CMAKE_CURRENT_BINARY_DIR}/headers/${id}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${rel}\"\n#include \"tests/support/BackendFree.h\"\n")
    list(APPEND units ${unit})
  endforeach()
  target_sources(${target} PRIVATE ${units})
endfunction()

# ferrowick_include_check(folders...)
# Fails the build when a header or source under the folders includes a
# header internal to another folder: one whose first line reads
# "// Internal to <folder>: ..." (tools/include-check/IncludeRules.h), or
# opens a namespace or defines members against the tables of
# docs/architecture.md (tools/include-check/NameRules.h), or builds a library
# in a folder without its row there. Runs again whenever a source or a
# CMakeLists.txt under the folders or that document changes; tests and
# benchmarks, which look inside the libraries on purpose, are not among them.
function(ferrowick_include_check)
  set(files)
  foreach(f ${ARGN})
    file(GLOB_RECURSE more CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${f}/*.h ${CMAKE_SOURCE_DIR}/${f}/*.cpp
         ${CMAKE_SOURCE_DIR}/${f}/CMakeLists.txt)
    list(APPEND files ${more})
  endforeach()
  list(APPEND files ${CMAKE_SOURCE_DIR}/docs/architecture.md)
  set(stamp ${CMAKE_BINARY_DIR}/include-check.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ferrowick-include-check ${CMAKE_SOURCE_DIR} ${stamp} ${ARGN}
    DEPENDS ferrowick-include-check ${files}
    COMMENT "Checking the include, namespace and file-prefix rules"
    VERBATIM)
  add_custom_target(include_check ALL DEPENDS ${stamp})
endfunction()

# ferrowick_embed_layouts(target files...)
# Embeds layout files (the text that describes a form's or data module's
# components) in target. A generated source defines
#   void RegisterLayouts_<target>();
# (declared in the generated header "<target>Layouts.h"), which registers each
# file as the named resource "LAYOUT" / root class name. Static libraries drop
# objects nothing refers to, so the program calls it explicitly at start-up.
function(ferrowick_embed_layouts target)
  set(files)
  foreach(f ${ARGN})
    get_filename_component(abs ${f} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND files ${abs})
  endforeach()
  string(MAKE_C_IDENTIFIER ${target} id)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/layouts)
  set(out ${dir}/${target}Layouts.cpp)
  string(REPLACE ";" "|" joined "${files}")
  file(MAKE_DIRECTORY ${dir})
  file(WRITE ${dir}/${target}Layouts.h.tmp
       "// Generated by ferrowick_embed_layouts.\n#pragma once\nvoid RegisterLayouts_${id}();\n")
  configure_file(${dir}/${target}Layouts.h.tmp ${dir}/${target}Layouts.h COPYONLY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DFERROWICK_EMBED_OUT=${out} -DFERROWICK_EMBED_FN=${id}
            "-DFERROWICK_EMBED_FILES=${joined}" -P ${CMAKE_SOURCE_DIR}/cmake/Ferrowick.cmake
    DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/Ferrowick.cmake
    COMMENT "Embedding layouts of ${target}" VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_include_directories(${target} PUBLIC ${dir})
endfunction()

# Script mode (cmake -P) of the above: writes the registration source.
if(CMAKE_SCRIPT_MODE_FILE AND FERROWICK_EMBED_OUT)
  string(REPLACE "|" ";" files "${FERROWICK_EMBED_FILES}")
  set(arrays "")
  set(calls "")
  set(n 0)
  foreach(f ${files})
    file(READ ${f} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
    string(REGEX REPLACE "((0x..,){24})" "\\1\n" hex "${hex}")
    get_filename_component(name ${f} NAME)
    string(APPEND arrays "const unsigned char k${n}[] = {\n${hex}0x00};\n")
    string(APPEND calls "  RegisterLayoutData(k${n}, sizeof k${n} - 1, u\"${name}\");\n")
    math(EXPR n "${n} + 1")
  endforeach()
  file(WRITE ${FERROWICK_EMBED_OUT}.tmp
       "// Generated by ferrowick_embed_layouts.\n#include \"platform/core/Layout.h\"\n\n"
       "namespace {\n${arrays}}  // namespace\n\n"
       "void RegisterLayouts_${FERROWICK_EMBED_FN}() {\n  static bool done = false;\n"
       "  if (done) return;\n  done = true;\n${calls}}\n")
  configure_file(${FERROWICK_EMBED_OUT}.tmp ${FERROWICK_EMBED_OUT} COPYONLY)
endif()

# Fuzzing builds (-DFERROWICK_FUZZ=ON) instrument everything for libFuzzer,
# with the address and undefined-behaviour sanitizers; the targets live in
# tests/fuzz.
if(FERROWICK_FUZZ AND NOT CMAKE_SCRIPT_MODE_FILE)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "FERROWICK_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(fuzz_all)
endif()

# ferrowick_fuzz_group([LIBS libs...] [SOURCES files...] [LABELS labels...])
# The fuzz targets of one folder of tests/fuzz (its build file is this one
# call). Each Fuzz_<name>.cpp of the folder is a target: it defines
# LLVMFuzzerTestOneInput (tests/fuzz/FuzzTarget.h helps) and may define
# LLVMFuzzerInitialize; its seeds are corpus/<name>/, the inputs that once
# broke it regressions/<name>/. Every target links LIBS, SOURCES and
# tests/fuzz/FuzzFiles.cpp.
# With FERROWICK_FUZZ each target is a libFuzzer program
# fuzz_<folder>_<name> (fuzz_<name> when the two are the same word), built
# by the target fuzz_all and run by tests/fuzz/run.sh. Every build makes the
# test program test_fuzz_<folder>, which runs each seed and kept input
# through its target (tests/fuzz/Replay.cpp), so the ordinary tests cover
# them without clang; LABELS label its tests (firebird for a folder whose
# targets need the server).
function(ferrowick_fuzz_group)
  cmake_parse_arguments(ARG "" "" "LIBS;SOURCES;LABELS" ${ARGN})
  get_filename_component(group ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB targets CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Fuzz_*.cpp)
  if(NOT targets)
    message(FATAL_ERROR "ferrowick_fuzz_group: no Fuzz_*.cpp in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  set(support ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzFiles.cpp ${ARG_SOURCES})
  set(replay ${PROJECT_SOURCE_DIR}/tests/fuzz/Replay.cpp ${support})
  foreach(src ${targets})
    get_filename_component(name ${src} NAME_WE)
    string(REGEX REPLACE "^Fuzz_" "" name ${name})
    string(MAKE_C_IDENTIFIER ${name} id)
    if(FERROWICK_FUZZ)
      if(name STREQUAL group)
        set(program fuzz_${name})
      else()
        set(program fuzz_${group}_${name})
      endif()
      add_executable(${program} ${src} ${support})
      ferrowick_sanitizer_defaults(${program})
      target_compile_options(${program} PRIVATE -fsanitize=fuzzer)
      target_link_options(${program} PRIVATE -fsanitize=fuzzer)
      target_link_libraries(${program} PRIVATE ${ARG_LIBS})
      target_include_directories(${program} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
      add_dependencies(fuzz_all ${program})
    endif()
    # The replay program links every target of the folder: each is compiled
    # with its entry points renamed, and registers them by its name.
    # (Included by its path in the tree, so that the wrapper reads the same in
    # every clone and the compiler cache serves them all.)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    set(wrapper ${CMAKE_CURRENT_BINARY_DIR}/replay/Fuzz_${name}.cpp)
    file(GENERATE OUTPUT ${wrapper} CONTENT
"// Generated by ferrowick_fuzz_group: ${rel} in the replay test.
#include \"tests/fuzz/Replay.h\"
extern \"C\" int FuzzInit_${id}(int*, char***) __attribute__((weak));
#define LLVMFuzzerTestOneInput FuzzEntry_${id}
#define LLVMFuzzerInitialize FuzzInit_${id}
#include \"${rel}\"
#undef LLVMFuzzerTestOneInput
#undef LLVMFuzzerInitialize
[[maybe_unused]] static const bool fuzzReplayRegistered = RegisterFuzzTarget(\"${name}\", &FuzzEntry_${id}, &FuzzInit_${id});
")
    list(APPEND replay ${wrapper})
  endforeach()
  # The folder's name in a file of its own, which alone differs between clones.
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/replay/Folder.cpp)
  file(GENERATE OUTPUT ${folder} CONTENT
"// Generated by ferrowick_fuzz_group: the folder of the replayed inputs.
extern const char* const kFuzzFolder;
const char* const kFuzzFolder = \"${CMAKE_CURRENT_SOURCE_DIR}\";
")
  ferrowick_test(test_fuzz_${group} LIBS ${ARG_LIBS} SOURCES ${replay} ${folder} LABELS ${ARG_LABELS})
endfunction()

# ferrowick_embed_resources(<library> <folder>)
# Embeds the resource set resources/<folder>/ (every file below it but
# README*) in a library, the one that first draws from the set: pixel-art
# sources (*.pix, described in resources/README.md) become bitmaps, icons
# and cursors, any other file an RT_RCDATA resource named after the file.
# A generated source defines `void RegisterResources_<folder>()` (declared
# in the generated header "Resources_<folder>.h", <folder> as a C
# identifier), which registers them all with the named-resource registry
# (platform/core/Streams.h) on its first call; the library calls it before
# its first look-up. Built by tools/rescomp.
function(ferrowick_embed_resources library folder)
  set(root ${CMAKE_SOURCE_DIR}/resources/${folder})
  if(NOT IS_DIRECTORY ${root})
    message(FATAL_ERROR "ferrowick_embed_resources: no resource folder resources/${folder}")
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${root}/*)
  list(FILTER files EXCLUDE REGEX "/README[^/]*$")
  list(SORT files)
  string(MAKE_C_IDENTIFIER ${folder} id)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/resources_${library})
  set(out ${dir}/Resources_${id}.cpp)
  file(MAKE_DIRECTORY ${dir})
  file(WRITE ${dir}/Resources_${id}.h.tmp
       "// Generated by ferrowick_embed_resources.\n#pragma once\nvoid RegisterResources_${id}();\n")
  configure_file(${dir}/Resources_${id}.h.tmp ${dir}/Resources_${id}.h COPYONLY)
  add_custom_command(OUTPUT ${out}
    COMMAND ferrowick-rescomp ${out} RegisterResources_${id} ${files}
    DEPENDS ferrowick-rescomp ${files}
    COMMENT "Embedding resources/${folder} in ${library}"
    VERBATIM)
  target_sources(${library} PRIVATE ${out})
  target_include_directories(${library} PRIVATE ${dir})
endfunction()
