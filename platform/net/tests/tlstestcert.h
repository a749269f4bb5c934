#pragma once
// A self-signed certificate for 127.0.0.1 and "localhost", made for each
// test run, and a TLS server context that presents it.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <string>

namespace net::testing {

class TlsTestCert {
public:
    TlsTestCert() {
        key_ = EVP_EC_gen("P-256");
        cert_ = X509_new();
        X509_set_version(cert_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert_), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
        X509_set_issuer_name(cert_, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert_, cert_, nullptr, nullptr, 0);
        for (const auto& [nid, value] :
             {std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            X509_add_ext(cert_, ext, -1);
            X509_EXTENSION_free(ext);
        }
        X509_sign(cert_, key_, EVP_sha256());
        server_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(server_, cert_);
        SSL_CTX_use_PrivateKey(server_, key_);
    }
    ~TlsTestCert() {
        SSL_CTX_free(server_);
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    // Writes the certificate as PEM (to trust it as a CA).
    bool writePem(const std::string& path) const {
        FILE* f = std::fopen(path.c_str(), "w");
        if (!f) return false;
        const bool ok = PEM_write_X509(f, cert_) == 1;
        std::fclose(f);
        return ok;
    }
    // Runs the server side of a handshake on fd; nullptr when it fails.
    SSL* accept(int fd) const {
        SSL* ssl = SSL_new(server_);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) == 1) return ssl;
        SSL_free(ssl);
        return nullptr;
    }

private:
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    SSL_CTX* server_ = nullptr;
};

} // namespace net::testing
