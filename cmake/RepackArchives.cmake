# Run by cpack after each generator (CPACK_POST_BUILD_SCRIPTS): the .tar.gz
# and .zip archives written again the same way every time (cmake/
# repack-archive.py): names in order, root as owner, the source date on
# every entry. The .deb's contents are cpack's own, made reproducible by
# SOURCE_DATE_EPOCH (cmake/Reproducible.cmake); only its ar headers take
# the builder's umask, and are set. The archives are for a prefix of one's
# own: Debian's lintian overrides stay in the .deb.
foreach(package ${CPACK_PACKAGE_FILES})
  if(NOT package MATCHES "\\.(tar\\.gz|zip|deb)$")
    continue()
  endif()
  if(NOT CPACK_QUILL_PYTHON)
    message(WARNING "No python3: ${package} is left as cpack wrote it, with the build's times and owners")
    continue()
  endif()
  execute_process(COMMAND ${CPACK_QUILL_PYTHON} ${CPACK_QUILL_SOURCE_DIR}/cmake/repack-archive.py ${package}
                          ${QUILL_SOURCE_DATE} --drop=share/lintian
                  RESULT_VARIABLE repacked)
  if(NOT repacked EQUAL 0)
    message(FATAL_ERROR "Could not write ${package} again (${repacked})")
  endif()
endforeach()
