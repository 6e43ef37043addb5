// The loopback test server over TLS: a certificate for 127.0.0.1 made for
// the test run (a fresh P-256 key, self-signed, an hour long), and the
// TestServer of loopback_http_server.h speaking https with it. A client trusts
// it through HttpOptions::trustedCertificatesPem = TlsIdentity::CertificatePem().
// Tests that include this link OpenSSL.
#pragma once

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <csignal>
#include <memory>
#include <stdexcept>
#include <string>

#include "tests/support/loopback_http_server.h"

/// A key and a self-signed certificate for the address 127.0.0.1.
class TlsIdentity {
public:
    TlsIdentity() {
        key_ = EVP_EC_gen("P-256");
        cert_ = X509_new();
        if (!key_ || !cert_) throw std::runtime_error("cannot make a test key");
        X509_set_version(cert_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert_), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert_, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert_, cert_, nullptr, nullptr, 0);
        for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                  std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            X509_add_ext(cert_, ext, -1);
            X509_EXTENSION_free(ext);
        }
        if (!X509_sign(cert_, key_, EVP_sha256())) throw std::runtime_error("cannot sign the test certificate");
        BIO* out = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(out, cert_);
        char* data = nullptr;
        const long n = BIO_get_mem_data(out, &data);
        pem_.assign(data, static_cast<std::size_t>(n));
        BIO_free(out);
    }
    ~TlsIdentity() {
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    TlsIdentity(const TlsIdentity&) = delete;
    TlsIdentity& operator=(const TlsIdentity&) = delete;

    const std::string& CertificatePem() const { return pem_; }
    X509* certificate() const { return cert_; }
    EVP_PKEY* key() const { return key_; }

private:
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    std::string pem_;
};

/// TestServer's connection over TLS with the given identity.
class TlsConnection : public ServerConnection {
public:
    explicit TlsConnection(const TlsIdentity& id) : ctx_(SSL_CTX_new(TLS_server_method())) {
        std::signal(SIGPIPE, SIG_IGN);  // OpenSSL writes with write(): a client gone must not end the test
        if (!ctx_ || SSL_CTX_use_certificate(ctx_, id.certificate()) != 1 ||
            SSL_CTX_use_PrivateKey(ctx_, id.key()) != 1)
            throw std::runtime_error("cannot set up the test TLS server");
    }
    ~TlsConnection() override {
        End(-1);
        SSL_CTX_free(ctx_);
    }
    bool Start(int fd) override {
        ssl_ = SSL_new(ctx_);
        SSL_set_fd(ssl_, fd);
        if (SSL_accept(ssl_) == 1) return true;
        End(fd);
        return false;
    }
    long Receive(int, char* buf, std::size_t n) override { return SSL_read(ssl_, buf, static_cast<int>(n)); }
    long Send(int, const char* buf, std::size_t n) override { return SSL_write(ssl_, buf, static_cast<int>(n)); }
    bool Buffered() override { return ssl_ && SSL_pending(ssl_) > 0; }
    void End(int) override {
        if (!ssl_) return;
        SSL_shutdown(ssl_);
        SSL_free(ssl_);
        ssl_ = nullptr;
    }
    std::string Scheme() const override { return "https"; }

private:
    SSL_CTX* ctx_;
    SSL* ssl_ = nullptr;
};

/// A loopback https server answering as `reply` says.
inline std::unique_ptr<TestServer> TlsTestServer(const TlsIdentity& id,
                                                 std::function<std::string(const std::string& path)> reply) {
    return std::make_unique<TestServer>(std::move(reply), std::make_unique<TlsConnection>(id));
}
