# Layers: each library of the game is built from a few folders of src/ and may include only the
# folders of the layers below it. The rule is kept by the compiler, not by review: a layer is
# compiled against its own include root, <build>/layers/<name>, which holds links to exactly the
# folders it may see (and never src/ itself), so a wrong-way include is "No such file or
# directory". Each layer's headers are also run through the preprocessor together
# (<name>_headers), so a header that no source of its own layer includes is held to the same rule.
#
#   tumble_layer(NAME FOLDERS dir... [USES layer...] [SOURCES_FROM dir...] [HEADERS_ONLY]
#                [EXECUTABLE])
#
# FOLDERS  the folders of src/ the layer owns (a nested one such as backends/headless is fine)
# USES     layers it links (and sees)
# SOURCES_FROM  folders whose *.cpp (not recursive) make the target; default: every *.cpp under
#          FOLDERS
# HEADERS_ONLY  record what the layer may see (for the layers above) but build no target
# EXECUTABLE    build an executable instead of a static library
# The top CMakeLists.txt includes this file first and holds the table of layers; this file is
# not one of the extra pieces it reads at its end.

set(TUMBLE_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

# Makes `root` hold a link to src/<dir> for each of `dirs`, and nothing else.
function(_tumble_layer_links root dirs)
  file(MAKE_DIRECTORY ${root})
  set(wanted)
  foreach(dir ${dirs})
    set(link ${root}/${dir})
    list(APPEND wanted ${link})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(IS_SYMLINK ${link})
      file(READ_SYMLINK ${link} target)
      if(target STREQUAL "${CMAKE_SOURCE_DIR}/src/${dir}")
        continue()
      endif()
      file(REMOVE ${link})
    endif()
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${dir} ${link} SYMBOLIC)
  endforeach()
  # Links left from an earlier table are removed: only links, two levels deep, nothing followed.
  file(GLOB present LIST_DIRECTORIES true ${root}/*)
  foreach(entry ${present})
    if(NOT IS_SYMLINK ${entry} AND IS_DIRECTORY ${entry})
      file(GLOB nested LIST_DIRECTORIES true ${entry}/*)
      list(APPEND present ${nested})
    endif()
  endforeach()
  foreach(entry ${present})
    if(IS_SYMLINK ${entry} AND NOT entry IN_LIST wanted)
      file(REMOVE ${entry})
    endif()
  endforeach()
endfunction()

function(tumble_layer name)
  cmake_parse_arguments(L "HEADERS_ONLY;EXECUTABLE" "" "FOLDERS;USES;SOURCES_FROM" ${ARGN})
  set(visible ${L_FOLDERS})
  foreach(dep ${L_USES})
    get_property(dep_visible GLOBAL PROPERTY TUMBLE_LAYER_VISIBLE_${dep})
    if(NOT dep_visible)
      message(FATAL_ERROR "layer ${name}: ${dep} is not a layer defined before it")
    endif()
    list(APPEND visible ${dep_visible})
  endforeach()
  list(REMOVE_DUPLICATES visible)
  set_property(GLOBAL PROPERTY TUMBLE_LAYER_VISIBLE_${name} ${visible})
  # The row as declared, "name|folders|uses" (lists joined by commas, "-" for none), for the
  # check of the README's table (cmake/readme_layers.cmake).
  set(row ${name})
  foreach(part L_FOLDERS L_USES)
    list(JOIN ${part} "," joined)
    if(NOT joined)
      set(joined "-")
    endif()
    string(APPEND row "|${joined}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TUMBLE_LAYERS "${row}")
  set(root ${TUMBLE_LAYER_ROOTS}/${name})
  _tumble_layer_links(${root} "${visible}")
  if(L_HEADERS_ONLY)
    return()
  endif()

  set(sources)
  if(L_SOURCES_FROM)
    foreach(dir ${L_SOURCES_FROM})
      file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
      list(APPEND sources ${found})
    endforeach()
  else()
    foreach(dir ${L_FOLDERS})
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
      list(APPEND sources ${found})
    endforeach()
  endif()
  if(L_EXECUTABLE)
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${root})
    target_link_libraries(${name} PRIVATE ${L_USES})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${L_USES})

  # The layer's headers, all in one translation unit, compiled with the layer's own root.
  set(headers)
  foreach(dir ${L_FOLDERS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/${dir}/*.h)
    list(APPEND headers ${found})
  endforeach()
  if(TUMBLE_LAYER_HEADERS_UNCHECKED)
    list(REMOVE_ITEM headers ${TUMBLE_LAYER_HEADERS_UNCHECKED})
  endif()
  if(headers)
    set(text "// Generated: every header of the layer ${name}, compiled against its own include root.\n")
    foreach(h ${headers})
      string(APPEND text "#include \"${h}\"\n")
    endforeach()
    set(check ${CMAKE_BINARY_DIR}/generated/layers/${name}_headers.cpp)
    file(CONFIGURE OUTPUT ${check} CONTENT "${text}")
    # Only preprocessed (-E, written where the object would go; nothing links it): an include
    # the root cannot satisfy stops there, at a small part of a compile's cost.
    add_library(${name}_headers OBJECT ${check})
    target_link_libraries(${name}_headers PRIVATE ${name})
    target_compile_options(${name}_headers PRIVATE -E)
  endif()
endfunction()
