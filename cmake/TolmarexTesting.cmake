# SPDX-License-Identifier: MIT
# What every folder's tests share: Windows programs run under Wine, and each test that runs a
# program built for the target gets TOLMAREX_TEST_PROPERTIES.
set(TOLMAREX_TEST_PROPERTIES "")
if(WIN32 AND CMAKE_CROSSCOMPILING)
  include(TolmarexWine)
endif()

# tolmarex_test_properties(TEST...): the properties a test of a target's program needs.
function(tolmarex_test_properties)
  if(TOLMAREX_TEST_PROPERTIES)
    set_tests_properties(${ARGN} PROPERTIES ${TOLMAREX_TEST_PROPERTIES})
  endif()
endfunction()
