# The packages are the same bytes wherever and whenever the same sources
# are built. Their folders are made 0755 whatever the builder's umask, and
# they carry one date instead of the time they were built: SOURCE_DATE_EPOCH where the builder sets it (as Debian's tools
# do), else the last commit's date, else that of the newest changelog entry
# (a source tree without git). The linker takes it for quill.exe's header;
# cpack for the .deb (SOURCE_DATE_EPOCH), and the archives are written
# again in a fixed order, with root as owner and this date on every file
# (cmake/RepackArchives.cmake).

if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  set(QUILL_SOURCE_DATE $ENV{SOURCE_DATE_EPOCH})
else()
  find_package(Git QUIET)
  if(GIT_EXECUTABLE)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE QUILL_SOURCE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    # A new commit is a new date: configured again when HEAD moves.
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse --git-path HEAD --git-path logs/HEAD
                    OUTPUT_VARIABLE gitFiles OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REPLACE "\n" ";" gitFiles "${gitFiles}")
    foreach(gitFile ${gitFiles})
      get_filename_component(gitFile ${gitFile} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
      if(EXISTS ${gitFile})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${gitFile})
      endif()
    endforeach()
  endif()
  if(NOT QUILL_SOURCE_DATE MATCHES "^[0-9]+$")
    file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog signed LIMIT_COUNT 1 REGEX "^ -- ")
    string(REGEX REPLACE "^ -- .*>  " "" signedDate "${signed}")
    execute_process(COMMAND date -d "${signedDate}" +%s OUTPUT_VARIABLE QUILL_SOURCE_DATE
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
if(NOT QUILL_SOURCE_DATE MATCHES "^[0-9]+$")
  message(FATAL_ERROR "No date for the packages: set SOURCE_DATE_EPOCH")
endif()

set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)

# cpack reads this before each generator runs.
set(QUILL_CPACK_PROJECT_CONFIG ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)
file(WRITE ${QUILL_CPACK_PROJECT_CONFIG}
     "set(ENV{SOURCE_DATE_EPOCH} ${QUILL_SOURCE_DATE})\nset(QUILL_SOURCE_DATE ${QUILL_SOURCE_DATE})\n")
set(CPACK_PROJECT_CONFIG_FILE ${QUILL_CPACK_PROJECT_CONFIG})
find_program(QUILL_PYTHON NAMES python3)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/RepackArchives.cmake)
set(CPACK_QUILL_PYTHON ${QUILL_PYTHON})
set(CPACK_QUILL_SOURCE_DIR ${PROJECT_SOURCE_DIR})
