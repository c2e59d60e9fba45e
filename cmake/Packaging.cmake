# `cpack --config <build>/CPackConfig.cmake` after a Release build: a Debian
# package and a .tar.gz of what `cmake --install` puts in place, written
# into the build directory. The package's dependencies are found by
# dpkg-shlibdeps from the binary itself.
set(CPACK_PACKAGE_NAME quill)
set(CPACK_PACKAGE_VENDOR "the quill developers")
set(CPACK_PACKAGE_CONTACT "the quill developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dress up a bulletin board's FILES.BBS with separator lines and ANSI colours")
set(CPACK_PACKAGE_DESCRIPTION
    "quill rewrites a BBS file list (FILES.BBS) in place: a coloured separator line before every file entry, marks the board software reads, PCBoard @X colour codes turned into ANSI; with a full-screen setup on an emulated 80x25 PC text screen.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
