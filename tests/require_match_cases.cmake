# SPDX-License-Identifier: MIT
# The cases of require_match, for the test that runs this script: a text that matches lets the
# script go on, though it holds what CMake would otherwise split or group (a semicolon, brackets,
# line ends); a text that does not match ends it, with the failure, the pattern and the text whole.
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/TolmarexRequireMatch.cmake")
require_match("libc.so.6;[x]\nOrdinal Base\t1\n" "\nOrdinal Base[ \t]+1\n" "a matching text failed")
message("a matching text passes")
require_match("libstdc++.so.6;[x]" "^lib(c|m)\\.so\\.[0-9]+$" "only libc and libm are allowed")
message("a text that does not match passed")
