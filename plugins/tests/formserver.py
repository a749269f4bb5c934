#!/usr/bin/env python3
"""A form server for the http-form tests, on 127.0.0.1 only.

formserver.py RECORD MODE
  RECORD  a file that gets one JSON line per request: the request path, its
          content type and each multipart part (name, file name, type,
          size, and the text of parts without a file name)
  MODE    ok     answers 200 with two lines, the first naming the file
          error  answers 500
          slow   waits 60 s before answering (the client cancels)
Prints the port it listens on, then serves until killed.
"""
import email.parser
import email.policy
import hashlib
import http.server
import json
import sys
import time

RECORD, MODE = sys.argv[1], sys.argv[2]


def text(value):
    """Header values arrive as raw bytes: UTF-8 names come back whole."""
    if value is None:
        return None
    return str(value).encode("utf-8", "surrogateescape").decode("utf-8", "replace")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        ctype = self.headers.get("Content-Type", "")
        message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
            b"Content-Type: " + ctype.encode("latin-1") + b"\r\n\r\n" + body)
        parts = []
        for part in message.iter_parts() if message.is_multipart() else []:
            data = part.get_payload(decode=True) or b""
            entry = {
                "name": text(part.get_param("name", header="content-disposition")),
                "filename": text(part.get_filename()),
                "type": part.get_content_type(),
                "size": len(data),
                "sha1": hashlib.sha1(data).hexdigest(),
            }
            if entry["filename"] is None:
                entry["text"] = data.decode("utf-8")
            parts.append(entry)
        with open(RECORD, "a", encoding="utf-8") as f:
            f.write(json.dumps({"path": self.path, "type": ctype.split(";")[0],
                                "parts": parts}, ensure_ascii=False) + "\n")
        if MODE == "slow":
            time.sleep(60)
        if MODE == "error":
            reply, status = b"no room\n", 500
        else:
            name = next((p["filename"] for p in parts if p["filename"]), "none")
            reply = ("http://127.0.0.1/files/" + name + "\r\nsecond line\r\n").encode("utf-8")
            status = 200
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
