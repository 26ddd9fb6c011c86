# SPDX-License-Identifier: MIT
# Installation: the library, its C header and Fortran module, the export definition file
# (Windows), the probe, a CMake package giving tolmarex::tolmarex, and a pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TOLMAREX_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/tolmarex")

install(TARGETS tolmarex EXPORT tolmarex-targets
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
install(FILES include/tolmarex.h include/tolmarex.f90 DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(FILES LICENSE CHANGELOG.md README.md DESTINATION "${CMAKE_INSTALL_DOCDIR}")
if(WIN32)
  install(FILES interface/tolmarex.def DESTINATION "${CMAKE_INSTALL_LIBDIR}")
  if(TOLMAREX_MSVC_IMPORT_LIBRARY)
    install(FILES "${TOLMAREX_MSVC_IMPORT_LIBRARY}" DESTINATION "${CMAKE_INSTALL_LIBDIR}")
  endif()
endif()
if(TOLMAREX_BUILD_TOOLS)
  install(TARGETS tolmarex-probe RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()
# The Python package, which finds the library in the lib folder of the prefix it lies under.
set(TOLMAREX_PYTHON_DIR "${CMAKE_INSTALL_LIBDIR}/python3/site-packages" CACHE STRING
    "Where cmake --install puts the Python package, under the prefix")
install(DIRECTORY python/tolmarex DESTINATION "${TOLMAREX_PYTHON_DIR}"
        PATTERN "__pycache__" EXCLUDE)

install(EXPORT tolmarex-targets NAMESPACE tolmarex:: DESTINATION "${TOLMAREX_CMAKE_DIR}")
configure_package_config_file(cmake/tolmarex-config.cmake.in
  "${PROJECT_BINARY_DIR}/tolmarex-config.cmake" INSTALL_DESTINATION "${TOLMAREX_CMAKE_DIR}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/tolmarex-config-version.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/tolmarex-config.cmake"
              "${PROJECT_BINARY_DIR}/tolmarex-config-version.cmake"
        DESTINATION "${TOLMAREX_CMAKE_DIR}")

# The .pc file finds its prefix from where it lies, so the installed tree can be moved.
file(RELATIVE_PATH TOLMAREX_PC_TO_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" TOLMAREX_PC_TO_PREFIX "${TOLMAREX_PC_TO_PREFIX}")
configure_file(cmake/tolmarex.pc.in "${PROJECT_BINARY_DIR}/tolmarex.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/tolmarex.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")

set(CPACK_PACKAGE_NAME tolmarex)
set(CPACK_PACKAGE_VENDOR tolmarex)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
endif()
include(CPack)
