# zov_add_test(NAME SOURCES ... LIBS ... [WRAPPER cmd ...] [TIMEOUT s] [ENVIRONMENT k=v ...] [RESOURCE_LOCK name ...])
# One Qt Test executable, run headless by ctest. Each test gets its own XDG folders in the
# build tree, so it never touches the user's real settings, logs or cache.
function(zov_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;WRAPPER;ENVIRONMENT;RESOURCE_LOCK" ${ARGN})
    qt_add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    target_compile_definitions(${name} PRIVATE ZOV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    add_test(NAME ${name} COMMAND ${T_WRAPPER} $<TARGET_FILE:${name}>)
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    set(home ${CMAKE_BINARY_DIR}/testhome/${name})
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;XDG_DATA_HOME=${home}/data;XDG_CONFIG_HOME=${home}/config;XDG_CACHE_HOME=${home}/cache;ZOV_ASSETS_DIR=${CMAKE_BINARY_DIR}/assets;${T_ENVIRONMENT}")
    if(T_RESOURCE_LOCK)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_RESOURCE_LOCK}")
    endif()
endfunction()
