# CPack pre-build script: drops the compiler's .comment and .note sections from the staged
# programs, as Debian's own packaging tools do (CPack's strip keeps them).
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_DIRECTORY}/*/games/forest-spring*")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_FOREST_STRIP} --remove-section=.comment
      --remove-section=.note --strip-unneeded "${program}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not strip ${program}")
  endif()
endforeach()
if(NOT programs)
  message(FATAL_ERROR "no programs staged under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
