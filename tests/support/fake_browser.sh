#!/bin/sh
# Stands in for the user's browser in tests: notes the URL it was asked to show and, when told
# to, follows it (and the login page's redirect) like a browser would.
[ -n "$QUORVEL_TEST_BROWSER_LOG" ] && printf '%s\n' "$1" >> "$QUORVEL_TEST_BROWSER_LOG"
if [ "$QUORVEL_TEST_BROWSER_FOLLOW" = "1" ]; then
  exec curl -s -L --max-time 30 -o /dev/null "$1"
fi
