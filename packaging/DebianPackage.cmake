# Run by CPack on the staged package tree just before the .deb is made: the
# files Debian asks of every binary package that the install rules do not
# provide, and compressed manual pages.
if(NOT CPACK_KOLVANE_BUILD_TYPE STREQUAL "Release")
  message(FATAL_ERROR "The Debian package is made from the Release build (cpack --preset package), "
                      "not from a \"${CPACK_KOLVANE_BUILD_TYPE}\" one.")
endif()

set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${usr}/bin")
  message(FATAL_ERROR "no staged programs under ${usr}")
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}: ${status}")
  endif()
endfunction()

# CPack's strip keeps the compiler's notes; Debian's tools drop them too.
file(GLOB programs LIST_DIRECTORIES false "${usr}/bin/*")
foreach(program IN LISTS programs)
  run(strip --remove-section=.comment --remove-section=.note "${program}")
endforeach()

# Whichever part of the project installs a manual page, it is compressed
# here; -n keeps names and times out of the archive so builds are repeatable.
file(GLOB_RECURSE pages LIST_DIRECTORIES false "${usr}/share/man/*")
foreach(page IN LISTS pages)
  if(NOT page MATCHES "\\.gz$")
    run(gzip -9nf "${page}")
  endif()
endforeach()

set(doc "${usr}/share/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}" "${usr}/share/lintian/overrides")
file(COPY_FILE "${CPACK_KOLVANE_DEBIAN_DIR}/copyright" "${doc}/copyright")
execute_process(COMMAND gzip -9nc "${CPACK_KOLVANE_DEBIAN_DIR}/changelog"
                OUTPUT_FILE "${doc}/changelog.Debian.gz" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "could not compress the Debian changelog: ${status}")
endif()
file(COPY_FILE "${CPACK_KOLVANE_DEBIAN_DIR}/lintian-overrides"
     "${usr}/share/lintian/overrides/${CPACK_PACKAGE_NAME}")

# Everything in the package is readable by all and writable by root alone,
# whatever the umask of whoever built it.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${usr}/share/*")
file(CHMOD ${staged} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
