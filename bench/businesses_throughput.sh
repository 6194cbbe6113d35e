#!/usr/bin/env bash
# Requests per second of GET /api/businesses through the real program: it starts on a fresh
# temporary base folder and wrk (Debian's `wrk`) drives it over kept-alive connections.
#   bench/businesses_throughput.sh BINARY [DURATION_S] [CONNECTIONS]
# Prints `name: value unit` lines. The load average is printed too: these machines are shared.
# Beside it, the HTTP library alone answering the same bytes (quorvel_http_ceiling_server, found
# in BINARY's build folder or named by QUORVEL_HTTP_CEILING) gives the ceiling on this machine.
set -euo pipefail

binary="${1:?usage: $0 BINARY [DURATION_S] [CONNECTIONS]}"
duration="${2:-5}"
connections="${3:-8}"
command -v wrk >/dev/null || { echo "businesses_throughput: wrk is not installed (scripts/setup.sh)" >&2; exit 1; }

ceiling="${QUORVEL_HTTP_CEILING:-$(dirname "$binary")/bench/quorvel_http_ceiling_server}"
base="$(mktemp -d)"
log="$base/server.log"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$base"
}
trap cleanup EXIT

QUORVEL_BASE_DIR="$base" "$binary" --headless --port 0 >"$log" 2>&1 &
pid=$!
port=""
for _ in $(seq 1 600); do
  port="$(sed -n 's/.*Server started successfully on port \([0-9]*\).*/\1/p' "$log")"
  [ -n "$port" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$log" >&2; exit 1; }
  sleep 0.05
done
[ -n "$port" ] || { echo "businesses_throughput: the server did not start" >&2; cat "$log" >&2; exit 1; }

url="http://127.0.0.1:$port/api/businesses"
# A short warm-up fills the connection pools and caches as a running program has them.
wrk -t1 -c"$connections" -d1s "$url" >/dev/null
out="$(wrk -t1 -c"$connections" -d"${duration}s" --latency "$url")"
rps="$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")"
# wrk writes latencies as 812.00us, 1.23ms or 1.01s: in milliseconds.
in_ms() {
  awk -v q="$1" '$1 == q {
    v = $2; u = v; sub(/[0-9.]+/, "", u); sub(/[a-z]+$/, "", v)
    printf "%.3f", (u == "us" ? v / 1000 : u == "s" ? v * 1000 : u == "m" ? v * 60000 : v)
  }' <<<"$out"
}
p50="$(in_ms 50%)"
p99="$(in_ms 99%)"
errors="$(awk '/Non-2xx or 3xx responses:/ {print $NF}' <<<"$out")"
echo "businesses_get_req_per_s: $rps req/s"
echo "businesses_get_latency_p50: $p50 ms"
echo "businesses_get_latency_p99: $p99 ms"
echo "businesses_get_non_2xx: ${errors:-0} responses"
echo "load_average_1min: $(cut -d' ' -f1 /proc/loadavg)"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=""

if [ -x "$ceiling" ]; then
  "$ceiling" 0 >"$base/ceiling.log" 2>&1 &
  pid=$!
  port=""
  for _ in $(seq 1 100); do
    port="$(sed -n 's/^listening on \([0-9]*\)$/\1/p' "$base/ceiling.log")"
    [ -n "$port" ] && break
    sleep 0.05
  done
  if [ -n "$port" ]; then
    wrk -t1 -c"$connections" -d1s "http://127.0.0.1:$port/api/businesses" >/dev/null
    ceiling_rps="$(wrk -t1 -c"$connections" -d"${duration}s" "http://127.0.0.1:$port/api/businesses" |
      awk '/^Requests\/sec:/ {print $2}')"
    echo "http_library_alone_req_per_s: $ceiling_rps req/s"
    echo "businesses_get_share_of_library_alone: $(awk -v a="$rps" -v b="$ceiling_rps" 'BEGIN {printf "%.2f", a / b}') ratio"
  fi
fi
