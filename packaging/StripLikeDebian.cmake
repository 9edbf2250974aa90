# Run by CPack on the staged files before it packs them (CPACK_PRE_BUILD_SCRIPTS): strips the
# binary as Debian's dh_strip does, dropping the compiler's .comment and .note sections as well as
# the symbols, which lintian would otherwise report as unneeded.
file(GLOB_RECURSE binaries "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/games/tidepoolpair")
if(NOT binaries)
  message(FATAL_ERROR "StripLikeDebian: no games/tidepoolpair under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(binary ${binaries})
  execute_process(COMMAND "${CPACK_TIDEPOOL_STRIP}" --remove-section=.comment --remove-section=.note
    --strip-unneeded "${binary}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
