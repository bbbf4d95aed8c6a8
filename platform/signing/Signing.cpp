/*
 * Opens a PKCS #12 file, checks that its key and certificate fit together and are usable now, and
 * builds a CMS signature in memory that leaves the content out. SignDetached is a chain of steps,
 * each ending through Fail with its own text. The OpenSSL objects sit in unique_ptr aliases, so an
 * early return frees what was made so far. The output is emptied first and filled by the last
 * step, so it stays empty on failure.
 */
#include "Signing.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <climits>
#include <memory>

namespace platform {

namespace {

// The free function is a template argument, so the deleter holds no state. unique_ptr does not
// call it for a null pointer.
template <typename T, void (*Free)(T*)> struct Deleter {
    void operator()(T* p) const { Free(p); }
};
void FreeCerts(STACK_OF(X509) * certs) {
    sk_X509_pop_free(certs, X509_free);
}
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using P12 = std::unique_ptr<PKCS12, Deleter<PKCS12, PKCS12_free>>;
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Certs = std::unique_ptr<STACK_OF(X509), Deleter<STACK_OF(X509), FreeCerts>>;
using Cms = std::unique_ptr<CMS_ContentInfo, Deleter<CMS_ContentInfo, CMS_ContentInfo_free>>;

// Empties OpenSSL's error queue, so that old entries do not confuse a later call on this thread.
bool Fail(std::string& error, const char* text) {
    ERR_clear_error();
    error = text;
    return false;
}

} // namespace

bool SignDetached(const std::string& p12Path, const std::string& password, const std::string& content,
                  std::string& der, std::string& error) {
    der.clear();
    error.clear();
    Bio file(BIO_new_file(p12Path.c_str(), "rb"));
    if (!file) return Fail(error, "Soubor certifikátu nelze otevřít.");
    P12 p12(d2i_PKCS12_bio(file.get(), nullptr));
    if (!p12) return Fail(error, "Soubor není platný soubor certifikátu PKCS #12.");
    EVP_PKEY* rawKey = nullptr;
    X509* rawCert = nullptr;
    STACK_OF(X509)* rawCa = nullptr;
    if (!PKCS12_parse(p12.get(), password.c_str(), &rawKey, &rawCert, &rawCa))
        return Fail(error, "Soubor certifikátu nelze otevřít zadaným heslem.");
    // Ownership is taken before the next check can return.
    Key key(rawKey);
    Cert cert(rawCert);
    Certs ca(rawCa);
    if (!cert || !key) return Fail(error, "Soubor neobsahuje certifikát se soukromým klíčem.");
    if (X509_check_private_key(cert.get(), key.get()) != 1)
        return Fail(error, "Soukromý klíč souboru nepatří k jeho certifikátu.");
    // X509_cmp_current_time returns 0 on an error, and both comparisons count 0 as out of
    // validity.
    if (X509_cmp_current_time(X509_get0_notBefore(cert.get())) >= 0 ||
        X509_cmp_current_time(X509_get0_notAfter(cert.get())) <= 0)
        return Fail(error, "Certifikát není v době své platnosti.");

    // BIO_new_mem_buf takes an int length and does not copy, so content must also outlive the BIO.
    if (content.size() > static_cast<size_t>(INT_MAX))
        return Fail(error, "Data k podpisu jsou příliš velká.");
    Bio data(BIO_new_mem_buf(content.data(), static_cast<int>(content.size())));
    if (!data) return Fail(error, "Data k podpisu nelze připravit.");
    Cms cms(CMS_sign(cert.get(), key.get(), ca.get(), data.get(), CMS_DETACHED | CMS_BINARY));
    if (!cms) return Fail(error, "Data se nepodařilo podepsat.");
    Bio out(BIO_new(BIO_s_mem()));
    if (!out || i2d_CMS_bio(out.get(), cms.get()) != 1) return Fail(error, "Podpis nelze zapsat.");
    char* bytes = nullptr;
    const long size = BIO_get_mem_data(out.get(), &bytes);
    if (size <= 0) return Fail(error, "Podpis nelze zapsat.");
    der.assign(bytes, static_cast<size_t>(size));
    return true;
}

void WipeSecret(std::string& secret) {
    // OPENSSL_cleanse is not optimised away as a plain memset before clear could be.
    if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

} // namespace platform
