#!/usr/bin/env bash
# Builds the libraries of the browser build (zlib, libpng, freetype, SDL2, SDL2_image, SDL2_ttf,
# SDL2_mixer, Box2D, SQLite) with emscripten from their Debian source packages, into a prefix
# under build/web-deps/. Runs once: a finished prefix is kept, and each finished library in it
# too, so an interrupted run picks up where it stopped.
#
# The source packages come from the addresses of the machine's own apt sources, read into a
# private apt state under build/web-deps/apt: the machine's apt setup is left as it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
deps=${WEB_DEPS:-$root/build/web-deps}
prefix=$deps/prefix
jobs=${JOBS:-$(nproc)}
[ -f "$prefix/.complete" ] && exit 0

# Debian's emscripten runs its tools with the system node, which must find Debian's modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Libraries are built small and quick; the game itself decides its own optimisation.
export CFLAGS="-O1 -fexceptions"
export CXXFLAGS="-O1 -fexceptions"
mkdir -p "$prefix/include" "$prefix/lib" "$deps/src" "$deps/stamp"
started=$SECONDS

# --- Source packages ---------------------------------------------------------------------
apt_dir=$deps/apt
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=root")

# Writes deb-src entries for every deb entry of the machine's apt sources (both file formats).
write_source_entries() {
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : >"$apt_dir/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$apt_dir/sources.list"
  fi
  rm -f "$apt_dir/sources.list.d/"*
  for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
  done
}

# fetch PACKAGE: unpacks the Debian source package (with Debian's patches) into src/PACKAGE.
fetch() {
  local pkg=$1
  [ -d "$deps/src/$pkg" ] && return
  if [ ! -f "$apt_dir/.updated" ]; then
    write_source_entries
    # An entry without source indexes only warns; a package missing below is the real failure.
    apt-get "${apt_opts[@]}" update -q || true
    touch "$apt_dir/.updated"
  fi
  local work=$deps/src/.fetch-$pkg
  rm -rf "$work" && mkdir -p "$work"
  # The newest version first; a mirror that lacks it (a security pool) falls back to the next.
  local version fetched=
  for version in $(apt-cache "${apt_opts[@]}" showsrc "$pkg" | sed -n 's/^Version: //p' | sort -ruV); do
    if (cd "$work" && apt-get "${apt_opts[@]}" source -q "$pkg=$version" >"$work.log" 2>&1); then
      fetched=$version
      break
    fi
    find "$work" -mindepth 1 -delete
  done
  [ -n "$fetched" ] || { cat "$work.log" >&2; echo "build-deps: cannot fetch the source of $pkg" >&2; exit 1; }
  rm -f "$work.log"
  local tree
  tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n1)
  [ -n "$tree" ] || { echo "build-deps: no source tree for $pkg" >&2; exit 1; }
  mv "$tree" "$deps/src/$pkg"
  rm -rf "$work"
}

# A CMake project configured for emscripten, looking for its dependencies in the prefix only.
cmake_build() {
  local name=$1 source=$2
  shift 2
  rm -rf "$deps/obj/$name"
  emcmake cmake -S "$source" -B "$deps/obj/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="" -DCMAKE_CXX_FLAGS_RELEASE="" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/obj/$name.log" 2>&1 ||
    { tail -n 30 "$deps/obj/$name.log" >&2; exit 1; }
  cmake --build "$deps/obj/$name" -j "$jobs" >>"$deps/obj/$name.log" 2>&1 &&
    cmake --install "$deps/obj/$name" >>"$deps/obj/$name.log" 2>&1 ||
    { tail -n 30 "$deps/obj/$name.log" >&2; exit 1; }
}

# compile_archive NAME OUT.a SOURCES...: compiles C sources directly, in parallel, into an archive.
compile_archive() {
  local name=$1 archive=$2
  shift 2
  local obj=$deps/obj/$name
  rm -rf "$obj" && mkdir -p "$obj"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c 'emcc $CFLAGS $EXTRA -c "$1" -o "$2/$(basename "$1" .c).o"' _ {} "$obj"
  emar rcs "$archive" "$obj"/*.o
}

# step NAME: true when NAME still has to be built (a finished one leaves a stamp).
step() { [ ! -f "$deps/stamp/$1" ]; }
done_step() {
  touch "$deps/stamp/$1"
  echo "build-deps: $1 built ($((SECONDS - started)) s so far)"
}

# --- zlib: its CMake build wants a file Debian's tarball lacks, so its sources are compiled ---
if step zlib; then
  fetch zlib
  z=$deps/src/zlib
  EXTRA="-I$z -DHAVE_UNISTD_H" compile_archive zlib "$prefix/lib/libz.a" \
    "$z"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
  cp "$z/zlib.h" "$z/zconf.h" "$prefix/include/"
  done_step zlib
fi

# --- libpng: its own prebuilt configuration header, compiled directly as well ---
if step libpng; then
  fetch libpng1.6
  p=$deps/src/libpng1.6
  cp "$p/scripts/pnglibconf.h.prebuilt" "$p/pnglibconf.h"
  EXTRA="-I$p -I$prefix/include" compile_archive libpng "$prefix/lib/libpng16.a" \
    "$p"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c
  ln -sf libpng16.a "$prefix/lib/libpng.a"
  mkdir -p "$prefix/include/libpng16"
  cp "$p"/{png.h,pngconf.h,pnglibconf.h} "$prefix/include/"
  cp "$p"/{png.h,pngconf.h,pnglibconf.h} "$prefix/include/libpng16/"
  done_step libpng
fi

# --- freetype: no harfbuzz, brotli, bzip2 or png; the zlib above (its own copy would clash) ---
if step freetype; then
  fetch freetype
  cmake_build freetype "$deps/src/freetype" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  done_step freetype
fi

# --- SDL2: the browser's own video, audio and input, one thread ---
# Its configure makes some 160 checks, and an emscripten link of each takes most of the time:
# the checks are compiled only (CMAKE_TRY_COMPILE_TARGET_TYPE), which finds the same headers,
# functions and flags. Two answers only a link can give are passed as emscripten's linker gives
# them: it has no separate iconv library (iconv is in its libc, found as built in), and it takes
# no --no-undefined (a flag for shared libraries, which are not built here anyway).
if step sdl2; then
  fetch libsdl2
  cmake_build sdl2 "$deps/src/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY \
    -DHAVE_LIBICONV=0 -DHAVE_NO_UNDEFINED=0
  done_step sdl2
fi

# --- SDL2_image: PNG only, through libpng ---
if step sdl2_image; then
  fetch libsdl2-image
  cmake_build sdl2_image "$deps/src/libsdl2-image" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  done_step sdl2_image
fi

# --- SDL2_ttf: over freetype, without harfbuzz ---
if step sdl2_ttf; then
  fetch libsdl2-ttf
  cmake_build sdl2_ttf "$deps/src/libsdl2-ttf" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_FREETYPE=ON
  done_step sdl2_ttf
fi

# --- SDL2_mixer: WAV clips only ---
if step sdl2_mixer; then
  fetch libsdl2-mixer
  cmake_build sdl2_mixer "$deps/src/libsdl2-mixer" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=OFF
  done_step sdl2_mixer
fi

# --- Box2D ---
if step box2d; then
  fetch box2d
  cmake_build box2d "$deps/src/box2d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
  done_step box2d
fi

# --- SQLite: Debian's tarball is the full tree, so the amalgamation is made first ---
if step sqlite; then
  fetch sqlite3
  s=$deps/obj/sqlite-tree
  rm -rf "$s" && mkdir -p "$s"
  (cd "$s" && "$deps/src/sqlite3/configure" --disable-tcl >configure.log 2>&1 &&
    make -j "$jobs" sqlite3.c >make.log 2>&1) || { tail -n 30 "$s"/*.log >&2; exit 1; }
  EXTRA="-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0" \
    compile_archive sqlite "$prefix/lib/libsqlite3.a" "$s/sqlite3.c"
  cp "$s/sqlite3.h" "$prefix/include/"
  done_step sqlite
fi

# nlohmann-json is headers only: Debian's own copy (nlohmann-json3-dev) serves both builds.
rm -rf "$prefix/include/nlohmann"
cp -r /usr/include/nlohmann "$prefix/include/"

touch "$prefix/.complete"
echo "build-deps: all libraries in $prefix ($((SECONDS - started)) s)"
