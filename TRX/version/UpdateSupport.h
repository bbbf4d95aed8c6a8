#pragma once
// What the main program's update check and the launcher share: the machine settings of the update
// server, the split of its address and the check of the maker's signature on a download.

#include <cstdint>
#include <string>

// A text value below the product key of the machine registry; "" when it is missing.
std::string ReadProductSetting(const char* name);
// The maker's Ed25519 public key (PEM): the setting "UpdatePublicKey", else "update-key.pem" in
// the running program's folder.
std::string ReadUpdatePublicKeyPath();

// Splits "http://host[:port]" into host and port ("" when none is named); false without a host.
bool SplitServer(const std::string& address, std::string& host, std::string& port);

struct addrinfo;
// The addresses of the server "http://host[:port]" for a TCP stream (without a port, that of the
// service "http", else 80); null without a host or when it is not found. Freed with freeaddrinfo.
addrinfo* LookUpServer(const std::string& address);

// The largest update program that is downloaded or checked: a larger file is never read whole.
constexpr uint64_t kMaxSignedFileSize = uint64_t(512) << 20;

// Verifies the detached Ed25519 signature over the file's bytes with the PEM public key; a file
// larger than kMaxSignedFileSize does not verify.
bool VerifyEd25519Signature(const std::string& filePath, const std::string& signature,
                            const std::string& publicKeyPath);
