# The Debian package, made by `cpack -G DEB` in a build tree (./scripts/package
# builds one in Release and prints its path).  It holds everything
# cmake/install.cmake installs, under /usr.  Its dependencies: the shared
# libraries its libraries and the demo load (found by dpkg-shlibdeps), the
# fonts the platform maps the Windows faces to, and, for the headers, the
# pkg-config files and the CMake package, what building against them takes:
# pkg-config and the development files of the libraries the static platform
# links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvic)
set(CPACK_PACKAGE_VENDOR "The Zorvic developers")
set(CPACK_PACKAGE_CONTACT "The Zorvic developers <zorvic@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "16-colour drawing layer and Win32 subset for Linux, with a demo")
set(CPACK_PACKAGE_DESCRIPTION
    "Zorvic is a classic palette-based 16-colour drawing layer on top of its own\n\
implementation of a Win32 subset (windows, messages, painting, device contexts,\n\
drawing, text), shown through SDL2 or on a headless display writing PNG\n\
snapshots. Classic Win32 GUI programs build against it unchanged.\n\
This package holds the static and shared libraries, their headers, the CMake\n\
package and pkg-config files, and the spoke-figure demo.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(ZORVIC_DEB_DEPENDS fonts-liberation "pkgconf | pkg-config" libfreetype-dev libfontconfig-dev
                       libpng-dev)
if(ZORVIC_WITH_SDL)
  list(APPEND ZORVIC_DEB_DEPENDS libsdl2-dev)
endif()
list(JOIN ZORVIC_DEB_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
include(CPack)
