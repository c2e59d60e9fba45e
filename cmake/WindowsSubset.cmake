# The Windows build, for now: the parts that call no POSIX service (the
# emulated screen, CP437, the key decoder and the Windows key translation,
# the renderer, the line rules, the screens drawn over the emulated console)
# with their tests, which ctest runs under wine. quill.exe itself follows
# once the system calls sit behind one platform layer.

function(quill_windows_layer name)
  cmake_parse_arguments(LAYER "" "" "SOURCES;DEPENDS" ${ARGN})
  list(TRANSFORM LAYER_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/src/${name}/)
  list(TRANSFORM LAYER_SOURCES APPEND .cpp)
  add_library(quill_${name} STATIC ${LAYER_SOURCES})
  target_include_directories(quill_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(quill_${name} PUBLIC ${LAYER_DEPENDS})
endfunction()

quill_windows_layer(platform SOURCES
  AtomicReplaceOwnership DirectoryOf Error MonotonicTime RegularFileReads
  windows/AtomicReplace windows/Directories windows/FileDescriptor windows/FileLock windows/RegularFile
  windows/Signals windows/SystemError windows/Utf8Path windows/WideText windows/WriteAll)
quill_windows_layer(screen SOURCES Cp437 ScreenDump ScreenModel TextConsole VgaPorts DEPENDS quill_platform)
quill_windows_layer(terminal SOURCES
  BuiltInKeySequences KeyDecoder Renderer SteadyClock TerminalColours WindowsKeyTranslation
  ConsoleCellWriter ConsoleOutputPath
  DEPENDS quill_screen)
quill_windows_layer(toolkit SOURCES Banner PopupMenu VideoHelpers DEPENDS quill_terminal)
quill_windows_layer(convert SOURCES
  ColourPass ConversionScreen LineReader NotFoundScreen ProgressMeter SeparatorPass
  DEPENDS quill_toolkit)
quill_windows_layer(setup SOURCES
  AboutScreen ColourScreens LineEditor SeparatorEditor SetupHeader
  DEPENDS quill_toolkit)
quill_windows_layer(driver SOURCES CommandLine DEPENDS quill_terminal)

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
  quill_windows_tests(screen Cp437 ScreenModel)
  quill_windows_tests(terminal KeyDecoder Renderer TerminalColours WindowsKeyTranslation
    ConsoleCellWriter ConsoleOutputPath)
  quill_windows_tests(toolkit PopupMenu VideoHelpers)
  quill_windows_tests(convert ColourPass SeparatorPass)
  quill_windows_tests(setup AboutScreen LineEditor SeparatorEditor)
  quill_windows_tests(driver CommandLine)
endif()
