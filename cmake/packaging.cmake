# Install rules and the Debian package. `cmake --install build --prefix <dir>` puts the programs
# into bin/ and, on Linux, the desktop entry, the icon and the metainfo under share/;
# `cpack -G DEB` in the build folder makes the .deb from the same rules.
include(GNUInstallDirs)

install(TARGETS VorelStudio vorel-devsim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(UNIX AND NOT APPLE)
    set(VOREL_SCREENSHOT_URL "https://vorelstudio.org/screenshots/mainwindow.png" CACHE STRING
        "Where the metainfo says the screenshot (docs/mainwindow.png) is published")
    set(dist ${PROJECT_SOURCE_DIR}/dist/linux)
    set(icons ${PROJECT_SOURCE_DIR}/src/resources/icons)
    configure_file(${dist}/vorelstudio.desktop.in ${CMAKE_BINARY_DIR}/dist/${VOREL_APP_ID}.desktop @ONLY)
    configure_file(${dist}/vorelstudio.metainfo.xml.in ${CMAKE_BINARY_DIR}/dist/${VOREL_APP_ID}.metainfo.xml @ONLY)

    install(FILES ${CMAKE_BINARY_DIR}/dist/${VOREL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_BINARY_DIR}/dist/${VOREL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${icons}/vorelstudio.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${VOREL_APP_ID}.svg)
    foreach(size 16 22 24 32 48 64 128 256 512)
        install(FILES ${icons}/vorelstudio-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${VOREL_APP_ID}.png)
    endforeach()
endif()

set(CPACK_PACKAGE_NAME vorelstudio)
set(CPACK_PACKAGE_VENDOR "VorelStudio")
set(CPACK_PACKAGE_CONTACT "VorelStudio developers <noreply@vorelstudio.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Run frequency programs on Vorel transmitter devices")
set(CPACK_PACKAGE_INSTALL_DIRECTORY VorelStudio)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# Libraries from the binaries, plus the ping that the device check runs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "iputils-ping")
include(CPack)
