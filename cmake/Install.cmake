# cmake --install, and the Debian package made from the same rules (tools/package.sh):
#
#   games/forest-spring, games/forest-spring-sim           the game and the simulator
#   share/games/forest-spring/*.mp3, fonts.conf             the cues and the font mapping
#   share/applications/forest-spring.desktop                the menu entry
#   share/icons/hicolor/<n>x<n>/apps/forest-spring.png      the icon (share/pixmaps/forest-spring.ico
#                                                           without ImageMagick)
#   share/metainfo/<id>.metainfo.xml                        AppStream metadata
#   share/man/man6/forest-spring.6.gz, forest-spring-sim.6.gz
#   share/doc/forest-spring/index.html, screenshot-initial.png, copyright, changelog.gz
#   share/doc-base/forest-spring, share/lintian/overrides/forest-spring
#
# Everything installed is made by the target forest-spring-data, which the game depends on, so
# an install works after any build of the game; the simulator is built with it by the README's
# commands.
include(${PROJECT_SOURCE_DIR}/cmake/Layout.cmake)

# Folders made by an install are rwxr-xr-x whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(forest_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(forest_made ${PROJECT_BINARY_DIR}/packaging)

set(FOREST_APP_ID "org.example.ForestSpring" CACHE STRING
  "AppStream component id (reverse domain name of the publisher)")
set(FOREST_SCREENSHOT_URL "https://forest-spring.example.org/screenshots" CACHE STRING
  "Web folder that serves the files of docs/screenshot-*.png, for the AppStream metadata")
set(FOREST_MAINTAINER "Forest Spring developers <forest-spring@example.org>" CACHE STRING
  "Maintainer of the Debian package and author of its changelog entries")
set(FOREST_RELEASE_DATE "2026-12-14" CACHE STRING "Date of this version, for the metadata")

install(TARGETS forest-spring RUNTIME DESTINATION ${FOREST_INSTALL_GAMESDIR})
if(TARGET forest-spring-sim)
  install(TARGETS forest-spring-sim RUNTIME DESTINATION ${FOREST_INSTALL_GAMESDIR})
endif()

# The game plays the cues by their bare names, so they are installed exactly so named.
set(forest_cues atari.mp3 ri1.mp3 ri2.mp3 sai.mp3 sto.mp3)
list(TRANSFORM forest_cues PREPEND ${PROJECT_SOURCE_DIR}/assets/sounds/)
install(FILES ${forest_cues} ${PROJECT_SOURCE_DIR}/platform/fonts/fonts.conf
  DESTINATION ${FOREST_INSTALL_GAMEDATADIR})

# The menu entry names the game by its full path, known only at install time.
install(CODE "
  set(FOREST_GAMESDIR \"${FOREST_INSTALL_GAMESDIR}\")
  set(FOREST_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(FOREST_DESKTOP_IN \"${forest_packaging}/forest-spring.desktop.in\")
  set(FOREST_DESKTOP_OUT \"${forest_made}/forest-spring.desktop\")")
install(SCRIPT ${forest_packaging}/desktop_entry.cmake)

# Texts that carry the version or the installed paths: made when configuring.
set(FOREST_MAN_DATADIR ${FOREST_INSTALL_GAMEDATADIR})
set(FOREST_MAN_DOCDIR ${FOREST_INSTALL_DOCDIR})
foreach(var FOREST_MAN_DATADIR FOREST_MAN_DOCDIR)
  if(NOT IS_ABSOLUTE "${${var}}")
    set(${var} "${CMAKE_INSTALL_PREFIX}/${${var}}")
  endif()
endforeach()
configure_file(${forest_packaging}/forest-spring.metainfo.xml.in
  ${forest_made}/${FOREST_APP_ID}.metainfo.xml @ONLY)
install(FILES ${forest_made}/${FOREST_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The home page, beside the copyright file it links to; the game opens it from the build tree
# until it is installed.
# Its template also tells the browser's version in blocks of its own, which go.
file(READ ${forest_packaging}/home/index.html.in forest_home)
while(TRUE)
  string(FIND "${forest_home}" "<!-- web\n" forest_begin)
  if(forest_begin EQUAL -1)
    break()
  endif()
  string(FIND "${forest_home}" "/web -->\n" forest_end)
  if(forest_end LESS forest_begin)
    message(FATAL_ERROR "home page template: a browser block without its end")
  endif()
  math(EXPR forest_end "${forest_end} + 9")
  string(SUBSTRING "${forest_home}" 0 ${forest_begin} forest_head)
  string(SUBSTRING "${forest_home}" ${forest_end} -1 forest_tail)
  set(forest_home "${forest_head}${forest_tail}")
endwhile()
string(REPLACE "<!-- desktop -->\n" "" forest_home "${forest_home}")
string(REPLACE "<!-- /desktop -->\n" "" forest_home "${forest_home}")
file(CONFIGURE OUTPUT ${FOREST_DOC_BUILD_DIR}/index.html CONTENT "${forest_home}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${forest_packaging}/home/index.html.in)
configure_file(${PROJECT_SOURCE_DIR}/docs/screenshot-initial.png
  ${FOREST_DOC_BUILD_DIR}/screenshot-initial.png COPYONLY)
set(forest_licences CC-BY-4.0 CC-BY-SA-3.0 CC-BY-SA-4.0)
set(forest_copyright_inputs ${forest_packaging}/copyright.in)
foreach(licence IN LISTS forest_licences)
  list(APPEND forest_copyright_inputs ${PROJECT_SOURCE_DIR}/assets/licences/${licence}.txt)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${forest_copyright_inputs})
include(${forest_packaging}/copyright.cmake)
forest_write_copyright(${forest_packaging}/copyright.in ${FOREST_DOC_BUILD_DIR}/copyright
  ${PROJECT_SOURCE_DIR}/assets/licences ${forest_licences})

# Compressed as Debian wants them: gzip -9 without a name or time stamp inside.
find_program(FOREST_GZIP gzip REQUIRED)
set(forest_data_outputs "")
function(forest_gzip source output)
  string(REGEX REPLACE "\\.gz$" "" plain ${output})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
    COMMAND ${FOREST_GZIP} -9nf ${plain}
    DEPENDS ${source}
    COMMENT "Compressing ${output}" VERBATIM)
  set(forest_data_outputs ${forest_data_outputs} ${output} PARENT_SCOPE)
endfunction()
configure_file(${forest_packaging}/changelog.in ${forest_made}/changelog @ONLY)
forest_gzip(${forest_made}/changelog ${FOREST_DOC_BUILD_DIR}/changelog.gz)
foreach(page forest-spring forest-spring-sim)
  configure_file(${forest_packaging}/man/${page}.6.in ${forest_made}/man.in/${page}.6 @ONLY)
  forest_gzip(${forest_made}/man.in/${page}.6 ${forest_made}/man/${page}.6.gz)
  install(FILES ${forest_made}/man/${page}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
# The home page registered with doc-base, and what lintian is told about the package.
configure_file(${forest_packaging}/doc-base.in ${forest_made}/doc-base @ONLY)
install(FILES ${forest_made}/doc-base DESTINATION ${CMAKE_INSTALL_DATADIR}/doc-base
  RENAME forest-spring)
install(FILES ${forest_packaging}/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME forest-spring)
install(FILES
    ${FOREST_DOC_BUILD_DIR}/index.html
    ${FOREST_DOC_BUILD_DIR}/screenshot-initial.png
    ${FOREST_DOC_BUILD_DIR}/copyright
    ${FOREST_DOC_BUILD_DIR}/changelog.gz
  DESTINATION ${FOREST_INSTALL_DOCDIR})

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
    set(icons ${forest_made}/icons)
    add_custom_command(OUTPUT ${icons}/stamp
      COMMAND ${CMAKE_COMMAND} -DICO=${forest_icon} -DMAGICK=${FOREST_MAGICK} -DOUT=${icons}
        -P ${forest_packaging}/icon_pngs.cmake
      DEPENDS ${forest_icon} ${forest_packaging}/icon_pngs.cmake
      COMMENT "Making the menu icons from bird.ico")
    list(APPEND forest_data_outputs ${icons}/stamp)
    install(DIRECTORY ${icons}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  else()
    install(FILES ${forest_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/pixmaps
      RENAME forest-spring.ico)
  endif()
endif()

add_custom_target(forest-spring-data ALL DEPENDS ${forest_data_outputs})
add_dependencies(forest-spring forest-spring-data)

include(${forest_packaging}/cpack.cmake)
