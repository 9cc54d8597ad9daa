#!/usr/bin/env bash
# Makes a release into OUT (build/release unless given): the source tarball
# vertolan-VERSION.tar.gz of the last commit (git archive, so the same commit
# gives the same bytes), the Debian packages, the browser page as
# vertolan-VERSION-page.zip, and SHA256SUMS over them. Everything is dated by
# SOURCE_DATE_EPOCH, which ./vertolan.sh sets from the last commit.
#   usage: scripts/make-release.sh [OUT]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/release}
: "${SOURCE_DATE_EPOCH:=$(git log -1 --format=%ct)}"
export SOURCE_DATE_EPOCH
version=$(dpkg-parsechangelog -SVersion)
upstream=${version%-*}

if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "make-release: the tarball is of the last commit; these changes are not in it:" >&2
  git status --short --untracked-files=no >&2
fi
rm -rf "$out"
mkdir -p "$out"

git archive --format=tar --prefix="vertolan-$upstream/" HEAD | gzip -9n > "$out/vertolan-$upstream.tar.gz"

scripts/build-package.sh build >/dev/null
cp build/vertolan_"$version"_*.deb build/vertolan-dbgsym_"$version"_*.deb "$out"/

# The page's files in a fixed order, each dated by the last commit, with no
# extra fields (owners, other times) and in UTC, as zip stores local time.
page=$(scripts/build-web.sh build-web)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp -r "$page" "$stage/vertolan-$upstream-page"
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
zip_file=$(realpath "$out")/vertolan-$upstream-page.zip
(cd "$stage" && find "vertolan-$upstream-page" -print | LC_ALL=C sort | TZ=UTC zip -X -q -D -@ "$zip_file")

(cd "$out" && sha256sum -- *.tar.gz *.deb *.zip > SHA256SUMS)
echo "$out:"
ls "$out"
