#!/usr/bin/env bash
# Provides the Windows SDK of the MinGW-w64 cross build (Qt 6.4.2 with Svg,
# cairo, HarfBuzz, FreeType, pixman, libpng, zlib, SQLite, nlohmann-json) in a
# cache folder outside the checkout and prints that folder on its last line:
#
#   export POLANICA_WINDOWS_SDK="$(./scripts/windows-sdk.sh | tail -n 1)"
#   cmake --preset windows && cmake --build --preset windows && ctest --preset windows
#
# The folder is named after the versions and this script's hash, so a changed
# recipe gets a new folder and a second run does nothing. The prebuilt tarball
# in ../shared/windows beside the checkout is used when present (checked
# against its SHA256SUMS); otherwise everything is built from Debian's source
# packages (about 40 minutes on two cores). POLANICA_SDK_CACHE overrides the
# cache folder. Missing Debian packages are installed with apt-get.
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
self="$repo/scripts/$(basename "$0")"
toolchain="$repo/cmake/mingw-w64-windows.cmake"
qt_version=6.4.2
name="windows-sdk-qt${qt_version}-mingw-w64"
key="$(sha256sum "$self" | cut -c1-12)"
cache="${POLANICA_SDK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/polanica}"
sdk="$cache/$name-$key"
shared="$repo/../shared/windows"
gcc_runtime=/usr/lib/gcc/x86_64-w64-mingw32/12-posix

if [ -f "$sdk/.complete" ]; then
  echo "$sdk"
  exit 0
fi

log() { echo "windows-sdk: $*" >&2; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages named that are missing.
need_packages() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if ((${#missing[@]})); then
    log "installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -qq
    as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# The cross compilers, Debian's zlib for MinGW (the SDK's libraries use it),
# Wine to run the tests, NSIS for the installer, and the host's Qt for moc,
# rcc and uic.
need_packages g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
  libz-mingw-w64-dev wine wine64 nsis pkg-config xz-utils cmake ninja-build qt6-base-dev qt6-base-dev-tools

# pkg-config that sees the SDK's .pc files and never the host's.
write_pkg_config() {
  cat >"$1" <<EOF
#!/bin/sh
# pkg-config for the Windows cross prefix only (never the host's .pc files).
PKG_CONFIG_LIBDIR=$sdk/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig
export PKG_CONFIG_LIBDIR
PKG_CONFIG_SYSTEM_INCLUDE_PATH=/usr/x86_64-w64-mingw32/include
PKG_CONFIG_SYSTEM_LIBRARY_PATH=/usr/x86_64-w64-mingw32/lib
export PKG_CONFIG_SYSTEM_INCLUDE_PATH PKG_CONFIG_SYSTEM_LIBRARY_PATH
unset PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR
exec pkg-config "\$@"
EOF
  chmod +x "$1"
}

# Fills the placeholders of the SDK's text files and points Qt's toolchain
# file at this checkout's MinGW toolchain (the tarball may carry the path it
# was built with instead of the placeholder).
fill_placeholders() {
  local dir="$1" files
  files="$(grep -rlI -e '@POLANICA_WINDOWS_SDK@' -e '@POLANICA_MINGW_TOOLCHAIN@' "$dir" || true)"
  if [ -n "$files" ]; then
    printf '%s\n' "$files" | while IFS= read -r f; do
      sed -i -e "s|@POLANICA_WINDOWS_SDK@|$sdk|g" -e "s|@POLANICA_MINGW_TOOLCHAIN@|$toolchain|g" "$f"
    done
  fi
  sed -i "s|^set(__qt_initially_configured_toolchain_file .*)\$|set(__qt_initially_configured_toolchain_file \"$toolchain\")|" \
    "$dir/lib/cmake/Qt6/qt.toolchain.cmake"
}

from_tarball() {
  local tarball="$shared/$name.tar.xz" sums
  log "unpacking $tarball"
  sums="$(grep " $name.tar.xz\$" "$shared/SHA256SUMS")"
  (cd "$shared" && printf '%s\n' "$sums" | sha256sum --check --quiet -)
  local staging="$sdk.unpacking"
  rm -rf "$staging" && mkdir -p "$staging"
  tar -xJf "$tarball" -C "$staging"
  rm -rf "$sdk"
  mv "$staging/windows-sdk" "$sdk"
  rmdir "$staging"
  fill_placeholders "$sdk"
  write_pkg_config "$sdk/bin/x86_64-w64-mingw32-pkg-config"
}

# Fetches and unpacks the Debian source package `$1` into $work/src as
# <package>-<version>. A mirror may lack a file of a package's newest upload
# (a security update's .dsc or Debian diff: seen here for libpng1.6 and
# pixman); then the upstream tarball that did arrive is unpacked alone, and
# the log says that Debian's patches are missing from that library.
fetch_source() {
  local package=$1 orig version top
  if (cd "$work/src" && "${apt[@]}" source "$package"); then
    return
  fi
  orig="$(ls "$work/src/${package}_"*.orig.tar.* 2>/dev/null | grep -v '\.asc$' | head -n 1 || true)"
  if [ -z "$orig" ]; then
    log "$package: neither its Debian source package nor its upstream tarball could be fetched"
    return 1
  fi
  version="$(basename "$orig")"
  version="${version#"${package}_"}"
  version="${version%%.orig.tar.*}"
  log "WARNING: $package: Debian's source package is incomplete on this mirror;" \
    "building upstream $version without Debian's patches"
  mkdir -p "$work/src/$package.orig"
  tar -xf "$orig" -C "$work/src/$package.orig"
  top="$(ls "$work/src/$package.orig" | head -n 1)"
  mv "$work/src/$package.orig/$top" "$work/src/$package-$version"
  rmdir "$work/src/$package.orig"
}

# Builds the SDK from Debian bookworm's source packages, fetched through a
# private apt configuration in a temporary folder (the machine's own sources
# stay untouched), and the qtsvg 6.4.2 tarball. zlib is Debian's own MinGW
# build (libz-mingw-w64-dev), as in the prebuilt SDK.
from_source() {
  need_packages dpkg-dev meson autoconf automake libtool make patch tcl python3 perl gpgv debian-archive-keyring

  local qtsvg_tarball
  work="$(mktemp -d "${TMPDIR:-/tmp}/polanica-windows-sdk.XXXXXX")"
  trap 'rm -rf "$work"' EXIT
  qtsvg_tarball="${POLANICA_QTSVG_TARBALL:-$shared/recipe/qtsvg-everywhere-src-$qt_version.tar.xz}"

  mkdir -p "$work/apt/etc/sources.list.d" "$work/apt/etc/preferences.d" "$work/apt/lists/partial" \
    "$work/apt/cache/archives/partial" "$work/src" "$work/build" "$work/cross"
  echo "deb-src http://deb.debian.org/debian bookworm main" >"$work/apt/etc/sources.list"
  echo "deb-src http://deb.debian.org/debian-security bookworm-security main" >>"$work/apt/etc/sources.list"
  local apt=(apt-get -q
    -o "Dir::Etc::SourceList=$work/apt/etc/sources.list"
    -o "Dir::Etc::SourceParts=$work/apt/etc/sources.list.d"
    -o "Dir::Etc::Preferences=$work/apt/etc/preferences"
    -o "Dir::Etc::PreferencesParts=$work/apt/etc/preferences.d"
    -o "Dir::State::Lists=$work/apt/lists"
    -o "Dir::Cache=$work/apt/cache"
    -o "Debug::NoLocking=1")
  "${apt[@]}" update
  local package
  for package in libpng1.6 pixman freetype harfbuzz cairo sqlite3 nlohmann-json3 qt6-base; do
    fetch_source "$package"
  done

  # The unpacked source folder of a package, e.g. src_of harfbuzz.
  src_of() {
    local d
    for d in "$work/src/$1"-*/; do
      if [ -d "$d" ]; then echo "${d%/}"; return; fi
    done
    echo "no source folder for $1" >&2
    return 1
  }

  rm -rf "$sdk" && mkdir -p "$sdk/bin" "$sdk/lib/pkgconfig" "$sdk/include"
  write_pkg_config "$work/cross/x86_64-w64-mingw32-pkg-config"
  cp "$work/cross/x86_64-w64-mingw32-pkg-config" "$sdk/bin/"
  local pkgconfig="$work/cross/x86_64-w64-mingw32-pkg-config"
  cat >"$work/cross/meson-mingw64.ini" <<EOF
[binaries]
c = 'x86_64-w64-mingw32-gcc-posix'
cpp = 'x86_64-w64-mingw32-g++-posix'
ar = 'x86_64-w64-mingw32-gcc-ar-posix'
strip = 'x86_64-w64-mingw32-strip'
windres = 'x86_64-w64-mingw32-windres'
pkgconfig = '$pkgconfig'

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'

[built-in options]
c_args = ['-I$sdk/include']
cpp_args = ['-I$sdk/include']
c_link_args = ['-L$sdk/lib']
cpp_link_args = ['-L$sdk/lib']
EOF
  local cmake_cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DPOLANICA_WINDOWS_SDK="$sdk"
    -DCMAKE_INSTALL_PREFIX="$sdk" -DCMAKE_BUILD_TYPE=Release)
  local meson_cross=(--cross-file "$work/cross/meson-mingw64.ini" --prefix "$sdk" --libdir lib
    --buildtype release --default-library shared --wrap-mode nofallback)
  local jobs
  jobs="$(nproc)"

  log "libpng"
  nice -n 19 cmake -S "$(src_of libpng1.6)" -B "$work/build/libpng" "${cmake_cross[@]}" \
    -DPNG_STATIC=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
  nice -n 19 cmake --build "$work/build/libpng" --target install

  log "FreeType"
  nice -n 19 meson setup "$work/build/freetype" "$(src_of freetype)" "${meson_cross[@]}" \
    -Dpng=enabled -Dzlib=system -Dharfbuzz=disabled -Dbzip2=disabled -Dbrotli=disabled
  nice -n 19 ninja -C "$work/build/freetype" install

  log "pixman"
  nice -n 19 meson setup "$work/build/pixman" "$(src_of pixman)" "${meson_cross[@]}" \
    -Dgtk=disabled -Dlibpng=disabled -Dopenmp=disabled
  nice -n 19 ninja -C "$work/build/pixman" install

  log "HarfBuzz"
  nice -n 19 meson setup "$work/build/harfbuzz" "$(src_of harfbuzz)" "${meson_cross[@]}" \
    -Dfreetype=enabled -Dglib=disabled -Dgobject=disabled -Dcairo=disabled -Dicu=disabled \
    -Dgraphite2=disabled -Dtests=disabled -Ddocs=disabled -Dintrospection=disabled -Dbenchmark=disabled
  nice -n 19 ninja -C "$work/build/harfbuzz" install

  # cairo's fortify checks need libssp from GCC's MinGW library folder.
  log "cairo"
  # Debian's patches leave configure.ac newer than the shipped configure, so
  # make would call the aclocal-1.15 the tarball was made with. The shipped
  # files are kept and marked current: regenerated with this machine's
  # libtool, cairo's DLL no longer links ("more than one -exported-symbols").
  (cd "$(src_of cairo)" && touch aclocal.m4 && touch configure config.h.in \
    && find . -name Makefile.in -exec touch {} +)
  (cd "$(src_of cairo)" && nice -n 19 ./configure --host=x86_64-w64-mingw32 --prefix="$sdk" \
    CC=x86_64-w64-mingw32-gcc-posix PKG_CONFIG="$pkgconfig" \
    CPPFLAGS="-I$sdk/include" LDFLAGS="-L$sdk/lib -L$gcc_runtime" LIBS=-lssp \
    --enable-shared --disable-static --enable-win32 --enable-win32-font --enable-ft --enable-pdf --enable-png \
    --disable-fc --disable-xlib --disable-xcb --disable-xlib-xrender --disable-quartz --disable-gobject \
    --disable-ps --disable-svg --disable-script --disable-interpreter --disable-trace --disable-full-testing \
    --disable-gtk-doc && nice -n 19 make -j"$jobs" -C src && nice -n 19 make -C src install)

  # The amalgamation is generated on the host (it needs tclsh), then built
  # as one DLL.
  log "SQLite"
  (cd "$(src_of sqlite3)" && mkdir -p host-build && cd host-build && ../configure >/dev/null && nice -n 19 make sqlite3.c \
    && nice -n 19 x86_64-w64-mingw32-gcc-posix -O2 -shared -o "$sdk/bin/sqlite3.dll" sqlite3.c \
      -DSQLITE_API='__declspec(dllexport)' -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_JSON1 \
      -Wl,--out-implib,"$sdk/lib/libsqlite3.dll.a" \
    && cp sqlite3.h sqlite3ext.h "$sdk/include/")
  cat >"$sdk/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$sdk
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine
Version: 3.40.1
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
EOF

  log "nlohmann-json"
  nice -n 19 cmake -S "$(src_of nlohmann-json3)" -B "$work/build/nlohmann-json" "${cmake_cross[@]}" \
    -DJSON_BuildTests=OFF -DJSON_Install=ON
  nice -n 19 cmake --build "$work/build/nlohmann-json" --target install

  # With Direct2D off, Qt 6.4.2's windows plug-in still names a DirectWrite
  # class that is only compiled with Direct2D.
  log "qtbase (the longest part)"
  local qtbase
  qtbase="$(src_of qt6-base)"
  patch -d "$qtbase" -p1 <<'EOF'
--- a/src/plugins/platforms/windows/qwindowsintegration.cpp
+++ b/src/plugins/platforms/windows/qwindowsintegration.cpp
@@ -13,7 +13,7 @@
 #include "qwindowstheme.h"
 #include "qwindowsservices.h"
 #include <QtGui/private/qtgui-config_p.h>
-#if QT_CONFIG(directwrite3)
+#if QT_CONFIG(directwrite3) && QT_CONFIG(direct2d)
 #include <QtGui/private/qwindowsdirectwritefontdatabase_p.h>
 #endif
 #ifndef QT_NO_FREETYPE
@@ -503,7 +503,7 @@
 QPlatformFontDatabase *QWindowsIntegration::fontDatabase() const
 {
     if (!d->m_fontDatabase) {
-#if QT_CONFIG(directwrite3)
+#if QT_CONFIG(directwrite3) && QT_CONFIG(direct2d)
         if (d->m_options & QWindowsIntegration::FontDatabaseDirectWrite)
             d->m_fontDatabase = new QWindowsDirectWriteFontDatabase;
         else
EOF
  # Debian's qtbase source lacks the wintab folder: no tablet events.
  mkdir -p "$work/build/qtbase"
  (cd "$work/build/qtbase" && nice -n 19 cmake -G Ninja "$qtbase" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DPOLANICA_WINDOWS_SDK="$sdk" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$sdk" \
    -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DQT_BUILD_MANUAL_TESTS=OFF -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DINPUT_opengl=no -DFEATURE_vulkan=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF \
    -DFEATURE_icu=OFF -DINPUT_openssl=no \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_doubleconversion=OFF)
  nice -n 19 cmake --build "$work/build/qtbase"
  nice -n 19 cmake --install "$work/build/qtbase"

  log "qtsvg"
  if [ -f "$qtsvg_tarball" ]; then
    tar -xJf "$qtsvg_tarball" -C "$work/src"
  else
    (cd "$work/src" && "${apt[@]}" source qt6-svg)
  fi
  local qtsvg
  qtsvg="$(src_of qtsvg-everywhere-src 2>/dev/null || src_of qt6-svg)"
  nice -n 19 cmake -S "$qtsvg" -B "$work/build/qtsvg" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$sdk/lib/cmake/Qt6/qt.toolchain.cmake" -DPOLANICA_WINDOWS_SDK="$sdk" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release
  nice -n 19 cmake --build "$work/build/qtsvg"
  nice -n 19 cmake --install "$work/build/qtsvg"

  fill_placeholders "$sdk"
}

mkdir -p "$cache"
if [ -f "$shared/SHA256SUMS" ] && [ -f "$shared/$name.tar.xz" ]; then
  from_tarball
else
  log "no prebuilt SDK beside the checkout: building it from source"
  from_source
fi
touch "$sdk/.complete"
echo "$sdk"
