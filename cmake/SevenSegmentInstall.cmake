# What `cmake --install` puts where, and the Debian packages CPack makes of it
# (`cpack -G DEB` in a tree configured with -DBUILD_SHARED_LIBS=ON
# -DCMAKE_INSTALL_PREFIX=/usr, after the `docs` target). docs/packaging.md
# tells a user the same. Every install rule names its component, and each
# component becomes one package, split as Debian splits Qt:
#   SevenSegment<Name>  each shared library, with nothing else: a package
#                       libsevensegment<name><soversion> named after its
#                       soname, so that a QML program pulls no Qt Widgets and
#                       a widgets program no Qt Quick
#   Qml                 the QML module SevenSegment (plugin, qmldir, type
#                       information) in Qt's qml folder: qml6-module-sevensegment
#   Development         headers, the CMake package, pkg-config files, the
#                       linker names or the static libraries, the Designer
#                       plugin, the examples: libsevensegment-dev
#   Documentation       the HTML reference: libsevensegment-doc

include(CMakePackageConfigHelpers)

# The Debian revision of our own packaging; a new upstream version starts at 1.
set(SEVSEG_DEB_REVISION 1)
set(SEVSEG_DEB_VERSION ${PROJECT_VERSION}-${SEVSEG_DEB_REVISION})
set(SEVSEG_DEB_MAINTAINER "SevenSegment developers <maintainers@sevensegment.invalid>")
get_property(SEVSEG_LIBRARIES GLOBAL PROPERTY SEVSEG_LIBRARIES)

# Component -> package name. A library's package is its soname in lower case
# with the version joined on (libSevenSegmentCore.so.0.3: libsevensegmentcore0.3),
# Debian's rule for library packages.
set(SEVSEG_DEB_COMPONENTS "")
foreach(lib IN LISTS SEVSEG_LIBRARIES)
  get_target_property(name ${lib} OUTPUT_NAME)
  if(NOT name)
    set(name ${lib})
  endif()
  string(TOLOWER "lib${name}${SEVSEG_SOVERSION}" package)
  set(SEVSEG_DEB_PACKAGE_${lib} ${package})
  list(APPEND SEVSEG_DEB_COMPONENTS ${lib})
endforeach()
if(SEVSEG_HAVE_QUICK)
  set(SEVSEG_DEB_PACKAGE_Qml qml6-module-sevensegment)
  list(APPEND SEVSEG_DEB_COMPONENTS Qml)
endif()
set(SEVSEG_DEB_PACKAGE_Development libsevensegment-dev)
set(SEVSEG_DEB_PACKAGE_Documentation libsevensegment-doc)
list(APPEND SEVSEG_DEB_COMPONENTS Development Documentation)

# A distribution keeps each package's documentation, its licence as
# `copyright` and its changelog.Debian.gz among it, in a folder named after
# the package; any other prefix has one documentation folder.
set(SEVSEG_DEB_DIR "${PROJECT_BINARY_DIR}/debian")
file(MAKE_DIRECTORY "${SEVSEG_DEB_DIR}")
if(SEVSEG_SYSTEM_LAYOUT)
  foreach(component IN LISTS SEVSEG_DEB_COMPONENTS)
    set(sevseg_docdir_${component}
      ${CMAKE_INSTALL_DATAROOTDIR}/doc/${SEVSEG_DEB_PACKAGE_${component}})
  endforeach()
else()
  foreach(component IN LISTS SEVSEG_DEB_COMPONENTS)
    set(sevseg_docdir_${component} ${CMAKE_INSTALL_DOCDIR})
  endforeach()
endif()

# --- libraries --------------------------------------------------------------
foreach(lib IN LISTS SEVSEG_LIBRARIES)
  install(TARGETS ${lib} EXPORT SevenSegmentTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
      COMPONENT ${lib} NAMELINK_COMPONENT Development
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${lib})
endforeach()
install(TARGETS SevenSegmentAll EXPORT SevenSegmentTargets)

# --- headers ----------------------------------------------------------------
# The headers a user includes, under SevenSegment/ as in the build tree: the
# widgets' and the items' at the top, the controls', the paint layer's and the
# framework's by their folders. Not installed: private headers (*_p.h) and
# those only our own libraries include: the form lexer, and the number
# formatting and rules the two Qt faces share (DisplayText.h, or NumberText.h
# and DisplayFace.h where it is split). docs/ documents the same set.
set(SEVSEG_UNINSTALLED_HEADERS framework/core/FormLexer.h components/DisplayText.h
  components/NumberText.h components/DisplayFace.h)
set(sevseg_header_excludes PATTERN "*_p.h" EXCLUDE PATTERN "icons" EXCLUDE)
foreach(header IN LISTS SEVSEG_UNINSTALLED_HEADERS)
  get_filename_component(name "${header}" NAME)
  list(APPEND sevseg_header_excludes PATTERN "${name}" EXCLUDE)
endforeach()
foreach(dir framework components paint)
  install(DIRECTORY "${PROJECT_SOURCE_DIR}/${dir}/" DESTINATION ${SEVSEG_INCLUDE_DIR}/${dir}
    COMPONENT Development
    FILES_MATCHING PATTERN "*.h" ${sevseg_header_excludes})
endforeach()
install(FILES ${SEVSEG_WIDGET_HEADERS} DESTINATION ${SEVSEG_INCLUDE_DIR} COMPONENT Development)
get_property(SEVSEG_EXPORT_HEADERS GLOBAL PROPERTY SEVSEG_EXPORT_HEADERS)
install(FILES ${SEVSEG_EXPORT_HEADERS} DESTINATION ${SEVSEG_INCLUDE_DIR} COMPONENT Development)

# --- the QML module ---------------------------------------------------------
# The items' library goes with the libraries (above); here their headers, the
# objects a static build registers the types with, and the module as QML finds
# it (qmldir, type information and the plugin) under SEVSEG_INSTALL_QMLDIR:
# Qt's own qml folder in the package, <prefix>/qml otherwise (QML_IMPORT_PATH).
if(SEVSEG_HAVE_QUICK)
  install(FILES ${SEVSEG_QUICK_HEADERS} DESTINATION ${SEVSEG_INCLUDE_DIR} COMPONENT Development)
  if(SEVSEG_QUICK_OUTPUT_TARGETS)
    install(TARGETS ${SEVSEG_QUICK_OUTPUT_TARGETS} EXPORT SevenSegmentTargets
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT SevenSegmentQuick
      OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/SevenSegmentQuick COMPONENT Development)
  endif()
  install(TARGETS sevensegmentplugin
    LIBRARY DESTINATION ${SEVSEG_INSTALL_QMLDIR}/SevenSegment COMPONENT Qml)
  install(FILES "${SEVSEG_QML_DIR}/SevenSegment/qmldir"
    "${SEVSEG_QML_DIR}/SevenSegment/SevenSegmentQuick.qmltypes"
    DESTINATION ${SEVSEG_INSTALL_QMLDIR}/SevenSegment COMPONENT Qml)
endif()

# --- CMake package ----------------------------------------------------------
# The Qt modules the exported targets link, for the package's
# find_dependency: a static library passes its private ones on as well.
set(SEVSEG_QT_COMPONENTS "")
foreach(lib IN LISTS SEVSEG_LIBRARIES)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(links ${lib} ${property})
    foreach(link IN LISTS links)
      if(link MATCHES "^Qt6::([A-Za-z]+)$")
        list(APPEND SEVSEG_QT_COMPONENTS ${CMAKE_MATCH_1})
      endif()
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES SEVSEG_QT_COMPONENTS)
list(JOIN SEVSEG_QT_COMPONENTS " " SEVSEG_QT_COMPONENTS)

install(EXPORT SevenSegmentTargets NAMESPACE SevenSegment::
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/SevenSegment COMPONENT Development)
configure_package_config_file(cmake/SevenSegmentConfig.cmake.in
  ${PROJECT_BINARY_DIR}/SevenSegmentConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/SevenSegment)
# Which requested versions this one satisfies. While the major version is 0 a
# minor version may change the API and the ABI (the soname carries it), so
# 0.3.x satisfies requests for 0.3 and 0.3.y only; from 1.0 on, any request of
# the same major version that is not newer.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(sevseg_compatibility SameMinorVersion)
else()
  set(sevseg_compatibility SameMajorVersion)
endif()
write_basic_package_version_file(${PROJECT_BINARY_DIR}/SevenSegmentConfigVersion.cmake
  COMPATIBILITY ${sevseg_compatibility})
install(FILES ${PROJECT_BINARY_DIR}/SevenSegmentConfig.cmake
  ${PROJECT_BINARY_DIR}/SevenSegmentConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/SevenSegment COMPONENT Development)

# --- pkg-config -------------------------------------------------------------
include(cmake/PkgConfig.cmake)

# --- documentation ----------------------------------------------------------
# The licence in Debian's machine-readable form (`copyright`, every package)
# or as it is (any other prefix); the reference as `docs` built it; the
# examples and the changes for a developer.
include(cmake/DebianCopyright.cmake)
if(SEVSEG_SYSTEM_LAYOUT)
  foreach(component IN LISTS SEVSEG_DEB_COMPONENTS)
    set(copyright "${SEVSEG_DEB_DIR}/copyright")
    if(component STREQUAL "Documentation")
      set(copyright "${SEVSEG_DEB_DIR}/copyright-doc")
    endif()
    install(FILES "${copyright}" DESTINATION ${sevseg_docdir_${component}} RENAME copyright
      COMPONENT ${component})
    # Made from CHANGELOG.md when cpack makes the Debian packages
    # (cmake/CPackProjectConfig.cmake.in); a plain install has no use for it.
    install(FILES "${SEVSEG_DEB_DIR}/changelog.Debian.gz"
      DESTINATION ${sevseg_docdir_${component}} COMPONENT ${component} OPTIONAL)
  endforeach()
else()
  install(FILES LICENSE CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT Development)
endif()
install(DIRECTORY examples/ DESTINATION ${sevseg_docdir_Development}/examples
  COMPONENT Development)
# Built by the `docs` target, which needs doxygen; without it an install has
# no reference, and cpack refuses to make the -doc package.
install(DIRECTORY "${PROJECT_BINARY_DIR}/docs/html/"
  DESTINATION ${sevseg_docdir_Documentation}/html COMPONENT Documentation OPTIONAL)

# --- Debian packages --------------------------------------------------------
include(cmake/DebianPackages.cmake)
