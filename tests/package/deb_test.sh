#!/usr/bin/env bash
# Builds the .deb from the build folder ($1), checks what it holds and what it depends on, then
# unpacks it and starts the program from there, as the installed build it then is.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null) || fail "cpack failed"
deb="$(ls "$work"/out/quorvel_*.deb)"
echo "built $(basename "$deb") ($(du -h "$deb" | cut -f1))"

contents="$(dpkg-deb -c "$deb")"
for f in ./usr/bin/quorvel ./usr/share/applications/quorvel.desktop \
         ./usr/share/icons/hicolor/scalable/apps/quorvel.svg ./usr/share/quorvel/migrations/0001_ \
         ./usr/share/quorvel/react_build/index.html ./usr/share/quorvel/assets/stamp.png \
         ./usr/share/quorvel/assets/icons/quorvel.svg ./usr/share/quorvel/assets/fonts/IBMPlexSans-Regular.ttf \
         ./usr/lib/quorvel/libquorvel_window.so; do
  grep -qF " $f" <<<"$contents" || fail "the package lacks $f"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for d in libwebkit2gtk-4.1-0 libgtk-3-0 libsqlite3-0 libpodofo tzdata p11-kit-modules; do
  grep -q "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/quorvel.desktop" || fail "desktop entry"

# Started from the unpacked tree with a home of its own: data and log go under ~/.quorvel.
mkdir "$work/home"
log="$work/home/.quorvel/app.log"
env -u QUORVEL_BASE_DIR -u QUORVEL_RESOURCE_DIR -u QUORVEL_WEB_DIR HOME="$work/home" "$work/root/usr/bin/quorvel" --headless --port 0 >"$work/console.txt" 2>&1 &
pid=$!
port=""
for _ in $(seq 300); do
  port="$(grep -o 'Server started successfully on port [0-9]*' "$log" 2>/dev/null | grep -o '[0-9]*$' || true)"
  [ -n "$port" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
[ -n "$port" ] || fail "the program did not start: $(cat "$log" "$work/console.txt" 2>/dev/null)"
curl -sf "http://127.0.0.1:$port/" | grep -q '<title>Quorvel</title>' || fail "the front end is not served"
curl -sf "http://127.0.0.1:$port/api/businesses" >/dev/null || fail "the API does not answer"
kill -TERM "$pid"
wait "$pid" || fail "exit code $?"
pid=""

head -1 "$log" | grep -qx "Logging to: $log" || fail "the log does not start with its path: $(head -1 "$log")"
grep -qx 'Packaged: yes' "$log" || fail "not run as the installed build"
grep -qx 'Application closed.' "$log" || fail "no orderly stop in the log"
[ -d "$work/home/.quorvel/data" ] || fail "no data directory under ~/.quorvel"
[ ! -s "$work/console.txt" ] || fail "output reached the console: $(cat "$work/console.txt")"
echo "package ok"
