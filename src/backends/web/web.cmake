# The web build (emscripten, WebGL 1): the game, the shared renderer and the browser backend,
# linked into tumble.js + tumble.wasm (in ${CMAKE_BINARY_DIR}/game) and put together with the page
# shell of web/ by web/tools/site.mjs in ${CMAKE_BINARY_DIR}/site, the folder the page is served
# from (hashed names, icons, manifest, service worker, brotli and gzip copies). Build with
#   emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel && cmake --build build-web
# (tools/run-web does that and serves the page).
#
# Only emscripten's own JavaScript libraries are used (WebGL, HTML5 events, IDBFS): no port
# that would be downloaded. The JS optimizer of emscripten's -O2/-Os needs the npm package
# acorn, and its --closure minifier the npm package google-closure-compiler, both of which
# Debian's emscripten lacks: they are installed with npm into ${CMAKE_BINARY_DIR}/node_modules
# when missing and found through NODE_PATH and EM_CLOSURE_COMPILER at link time.

set(TUMBLE_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TUMBLE_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set(TUMBLE_WEB_GAME ${CMAKE_BINARY_DIR}/game)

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

# acorn for emscripten's JS optimizer, the Closure compiler (of the version this emscripten was
# made with) for its minifier. One npm call installs both: npm removes what a call leaves out.
set(TUMBLE_ACORN_VERSION "8.11.3" CACHE STRING "npm version of acorn for emscripten's JS optimizer")
set(TUMBLE_CLOSURE_VERSION "20220104.0.0" CACHE STRING "npm version of google-closure-compiler for --closure")
set(TUMBLE_WEB_NODE_PATH ${CMAKE_BINARY_DIR}/node_modules)
set(TUMBLE_CLOSURE_COMPILER ${TUMBLE_WEB_NODE_PATH}/.bin/google-closure-compiler)
if(NOT EXISTS ${TUMBLE_WEB_NODE_PATH}/acorn/package.json OR NOT EXISTS ${TUMBLE_CLOSURE_COMPILER})
  find_program(TUMBLE_NPM npm REQUIRED)
  message(STATUS "Installing acorn ${TUMBLE_ACORN_VERSION} and google-closure-compiler ${TUMBLE_CLOSURE_VERSION} "
                 "from npm into ${TUMBLE_WEB_NODE_PATH}")
  execute_process(
    COMMAND ${TUMBLE_NPM} install --no-save --no-audit --no-fund --no-package-lock --prefix ${CMAKE_BINARY_DIR}
            acorn@${TUMBLE_ACORN_VERSION} google-closure-compiler@${TUMBLE_CLOSURE_VERSION}
    RESULT_VARIABLE npm_result OUTPUT_QUIET)
  if(NOT npm_result EQUAL 0 OR NOT EXISTS ${TUMBLE_WEB_NODE_PATH}/acorn/package.json
     OR NOT EXISTS ${TUMBLE_CLOSURE_COMPILER})
    message(FATAL_ERROR "npm could not install acorn and google-closure-compiler into ${TUMBLE_WEB_NODE_PATH}")
  endif()
endif()

# Flags of every web object: the smallest code (-Oz, link-time optimisation), no
# exceptions (the game has none), and the shim for what this emscripten's libc++ lacks. Its
# coroutines are the experimental ones (platform/coroutine.h picks them), which clang 14 warns
# about on every use. No run-time type information: components are told apart by tags of their
# own (platform/object.h), and a dynamic_cast in the game fails this build. libc++'s other
# layout of std::function keeps a small callable such as a lambda of a pointer or two with no
# copy and destroy functions of its own: the page is a program of its own, and no prebuilt
# library it links passes a std::function.
set(TUMBLE_WEB_COMPILE_OPTIONS -Oz -flto -fno-exceptions -fno-rtti -Wno-deprecated-experimental-coroutine
    -D_LIBCPP_ABI_OPTIMIZED_FUNCTION "SHELL:-include ${TUMBLE_WEB_DIR}/compat/libcxx_compat.h")
# On the lowest layer, so every layer above and the program get them.
target_compile_options(tumble_platform PUBLIC ${TUMBLE_WEB_COMPILE_OPTIONS})
target_include_directories(tumble_platform SYSTEM PUBLIC ${TUMBLE_WEB_INCLUDE})

# Glyphs near the size the phone shows them: body text (36 canvas units) is about 28 device
# pixels in a drawing buffer of two device pixels per CSS pixel, titles up to twice that, which
# the distance field scales up cleanly. A line of 30 pixels (an em of 26) keeps the page within
# its budget; under half the atlas of the desktop's 48 pixels.
set(TUMBLE_FONT_PIXEL_HEIGHT 30 CACHE STRING "Pixel height of the baked glyphs")
set(TUMBLE_FONT_PAD 4 CACHE STRING "Distance range of the baked glyphs, in pixels around each")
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
# The test hooks (game values by inspect path, object places) are for the browser test only: the
# page that ships has none, and none of the code that only they reach.
option(TUMBLE_WEB_TEST_HOOKS "Build the web page with its test hooks (the browser test needs them)" OFF)
if(NOT TUMBLE_WEB_TEST_HOOKS)
  get_target_property(web_sources tumble_web SOURCES)
  list(REMOVE_ITEM web_sources ${TUMBLE_WEB_DIR}/test_hooks.cpp)
  set_property(TARGET tumble_web PROPERTY SOURCES ${web_sources})
endif()
set_target_properties(tumble_web PROPERTIES
  OUTPUT_NAME tumble
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${TUMBLE_WEB_GAME}
  LINK_DEPENDS "${TUMBLE_WEB_DIR}/pre.js;${TUMBLE_WEB_DIR}/web_audio.js"
  # The JS optimizer and the minifier run inside the link step.
  CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${TUMBLE_WEB_NODE_PATH};EM_CLOSURE_COMPILER=${TUMBLE_CLOSURE_COMPILER}")
target_link_options(tumble_web PRIVATE
  -Oz -flto
  # Closure's advanced mode renames what it can: the page's own JavaScript names browser
  # interfaces that its externs lack by quoted property (window["localStorage"]).
  "SHELL:--closure 1"
  "SHELL:--pre-js ${TUMBLE_WEB_DIR}/pre.js"
  "SHELL:--pre-js ${TUMBLE_WEB_DIR}/web_audio.js"
  -lidbfs.js
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s MIN_WEBGL_VERSION=1"
  "SHELL:-s MAX_WEBGL_VERSION=1"
  # The renderer uses WebGL 1 itself and no extension (16-bit indices, byte textures) and never
  # asks glGetError: none is enabled on its behalf, no error is tracked in JavaScript, and
  # uniforms are uploaded without pooled temporary arrays.
  "SHELL:-s GL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0"
  "SHELL:-s GL_SUPPORT_SIMPLE_ENABLE_EXTENSIONS=0"
  "SHELL:-s GL_TRACK_ERRORS=0"
  "SHELL:-s GL_POOL_TEMP_BUFFERS=0"
  "SHELL:-s GL_EMULATE_GLES_VERSION_STRING_FORMAT=0"
  "SHELL:-s SUPPORT_ERRNO=0"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=33554432"
  "SHELL:-s MALLOC=emmalloc"
  "SHELL:-s DISABLE_EXCEPTION_CATCHING=1"
  "SHELL:-s SUPPORT_LONGJMP=0"
  "SHELL:-s TEXTDECODER=2"
  "SHELL:-s HTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0"
  "SHELL:-s INCOMING_MODULE_JS_API=[canvas,preRun,instantiateWasm,print,printErr,onAbort]"
  "SHELL:-s EXPORTED_FUNCTIONS=[_main]")

# binaryen's optimizer (Debian's, the one emscripten runs) over the linked program once more,
# pass after pass until they change nothing: a little smaller than emscripten's single run. The
# same WebAssembly features as emscripten's output, so that the page runs where it ran.
find_program(TUMBLE_WASM_OPT wasm-opt REQUIRED NO_CMAKE_FIND_ROOT_PATH)
add_custom_command(TARGET tumble_web POST_BUILD
  COMMAND ${TUMBLE_WASM_OPT} --mvp-features --enable-mutable-globals -Oz --converge
          ${TUMBLE_WEB_GAME}/tumble.wasm -o ${TUMBLE_WEB_GAME}/tumble.wasm
  VERBATIM)

if(TUMBLE_WEB_TEST_HOOKS)
  target_link_options(tumble_web PRIVATE "SHELL:--pre-js ${TUMBLE_WEB_DIR}/test_hooks.js")
  set_property(TARGET tumble_web APPEND PROPERTY LINK_DEPENDS ${TUMBLE_WEB_DIR}/test_hooks.js)
endif()

# The site: the game beside the page shell. brotli and zopfli (Debian's) make the compressed
# copies.
find_program(TUMBLE_WEB_NODE node REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(TUMBLE_BROTLI brotli REQUIRED NO_CMAKE_FIND_ROOT_PATH)
find_program(TUMBLE_ZOPFLI zopfli REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(shell ${CMAKE_SOURCE_DIR}/web)
add_custom_command(
  OUTPUT ${TUMBLE_WEB_SITE}/index.html
  COMMAND ${TUMBLE_WEB_NODE} ${shell}/tools/site.mjs ${TUMBLE_WEB_GAME} ${shell} ${TUMBLE_WEB_SITE}
          ${TUMBLE_CLOSURE_COMPILER}
  DEPENDS tumble_web ${TUMBLE_WEB_GAME}/tumble.js ${shell}/index.html ${shell}/loader.js ${shell}/sw.js
          ${shell}/tools/site.mjs ${shell}/tools/icons.mjs
  COMMENT "Putting the site together"
  VERBATIM)
add_custom_target(tumble_web_site ALL DEPENDS ${TUMBLE_WEB_SITE}/index.html)
