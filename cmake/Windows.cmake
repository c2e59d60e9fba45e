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

  add_library(quill_test_support STATIC
    ${PROJECT_SOURCE_DIR}/tests/support/HeadlessFrontend.cpp ${PROJECT_SOURCE_DIR}/tests/support/VirtualClock.cpp)
  target_include_directories(quill_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(quill_test_support PUBLIC quill_screen)

  # A layer's tests that run here: the portable ones (the others drive
  # POSIX files, terminals and signals) and those in its windows/ folder.
  function(quill_windows_tests layer)
    list(TRANSFORM ARGN PREPEND ${PROJECT_SOURCE_DIR}/tests/${layer}/)
    list(TRANSFORM ARGN APPEND Test.cpp)
    add_executable(quill_${layer}_tests ${ARGN})
    target_link_libraries(quill_${layer}_tests PRIVATE quill_${layer} quill_test_support GTest::gtest_main GTest::gmock)
    target_compile_definitions(quill_${layer}_tests PRIVATE
      QUILL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      QUILL_CORPUS_DIR="${PROJECT_SOURCE_DIR}/../shared/corpus")
    # Listed under wine once per build of the program (each listing starts
    # wine, a few seconds).
    gtest_discover_tests(quill_${layer}_tests TEST_PREFIX "${layer}." DISCOVERY_TIMEOUT 120)
  endfunction()

  quill_windows_tests(platform windows/AtomicReplace windows/RegularFile)
  quill_windows_tests(screen Cp437 ScreenModel Utf8 WordWrap)
  quill_windows_tests(terminal KeyDecoder Renderer TerminalColours WindowsKeyTranslation
    ConsoleCellWriter ConsoleOutputPath WindowsConsoleFrontend SizeNotice)
  quill_windows_tests(toolkit PopupMenu VideoHelpers)
  quill_windows_tests(convert ColourPass SeparatorPass)
  quill_windows_tests(setup AboutScreen LineEditor SeparatorEditor)
  quill_windows_tests(driver CommandLine)
endif()

# The package: quill.exe, the README and the manual rendered as text (a
# Windows machine has no man).
find_program(QUILL_MAN man)
set(QUILL_MANUAL_TEXT ${CMAKE_BINARY_DIR}/quill-manual.txt)
if(QUILL_MAN)
  add_custom_command(OUTPUT ${QUILL_MANUAL_TEXT}
    COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/render-manual.sh ${PROJECT_SOURCE_DIR}/man/quill.1 ${QUILL_MANUAL_TEXT}
    DEPENDS ${PROJECT_SOURCE_DIR}/man/quill.1
    COMMENT "The manual as text" VERBATIM)
  add_custom_target(quill_manual_text ALL DEPENDS ${QUILL_MANUAL_TEXT})
  install(FILES ${QUILL_MANUAL_TEXT} DESTINATION . RENAME quill.txt)
else()
  message(STATUS "No man to render the manual: the package has none")
endif()
install(TARGETS quill RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION . RENAME README.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME quill-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES TRUE)  # the debug information is most of its size
include(CPack)
