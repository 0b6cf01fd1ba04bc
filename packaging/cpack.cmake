# The Debian package: CPack's DEB generator over the very install rules of cmake --install.
# tools/package.sh configures with CMAKE_INSTALL_PREFIX=/usr and FOREST_FONT_PACKAGES, builds,
# then runs cpack.
set(FOREST_FONT_PACKAGES "" CACHE STRING
  "Debian packages of the fonts that platform/fonts/fonts.conf maps the board's faces to")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME forest-spring)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${FOREST_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${FOREST_MAINTAINER}")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Depends: what dpkg-shlibdeps finds in the binaries, and the fonts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
string(REPLACE ";" ", " forest_fonts "${FOREST_FONT_PACKAGES}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${forest_fonts}")
# HP opens the home page with xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese digital pachinko machine that plays by itself")
# The long description; CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Forest Spring plays a Japanese digital pachinko machine. Three reels spin
and stop; when the left and right reels match, a reach, a lottery decides
the jackpot at once and an animated presentation acts it out, with fish,
birds and flowers crossing photographs of forests, rivers and waterfalls.
Jackpots pay points, play a fanfare round and may switch on kakuhen, the
probability-up mode. A statistics panel counts everything. Click Start once
and the machine plays by itself until End.

The package also holds forest-spring-sim, which plays the same machine in
virtual time and reports what it pays against the exact odds.")

# Strip as Debian does, .comment and .note included.
set(CPACK_FOREST_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/strip_comments.cmake)

include(CPack)
