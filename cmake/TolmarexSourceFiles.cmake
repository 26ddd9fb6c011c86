# SPDX-License-Identifier: MIT
# tolmarex_source_files(OUTPUT SOURCE): every file of the project's work tree at SOURCE, as git
# knows them (tracked, or new and not ignored), with absolute paths.  The checks that read the
# sources take their list from here, so that a new file, of any kind, is never left out.  Without
# git the checks cannot know the files, and say so.
function(tolmarex_source_files output source)
  find_program(TOLMAREX_GIT git)
  if(NOT TOLMAREX_GIT)
    message(FATAL_ERROR "git is not installed: the source checks take the list of files from "
                        "git, and without it they cannot know what the tree holds")
  endif()
  execute_process(COMMAND "${TOLMAREX_GIT}" -C "${source}" -c core.quotePath=false ls-files
                          --cached --others --exclude-standard
                  OUTPUT_VARIABLE listing RESULT_VARIABLE failed ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "${source} is not a git work tree (${errors}): the source checks take "
                        "the list of files from git")
  endif()
  # One name a line, not quoted where it is not ASCII; a file deleted but not yet committed is
  # left out.
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" names "${listing}")
  set(files)
  foreach(name IN LISTS names)
    if(NOT name STREQUAL "" AND EXISTS "${source}/${name}")
      list(APPEND files "${source}/${name}")
    endif()
  endforeach()
  set(${output} "${files}" PARENT_SCOPE)
endfunction()
