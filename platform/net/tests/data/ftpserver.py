#!/usr/bin/python3
"""An FTP server for the client's tests: pyftpdlib on 127.0.0.1 with a
random port, one user ("user", "secret") whose home is ROOT.

    ftpserver.py ROOT MODE WORKDIR [HOST]

MODE is "plain", "tls" (AUTH TLS and PROT P required) or "implicit" (TLS
from the first byte). For the TLS modes a self-signed certificate for
127.0.0.1 is made in WORKDIR (ca.pem for the client to trust). The port is
printed on the first line of standard output once the server listens
(on HOST, 127.0.0.1 by default).
"""
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def make_certificate(workdir):
    from OpenSSL import crypto
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.set_version(2)
    cert.set_serial_number(1)
    cert.get_subject().CN = "127.0.0.1"
    cert.set_issuer(cert.get_subject())
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(3600)
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
        crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1"),
    ])
    cert.sign(key, "sha256")
    cert_pem = crypto.dump_certificate(crypto.FILETYPE_PEM, cert)
    with open(os.path.join(workdir, "ca.pem"), "wb") as f:
        f.write(cert_pem)
    server_pem = os.path.join(workdir, "server.pem")
    with open(server_pem, "wb") as f:
        f.write(cert_pem + crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
    return server_pem


def main():
    root, mode, workdir = sys.argv[1], sys.argv[2], sys.argv[3]
    host = sys.argv[4] if len(sys.argv) > 4 else "127.0.0.1"
    authorizer = DummyAuthorizer()
    authorizer.add_user("user", "secret", root, perm="elradfmwMT")
    if mode == "plain":
        handler = FTPHandler
    else:
        from pyftpdlib.handlers import TLS_FTPHandler

        class Tls(TLS_FTPHandler):
            certfile = make_certificate(workdir)
            tls_control_required = True
            tls_data_required = True

        class Implicit(Tls):
            def handle(self):
                self.secure_connection(self.ssl_context)

            def handle_ssl_established(self):
                Tls.handle(self)

        handler = Implicit if mode == "implicit" else Tls
    handler.authorizer = authorizer
    handler.banner = "Kestrune test server"
    server = FTPServer((host, 0), handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
