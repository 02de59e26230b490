#!/usr/bin/env bash
# The Debian packages end to end, as a user of the system meets them:
#   make them with CPack from a shared build laid out for /usr, check what they
#   hold and depend on, install them with apt-get, build tests/consumer against
#   /usr (no CMAKE_PREFIX_PATH) and run it, check find_package's version rule
#   and the headers (installed.sh), install again over the first install,
#   remove, install once more; the file lists must match each time and no file
#   of ours may stay behind. The packages are removed at the end, also when a
#   step fails, so that the next run (and everyone else on the machine) starts
#   from a system without them.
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
fail() { echo "FAIL deb: $*"; exit 1; }

rm -rf "$work"
mkdir -p "$work"

step "packages from $build"
(cd "$build" && cpack -G DEB -B "$work/packages" > "$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack"; }
mapfile -t debs < <(find "$work/packages" -maxdepth 1 -name '*.deb' | sort)
[ ${#debs[@]} -eq 2 ] || fail "two packages expected, got: ${debs[*]}"
packages=()
for deb in "${debs[@]}"; do
  packages+=("$(dpkg-deb -f "$deb" Package)")
done
runtime="" dev=""
for i in 0 1; do
  case ${packages[$i]} in
    *-dev) dev=${debs[$i]} ;;
    *) runtime=${debs[$i]} ;;
  esac
done
[ -n "$runtime" ] && [ -n "$dev" ] || fail "a runtime and a -dev package expected: ${packages[*]}"
runtime_name=$(dpkg-deb -f "$runtime" Package)
dev_name=$(dpkg-deb -f "$dev" Package)
version=$(dpkg-deb -f "$runtime" Version)

# What Qt itself says is its plugin folder; the Designer plugin belongs in its
# designer/ subfolder.
designer_dir="$(qtpaths6 --plugin-dir)/designer"
qml_dir="$(qtpaths6 --query QT_INSTALL_QML)"
libdir="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)"

step "contents and dependencies of $runtime_name and $dev_name"
dpkg-deb -c "$runtime" | awk '{print substr($6, 2)}' | sort > "$work/runtime.files"
dpkg-deb -c "$dev" | awk '{print substr($6, 2)}' | sort > "$work/dev.files"
expect_in() { # LIST PATTERN WHAT
  grep -Eq "$2" "$work/$1.files" || fail "$1 package lacks $3 ($2)"
}
expect_not_in() {
  ! grep -Eq "$2" "$work/$1.files" || fail "$1 package holds $3: $(grep -E "$2" "$work/$1.files" | head -3)"
}
expect_in runtime "^$libdir/libSevenSegmentWidgets\.so\.[0-9]+\.[0-9]+$" "the widgets library by its soname"
# A library's unversioned name is for the linker; a plugin's is its only name.
expect_not_in runtime "^$libdir/[^/]*\.so$|^/usr/include/|/cmake/" "development files"
if [ -f "$build/qml/SevenSegment/qmldir" ]; then
  expect_in runtime "^$qml_dir/SevenSegment/qmldir$" "the QML module in Qt's folder"
  expect_in runtime "^$qml_dir/SevenSegment/libsevensegmentplugin\.so$" "the QML module's plugin"
fi
expect_in dev "^$libdir/libSevenSegmentWidgets\.so$" "the linker name of the widgets library"
expect_in dev "^/usr/include/SevenSegment/SevenSegmentWidget\.h$" "the widget header"
expect_in dev "^/usr/include/SevenSegment/framework/core/Types\.h$" "the core headers"
expect_in dev "^$libdir/cmake/SevenSegment/SevenSegmentConfigVersion\.cmake$" "the CMake package"
expect_in dev "^$designer_dir/libsevensegment_designer\.so$" "the Designer plugin in Qt's folder"
expect_in dev "^/usr/share/doc/$dev_name/examples/clock/main\.cpp$" "the examples"
expect_not_in dev "\.so\.[0-9]" "the runtime libraries"
expect_in runtime "^/usr/share/doc/$runtime_name/copyright$" "its copyright file"
expect_in dev "^/usr/share/doc/$dev_name/copyright$" "its copyright file"
# Depends computed from the ELF files, and the -dev package tied to this
# very runtime package.
runtime_depends=$(dpkg-deb -f "$runtime" Depends)
dev_depends=$(dpkg-deb -f "$dev" Depends)
echo "$runtime_name: Depends: $runtime_depends"
echo "$dev_name: Depends: $dev_depends"
needed=(libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6)
[ -f "$build/qml/SevenSegment/qmldir" ] && needed+=(libqt6quick6)
for lib in "${needed[@]}"; do
  [[ "$runtime_depends" == *"$lib ("* ]] || fail "$runtime_name does not depend on $lib"
done
[[ "$dev_depends" == *"$runtime_name (= $version)"* ]] || fail "$dev_name does not depend on $runtime_name (= $version)"
[[ "$dev_depends" == *"qt6-base-dev"* ]] || fail "$dev_name does not depend on qt6-base-dev"
dpkg-deb --ctrl-tarfile "$runtime" | tar -xO ./shlibs > "$work/shlibs" ||
  fail "$runtime_name has no shlibs file"
grep -q "^libSevenSegmentWidgets [0-9.]* $runtime_name (>= $version)$" "$work/shlibs" ||
  fail "shlibs of $runtime_name: $(cat "$work/shlibs")"

# Every path the packages hold, and whether it was there before: afterwards
# exactly the same must exist again.
installed() { dpkg-query -W -f='${Status}' "$1" 2> /dev/null | grep -q 'install ok installed'; }
remove_packages() {
  local present=()
  for name in "$dev_name" "$runtime_name"; do
    if installed "$name"; then present+=("$name"); fi
  done
  [ ${#present[@]} -eq 0 ] || "${apt[@]}" purge "${present[@]}" > "$work/purge.log" 2>&1 ||
    { cat "$work/purge.log"; return 1; }
}
for name in "$dev_name" "$runtime_name"; do
  if installed "$name"; then
    echo "deb: $name is installed already (left by a run that was killed?); removing it first"
  fi
done
remove_packages
cat "$work/runtime.files" "$work/dev.files" | sort -u > "$work/paths"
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
    diff -u "$work/before" "$work/after-cleanup" || { echo "FAIL deb: files left after removal"; status=1; }
  fi
  exit $status
}
trap cleanup EXIT
trap 'exit 130' INT TERM

install_packages() { # LABEL [apt-get install options]
  local label=$1
  shift
  "${apt[@]}" install "$@" "$runtime" "$dev" > "$work/install-$label.log" 2>&1 ||
    { cat "$work/install-$label.log"; fail "apt-get install ($label)"; }
  { dpkg -L "$runtime_name"; dpkg -L "$dev_name"; } | sort > "$work/files-$label"
  # Each packaged file is really there after installing.
  while read -r path; do
    [ -L "$path" ] || [ -e "$path" ] || fail "$path missing after install ($label)"
  done < "$work/paths"
}
run_consumer() { # LABEL
  "$work/consumer/consumer" "$designer_dir" || fail "consumer ($1)"
  # A QML program finds the module beside Qt's own, with no import path of
  # its own (the one it is given is Qt's).
  if [ -x "$work/consumer/qml_consumer" ]; then
    "$work/consumer/qml_consumer" "$qml_dir" || fail "qml_consumer ($1)"
  fi
}

step "apt-get install ./$(basename "$runtime") ./$(basename "$dev")"
install_packages first

step "tests/consumer against /usr"
unset CMAKE_PREFIX_PATH
cmake -S "$source_dir/tests/consumer" -B "$work/consumer" > "$work/consumer.log" 2>&1 ||
  { cat "$work/consumer.log"; fail "consumer configure"; }
found=$(sed -n 's/^SevenSegment_DIR:PATH=//p' "$work/consumer/CMakeCache.txt")
[ "$found" = "$libdir/cmake/SevenSegment" ] || fail "consumer found the package in '$found'"
cmake --build "$work/consumer" >> "$work/consumer.log" 2>&1 ||
  { cat "$work/consumer.log"; fail "consumer build"; }
# It must run on the installed libraries, not on the build tree's (the
# loader may name /usr/lib by its alias /lib).
ldd "$work/consumer/consumer" | sed -n 's/^[[:space:]]*\(libSevenSegment[^ ]*\) => \([^ ]*\) .*/\1 \2/p' \
  > "$work/consumer.ldd"
grep -q '^libSevenSegmentWidgets' "$work/consumer.ldd" || fail "consumer does not load the widgets library"
while read -r lib path; do
  [ "$(readlink -f "$path")" = "$(readlink -f "$libdir/$lib")" ] ||
    fail "consumer loads $lib from $path, not from $libdir"
done < "$work/consumer.ldd"
run_consumer first

step "find_package versions and the headers, against /usr"
"$here/installed.sh" "$work/installed"

step "apt-get install --reinstall over the first install"
install_packages again --reinstall
diff -u "$work/files-first" "$work/files-again" || fail "file list differs after reinstalling"
run_consumer again

step "apt-get purge"
remove_packages
snapshot > "$work/after-purge"
diff -u "$work/before" "$work/after-purge" || fail "files left after purge"

step "apt-get install after the purge"
install_packages third
diff -u "$work/files-first" "$work/files-third" || fail "file list differs after installing anew"
run_consumer third

step "removing the packages (also on failure)"
