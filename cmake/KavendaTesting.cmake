# kv_add_test(<name> [OWN_MAIN] SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable; every test case is registered with ctest.
# OWN_MAIN: the test brings its own main (for example to create a QApplication).
# Tests run headless, with HOME set to a folder of their own under build/tests/home, so no test
# touches the real configuration folder, and without looking for camera bodies on USB, so none reaches
# a body plugged into the machine; a test that needs a clean one uses TTempHome
# ("core/testing/temp_home.h"). Tests that need a QCoreApplication use OWN_MAIN and link
# kv_core_testing, whose main creates one.
include(CTest)
find_package(GTest REQUIRED)
include(GoogleTest)

set(KAVENDA_TEST_DIR ${CMAKE_BINARY_DIR}/tests)

function(kv_add_test name)
  cmake_parse_arguments(T "OWN_MAIN" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(NOT T_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KAVENDA_TEST_DIR})
  target_compile_definitions(${name} PRIVATE
    KAVENDA_PROGRAM_DIR="${KAVENDA_PROGRAM_DIR}"
    KAVENDA_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  # The tests run (and are listed) through env: headless, and without the search for bodies on USB.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "/usr/bin/env;QT_QPA_PLATFORM=offscreen;KAVENDA_USB_CAMERAS=0")
  set(home ${KAVENDA_TEST_DIR}/home/${name})
  file(MAKE_DIRECTORY ${home})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "HOME=set:${home}"
               TIMEOUT 300)
endfunction()
