# Building for Windows with MinGW-w64 from Linux:
#
#   cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
#
# builds the graphics layer against Windows' own user32 and gdi32, the demo
# zorvic.exe and, with the tests on, the layer's tests as .exe files.
#
# The compilers are the POSIX-threads variants, whose C++ library has
# std::thread and std::mutex (googletest needs them).  Programs link the
# compiler's runtime (libgcc, libstdc++ and the threads library) statically,
# so they need no DLL beside them: only Windows' own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZORVIC_MINGW_PREFIX x86_64-w64-mingw32 CACHE STRING "Prefix of the MinGW-w64 tools")
set(CMAKE_C_COMPILER ${ZORVIC_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZORVIC_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZORVIC_MINGW_PREFIX}-windres)

# Headers and libraries come from the MinGW-w64 tree only; programs (such
# as pkg-config) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${ZORVIC_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
