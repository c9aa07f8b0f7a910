# Assets of the OpenGL ES renderer, and the window programs around it.
#
# tumble_render_assets(TARGET) bakes the interface font at build time into its glyphs' outlines,
# from which the game draws their signed-distance images (src/render/font_bake.cpp with
# glyph_field.cpp, compiled with the host compiler so that a cross build such as the web one can
# use it too), turns each shader of src/render/shaders/ into a C++ string
# constant (src/render/shaders/embed.cmake, run by this CMake) and adds the generated sources to
# TARGET.
set(TUMBLE_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH
    "TrueType font of the interface")
set(TUMBLE_FONT_CODEPOINTS "" CACHE STRING
    "Codepoint ranges baked into the font (e.g. 32-126,8722); empty: ASCII, Latin-1 and a few marks")
# Pixel height and distance range of the baked glyphs; the web build bakes them at the size its
# phone-sized drawing buffer shows text (web.cmake).
set(TUMBLE_FONT_PIXEL_HEIGHT 48 CACHE STRING "Pixel height of the baked glyphs")
set(TUMBLE_FONT_PAD 6 CACHE STRING "Distance range of the baked glyphs, in pixels around each")
find_program(TUMBLE_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH)

function(tumble_render_assets target)
  set(gen_dir ${CMAKE_BINARY_DIR}/generated/render)
  set(tool ${gen_dir}/font_bake)
  set(out ${gen_dir}/font_atlas.cpp)
  set(src ${CMAKE_SOURCE_DIR}/src/render/font_bake.cpp)
  set(codepoints)
  if(TUMBLE_FONT_CODEPOINTS)
    set(codepoints ${TUMBLE_FONT_CODEPOINTS})
  endif()
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${gen_dir}
    COMMAND ${TUMBLE_HOST_CXX} -std=c++17 -O2 -ffp-contract=off -DTUMBLE_FONT_BAKE_TOOL -I${CMAKE_SOURCE_DIR}/src ${src}
            ${CMAKE_SOURCE_DIR}/src/render/glyph_field.cpp -o ${tool}
    COMMAND ${tool} ${TUMBLE_FONT_FILE} ${out} ${TUMBLE_FONT_PIXEL_HEIGHT} ${TUMBLE_FONT_PAD} ${codepoints}
    DEPENDS ${src} ${CMAKE_SOURCE_DIR}/src/render/glyph_field.cpp ${CMAKE_SOURCE_DIR}/src/render/glyph_field.h
            ${TUMBLE_FONT_FILE}
    COMMENT "Baking the interface font"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})

  set(embed ${CMAKE_SOURCE_DIR}/src/render/shaders/embed.cmake)
  file(GLOB shaders CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/render/shaders/*.glsl)
  foreach(shader ${shaders})
    get_filename_component(name ${shader} NAME_WE)
    set(out ${gen_dir}/shaders/${name}.cpp)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${shader} -DOUT=${out} -P ${embed}
      DEPENDS ${shader} ${embed}
      COMMENT "Embedding the shader ${name}"
      VERBATIM)
    target_sources(${target} PRIVATE ${out})
  endforeach()
endfunction()

if(TARGET tumble_desktop)
  tumble_render_assets(tumble_render)
  # The renderer's own checks (motions, meshes, layout) and the window tests run in the test binary.
  if(TARGET tumble_tests)
    target_link_libraries(tumble_tests PRIVATE tumble_desktop)
    target_compile_definitions(tumble_tests PRIVATE TUMBLE_HAS_WINDOW=1 TUMBLE_FONT_FILE="${TUMBLE_FONT_FILE}")
  endif()
  # Frame-time benchmarks of the renderer.
  foreach(bench window_frame_bench)
    if(TARGET ${bench})
      target_link_libraries(${bench} PRIVATE tumble_desktop)
    endif()
  endforeach()
endif()

# The floor for the start-up benchmark: a bare SDL2 + OpenGL ES 2 window.
if(SDL2_FOUND AND GLESV2_FOUND)
  add_executable(bare_window ${CMAKE_SOURCE_DIR}/bench/bare_window.cpp)
  target_link_libraries(bare_window PRIVATE PkgConfig::SDL2 PkgConfig::GLESV2)
endif()
