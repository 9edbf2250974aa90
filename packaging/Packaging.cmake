# The installed game and its Debian package (make package, scripts/package). Included from the top
# CMakeLists.txt once the tidepoolpair target exists.
#
# Installed: games/tidepoolpair (Debian keeps games in /usr/games), its res/ in share/tidepoolpair
# (where the binary looks for it, relative to itself), the menu entry, the icon in every size of
# the hicolor theme, the AppStream metainfo (and, in the package, a catalog with screenshots), a
# manual page, and the copyright and changelog a Debian package carries.

# The one place a packager names the package's maintainer (Maintainer: and the changelog's
# signature): cmake -DTIDEPOOL_MAINTAINER="Name <address>". The default is a placeholder.
set(TIDEPOOL_MAINTAINER "The TidePoolPair developers <developers@tidepoolpair.invalid>" CACHE STRING
  "The Debian package's maintainer, \"Name <address>\"")
set(TIDEPOOL_INSTALL_GAMESDIR games CACHE STRING "Where the game's binary goes, under the prefix")
set(TIDEPOOL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tidepoolpair)
set(TIDEPOOL_STAGED_DIR ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS tidepoolpair RUNTIME DESTINATION ${TIDEPOOL_INSTALL_GAMESDIR})
install(DIRECTORY res DESTINATION ${CMAKE_INSTALL_DATADIR}/tidepoolpair)
install(FILES app/${TIDEPOOL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES app/tidepoolpair.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(png ${TIDEPOOL_ICON_PNGS})
  get_filename_component(size ${png} NAME_WE)
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps RENAME tidepoolpair.png)
endforeach()
install(FILES packaging/copyright DESTINATION ${TIDEPOOL_DOC_DIR})
# The package's AppStream catalog with the screenshots, which scripts/package makes
# (packaging/make-catalog); a plain install has none.
set(TIDEPOOL_SWCATALOG_DIR "" CACHE PATH "An AppStream catalog folder (xml/, media/) to install as share/swcatalog")
if(TIDEPOOL_SWCATALOG_DIR)
  install(DIRECTORY ${TIDEPOOL_SWCATALOG_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/swcatalog)
endif()

# Made as they are installed: the menu entry names the binary by its full path under the prefix
# of this install (/usr/games is not on every session's PATH), the changelog its maintainer.
install(CODE "
  set(TIDEPOOL_GAME_BINARY \"\${CMAKE_INSTALL_PREFIX}/${TIDEPOOL_INSTALL_GAMESDIR}/tidepoolpair\")
  set(TIDEPOOL_MAINTAINER \"${TIDEPOOL_MAINTAINER}\")
  configure_file(\"${CMAKE_SOURCE_DIR}/app/${TIDEPOOL_APP_ID}.desktop.in\"
    \"${TIDEPOOL_STAGED_DIR}/${TIDEPOOL_APP_ID}.desktop\" @ONLY)
  configure_file(\"${CMAKE_SOURCE_DIR}/packaging/changelog.in\" \"${TIDEPOOL_STAGED_DIR}/changelog\" @ONLY)")
install(FILES ${TIDEPOOL_STAGED_DIR}/${TIDEPOOL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# Debian ships manual pages and changelogs compressed; gzip -n keeps the bytes the same run to run.
install(CODE "
  execute_process(COMMAND gzip -9nc \"${CMAKE_SOURCE_DIR}/packaging/tidepoolpair.6\"
    OUTPUT_FILE \"${TIDEPOOL_STAGED_DIR}/tidepoolpair.6.gz\" COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND gzip -9nc \"${TIDEPOOL_STAGED_DIR}/changelog\"
    OUTPUT_FILE \"${TIDEPOOL_STAGED_DIR}/changelog.gz\" COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${TIDEPOOL_STAGED_DIR}/tidepoolpair.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${TIDEPOOL_STAGED_DIR}/changelog.gz DESTINATION ${TIDEPOOL_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tidepoolpair)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed as DESTDIR + /usr, so CMAKE_INSTALL_PREFIX is /usr while the menu entry is made.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGE_CONTACT "${TIDEPOOL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TIDEPOOL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "race to spot the twin among sea creatures, for one to four players")
# CPack puts the summary before it as the synopsis line and starts each line with the one space
# Debian wants; a second space would make apt show the line verbatim.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Each board scatters sea creatures; one of them, the twin, is shown twice.
Touch a twin to clear the board; touching anything else is an error.
One player plays against a 30-second clock; two to four players share one
screen, each in their own part of it, and the first to 10 points wins.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Depends from the libraries the binary links (dpkg-shlibdeps), so the versions match the build machine.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Stripped as dh_strip does it (packaging/StripLikeDebian.cmake), not with CPack's plain strip.
set(CPACK_STRIP_FILES OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/StripLikeDebian.cmake)
# CPack passes on only variables named CPACK_*.
set(CPACK_TIDEPOOL_STRIP ${CMAKE_STRIP})
# The binary is built before cpack runs (scripts/package); the tests and benchmarks need not be.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
