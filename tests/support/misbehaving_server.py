"""A display server of the tests' own that misbehaves: it listens on a Unix
socket, accepts every client and then, by MODE,

  silent   never says a word (an X server or a Wayland compositor alike);
  half     (Wayland) answers wl_display.get_registry with its globals but
           never answers wl_display.sync, so a round trip never ends;
  garbage  answers whatever comes with bytes that mean nothing.

It prints "ready" once it listens, and runs until it is killed; SIGTERM
removes its socket as it ends.

Usage: misbehaving_server.py SOCKET_PATH MODE
"""

import os
import random
import selectors
import signal
import socket
import struct
import sys

GLOBALS = [(1, b"wl_compositor", 4), (2, b"wl_shm", 1), (3, b"wl_output", 3)]


def wayland_string(text):
    data = text + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def global_events(registry):
    events = b""
    for name, interface, version in GLOBALS:
        body = struct.pack("<I", name) + wayland_string(interface) + struct.pack("<I", version)
        events += struct.pack("<II", registry, (8 + len(body)) << 16 | 0) + body
    return events


class Client:
    def __init__(self, connection):
        self.connection = connection
        self.pending = b""

    def answer(self, mode, data):
        if mode == "garbage":
            return bytes(random.getrandbits(8) for _ in range(max(len(data), 64)))
        if mode != "half":
            return b""
        self.pending += data
        reply = b""
        while len(self.pending) >= 8:
            sender, word = struct.unpack_from("<II", self.pending)
            size, opcode = word >> 16, word & 0xFFFF
            if size < 8 or len(self.pending) < size:
                break
            # wl_display.get_registry(new_id): the globals, at once.
            if sender == 1 and opcode == 1:
                reply += global_events(struct.unpack_from("<I", self.pending, 8)[0])
            self.pending = self.pending[size:]
        return reply


def main():
    path, mode = sys.argv[1], sys.argv[2]
    random.seed(33)
    if os.path.exists(path):
        os.unlink(path)
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(path)
    os.chmod(path, 0o777)
    listener.listen(16)
    signal.signal(signal.SIGTERM, lambda *_: (os.unlink(path), sys.exit(0)))
    selector = selectors.DefaultSelector()
    selector.register(listener, selectors.EVENT_READ)
    print("ready", flush=True)
    while True:
        for key, _ in selector.select():
            if key.fileobj is listener:
                connection, _ = listener.accept()
                selector.register(connection, selectors.EVENT_READ, Client(connection))
                continue
            client = key.data
            try:
                data = client.connection.recv(65536)
            except OSError:
                data = b""
            if not data:
                selector.unregister(client.connection)
                client.connection.close()
                continue
            reply = client.answer(mode, data)
            if reply:
                try:
                    client.connection.sendall(reply)
                except OSError:
                    pass


if __name__ == "__main__":
    main()
