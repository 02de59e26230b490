#!/usr/bin/env bash
# The Debian packages end to end, as a distribution and a user of the system
# meet them:
#   - make them with CPack from a shared build laid out for /usr (the API
#     reference first, for the -doc package);
#   - lintian at its default level: no error, no warning;
#   - what each package holds, its control files (an ldconfig trigger and a
#     shlibs file, no maintainer scripts), its Depends, and the run paths of
#     every ELF file;
#   - install them with apt-get, then: which packages a QML program and a
#     widgets program pull (the QML module never Qt Widgets, the widgets never
#     Qt Quick), tests/consumer built against /usr with CMake (no
#     CMAKE_PREFIX_PATH) and its widgets, QML and item programs run, a program
#     built with nothing but `pkg-config --cflags --libs`, qmllint on a QML
#     file using the installed items, the exported symbols of the installed
#     libraries (symbols.sh), find_package's version rule and every installed
#     header (installed.sh);
#   - install again over the first install, purge, install once more: the
#     file lists must match each time, and after a purge no file of ours may
#     stay behind.
# The packages are removed at the end, also when a step fails, so that the
# next run (and everyone else on the machine) starts from a system without
# them.
#
# Usage: deb.sh BUILD_DIR
#   BUILD_DIR: configured with -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX=/usr
#   and built. Runs apt-get as root, through sudo when not root.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
work="$build/deb-check"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
# Another apt-get on the machine holds the lock for a while; wait for it.
apt=($sudo env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=600)

step() { echo "--- deb: $*"; }
fail() {
  echo "FAIL deb: $*"
  exit 1
}

rm -rf "$work"
mkdir -p "$work"

step "the API reference and the packages from $build"
cmake --build "$build" --target docs > "$work/docs.log" 2>&1 || {
  cat "$work/docs.log"
  fail "docs"
}
(cd "$build" && cpack -G DEB -B "$work/packages" > "$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log"
  fail "cpack"
}
mapfile -t debs < <(find "$work/packages" -maxdepth 1 -name '*.deb' | sort)
declare -A deb_of
names=()
for deb in "${debs[@]}"; do
  name=$(dpkg-deb -f "$deb" Package)
  deb_of[$name]=$deb
  names+=("$name")
done
echo "packages: ${names[*]}"
version=$(dpkg-deb -f "${debs[0]}" Version)
has_qml=no
[ -f "$build/qml/SevenSegment/qmldir" ] && has_qml=yes
# Every library of the build is a package of its own (the shlibs lines cpack
# wrote name them), named after its soname (checked below).
mapfile -t library_packages < <(cut -d' ' -f3 "$build/debian/shlibs.local")
[ ${#library_packages[@]} -gt 0 ] || fail "no library in $build/debian/shlibs.local"
for package in "${library_packages[@]}"; do
  [ -n "${deb_of[$package]:-}" ] || fail "no package $package"
done
expected=("${library_packages[@]}" libsevensegment-dev libsevensegment-doc)
[ $has_qml = yes ] && expected+=(qml6-module-sevensegment)
[ ${#names[@]} -eq ${#expected[@]} ] ||
  fail "expected the packages ${expected[*]}, got ${names[*]}"
for name in "${expected[@]}"; do
  [ -n "${deb_of[$name]:-}" ] || fail "no package $name"
done
dev=${deb_of[libsevensegment-dev]}
doc=${deb_of[libsevensegment-doc]}

step "lintian"
# Default level: errors and warnings fail, notes (info) are shown only with -I.
lintian --fail-on error,warning "${debs[@]}" > "$work/lintian.log" 2>&1 || {
  cat "$work/lintian.log"
  fail "lintian"
}
cat "$work/lintian.log"
echo "lintian: no error, no warning in ${#debs[@]} packages"

# What Qt itself says is its plugin folder and its QML folder.
designer_dir="$(qtpaths6 --plugin-dir)/designer"
qml_dir="$(qtpaths6 --query QT_INSTALL_QML)"
libdir="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)"

step "contents, control files, Depends, run paths"
for name in "${names[@]}"; do
  dpkg-deb -c "${deb_of[$name]}" | awk '{print substr($6, 2)}' | sed 's|/$||' | sort > "$work/$name.files"
  mkdir -p "$work/control/$name"
  dpkg-deb -e "${deb_of[$name]}" "$work/control/$name"
done
expect_in() { # PACKAGE PATTERN WHAT
  grep -Eq "$2" "$work/$1.files" || fail "$1 lacks $3 ($2)"
}
expect_not_in() {
  ! grep -Eq "$2" "$work/$1.files" || fail "$1 holds $3: $(grep -E "$2" "$work/$1.files" | head -3)"
}
for name in "${names[@]}"; do
  for script in preinst postinst prerm postrm; do
    [ ! -e "$work/control/$name/$script" ] || fail "$name has a $script script"
  done
  expect_in "$name" "^/usr/share/doc/$name/copyright$" "its copyright file"
  expect_in "$name" "^/usr/share/doc/$name/changelog\.Debian\.gz$" "its changelog"
done
# The changelog is CHANGELOG.md's, and its newest entry is this version.
dpkg-deb --fsys-tarfile "$dev" | tar -xO ./usr/share/doc/libsevensegment-dev/changelog.Debian.gz |
  gunzip > "$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
  fail "the changelog's newest entry is not $version: $(head -1 "$work/changelog")"

mkdir -p "$work/root"
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$work/root"; done
for package in "${library_packages[@]}"; do
  # The library by its soname and its real name, and nothing for the linker;
  # the package named after that soname.
  lib=$(grep -E '\.so\.[0-9]+\.[0-9]+\.[0-9]+$' "$work/$package.files" | head -1)
  [ -n "$lib" ] || fail "$package holds no library"
  soname=$(objdump -p "$work/root$lib" | sed -n 's/^ *SONAME *//p')
  [ "$(sed -E 's/\.so\.//' <<< "$soname" | tr '[:upper:]' '[:lower:]')" = "$package" ] ||
    fail "$package holds $soname"
  expect_in "$package" "^$libdir/libSevenSegment[A-Za-z]+\.so\.[0-9]+\.[0-9]+$" "the soname link"
  expect_not_in "$package" "\.so$|^/usr/include/|/cmake/|/pkgconfig/" "development files"
  [ "$(grep -c '^/usr/lib/' "$work/$package.files")" -le 4 ] ||
    fail "$package holds more than one library: $(grep '^/usr/lib/' "$work/$package.files")"
  grep -qx "activate-noawait ldconfig" "$work/control/$package/triggers" ||
    fail "$package has no ldconfig trigger"
  grep -Eq "^libSevenSegment[A-Za-z]+ [0-9]+\.[0-9]+ $package \(>= [0-9.]+\)$" \
    "$work/control/$package/shlibs" || fail "shlibs of $package: $(cat "$work/control/$package/shlibs")"
done
if [ $has_qml = yes ]; then
  expect_in qml6-module-sevensegment "^$qml_dir/SevenSegment/qmldir$" "the qmldir in Qt's folder"
  expect_in qml6-module-sevensegment "^$qml_dir/SevenSegment/libsevensegmentplugin\.so$" "the plugin"
  expect_in qml6-module-sevensegment "^$qml_dir/SevenSegment/SevenSegmentQuick\.qmltypes$" "the type information"
fi
expect_in libsevensegment-dev "^$libdir/libSevenSegmentWidgets\.so$" "the linker name of the widgets library"
expect_in libsevensegment-dev "^/usr/include/SevenSegment/SevenSegmentWidget\.h$" "the widget header"
expect_in libsevensegment-dev "^/usr/include/SevenSegment/framework/core/Types\.h$" "the core headers"
expect_in libsevensegment-dev "^/usr/include/SevenSegment/framework/qt/Form\.h$" "the framework's headers"
expect_not_in libsevensegment-dev "/(DisplayText|NumberText|DisplayFace|FormLexer)\.h$|_p\.h$" \
  "an internal header"
expect_in libsevensegment-dev "^$libdir/cmake/SevenSegment/SevenSegmentConfigVersion\.cmake$" "the CMake package"
expect_in libsevensegment-dev "^$libdir/pkgconfig/SevenSegmentWidgets\.pc$" "the widgets' pkg-config file"
expect_in libsevensegment-dev "^$designer_dir/libsevensegment_designer\.so$" "the Designer plugin in Qt's folder"
expect_in libsevensegment-dev "^/usr/share/doc/libsevensegment-dev/examples/clock/main\.cpp$" "the examples"
expect_not_in libsevensegment-dev "\.so\.[0-9]" "a runtime library"
expect_in libsevensegment-doc "^/usr/share/doc/libsevensegment-doc/html/index\.html$" "the reference"
expect_in libsevensegment-doc "^/usr/share/doc/libsevensegment-doc/html/qml-sevensegmentdisplay\.html$" \
  "the QML page of SevenSegmentDisplay"
[ "$(dpkg-deb -f "$doc" Architecture)" = all ] || fail "libsevensegment-doc is not Architecture: all"

# Depends: the libraries' from their ELF files; the Qt modules where they
# belong and nowhere else.
depends() { dpkg-deb -f "${deb_of[$1]}" Depends; }
for name in "${names[@]}"; do
  echo "$name: Depends: $(depends "$name")"
done
needs() { # PACKAGE DEPENDENCY
  [[ ", $(depends "$1")" == *", $2 ("* || ", $(depends "$1")," == *", $2,"* ]] ||
    fail "$1 does not depend on $2"
}
needs_not() {
  [[ ", $(depends "$1")" != *", $2 "* && ", $(depends "$1")," != *", $2,"* ]] ||
    fail "$1 depends on $2"
}
# The package of library NAME (libSevenSegmentNAME), whatever its soversion.
package_of() {
  local package
  for package in "${library_packages[@]}"; do
    [[ "$package" =~ ^libsevensegment${1,,}[0-9.]+$ ]] && echo "$package" && return
  done
  fail "no package of libSevenSegment$1"
}
needs "$(package_of Widgets)" libqt6widgets6
needs_not "$(package_of Widgets)" libqt6quick6
needs "$(package_of Paint)" libqt6gui6
needs_not "$(package_of Paint)" libqt6widgets6
needs_not "$(package_of Core)" libqt6core6
if [ $has_qml = yes ]; then
  needs "$(package_of Quick)" libqt6quick6
  needs_not "$(package_of Quick)" libqt6widgets6
  needs qml6-module-sevensegment "$(package_of Quick)"
  needs_not qml6-module-sevensegment libqt6widgets6
fi
for package in "${library_packages[@]}"; do
  [[ "$(depends libsevensegment-dev)" == *"$package (= $version)"* ]] ||
    fail "libsevensegment-dev does not depend on $package (= $version)"
done
needs libsevensegment-dev qt6-base-dev

# Run paths: none, as every library sits where the loader looks.
while IFS= read -r elf; do
  runpath=$(readelf -d "$elf" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
  [ -z "$runpath" ] || fail "${elf#"$work/root"} has the run path $runpath"
done < <(find "$work/root" -type f -name '*.so*' -exec sh -c 'file -L "$1" | grep -q ELF' sh {} \; -print)

# Every path the packages hold, and whether it was there before: afterwards
# exactly the same must exist again.
installed() { dpkg-query -W -f='${Status}' "$1" 2> /dev/null | grep -q 'install ok installed'; }
remove_packages() {
  local present=()
  for name in "${names[@]}"; do
    if installed "$name"; then present+=("$name"); fi
  done
  [ ${#present[@]} -eq 0 ] || "${apt[@]}" purge "${present[@]}" > "$work/purge.log" 2>&1 || {
    cat "$work/purge.log"
    return 1
  }
}
for name in "${names[@]}"; do
  if installed "$name"; then
    echo "deb: $name is installed already (left by a run that was killed?); removing it first"
  fi
done
remove_packages
cat "$work"/*.files | sort -u > "$work/paths"
snapshot() {
  while read -r path; do
    if [ -L "$path" ] || [ -e "$path" ]; then echo "present $path"; else echo "absent  $path"; fi
  done < "$work/paths"
  # Anything of ours that no package lists (left by a maintainer script).
  find /usr/include /usr/lib /usr/share/doc /etc -iname '*sevensegment*' 2> /dev/null |
    sed 's/^/named   /' | sort
}
snapshot > "$work/before"

cleanup() {
  local status=$?
  trap - EXIT
  remove_packages || status=1
  if [ $status -eq 0 ]; then
    snapshot > "$work/after-cleanup"
    diff -u "$work/before" "$work/after-cleanup" || {
      echo "FAIL deb: files left after removal"
      status=1
    }
  fi
  exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM

install_packages() { # LABEL [apt-get install options]
  local label=$1
  shift
  "${apt[@]}" install "$@" "${debs[@]}" > "$work/install-$label.log" 2>&1 || {
    cat "$work/install-$label.log"
    fail "apt-get install ($label)"
  }
  for name in "${names[@]}"; do dpkg -L "$name"; done | sort > "$work/files-$label"
  # Each packaged file is really there after installing.
  while read -r path; do
    [ -L "$path" ] || [ -e "$path" ] || fail "$path missing after install ($label)"
  done < "$work/paths"
}
run_consumers() { # LABEL
  "$work/consumer/consumer" "$designer_dir" || fail "consumer ($1)"
  # A QML program finds the module beside Qt's own, with no import path of
  # its own (the one it is given is Qt's).
  if [ $has_qml = yes ]; then
    "$work/consumer/qml_consumer" "$qml_dir" || fail "qml_consumer ($1)"
    "$work/consumer/quick_consumer" || fail "quick_consumer ($1)"
  fi
}

step "apt-get install the ${#debs[@]} packages"
install_packages first

# The packages a package brings, itself included, as apt resolves them.
closure() {
  apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
    --no-breaks --no-replaces --no-enhances "$@" | grep -v '^ ' | tr -d '<>' | sort -u
}
# The packages of ours holding the libraries a program loads.
owners_of_program() {
  ldd "$1" | sed -n 's/^[[:space:]]*libSevenSegment[^ ]* => \([^ ]*\) .*/\1/p' |
    while read -r path; do dpkg -S "$(readlink -f "$path")" | cut -d: -f1; done | sort -u
}
pulled() { # WHAT NEED NOT PACKAGE...: what PACKAGEs bring holds NEED, not NOT
  local what=$1 need=$2 not=$3
  shift 3
  closure "$@" > "$work/pulled-$what"
  echo "$what: $* pull $(wc -l < "$work/pulled-$what") packages, $need among them, not $not"
  grep -qx "$need" "$work/pulled-$what" || fail "$what ($*) does not pull $need"
  ! grep -qx "$not" "$work/pulled-$what" || fail "$what ($*) pulls $not"
}

step "tests/consumer against /usr"
unset CMAKE_PREFIX_PATH
cmake -S "$source_dir/tests/consumer" -B "$work/consumer" > "$work/consumer.log" 2>&1 || {
  cat "$work/consumer.log"
  fail "consumer configure"
}
found=$(sed -n 's/^SevenSegment_DIR:PATH=//p' "$work/consumer/CMakeCache.txt")
[ "$found" = "$libdir/cmake/SevenSegment" ] || fail "consumer found the package in '$found'"
cmake --build "$work/consumer" -j2 >> "$work/consumer.log" 2>&1 || {
  cat "$work/consumer.log"
  fail "consumer build"
}
# It must run on the installed libraries, not on the build tree's (the
# loader may name /usr/lib by its alias /lib).
ldd "$work/consumer/consumer" | sed -n 's/^[[:space:]]*\(libSevenSegment[^ ]*\) => \([^ ]*\) .*/\1 \2/p' \
  > "$work/consumer.ldd"
grep -q '^libSevenSegmentWidgets' "$work/consumer.ldd" || fail "consumer does not load the widgets library"
while read -r lib path; do
  [ "$(readlink -f "$path")" = "$(readlink -f "$libdir/$lib")" ] ||
    fail "consumer loads $lib from $path, not from $libdir"
done < "$work/consumer.ldd"
run_consumers first

step "what a widgets program and a QML program pull"
mapfile -t widgets_packages < <(owners_of_program "$work/consumer/consumer")
pulled widgets libqt6widgets6 libqt6quick6 "${widgets_packages[@]}"
if [ $has_qml = yes ]; then
  pulled qml libqt6quick6 libqt6widgets6 qml6-module-sevensegment
  mapfile -t quick_packages < <(owners_of_program "$work/consumer/quick_consumer")
  pulled items libqt6quick6 libqt6widgets6 "${quick_packages[@]}"
fi

step "a program built with pkg-config alone"
for pc in "$libdir"/pkgconfig/SevenSegment*.pc; do
  pkg-config --validate "$pc" || fail "pkg-config rejects $pc"
done
# shellcheck disable=SC2046 # the flags are words
c++ -o "$work/pkgconfig_consumer" -I"$source_dir/tests/consumer" "$source_dir/tests/consumer/main.cpp" \
  $(pkg-config --cflags --libs SevenSegmentWidgets) > "$work/pkgconfig.log" 2>&1 || {
  cat "$work/pkgconfig.log"
  fail "the pkg-config consumer does not build"
}
"$work/pkgconfig_consumer" "$designer_dir" || fail "the pkg-config consumer"
if [ $has_qml = yes ]; then
  # shellcheck disable=SC2046
  c++ -o "$work/pkgconfig_quick" -I"$source_dir/tests/consumer" \
    "$source_dir/tests/consumer/quick_main.cpp" $(pkg-config --cflags --libs SevenSegmentQuick) \
    > "$work/pkgconfig.log" 2>&1 || {
    cat "$work/pkgconfig.log"
    fail "the pkg-config item program does not build"
  }
  "$work/pkgconfig_quick" || fail "the pkg-config item program"
fi

if [ $has_qml = yes ]; then
  step "qmllint on QML files using the installed items"
  # No import path: the module is found beside Qt's own. Any warning fails.
  # Beside our own file, the examples of the reference's QML pages.
  qmllint=$(qtpaths6 --query QT_HOST_BINS)/qmllint
  "$qmllint" "$here/Dashboard.qml" "$source_dir"/docs/qml/*.qml > "$work/qmllint.log" 2>&1 || {
    cat "$work/qmllint.log"
    fail "qmllint"
  }
  [ ! -s "$work/qmllint.log" ] || {
    cat "$work/qmllint.log"
    fail "qmllint warns"
  }
  echo "qmllint: no warning"
fi

step "the exported symbols of the installed libraries"
plugins=(--plugin "$designer_dir/libsevensegment_designer.so")
[ $has_qml = yes ] && plugins+=(--plugin "$qml_dir/SevenSegment/libsevensegmentplugin.so")
for package in "${library_packages[@]}"; do
  grep -E '\.so\.[0-9]+\.[0-9]+\.[0-9]+$' "$work/$package.files"
done > "$work/libraries"
mapfile -t libraries < "$work/libraries"
# Reported at the end, so that one run shows everything else too.
symbols=ok
"$here/symbols.sh" "${plugins[@]}" "${libraries[@]}" || symbols=failed

step "find_package versions and the headers, against /usr"
"$here/installed.sh" "$work/installed"

step "apt-get install --reinstall over the first install"
install_packages again --reinstall
diff -u "$work/files-first" "$work/files-again" || fail "file list differs after reinstalling"
run_consumers again

step "apt-get purge"
remove_packages
snapshot > "$work/after-purge"
diff -u "$work/before" "$work/after-purge" || fail "files left after purge"

step "apt-get install after the purge"
install_packages third
diff -u "$work/files-first" "$work/files-third" || fail "file list differs after installing anew"
run_consumers third

[ $symbols = ok ] || fail "the installed libraries export what they must not (listed above)"
step "removing the packages (also on failure)"
