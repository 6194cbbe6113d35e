#!/usr/bin/env bash
# Puts the IBM Plex Sans TrueType files into assets/fonts under the names the program loads.
# They come from the npm registry (a pinned version), never from the repository.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
dest="$root/assets/fonts"
package="@expo-google-fonts/ibm-plex-sans@0.4.1"
declare -A files=(
  [IBMPlexSans-Regular.ttf]=400Regular/IBMPlexSans_400Regular.ttf
  [IBMPlexSans-Bold.ttf]=700Bold/IBMPlexSans_700Bold.ttf
  [IBMPlexSans-Italic.ttf]=400Regular_Italic/IBMPlexSans_400Regular_Italic.ttf
  [IBMPlexSans-BoldItalic.ttf]=700Bold_Italic/IBMPlexSans_700Bold_Italic.ttf
)

missing=0
for name in "${!files[@]}"; do [ -s "$dest/$name" ] || missing=1; done
[ "$missing" -eq 0 ] && exit 0

if ! command -v npm >/dev/null 2>&1; then
  echo "fetch_fonts: npm is needed to download the fonts" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "fetch_fonts: downloading $package"
(cd "$work" && npm pack --silent "$package" >/dev/null && tar xzf ./*.tgz)
mkdir -p "$dest"
for name in "${!files[@]}"; do
  cp "$work/package/${files[$name]}" "$dest/$name"
done
