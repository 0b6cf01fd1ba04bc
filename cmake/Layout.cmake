# Where an install puts the game's files, under the prefix. Debian's games policy: programs in
# games/, their data in share/games/. The game finds its data relative to its own binary, so the
# relative path between the two folders is built in. Included wherever the layout is needed.
include(GNUInstallDirs)

set(FOREST_INSTALL_GAMESDIR games CACHE STRING
  "Folder of the game and the simulator, under the prefix")
set(FOREST_INSTALL_GAMEDATADIR ${CMAKE_INSTALL_DATADIR}/games/forest-spring CACHE STRING
  "Folder of the sound cues and the fontconfig file, under the prefix")
set(FOREST_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/forest-spring CACHE STRING
  "Folder of the home page, copyright and changelog, under the prefix")

# The same layout below any root: only the relative paths matter.
function(forest_path_from_games out dir)
  set(games ${FOREST_INSTALL_GAMESDIR})
  foreach(var games dir)
    if(NOT IS_ABSOLUTE "${${var}}")
      set(${var} "/prefix/${${var}}")
    endif()
  endforeach()
  file(RELATIVE_PATH rel "${games}" "${dir}")
  set(${out} "${rel}" PARENT_SCOPE)
endfunction()
forest_path_from_games(FOREST_DATA_FROM_BIN ${FOREST_INSTALL_GAMEDATADIR})
forest_path_from_games(FOREST_DOC_FROM_BIN ${FOREST_INSTALL_DOCDIR})

# The home page as built, opened when the game runs from the build tree.
set(FOREST_DOC_BUILD_DIR ${PROJECT_BINARY_DIR}/doc/forest-spring)
