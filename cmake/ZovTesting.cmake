# zov_add_test(NAME SOURCES ... LIBS ... [WRAPPER cmd ...] [TIMEOUT s] [ENVIRONMENT k=v ...]
#              [RESOURCE_LOCK name ...] [QUICK_INPUTS file.qml ...])
# One Qt Test executable, run headless by ctest. Each test gets its own XDG folders in the
# build tree, so it never touches the user's real settings, logs or cache; the softphone loads
# the build's SIP engine module, which a test program does not find beside itself. A Qt Quick Test
# executable given QUICK_INPUTS runs as one ctest entry per file (NAME_<file stem>), so that
# its files run side by side and each has the whole timeout.
function(zov_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;WRAPPER;ENVIRONMENT;RESOURCE_LOCK;QUICK_INPUTS"
                          ${ARGN})
    qt_add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    target_compile_definitions(${name} PRIVATE ZOV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    if(T_QUICK_INPUTS)
        foreach(input IN LISTS T_QUICK_INPUTS)
            get_filename_component(stem ${input} NAME_WE)
            string(REGEX REPLACE "^tst_" "" stem ${stem})
            zov_register_test(${name}_${stem} ${name}
                -input ${CMAKE_CURRENT_SOURCE_DIR}/${input})
        endforeach()
    else()
        zov_register_test(${name} ${name})
    endif()
endfunction()

# One ctest entry running the executable TARGET with ARGN; reads the T_ options of zov_add_test.
function(zov_register_test test target)
    add_test(NAME ${test} COMMAND ${T_WRAPPER} $<TARGET_FILE:${target}> ${ARGN})
    set(home ${CMAKE_BINARY_DIR}/testhome/${test})
    set(zov_sip_engine ${CMAKE_BINARY_DIR}/${ZOV_ENGINE_FOLDER}/${CMAKE_SHARED_MODULE_PREFIX}zov_sip_engine${CMAKE_SHARED_MODULE_SUFFIX})
    # Qt 6.4's test watchdog can miss the step from one test function to the next and then counts
    # from the last step it saw: it stopped long executables mid-run after its 300 s although no
    # function hung. Its limit is put just under ctest's own, so a hang still ends with a stack.
    math(EXPR watchdog_ms "(${T_TIMEOUT} - 10) * 1000")
    set_tests_properties(${test} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=${watchdog_ms};QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;XDG_DATA_HOME=${home}/data;XDG_CONFIG_HOME=${home}/config;XDG_CACHE_HOME=${home}/cache;ZOV_ASSETS_DIR=${CMAKE_BINARY_DIR}/assets;ZOV_SIP_ENGINE=${zov_sip_engine};${T_ENVIRONMENT}")
    if(T_RESOURCE_LOCK)
        set_tests_properties(${test} PROPERTIES RESOURCE_LOCK "${T_RESOURCE_LOCK}")
    endif()
endfunction()
