# libFuzzer targets (clang only): configure a separate build with
#   -DCMAKE_CXX_COMPILER=clang++ -DTUMBLE_FUZZ=ON
# and build record_fuzz, preferences_fuzz, script_fuzz and make_seeds (tools/run-fuzz does).
option(TUMBLE_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(NOT TUMBLE_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "TUMBLE_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

set(TUMBLE_FUZZ_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

# The record layer and the engine layer alone, so the record and preference fuzzers build
# without the rest of the game.
file(GLOB TUMBLE_FUZZ_CORE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/platform/*.cpp ${CMAKE_SOURCE_DIR}/src/record/*.cpp)
add_library(tumble_fuzz_core STATIC ${TUMBLE_FUZZ_CORE_SOURCES})
target_include_directories(tumble_fuzz_core PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
target_compile_options(tumble_fuzz_core PRIVATE -fsanitize=fuzzer-no-link ${TUMBLE_FUZZ_FLAGS})
target_link_options(tumble_fuzz_core INTERFACE -fsanitize=address,undefined)
target_link_libraries(tumble_fuzz_core PUBLIC Threads::Threads)

function(tumble_fuzzer name lib)
  add_executable(${name} ${CMAKE_SOURCE_DIR}/fuzz/${name}.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer ${TUMBLE_FUZZ_FLAGS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer ${TUMBLE_FUZZ_FLAGS})
  target_link_libraries(${name} PRIVATE ${lib})
endfunction()

tumble_fuzzer(record_fuzz tumble_fuzz_core)
tumble_fuzzer(preferences_fuzz tumble_fuzz_core)
# The script parser checks paths against the managers' tables, so its fuzzer links the game.
foreach(lib tumble_game tumble_headless)
  target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link ${TUMBLE_FUZZ_FLAGS})
  target_link_options(${lib} INTERFACE -fsanitize=address,undefined)
endforeach()
tumble_fuzzer(script_fuzz tumble_headless)

add_executable(make_seeds ${CMAKE_SOURCE_DIR}/fuzz/make_seeds.cpp)
target_link_libraries(make_seeds PRIVATE tumble_fuzz_core)
