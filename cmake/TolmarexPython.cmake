# SPDX-License-Identifier: MIT
# The one Python interpreter of the build and its tests: the distribution's own /usr/bin/python3
# where there is one, whatever comes first on PATH, so that its setuptools, wheel and numpy are
# the packages the system installed and a tree builds and tests alike on every machine.  Another
# interpreter can still be named with -DPython3_EXECUTABLE=.
if(CMAKE_HOST_UNIX AND NOT DEFINED CACHE{Python3_EXECUTABLE} AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The Python interpreter of the build")
endif()
# The tests check the reference table and run the Python package, so they need it; the library's
# own build looks for it only to make the DLL (cmake/TolmarexLibrary).  Other builds never look.
if(TOLMAREX_BUILD_TESTS)
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
endif()
