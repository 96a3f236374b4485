# Project-wide boilerplate, so that each folder's build file stays short.

# pyrelle_add_plugin(<Name> SOURCES ... [LIBS ...])
# Builds the sources once as the object library <name>_obj (which tests link
# directly) and as the loadable module lib<Name>.so in the program's Lib folder.
function(pyrelle_add_plugin name)
    cmake_parse_arguments(P "" "OUTPUT_DIR" "SOURCES;LIBS" ${ARGN})
    string(TOLOWER ${name} lname)
    set(install_it FALSE)
    if(NOT P_OUTPUT_DIR)
        set(P_OUTPUT_DIR ${PYRELLE_LIB_DIR})
        set(install_it TRUE)
    endif()
    add_library(${lname}_obj OBJECT ${P_SOURCES})
    set_target_properties(${lname}_obj PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
    target_include_directories(${lname}_obj PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${lname}_obj PUBLIC pyrelle_interfaces ${P_LIBS})
    add_library(${name} MODULE)
    target_link_libraries(${name} PRIVATE ${lname}_obj)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${P_OUTPUT_DIR})
    if(install_it)
        install(TARGETS ${name} LIBRARY DESTINATION lib/pyrelle/Lib)
    endif()
endfunction()

# pyrelle_install_man(<page>)
# Installs a manual page of section 1 compressed, as Debian keeps them; the
# compressed copy is made by the default build.
function(pyrelle_install_man page)
    get_filename_component(name ${page} NAME)
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${page})
    set(gz ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
    add_custom_command(OUTPUT ${gz}
        COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh ${source} ${gz}
        DEPENDS ${source} VERBATIM)
    add_custom_target(man_${name} ALL DEPENDS ${gz})
    install(FILES ${gz} DESTINATION share/man/man1)
endfunction()

# pyrelle_add_test(<name> SOURCES ... [LIBS ...] [XVFB])
# A Qt Test executable run by CTest offscreen, or in a real X server under
# xvfb-run when XVFB is given.
function(pyrelle_add_test name)
    cmake_parse_arguments(T "XVFB" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON
        RUNTIME_OUTPUT_DIRECTORY ${PYRELLE_TEST_BIN_DIR})
    # The resource bundle links straight into each test: its objects would
    # not be pulled out of a static library.
    target_link_libraries(${name} PRIVATE Qt5::Test pyrelle_testutils pyrelle_resources pyrelle_threadsettle ${T_LIBS})
    if(T_XVFB)
        add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 1600x1200x24" $<TARGET_FILE:${name}>)
        set(platform "QT_QPA_PLATFORM=xcb")
    else()
        add_test(NAME ${name} COMMAND ${name})
        set(platform "QT_QPA_PLATFORM=offscreen")
    endif()
    # Each test keeps whatever it stores in a data folder of its own, never
    # in the user's nor in that of a test running beside it.
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${platform};XDG_DATA_HOME=${CMAKE_BINARY_DIR}/tests/home/${name};LSAN_OPTIONS=suppressions=${PYRELLE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;ASAN_OPTIONS=detect_leaks=1;QT_LOGGING_RULES=qt.qpa.*=false"
        TIMEOUT 300)
endfunction()

# pyrelle_add_bench(<name> SOURCES ... [LIBS ...])
function(pyrelle_add_bench name)
    cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${B_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    target_link_libraries(${name} PRIVATE benchmark::benchmark ${B_LIBS})
endfunction()
