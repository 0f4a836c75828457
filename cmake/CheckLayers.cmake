# cmake -DSOURCE_DIR=<checkout> -P CheckLayers.cmake
# Fails when code below the shell reaches up to it: no file outside the shell may include
# application.h or ask for the application object. Managers are handed what they use instead.
set(below_the_shell core settings server sip calls contacts queues messaging routing audio headset
    integrations app/registry app/cmdline app/languages app/updater)
set(offending)
foreach(folder ${below_the_shell})
    file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(source ${sources})
        file(STRINGS ${source} hits REGEX "#include \"(app/)?application\\.h\"|application::instance")
        if(hits)
            file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
            list(APPEND offending ${name})
        endif()
    endforeach()
endforeach()
if(offending)
    list(JOIN offending "\n  " names)
    message(FATAL_ERROR "These files below the shell reach the application object:\n  ${names}")
endif()
