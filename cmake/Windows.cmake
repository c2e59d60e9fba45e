# The Windows build past the layers (CMakeLists.txt builds those and
# quill.exe as on Linux): the tests that need no POSIX service, run under
# wine, and the .zip that cpack makes.

if(QUILL_TESTS AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(STATUS "No wine to run the Windows tests: they are not built")
elseif(QUILL_TESTS)
  enable_testing()
  # GoogleTest built for the target from the sources Debian installs.
  set(QUILL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build for the target")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${QUILL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  include(GoogleTest)

  quill_test_support()

  # A layer's tests that run here: those in its folder and in its windows/
  # and windowsconsole/ folders (the ones that need POSIX files, terminals
  # or signals are in its posix/ folder). Each listing starts wine, a few
  # seconds.
  get_property(layer_folders GLOBAL PROPERTY QUILL_LAYER_FOLDERS)
  foreach(folder ${layer_folders})
    quill_layer_tests(${folder} 120)
  endforeach()
endif()

# The version resource Explorer's Properties shows.
enable_language(RC)
configure_file(${PROJECT_SOURCE_DIR}/cmake/quill.rc.in ${CMAKE_BINARY_DIR}/quill.rc @ONLY)
target_sources(quill PRIVATE ${CMAKE_BINARY_DIR}/quill.rc)

# The package: one folder quill-VERSION-windows-x86_64 with quill.exe and
# three text files made for Windows (CR LF; ASCII, or UTF-8 with a BOM):
# the manual as text, rendered from the man page's Windows text (a Windows
# machine has no man), README.txt for Windows users, whose sections come
# from that manual, and the licence.
foreach(tool man col awk sed grep)
  find_program(QUILL_${tool}_PROGRAM ${tool})
  if(NOT QUILL_${tool}_PROGRAM)
    message(FATAL_ERROR "The Windows package needs ${tool} to make quill.txt and README.txt from man/quill.1 "
                        "(Debian: apt-get install man-db groff-base bsdextrautils)")
  endif()
endforeach()
set(QUILL_MANUAL_TEXT ${CMAKE_BINARY_DIR}/package/quill.txt)
set(QUILL_README_TEXT ${CMAKE_BINARY_DIR}/package/README.txt)
set(QUILL_LICENCE_TEXT ${CMAKE_BINARY_DIR}/package/LICENSE.txt)
add_custom_command(OUTPUT ${QUILL_MANUAL_TEXT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package
  COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/render-manual.sh ${PROJECT_SOURCE_DIR}/man/quill.1 ${QUILL_MANUAL_TEXT}
  DEPENDS ${PROJECT_SOURCE_DIR}/man/quill.1 ${PROJECT_SOURCE_DIR}/cmake/render-manual.sh
          ${PROJECT_SOURCE_DIR}/cmake/windows-text.sh
  COMMENT "The Windows manual as text" VERBATIM)
add_custom_command(OUTPUT ${QUILL_README_TEXT}
  COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/render-readme.sh ${PROJECT_SOURCE_DIR}/man/README.windows.in
          ${QUILL_MANUAL_TEXT} ${PROJECT_VERSION} ${QUILL_README_TEXT}
  DEPENDS ${QUILL_MANUAL_TEXT} ${PROJECT_SOURCE_DIR}/man/README.windows.in ${PROJECT_SOURCE_DIR}/cmake/render-readme.sh
  COMMENT "README.txt for Windows" VERBATIM)
add_custom_command(OUTPUT ${QUILL_LICENCE_TEXT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package
  COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/windows-text.sh ${PROJECT_SOURCE_DIR}/LICENSE ${QUILL_LICENCE_TEXT}
  DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/cmake/windows-text.sh
  COMMENT "The licence for Windows" VERBATIM)
add_custom_target(quill_package_texts ALL DEPENDS ${QUILL_MANUAL_TEXT} ${QUILL_README_TEXT} ${QUILL_LICENCE_TEXT})
install(TARGETS quill RUNTIME DESTINATION .)
install(FILES ${QUILL_MANUAL_TEXT} ${QUILL_README_TEXT} ${QUILL_LICENCE_TEXT} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME quill-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)  # the folder of that name
set(CPACK_STRIP_FILES TRUE)  # the debug information is most of its size
# Reproducible: quill.exe's header and the zip carry the source's date
# (cmake/Reproducible.cmake), which the linker reads as SOURCE_DATE_EPOCH.
include(${CMAKE_CURRENT_LIST_DIR}/Reproducible.cmake)
set_target_properties(quill PROPERTIES CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;SOURCE_DATE_EPOCH=${QUILL_SOURCE_DATE}")
include(CPack)
