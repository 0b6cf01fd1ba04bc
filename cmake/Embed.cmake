# forest_embed_files(<target> NAME <name> DIR <dir> FILES <file>...)
#
# Builds static library <target> holding the bytes of the listed files of <dir>, and a
# header <name>.h declaring
#     std::span<const forest::EmbeddedFile> forest::<name>();
# in the order listed. The bytes go in through the assembler's .incbin, so a few MB of
# pictures cost no compile time. A file missing at configure time gets an empty entry and a
# warning; the directory is globbed with CONFIGURE_DEPENDS, so the build notices when it
# appears.
function(forest_embed_files target)
  cmake_parse_arguments(ARG "" "NAME;DIR" "FILES" ${ARGN})
  set(gen_dir ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  set(header ${gen_dir}/${ARG_NAME}.h)
  set(source ${gen_dir}/${ARG_NAME}.cpp)

  file(GLOB present CONFIGURE_DEPENDS ${ARG_DIR}/*)

  set(asm "")
  set(decls "")
  set(entries "")
  set(depends "")
  set(i 0)
  foreach(name IN LISTS ARG_FILES)
    set(path ${ARG_DIR}/${name})
    set(sym forest_${ARG_NAME}_${i})
    if(path IN_LIST present)
      string(APPEND asm
        "    \".global ${sym}_begin\\n.hidden ${sym}_begin\\n.global ${sym}_end\\n.hidden ${sym}_end\\n\"\n"
        "    \".balign 16\\n${sym}_begin:\\n.incbin \\\"${path}\\\"\\n${sym}_end:\\n\"\n")
      string(APPEND decls "extern const unsigned char ${sym}_begin[];\nextern const unsigned char ${sym}_end[];\n")
      string(APPEND entries
        "    {\"${name}\", {${sym}_begin, static_cast<std::size_t>(${sym}_end - ${sym}_begin)}},\n")
      list(APPEND depends ${path})
    else()
      # A game without its pictures cannot show its board: stop here, not at start-up.
      message(FATAL_ERROR "${path} is missing (remake it with tools/make_pictures.sh)")
    endif()
    math(EXPR i "${i} + 1")
  endforeach()

  file(CONFIGURE OUTPUT ${header} CONTENT [=[
#pragma once
#include <cstddef>
#include <span>
#include <string_view>

namespace forest {

#ifndef FOREST_EMBEDDED_FILE
#define FOREST_EMBEDDED_FILE
struct EmbeddedFile {
    std::string_view name;
    std::span<const unsigned char> bytes;  // empty if the file was missing at build time
};
#endif

std::span<const EmbeddedFile> @ARG_NAME@();

}  // namespace forest
]=] @ONLY)

  if(asm STREQUAL "")
    set(asm_block "")
  else()
    set(asm_block "__asm__(\n    \".pushsection .rodata.${ARG_NAME},\\\"a\\\",@progbits\\n\"\n${asm}    \".popsection\\n\");\n")
  endif()
  file(CONFIGURE OUTPUT ${source} CONTENT [=[
// Generated from the file list in CMake; do not edit.
#include "@ARG_NAME@.h"

@asm_block@
extern "C" {
@decls@}

namespace forest {

std::span<const EmbeddedFile> @ARG_NAME@() {
    static const EmbeddedFile files[] = {
@entries@    };
    return files;
}

}  // namespace forest
]=] @ONLY)

  add_library(${target} STATIC ${source})
  target_include_directories(${target} PUBLIC ${gen_dir})
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS "${depends}")
endfunction()
