#pragma once
// OpenSSL, opened the first time a TLS connection needs it rather than
// linked: loading and relocating its two libraries cost every start about a
// millisecond and a half before the first window, and most runs never
// speak TLS. The TLS code includes this header last and calls the
// functions by their usual names, which the definitions at its end route
// through the table; OpenSSL's own macros expand to those names too.
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

static_assert(OPENSSL_VERSION_MAJOR >= 3, "the TLS code uses the OpenSSL 3 interface");

// Every OpenSSL function the program calls.
#define TARNWICK_OPENSSL_FUNCTIONS(F)                                                                              \
    F(ASN1_TIME_to_tm) F(BIO_ctrl) F(BIO_ctrl_pending) F(BIO_new) F(BIO_read) F(BIO_s_mem) F(BIO_write)           \
    F(ERR_clear_error) F(ERR_peek_error) F(EVP_sha256) F(SSL_CTX_ctrl) F(SSL_CTX_new)                             \
    F(SSL_CTX_set_default_verify_paths) F(SSL_CTX_set_options) F(SSL_CTX_set_verify) F(SSL_ctrl)                  \
    F(SSL_do_handshake) F(SSL_free) F(SSL_get0_param) F(SSL_get1_peer_certificate) F(SSL_get_error)               \
    F(SSL_get_shutdown) F(SSL_get_verify_result) F(SSL_get_version) F(SSL_new) F(SSL_pending) F(SSL_read)         \
    F(SSL_set_bio) F(SSL_set_connect_state) F(SSL_shutdown) F(SSL_write) F(TLS_client_method)                     \
    F(X509_VERIFY_PARAM_set1_host) F(X509_VERIFY_PARAM_set1_ip_asc) F(X509_VERIFY_PARAM_set_hostflags)          \
    F(X509_cmp_current_time) F(X509_digest) F(X509_free) F(X509_get0_notAfter) F(X509_get0_notBefore)            \
    F(X509_verify_cert_error_string)

namespace OpenSslLib {

struct Functions {
#define TARNWICK_OPENSSL_POINTER(name) decltype(&::name) name = nullptr;
    TARNWICK_OPENSSL_FUNCTIONS(TARNWICK_OPENSSL_POINTER)
#undef TARNWICK_OPENSSL_POINTER
};

// Opens the libraries on the first call; false when they or one of the
// functions are missing, and then no function may be called.
bool load();
// The functions; load() must have said true.
const Functions &functions();

} // namespace OpenSslLib

// The loader itself names the functions as the library does.
#ifndef TARNWICK_OPENSSL_NO_ROUTING
#define ASN1_TIME_to_tm OpenSslLib::functions().ASN1_TIME_to_tm
#define BIO_ctrl OpenSslLib::functions().BIO_ctrl
#define BIO_ctrl_pending OpenSslLib::functions().BIO_ctrl_pending
#define BIO_new OpenSslLib::functions().BIO_new
#define BIO_read OpenSslLib::functions().BIO_read
#define BIO_s_mem OpenSslLib::functions().BIO_s_mem
#define BIO_write OpenSslLib::functions().BIO_write
#define ERR_clear_error OpenSslLib::functions().ERR_clear_error
#define ERR_peek_error OpenSslLib::functions().ERR_peek_error
#define EVP_sha256 OpenSslLib::functions().EVP_sha256
#define SSL_CTX_ctrl OpenSslLib::functions().SSL_CTX_ctrl
#define SSL_CTX_new OpenSslLib::functions().SSL_CTX_new
#define SSL_CTX_set_default_verify_paths OpenSslLib::functions().SSL_CTX_set_default_verify_paths
#define SSL_CTX_set_options OpenSslLib::functions().SSL_CTX_set_options
#define SSL_CTX_set_verify OpenSslLib::functions().SSL_CTX_set_verify
#define SSL_ctrl OpenSslLib::functions().SSL_ctrl
#define SSL_do_handshake OpenSslLib::functions().SSL_do_handshake
#define SSL_free OpenSslLib::functions().SSL_free
#define SSL_get0_param OpenSslLib::functions().SSL_get0_param
#define SSL_get1_peer_certificate OpenSslLib::functions().SSL_get1_peer_certificate
#define SSL_get_error OpenSslLib::functions().SSL_get_error
#define SSL_get_shutdown OpenSslLib::functions().SSL_get_shutdown
#define SSL_get_verify_result OpenSslLib::functions().SSL_get_verify_result
#define SSL_get_version OpenSslLib::functions().SSL_get_version
#define SSL_new OpenSslLib::functions().SSL_new
#define SSL_pending OpenSslLib::functions().SSL_pending
#define SSL_read OpenSslLib::functions().SSL_read
#define SSL_set_bio OpenSslLib::functions().SSL_set_bio
#define SSL_set_connect_state OpenSslLib::functions().SSL_set_connect_state
#define SSL_shutdown OpenSslLib::functions().SSL_shutdown
#define SSL_write OpenSslLib::functions().SSL_write
#define TLS_client_method OpenSslLib::functions().TLS_client_method
#define X509_VERIFY_PARAM_set1_host OpenSslLib::functions().X509_VERIFY_PARAM_set1_host
#define X509_VERIFY_PARAM_set1_ip_asc OpenSslLib::functions().X509_VERIFY_PARAM_set1_ip_asc
#define X509_VERIFY_PARAM_set_hostflags OpenSslLib::functions().X509_VERIFY_PARAM_set_hostflags
#define X509_cmp_current_time OpenSslLib::functions().X509_cmp_current_time
#define X509_digest OpenSslLib::functions().X509_digest
#define X509_free OpenSslLib::functions().X509_free
#define X509_get0_notAfter OpenSslLib::functions().X509_get0_notAfter
#define X509_get0_notBefore OpenSslLib::functions().X509_get0_notBefore
#define X509_verify_cert_error_string OpenSslLib::functions().X509_verify_cert_error_string
#endif
