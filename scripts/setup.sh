#!/usr/bin/env bash
# Installs every system package that building, testing and running Quorvel need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  libcpp-httplib-dev libcurl4-openssl-dev nlohmann-json3-dev
  libsqlite3-dev sqlite3 libpugixml-dev libzip-dev libssl-dev
  libcairo2-dev libpango1.0-dev libfontconfig-dev libpodofo-dev
  libhowardhinnant-date-dev tzdata libspdlog-dev libfmt-dev libicu-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libboost-dev
  media-types curl ca-certificates fontconfig poppler-utils
  libxml2-utils libsaxonhe-java default-jre-headless
  libsecret-1-dev  # the credential store (Secret Service)
  gnome-keyring dbus-daemon  # a Secret Service for the tests, in a private D-Bus session
  python3-reportlab  # the PDF benchmark draws the same invoice with ReportLab for its ratio
  libp11-dev  # client certificates and keys on PKCS#11 tokens (e-Factura's TLS identity)
  p11-kit-modules  # p11-kit's proxy module: every token the system knows, the default module
  softhsm2 opensc  # tests: a software token, and pkcs11-tool to write keys and certificates on it
  qpdf  # tests: the structure check of signed PDF files (pdfsig, from poppler-utils, checks the signatures)
  wrk  # drives the requests-per-second benchmark
  libgtk-3-dev libwebkit2gtk-4.1-dev  # the desktop window and its web view
  xvfb xauth  # tests: a virtual display for the window
  desktop-file-utils  # tests: the package's menu entry is checked
  chromium
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# Node.js with npm builds the web front end and fetches the fonts. A machine without them gets
# Debian's (Node 18 on Debian 12, which the front end's pinned tools support); a Node.js from
# elsewhere that brings its own npm is kept.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing packages: ${missing[*]} (run as root to install them)" >&2
    exit 1
  fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

node_major="$(node -p 'process.versions.node.split(".")[0]')"
if [ "$node_major" -lt 18 ]; then
  echo "setup: Node.js $(node --version) is too old; the web front end needs 18 or newer" >&2
  exit 1
fi
bash "$(dirname "$0")/fetch_fonts.sh"
