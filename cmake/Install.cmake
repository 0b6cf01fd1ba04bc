# cmake --install: the game, its launcher, the sound cues, a menu entry and the icon.
#
#   bin/forest-spring                      the game
#   bin/forest-spring-launch               runs the game from the folder of the cues
#   share/forest-spring/sounds/*.mp3       the five cues
#   share/applications/forest-spring.desktop
#   share/icons/hicolor/<n>x<n>/apps/forest-spring.png   (share/pixmaps/forest-spring.ico
#                                                          without ImageMagick)
include(GNUInstallDirs)

set(forest_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(forest_sounds_dir ${CMAKE_INSTALL_DATADIR}/forest-spring/sounds)

install(TARGETS forest-spring RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The game plays the cues by their bare names, so they are installed exactly so named.
set(forest_cues atari.mp3 ri1.mp3 ri2.mp3 sai.mp3 sto.mp3)
list(TRANSFORM forest_cues PREPEND ${PROJECT_SOURCE_DIR}/assets/sounds/)
install(FILES ${forest_cues} DESTINATION ${forest_sounds_dir})

# The launcher sits beside the game and finds the cues relative to itself, so the installed
# tree can move.
set(forest_bin ${CMAKE_INSTALL_BINDIR})
set(forest_cues_at ${forest_sounds_dir})
foreach(var forest_bin forest_cues_at)
  if(NOT IS_ABSOLUTE "${${var}}")
    set(${var} "${CMAKE_INSTALL_PREFIX}/${${var}}")
  endif()
endforeach()
file(RELATIVE_PATH FOREST_LAUNCH_TO_SOUNDS "${forest_bin}" "${forest_cues_at}")
configure_file(${forest_packaging}/forest-spring-launch.in
  ${CMAKE_BINARY_DIR}/packaging/forest-spring-launch @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/forest-spring-launch
  DESTINATION ${CMAKE_INSTALL_BINDIR})

# The menu entry names the launcher by its full path, known only at install time.
install(CODE "
  set(FOREST_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(FOREST_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(FOREST_DESKTOP_IN \"${forest_packaging}/forest-spring.desktop.in\")
  set(FOREST_DESKTOP_OUT \"${CMAKE_BINARY_DIR}/packaging/forest-spring.desktop\")")
install(SCRIPT ${forest_packaging}/desktop_entry.cmake)

# The icon: PNGs for the icon theme made from the bird icon when ImageMagick is there, else
# the icon file itself.
set(forest_pictures ${PROJECT_SOURCE_DIR}/assets/pictures)
if(FOREST_PICTURES_DIR)
  set(forest_pictures ${FOREST_PICTURES_DIR})
endif()
file(GLOB forest_icon CONFIGURE_DEPENDS ${forest_pictures}/bird.ico)
if(forest_icon)
  # An earlier `convert` on PATH may be something else: take the one that says ImageMagick.
  find_program(FOREST_MAGICK NAMES convert-im6.q16 convert-im6 magick convert)
  set(forest_magick_ok FALSE)
  if(FOREST_MAGICK)
    execute_process(COMMAND ${FOREST_MAGICK} -version OUTPUT_VARIABLE version ERROR_QUIET)
    if(version MATCHES "ImageMagick")
      set(forest_magick_ok TRUE)
    endif()
  endif()
  if(forest_magick_ok)
    set(icons ${CMAKE_BINARY_DIR}/packaging/icons)
    add_custom_command(OUTPUT ${icons}/stamp
      COMMAND ${CMAKE_COMMAND} -DICO=${forest_icon} -DMAGICK=${FOREST_MAGICK} -DOUT=${icons}
        -P ${forest_packaging}/icon_pngs.cmake
      DEPENDS ${forest_icon} ${forest_packaging}/icon_pngs.cmake
      COMMENT "Making the menu icons from bird.ico")
    add_custom_target(forest-spring-icons ALL DEPENDS ${icons}/stamp)
    install(DIRECTORY ${icons}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  else()
    install(FILES ${forest_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmaps
      RENAME forest-spring.ico)
  endif()
endif()
