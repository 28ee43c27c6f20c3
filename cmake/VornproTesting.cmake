find_package(Qt6 REQUIRED COMPONENTS Test)

# vornpro_add_test(name SOURCES a.cpp b.cpp [LIBRARIES ...] [TIMEOUT seconds])
# Every test runs headless, in UTF-8, with a private ODBC user file, and times out so that a
# forgotten modal box fails fast instead of hanging the run.
function(vornpro_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBRARIES" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE vornpro_app vornpro_testsupport Qt6::Test ${ARG_LIBRARIES})
    set(odbc_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}.odbc)
    file(MAKE_DIRECTORY ${odbc_dir})
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8;ODBCINI=${odbc_dir}/odbc.ini;XDG_CONFIG_HOME=${odbc_dir}/config;XDG_DATA_HOME=${odbc_dir}/data;VORNPRO_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()
