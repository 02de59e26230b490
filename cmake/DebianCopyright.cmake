# The licence as Debian's machine-readable copyright file
# (copyright-format 1.0), made from LICENSE: SEVSEG_DEB_DIR/copyright for every
# package, and copyright-doc for the -doc package, which also carries the
# scripts doxygen puts into every HTML reference. Included from
# SevenSegmentInstall.cmake.

file(READ "${PROJECT_SOURCE_DIR}/LICENSE" sevseg_licence)
if(NOT sevseg_licence MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "LICENSE is no longer the MIT licence this file turns into "
    "Debian's copyright format: update cmake/DebianCopyright.cmake")
endif()
set(sevseg_holder "${CMAKE_MATCH_1}")
# The licence text as a field's continuation lines: each line indented by one
# space, an empty line as " .".
string(STRIP "${CMAKE_MATCH_2}" sevseg_text)
string(REGEX REPLACE "\n\n" "\n.\n" sevseg_text "${sevseg_text}")
string(REGEX REPLACE "\n" "\n " sevseg_text "${sevseg_text}")
set(sevseg_text " ${sevseg_text}")

# Debian names the MIT licence in this wording "Expat".
set(sevseg_copyright "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: SevenSegment

Files: *
Copyright: ${sevseg_holder}
License: Expat
")
set(sevseg_expat "
License: Expat
${sevseg_text}
")
file(WRITE "${SEVSEG_DEB_DIR}/copyright" "${sevseg_copyright}${sevseg_expat}")
# Doxygen writes its own scripts and a copy of jQuery into the reference; both
# come under the MIT (Expat) licence, as their headers say.
file(WRITE "${SEVSEG_DEB_DIR}/copyright-doc" "${sevseg_copyright}
Files: html/*.js
Copyright: Dimitri van Heesch
 JS Foundation and other contributors (jQuery, jQuery UI)
License: Expat
Comment: Written by doxygen into the generated reference.
${sevseg_expat}")
