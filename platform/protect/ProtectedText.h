#pragma once
// Per-user protection of secrets at rest: a text is encrypted with AES-256-GCM under a key of the
// user's own, kept in a 0600 file in the user's configuration folder (made on first use). The
// protected form is printable: the marker, then Base64 of nonce, cipher text and tag. A text
// without the marker is a clear value, as older files hold them.
//
// Key file: ConfigDir() + "/secret.key", 32 random bytes.

#include <string>

namespace platform {

// The text that begins every protected form.
constexpr const char* kProtectedMarker = "TRXPROT1:";

// Whether the stored text carries the marker.
bool IsProtectedText(const std::string& stored);

// The protected form of clear; false when no key can be had or made (out is left empty).
bool ProtectText(const std::string& clear, std::string& out);

// The clear text of a protected form; false for a text without the marker, a damaged form or one
// made under another key (clear is left empty).
bool UnprotectText(const std::string& stored, std::string& clear);

// Where the key lives; "" when there is no configuration folder.
std::string ProtectionKeyPath();

} // namespace platform
