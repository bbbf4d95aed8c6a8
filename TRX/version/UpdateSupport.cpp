/*
 * Reads update settings from the machine registry, resolves the update server's address and
 * verifies a file's signature. Failures are reported only through the return value (an empty
 * string, null or false), without a reason. Verification loads the complete file into memory, then
 * the key, and releases the key and context on every path that created them.
 */
#include "UpdateSupport.h"

#include "VXFiles.h"
#include "VXPath.h"
#include "VXRegistry.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <arpa/inet.h>
#include <netdb.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

constexpr const char* kProductKey = "Software\\Vexor-Kyv\\TamvaronixZMOR";
// The library's read right (its own flag, not the system's KEY_READ).
constexpr uint32_t kLibraryRead = 0x200;
constexpr const char* kUpdateKeyFile = "update-key.pem";

} // namespace

std::string ReadProductSetting(const char* name) {
    TVXRegistry reg;
    reg.SetAccess(kLibraryRead);
    if (!reg.OpenKey(HKEY_LOCAL_MACHINE, kProductKey, false)) return {};
    TVXString value;
    reg.ReadString(name, value, "");
    reg.CloseKey();
    return VXToUtf8(value);
}

std::string ReadUpdatePublicKeyPath() {
    const std::string path = ReadProductSetting("UpdatePublicKey");
    // A setting stored as empty text is treated like a missing one and also leads to the key file
    // beside the program.
    return path.empty() ? NativePath(GetExeDir() + kUpdateKeyFile) : path;
}

bool SplitServer(const std::string& address, std::string& host, std::string& port) {
    std::string rest = address;
    const size_t scheme = rest.find("://");
    if (scheme != std::string::npos) rest = rest.substr(scheme + 3);
    const size_t slash = rest.find('/');
    if (slash != std::string::npos) rest = rest.substr(0, slash);
    const size_t colon = rest.rfind(':');
    if (colon != std::string::npos) {
        host = rest.substr(0, colon);
        port = rest.substr(colon + 1);
    } else {
        host = rest;
        port.clear();
    }
    // Both outputs are already overwritten when this fails: ":80" yields an empty host and port
    // "80".
    return !host.empty();
}

addrinfo* LookUpServer(const std::string& address) {
    std::string host, port;
    if (address.empty() || !SplitServer(address, host, port)) return nullptr;
    if (port.empty()) {
        const servent* service = ::getservbyname("http", "tcp");
        // The service entry holds the port in network byte order, while getaddrinfo expects it as
        // decimal text.
        port = service ? std::to_string(ntohs(static_cast<uint16_t>(service->s_port))) : "80";
    }
    addrinfo hints{};
    // Both IPv4 and IPv6 addresses are accepted, so the result can be a list of several entries.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return nullptr;
    return found;
}

bool VerifyEd25519Signature(const std::string& filePath, const std::string& signature,
                            const std::string& publicKeyPath) {
    if (signature.empty() || publicKeyPath.empty()) return false;
    // Opening at the end makes tellg return the size, which is checked against the limit before
    // the buffer is allocated.
    std::ifstream in(filePath, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<uint64_t>(size) > kMaxSignedFileSize) return false;
    in.seekg(0);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), size)) return false;
    FILE* keyFile = std::fopen(publicKeyPath.c_str(), "rb");
    if (!keyFile) return false;
    EVP_PKEY* key = PEM_read_PUBKEY(keyFile, nullptr, nullptr, nullptr);
    std::fclose(keyFile);
    if (!key) return false;
    bool valid = false;
    // A PEM public key can be of another type; only Ed25519 goes on to verification.
    if (EVP_PKEY_get_id(key) == EVP_PKEY_ED25519) {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        // Ed25519 takes no separate digest, hence the null, and OpenSSL verifies it only in one
        // call over all the bytes, which is why the file is read whole.
        if (context && EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key) == 1) {
            // A mismatch returns 0 and an error may be negative, so only exactly 1 counts as
            // valid.
            valid = EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.data()),
                                     signature.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                     bytes.size()) == 1;
        }
        EVP_MD_CTX_free(context);
    }
    EVP_PKEY_free(key);
    return valid;
}
