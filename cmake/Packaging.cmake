# What a system install holds besides the program and its menu entry and
# icons, and the Debian package CPack makes of it (cpack -G DEB). The version
# is the project's; the release date below goes with it.
include(GNUInstallDirs)

set(BRINDLEMARK_RELEASE_DATE 2026-12-10)
set(BRINDLEMARK_MAINTAINER "Tallowick <brindlemark@tallowick.com>")
set(BRINDLEMARK_APP_ID com.tallowick.Brindlemark)

# The release date as a Debian changelog writes it, weekday included.
function(brindlemark_rfc2822_date iso out)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${iso}")
  math(EXPR y "${CMAKE_MATCH_1}")
  math(EXPR m "${CMAKE_MATCH_2}")
  math(EXPR d "${CMAKE_MATCH_3}")
  # Days since 1970-01-01, a Thursday, counting years from March so the
  # leap day falls at the end.
  if(m LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR doy "(153 * ((${m} + 9) % 12) + 2) / 5 + ${d} - 1")
  math(EXPR days "${y} * 365 + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${doy} - 719468")
  math(EXPR weekday "(${days} + 4) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} wname)
  math(EXPR mi "${m} - 1")
  list(GET months ${mi} mname)
  set(${out} "${wname}, ${d} ${mname} ${CMAKE_MATCH_1} 00:00:00 +0000" PARENT_SCOPE)
endfunction()
brindlemark_rfc2822_date(${BRINDLEMARK_RELEASE_DATE} BRINDLEMARK_RELEASE_TIME)

set(resources ${PROJECT_SOURCE_DIR}/resources)
set(generated ${PROJECT_BINARY_DIR}/packaging)
configure_file(${resources}/${BRINDLEMARK_APP_ID}.metainfo.xml.in ${generated}/${BRINDLEMARK_APP_ID}.metainfo.xml @ONLY)
configure_file(${resources}/changelog.in ${generated}/changelog @ONLY)

# Debian wants man pages and changelogs compressed, without a time stamp so
# the package comes out the same from the same sources.
set(compressed)
foreach(source ${resources}/brindlemark.1 ${generated}/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${generated}/${name}.gz
    COMMAND gzip -9nc ${source} > ${generated}/${name}.gz
    DEPENDS ${source}
    VERBATIM)
  list(APPEND compressed ${generated}/${name}.gz)
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${compressed})

install(FILES ${generated}/${BRINDLEMARK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${generated}/brindlemark.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The version carries no Debian revision, so this is a native package and
# its changelog is changelog.gz.
# The About box names the README there.
install(FILES ${resources}/copyright ${generated}/changelog.gz ${PROJECT_SOURCE_DIR}/README.md
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brindlemark)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brindlemark)
set(CPACK_PACKAGE_VENDOR Tallowick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "to-do list of tasks in categories")
# Lines of at most 80 characters, as Debian's tools show them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Brindlemark is a to-do list for one person at one desktop. Tasks live in a"
  "tree of categories and subcategories; the selected category's tasks are"
  "listed with their priority, type, due date (past-due dates in red), notes"
  "and done mark. A task editor adds and edits tasks, and a scratch pad shows"
  "the notes of the task you click. Every change can be undone."
  "."
  "The tasks are kept in one SQLite database in the user's data folder, with"
  "a copy made each day. A skin, a hand pointer and a start-up picture of the"
  "user's own change how it looks.")
set(CPACK_PACKAGE_CONTACT "${BRINDLEMARK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRINDLEMARK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.tallowick.com/)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (standard buttons) are loaded at run time, so no library
# link names them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
