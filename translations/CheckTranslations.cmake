# Runs lupdate over the window, sync and command-line sources into copies of the shipped .ts files
# and fails when it finds a text that is new, unfinished or obsolete; then
# builds the windows under a marking translator ($SHOWN_TEXTS) and fails
# when one shows a text that skipped tr().
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(GLOB_RECURSE sources ${SOURCE_DIR}/ui/*.cpp ${SOURCE_DIR}/ui/*.h ${SOURCE_DIR}/shell/*.cpp ${SOURCE_DIR}/shell/*.h
  ${SOURCE_DIR}/sync/*.cpp ${SOURCE_DIR}/sync/*.h ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h
  ${SOURCE_DIR}/exchange/*.cpp ${SOURCE_DIR}/exchange/*.h)
set(problems "")
foreach(language de fr)
  set(copy "${WORK_DIR}/brindlemark_${language}.ts")
  file(COPY_FILE "${SOURCE_DIR}/translations/brindlemark_${language}.ts" "${copy}")
  # The project root as include path, as the build gives it, so that a
  # class in a namespace gets the context tr() uses at run time.
  execute_process(COMMAND "${LUPDATE}" ${sources} -I "${SOURCE_DIR}" -locations none -ts "${copy}"
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "lupdate failed for ${language}: ${err}")
  endif()
  if(NOT out MATCHES "\\(0 new and")
    string(APPEND problems "${language}: texts not in the translation: ${out}\n")
  endif()
  file(READ "${copy}" ts)
  if(ts MATCHES "type=\"unfinished\"")
    string(REGEX MATCHALL "<source>[^<]*</source>\n[ ]*<translation type=\"unfinished\"" unfinished "${ts}")
    string(APPEND problems "${language}: unfinished: ${unfinished}\n")
  endif()
  if(ts MATCHES "type=\"(obsolete|vanished)\"")
    string(APPEND problems "${language}: entries for texts that are gone\n")
  endif()
endforeach()
# A text shown without tr() is in no .ts file at all.
execute_process(COMMAND "${SHOWN_TEXTS}" --gtest_filter=ShownTexts.* --gtest_brief=1
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  # The toolkit's own warnings on the error stream would bury the texts.
  string(APPEND problems "shown without tr():\n${out}\n")
endif()
if(problems)
  message(FATAL_ERROR "Translations are not complete:\n${problems}")
endif()
message(STATUS "Translations complete")
