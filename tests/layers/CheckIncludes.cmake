# Reads every include of the layer folders under SOURCE_DIR and fails, naming
# each offender, on one that goes against the include direction below.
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

message(STATUS "CheckIncludes: ${scanned} files follow the layer direction")
