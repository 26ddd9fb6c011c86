# SPDX-License-Identifier: MIT
# How every test of the project is registered: tolmarex_add_test, below, and nothing else.  Where a
# test does not apply (another target, a sanitizer build, a program that is not installed), the
# function says so in one status line instead of registering it, so that no folder guards its own
# registrations.  Windows programs run under Wine, in the `wine` fixture (cmake/TolmarexWine).
set(TOLMAREX_TEST_PROPERTIES "")

# tolmarex_add_test(NAME
#     COMMAND program args...                a program of this build, or any command; or
#     SCRIPT file [DEFINE VAR=value...] [ARGS args...]
#                                             cmake -DVAR=value... -P file -- args...; or
#     GTEST target                            each test of a GoogleTest program, by discovery, under
#                                             its own names (NAME only names the group)
#     [TARGET_PROGRAM]   the command runs a program built for the target: on another system it
#                        goes through that system's emulator (Wine, qemu), in its fixture
#     [NATIVE_ONLY]      only where the target is this machine: the test reads or runs what only
#                        a native build has, or checks what is the same for every target
#     [NOT_SANITIZED]    not in the sanitizer builds
#     [NEEDS name...]    only where each of these variables is set: a program or file found
#     [PASS regex]       passes if the output matches, whatever the exit status (CTest's rule):
#                        for a program whose output states its result; not for a SCRIPT
#     [TIMEOUT seconds] [ENVIRONMENT VAR=value...] [PROPERTIES name value...])
function(tolmarex_add_test name)
  if(NOT TOLMAREX_BUILD_TESTS)
    return()  # a build without its tests, such as the library and the probe alone
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "TARGET_PROGRAM;NATIVE_ONLY;NOT_SANITIZED"
                        "SCRIPT;GTEST;PASS;TIMEOUT"
                        "COMMAND;DEFINE;ARGS;NEEDS;ENVIRONMENT;PROPERTIES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tolmarex_add_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  set(forms 0)
  foreach(form IN ITEMS COMMAND SCRIPT GTEST)
    if(DEFINED arg_${form})
      math(EXPR forms "${forms} + 1")
    endif()
  endforeach()
  if(NOT forms EQUAL 1)
    message(FATAL_ERROR "tolmarex_add_test(${name}): give one of COMMAND, SCRIPT or GTEST")
  endif()

  # Where the test does not apply: one line, and no test.
  set(why "")
  if(arg_NATIVE_ONLY AND CMAKE_CROSSCOMPILING)
    set(why "it runs in native builds only")
  elseif(arg_NOT_SANITIZED AND TOLMAREX_SANITIZE)
    set(why "it does not run in the sanitizer builds")
  endif()
  foreach(needed IN LISTS arg_NEEDS)
    if(NOT why AND NOT ${needed})
      set(why "${needed} is not found")
    endif()
  endforeach()
  if(why)
    message(STATUS "test ${name} is not registered: ${why}")
    return()
  endif()

  # CTest ignores the exit status of a test that has a pass pattern: a script, which fails by
  # its status, has none.
  if(DEFINED arg_PASS AND DEFINED arg_SCRIPT)
    message(FATAL_ERROR "tolmarex_add_test(${name}): a SCRIPT test passes by its exit status, "
                        "not by PASS")
  endif()
  set(properties ${arg_PROPERTIES})
  if(DEFINED arg_PASS)
    list(APPEND properties PASS_REGULAR_EXPRESSION "${arg_PASS}")
  endif()
  # A test of the target's program waits for its emulator, and takes its time limit.
  if(arg_TARGET_PROGRAM OR DEFINED arg_GTEST)
    list(APPEND properties ${TOLMAREX_TEST_PROPERTIES})
  endif()
  if(DEFINED arg_TIMEOUT)
    list(APPEND properties TIMEOUT ${arg_TIMEOUT})
  endif()

  if(DEFINED arg_GTEST)
    if(arg_ENVIRONMENT)
      message(FATAL_ERROR "tolmarex_add_test(${name}): GTEST takes no ENVIRONMENT")
    endif()
    gtest_discover_tests(${arg_GTEST} DISCOVERY_TIMEOUT 300 PROPERTIES ${properties})
    return()
  endif()
  if(DEFINED arg_SCRIPT)
    set(command "${CMAKE_COMMAND}")
    foreach(definition IN LISTS arg_DEFINE)
      list(APPEND command "-D${definition}")
    endforeach()
    list(APPEND command -P "${arg_SCRIPT}")
    if(arg_ARGS)
      list(APPEND command -- ${arg_ARGS})
    endif()
  else()
    set(command ${arg_COMMAND})
  endif()
  add_test(NAME ${name} COMMAND ${command})
  if(properties)
    set_tests_properties(${name} PROPERTIES ${properties})
  endif()
  if(arg_ENVIRONMENT)  # each entry whole, though it may hold a semicolon-free list of its own
    set_property(TEST ${name} PROPERTY ENVIRONMENT ${arg_ENVIRONMENT})
  endif()
endfunction()

# tolmarex_expected_output(OUTPUT FILE): the committed expected output FILE, but for a first line
# that starts with # and says what wrote it, as a PASS pattern that matches its text literally;
# and a new configure when FILE changes.
function(tolmarex_expected_output output file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
  file(READ "${file}" expected)
  string(REGEX REPLACE "^#[^\n]*\n" "" expected "${expected}")
  string(STRIP "${expected}" expected)
  string(REGEX REPLACE "([][.*+?^$(){}|\\])" "\\\\\\1" expected "${expected}")
  set(${output} "${expected}" PARENT_SCOPE)
endfunction()

if(TOLMAREX_BUILD_TESTS AND WIN32 AND CMAKE_CROSSCOMPILING)
  include(TolmarexWine)
endif()
