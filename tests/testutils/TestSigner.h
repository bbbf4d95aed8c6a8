#pragma once
// A signer for tests of the signed exports: a throwaway certificate made at construction, detached
// PKCS #7 signatures in DER made by the openssl command, and their check by openssl cms -verify.

#include <memory>
#include <string>

class TMemoryStream;

namespace testutils {

struct TestSigner {
    std::string dir, cert, key;
    explicit TestSigner(const std::string& folder);
    // Null when openssl made no signature.
    std::unique_ptr<TMemoryStream> Sign(TMemoryStream& data) const;
    // Whether openssl verifies the detached signature file against the content file.
    bool Verifies(const std::string& signature, const std::string& content) const;
};

} // namespace testutils
