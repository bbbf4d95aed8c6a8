#pragma once
// Detached signatures in CMS (PKCS #7) form, DER encoded, with the certificate and private key of a
// PKCS #12 file. The content is signed as binary: its bytes exactly, zeros included.

#include <string>

namespace platform {

// Signs content with the key of the PKCS #12 file at p12Path opened with password (UTF-8). The
// certificate must be within its validity period and its key must belong to it; the file's further
// certificates go into the signature. False with a Czech reason (UTF-8) when nothing was signed.
bool SignDetached(const std::string& p12Path, const std::string& password, const std::string& content,
                  std::string& der, std::string& error);

// Overwrites the text's bytes before it is cleared, so that a secret does not linger in memory.
void WipeSecret(std::string& secret);

} // namespace platform
