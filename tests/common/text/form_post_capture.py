"""Captures what curl posts: a loopback listener takes one request and
writes its header block and body, as received, to the output file.
Usage: form_post_capture.py OUT FILE_TO_POST"""
import socket
import subprocess
import sys
import threading

out_path, posted = sys.argv[1], sys.argv[2]
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(1)
port = listener.getsockname()[1]
captured = {}


def serve():
    conn, _ = listener.accept()
    data = b""
    while b"\r\n\r\n" not in data:
        data += conn.recv(65536)
    head, _, body = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n"):
        if line.lower().startswith(b"content-length:"):
            length = int(line.split(b":", 1)[1])
    while len(body) < length:
        body += conn.recv(65536)
    captured["request"] = head + b"\r\n\r\n" + body
    conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
    conn.close()


thread = threading.Thread(target=serve)
thread.start()
subprocess.run(["curl", "-s", "-o", "/dev/null", "-H", "Expect:", "-F", "a=1", "-F", "b=2",
                "-F", "f=@" + posted, "http://127.0.0.1:%d/" % port], check=True)
thread.join()
with open(out_path, "wb") as f:
    f.write(captured["request"])
