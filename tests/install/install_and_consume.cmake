# Installs the build into a fresh prefix, builds a consumer project with find_package against it,
# and runs the consumer and the installed probe.
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${WORK}/prefix"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "install failed")
endif()
# A sanitized library needs an instrumented program to load it.
set(flags "")
if(SANITIZE)
  set(flags "-fsanitize=${SANITIZE}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${WORK}/consumer"
                        "-DCMAKE_PREFIX_PATH=${WORK}/prefix" -DCMAKE_BUILD_TYPE=Release
                        "-DCMAKE_C_FLAGS=${flags}" "-DCMAKE_EXE_LINKER_FLAGS=${flags}"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "configuring the consumer failed")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}/consumer" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "building the consumer failed")
endif()
execute_process(COMMAND "${WORK}/consumer/consumer" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the consumer got a wrong result")
endif()
execute_process(COMMAND "${WORK}/prefix/bin/tolmarex-probe" --check RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the installed probe does not pass --check on the installed library")
endif()
