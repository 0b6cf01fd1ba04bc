function(forest_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wimplicit-fallthrough -Werror)
  # GCC 12 with -O2 and _FORTIFY_SOURCE (the package's hardening flags) reports -Wrestrict
  # inside libstdc++'s own string concatenation (GCC bug 105329), fixed in GCC 13. It names
  # no fault of ours, so it is not an error there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
