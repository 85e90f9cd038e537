# Installation into a desktop's usual places, and a Debian package.
include(GNUInstallDirs)

set(BRISKO_MAINTAINER "The Brisko developers <brisko@brisko-game.org>"
    CACHE STRING "Who answers for the package: its Maintainer field, changelog and copyright contact")
set(BRISKO_HOMEPAGE "https://brisko-game.org"
    CACHE STRING "The game's home page, where the software centres' screenshots are published")
# Debian keeps games in /usr/games, which is on every user's PATH there.
set(BRISKO_INSTALL_BINDIR games CACHE STRING "Where the game's program is installed, relative to the prefix")

# The program binds every symbol at start, as Debian's hardened builds do.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  target_link_options(brisko PRIVATE LINKER:-z,relro LINKER:-z,now)
endif()

# What goes with the program: the licence in Debian's machine-readable form,
# the changelog and the manual page (both compressed as Debian wants: best
# compression, no name or time stamp), and what software centres read.
set(BRISKO_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE BRISKO_LICENSE)
string(REGEX REPLACE "^.*Copyright [^\n]*\n\n" "" BRISKO_LICENSE_TEXT "${BRISKO_LICENSE}")
string(STRIP "${BRISKO_LICENSE_TEXT}" BRISKO_LICENSE_TEXT)
string(REPLACE "\n\n" "\n.\n" BRISKO_LICENSE_TEXT "${BRISKO_LICENSE_TEXT}")
string(REPLACE "\n" "\n " BRISKO_LICENSE_TEXT " ${BRISKO_LICENSE_TEXT}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${BRISKO_PACKAGING_OUT}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${BRISKO_PACKAGING_OUT}/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/brisko.6.in ${BRISKO_PACKAGING_OUT}/brisko.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/org.brisko_game.Brisko.metainfo.xml.in
               ${BRISKO_PACKAGING_OUT}/org.brisko_game.Brisko.metainfo.xml @ONLY)
foreach(page changelog brisko.6)
  execute_process(COMMAND gzip -9 -n -c ${BRISKO_PACKAGING_OUT}/${page}
                  OUTPUT_FILE ${BRISKO_PACKAGING_OUT}/${page}.gz RESULT_VARIABLE gzip_status)
  if(NOT gzip_status EQUAL 0)
    message(FATAL_ERROR "could not compress ${page}: ${gzip_status}")
  endif()
endforeach()

install(TARGETS brisko RUNTIME DESTINATION ${BRISKO_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/brisko.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Recorded games (.bsk) open in the game: the file type, for file managers.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/brisko-replay.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME brisko.xml)
install(FILES ${BRISKO_PACKAGING_OUT}/org.brisko_game.Brisko.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${BRISKO_PACKAGING_OUT}/brisko.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${BRISKO_PACKAGING_OUT}/copyright ${BRISKO_PACKAGING_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brisko)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME brisko)
file(GLOB BRISKO_ICON_SIZES LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/assets/icons
     ${CMAKE_SOURCE_DIR}/assets/icons/*)
foreach(size ${BRISKO_ICON_SIZES})
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/${size}/brisko.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brisko)
set(CPACK_PACKAGE_VENDOR "The Brisko developers")
set(CPACK_PACKAGE_CONTACT "${BRISKO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRISKO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BRISKO_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "platform game: a squirrel against the Evil Bunny King")
set(CPACK_PACKAGE_DESCRIPTION
    "The Adventures of Brisko the Squirrel: steer Brisko through eleven
single-screen levels of black platforms, light-blue ladders and red lava,
past spiked and flying bunnies, up to a fight with the Evil Bunny King.

Brisko walks, climbs ladders, jumps and throws acorns. Green N switches move
platforms, ladders and lava, and some must be thrown in the right order.
Reach the golden acorn to finish a level; there are five lives. The game is
played with the arrow keys, the keypad or the digits of the top row.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Shared libraries (Qt 6 with its platform plugins, the C++ runtime) are
# found by dpkg-shlibdeps; the fonts the read-outs use, and libSDL2, which
# the game loads itself when the first sound plays, are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, libsdl2-2.0-0")
set(CPACK_STRIP_FILES ON)
include(CPack)
