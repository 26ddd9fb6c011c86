# SPDX-License-Identifier: MIT
# Sanitizer builds: every target of the project, the library included, is instrumented, and the
# first report ends the program.  TOLMAREX_SANITIZE is a -fsanitize list, such as
# "address,undefined" or "thread".
set(TOLMAREX_SANITIZE "" CACHE STRING "Sanitizers for every target, as a -fsanitize list")

if(TOLMAREX_SANITIZE)
  if(MSVC OR CMAKE_CROSSCOMPILING)
    message(FATAL_ERROR "TOLMAREX_SANITIZE needs a native GCC or Clang build")
  endif()
  add_compile_options(-fsanitize=${TOLMAREX_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${TOLMAREX_SANITIZE})

  # The runtimes a program that is not instrumented (Python) must preload to load the library.
  set(TOLMAREX_SANITIZER_RUNTIMES)
  string(REPLACE "," ";" sanitizers "${TOLMAREX_SANITIZE}")
  foreach(sanitizer IN LISTS sanitizers)
    set(runtime_name "")
    if(sanitizer STREQUAL "address")
      set(runtime_name libasan.so)
    elseif(sanitizer STREQUAL "undefined")
      set(runtime_name libubsan.so)
    elseif(sanitizer STREQUAL "thread")
      set(runtime_name libtsan.so)
    endif()
    if(runtime_name)
      execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=${runtime_name}
                      OUTPUT_VARIABLE runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
      list(APPEND TOLMAREX_SANITIZER_RUNTIMES "${runtime}")
    endif()
  endforeach()
endif()
