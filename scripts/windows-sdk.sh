#!/usr/bin/env bash
# Provides the Windows SDK of the MinGW-w64 cross build (Qt 6.4.2 with Svg,
# cairo, HarfBuzz, FreeType, pixman, libpng, zlib, SQLite, nlohmann-json, and
# the add-on of libsodium, libxlsxwriter, OpenSSL and libpq) in a cache folder
# outside the checkout and prints that folder on its last line:
#
#   export POLANICA_WINDOWS_SDK="$(./scripts/windows-sdk.sh | tail -n 1)"
#   cmake --preset windows && cmake --build --preset windows && ctest --preset windows
#
# The folder is named after the versions and this script's hash, so a changed
# recipe gets a new folder and a second run does nothing. The prebuilt tarballs
# in ../shared/windows beside the checkout (POLANICA_SDK_PREBUILT names another
# folder) are used when present, each checked against SHA256SUMS; what is
# missing is built from Debian's source packages (the main SDK about 40
# minutes on two cores, the add-on about 4, on top of the main SDK, never
# rebuilding Qt). Source packages come through the machine's own apt sources:
# their deb entries for bookworm, as deb-src. The licence texts of every
# library end up in the SDK's share/licenses/<library>/ (the installer ships
# those of the DLLs it carries). POLANICA_SDK_CACHE overrides the cache
# folder. Missing Debian packages are installed with apt-get.
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
self="$repo/scripts/$(basename "$0")"
toolchain="$repo/cmake/mingw-w64-windows.cmake"
qt_version=6.4.2
name="windows-sdk-qt${qt_version}-mingw-w64"
qt_patch="$repo/scripts/windows-sdk/qtbase-$qt_version-mingw-no-direct2d.patch"
key="$(cat "$self" "$qt_patch" | sha256sum | cut -c1-12)"
cache="${POLANICA_SDK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/polanica}"
sdk="$cache/$name-$key"
shared="${POLANICA_SDK_PREBUILT:-$repo/../shared/windows}"
extras_name="windows-sdk-extras-mingw-w64"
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

# The deb-src entries of a private apt configuration in "$1" (etc/): the
# machine's own deb entries for Debian bookworm (its suites, updates and
# security included), from /etc/apt/sources.list, sources.list.d/*.list and
# the deb822 sources.list.d/*.sources, with their URIs, suites, components and
# keys; the machine's apt setup stays untouched. Other entries (a vendor's
# repository without sources) are left out.
write_deb_src() {
  local etc="$1/etc" f
  mkdir -p "$etc/sources.list.d" "$etc/preferences.d" "$1/lists/partial" "$1/cache/archives/partial"
  : >"$etc/sources.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -nE 's/^[[:space:]]*deb([[:space:]]+(\[[^]]*\][[:space:]]+)?[^[:space:]]+[[:space:]]+bookworm(-[a-z]+)?[[:space:]])/deb-src\1/p' \
      "$f" >>"$etc/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # One stanza a record; comment lines dropped; Types becomes deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         { n = split($0, lines, "\n"); out = ""; types = 0; suites = 0; enabled = 1
           for (i = 1; i <= n; i++) {
             line = lines[i]
             if (line ~ /^#/) continue
             if (line ~ /^Types:/) { if (line ~ /[[:space:]]deb([[:space:]]|$)/) types = 1; line = "Types: deb-src" }
             if (line ~ /^Suites:/ && line ~ /[[:space:]]bookworm(-[a-z]+)?([[:space:]]|$)/) suites = 1
             if (line ~ /^Enabled:[[:space:]]*no/) enabled = 0
             out = out line "\n"
           }
           if (types && suites && enabled) printf "%s\n", out }' "$f" >"$etc/sources.list.d/$(basename "$f")"
  done
  if ! grep -qs -e '^deb-src' -e '^Types: deb-src' "$etc/sources.list" "$etc"/sources.list.d/*; then
    log "no deb entry for Debian bookworm in /etc/apt to make deb-src entries from"
    return 1
  fi
  apt=(apt-get -q
    -o "Dir::Etc::SourceList=$etc/sources.list"
    -o "Dir::Etc::SourceParts=$etc/sources.list.d"
    -o "Dir::Etc::Preferences=$etc/preferences"
    -o "Dir::Etc::PreferencesParts=$etc/preferences.d"
    -o "Dir::State::Lists=$1/lists"
    -o "Dir::Cache=$1/cache"
    -o "Debug::NoLocking=1")
}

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
  local tarball="$shared/$name.tar.xz"
  log "unpacking $tarball"
  check_prebuilt "$name.tar.xz"
  local staging="$sdk.unpacking"
  rm -rf "$staging" && mkdir -p "$staging"
  tar -xJf "$tarball" -C "$staging"
  rm -rf "$sdk"
  mv "$staging/windows-sdk" "$sdk"
  rmdir "$staging"
}

# Checks a prebuilt tarball of $shared against SHA256SUMS.
check_prebuilt() {
  local sums
  sums="$(grep " $1\$" "$shared/SHA256SUMS")" || { log "$1 is not in $shared/SHA256SUMS"; return 1; }
  (cd "$shared" && printf '%s\n' "$sums" | sha256sum --check --quiet -)
}
has_prebuilt() { [ -f "$shared/SHA256SUMS" ] && [ -f "$shared/$1" ]; }

# The add-on, prebuilt: its files are all new to the main SDK, so it is
# unpacked into it before the placeholders of both are filled.
extras_from_tarball() {
  log "unpacking $shared/$extras_name.tar.xz into the SDK"
  check_prebuilt "$extras_name.tar.xz"
  tar -xJf "$shared/$extras_name.tar.xz" --strip-components=1 -C "$sdk"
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

  mkdir -p "$work/src" "$work/build" "$work/cross"
  local apt
  write_deb_src "$work/apt"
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
  patch -d "$qtbase" -p1 <"$qt_patch"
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

  # Debian's copyright files of what was built, as the add-on keeps them.
  local lib pkg
  for lib in qt:qt6-base cairo:cairo pixman:pixman harfbuzz:harfbuzz freetype:freetype libpng:libpng1.6 \
    sqlite:sqlite3 nlohmann-json:nlohmann-json3; do
    pkg="${lib#*:}" lib="${lib%%:*}"
    mkdir -p "$sdk/share/licenses/$lib"
    cp "$(src_of "$pkg")/debian/copyright" "$sdk/share/licenses/$lib/debian-copyright"
    echo "$pkg $(dpkg-parsechangelog -l "$(src_of "$pkg")/debian/changelog" -S Version)" \
      >>"$sdk/share/licenses/VERSIONS.txt"
  done
  cp "$qtsvg/LICENSES/"*.txt "$sdk/share/licenses/qt/" 2>/dev/null || true
  rm -rf "$work"
  trap - EXIT
}

# The add-on built from Debian bookworm's source packages on top of the
# SDK (the way the prebuilt one was made): libsodium, libxlsxwriter (its
# bundled minizip and md5; zlib is Debian's MinGW one), OpenSSL (upstream's
# mingw64 target) and libpq (PostgreSQL 15's client library, with OpenSSL).
# Shared DLLs, Release, stripped; their licence texts in share/licenses/.
extras_from_source() {
  need_packages dpkg-dev gpgv debian-archive-keyring make perl patch autoconf automake libtool
  local host=x86_64-w64-mingw32 cc=x86_64-w64-mingw32-gcc-posix jobs apt
  jobs="$(nproc)"
  work="$(mktemp -d "${TMPDIR:-/tmp}/polanica-sdk-extras.XXXXXX")"
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/src" "$work/build"
  write_deb_src "$work/apt"
  local packages=(libsodium libxlsxwriter openssl postgresql-15)
  log "fetching ${packages[*]}"
  "${apt[@]}" update >"$work/apt-update.log" 2>&1 || { cat "$work/apt-update.log" >&2; return 1; }
  (cd "$work/src" && "${apt[@]}" source "${packages[@]}" >"$work/apt-source.log" 2>&1) \
    || { cat "$work/apt-source.log" >&2; return 1; }
  src_of() {
    local d
    for d in "$work/src/$1"-[0-9]*/; do
      if [ -d "$d" ]; then echo "${d%/}"; return; fi
    done
    log "no source folder for $1"
    return 1
  }
  # No build path in the DLLs (__FILE__ of assertions and messages).
  local cflags="-O2 -g0 -ffile-prefix-map=$work/=" s b

  # libsodium: Debian's tarball is upstream's git tag without configure.
  log "libsodium"
  s="$(src_of libsodium)" b="$work/build/libsodium"
  [ -x "$s/configure" ] || (cd "$s" && autoreconf -fi >"$work/libsodium-autoreconf.log" 2>&1)
  mkdir -p "$b"
  (cd "$b" && nice -n 19 "$s/configure" --host=$host --prefix="$sdk" --libdir="$sdk/lib" CC=$cc CFLAGS="$cflags" \
    --enable-shared --disable-static --disable-dependency-tracking >configure.log \
    && nice -n 19 make -j"$jobs" >make.log && make install >install.log)

  # libxlsxwriter: upstream's bundled minizip, tmpfileplus and md5.
  log "libxlsxwriter"
  s="$(src_of libxlsxwriter)"
  nice -n 19 cmake -S "$s" -B "$work/build/libxlsxwriter" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DPOLANICA_WINDOWS_SDK="$sdk" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$cflags -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$sdk" -DBUILD_SHARED_LIBS=ON -DUSE_SYSTEM_MINIZIP=OFF -DUSE_OPENSSL_MD5=OFF \
    -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF >"$work/xlsx-cmake.log"
  nice -n 19 ninja -C "$work/build/libxlsxwriter" -j"$jobs" install >"$work/xlsx-build.log"
  # Upstream's CMake writes its SOVERSION as the version of xlsxwriter.pc.
  local version
  version="$(sed -n 's/^#define LXW_VERSION *"\(.*\)"/\1/p' "$s/include/xlsxwriter.h")"
  sed -i "s/^Version: .*/Version: $version/" "$sdk/lib/pkgconfig/xlsxwriter.pc"

  # OpenSSL: upstream's mingw64 target. Its default folders are Windows paths
  # given to make (Configure takes "C:/..." as relative to the prefix); the
  # libraries and the modules are built one after the other (two goals in
  # one make race each other).
  log "OpenSSL"
  s="$(src_of openssl)" b="$work/build/openssl"
  local dirs=("OPENSSLDIR=C:/Program Files/Common Files/SSL"
    "ENGINESDIR=C:/Program Files/OpenSSL/lib/engines-3"
    "MODULESDIR=C:/Program Files/OpenSSL/lib/ossl-modules")
  mkdir -p "$b"
  (cd "$b" && nice -n 19 perl "$s/Configure" mingw64 shared no-tests --prefix="$sdk" --libdir=lib \
    CC=$cc AR=$host-ar RANLIB=$host-ranlib RC=$host-windres CFLAGS="-O2 -g0" >configure.log \
    && nice -n 19 make -j"$jobs" "${dirs[@]}" build_libs >make.log \
    && nice -n 19 make -j"$jobs" "${dirs[@]}" build_modules >>make.log \
    && make install_dev install_engines install_modules >install.log)
  rm -f "$sdk/lib/libcrypto.a" "$sdk/lib/libssl.a"

  # libpq: only the client library and its public headers.
  log "libpq"
  s="$(src_of postgresql-15)" b="$work/build/postgresql"
  mkdir -p "$b"
  (cd "$b" && nice -n 19 "$s/configure" --host=$host --prefix="$sdk" --libdir="$sdk/lib" \
    --with-ssl=openssl --without-readline --without-icu --without-zlib --without-llvm \
    --without-gssapi --without-ldap --without-perl --without-python --without-tcl \
    --sysconfdir=C:/ProgramData/postgresql \
    CC=$cc CFLAGS="$cflags" CPPFLAGS="-I$sdk/include" LDFLAGS="-L$sdk/lib" >configure.log \
    && nice -n 19 make -j"$jobs" -C src/interfaces/libpq >make.log \
    && make -C src/interfaces/libpq install >install.log)
  mkdir -p "$sdk/include/libpq"
  cp "$s/src/include/postgres_ext.h" "$s/src/include/pg_config_manual.h" "$sdk/include/"
  cp -L "$b/src/include/pg_config.h" "$b/src/include/pg_config_ext.h" "$b/src/include/pg_config_os.h" "$sdk/include/"
  cp "$s/src/include/libpq/libpq-fs.h" "$sdk/include/libpq/"
  mv "$sdk/lib/libpq.a" "$sdk/lib/libpq.dll.a"
  rm -rf "$sdk/lib/libpq.dll" "$sdk/include/postgresql" "$sdk/share/postgresql"
  sed -i -e '/^Libs.private:/s| -L[^ ]*||' -e '/^Libs.private:/s| -lpgcommon -lpgport||' "$sdk/lib/pkgconfig/libpq.pc"

  local dll
  for dll in "$sdk"/bin/libsodium*.dll "$sdk"/bin/libxlsxwriter*.dll "$sdk"/bin/libcrypto*.dll "$sdk"/bin/libssl*.dll \
    "$sdk"/bin/libpq*.dll "$sdk"/lib/engines-3/*.dll "$sdk"/lib/ossl-modules/*.dll; do
    [ -f "$dll" ] && $host-strip --strip-unneeded "$dll"
  done
  if grep -rla -F "$work" "$sdk/bin" "$sdk/lib" "$sdk/include"; then
    log "build paths left in the files above"
    return 1
  fi

  local entry name pkg file
  for entry in libsodium:libsodium:LICENSE libxlsxwriter:libxlsxwriter:License.txt openssl:openssl:LICENSE.txt \
    libpq:postgresql-15:COPYRIGHT; do
    IFS=: read -r name pkg file <<<"$entry"
    mkdir -p "$sdk/share/licenses/$name"
    cp "$(src_of "$pkg")/debian/copyright" "$sdk/share/licenses/$name/debian-copyright"
    cp "$(src_of "$pkg")/$file" "$sdk/share/licenses/$name/"
  done
  rm -rf "$work"
  trap - EXIT
}

# The licence texts of the main SDK's libraries that a source build did not
# keep from its own source packages (all of them, when it was unpacked):
# Debian's copyright
# file of each library's source package, from its binary package on this
# machine (installed here by name), as share/licenses/<library>/.
main_licences_from_packages() {
  local pairs=(qt:libqt6core6 qt-svg:libqt6svg6 cairo:libcairo2 pixman:libpixman-1-0 harfbuzz:libharfbuzz0b
    freetype:libfreetype6 libpng:libpng16-16 sqlite:libsqlite3-0 nlohmann-json:nlohmann-json3-dev) pair
  local packages=()
  for pair in "${pairs[@]}"; do packages+=("${pair#*:}"); done
  need_packages "${packages[@]}"
  for pair in "${pairs[@]}"; do
    [ ! -f "$sdk/share/licenses/${pair%%:*}/debian-copyright" ] || continue
    mkdir -p "$sdk/share/licenses/${pair%%:*}"
    cp "/usr/share/doc/${pair#*:}/copyright" "$sdk/share/licenses/${pair%%:*}/debian-copyright"
  done
}

# How to get the exact Qt that ships, beside Qt's licence texts (Debian's
# common-licenses, from base-files).
qt_source_notes() {
  local d="$sdk/share/licenses/qt" svg_sum=""
  mkdir -p "$d"
  cp /usr/share/common-licenses/LGPL-3 "$d/LGPL-3"
  cp /usr/share/common-licenses/GPL-3 "$d/GPL-3"
  cp "$qt_patch" "$d/"
  if [ -f "$shared/SHA256SUMS" ]; then
    svg_sum="$(awk '/qtsvg-everywhere-src/ {print $1}' "$shared/SHA256SUMS")"
  fi
  cat >"$d/SOURCE.txt" <<EOF
Qt $qt_version is used in this program under the GNU Lesser General Public License
version 3 (LGPL-3, beside this file, which adds to the GNU General Public License
version 3, GPL-3). Its DLLs and plug-ins may be replaced with a build of your own.

The exact sources of the Qt that ships here:
- Qt Base (Qt6Core, Qt6Gui, Qt6Widgets and the plug-ins): Debian 12 (bookworm)'s
  source package qt6-base, version $qt_version+dfsg, as fetched with
      apt-get source qt6-base
  with one patch of this program's builders applied, beside this file:
      $(basename "$qt_patch")
- Qt SVG (Qt6Svg, the SVG plug-ins): qtsvg-everywhere-src-$qt_version.tar.xz, the
  Qt Project's release${svg_sum:+ (SHA-256 $svg_sum)}; its public headers are
  those of Debian's qt6-svg $qt_version.
Both were built with MinGW-w64 (GCC 12, POSIX threads) as shared libraries by
scripts/windows-sdk.sh of this program's sources. Debian's copyright files of both
are beside this file (debian-copyright) and in ../qt-svg/.
EOF
}

mkdir -p "$cache"
if has_prebuilt "$name.tar.xz"; then
  from_tarball
else
  log "no prebuilt SDK beside the checkout: building it from source"
  from_source
fi
main_licences_from_packages
if has_prebuilt "$extras_name.tar.xz"; then
  extras_from_tarball
else
  log "no prebuilt add-on beside the checkout: building libsodium, libxlsxwriter, OpenSSL and libpq from source"
  extras_from_source
fi
fill_placeholders "$sdk"
write_pkg_config "$sdk/bin/x86_64-w64-mingw32-pkg-config"
qt_source_notes
touch "$sdk/.complete"
echo "$sdk"
