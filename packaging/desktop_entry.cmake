# Runs at install time (install(SCRIPT)): writes the menu entry with the full path of the game
# under the prefix being installed to, which `cmake --install --prefix` may change, and installs
# it. Set before: FOREST_GAMESDIR, FOREST_DATADIR, FOREST_DESKTOP_IN, FOREST_DESKTOP_OUT.

foreach(var FOREST_GAMESDIR FOREST_DATADIR)
  if(NOT IS_ABSOLUTE "${${var}}")
    set(${var} "${CMAKE_INSTALL_PREFIX}/${${var}}")
  endif()
endforeach()
set(game "${FOREST_GAMESDIR}/forest-spring")

if(game MATCHES "^[A-Za-z0-9_./+-]+$")
  set(FOREST_DESKTOP_EXEC "${game}")
else()
  # Quoted Exec argument: " ` $ \ take a backslash, then the value's own escaping doubles
  # every backslash, and a field code sign is doubled.
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${game}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(FOREST_DESKTOP_EXEC "\"${quoted}\"")
endif()

configure_file("${FOREST_DESKTOP_IN}" "${FOREST_DESKTOP_OUT}" @ONLY)
file(INSTALL DESTINATION "${FOREST_DATADIR}/applications" TYPE FILE FILES "${FOREST_DESKTOP_OUT}")
