# SPDX-License-Identifier: MIT
# Windows test programs run under Wine through a wrapper that gives every run the same strict,
# headless settings.  One wineserver is kept up for the whole CTest run by the `wine` fixture:
# without it each program waits seconds for Wine's services, and a stale server can hang a test.
find_program(TOLMAREX_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(TOLMAREX_WINE NAMES wine64 wine REQUIRED)
find_program(TOLMAREX_WINESERVER NAMES wineserver PATHS /usr/lib/wine REQUIRED)
# Wine's preloader reserves the addresses that every Windows process needs before anything else
# is mapped.  Without it (Debian only suggests wine64-preloader), the loader's own heap sometimes
# grows over the shared user data at 0x7ffe0000: about one start in five thousand on a busy
# machine then ends with status 1 and "failed to map the shared user data", a test that fails
# for nothing.
get_filename_component(wine_folder "${TOLMAREX_WINE}" DIRECTORY)
get_filename_component(wine_name "${TOLMAREX_WINE}" NAME)
if(wine_name STREQUAL "wine64" AND NOT EXISTS "${wine_folder}/wine64-preloader")
  message(FATAL_ERROR "${wine_folder} has no wine64-preloader, without which Wine fails to start "
                      "a program now and then: install Debian's wine64-preloader")
endif()
set(TOLMAREX_WINEPREFIX "${PROJECT_BINARY_DIR}/wineprefix")

configure_file("${PROJECT_SOURCE_DIR}/cmake/wine-run.sh.in" "${PROJECT_BINARY_DIR}/wine-run.sh"
  @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${PROJECT_BINARY_DIR}/wine-run.sh")

tolmarex_add_test(wine_start COMMAND "${PROJECT_BINARY_DIR}/wine-run.sh" --start
                  TIMEOUT 300 PROPERTIES FIXTURES_SETUP wine)
tolmarex_add_test(wine_stop COMMAND "${PROJECT_BINARY_DIR}/wine-run.sh" --stop
                  PROPERTIES FIXTURES_CLEANUP wine)

# Properties for every test that runs a Windows program.
set(TOLMAREX_TEST_PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 120)
