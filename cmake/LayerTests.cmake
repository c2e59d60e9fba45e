# What the tests are built from on every system (CMakeLists.txt for this
# one, cmake/Windows.cmake for the cross-build, which runs them under wine).

# The tests' doubles (the scripted front end, the virtual clock), shared by
# the tests and the fuzz targets.
function(quill_test_support)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
  add_library(quill_test_support STATIC ${sources})
  target_include_directories(quill_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(quill_test_support PUBLIC quill_screen)
endfunction()

# The test program of the layer in folder, quill_LAYER_tests, from the
# tests in its folder under tests/ and in its folders for this system and
# windowsconsole/ (none: no program). Each test is listed by running the
# program, for at most discovery_timeout seconds.
function(quill_layer_tests folder discovery_timeout)
  get_filename_component(layer ${folder} NAME)
  quill_layer_files(sources ${PROJECT_SOURCE_DIR}/tests/${folder} *Test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(quill_${layer}_tests ${sources})
  target_link_libraries(quill_${layer}_tests PRIVATE quill_${layer} quill_test_support GTest::gtest_main GTest::gmock)
  target_compile_definitions(quill_${layer}_tests PRIVATE
    QUILL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUILL_CORPUS_DIR="${PROJECT_SOURCE_DIR}/../shared/corpus")
  gtest_discover_tests(quill_${layer}_tests TEST_PREFIX "${layer}." DISCOVERY_TIMEOUT ${discovery_timeout})
endfunction()
