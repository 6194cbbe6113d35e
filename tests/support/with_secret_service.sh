#!/bin/sh
# Runs a command inside a private D-Bus session whose Secret Service is a fresh, unlocked keyring
# in a temporary home, so that tests never read or write the user's own secrets.
set -eu
if [ -z "${QUORVEL_PRIVATE_SECRETS:-}" ]; then
  QUORVEL_PRIVATE_SECRETS=$(mktemp -d)
  # Set before the bus starts, so that anything the bus starts lives in the same temporary home.
  export QUORVEL_PRIVATE_SECRETS HOME="$QUORVEL_PRIVATE_SECRETS"
  export XDG_DATA_HOME="$QUORVEL_PRIVATE_SECRETS/data" XDG_RUNTIME_DIR="$QUORVEL_PRIVATE_SECRETS/run"
  mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  trap 'rm -rf "$QUORVEL_PRIVATE_SECRETS"' EXIT
  dbus-run-session -- "$0" "$@" 2>&1 | grep -v 'Failed to set fd limit' >&2 &
  wait $! || true
  # The command's own status, which the pipe above would hide.
  status=$(cat "$QUORVEL_PRIVATE_SECRETS/status" 2>/dev/null || echo 1)
  exit "$status"
fi

on_bus() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'
}
unlocked() {
  dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets/aliases/default \
    org.freedesktop.DBus.Properties.Get string:org.freedesktop.Secret.Collection string:Locked 2>/dev/null |
    grep -q 'boolean false'
}

# The password creates the login keyring and leaves it unlocked.
printf 'quorvel-tests' | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
keyring=$!
trap 'kill "$keyring" 2>/dev/null || true' EXIT
# Ask nothing of the service before it is on the bus: a call would start a second, locked one.
tries=0
until on_bus && unlocked; do
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ]; then echo "with_secret_service: the keyring did not start" >&2; exit 1; fi
  sleep 0.05
done
set +e
"$@"
echo $? > "$QUORVEL_PRIVATE_SECRETS/status"
