# Debian's build flags (dpkg-buildflags, with every hardening feature: fortified functions, stack
# protector, read-only relocations and immediate binding) for every target, as a distribution's own
# build of the package would use them. scripts/package turns it on for the package's build tree;
# the development builds keep their own flags, and the sanitizer builds must not get these.
option(TIDEPOOL_DEBIAN_BUILDFLAGS "Build with the flags dpkg-buildflags gives (hardening=+all)" OFF)

function(tidepool_debian_buildflags)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # From the source folder, so its -ffile-prefix-map maps the source paths out of the binary.
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
    message(STATUS "dpkg-buildflags ${kind}: ${flags}")
  endforeach()
endfunction()

if(TIDEPOOL_DEBIAN_BUILDFLAGS)
  if(SANITIZE OR TIDEPOOL_TSAN OR TIDEPOOL_FUZZ)
    message(FATAL_ERROR "TIDEPOOL_DEBIAN_BUILDFLAGS is for the package build, not a sanitizer build")
  endif()
  tidepool_debian_buildflags()
endif()
