#!/usr/bin/python3
"""Runs one catalogue-style script through `ksrun --host` against servers
started here, on 127.0.0.1 only, and checks its log.

    run.py KSRUN UPLOAD_MODULES SCRIPT WORKDIR

UPLOAD_MODULES is "-" for a build without the upload plug-ins.

Servers: HTTP (a gzip page with a cookie, a page that shows the cookies it
got, a recording form handler, replies that break their own rules), HTTPS with a certificate for 127.0.0.1 and
one with a certificate for another name (both from a test CA, trusted
through SSL_CERT_FILE), an HTTP proxy that asks for a login, and pyftpdlib
with the user "user"/"secret". The program folder is a scratch copy of the
runner's (a hard link to ksrun and the upload plug-ins, folder-copy set to
copy into WORKDIR/uploaded, http-form to post to a form the HTTP server
refuses), so nothing of the build changes.

The script gets the ports and folders as tokens (HttpPort=..., Work=...);
its expectations are its "// expect: " lines, matched in order against the
log's Info lines. Exit 0 when every line matches and the script ran to its
end.
"""
import gzip
import hashlib
import http.server
import json
import os
import shutil
import socket
import ssl
import subprocess
import sys
import threading
import urllib.request

from OpenSSL import crypto


def make_ca(work):
    def key():
        k = crypto.PKey()
        k.generate_key(crypto.TYPE_RSA, 2048)
        return k

    ca_key = key()
    ca = crypto.X509()
    ca.set_version(2)
    ca.set_serial_number(1)
    ca.get_subject().CN = "Kestrune Test CA"
    ca.set_issuer(ca.get_subject())
    ca.gmtime_adj_notBefore(-3600)
    ca.gmtime_adj_notAfter(86400)
    ca.set_pubkey(ca_key)
    ca.add_extensions([crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
                       crypto.X509Extension(b"keyUsage", True, b"keyCertSign, cRLSign")])
    ca.sign(ca_key, "sha256")
    with open(os.path.join(work, "ca.pem"), "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, ca))

    def issue(name, alt, serial):
        k = key()
        c = crypto.X509()
        c.set_version(2)
        c.set_serial_number(serial)
        c.get_subject().CN = name
        c.set_issuer(ca.get_subject())
        c.gmtime_adj_notBefore(-3600)
        c.gmtime_adj_notAfter(86400)
        c.set_pubkey(k)
        c.add_extensions([crypto.X509Extension(b"basicConstraints", True, b"CA:FALSE"),
                          crypto.X509Extension(b"subjectAltName", False, alt)])
        c.sign(ca_key, "sha256")
        path = os.path.join(work, name + ".pem")
        with open(path, "wb") as f:
            f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, c))
            f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, k))
        return path

    return issue("good", b"IP:127.0.0.1", 2), issue("wrong", b"DNS:wrong.example", 3)


class Site(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    record = None

    def log_message(self, *args):
        pass

    def reply(self, code, body, headers=()):
        self.send_response(code)
        for k, v in headers:
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path == "/page":
            body = gzip.compress("<html><title>Страница</title></html>".encode("cp1251"))
            self.reply(200, body, [("Content-Type", "text/html; charset=windows-1251"),
                                   ("Content-Encoding", "gzip"),
                                   ("Set-Cookie", "session=abc123; Path=/")])
        elif self.path == "/cookie":
            self.reply(200, ("cookie=" + self.headers.get("Cookie", "")).encode())
        elif self.path.startswith("/big"):
            n = int(self.path.split("=")[1])
            self.send_response(200)
            self.send_header("Content-Length", str(n))
            self.end_headers()
            chunk = b"x" * 65536
            while n > 0:
                self.wfile.write(chunk[:min(n, len(chunk))])
                n -= len(chunk)
        elif self.path == "/corrupt":  # gzip's magic, then no gzip stream
            self.reply(200, b"\x1f\x8b\x08\x00" + b"\xff" * 60, [("Content-Encoding", "gzip")])
        elif self.path == "/short":  # a length the server does not keep
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(b"only this")
            self.close_connection = True
        elif self.path == "/badchunk":
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            self.wfile.write(b"4\r\nabcd\r\nzz\r\n")
            self.close_connection = True
        else:
            self.reply(404, b"not found")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        if self.path == "/refuse":  # an upload the site turns down
            self.reply(403, b"no")
            return
        entry = {"path": self.path, "type": self.headers.get("Content-Type", ""),
                 "md5": hashlib.md5(body).hexdigest(), "size": len(body)}
        with open(self.record, "a") as f:
            f.write(json.dumps(entry) + "\n")
        self.reply(200, ("got " + entry["md5"] + "\r\nsecond line\r\n").encode())


class Proxy(http.server.BaseHTTPRequestHandler):
    """Forwards absolute-URI GETs to 127.0.0.1 after a Basic login."""
    protocol_version = "HTTP/1.1"
    login = "Basic aXZhbjpzZWNyZXQ="  # ivan:secret

    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.headers.get("Proxy-Authorization") != self.login:
            self.send_response(407)
            self.send_header("Proxy-Authenticate", 'Basic realm="test"')
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if not self.path.startswith("http://127.0.0.1:"):
            self.send_response(403)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        with urllib.request.urlopen(self.path) as r:
            body = r.read()
        body = b"via proxy: " + body
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def serve(handler, context=None):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    if context:
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def tls(pem):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(pem)
    return ctx


def ftp(root):
    import logging
    from pyftpdlib.log import config_logging
    config_logging(level=logging.WARNING)
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
    auth = DummyAuthorizer()
    auth.add_user("user", "secret", root, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = auth
    handler.banner = "Kestrune test server"
    server = FTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, kwargs={"handle_exit": False},
                     daemon=True).start()
    return server.socket.getsockname()[1]


def main():
    ksrun, modules, script, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    for d in ("home/runtime", "ftp", "uploaded", "program/modules/upload"):
        os.makedirs(os.path.join(work, d))
    os.chmod(os.path.join(work, "home/runtime"), 0o700)
    good, wrong = make_ca(work)
    Site.record = os.path.join(work, "record.jsonl")
    with open(os.path.join(work, "ftp", "hello.bin"), "wb") as f:
        f.write(b"hello\x00\xff\x80 ftp\r\n" * 100)

    # The scratch program folder: ksrun and the upload plug-ins.
    program = os.path.join(work, "program")
    try:
        os.link(ksrun, os.path.join(program, "ksrun"))
    except OSError:  # another file system: a copy does as well
        shutil.copy2(ksrun, os.path.join(program, "ksrun"))
    for name in ([] if modules == "-" else os.listdir(modules)):
        if name.endswith(".so"):
            shutil.copy(os.path.join(modules, name), os.path.join(program, "modules/upload"))
    with open(os.path.join(program, "modules/upload/folder-copy.ini"), "w") as f:
        f.write("[folder-copy]\nFolder=%s\n" % os.path.join(work, "uploaded"))

    ports = {"HttpPort": serve(Site), "HttpsPort": serve(Site, tls(good)),
             "WrongPort": serve(Site, tls(wrong)), "ProxyPort": serve(Proxy),
             "FtpPort": ftp(os.path.join(work, "ftp"))}
    # http-form posts to a form the site refuses.
    with open(os.path.join(program, "modules/upload/http-form.ini"), "w") as f:
        f.write("[http-form]\nURL=http://127.0.0.1:%d/refuse\n" % ports["HttpPort"])
    tokens = ["%s=%s" % kv for kv in ports.items()] + ["Work=" + work]
    home = os.path.join(work, "home")
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=home + "/data",
               XDG_CONFIG_HOME=home + "/config", XDG_CACHE_HOME=home + "/cache",
               XDG_RUNTIME_DIR=home + "/runtime", QT_QPA_PLATFORM="offscreen",
               LC_ALL="C.UTF-8", TZ="Europe/Moscow",
               SSL_CERT_FILE=os.path.join(work, "ca.pem"))
    env.pop("SSL_CERT_DIR", None)
    run = subprocess.run([os.path.join(program, "ksrun"), "--host", script] + tokens,
                         env=env, capture_output=True, timeout=240)
    out = run.stdout.decode("utf-8", "replace")
    got = [l[9:] for l in out.splitlines() if l.startswith("Info     ")]
    got = [l for l in got if not l.startswith(("Сценарий ", "[Hint]"))]
    with open(script, encoding="utf-8") as f:
        want = [l.split("// expect: ", 1)[1].rstrip("\n") for l in f if "// expect: " in l]
    ok = got == want and run.returncode == 0
    if not ok:
        print("exit code", run.returncode)
        print("--- log\n" + out + run.stderr.decode("utf-8", "replace"))
        for i in range(max(len(got), len(want))):
            g = got[i] if i < len(got) else "<none>"
            w = want[i] if i < len(want) else "<none>"
            print(("   " if g == w else "!! ") + "want %r\n   got  %r" % (w, g))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
