# The web build (emscripten, WebGL 1): the game, the shared renderer and the browser backend,
# linked into tumble.js + tumble.wasm and put beside the page shell of web/ in
# ${CMAKE_BINARY_DIR}/site, the folder the page is served from. Build with
#   emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel && cmake --build build-web
# (tools/run-web does that and serves the page).
#
# Only emscripten's own JavaScript libraries are used (WebGL, HTML5 events, IDBFS): no port
# that would be downloaded. The JS optimizer of emscripten's -O2/-Os needs the npm package
# acorn, which Debian's emscripten lacks: it is installed with npm into
# ${CMAKE_BINARY_DIR}/node_modules when missing and found through NODE_PATH at link time.

set(TUMBLE_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TUMBLE_WEB_SITE ${CMAKE_BINARY_DIR}/site)

if(NOT CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
  message(WARNING "The web build is meant to be MinSizeRel (the page's size budget); this is ${CMAKE_BUILD_TYPE}")
endif()

# Header-only libraries from the system, seen through a folder that holds only them, so nothing
# else of /usr/include mixes with the emscripten sysroot.
set(TUMBLE_WEB_INCLUDE ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${TUMBLE_WEB_INCLUDE})
foreach(lib glm stb nlohmann)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "/usr/include/${lib} is missing: install libglm-dev libstb-dev nlohmann-json3-dev")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${TUMBLE_WEB_INCLUDE}/${lib} SYMBOLIC)
endforeach()

# acorn for emscripten's JS optimizer.
set(TUMBLE_ACORN_VERSION "8.11.3" CACHE STRING "npm version of acorn for emscripten's JS optimizer")
set(TUMBLE_WEB_NODE_PATH ${CMAKE_BINARY_DIR}/node_modules)
if(NOT EXISTS ${TUMBLE_WEB_NODE_PATH}/acorn/package.json)
  find_program(TUMBLE_NPM npm REQUIRED)
  message(STATUS "Installing acorn ${TUMBLE_ACORN_VERSION} from npm into ${TUMBLE_WEB_NODE_PATH}")
  execute_process(
    COMMAND ${TUMBLE_NPM} install --no-save --no-audit --no-fund --no-package-lock --prefix ${CMAKE_BINARY_DIR}
            acorn@${TUMBLE_ACORN_VERSION}
    RESULT_VARIABLE npm_result OUTPUT_QUIET)
  if(NOT npm_result EQUAL 0 OR NOT EXISTS ${TUMBLE_WEB_NODE_PATH}/acorn/package.json)
    message(FATAL_ERROR "npm could not install acorn ${TUMBLE_ACORN_VERSION} into ${TUMBLE_WEB_NODE_PATH}")
  endif()
endif()

# Flags of every web object: small code (size over speed, link-time optimisation), no
# exceptions (the game has none), and the shim for what this emscripten's libc++ lacks. Its
# coroutines are the experimental ones (platform/coroutine.h picks them), which clang 14 warns
# about on every use.
set(TUMBLE_WEB_COMPILE_OPTIONS -Os -flto -fno-exceptions -Wno-deprecated-experimental-coroutine
    "SHELL:-include ${TUMBLE_WEB_DIR}/compat/libcxx_compat.h")
# On the lowest layer, so every layer above and the program get them.
target_compile_options(tumble_platform PUBLIC ${TUMBLE_WEB_COMPILE_OPTIONS})
target_include_directories(tumble_platform SYSTEM PUBLIC ${TUMBLE_WEB_INCLUDE})

# The font carries only the glyphs the game can show: printable ASCII and whatever the game's
# string literals hold beyond it (tools/glyph_scan.h), unless TUMBLE_FONT_CODEPOINTS is given.
# Any source change re-runs the scan, so a new text never misses its glyphs.
include(${CMAKE_SOURCE_DIR}/cmake/render_assets.cmake)
if(NOT TUMBLE_FONT_CODEPOINTS)
  set(glyph_tool ${CMAKE_BINARY_DIR}/generated/glyph_set)
  if(NOT EXISTS ${glyph_tool} OR ${TUMBLE_WEB_DIR}/tools/glyph_set.cpp IS_NEWER_THAN ${glyph_tool}
     OR ${TUMBLE_WEB_DIR}/tools/glyph_scan.h IS_NEWER_THAN ${glyph_tool})
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
    execute_process(
      COMMAND ${TUMBLE_HOST_CXX} -std=c++17 -O1 ${TUMBLE_WEB_DIR}/tools/glyph_set.cpp -o ${glyph_tool}
      RESULT_VARIABLE glyph_result)
    if(NOT glyph_result EQUAL 0)
      message(FATAL_ERROR "cannot build the glyph scanner with ${TUMBLE_HOST_CXX}")
    endif()
  endif()
  execute_process(COMMAND ${glyph_tool} ${CMAKE_SOURCE_DIR}/src OUTPUT_VARIABLE glyphs
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE glyph_result)
  if(NOT glyph_result EQUAL 0)
    message(FATAL_ERROR "the glyph scanner failed on ${CMAKE_SOURCE_DIR}/src")
  endif()
  message(STATUS "Font glyphs of the web build: ${glyphs}")
  set(TUMBLE_FONT_CODEPOINTS ${glyphs})  # shadows the empty cache entry for this directory
  file(GLOB_RECURSE scanned ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${scanned} ${TUMBLE_WEB_DIR}/tools/glyph_set.cpp
                                                                ${TUMBLE_WEB_DIR}/tools/glyph_scan.h)
endif()
tumble_render_assets(tumble_render)

# The program: the browser backend (this folder's own sources, not tools/ or compat/) over the
# host and the inspect paths (test hooks) of the headless backend, and the renderer.
tumble_layer(tumble_web FOLDERS backends/web SOURCES_FROM backends/web USES tumble_headless tumble_render
             EXECUTABLE)
set_target_properties(tumble_web PROPERTIES
  OUTPUT_NAME tumble
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${TUMBLE_WEB_SITE}
  LINK_DEPENDS ${TUMBLE_WEB_DIR}/pre.js
  # NODE_PATH for the JS optimizer, which runs inside the link step.
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${TUMBLE_WEB_NODE_PATH}")
target_link_options(tumble_web PRIVATE
  -Os -flto
  --pre-js ${TUMBLE_WEB_DIR}/pre.js
  -lidbfs.js
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s MIN_WEBGL_VERSION=1"
  "SHELL:-s MAX_WEBGL_VERSION=1"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=33554432"
  "SHELL:-s MALLOC=emmalloc"
  "SHELL:-s DISABLE_EXCEPTION_CATCHING=1"
  "SHELL:-s SUPPORT_LONGJMP=0"
  "SHELL:-s TEXTDECODER=2"
  "SHELL:-s HTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0"
  "SHELL:-s INCOMING_MODULE_JS_API=[canvas,preRun,instantiateWasm,locateFile,print,printErr,onAbort]"
  "SHELL:-s EXPORTED_FUNCTIONS=[_main]")

# The page shell next to the game.
add_custom_target(tumble_web_shell ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TUMBLE_WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/loader.js
          ${TUMBLE_WEB_SITE}/
  COMMENT "Copying the page shell")
