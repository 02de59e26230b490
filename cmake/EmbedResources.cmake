# Turns files into a C++ source holding them as named resources.
#
#   fw_embed_resources(<target> FUNCTION <qualified::name> [HEADER <header>]
#                      NAMES <n>... FILES <f>...)
#
# adds to <target> a generated source defining
#   std::span<const SevenSegment::fw::TResource> <qualified::name>();
# whose table maps each name to the bytes of the file at the same position.
# HEADER is the header that declares the function, included first so that the
# definition gets the declaration's export attribute.
function(fw_embed_resources target)
  cmake_parse_arguments(ARG "" "FUNCTION;HEADER" "NAMES;FILES" ${ARGN})
  string(MAKE_C_IDENTIFIER "${ARG_FUNCTION}" stem)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${stem}_resources.cpp")
  set(abs_files "")
  foreach(f IN LISTS ARG_FILES)
    get_filename_component(a "${f}" ABSOLUTE)
    list(APPEND abs_files "${a}")
  endforeach()
  string(REPLACE ";" "|" names_arg "${ARG_NAMES}")
  string(REPLACE ";" "|" files_arg "${abs_files}")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} "-DOUT=${out}" "-DFUNCTION=${ARG_FUNCTION}"
            "-DHEADER=${ARG_HEADER}" "-DNAMES=${names_arg}" "-DFILES=${files_arg}"
            -P "${FW_EMBED_SCRIPT}"
    DEPENDS ${abs_files} "${FW_EMBED_SCRIPT}"
    COMMENT "Embedding resources for ${ARG_FUNCTION}"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
endfunction()

set(FW_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/EmbedResourcesScript.cmake" CACHE INTERNAL "")
