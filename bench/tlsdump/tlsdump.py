#!/usr/bin/env python3
"""1 GiB over TLS: "tarnwick --dump gophers://..." against "curl -k gophers://...".

Both fetch the same binary item through the same socat OPENSSL-LISTEN on
loopback, with a self-signed certificate made here by "openssl req". Prints
the median of 5 runs of each: wall time and CPU time (user + system) of the
client alone.

    bench_tlsdump [PATH-TO-TARNWICK] [--size BYTES] [--runs N]
"""
import argparse, os, re, resource, shutil, socket, statistics, subprocess, sys, tempfile, time

here = os.path.dirname(os.path.abspath(__file__))
parser = argparse.ArgumentParser()
parser.add_argument("tarnwick", nargs="?", default=os.path.join(here, "tarnwick"))
parser.add_argument("--size", type=int, default=1 << 30)
parser.add_argument("--runs", type=int, default=5)
args = parser.parse_args()

work = tempfile.mkdtemp(prefix="bench-tlsdump-")
pem = os.path.join(work, "server.pem")
subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", pem + ".key", "-out",
                pem + ".crt", "-days", "2", "-subj", "/CN=localhost"], check=True, capture_output=True)
with open(pem, "wb") as out:
    for part in (".key", ".crt"):
        out.write(open(pem + part, "rb").read())
printed = subprocess.run(["openssl", "x509", "-in", pem + ".crt", "-noout", "-fingerprint", "-sha256"],
                         check=True, capture_output=True, text=True).stdout
fingerprint = "SHA256:" + printed.split("=", 1)[1].strip().replace(":", "").lower()

probe = socket.socket()
probe.bind(("127.0.0.1", 0))
port = probe.getsockname()[1]
probe.close()
# A one-line Gopher server: read the request line, send the bytes, close.
server = subprocess.Popen(["socat", f"OPENSSL-LISTEN:{port},bind=127.0.0.1,reuseaddr,fork,cert={pem},verify=0",
                           f"SYSTEM:read line; head -c {args.size} /dev/zero"],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
for _ in range(100):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=1).close()
        break
    except OSError:
        time.sleep(0.05)

url = f"gophers://127.0.0.1:{port}/9/big"
env = dict(os.environ, TWK_CONFIG=os.path.join(work, "config"))


def timed(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    with open(os.path.join(work, "out"), "wb") as sink:
        done = subprocess.run(command, stdout=sink, stderr=subprocess.PIPE, env=env)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    size = os.path.getsize(os.path.join(work, "out"))
    if done.returncode != 0 or size != args.size:
        sys.exit(f"{command[0]} failed ({done.returncode}, {size} bytes): {done.stderr.decode(errors='replace')}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


try:
    results = {}
    commands = {
        "tarnwick --dump": [args.tarnwick, "--dump", url, "--accept-certificate", fingerprint],
        "curl -k": ["curl", "-k", "-s", url],
    }
    for name, command in commands.items():
        runs = [timed(command) for _ in range(args.runs)]
        results[name] = (statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs))
    mib = args.size / (1 << 20)
    for name, (wall, cpu) in results.items():
        print(f"{name:16} wall {wall:6.2f} s ({mib / wall:7.1f} MiB/s)  cpu {cpu:6.2f} s   median of {args.runs}")
    ratio = results["tarnwick --dump"][0] / results["curl -k"][0]
    print(f"wall time against curl: {ratio:.2f} x")
finally:
    server.terminate()
    server.wait()
    shutil.rmtree(work, ignore_errors=True)
