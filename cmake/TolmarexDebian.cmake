# SPDX-License-Identifier: MIT
# The Debian packages, made by CPack's DEB generator from three groups of components:
#
#   libtolmarex1      the runtime library libtolmarex.so.1
#   libtolmarex-dev   the header, the .so link, the CMake package, the .pc file, the Fortran module
#   tolmarex-probe    the probe, with a man page
#
# Each holds its copyright file and Debian changelog as the policy asks; dependencies are
# computed by dpkg-shlibdeps, and the library package declares its shlibs.
#   cd build/release && cpack -G DEB
# Debian requires a Maintainer field, and the project has no contact address yet: the field says
# so, and its address lies in .invalid, which is reserved never to resolve, so that no mail goes
# anywhere.  The project has no web page either, so the packages carry no Homepage field and the
# copyright file no Source field: a field that cannot be right is left out.
set(TOLMAREX_DEBIAN_MAINTAINER
    "tolmarex maintainers (placeholder: no contact address yet) <maintainers@tolmarex.invalid>")
# The date of this version in its changelog entry, so that the packages are the same bytes
# whenever they are made.
set(TOLMAREX_DEBIAN_DATE "Tue, 22 Dec 2026 00:00:00 +0000")

# The copyright file in Debian's machine-readable format, from LICENSE: the MIT licence is the one
# Debian calls Expat.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" holder_line "${licence}")
set(holder "${CMAKE_MATCH_1}")
string(FIND "${licence}" "Permission is hereby granted" start)
if(NOT holder OR start EQUAL -1)
  message(FATAL_ERROR "LICENSE is not the MIT licence this file expects")
endif()
string(SUBSTRING "${licence}" ${start} -1 terms)
string(STRIP "${terms}" terms)
string(REGEX REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REGEX REPLACE "\n" "\n " terms "${terms}")
set(TOLMAREX_DEBIAN_COPYRIGHT "${PROJECT_BINARY_DIR}/debian/copyright")
file(WRITE "${TOLMAREX_DEBIAN_COPYRIGHT}"
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: tolmarex\n\n"
     "Files: *\n"
     "Copyright: ${holder}\n"
     "License: Expat\n"
     " ${terms}\n")

set(groups Runtime Development Probe)
set(Runtime_package libtolmarex1)
set(Runtime_components runtime)
set(Development_package libtolmarex-dev)
set(Development_components dev)
set(Probe_package tolmarex-probe)
set(Probe_components probe)

foreach(group IN LISTS groups)
  set(package "${${group}_package}")
  set(doc "${PROJECT_BINARY_DIR}/debian/${package}")
  file(MAKE_DIRECTORY "${doc}")
  file(WRITE "${doc}/changelog.Debian"
       "${package} (${PROJECT_VERSION}-1) unstable; urgency=medium\n\n"
       "  * Release ${PROJECT_VERSION}; CHANGELOG.md of the source lists the changes.\n\n"
       " -- ${TOLMAREX_DEBIAN_MAINTAINER}  ${TOLMAREX_DEBIAN_DATE}\n")
  execute_process(COMMAND "${TOLMAREX_GZIP}" -9 -n -f "${doc}/changelog.Debian")
  # Only in the packages: a plain `cmake --install` leaves them out.
  install(FILES "${TOLMAREX_DEBIAN_COPYRIGHT}"
          DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}" COMPONENT deb-${package}
          EXCLUDE_FROM_ALL)
  install(FILES "${doc}/changelog.Debian.gz"
          DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}" COMPONENT deb-${package}
          EXCLUDE_FROM_ALL)
  foreach(component IN LISTS ${group}_components ITEMS deb-${package})
    string(TOUPPER "${component}" upper)
    set(CPACK_COMPONENT_${upper}_GROUP ${group})
  endforeach()
endforeach()

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
set(CPACK_COMPONENTS_ALL runtime dev probe deb-libtolmarex1 deb-libtolmarex-dev deb-tolmarex-probe)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TOLMAREX_DEBIAN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The library's shlibs, and the ldconfig trigger instead of maintainer scripts that call it.
file(WRITE "${PROJECT_BINARY_DIR}/debian/shlibs"
     "libtolmarex ${PROJECT_VERSION_MAJOR} libtolmarex1 (>= ${PROJECT_VERSION})\n")
file(WRITE "${PROJECT_BINARY_DIR}/debian/triggers" "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
    "${PROJECT_BINARY_DIR}/debian/shlibs;${PROJECT_BINARY_DIR}/debian/triggers")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libtolmarex1)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libtolmarex-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libtolmarex1 (= ${PROJECT_VERSION}-1)")
set(CPACK_DEBIAN_PROBE_PACKAGE_NAME tolmarex-probe)
set(CPACK_DEBIAN_PROBE_PACKAGE_SECTION science)
# The probe loads the library by its file name, so no linker dependency names it.
set(CPACK_DEBIAN_PROBE_PACKAGE_DEPENDS "libtolmarex1 (= ${PROJECT_VERSION}-1)")
# CPack takes the synopsis of every package from CPACK_PACKAGE_DESCRIPTION_SUMMARY, and the rest
# from each group's description, with a blank line between paragraphs.
set(TOLMAREX_DEBIAN_ABOUT
    "tolmarex is a library of six routines that a process-simulation host loads and
calls: mean molar mass, heat capacity, enthalpy, viscosity, reaction rate and
source terms of the methylcyclohexane, toluene, hydrogen, nitrogen mixture.")
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "${TOLMAREX_DEBIAN_ABOUT}

This package holds the shared library.")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "${TOLMAREX_DEBIAN_ABOUT}

This package holds the development files: the C header, the Fortran module,
the CMake package and the pkg-config file.")
set(CPACK_DEBIAN_PROBE_DESCRIPTION "${TOLMAREX_DEBIAN_ABOUT}

This package holds tolmarex-probe, which loads a tolmarex library as a
simulation host does and prints its results for a mixture, or checks it
against built-in reference results.")
