#!/bin/sh
# Starts and stops the two real Gopher servers the tests talk to, on free
# loopback ports, serving a private copy of tests/peers/content.
#
#   peers.sh start DIR   servers up, DIR/peers.env written
#   peers.sh stop DIR    servers down; harmless when nothing runs
#
# Everything lives in DIR: the content copy, the pygopherd config, pid files
# and logs. Nothing listens on anything but 127.0.0.1.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
content="$here/../tests/peers/content"
python=/usr/bin/python3          # pygopherd's own interpreter, not whatever PATH offers
wait_limit=150                   # tenths of a second

usage() {
    echo "usage: $0 start|stop DIR" >&2
    exit 2
}

# Asks the kernel for a free port. A small race remains between closing the
# probe and the server binding it; the bounded wait below reports that loudly.
free_port() {
    "$python" -c 'import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])'
}

# True once the server answers a plain menu request with something.
answers() {
    "$python" - "$1" <<'EOF'
import socket, sys
try:
    s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=2)
    s.sendall(b"\r\n")
    s.settimeout(2)
    sys.exit(0 if s.recv(1) else 1)
except OSError:
    sys.exit(1)
EOF
}

# A process that exited but is not reaped yet counts as gone: once the
# starting shell is gone, init reaps our servers only some time later.
alive() {
    state=$(sed -n 's/^[0-9]* (.*) \([A-Z]\).*/\1/p' "/proc/$1/stat" 2>/dev/null || true)
    [ -n "$state" ] && [ "$state" != Z ]
}

# Kills the process group whose leader's pid is in the file, then the file.
# A stale file from an earlier boot may name someone else's process now, so
# the program name must match too.
stop_one() {
    pidfile=$1 program=$2
    [ -f "$pidfile" ] || return 0
    pid=$(cat "$pidfile" 2>/dev/null || true)
    rm -f "$pidfile"
    case "$pid" in ''|*[!0-9]*) return 0 ;; esac
    tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -q "$program" || return 0
    kill -TERM "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
    i=0
    while alive "$pid" && [ $i -lt 30 ]; do
        sleep 0.1
        i=$((i + 1))
    done
    kill -KILL "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
}

stop() {
    dir=$1
    stop_one "$dir/socat.pid" socat
    stop_one "$dir/pygopherd.pid" pygopherd
    stop_one "$dir/pygopherd.leader" pygopherd
    rm -f "$dir/peers.env"
}

fail() {
    echo "peers: $1" >&2
    for log in "$dir/pygopherd.log" "$dir/gophernicus.log"; do
        if [ -s "$log" ]; then
            echo "---- $log" >&2
            tail -n 40 "$log" >&2
        fi
    done
    stop "$dir"
    exit 1
}

wait_for() {
    name=$1 port=$2 pidfile=$3
    i=0
    until answers "$port"; do
        pid=$(cat "$pidfile" 2>/dev/null || true)
        if [ -n "$pid" ] && ! alive "$pid"; then
            fail "$name exited before answering on port $port"
        fi
        i=$((i + 1))
        [ $i -lt $wait_limit ] || fail "$name did not answer on port $port within 15 s"
        sleep 0.1
    done
}

write_pygopherd_config() {
    # Starts from the system config so the handlers, MIME mapping and
    # Gopher+ attribute extensions are the ones Debian ships. Running as root
    # works because the system config leaves setuid/setgid unset, and with
    # chroot off the server needs no privilege at all as a normal user.
    "$python" - /etc/pygopherd/pygopherd.conf "$dir/pygopherd.conf" \
        "$pyg_port" "$root" "$dir/pygopherd.pid" <<'EOF'
import configparser, sys
src, dst, port, root, pidfile = sys.argv[1:]
c = configparser.ConfigParser(interpolation=None)
c.optionxform = str
c.read(src)
p = c["pygopherd"]
p["port"] = port
p["root"] = root
p["usechroot"] = "no"
p["detach"] = "no"
p["pidfile"] = pidfile
p["servername"] = "127.0.0.1"
p["interface"] = "127.0.0.1"
p.pop("setuid", None)
p.pop("setgid", None)
c["logger"]["logmethod"] = "file"
# Executable files answer as scripts (the type 7 search lives in cgi-bin).
h = c["handlers.HandlerMultiplexer"]
handlers = h["handlers"]
if "scriptexec.ExecHandler" not in handlers:
    h["handlers"] = handlers.replace("[", "[scriptexec.ExecHandler, ", 1)
with open(dst, "w") as f:
    c.write(f)
EOF
}

start() {
    dir=$1
    [ -d "$content" ] || { echo "peers: no content tree at $content" >&2; exit 1; }
    stop "$dir"
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    root="$dir/content"
    rm -rf "$root"
    cp -R "$content" "$root"
    # gophernicus serves only world-readable files.
    chmod -R a+rX "$root"
    : >"$dir/pygopherd.log"
    : >"$dir/gophernicus.log"

    pyg_port=$(free_port)
    gn_port=$(free_port)
    while [ "$gn_port" = "$pyg_port" ]; do gn_port=$(free_port); done

    # Links from one server's menu to the other's name their ports.
    sed -i -e "s/@PYGOPHERD_PORT@/$pyg_port/g" -e "s/@GOPHERNICUS_PORT@/$gn_port/g" "$root/types/gophermap"

    write_pygopherd_config
    # setsid gives each server its own process group, so stop takes the
    # forked children with it.
    setsid /usr/sbin/pygopherd "$dir/pygopherd.conf" >>"$dir/pygopherd.log" 2>&1 </dev/null &
    echo $! >"$dir/pygopherd.leader"

    setsid socat "TCP-LISTEN:$gn_port,bind=127.0.0.1,reuseaddr,fork" \
        "EXEC:/usr/sbin/gophernicus -h 127.0.0.1 -p $gn_port -r $root -nr -ns -nm" \
        >>"$dir/gophernicus.log" 2>&1 </dev/null &
    echo $! >"$dir/socat.pid"

    wait_for pygopherd "$pyg_port" "$dir/pygopherd.leader"
    wait_for gophernicus "$gn_port" "$dir/socat.pid"

    {
        echo "PYGOPHERD_PORT=$pyg_port"
        echo "GOPHERNICUS_PORT=$gn_port"
        echo "PEERS_ROOT=$root"
    } >"$dir/peers.env"
    echo "peers: pygopherd on 127.0.0.1:$pyg_port, gophernicus on 127.0.0.1:$gn_port, root $root"
}

[ $# -eq 2 ] || usage
case "$1" in
    start) start "$2" ;;
    stop)
        [ -d "$2" ] || exit 0
        dir=$(cd "$2" && pwd)
        stop "$dir"
        ;;
    *) usage ;;
esac
