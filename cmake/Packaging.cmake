# What `cmake --install` puts beside the program (the manual, the copyright
# file, the Debian changelog), and the packages cpack makes of it:
# `cpack --config <build>/CPackConfig.cmake` after a Release build writes a
# Debian package and a .tar.gz of the same files into the build directory,
# for the machine the build is for (a cross-build's toolchain file sets
# QUILL_DEBIAN_ARCH). The package's dependencies are found by dpkg-shlibdeps
# from the binary itself, in the target's libraries.

# packaging/changelog is the Debian changelog: its newest entry gives the
# package's version (the program's, then the Debian revision) and its
# maintainer.
set(QUILL_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUILL_CHANGELOG} ${PROJECT_SOURCE_DIR}/LICENSE
                                                              ${PROJECT_SOURCE_DIR}/packaging/copyright)
file(STRINGS ${QUILL_CHANGELOG} changelogTop LIMIT_COUNT 1 REGEX "^quill \\(")
if(NOT changelogTop MATCHES "^quill \\(${PROJECT_VERSION}-([0-9]+)\\)")
  message(FATAL_ERROR "packaging/changelog starts with '${changelogTop}': its newest entry must be "
                      "quill (${PROJECT_VERSION}-REVISION), the version this is")
endif()
set(QUILL_DEBIAN_REVISION ${CMAKE_MATCH_1})
file(STRINGS ${QUILL_CHANGELOG} changelogSigned LIMIT_COUNT 1 REGEX "^ -- ")
string(REGEX REPLACE "^ -- (.*>)  .*$" "\\1" QUILL_MAINTAINER "${changelogSigned}")

# The manual and the changelog gzipped as Debian keeps them; -n leaves out
# the name and time, so the same sources give the same bytes.
set(QUILL_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
set(gzipped)
foreach(pair "man/quill.1=quill.1.gz" "packaging/changelog=changelog.Debian.gz")
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 source)
  list(GET pair 1 output)
  add_custom_command(OUTPUT ${QUILL_PACKAGING_DIR}/${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILL_PACKAGING_DIR}
    COMMAND sh -c "gzip -9n <\"$0\" >\"$1\"" ${PROJECT_SOURCE_DIR}/${source} ${QUILL_PACKAGING_DIR}/${output}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND gzipped ${QUILL_PACKAGING_DIR}/${output})
endforeach()
add_custom_target(quill_packaging_files ALL DEPENDS ${gzipped})

# The copyright file in Debian's machine-readable format: packaging/copyright
# followed by the licence text of LICENSE, indented as the format wants.
file(READ ${PROJECT_SOURCE_DIR}/packaging/copyright copyright)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^.*\n(Permission is hereby granted)" "\\1" licence "${licence}")
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
file(WRITE ${QUILL_PACKAGING_DIR}/copyright "${copyright} ${licence}\n")

install(FILES ${QUILL_PACKAGING_DIR}/quill.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QUILL_PACKAGING_DIR}/copyright ${QUILL_PACKAGING_DIR}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The nightly job as a systemd timer and service and as a cron.d file, for
# the sysop to copy and name the board's account in; nothing is enabled.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/examples/quill-nightly.service
              ${PROJECT_SOURCE_DIR}/packaging/examples/quill-nightly.timer ${PROJECT_SOURCE_DIR}/packaging/examples/quill.cron
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
# Each override there says why. Only the .deb carries them (the archives
# are written again without share/lintian).
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME quill)

# Named for the machine the package is for, as Debian names them.
if(NOT QUILL_DEBIAN_ARCH)
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE QUILL_DEBIAN_ARCH
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT QUILL_DEBIAN_ARCH)
  set(QUILL_DEBIAN_ARCH ${CMAKE_SYSTEM_PROCESSOR})
endif()

set(CPACK_PACKAGE_NAME quill)
set(CPACK_PACKAGE_VENDOR "the quill developers")
set(CPACK_PACKAGE_CONTACT "${QUILL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dress up a bulletin board's FILES.BBS with separator lines and ANSI colours")
set(CPACK_PACKAGE_DESCRIPTION
    "quill rewrites a BBS file list (FILES.BBS) in place, the way the board's
callers will see it: a coloured separator line before every file entry,
the marks the board software reads, and PCBoard @X colour codes turned
into ANSI colours. A full-screen setup on an emulated 80x25 PC text
screen picks the separator line and the colours, and a viewer shows a
list the way a caller's ANSI terminal draws it.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGE_FILE_NAME quill-${PROJECT_VERSION}-linux-${QUILL_DEBIAN_ARCH})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUILL_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${QUILL_DEBIAN_ARCH})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# `quill view --png` opens libansilove when it is asked for (so it is not
# found by dpkg-shlibdeps); everything else works without it. `quill site`
# gives the site fonts-pc's VGA font where it is installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-pc")
if(QUILL_ANSILOVE_SONAME)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libansilove1 (>= 1.3), fonts-pc")
endif()

# Reproducible: the source's date, not the build's (cmake/Reproducible.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/Reproducible.cmake)
include(CPack)
