# Installing the game as a Debian game is laid out (GNUInstallDirs), and the
# .deb that CPack makes of it (cpack -G DEB in the build folder).
#
#   <prefix>/games/coinstack                          the binary (COINSTACK_INSTALL_BINDIR)
#   <prefix>/share/coinstack/                         the game data (assets/)
#   <prefix>/share/applications/<id>.desktop          the launcher
#   <prefix>/share/metainfo/<id>.metainfo.xml         AppStream metadata
#   <prefix>/share/icons/hicolor/*/apps/coinstack.*   icons (SVG, 48 to 512 px PNGs)
#   <prefix>/share/man/man6/coinstack.6               the manual page
#
# The binary finds the data from its own location (../share/coinstack), so an
# install into any prefix runs from any working folder.
include(GNUInstallDirs)

set(COINSTACK_INSTALL_BINDIR "games" CACHE STRING "Where the binary is installed, under the prefix")
set(COINSTACK_URL "https://github.com/coinstack/coinstack" CACHE STRING "The game's home page (AppStream)")
set(COINSTACK_APP_ID "io.github.coinstack.Coinstack")
set(COINSTACK_DATADIR_NAME "${CMAKE_INSTALL_DATADIR}/coinstack")

# The data folder as the binary sees it, relative to its own folder.
file(RELATIVE_PATH _assets_from_bin "/p/${COINSTACK_INSTALL_BINDIR}" "/p/${COINSTACK_DATADIR_NAME}")
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/engine/resources/resources.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS "COINSTACK_INSTALLED_ASSETS=\"${_assets_from_bin}\"")

set(_pkg ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(_gen ${CMAKE_CURRENT_BINARY_DIR}/packaging)
# Exec= is found on PATH (Debian's includes /usr/games), as other Debian games do:
# the prefix is only known at install time (cmake --install --prefix, CPack's /usr).
set(COINSTACK_EXEC "coinstack")
configure_file(${_pkg}/${COINSTACK_APP_ID}.desktop.in ${_gen}/${COINSTACK_APP_ID}.desktop @ONLY)
configure_file(${_pkg}/${COINSTACK_APP_ID}.metainfo.xml.in ${_gen}/${COINSTACK_APP_ID}.metainfo.xml @ONLY)
configure_file(${_pkg}/coinstack.6 ${_gen}/coinstack.6 @ONLY)

install(TARGETS coinstack RUNTIME DESTINATION ${COINSTACK_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/assets/ DESTINATION ${COINSTACK_DATADIR_NAME}
        PATTERN "README.md" EXCLUDE)
install(FILES ${_gen}/${COINSTACK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_gen}/${COINSTACK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_gen}/coinstack.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${_pkg}/icons/coinstack.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 128 256 512)
  install(FILES ${_pkg}/icons/hicolor/${size}x${size}/apps/coinstack.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# ---- the .deb: cpack -G DEB (dependencies from the binary's shared libraries)
set(CPACK_PACKAGE_NAME coinstack)
set(CPACK_PACKAGE_VENDOR "The coinstack developers")
set(CPACK_PACKAGE_CONTACT "The coinstack developers <dev@coinstack.local>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D coin-stacking puzzle")
set(CPACK_PACKAGE_DESCRIPTION "Drag a path over neighbouring cells of the same value to stack their coins,
merge full cells into coins of the next value, meet the stage's targets, earn
money and spend it on boosters. Stages follow one another without end.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${COINSTACK_URL}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, not linked: the font the window draws its text with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# A test installs the package's tree into a scratch folder: only the game's own files.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_CURRENT_BINARY_DIR};coinstack;ALL;/")
include(CPack)
