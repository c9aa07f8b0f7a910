# Turns one shader of this folder into a C++ source that defines its text as the constant
# render::shader::kName (scene_vertex.glsl: kSceneVertex), declared in render/shaders.h. The
# comments are left out, since the GL has no use for them; every line stays where it was, so a
# compiler's line numbers are the file's. Run at build time (cmake/render_assets.cmake):
#   cmake -DIN=NAME.glsl -DOUT=NAME.cpp -P embed.cmake
get_filename_component(name ${IN} NAME_WE)
get_filename_component(file ${IN} NAME)
string(REPLACE "_" ";" words ${name})
set(constant k)
foreach(word ${words})
  string(SUBSTRING ${word} 0 1 first)
  string(SUBSTRING ${word} 1 -1 rest)
  string(TOUPPER ${first} first)
  string(APPEND constant ${first}${rest})
endforeach()
file(READ ${IN} text)
string(REGEX REPLACE "[ \t]*//[^\n]*" "" text "${text}")
if(text MATCHES "\\)glsl\"")
  message(FATAL_ERROR "${IN} holds the raw string's closing delimiter )glsl\"")
endif()
file(WRITE ${OUT} "// Generated from src/render/shaders/${file}: do not edit.\n#include \"render/shaders.h\"\n\n"
                  "namespace render::shader {\nextern const char ${constant}[] = R\"glsl(${text})glsl\";\n}\n")
