# SPDX-License-Identifier: MIT
# Builds a project that takes tolmarex into its own tree with add_subdirectory, and runs it.
#   TOLMAREX: the tolmarex source tree; WORK: a scratch folder; SOURCE: this folder;
#   SANITIZE: the build's -fsanitize list, if any
include("${SOURCE}/consume.cmake")
file(REMOVE_RECURSE "${WORK}")
consume_with_cmake("${SOURCE}/add_subdirectory" "${WORK}/add_subdirectory"
                   "-DTOLMAREX_SOURCE=${TOLMAREX}")
