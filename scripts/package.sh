#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vornak developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the Debian packages as Debian builds them, from what is committed:
# the upstream tarball (git archive of HEAD, without debian/; it names its
# commit for --version), then the source package and the binary packages
# vornak and vornak-cli with dpkg-buildpackage in that tarball's tree. Everything lands in dist/: the .dsc,
# the tarballs, the .debs (with their debug symbols, -dbgsym), .buildinfo
# and .changes. Then lintian checks the .changes, source and binaries, with
# every tag shown (-EI --pedantic); an error or a warning fails. Installs
# what building and checking need. Uncommitted changes are not in it.
# VORNAK_JOBS sets how many compilers run at once (default: one a processor).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh build package

version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
[[ -z $(git status --porcelain --untracked-files=no) ]] ||
  echo "package: uncommitted changes are left out; the packages are of $(git rev-parse --short HEAD)" >&2

work=$(mktemp -d /tmp/vornak-package.XXXXXX)
trap 'rm -rf "$work"' EXIT
git archive --format=tar --prefix="vornak-$upstream/" HEAD -- . ':!debian' |
  xz -9 >"$work/vornak_$upstream.orig.tar.xz"
# The tree dpkg-source -x would unpack: the tarball with debian/ beside it.
tar -C "$work" -xJf "$work/vornak_$upstream.orig.tar.xz"
git archive --format=tar HEAD debian | tar -C "$work/vornak-$upstream" -x
(cd "$work/vornak-$upstream" && dpkg-buildpackage -us -uc -j"${VORNAK_JOBS:-$(nproc)}") >"$work/build.log" 2>&1 ||
  { tail -40 "$work/build.log"; echo "package: dpkg-buildpackage failed" >&2; exit 1; }

mkdir -p dist
rm -f dist/vornak_* dist/vornak-cli_* dist/vornak-dbgsym_* dist/vornak-cli-dbgsym_*
find "$work" -maxdepth 1 -type f -name 'vornak*' ! -name '*.log' -exec cp {} dist/ \;
changes=dist/vornak_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).changes
for deb in dist/vornak_"$version"_*.deb dist/vornak-cli_"$version"_*.deb; do
  echo "package: $deb"
  echo "  Depends: $(dpkg-deb -f "$deb" Depends)"
done

echo "== lintian -EI --pedantic $changes"
lintian -EI --pedantic --fail-on error,warning "$changes" ||
  { echo "package: lintian found errors or warnings" >&2; exit 1; }
echo "lintian: no errors or warnings"
