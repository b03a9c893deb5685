# What `cmake --install` puts where (directories relative to the prefix, as
# GNUInstallDirs names them; LIBDIR is lib/<multiarch> under /usr on Debian):
#
#   include/zorvic/graphics.h       the layer's interface: #include <zorvic/graphics.h>
#   include/zorvic-win32/           the platform's public headers (windows.h, tchar.h,
#                                   windowsx.h, zorvic/...): on the include path of a
#                                   program that asks for the platform, and of no other
#   LIBDIR/libzorvic_graphics.a .so the layer, static and shared
#   LIBDIR/libzorvic_platform.a .so the platform, static and shared
#   LIBDIR/libzorvic_winmain.a      the `main` that calls a program's WinMain
#   LIBDIR/cmake/Zorvic/            the CMake package: find_package(Zorvic 0.2)
#   LIBDIR/pkgconfig/               zorvic.pc (the layer), zorvic-win32.pc (the platform)
#   bin/zorvic                      starts the demo
#   libexec/zorvic/                 the demo itself and the `pause` command it runs,
#                                   which is no one else's business on PATH
#
# The shared libraries are there when ZORVIC_BUILD_SHARED is on (the
# default but in sanitizer builds).  Internal headers (graphics_state.h,
# platform/src) are not installed.
include(CMakePackageConfigHelpers)

set(ZORVIC_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Zorvic)
set(ZORVIC_INSTALL_STAGE ${CMAKE_BINARY_DIR}/zorvic_install)

# ---- Headers ----------------------------------------------------------------
install(FILES ${PROJECT_SOURCE_DIR}/graphics/graphics.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zorvic)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/include/
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zorvic-win32
        FILES_MATCHING PATTERN "*.h")

# ---- Libraries and the CMake package ---------------------------------------
set(ZORVIC_INSTALLED_LIBRARIES zorvic_graphics zorvic_platform zorvic_winmain)
if(ZORVIC_BUILD_SHARED)
  list(APPEND ZORVIC_INSTALLED_LIBRARIES zorvic_graphics_shared zorvic_platform_shared)
endif()
install(TARGETS ${ZORVIC_INSTALLED_LIBRARIES} EXPORT ZorvicTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT ZorvicTargets NAMESPACE Zorvic:: FILE ZorvicTargets.cmake
        DESTINATION ${ZORVIC_CMAKE_INSTALL_DIR})

# The static platform links the libraries it was built with under the names
# of the build's imported targets; the package looks them up the same way.
set(ZORVIC_CONFIG_MODULES "ZORVIC_FREETYPE:freetype2;ZORVIC_FONTCONFIG:fontconfig;ZORVIC_PNG:libpng")
if(ZORVIC_WITH_SDL)
  list(APPEND ZORVIC_CONFIG_MODULES "ZORVIC_SDL2:sdl2")
endif()
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/ZorvicConfig.cmake.in
                              ${ZORVIC_INSTALL_STAGE}/ZorvicConfig.cmake
                              INSTALL_DESTINATION ${ZORVIC_CMAKE_INSTALL_DIR})
# While the major version is 0 a minor version may change the interface:
# a request for 0.2 accepts 0.2.x only (1.0 onwards will keep the major).
write_basic_package_version_file(${ZORVIC_INSTALL_STAGE}/ZorvicConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${ZORVIC_INSTALL_STAGE}/ZorvicConfig.cmake
              ${ZORVIC_INSTALL_STAGE}/ZorvicConfigVersion.cmake
        DESTINATION ${ZORVIC_CMAKE_INSTALL_DIR})

# ---- pkg-config files ---------------------------------------------------------
# Written when installing, with the prefix installed to (`--prefix`, or
# /usr inside the Debian package), so that their paths are plain absolute
# ones.  They go straight to their place (DESTDIR honoured), so that two
# installs from one build tree at once do not share a file.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(ZORVIC_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  set(ZORVIC_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(ZORVIC_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(ZORVIC_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
set(ZORVIC_PC_PREFIX "@CMAKE_INSTALL_PREFIX@")
set(ZORVIC_PC_REQUIRES_PRIVATE "freetype2 fontconfig libpng")
if(ZORVIC_WITH_SDL)
  string(APPEND ZORVIC_PC_REQUIRES_PRIVATE " sdl2")
endif()
foreach(pc zorvic zorvic-win32)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${ZORVIC_INSTALL_STAGE}/${pc}.pc.in @ONLY)
endforeach()
install(CODE "set(ZORVIC_PC_STAGE \"${ZORVIC_INSTALL_STAGE}\")
set(ZORVIC_PC_DESTINATION \"${CMAKE_INSTALL_LIBDIR}/pkgconfig\")")
install(CODE [[
  if(IS_ABSOLUTE "${ZORVIC_PC_DESTINATION}")
    set(zorvic_pc_dir "$ENV{DESTDIR}${ZORVIC_PC_DESTINATION}")
  else()
    set(zorvic_pc_dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${ZORVIC_PC_DESTINATION}")
  endif()
  foreach(pc zorvic zorvic-win32)
    message(STATUS "Installing: ${zorvic_pc_dir}/${pc}.pc")
    configure_file("${ZORVIC_PC_STAGE}/${pc}.pc.in" "${zorvic_pc_dir}/${pc}.pc" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${zorvic_pc_dir}/${pc}.pc")
  endforeach()
]])

# ---- The demo ------------------------------------------------------------------
# The demo hands "pause" to the command interpreter, so it runs with its
# own directory first on PATH: bin/zorvic puts it there and starts it.
install(TARGETS zorvic pause RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/zorvic)
file(RELATIVE_PATH ZORVIC_LAUNCHER_TO_DEMO ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/zorvic)
configure_file(${PROJECT_SOURCE_DIR}/cmake/zorvic_launcher.sh.in ${ZORVIC_INSTALL_STAGE}/zorvic @ONLY)
install(PROGRAMS ${ZORVIC_INSTALL_STAGE}/zorvic DESTINATION ${CMAKE_INSTALL_BINDIR})

include(${PROJECT_SOURCE_DIR}/cmake/debian_package.cmake)
