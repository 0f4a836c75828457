# The Debian package (cpack -G DEB): everything the install rules put under the prefix /usr.
# Its version is the build's, which the update check compares with the portal's versions.
# dpkg-shlibdeps names the packages of the libraries the binaries link; the packages below are
# what the program loads or starts by name at run time, which no binary links.
set(CPACK_PACKAGE_NAME ${ZOV_SHARE_NAME})
set(CPACK_PACKAGE_VERSION ${ZOV_VERSION})
set(CPACK_PACKAGE_VENDOR ${ZOV_BRANDING})
set(CPACK_PACKAGE_CONTACT "${ZOV_BRANDING} <support@${ZOV_ORGANIZATION_DOMAIN}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Calls, chats and queues of the Unified Parleon telephone exchange")
set(CPACK_PACKAGE_DESCRIPTION "The desktop client of the Unified Parleon cloud telephone exchange:
calls through a built-in SIP softphone, colleagues' presence, call queues and
web chats, chat and SMS, voicemails, schedules, company call routing and CRM
look-ups.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${ZOV_ORGANIZATION_DOMAIN}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The QML modules the screens import, the media backend's GStreamer plugins (WAV tones, the
# voicemails, the PulseAudio output), xdg-open for links and the downloaded update, ping for the
# reachability check.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qml6-module-qtqml, qml6-module-qtqml-models, qml6-module-qtqml-workerscript, qml6-module-qtquick, qml6-module-qtquick-window, qml6-module-qtquick-controls, qml6-module-qtquick-templates, qml6-module-qtquick-layouts, qml6-module-qtquick-particles, qml6-module-qt-labs-platform, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-pulseaudio, xdg-utils, iputils-ping")
# A secret store for the login tokens, codecs for recordings in other formats, Wayland, and
# colour emoji.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager, gstreamer1.0-libav, qt6-wayland, fonts-noto-color-emoji")
include(CPack)

# The package's changelog and the program's manual page, which Debian's tools expect of every
# package and every program, gzipped as they expect them.
string(TIMESTAMP zov_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/package/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/app/BrasmoorV2.1.in ${CMAKE_BINARY_DIR}/package/BrasmoorV2.1
    @ONLY)
set(zov_package_docs)
foreach(doc changelog BrasmoorV2.1)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/${doc}.gz
        COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/package/${doc}
        DEPENDS ${CMAKE_BINARY_DIR}/package/${doc})
    list(APPEND zov_package_docs ${CMAKE_BINARY_DIR}/package/${doc}.gz)
endforeach()
add_custom_target(zov_package_docs ALL DEPENDS ${zov_package_docs})
set_property(GLOBAL APPEND PROPERTY ZOV_INSTALLED_TARGETS zov_package_docs)
install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION share/doc/${ZOV_SHARE_NAME})
# The headset helpers are programs in the same folder, described on the program's page.
set(zov_manual_pages ${CMAKE_BINARY_DIR}/package/BrasmoorV2.1.gz)
foreach(helper kelvor sorvin tandro)
    file(CREATE_LINK BrasmoorV2.1.gz ${CMAKE_BINARY_DIR}/package/${helper}.1.gz SYMBOLIC)
    list(APPEND zov_manual_pages ${CMAKE_BINARY_DIR}/package/${helper}.1.gz)
endforeach()
install(FILES ${zov_manual_pages} DESTINATION share/man/man1)

# What the install rules take from the build: scripts/package builds only this.
add_custom_target(zov_installed)
get_property(zov_installed_targets GLOBAL PROPERTY ZOV_INSTALLED_TARGETS)
if(zov_installed_targets)
    add_dependencies(zov_installed ${zov_installed_targets})
endif()
