# The installed game and its Debian package (make package, scripts/package). Included from the top
# CMakeLists.txt once the tidepoolpair target exists.
#
# Installed: bin/tidepoolpair, its res/ in share/tidepoolpair (where the binary looks for it,
# relative to itself), the menu entry, the icon in the hicolor theme, the AppStream metainfo, a
# manual page, and the copyright and changelog a Debian package carries.

set(TIDEPOOL_APP_ID io.github.tidepoolpair.TidePoolPair)
set(TIDEPOOL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tidepoolpair)

install(TARGETS tidepoolpair RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY res DESTINATION ${CMAKE_INSTALL_DATADIR}/tidepoolpair)
install(FILES app/${TIDEPOOL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES app/${TIDEPOOL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES app/tidepoolpair.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES app/tidepoolpair.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/copyright DESTINATION ${TIDEPOOL_DOC_DIR})
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME tidepoolpair)

# Debian ships manual pages and changelogs compressed; gzip -n keeps the bytes the same run to run.
set(TIDEPOOL_COMPRESSED_DIR ${CMAKE_BINARY_DIR}/packaging)
foreach(doc tidepoolpair.6 changelog)
  install(CODE "
    file(MAKE_DIRECTORY \"${TIDEPOOL_COMPRESSED_DIR}\")
    execute_process(COMMAND gzip -9nc \"${CMAKE_SOURCE_DIR}/packaging/${doc}\"
      OUTPUT_FILE \"${TIDEPOOL_COMPRESSED_DIR}/${doc}.gz\" COMMAND_ERROR_IS_FATAL ANY)")
endforeach()
install(FILES ${TIDEPOOL_COMPRESSED_DIR}/tidepoolpair.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${TIDEPOOL_COMPRESSED_DIR}/changelog.gz DESTINATION ${TIDEPOOL_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tidepoolpair)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGE_CONTACT "TidePoolPair developers <developers@tidepoolpair.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find-the-twin game with sea creatures for one to four players")
# CPack puts the summary before it as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Each board scatters sea creatures; one of them, the twin, is shown twice.
 Touch a twin to clear the board; touching anything else is an error.
 One player plays against a 30-second clock; two to four players share one
 screen, each in their own part of it, and the first to 10 points wins.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Depends from the libraries the binary links (dpkg-shlibdeps), so the versions match the build machine.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The binary is built before cpack runs (scripts/package); the tests and benchmarks need not be.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
