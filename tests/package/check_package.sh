#!/usr/bin/env bash
# The installed form of Zorvic, checked from outside the tree.  One step a
# run, named by the first argument:
#
#   install            `cmake --install` of the build tree into WORK/prefix;
#                      the files it puts there, and the installed demo run
#   find_package       programs built with find_package(Zorvic), shared and
#                      static, and the version the package accepts
#   pkg_config_layer   the layer program built with `pkg-config zorvic`
#   pkg_config_win32   the Win32 program built with `pkg-config zorvic-win32`,
#                      against the shared platform and the static one
#   debian             the Debian package made by cpack, and what it holds
#
# The programs run on the headless display; their snapshots are read back
# (size and pixels) by SNAPSHOT_CHECK.  The environment names the rest:
# BUILD, SOURCE, WORK, LIBDIR (relative to the prefix), CC, CXX, CMAKE,
# CPACK, PKG_CONFIG, GENERATOR, MAKE_PROGRAM.
set -euo pipefail
: "${BUILD:?}" "${SOURCE:?}" "${WORK:?}" "${LIBDIR:?}" "${CC:?}" "${CXX:?}" "${CMAKE:?}" "${CPACK:?}"
: "${PKG_CONFIG:?}" "${GENERATOR:?}" "${MAKE_PROGRAM:?}" "${SNAPSHOT_CHECK:?}"

prefix=$WORK/prefix
libdir=$prefix/$LIBDIR
programs=$SOURCE/tests/package

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# run_headless SNAPSHOT STATUS PROGRAM...: runs the program on the headless
# display and checks that it ends with STATUS.
run_headless() {
  local snapshot=$1 expected=$2
  shift 2
  rm -f "$snapshot"
  local status=0
  env -u ZORVIC_TRACE -u ZORVIC_SCREEN ZORVIC_DISPLAY=headless ZORVIC_SNAPSHOT="$snapshot" \
    timeout 60 "$@" || status=$?
  [ "$status" -eq "$expected" ] || fail "$* ended with status $status, expected $expected"
}

# What the two programs draw (tests/package/*_program.*): the layer's yellow
# circle, its light blue box and the black background around them; the
# Win32 program's red box, its black box and the white window background.
check_layer_snapshot() {
  "$SNAPSHOT_CHECK" "$1" 640 480 420,240=FFFF00 220,240=FFFF00 320,140=FFFF00 \
    320,240=ADD8E6 271,216=ADD8E6 369,264=ADD8E6 320,200=000000 600,400=000000 ||
    fail "the layer program's snapshot $1"
}
check_win32_snapshot() {
  "$SNAPSHOT_CHECK" "$1" 320 200 10,10=FF0000 109,59=FF0000 110,30=FFFFFF \
    150,20=000000 249,119=000000 250,119=FFFFFF 300,190=FFFFFF ||
    fail "the Win32 program's snapshot $1"
}

# links_zorvic_shared PROGRAM: whether it loads a shared Zorvic library.
links_zorvic_shared() {
  readelf -d "$1" | grep -q 'NEEDED.*libzorvic_'
}

step_install() {
  rm -rf "$prefix"
  mkdir -p "$WORK"
  "$CMAKE" --install "$BUILD" --prefix "$prefix" >"$WORK/install.log" ||
    fail "cmake --install (log: $WORK/install.log)"

  # The headers: graphics.h as <zorvic/graphics.h> and the platform's
  # public headers under zorvic-win32, and nothing else.
  local expected actual
  expected=$({
    echo zorvic/graphics.h
    (cd "$SOURCE/platform/include" && find . -type f -name '*.h' | sed 's|^\./|zorvic-win32/|')
  } | sort)
  actual=$(cd "$prefix/include" && find . -type f | sed 's|^\./||' | sort)
  [ "$expected" = "$actual" ] ||
    fail "installed headers differ from the public ones:$(diff <(echo "$expected") <(echo "$actual"))"
  # Asking for the include folder alone does not bring our <windows.h>.
  echo '#include <windows.h>' >"$WORK/windows_only.c"
  if "$CC" -fsyntax-only -I"$prefix/include" "$WORK/windows_only.c" 2>/dev/null; then
    fail "<windows.h> is found without asking for the platform"
  fi

  local file
  for file in libzorvic_graphics.a libzorvic_platform.a libzorvic_winmain.a \
              libzorvic_graphics.so libzorvic_platform.so \
              cmake/Zorvic/ZorvicConfig.cmake cmake/Zorvic/ZorvicConfigVersion.cmake \
              cmake/Zorvic/ZorvicTargets.cmake pkgconfig/zorvic.pc pkgconfig/zorvic-win32.pc; do
    [ -e "$libdir/$file" ] || fail "$LIBDIR/$file is not installed"
  done
  local lib
  for lib in graphics platform; do
    readelf -d "$libdir/libzorvic_$lib.so" | grep -q "SONAME.*\[libzorvic_$lib\.so\.0\.2\]" ||
      fail "libzorvic_$lib.so has not the SONAME libzorvic_$lib.so.0.2"
  done
  readelf -d "$libdir/libzorvic_graphics.so" | grep -q 'NEEDED.*\[libzorvic_platform\.so\.0\.2\]' ||
    fail "the shared layer does not load the shared platform"
  # The pkg-config files name the prefix installed to; nothing installed
  # names the build or source tree.
  grep -qx "prefix=$prefix" "$libdir/pkgconfig/zorvic-win32.pc" ||
    fail "zorvic-win32.pc does not name the prefix $prefix"
  local named
  named=$(cat "$libdir"/cmake/Zorvic/* "$libdir"/pkgconfig/zorvic*.pc | sed "s|$prefix||g" |
          grep -F -e "$BUILD" -e "$SOURCE" || true)
  [ -z "$named" ] || fail "installed package files name the build or source tree: $named"

  # The demo: its launcher on bin/, the demo (linked static) and its pause
  # command beside each other off PATH.  Interrupted once it has drawn, it
  # leaves a snapshot with the first spoke, from (200, 250) to the right.
  if [ ! -x "$prefix/bin/zorvic" ] || [ -e "$prefix/bin/pause" ]; then
    fail "bin/ holds other than the demo's launcher"
  fi
  [ "$("$prefix/libexec/zorvic/pause" </dev/null)" = "Press any key to continue . . . " ] ||
    fail "the installed pause command"
  ! links_zorvic_shared "$prefix/libexec/zorvic/zorvic" || fail "the demo loads a shared Zorvic library"
  rm -f "$WORK/demo.png"
  env -u ZORVIC_TRACE -u ZORVIC_SCREEN ZORVIC_DISPLAY=headless ZORVIC_SNAPSHOT="$WORK/demo.png" \
    timeout -s INT 1 "$prefix/bin/zorvic" || true
  "$SNAPSHOT_CHECK" "$WORK/demo.png" 640 480 250,250=FFFF00 299,250=FFFF00 5,5=000000 ||
    fail "the installed demo's snapshot"
}

# consumer NAME CMAKE-OPTION...: configures tests/package/consumer against
# the prefix into WORK/NAME.
consumer() {
  local dir=$WORK/$1
  shift
  rm -rf "$dir"
  "$CMAKE" -S "$programs/consumer" -B "$dir" -G "$GENERATOR" -DCMAKE_MAKE_PROGRAM="$MAKE_PROGRAM" \
    -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" "$@" >"$dir.log" 2>&1
}

step_find_package() {
  local kind
  for kind in shared static; do
    local dir=$WORK/find_package_$kind static=OFF
    [ "$kind" = static ] && static=ON
    consumer "find_package_$kind" -DZORVIC_USE_STATIC_LIBS=$static ||
      fail "configuring with find_package ($kind; log: $dir.log)"
    "$CMAKE" --build "$dir" >>"$dir.log" 2>&1 || fail "building with find_package ($kind; log: $dir.log)"
    # The shared programs find the libraries by the run path CMake gives them.
    run_headless "$dir/layer.png" 0 "$dir/layer_program"
    check_layer_snapshot "$dir/layer.png"
    run_headless "$dir/win32.png" 3 "$dir/win32_program"
    check_win32_snapshot "$dir/win32.png"
    local program
    for program in layer_program win32_program; do
      if [ "$kind" = shared ]; then
        links_zorvic_shared "$dir/$program" || fail "$program ($kind) loads no shared Zorvic library"
      else
        ! links_zorvic_shared "$dir/$program" || fail "$program ($kind) loads a shared Zorvic library"
      fi
    done
  done
  # Within major version 0 a minor version may change the interface: the
  # package answers a request for 0.2 and no other.
  local version
  for version in 0.1 0.3 1.0; do
    if consumer "find_package_$version" -DZORVIC_REQUEST=$version; then
      fail "find_package(Zorvic $version) accepted version 0.2"
    fi
    grep -q 'ZorvicConfig.cmake, version: 0.2$' "$WORK/find_package_$version.log" ||
      fail "find_package(Zorvic $version) failed for another reason than the version (log: $WORK/find_package_$version.log)"
  done
}

pkg_config() {
  PKG_CONFIG_PATH="$libdir/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}" "$PKG_CONFIG" "$@"
}

step_pkg_config_layer() {
  local flags
  flags=$(pkg_config --cflags --libs zorvic) || fail "pkg-config zorvic"
  # shellcheck disable=SC2086
  "$CXX" "$programs/layer_program.cpp" $flags -o "$WORK/pkg_config_layer" ||
    fail "building the layer program with: $flags"
  run_headless "$WORK/pkg_config_layer.png" 0 env LD_LIBRARY_PATH="$libdir" "$WORK/pkg_config_layer"
  check_layer_snapshot "$WORK/pkg_config_layer.png"
}

step_pkg_config_win32() {
  local flags
  flags=$(pkg_config --cflags --libs zorvic-win32) || fail "pkg-config zorvic-win32"
  # shellcheck disable=SC2086
  "$CC" "$programs/win32_program.c" $flags -o "$WORK/pkg_config_win32" ||
    fail "building the Win32 program with: $flags"
  run_headless "$WORK/pkg_config_win32.png" 3 env LD_LIBRARY_PATH="$libdir" "$WORK/pkg_config_win32"
  check_win32_snapshot "$WORK/pkg_config_win32.png"

  # Static: the platform's archive named in place of -lzorvic_platform, the
  # rest as `pkg-config --static` gives it.
  flags=$(pkg_config --static --cflags --libs zorvic-win32) || fail "pkg-config --static zorvic-win32"
  flags=${flags//-lzorvic_platform/-l:libzorvic_platform.a}
  # shellcheck disable=SC2086
  "$CC" "$programs/win32_program.c" $flags -o "$WORK/pkg_config_win32_static" ||
    fail "building the Win32 program static with: $flags"
  ! links_zorvic_shared "$WORK/pkg_config_win32_static" || fail "the static build loads a shared Zorvic library"
  run_headless "$WORK/pkg_config_win32_static.png" 3 "$WORK/pkg_config_win32_static"
  check_win32_snapshot "$WORK/pkg_config_win32_static.png"
}

step_debian() {
  local dir=$WORK/debian
  rm -rf "$dir"
  mkdir -p "$dir"
  "$CPACK" -G DEB --config "$BUILD/CPackConfig.cmake" -B "$dir" >"$dir/cpack.log" 2>&1 ||
    fail "cpack -G DEB (log: $dir/cpack.log)"
  local deb
  deb=$(find "$dir" -maxdepth 1 -name '*.deb')
  if [ -z "$deb" ] || [ "$(echo "$deb" | wc -l)" -ne 1 ]; then
    fail "cpack made no single .deb in $dir"
  fi
  dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$dir/contents"
  # Under /usr only; the key files.
  if grep -v '^/usr/' "$dir/contents" | grep -vx '/'; then
    fail "the package holds files outside /usr"
  fi
  local lib=/usr/$LIBDIR pattern
  for pattern in /usr/include/zorvic/graphics.h /usr/include/zorvic-win32/windows.h \
                 /usr/include/zorvic-win32/zorvic/win32/user.h \
                 "$lib/libzorvic_graphics.a" "$lib/libzorvic_platform.a" "$lib/libzorvic_winmain.a" \
                 "$lib/libzorvic_graphics.so.0.2" "$lib/libzorvic_platform.so.0.2" \
                 "$lib/libzorvic_graphics.so" "$lib/libzorvic_platform.so" \
                 "$lib/cmake/Zorvic/ZorvicConfig.cmake" "$lib/cmake/Zorvic/ZorvicConfigVersion.cmake" \
                 "$lib/cmake/Zorvic/ZorvicTargets.cmake" \
                 "$lib/pkgconfig/zorvic.pc" "$lib/pkgconfig/zorvic-win32.pc" \
                 /usr/bin/zorvic /usr/libexec/zorvic/zorvic /usr/libexec/zorvic/pause; do
    grep -qxF "$pattern" "$dir/contents" || fail "the package lacks $pattern"
  done
  if grep -E 'graphics_state\.h|/src/' "$dir/contents"; then
    fail "the package holds internal headers"
  fi
  # Its pkg-config files name /usr.
  dpkg-deb --fsys-tarfile "$deb" | tar -xO ".$lib/pkgconfig/zorvic.pc" | grep -qx 'prefix=/usr' ||
    fail "the package's zorvic.pc does not name /usr"
  # What it depends on: the libraries it loads, the fonts, and what building
  # against its headers takes.
  local depends names package
  depends=$(dpkg-deb -f "$deb" Depends)
  names=$(echo "$depends" | tr ',|' '\n' | sed 's/(.*//; s/^ *//; s/ *$//')
  for package in libsdl2-2.0-0 libfreetype6 libfontconfig1 libpng16-16 libstdc++6 fonts-liberation \
                 libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev pkg-config; do
    grep -qxF "$package" <<<"$names" || fail "the package does not depend on $package: $depends"
  done
}

case ${1:-} in
  install | find_package | pkg_config_layer | pkg_config_win32 | debian) "step_$1" ;;
  *) fail "usage: check_package.sh install|find_package|pkg_config_layer|pkg_config_win32|debian" ;;
esac
