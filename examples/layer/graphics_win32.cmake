# The graphics layer built for Windows: graphics/*.cpp compiled once with
# MinGW-w64 against Win32's own headers, for every program that is built
# both ways with the layer (the layer's examples, the reference programs).
#
# ZORVIC_MINGW_CXX is the compiler (empty when MinGW-w64 is missing) and
# ZORVIC_MINGW_CXX_FLAGS the flags the objects are built with, which the
# programs linked with them use too.  zorvic_graphics_win32(OBJECTS) sets
# OBJECTS to the object files and, the first time it is called, adds their
# rules and the target zorvic_graphics_win32 that builds them; a program's
# rule depends on the files and its target on zorvic_graphics_win32.
# Included by each directory that builds such programs.

find_program(ZORVIC_MINGW_CXX NAMES x86_64-w64-mingw32-g++ x86_64-w64-mingw32-g++-win32
                                    x86_64-w64-mingw32-g++-posix)
# C++ that uses std::min and std::max asks <windows.h> for no min/max
# macros, as C++ written for Windows does.
set(ZORVIC_MINGW_CXX_FLAGS -std=c++17 -O2 -Wall -Wextra -DNOMINMAX)

function(zorvic_graphics_win32 objects_var)
  get_property(objects GLOBAL PROPERTY ZORVIC_GRAPHICS_WIN32_OBJECTS)
  get_property(made GLOBAL PROPERTY ZORVIC_GRAPHICS_WIN32_MADE)
  if(ZORVIC_MINGW_CXX AND NOT made)
    set(dir ${CMAKE_BINARY_DIR}/graphics_win32)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/graphics/*.cpp)
    set(objects "")
    foreach(source ${sources})
      get_filename_component(stem ${source} NAME_WE)
      set(object ${dir}/${stem}.o)
      add_custom_command(
        OUTPUT ${object}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${ZORVIC_MINGW_CXX} ${ZORVIC_MINGW_CXX_FLAGS} -I${CMAKE_SOURCE_DIR} -MD -MT
                ${object} -MF ${object}.d -c ${source} -o ${object}
        DEPENDS ${source}
        DEPFILE ${object}.d
        COMMENT "Building the graphics layer's ${stem}.cpp for Win32"
        VERBATIM)
      list(APPEND objects ${object})
    endforeach()
    add_custom_target(zorvic_graphics_win32 DEPENDS ${objects})
    set_property(GLOBAL PROPERTY ZORVIC_GRAPHICS_WIN32_OBJECTS ${objects})
    set_property(GLOBAL PROPERTY ZORVIC_GRAPHICS_WIN32_MADE TRUE)
  endif()
  set(${objects_var} ${objects} PARENT_SCOPE)
endfunction()
