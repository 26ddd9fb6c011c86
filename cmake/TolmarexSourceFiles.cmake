# SPDX-License-Identifier: MIT
# tolmarex_source_files(OUTPUT SOURCE): every file of the project's work tree at SOURCE, as git
# knows them, with absolute paths: the tracked files, and the new ones that git does not ignore
# but those inside a CMake build tree (a folder below SOURCE that holds a CMakeCache.txt), such
# as cmake-build-debug/ or b/, which hold CMake's own files.  The checks that read the sources
# take their list from here, so that a new file, of any kind, is never left out.  Without git
# the checks cannot know the files, and say so.
function(tolmarex_source_files output source)
  find_program(TOLMAREX_GIT git)
  if(NOT TOLMAREX_GIT)
    message(FATAL_ERROR "git is not installed: the source checks take the list of files from "
                        "git, and without it they cannot know what the tree holds")
  endif()
  _tolmarex_git_files(tracked "${source}" --cached)
  _tolmarex_git_files(untracked "${source}" --others --exclude-standard)

  # The build trees among the folders of the new files: each folder is looked at once, from
  # itself up to the folder below SOURCE.
  set(folders)
  foreach(name IN LISTS untracked)
    get_filename_component(folder "${name}" DIRECTORY)
    if(NOT folder STREQUAL "")  # the top folder is the source tree itself, never a build tree
      list(APPEND folders "${folder}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(build_trees)
  foreach(folder IN LISTS folders)
    while(NOT folder STREQUAL "")
      if(EXISTS "${source}/${folder}/CMakeCache.txt")
        list(APPEND build_trees "${folder}/")
        break()
      endif()
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES build_trees)

  set(files)
  foreach(name IN LISTS tracked)
    if(EXISTS "${source}/${name}")  # a file deleted but not yet committed is left out
      list(APPEND files "${source}/${name}")
    endif()
  endforeach()
  foreach(name IN LISTS untracked)
    set(built FALSE)
    foreach(tree IN LISTS build_trees)
      string(FIND "${name}" "${tree}" at)
      if(at EQUAL 0)
        set(built TRUE)
        break()
      endif()
    endforeach()
    if(NOT built)
      list(APPEND files "${source}/${name}")
    endif()
  endforeach()
  set(${output} "${files}" PARENT_SCOPE)
endfunction()

# _tolmarex_git_files(OUTPUT SOURCE OPTION...): the names that git ls-files OPTION... gives, one
# a line and not quoted where they are not ASCII, relative to SOURCE.
function(_tolmarex_git_files output source)
  execute_process(COMMAND "${TOLMAREX_GIT}" -C "${source}" -c core.quotePath=false ls-files
                          ${ARGN}
                  OUTPUT_VARIABLE listing RESULT_VARIABLE failed ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "${source} is not a git work tree (${errors}): the source checks take "
                        "the list of files from git")
  endif()
  string(REGEX REPLACE "\n$" "" listing "${listing}")
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" names "${listing}")
  set(${output} "${names}" PARENT_SCOPE)
endfunction()
