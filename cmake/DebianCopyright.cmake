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
# Doxygen writes its own scripts and jquery.js, a bundle of jQuery and
# plug-ins, into every HTML reference; their headers give these holders and
# the MIT (Expat) licence (jQuery UI Touch Punch: MIT or GPL-2, taken under
# MIT here).
file(WRITE "${SEVSEG_DEB_DIR}/copyright-doc" "${sevseg_copyright}
Files: html/*.js
Copyright: 1997-2020 Dimitri van Heesch (doxygen's scripts)
 OpenJS Foundation and other contributors (jQuery)
 jQuery Foundation and other contributors (jQuery UI)
 2007 Ariel Flesler (jQuery.scrollTo)
 2018 Steven Benner (PowerTip)
 2011-2014 Dave Furfero (jQuery UI Touch Punch)
 Vasil Dinkov, Vadikom Web Ltd. (SmartMenus)
License: Expat
Comment: Written by doxygen into the generated reference.
${sevseg_expat}")
