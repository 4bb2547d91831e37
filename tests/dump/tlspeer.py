#!/usr/bin/env python3
"""A TLS Gopher peer that misbehaves on purpose, one connection per run.

    tlspeer.py PEM MODE [HEX]

Prints the loopback port it listens on, then serves one connection:
  reply  handshake, read the request line, send HEX's bytes, then close the
         socket without close_notify
  reset  read the client's hello, then reset the connection
  stall  accept and never answer
"""
import binascii, socket, ssl, struct, sys, time

pem, mode = sys.argv[1], sys.argv[2]
payload = binascii.unhexlify(sys.argv[3]) if len(sys.argv) > 3 else b""

listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", 0))
listener.listen(1)
print(listener.getsockname()[1], flush=True)
listener.settimeout(30)
conn, _ = listener.accept()
conn.settimeout(30)

if mode == "reply":
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(pem)
    tls = context.wrap_socket(conn, server_side=True)
    request = b""
    while not request.endswith(b"\n"):
        chunk = tls.recv(1024)
        if not chunk:
            break
        request += chunk
    tls.sendall(payload)
    time.sleep(0.2)
    # Straight to the descriptor: no close_notify goes out.
    socket.socket(fileno=tls.detach()).close()
elif mode == "reset":
    conn.recv(1024)
    conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    conn.close()
elif mode == "stall":
    time.sleep(30)
