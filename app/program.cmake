# The program BrasmoorV2 and what is installed with it.

# Translations: compiled from languages/*.ts into the assets folder's "languages" folder.
file(GLOB zov_ts_files ${PROJECT_SOURCE_DIR}/languages/*.ts)
set_source_files_properties(${zov_ts_files} PROPERTIES OUTPUT_LOCATION ${CMAKE_BINARY_DIR}/assets/languages)
add_custom_target(zov_languages ALL)
qt_add_lrelease(zov_languages TS_FILES ${zov_ts_files} QM_FILES_OUTPUT_VARIABLE zov_qm_files)
string(TOLOWER ${PROJECT_NAME} zov_share_name)
install(FILES ${zov_qm_files} DESTINATION share/${zov_share_name}/languages)
