# SPDX-License-Identifier: GPL-3.0-or-later
# Headers are included by their path from the source root ("platform/file/FileHandle.h").
# There is no include path to the source root: each target has an include root of its
# own in the build tree, which links to its own folders only. A target thus reaches the
# headers of the targets it links and no others, and a backwards include fails to build.

# Makes the folders (paths from the source root) reachable as "folder/File.h" for
# `target` and, unless it is an executable, for every target that links it.
function(sonavik_include_root target)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  foreach(folder IN LISTS ARGN)
    cmake_path(GET folder PARENT_PATH parent)
    file(MAKE_DIRECTORY ${root}/${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL INTERFACE_LIBRARY)
    target_include_directories(${target} INTERFACE ${root})
  elseif(type STREQUAL EXECUTABLE)
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# Qt's code generator runs only for targets that hold Qt classes.
function(sonavik_qt_target target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
endfunction()
