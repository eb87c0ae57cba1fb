# Helpers shared by the folder CMakeLists files.

# velmira_library(name DIR dir [RECURSE] [PIC] LINKS ...): a static library of
# every .cpp in dir (with RECURSE also in its sub-folders), with the repository
# root on the include path. PIC builds it position-independent, for linking
# into a shared library.
function(velmira_library name)
  cmake_parse_arguments(ARG "RECURSE;PIC" "DIR" "LINKS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${ARG_DIR}/*.h)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${ARG_DIR}/*.h)
  endif()
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    if(ARG_PIC)
      set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
  else()
    # A folder with headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# velmira_test(name DIR dir [APP none|core|gui|widgets] [NO_PAUSES] LINKS ...):
# one GoogleTest executable of every .cpp in dir and the shared test main,
# registered with CTest. APP names the Qt application object the tests need
# (none by default); NO_PAUSES scales the engine's prescribed pauses to
# nothing. The tests find the source tree and the tools through the
# environment.
function(velmira_test name)
  cmake_parse_arguments(ARG "NO_PAUSES" "DIR;TIMEOUT;APP" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock velmira_test_support
    velmira_platform Qt6::Widgets)
  set(app_kinds none core gui widgets)
  if(NOT ARG_APP)
    set(ARG_APP none)
  endif()
  list(FIND app_kinds ${ARG_APP} app_index)
  if(app_index LESS 0)
    message(FATAL_ERROR "velmira_test(${name}): APP must be one of ${app_kinds}")
  endif()
  target_compile_definitions(${name} PRIVATE VELMIRA_TEST_APP=${app_index}
    VELMIRA_TEST_NO_PAUSES=$<BOOL:${ARG_NO_PAUSES}>)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(test_environment "VELMIRA_SOURCE_DIR=${PROJECT_SOURCE_DIR};VELMIRA_BUILD_DIR=${PROJECT_BINARY_DIR};QT_QPA_PLATFORM=offscreen")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${test_environment}")
  # The binary run whole as well (CTest runs each test in a process of its
  # own): no test may depend on what an earlier one left behind.
  add_test(NAME ${name}.whole COMMAND ${name})
  set_tests_properties(${name}.whole PROPERTIES TIMEOUT 900 ENVIRONMENT "${test_environment}")
endfunction()
include(GoogleTest)

# velmira_install(TARGETS target... DESTINATION dir): installs programs or
# libraries and adds them to the target "installables", which run.sh builds:
# `cmake --install` after `./run.sh` then finds every file it installs.
function(velmira_install)
  cmake_parse_arguments(ARG "" "DESTINATION" "TARGETS" ${ARGN})
  install(TARGETS ${ARG_TARGETS} RUNTIME DESTINATION ${ARG_DESTINATION} LIBRARY DESTINATION ${ARG_DESTINATION})
  set_property(GLOBAL APPEND PROPERTY VELMIRA_INSTALLED_TARGETS ${ARG_TARGETS})
endfunction()
