# The program BrasmoorV2 and what is installed with it.

# The application object and its minimal window, part of zov_app so that tests can build it.
target_sources(zov_app PRIVATE application.h application.cpp windowpreload.h windowpreload.cpp)
qt_add_resources(zov_app "program_qml" PREFIX "/program" BASE qml FILES qml/MinimalWindow.qml)
target_link_libraries(zov_app PUBLIC zov_sip Qt6::Quick Qt6::QuickControls2)

qt_add_executable(BrasmoorV2 main.cpp)
target_link_libraries(BrasmoorV2 PRIVATE zov_app)
# The user interface and its Styles module, when this build has them; without them the program
# shows its minimal window.
zov_folder_enabled(ui ui_enabled)
zov_folder_enabled(Styles styles_enabled)
if(ui_enabled AND styles_enabled AND EXISTS ${PROJECT_SOURCE_DIR}/ui/CMakeLists.txt
   AND EXISTS ${PROJECT_SOURCE_DIR}/Styles/CMakeLists.txt)
    target_link_libraries(BrasmoorV2 PRIVATE zov_ui StylesLib StylesLibplugin)
    target_compile_definitions(BrasmoorV2 PRIVATE ZOV_WITH_UI)
endif()
# Beside the build's assets folder, which the program finds as ../assets.
set_target_properties(BrasmoorV2 PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_dependencies(BrasmoorV2 zov_languages)

install(TARGETS BrasmoorV2 RUNTIME DESTINATION bin)
set_property(GLOBAL APPEND PROPERTY ZOV_INSTALLED_TARGETS BrasmoorV2)
# The desktop entry declares the tel:, callto: and sip: links, so the desktop hands them over;
# its icon is the program's icon in the hicolor theme, and software centres read the metainfo.
install(FILES brasmoorv2.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/ui/icons/own/Icon.svg
        DESTINATION share/icons/hicolor/scalable/apps RENAME ${ZOV_SHARE_NAME}.svg)
install(FILES ${PROJECT_SOURCE_DIR}/ui/icons/own/Icon.png
        DESTINATION share/icons/hicolor/256x256/apps RENAME ${ZOV_SHARE_NAME}.png)
install(FILES example.brasmoor.brasmoorv2.metainfo.xml DESTINATION share/metainfo)
install(FILES copyright DESTINATION share/doc/${ZOV_SHARE_NAME})

# Translations: compiled from languages/*.ts into the assets folder's "languages" folder.
file(GLOB zov_ts_files ${PROJECT_SOURCE_DIR}/languages/*.ts)
set_source_files_properties(${zov_ts_files} PROPERTIES OUTPUT_LOCATION ${CMAKE_BINARY_DIR}/assets/languages)
add_custom_target(zov_languages ALL)
qt_add_lrelease(zov_languages TS_FILES ${zov_ts_files} QM_FILES_OUTPUT_VARIABLE zov_qm_files)
install(FILES ${zov_qm_files} DESTINATION share/${ZOV_SHARE_NAME}/languages)
