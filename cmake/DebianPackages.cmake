# The Debian packages CPack makes from the components (SevenSegmentInstall.cmake
# lists them), with what lintian asks of a library package: a package per
# soname, an `ldconfig` trigger instead of maintainer scripts, a shlibs file,
# a copyright file and a changelog.Debian.gz in each. What needs the built
# files or Debian's tools (Depends from the ELF files, the changelog) is done
# when cpack runs, in cmake/CPackProjectConfig.cmake.in.

set(CPACK_PACKAGE_NAME sevensegment)
set(CPACK_PACKAGE_VENDOR "SevenSegment developers")
# No mailing list yet; .invalid never resolves.
set(CPACK_PACKAGE_CONTACT "${SEVSEG_DEB_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
# As a distribution ships them: symbols stripped (the build tree keeps them).
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL ${SEVSEG_DEB_COMPONENTS})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${SEVSEG_DEB_REVISION})
set(CPACK_DEBIAN_PACKAGE_SOURCE sevensegment)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Only regular files in the control archive get 0644 (the trigger and shlibs
# files), as dpkg-deb expects.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack's own dpkg-shlibdeps run and shlibs file come with postinst and postrm
# scripts that call ldconfig, which Debian replaced by a trigger long ago; the
# Depends and shlibs are made in CPackProjectConfig.cmake.in instead.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

set(sevseg_long_description
  "A seven-segment indicator and a colon separator for instrument panels,
dashboards and clocks, painted from exact geometry, as Qt widgets, as QML
items and as controls of a small framework layer.")

# Each description: the synopsis, then the long text (CPack indents it).
set(sevseg_library_text_SevenSegmentCore
  "framework core (no Qt)
It holds the geometry and colour types, the canvas, components and controls,
events, and the reader and writer of form descriptions, which every other
library builds on.")
set(sevseg_library_text_SevenSegmentComponents
  "indicator and separator controls
It holds TSevSeg and TSeparator, the controls both Qt faces show.")
set(sevseg_library_text_SevenSegmentPaint
  "paint layer (Qt Gui)
It paints the controls onto a QPainter and keeps the on-screen pictures that
the widgets and the QML items share.")
set(sevseg_library_text_SevenSegmentQt
  "framework on Qt Widgets
It holds the framework's Qt Widgets backend: the form host, the standard
controls and the application object.")
set(sevseg_library_text_SevenSegmentWidgets
  "Qt widgets
It holds SevenSegmentWidget and SeparatorWidget, the displays as Qt widgets.")
set(sevseg_library_text_SevenSegmentQuick
  "Qt Quick items
It holds SevenSegmentDisplay and SeparatorDisplay, the displays as Qt Quick
items, for C++ programs that use their classes and for the QML module.")

foreach(lib IN LISTS SEVSEG_LIBRARIES)
  string(TOUPPER ${lib} COMP)
  set(text "${sevseg_library_text_${lib}}")
  if(NOT text)
    get_target_property(export_name ${lib} EXPORT_NAME)
    set(text "${export_name} library
It is one of the libraries the displays are built from.")
  endif()
  string(REGEX MATCH "^[^\n]*" synopsis "${text}")
  string(REGEX REPLACE "^[^\n]*\n" "" detail "${text}")
  set(CPACK_DEBIAN_${COMP}_PACKAGE_NAME ${SEVSEG_DEB_PACKAGE_${lib}})
  set(CPACK_DEBIAN_${COMP}_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_${COMP}_DESCRIPTION "LED-panel displays for Qt 6 - ${synopsis}
${sevseg_long_description}

${detail}")
  # ldconfig runs once after dpkg has unpacked everything, instead of from
  # each package's scripts; the shlibs file tells dpkg-shlibdeps which
  # package a program built against this soname needs, from which version on.
  set(dir "${SEVSEG_DEB_DIR}/${lib}")
  file(MAKE_DIRECTORY "${dir}")
  file(WRITE "${dir}/triggers" "activate-noawait ldconfig\n")
  get_target_property(output_name ${lib} OUTPUT_NAME)
  if(NOT output_name)
    set(output_name ${lib})
  endif()
  file(WRITE "${dir}/shlibs"
    "lib${output_name} ${SEVSEG_SOVERSION} ${SEVSEG_DEB_PACKAGE_${lib}} (>= ${PROJECT_VERSION})\n")
  set(CPACK_DEBIAN_${COMP}_PACKAGE_CONTROL_EXTRA "${dir}/triggers;${dir}/shlibs")
endforeach()

if(SEVSEG_HAVE_QUICK)
  set(CPACK_DEBIAN_QML_PACKAGE_NAME ${SEVSEG_DEB_PACKAGE_Qml})
  set(CPACK_DEBIAN_QML_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_QML_DESCRIPTION "LED-panel displays for Qt 6 - QML module
${sevseg_long_description}

This package holds the QML module SevenSegment (import SevenSegment) with the
items SevenSegmentDisplay and SeparatorDisplay, beside Qt's own modules.")
endif()

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${SEVSEG_DEB_PACKAGE_Development})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "LED-panel displays for Qt 6 - development files
${sevseg_long_description}

This package holds the C++20 headers, the CMake package
(find_package(SevenSegment)), the pkg-config files, the Qt Designer plugin
and the examples.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SUGGESTS ${SEVSEG_DEB_PACKAGE_Documentation})

set(CPACK_DEBIAN_DOCUMENTATION_PACKAGE_NAME ${SEVSEG_DEB_PACKAGE_Documentation})
set(CPACK_DEBIAN_DOCUMENTATION_PACKAGE_SECTION doc)
set(CPACK_DEBIAN_DOCUMENTATION_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DOCUMENTATION_DESCRIPTION "LED-panel displays for Qt 6 - API reference
${sevseg_long_description}

This package holds the reference in HTML: the QML types, the widgets with
each property, and the C++ classes.")

# Read by cpack before it installs anything: the checks, the Depends, the
# changelog. It learns the ELF file of each package from this list.
set(sevseg_elf_files "")
foreach(lib IN LISTS SEVSEG_LIBRARIES)
  string(APPEND sevseg_elf_files "set(SEVSEG_DEB_ELF_${lib} \"$<TARGET_FILE:${lib}>\")\n")
endforeach()
if(SEVSEG_HAVE_QUICK)
  string(APPEND sevseg_elf_files "set(SEVSEG_DEB_ELF_Qml \"$<TARGET_FILE:sevensegmentplugin>\")\n")
endif()
if(TARGET sevensegment_designer)
  string(APPEND sevseg_elf_files
    "set(SEVSEG_DEB_ELF_Development \"$<TARGET_FILE:sevensegment_designer>\")\n")
endif()
file(GENERATE OUTPUT "${SEVSEG_DEB_DIR}/elf-files.cmake" CONTENT "${sevseg_elf_files}")

# A package is only right from a shared build laid out for the system; say so
# rather than make one with empty library packages or files under /usr/qml.
set(SEVSEG_PACKAGE_PROBLEM "")
if(NOT BUILD_SHARED_LIBS)
  set(SEVSEG_PACKAGE_PROBLEM "the packages hold the shared libraries: configure with -DBUILD_SHARED_LIBS=ON")
elseif(NOT SEVSEG_SYSTEM_LAYOUT)
  set(SEVSEG_PACKAGE_PROBLEM "the packages install into Qt's prefix: configure with -DCMAKE_INSTALL_PREFIX=${QT6_INSTALL_PREFIX}")
endif()
set(SEVSEG_DEB_DEV_DEPENDS "qt6-base-dev")
if(SEVSEG_HAVE_QUICK)
  string(APPEND SEVSEG_DEB_DEV_DEPENDS ", qt6-declarative-dev")
endif()
configure_file(cmake/CPackProjectConfig.cmake.in ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake
  @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)

include(CPack)
