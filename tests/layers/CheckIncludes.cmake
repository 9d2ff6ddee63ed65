# Reads every include of the layer folders under SOURCE_DIR and fails, naming
# each offender, on one that goes against the include direction below, and
# on includes that go round in a loop between the units of one layer (a
# header with its sources: X.h, X.cpp and XPart.cpp are the unit X).
#
#   cmake -DSOURCE_DIR=<project root> -P CheckIncludes.cmake
#
# Written as a CMake script so the check needs nothing beyond the build tool.
# tests/ and bench/ are left out on purpose: they may include anything.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "CheckIncludes: SOURCE_DIR must name the project root (got '${SOURCE_DIR}')")
endif()

# ui/ itself is no layer: an include of "ui/X.h" names no layer folder.
set(layers ui/main ui/session ui/editor ui/controls ui/seams app shell sync exchange core registry)

# What each layer may include besides its own folder.
set(allowed_app ui/main ui/session ui/editor ui/controls ui/seams shell sync exchange core registry)
set(allowed_ui/main ui/session ui/editor ui/controls shell ui/seams sync exchange core)
set(allowed_ui/session ui/seams sync exchange core)
set(allowed_ui/editor ui/controls shell ui/seams core)
set(allowed_shell ui/seams core)
set(allowed_ui/controls ui/seams core)
set(allowed_ui/seams core)
set(allowed_sync exchange core)
set(allowed_exchange core)
set(allowed_registry)
set(allowed_core)

# Of core, registry reaches only these small headers, so that it stays free
# of the settings stores and the stored formats.
set(registry_core_headers core/AppError.h core/Int16.h core/UniqueHandle.h)

# The top folder of an include, or empty when it names none of ours.
function(layer_of path out)
  set(found "")
  if(NOT path MATCHES "(^|/)\\.\\.?(/|$)")
    foreach(layer IN LISTS layers)
      string(LENGTH "${layer}/" len)
      string(SUBSTRING "${path}" 0 ${len} head)
      if(head STREQUAL "${layer}/")
        set(found "${layer}")
        break()
      endif()
    endforeach()
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(offences "")
set(scanned 0)
set(all_files "")
set(all_units "")


# The unit a file belongs to: the longest start of its name that names a
# header in its folder (Form1Storing.cpp and Form1.h are the unit Form1).
function(unit_of file out)
  get_filename_component(dir "${file}" DIRECTORY)
  get_filename_component(name "${file}" NAME_WE)
  string(LENGTH "${name}" len)
  set(found "${dir}/${name}")
  while(len GREATER 0)
    string(SUBSTRING "${name}" 0 ${len} prefix)
    if("${dir}/${prefix}.h" IN_LIST all_files)
      set(found "${dir}/${prefix}")
      break()
    endif()
    math(EXPR len "${len} - 1")
  endwhile()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

foreach(layer IN LISTS layers)
  if(IS_DIRECTORY "${SOURCE_DIR}/${layer}")
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
         "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
    list(APPEND all_files ${files})
  endif()
endforeach()

foreach(layer IN LISTS layers)
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${layer}")
    continue()
  endif()
  file(GLOB_RECURSE files LIST_DIRECTORIES false
       RELATIVE "${SOURCE_DIR}"
       "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
  list(SORT files)
  foreach(file IN LISTS files)
    math(EXPR scanned "${scanned} + 1")

    file(READ "${SOURCE_DIR}/${file}" text)
    # Semicolons, brackets and backslashes would otherwise split or glue list
    # items and throw the line numbers off. A backslash is not turned into a
    # slash, so that "core\X.h" still reads as naming no layer folder.
    string(REPLACE "\\" "<backslash>" text "${text}")
    string(REPLACE ";" ":" text "${text}")
    string(REPLACE "[" "(" text "${text}")
    string(REPLACE "]" ")" text "${text}")
    string(REPLACE "\r" "" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")

    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\"")
        set(target "${CMAKE_MATCH_1}")
        set(shown "\"${target}\"")
      elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<((app|ui|shell|sync|exchange|core|registry)/[^>]*)>")
        # Angle brackets do not make one of our headers any less ours.
        set(target "${CMAKE_MATCH_1}")
        set(shown "<${target}>")
      else()
        continue()
      endif()

      # Code that moc generates for this very file crosses no layer.
      if(target MATCHES "^moc_[^/]*\\.cpp$" OR target MATCHES "^[^/]*\\.moc$")
        continue()
      endif()

      layer_of("${target}" used)
      set(reason "")
      if(used STREQUAL "")
        set(reason "layer ${layer} may not use ${target}, which names no layer folder")
      elseif(used STREQUAL layer)
        # Own folder.
      elseif(layer STREQUAL "registry" AND used STREQUAL "core")
        if(NOT target IN_LIST registry_core_headers)
          string(REPLACE ";" ", " list "${registry_core_headers}")
          set(reason "layer registry may not use ${target}: of core only ${list}")
        endif()
      elseif(NOT used IN_LIST allowed_${layer})
        set(reason "layer ${layer} may not use ${used}")
      endif()

      if(target IN_LIST all_files AND used STREQUAL layer )
        unit_of("${file}" from)
        unit_of("${target}" to)
        if(NOT from STREQUAL to)
          list(APPEND all_units "${from}" "${to}")
          list(APPEND uses_${from} "${to}")
        endif()
      endif()

      string(REPLACE "<backslash>" "\\" shown "${shown}")
      string(REPLACE "<backslash>" "\\" reason "${reason}")
      if(NOT reason STREQUAL "")
        list(APPEND offences "${file}:${number}: include ${shown} (${reason})")
      endif()
    endforeach()
  endforeach()
endforeach()

# A wrong SOURCE_DIR must not pass as a clean tree.
if(scanned EQUAL 0)
  message(FATAL_ERROR "CheckIncludes: no *.h or *.cpp under the layer folders of ${SOURCE_DIR}")
endif()

if(offences)
  list(LENGTH offences count)
  foreach(offence IN LISTS offences)
    message("${offence}")
  endforeach()
  message(FATAL_ERROR "CheckIncludes: ${count} include(s) against the layer direction in ${scanned} files")
endif()

# Units that use no unit still in the list, and units no unit still in the
# list uses, are taken away until none is; what remains goes round in a loop.
list(REMOVE_DUPLICATES all_units)
set(remaining ${all_units})
while(TRUE)
  set(kept "")
  foreach(unit IN LISTS remaining)
    set(uses FALSE)
    set(used FALSE)
    foreach(other IN LISTS uses_${unit})
      if(other IN_LIST remaining)
        set(uses TRUE)
      endif()
    endforeach()
    foreach(other IN LISTS remaining)
      if(unit IN_LIST uses_${other})
        set(used TRUE)
      endif()
    endforeach()
    if(uses AND used)
      list(APPEND kept "${unit}")
    endif()
  endforeach()
  list(LENGTH remaining before)
  list(LENGTH kept after)
  set(remaining ${kept})
  if(before EQUAL after)
    break()
  endif()
endwhile()
if(remaining)
  foreach(unit IN LISTS remaining)
    set(into "")
    foreach(other IN LISTS uses_${unit})
      if(other IN_LIST remaining)
        list(APPEND into "${other}")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES into)
    string(REPLACE ";" ", " into "${into}")
    message("${unit} includes ${into}")
  endforeach()
  message(FATAL_ERROR "CheckIncludes: includes go round in a loop between the units above")
endif()

message(STATUS "CheckIncludes: ${scanned} files follow the layer direction, with no loop of includes")
