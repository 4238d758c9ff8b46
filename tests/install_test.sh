#!/bin/sh
# Installs the build into a temporary prefix (and once more through DESTDIR,
# as a packager would), then runs the installed program from there: it must
# answer like the built one, find its manual page, README and examples.
# An example whose NAME.needs (in the source's EXAMPLES) names a part the
# build's FEATURES lack is not run.
#   install_test.sh BUILD PROGRAM EXAMPLES "FEATURES"
. "$(dirname "$0")/needs.sh"
build=$1
built_program=$2
source_examples=$3
features=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install into $prefix"; }

for file in bin/ulvo share/man/man1/ulvo.1 share/doc/ulvo/README.md \
            share/doc/ulvo/examples/rf_solenoids.in; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/ulvo" ] || fail "the installed program is not executable"

# Every picture the installed README shows is installed beside it.
readme=$prefix/share/doc/ulvo/README.md
pictures=$(sed -n 's/.*](\(docs\/[^)]*\.png\)).*/\1/p' "$readme")
[ -n "$pictures" ] || fail "the installed README shows no pictures"
for picture in $pictures; do
  [ -f "$prefix/share/doc/ulvo/$picture" ] || fail "the README's $picture is not installed"
done

installed=$prefix/bin/ulvo
[ "$("$installed" --version)" = "$("$built_program" --version)" ] ||
  fail "the installed program gives another version line"
for example in "$prefix"/share/doc/ulvo/examples/*.in; do
  name=$(basename "$example")
  needs_met "$source_examples/$name" "$features" || continue
  "$installed" < "$example" > "$work/installed.out" 2>&1 ||
    fail "the installed program fails on the installed $name"
  "$built_program" < "$example" > "$work/built.out" 2>&1
  cmp -s "$work/installed.out" "$work/built.out" ||
    fail "the installed program answers $name differently"
done

# man finds the page under the prefix, as "man ulvo" does for a user whose
# MANPATH includes it.
if command -v man >/dev/null 2>&1; then
  found=$(MANPATH="$prefix/share/man" man -w ulvo 2>/dev/null)
  [ "$found" = "$prefix/share/man/man1/ulvo.1" ] ||
    fail "man -w ulvo finds '$found' instead of the installed page"
fi

# DESTDIR puts the whole prefix below a staging directory.
DESTDIR=$work/stage cmake --install "$build" --prefix /opt/ulvo > "$work/stage.log" 2>&1 ||
  { cat "$work/stage.log"; fail "cmake --install with DESTDIR"; }
[ -x "$work/stage/opt/ulvo/bin/ulvo" ] || fail "DESTDIR did not stage bin/ulvo"
"$work/stage/opt/ulvo/bin/ulvo" -version > /dev/null || fail "the staged program does not run"

echo "installed and run from $prefix"
