# SPDX-License-Identifier: GPL-3.0-or-later
# Headers are included by their path from the source root ("platform/file/FileHandle.h").
# There is no include path to the source root: each target has an include root of its
# own in the build tree, which links to its own folders only. A target thus reaches the
# headers of the targets it links and no others, and a backwards include fails to build.
# The links alone would let "voiceset/../playback/Transport.h" or "../playback/Transport.h"
# through, so each target's includes are also checked as it builds (IncludeCheck.cmake).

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
  set_property(TARGET ${target} APPEND PROPERTY SONAVIK_FOLDERS ${ARGN})
  set_property(GLOBAL APPEND PROPERTY SONAVIK_FOLDERS ${ARGN})
  # A folder is the first target's; others that take it in share it.
  foreach(folder IN LISTS ARGN)
    get_property(owner GLOBAL PROPERTY SONAVIK_FOLDER_${folder})
    if(NOT owner)
      set_property(GLOBAL PROPERTY SONAVIK_FOLDER_${folder} ${target})
    endif()
  endforeach()
endfunction()

# Qt's code generator runs only for targets that hold Qt classes.
function(sonavik_qt_target target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
endfunction()

# The targets that `links` names, without link-only entries and other generator
# expressions, which pass no include root on.
function(sonavik_linked_targets links out)
  set(targets "")
  foreach(link IN LISTS links)
    if(NOT link MATCHES "^(\\$<|::@)" AND TARGET ${link})
      list(APPEND targets ${link})
    endif()
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The folders whose headers `target` reaches: its own and those of every target
# whose include root it gets, through its links and their public links.
function(sonavik_reached_folders target out)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL INTERFACE_LIBRARY)
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  sonavik_linked_targets("${links}" pending)
  set(seen ${target})
  get_target_property(folders ${target} SONAVIK_FOLDERS)
  while(pending)
    list(POP_FRONT pending next)
    if(next IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${next})
    get_target_property(imported ${next} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(more ${next} SONAVIK_FOLDERS)
    if(more)
      list(APPEND folders ${more})
    endif()
    get_target_property(links ${next} INTERFACE_LINK_LIBRARIES)
    sonavik_linked_targets("${links}" linked)
    list(APPEND pending ${linked})
  endwhile()
  list(REMOVE_ITEM folders folders-NOTFOUND)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# The C and C++ files of `target` that lie in the source tree (generated ones, such
# as Qt's, do not), with the headers of its folders. A folder's headers are checked
# with the first target that takes the folder in; one that shares it later (a second
# test program of the same folder) may reach less and builds only its own sources.
function(sonavik_checked_files target out)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folders ${target} SONAVIK_FOLDERS)
  set(files "")
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(c|cc|cpp|h|hpp)$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${source} generated)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${source} inTree)
    if(inTree AND NOT generated)
      list(APPEND files ${source})
    endif()
  endforeach()
  foreach(folder IN LISTS folders)
    get_property(owner GLOBAL PROPERTY SONAVIK_FOLDER_${folder})
    if(NOT owner STREQUAL target)
      continue()
    endif()
    set(path ${PROJECT_SOURCE_DIR}/${folder})
    if(IS_DIRECTORY ${path})
      file(GLOB headers CONFIGURE_DEPENDS ${path}/*.h ${path}/*.hpp)
      list(APPEND files ${headers})
    elseif(EXISTS ${path})
      list(APPEND files ${path})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Writes what IncludeCheck.cmake needs to check `files` as files of `target`.
# The headers of a header-only library build within the targets that include
# them, whose include roots decide what they reach; here they may name any folder.
function(sonavik_include_rules target files rules)
  get_property(folders GLOBAL PROPERTY SONAVIK_FOLDERS)
  list(REMOVE_DUPLICATES folders)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL INTERFACE_LIBRARY)
    set(reached ${folders})
  else()
    sonavik_reached_folders(${target} reached)
  endif()
  file(CONFIGURE OUTPUT ${rules} CONTENT "set(source_root [==[${PROJECT_SOURCE_DIR}]==])
set(target [==[${target}]==])
set(files [==[${files}]==])
set(reached [==[${reached}]==])
set(folders [==[${folders}]==])
")
endfunction()

# Every target below `dir`.
function(sonavik_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    sonavik_targets_below(${subdir} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Gives every target that builds files of the source tree a check of their includes,
# run before the target builds and again whenever one of the files changes.
function(sonavik_check_includes)
  sonavik_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL UTILITY)
      continue()
    endif()
    sonavik_checked_files(${target} files)
    if(NOT files)
      continue()
    endif()
    set(check ${PROJECT_BINARY_DIR}/include-check/${target})
    sonavik_include_rules(${target} "${files}" ${check}.cmake)
    add_custom_command(OUTPUT ${check}.stamp
      COMMAND ${CMAKE_COMMAND} -DRULES=${check}.cmake -P ${PROJECT_SOURCE_DIR}/cmake/IncludeCheck.cmake
      COMMAND ${CMAKE_COMMAND} -E touch ${check}.stamp
      DEPENDS ${files} ${check}.cmake ${PROJECT_SOURCE_DIR}/cmake/IncludeCheck.cmake
      COMMENT "Checking the includes of ${target}"
      VERBATIM)
    add_custom_target(${target}_includes ALL DEPENDS ${check}.stamp)
    add_dependencies(${target} ${target}_includes)
  endforeach()
endfunction()
