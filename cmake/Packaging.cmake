# Installation into a desktop's usual places, and a Debian package.
include(GNUInstallDirs)

install(TARGETS brisko RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/brisko.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
file(GLOB BRISKO_ICON_SIZES LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/assets/icons
     ${CMAKE_SOURCE_DIR}/assets/icons/*)
foreach(size ${BRISKO_ICON_SIZES})
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/${size}/brisko.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brisko)
set(CPACK_PACKAGE_VENDOR "The Brisko developers")
set(CPACK_PACKAGE_CONTACT "The Brisko developers <brisko@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "The Adventures of Brisko the Squirrel, a platform game")
set(CPACK_PACKAGE_DESCRIPTION
    "Steer Brisko the squirrel through eleven single-screen levels of platforms, ladders and lava,\
 past spiked and flying bunnies, up to a fight with the Evil Bunny King.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Shared libraries (Qt 6, the C++ runtime) are found by dpkg-shlibdeps; the
# fonts the read-outs use, Qt's platform plugins and libSDL2 (loaded when the
# first sound plays) are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6gui6 (>= 6.4), fonts-liberation2, libsdl2-2.0-0")
set(CPACK_STRIP_FILES ON)
include(CPack)
