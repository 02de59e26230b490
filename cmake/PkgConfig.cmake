# A pkg-config file per library (SevenSegmentWidgets.pc, SevenSegmentQuick.pc,
# ...) in <libdir>/pkgconfig, for projects that do not use CMake:
#
#   c++ app.cpp $(pkg-config --cflags --libs SevenSegmentWidgets)
#
# Each names the libraries of ours and the Qt modules it needs (Debian's Qt
# ships Qt6Widgets.pc and its siblings), so that the one name is enough. The
# prefix is the one installed into, written at install time, so that
# `cmake --install --prefix` and CPack's staging give the right one.
# Included from SevenSegmentInstall.cmake.

set(SEVSEG_PC_DIR "${PROJECT_BINARY_DIR}/pkgconfig")
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(sevseg_pc_libdir "${CMAKE_INSTALL_LIBDIR}")
else()
  set(sevseg_pc_libdir "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(sevseg_pc_includedir "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(sevseg_pc_includedir "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()

set(SEVSEG_PC_DESCRIPTION_SevenSegmentCore
  "SevenSegment framework core: geometry, canvas, controls, forms (no Qt)")
set(SEVSEG_PC_DESCRIPTION_SevenSegmentComponents
  "SevenSegment controls TSevSeg and TSeparator on the framework core")
set(SEVSEG_PC_DESCRIPTION_SevenSegmentPaint
  "SevenSegment paint layer: the controls onto a QPainter (Qt Gui)")
set(SEVSEG_PC_DESCRIPTION_SevenSegmentQt
  "SevenSegment framework on Qt Widgets: form host, standard controls")
set(SEVSEG_PC_DESCRIPTION_SevenSegmentWidgets
  "SevenSegment LED-panel displays as Qt widgets")
set(SEVSEG_PC_DESCRIPTION_SevenSegmentQuick
  "SevenSegment LED-panel displays as Qt Quick items (C++ API)")

# Library -> its pkg-config names, split into what a user of its headers needs
# (Requires) and what only linking statically needs (Requires.private).
function(sevseg_pc_requires lib public_out private_out)
  set(public "")
  set(private "")
  get_target_property(interface ${lib} INTERFACE_LINK_LIBRARIES)
  get_target_property(links ${lib} LINK_LIBRARIES)
  foreach(link IN LISTS interface links)
    # A static library lists its private links as $<LINK_ONLY:...>.
    set(only_link FALSE)
    if(link MATCHES "^\\$<LINK_ONLY:(.+)>$")
      set(link "${CMAKE_MATCH_1}")
      set(only_link TRUE)
    endif()
    if(link MATCHES "^Qt6::([A-Za-z]+)$")
      set(name "Qt6${CMAKE_MATCH_1}")
    elseif(TARGET ${link} AND link IN_LIST SEVSEG_LIBRARIES)
      set(name "${link}")
    else()
      continue()
    endif()
    if(NOT only_link AND link IN_LIST interface)
      list(APPEND public ${name})
    else()
      list(APPEND private ${name})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES public)
  list(REMOVE_DUPLICATES private)
  list(REMOVE_ITEM private ${public})
  list(JOIN public " " public)
  list(JOIN private " " private)
  set(${public_out} "${public}" PARENT_SCOPE)
  set(${private_out} "${private}" PARENT_SCOPE)
endfunction()

foreach(lib IN LISTS SEVSEG_LIBRARIES)
  # A static QML module registers its types through object files that only
  # the CMake package knows how to link; pkg-config offers the shared one.
  if(lib STREQUAL "SevenSegmentQuick" AND NOT BUILD_SHARED_LIBS)
    continue()
  endif()
  get_target_property(export_name ${lib} EXPORT_NAME)
  get_target_property(output_name ${lib} OUTPUT_NAME)
  if(NOT output_name)
    set(output_name ${lib})
  endif()
  set(description "${SEVSEG_PC_DESCRIPTION_${lib}}")
  if(NOT description)
    set(description "SevenSegment ${export_name} library")
  endif()
  sevseg_pc_requires(${lib} requires requires_private)
  set(cflags "-I\${includedir}")
  # The headers need C++20, as the CMake targets say with cxx_std_20; every
  # other file requires this one. A project on a later standard puts its own
  # -std after these flags.
  if(lib STREQUAL "SevenSegmentCore")
    string(APPEND cflags " -std=c++20")
  endif()
  if(NOT BUILD_SHARED_LIBS)
    string(TOUPPER "SEVSEG_${export_name}_STATIC_DEFINE" define)
    string(APPEND cflags " -D${define}")
  endif()
  set(content "prefix=@SEVSEG_PC_PREFIX@
libdir=${sevseg_pc_libdir}
includedir=${sevseg_pc_includedir}

Name: ${lib}
Description: ${description}
Version: ${PROJECT_VERSION}
Requires: ${requires}
")
  if(requires_private)
    string(APPEND content "Requires.private: ${requires_private}\n")
  endif()
  string(APPEND content "Libs: -L\${libdir} -l${output_name}
Cflags: ${cflags}
")
  file(WRITE "${SEVSEG_PC_DIR}/${lib}.pc.in" "${content}")
  install(CODE "set(SEVSEG_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
configure_file(\"${SEVSEG_PC_DIR}/${lib}.pc.in\" \"${SEVSEG_PC_DIR}/out/${lib}.pc\" @ONLY)"
    COMPONENT Development)
  install(FILES "${SEVSEG_PC_DIR}/out/${lib}.pc" DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT Development)
endforeach()
