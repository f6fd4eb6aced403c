# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the includes of one target's files (cmake -DRULES=FILE -P IncludeCheck.cmake),
# where RULES sets source_root, target, files, reached (the folders the target may
# include from) and folders (those of every target). An include is refused when it
# steps up or sideways ("..", "./", a path from "/"), when it lies in another
# target's folder that this target does not link, or, written in quotes, when it
# names a folder that no target holds. The include roots alone would let the first
# kind through, as they link to the source folders and the compiler also looks in
# a file's own folder.
cmake_minimum_required(VERSION 3.25)
include(${RULES})

# The innermost folder of `folders` that holds `path`; empty if none.
function(owner_of path out)
  set(owner "")
  foreach(folder IN LISTS folders)
    string(FIND "${path}" "${folder}/" at)
    string(LENGTH "${folder}" length)
    string(LENGTH "${owner}" ownerLength)
    if(at EQUAL 0 AND length GREATER ownerLength)
      set(owner ${folder})
    endif()
  endforeach()
  set(${out} "${owner}" PARENT_SCOPE)
endfunction()

# Why `target` may not include `path` (written with `quote`); empty when it may.
function(refusal path quote out)
  set(why "")
  if(path MATCHES "(^|/)\\.\\.(/|$)" OR path MATCHES "^\\./" OR path MATCHES "^/")
    set(why "is not a path from the source root")
  else()
    owner_of("${path}" owner)
    # A target may also reach a single header of another's folder.
    if(owner AND NOT owner IN_LIST reached AND NOT path IN_LIST reached)
      set(why "lies in ${owner}/, which ${target} does not link")
    elseif(NOT owner AND quote STREQUAL "\"" AND path MATCHES "/")
      set(why "lies in no target's folder")
    endif()
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

set(refused "")
foreach(file IN LISTS files)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]" ENCODING UTF-8)
  cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${source_root} OUTPUT_VARIABLE name)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "include[ \t]*([<\"])([^>\"]*)[>\"]")
      continue()
    endif()
    set(quote "${CMAKE_MATCH_1}")
    set(path "${CMAKE_MATCH_2}")
    refusal("${path}" "${quote}" why)
    if(why)
      string(APPEND refused "\n  ${name}: ${line}: ${why}")
    endif()
  endforeach()
endforeach()

if(refused)
  list(JOIN reached ", " reachable)
  message(FATAL_ERROR "Backwards includes in ${target}, which reaches ${reachable}:${refused}")
endif()
