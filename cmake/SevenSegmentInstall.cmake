# What `cmake --install` puts where, and the Debian packages CPack makes of it
# (`cpack -G DEB` in a tree configured with -DBUILD_SHARED_LIBS=ON
# -DCMAKE_INSTALL_PREFIX=/usr). Every install rule names its component:
#   Runtime      the shared libraries (and, with a QML module, its plugin):
#                what a program that uses the library needs at run time
#   Development  headers, the CMake package, the linker names of the shared
#                libraries or the static libraries, the Designer plugin,
#                the examples as documentation
# The two become the packages libsevensegment<soversion> and
# libsevensegment-dev.

include(CMakePackageConfigHelpers)

set(SEVSEG_SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
set(SEVSEG_RUNTIME_PACKAGE libsevensegment${SEVSEG_SOVERSION})
set(SEVSEG_DEV_PACKAGE libsevensegment-dev)

# A distribution keeps each package's documentation, its licence as
# `copyright` among it, in a folder named after the package.
if(SEVSEG_SYSTEM_LAYOUT)
  set(sevseg_runtime_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${SEVSEG_RUNTIME_PACKAGE})
  set(sevseg_dev_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${SEVSEG_DEV_PACKAGE})
  set(sevseg_licence_name copyright)
else()
  set(sevseg_runtime_docdir ${CMAKE_INSTALL_DOCDIR})
  set(sevseg_dev_docdir ${CMAKE_INSTALL_DOCDIR})
  set(sevseg_licence_name LICENSE)
endif()

# --- libraries, headers, CMake package --------------------------------------
get_property(SEVSEG_LIBRARIES GLOBAL PROPERTY SEVSEG_LIBRARIES)
install(TARGETS ${SEVSEG_LIBRARIES} SevenSegmentAll
  EXPORT SevenSegmentTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    COMPONENT Runtime NAMELINK_COMPONENT Development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)

# Every folder the build tree maps under SevenSegment/ is installed there, so
# that an installed header includes its neighbours by the same paths as in the
# build. The icons are compiled in; their folder would be empty. Private
# headers (*_p.h) are the libraries' own and stay behind.
file(GLOB sevseg_header_links RELATIVE "${SEVSEG_BUILD_INCLUDE}/SevenSegment"
  LIST_DIRECTORIES true "${SEVSEG_BUILD_INCLUDE}/SevenSegment/*")
foreach(link IN LISTS sevseg_header_links)
  set(path "${SEVSEG_BUILD_INCLUDE}/SevenSegment/${link}")
  if(IS_SYMLINK "${path}" AND IS_DIRECTORY "${path}")
    file(READ_SYMLINK "${path}" folder)
    install(DIRECTORY "${folder}/" DESTINATION ${SEVSEG_INCLUDE_DIR}/${link}
      COMPONENT Development
      FILES_MATCHING PATTERN "*.h" PATTERN "*_p.h" EXCLUDE PATTERN "icons" EXCLUDE)
  endif()
endforeach()
install(FILES ${SEVSEG_WIDGET_HEADERS} DESTINATION ${SEVSEG_INCLUDE_DIR} COMPONENT Development)

# The QML module: the items' library goes with the others (above); here its
# headers, the objects a static build registers the types with, and the
# module as QML finds it (qmldir, type information and the plugin) under
# SEVSEG_INSTALL_QMLDIR: Qt's own qml folder in the package, <prefix>/qml
# otherwise (QML_IMPORT_PATH).
if(SEVSEG_HAVE_QUICK)
  install(FILES ${SEVSEG_QUICK_HEADERS} DESTINATION ${SEVSEG_INCLUDE_DIR} COMPONENT Development)
  if(SEVSEG_QUICK_OUTPUT_TARGETS)
    install(TARGETS ${SEVSEG_QUICK_OUTPUT_TARGETS} EXPORT SevenSegmentTargets
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime
      OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/SevenSegmentQuick COMPONENT Development)
  endif()
  install(TARGETS sevensegmentplugin
    LIBRARY DESTINATION ${SEVSEG_INSTALL_QMLDIR}/SevenSegment COMPONENT Runtime)
  install(FILES "${SEVSEG_QML_DIR}/SevenSegment/qmldir"
    "${SEVSEG_QML_DIR}/SevenSegment/SevenSegmentQuick.qmltypes"
    DESTINATION ${SEVSEG_INSTALL_QMLDIR}/SevenSegment COMPONENT Runtime)
endif()
get_property(SEVSEG_EXPORT_HEADERS GLOBAL PROPERTY SEVSEG_EXPORT_HEADERS)
install(FILES ${SEVSEG_EXPORT_HEADERS} DESTINATION ${SEVSEG_INCLUDE_DIR} COMPONENT Development)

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
# 0.2.x satisfies requests for 0.2 and 0.2.y only; from 1.0 on, any request of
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

# --- documentation ----------------------------------------------------------
install(FILES LICENSE DESTINATION ${sevseg_runtime_docdir} RENAME ${sevseg_licence_name}
  COMPONENT Runtime)
if(NOT sevseg_dev_docdir STREQUAL sevseg_runtime_docdir)
  install(FILES LICENSE DESTINATION ${sevseg_dev_docdir} RENAME ${sevseg_licence_name}
    COMPONENT Development)
endif()
install(FILES CHANGELOG.md DESTINATION ${sevseg_dev_docdir} COMPONENT Development)
install(DIRECTORY examples/ DESTINATION ${sevseg_dev_docdir}/examples COMPONENT Development)

# --- Debian packages --------------------------------------------------------
set(CPACK_PACKAGE_NAME sevensegment)
set(CPACK_PACKAGE_VENDOR "SevenSegment developers")
# No mailing list yet; .invalid never resolves.
set(CPACK_PACKAGE_CONTACT "SevenSegment developers <maintainers@sevensegment.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
# As a distribution ships them: symbols stripped (the build tree keeps them).
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL Runtime Development)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS Runtime)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# Each description: the synopsis, then the long text (CPack indents it).
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${SEVSEG_RUNTIME_PACKAGE})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
  "LED-panel display controls for Qt 6 - shared libraries
A seven-segment indicator and a colon separator, painted from exact
geometry, as Qt widgets and as controls of a small framework layer.

This package holds the shared libraries a program needs at run time.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${SEVSEG_DEV_PACKAGE})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
  "LED-panel display controls for Qt 6 - development files
A seven-segment indicator and a colon separator, painted from exact
geometry, as Qt widgets and as controls of a small framework layer.

This package holds the C++20 headers, the CMake package
(find_package(SevenSegment)), the Qt Designer plugin and the examples.")
# The headers include Qt's, and the CMake package finds Qt's.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "qt6-base-dev")
if(SEVSEG_HAVE_QUICK)
  string(APPEND CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS ", qt6-declarative-dev")
endif()

# Depends from the ELF files themselves. The Designer plugin needs the
# libraries of the runtime package, which dpkg-shlibdeps finds in the build
# tree; the runtime package tells others what to depend on (its shlibs file).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR})
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

# A package is only right from a shared build laid out for the system; say so
# rather than make one with an empty runtime package or files under
# /usr/plugins.
set(SEVSEG_PACKAGE_PROBLEM "")
if(NOT BUILD_SHARED_LIBS)
  set(SEVSEG_PACKAGE_PROBLEM "the packages hold the shared libraries: configure with -DBUILD_SHARED_LIBS=ON")
elseif(NOT SEVSEG_SYSTEM_LAYOUT)
  set(SEVSEG_PACKAGE_PROBLEM "the packages install into Qt's prefix: configure with -DCMAKE_INSTALL_PREFIX=${QT6_INSTALL_PREFIX}")
endif()
configure_file(cmake/CPackChecks.cmake.in ${PROJECT_BINARY_DIR}/CPackChecks.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackChecks.cmake)

include(CPack)
