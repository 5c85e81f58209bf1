# Installing: the game, its assets, its desktop entry, icons and AppStream metainfo under the
# prefix, and a .deb of the same (cpack -G DEB). The installed binary finds its assets
# relative to itself (TILEBRAWL_INSTALLED_ASSETS, set before the app is configured).

set(TILEBRAWL_APP_ID "org.tilebrawl.Tilebrawl" CACHE STRING
    "Desktop and AppStream id of the game (names the .desktop file, the icons and the metainfo)")
set(TILEBRAWL_MAINTAINER "Tilebrawl developers <maintainers@tilebrawl.invalid>" CACHE STRING
    "Maintainer named in the .deb")

install(TARGETS tilebrawl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tilebrawl)

set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/tilebrawl.desktop.in ${packaging_out}/${TILEBRAWL_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/tilebrawl.metainfo.xml.in
               ${packaging_out}/${TILEBRAWL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${packaging_out}/${TILEBRAWL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_out}/${TILEBRAWL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/${size}x${size}/tilebrawl.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${TILEBRAWL_APP_ID}.png)
endforeach()

set(CPACK_PACKAGE_NAME tilebrawl)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tilebrawl")
set(CPACK_PACKAGE_CONTACT "${TILEBRAWL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-view platform brawler against three bots")
set(CPACK_PACKAGE_DESCRIPTION
    "Your fighter against three bots on tile-map arenas, with coins, a wardrobe, upgrades, a lucky spin and a victory chest around the matches.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the libraries' packages, read from the binary
include(CPack)
