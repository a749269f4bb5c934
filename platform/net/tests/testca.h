/*
 * Generates, for each TestCA object, a P-256 key and a self-signed CA certificate valid from one
 * hour ago to one day ahead. issue then makes a fresh key and a server certificate signed with
 * that CA key. Both paths go through make, and pem turns certificates and keys into text through a
 * memory BIO. Copying is disabled because the object owns cert_ and key_ and frees them in its
 * destructor, so a copy would free them twice.
 */
#pragma once
// A certificate authority made for one test run, and the certificates it
// issues: for tests of TLS on both sides. Everything is PEM text.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <string>

namespace net::testing {

struct TestCredentials {
    std::string certificate; // PEM
    std::string key;         // PEM
};

class TestCA {
public:
    explicit TestCA(const char* name = "Kestrune Test CA") {
        key_ = EVP_EC_gen("P-256");
        // A null issuer makes the certificate self-signed with its own key; the CA constraint is
        // marked critical.
        cert_ = make(name, key_, nullptr, nullptr, "critical,CA:TRUE", nullptr, -3600, 86400);
    }
    ~TestCA() {
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    TestCA(const TestCA&) = delete;
    TestCA& operator=(const TestCA&) = delete;

    // A server certificate for the names ("IP:127.0.0.1,DNS:localhost"),
    // valid from notBefore to notAfter seconds from now.
    TestCredentials issue(const char* altNames, long notBefore = -3600,
                          long notAfter = 86400) const {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = make("server", key, cert_, key_, "CA:FALSE", altNames, notBefore, notAfter);
        // The PEM text is taken before the key and certificate are freed, so the returned
        // credentials own no OpenSSL objects.
        TestCredentials c{pem(cert), pem(key)};
        X509_free(cert);
        EVP_PKEY_free(key);
        return c;
    }
    std::string certificatePem() const { return pem(cert_); }
    bool writePem(const std::string& path) const {
        FILE* f = std::fopen(path.c_str(), "w");
        // Returns false if the file cannot be opened or fewer bytes than the text's length are
        // written.
        if (!f) return false;
        const std::string text = certificatePem();
        const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        std::fclose(f);
        return ok;
    }

private:
    static X509* make(const char* cn, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey,
                      const char* constraints, const char* altNames, long notBefore,
                      long notAfter) {
        // Static, and so shared by every TestCA in the process: each certificate gets a new
        // serial, starting at 2 because it is incremented before use.
        static long serial = 1;
        X509* cert = X509_new();
        // Version numbers start at zero, so 2 stands for X.509 version 3, which extensions need.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), ++serial);
        // The offsets are in seconds from now and may be negative, as the default of -3600 is.
        X509_gmtime_adj(X509_getm_notBefore(cert), notBefore);
        X509_gmtime_adj(X509_getm_notAfter(cert), notAfter);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
        // A self-signed certificate takes its own subject as issuer.
        X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        // For a self-signed certificate the certificate is its own issuer in the extension
        // context.
        X509V3_set_ctx(&ctx, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
        auto add = [&](int nid, const char* value) {
            if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value)) {
                X509_add_ext(cert, ext, -1);
                X509_EXTENSION_free(ext);
            }
        };
        add(NID_basic_constraints, constraints);
        if (altNames) add(NID_subject_alt_name, altNames);
        // Only the CA certificate gets the key usage for signing certificates and CRLs.
        if (!issuer) add(NID_key_usage, "critical,keyCertSign,cRLSign");
        X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256());
        return cert;
    }
    static std::string pem(X509* cert) {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, cert);
        return drain(bio);
    }
    static std::string pem(EVP_PKEY* key) {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
        return drain(bio);
    }
    static std::string drain(BIO* bio) {
        char* data = nullptr;
        // The pointer refers into the BIO's memory, so the text is copied before the BIO is freed.
        const long n = BIO_get_mem_data(bio, &data);
        std::string text(data, static_cast<size_t>(n));
        BIO_free(bio);
        return text;
    }

    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
};

} // namespace net::testing
