# The layer graph (cmake/layers.txt, which scripts/check_layers.sh reads too):
# BREVORA_LAYER_LINE_<folder, "/" as "+"> is what a layer folder's code may
# use. A layer declares BELOW and LIBS only among those (the configure fails
# otherwise), so the graph is written once, in the table.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/layers.txt brevora_table_lines)
set(brevora_entries "")
set(brevora_entry "")
foreach(line IN LISTS brevora_table_lines)
  if(line MATCHES "^#" OR line MATCHES "^[ \t]*$")
    continue()
  elseif(line MATCHES "^ ")
    string(APPEND brevora_entry "${line}")
  else()
    list(APPEND brevora_entries "${brevora_entry}")
    set(brevora_entry "${line}")
  endif()
endforeach()
list(APPEND brevora_entries "${brevora_entry}")
foreach(entry IN LISTS brevora_entries)
  if(NOT entry MATCHES "^(let|layer) ([^:]+):(.*)$")
    continue()
  endif()
  set(kind ${CMAKE_MATCH_1})
  set(name ${CMAKE_MATCH_2})
  separate_arguments(words UNIX_COMMAND "${CMAKE_MATCH_3}")
  set(value "")
  foreach(word IN LISTS words)
    if(word MATCHES "^\\$(.+)$")
      list(APPEND value ${BREVORA_TABLE_NAME_${CMAKE_MATCH_1}})
    else()
      list(APPEND value ${word})
    endif()
  endforeach()
  if(kind STREQUAL "let")
    set(BREVORA_TABLE_NAME_${name} ${value})
  else()
    string(REPLACE "/" "+" id "${name}")
    set(BREVORA_LAYER_LINE_${id} ${value} CACHE INTERNAL "")
    set(BREVORA_LAYER_KNOWN_${id} ON CACHE INTERNAL "")
  endif()
endforeach()

# Fails the configure when <target> (a layer of the folder being configured)
# uses a layer that its folder's line in cmake/layers.txt does not name.
function(brevora_check_layer target)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "+" id "${folder}")
  if(NOT BREVORA_LAYER_KNOWN_${id})
    message(FATAL_ERROR "${folder} holds the layer ${target} but has no layer line in cmake/layers.txt")
  endif()
  set_property(TARGET ${target} PROPERTY BREVORA_FOLDER ${folder})
  foreach(used IN LISTS ARGN)
    if(NOT TARGET ${used})
      continue()
    endif()
    get_target_property(used_folder ${used} BREVORA_FOLDER)
    if(used_folder AND NOT used_folder STREQUAL folder AND NOT used_folder IN_LIST BREVORA_LAYER_LINE_${id})
      message(FATAL_ERROR "${target} (${folder}) uses ${used} (${used_folder}), which its line in cmake/layers.txt does not name")
    endif()
  endforeach()
endfunction()

# brevora_layer(<name> SOURCES <files...> [BELOW <layers...>] [LIBS <libraries...>])
#
# One folder's code as a layer: an OBJECT library whose objects go into the
# shared library that links it (libbrevora-platform.so, libtabrelpc.so). BELOW
# names the layers it builds on, LIBS the other libraries it uses; nothing else
# may it use. The direction is checked when the tree builds: <name>_linkcheck is
# a shared library made of the layer's objects, linked with --no-undefined
# against the checks of the layers below and LIBS only, so code that reaches a
# layer above (or one it does not name) fails to link. The layer offers its
# folder's headers to what builds on it alone (brevora_headers), so that code
# including a header of a layer it does not name fails to compile;
# scripts/check_layers.sh, run as a test, checks the #include lines folder by
# folder.
function(brevora_layer name)
  cmake_parse_arguments(L "" "" "SOURCES;BELOW;LIBS" ${ARGN})
  add_library(${name} OBJECT ${L_SOURCES})
  brevora_check_layer(${name} ${L_BELOW} ${L_LIBS})
  target_link_libraries(${name} PUBLIC ${L_BELOW} ${L_LIBS})
  brevora_headers(${name})
  if(BREVORA_FUZZ)
    return()  # clang does not link the sanitizer runtime into shared libraries
  endif()
  add_library(${name}_linkcheck SHARED)
  set_target_properties(${name}_linkcheck PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/linkcheck)
  target_link_options(${name}_linkcheck PRIVATE -Wl,--no-undefined)
  target_link_libraries(${name}_linkcheck PRIVATE ${name} PUBLIC ${L_LIBS})
  foreach(below IN LISTS L_BELOW)
    target_link_libraries(${name}_linkcheck PUBLIC ${below}_linkcheck)
  endforeach()
endfunction()

# brevora_static_layer(<name> SOURCES <files...> [LIBS <libraries...>])
#
# A layer that each plug-in carries a copy of instead of sharing it (the conduit
# framework): a static library whose symbols are hidden, so that two plug-ins
# loaded into one process never meet. Its direction is checked as a layer's is:
# <name>_linkcheck, a shared library of its objects linked with --no-undefined
# against LIBS only, fails to link when the code calls up into a library that
# uses it.
function(brevora_static_layer name)
  cmake_parse_arguments(L "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  brevora_check_layer(${name} ${L_LIBS})
  target_link_libraries(${name} PUBLIC ${L_LIBS})
  brevora_headers(${name})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(BREVORA_FUZZ)
    return()
  endif()
  add_library(${name}_linkcheck SHARED $<TARGET_OBJECTS:${name}>)
  set_target_properties(${name}_linkcheck PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/linkcheck)
  target_link_options(${name}_linkcheck PRIVATE -Wl,--no-undefined)
  target_link_libraries(${name}_linkcheck PRIVATE ${L_LIBS})
endfunction()
