# libFuzzer targets (clang only): configure a separate build with
#   -DCMAKE_CXX_COMPILER=clang++ -DTUMBLE_FUZZ=ON
# and build record_fuzz, preferences_fuzz, script_fuzz, side_store_fuzz and make_seeds (tools/run-fuzz
# does).
option(TUMBLE_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(NOT TUMBLE_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "TUMBLE_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

set(TUMBLE_FUZZ_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

# The layers of the game, instrumented for coverage; each fuzzer links only the layers it needs
# (the record fuzzer: the record layer and the engine layer under it; the preference fuzzer also
# the game's settings).
foreach(lib tumble_platform tumble_record tumble_logic tumble_scene tumble_headless)
  target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link ${TUMBLE_FUZZ_FLAGS})
  target_link_options(${lib} INTERFACE -fsanitize=address,undefined)
endforeach()

function(tumble_fuzzer name lib)
  add_executable(${name} ${CMAKE_SOURCE_DIR}/fuzz/${name}.cpp)
  # fuzz/ helpers are reached as "fuzz/..." from the top of the tree.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer ${TUMBLE_FUZZ_FLAGS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer ${TUMBLE_FUZZ_FLAGS})
  target_link_libraries(${name} PRIVATE ${lib})
endfunction()

tumble_fuzzer(record_fuzz tumble_record)
tumble_fuzzer(side_store_fuzz tumble_record)
tumble_fuzzer(preferences_fuzz tumble_logic)
# The script parser checks paths against the managers' tables, so its fuzzer links the game.
tumble_fuzzer(script_fuzz tumble_headless)

add_executable(make_seeds ${CMAKE_SOURCE_DIR}/fuzz/make_seeds.cpp)
target_link_libraries(make_seeds PRIVATE tumble_record)
