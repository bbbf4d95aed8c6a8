/*
 * Encrypts a text under a per-user key file and turns it back. ProtectText gets the key through
 * GetKey, which loads the file or makes it when there is none, while UnprotectText calls LoadKey
 * directly and so cannot create one. Both directions must agree on the packed layout of nonce,
 * body and tag, and on the marker bytes that are authenticated with them. No key stays in memory
 * between calls: it is read from disk each time and wiped on return.
 */
#include "ProtectedText.h"

#include "FileWrite.h"
#include "PlatformFolders.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

constexpr size_t kKeyBytes = 32;
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;

using Key = std::vector<unsigned char>;

// Wipes the key material before the memory goes back.
struct KeyGuard {
    // Held by reference, so the guard can be declared while the key is still empty and wipes
    // whatever buffer the key owns at the end of the scope.
    Key& key;
    ~KeyGuard() { OPENSSL_cleanse(key.data(), key.size()); }
};

bool ReadAll(int fd, unsigned char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::read(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        // End of file before size bytes counts as failure, so a file that shrinks after its size
        // was checked does not pass as a key.
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// An existing key file: a regular file of the user holding exactly the key. A file others could
// read is narrowed to 0600.
bool LoadKey(const std::string& path, Key& key, bool& missing) {
    missing = false;
    // O_NOFOLLOW makes a symbolic link at this path fail with an error other than ENOENT, so
    // missing stays false and GetKey does not go on to create a key.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        return false;
    }
    struct stat st {};
    // The checks use the open descriptor, not the path, so they describe the same file that is
    // read below even if the name is replaced meanwhile.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
              st.st_size == static_cast<off_t>(kKeyBytes);
    // Any group or other bit triggers the change: 0644 & 077 is 044, while 0600 & 077 is 0. If the
    // mode cannot be narrowed, the key is not used.
    if (ok && (st.st_mode & 077) != 0) ok = ::fchmod(fd, 0600) == 0;
    if (ok) {
        key.assign(kKeyBytes, 0);
        ok = ReadAll(fd, key.data(), key.size());
    }
    ::close(fd);
    return ok;
}

// A new key goes to a private file beside the target and is linked into place, so a reader never
// sees half a key and two programs starting at once end up with the same one.
bool CreateKey(const std::string& path, Key& key) {
    Key fresh(kKeyBytes, 0);
    KeyGuard guard{fresh};
    if (RAND_bytes(fresh.data(), static_cast<int>(fresh.size())) != 1) return false;
    // The temporary file must be in the target's folder, since a hard link cannot cross file
    // systems.
    std::string tmp = path + ".XXXXXX";
    const int fd = ::mkstemp(tmp.data()); // mode 0600
    if (fd < 0) return false;
    // The content is flushed before the final name exists, so that name does not appear ahead of
    // the 32 bytes behind it.
    const bool written = WriteAll(fd, fresh.data(), fresh.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // Unlike rename, link fails with EEXIST when the target is there, so of two programs racing
    // here the first key stays.
    const bool linked = written && ::link(tmp.c_str(), path.c_str()) == 0;
    // Saved at once because unlink may overwrite errno. It means something only when written is
    // true, which the return below tests first.
    const int linkError = errno;
    ::unlink(tmp.c_str());
    if (linked) {
        key = fresh;
        return true;
    }
    bool missing = false;
    // Losing the race is no error: the other program's key is loaded and the fresh one is dropped.
    return written && linkError == EEXIST && LoadKey(path, key, missing);
}

bool GetKey(Key& key) {
    const std::string path = ProtectionKeyPath();
    if (path.empty()) return false;
    bool missing = false;
    if (LoadKey(path, key, missing)) return true;
    // Only an absent file leads to a new key. One that is unreadable, foreign or of the wrong size
    // is a failure, because replacing it would make texts protected under it unreadable for good.
    return missing && CreateKey(path, key);
}

std::string Base64Encode(const std::vector<unsigned char>& bytes) {
    // Four characters for each started group of three bytes, plus one for the terminator
    // EVP_EncodeBlock writes. 28 bytes need 4 * 10 + 1 = 41, and the resize below leaves 40.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

bool Base64Decode(const std::string& text, std::vector<unsigned char>& bytes) {
    // Refusing empty text also keeps the look at the last two characters below within bounds.
    if (text.empty() || text.size() % 4 != 0) return false;
    bytes.assign(text.size() / 4 * 3, 0);
    const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) return false;
    size_t size = static_cast<size_t>(n);
    // The decoder counts the padding as zero bytes.
    if (text[text.size() - 1] == '=') --size;
    // For "YQ==" the decoder reports 3 bytes; the two padding characters bring that down to the 1
    // real byte.
    if (text[text.size() - 2] == '=') --size;
    bytes.resize(size);
    return true;
}

// Lets unique_ptr free the context on each way out, including when a step of the cipher chain
// fails.
struct CipherFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

const unsigned char* Aad() {
    // The marker is fed in as additional authenticated data: it is not encrypted, but the tag
    // covers it. Changing the marker text therefore makes existing forms fail, even if their
    // prefix is edited to match.
    return reinterpret_cast<const unsigned char*>(kProtectedMarker);
}
int AadSize() {
    return static_cast<int>(std::strlen(kProtectedMarker));
}

} // namespace

bool IsProtectedText(const std::string& stored) {
    // compare clamps the length to the string, so a text shorter than the marker is simply
    // unequal.
    return stored.compare(0, std::strlen(kProtectedMarker), kProtectedMarker) == 0;
}

std::string ProtectionKeyPath() {
    const std::string dir = ConfigDir();
    return dir.empty() ? std::string() : dir + "/secret.key";
}

bool ProtectText(const std::string& clear, std::string& out) {
    out.clear();
    Key key;
    KeyGuard guard{key};
    if (!GetKey(key)) return false;
    // One buffer holds the three parts in the order UnprotectText expects. A 5-byte text takes 12
    // + 5 + 16 = 33 bytes, which become 44 Base64 characters after the marker.
    std::vector<unsigned char> packed(kNonceBytes + clear.size() + kTagBytes, 0);
    unsigned char* nonce = packed.data();
    unsigned char* body = nonce + kNonceBytes;
    unsigned char* tag = body + clear.size();
    // GCM loses its protection when a nonce repeats under the same key, so each call draws a new
    // one. It also makes equal texts give different forms.
    if (RAND_bytes(nonce, static_cast<int>(kNonceBytes)) != 1) return false;
    Cipher c(EVP_CIPHER_CTX_new());
    int n = 0;
    // The order is fixed: cipher, nonce length, key and nonce, marker (null output means
    // additional data), body, final, and the tag only after the final step. The first failure
    // stops the chain.
    const bool ok =
        c && EVP_EncryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr) == 1 &&
        EVP_EncryptInit_ex(c.get(), nullptr, nullptr, key.data(), nonce) == 1 &&
        EVP_EncryptUpdate(c.get(), nullptr, &n, Aad(), AadSize()) == 1 &&
        EVP_EncryptUpdate(c.get(), body, &n, reinterpret_cast<const unsigned char*>(clear.data()),
                          static_cast<int>(clear.size())) == 1 &&
        EVP_EncryptFinal_ex(c.get(), body + n, &n) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes), tag) == 1;
    if (!ok) return false;
    out = std::string(kProtectedMarker) + Base64Encode(packed);
    return true;
}

bool UnprotectText(const std::string& stored, std::string& clear) {
    clear.clear();
    if (!IsProtectedText(stored)) return false;
    std::vector<unsigned char> packed;
    // Without the minimum of 28 bytes the bodySize subtraction below would wrap around.
    if (!Base64Decode(stored.substr(std::strlen(kProtectedMarker)), packed) ||
        packed.size() < kNonceBytes + kTagBytes)
        return false;
    Key key;
    KeyGuard guard{key};
    bool missing = false;
    // Unprotecting never makes a key: without one nothing made before can be read.
    const std::string path = ProtectionKeyPath();
    if (path.empty() || !LoadKey(path, key, missing)) return false;
    const size_t bodySize = packed.size() - kNonceBytes - kTagBytes;
    unsigned char* nonce = packed.data();
    unsigned char* body = nonce + kNonceBytes;
    unsigned char* tag = body + bodySize;
    // The spare byte keeps the output pointer non-null for an empty body; a null output would make
    // EVP_DecryptUpdate take the input as additional data.
    std::vector<unsigned char> plain(bodySize + 1, 0);
    Cipher c(EVP_CIPHER_CTX_new());
    int n = 0, total = 0;
    bool ok =
        c && EVP_DecryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr) == 1 &&
        EVP_DecryptInit_ex(c.get(), nullptr, nullptr, key.data(), nonce) == 1 &&
        EVP_DecryptUpdate(c.get(), nullptr, &n, Aad(), AadSize()) == 1 &&
        EVP_DecryptUpdate(c.get(), plain.data(), &n, body, static_cast<int>(bodySize)) == 1;
    total = n;
    // The expected tag has to be set before the final step, which compares it. Until that succeeds
    // the decrypted bytes are unverified, so clear is assigned only afterwards.
    ok = ok && EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag) == 1 &&
         EVP_DecryptFinal_ex(c.get(), plain.data() + total, &n) == 1;
    if (ok) clear.assign(reinterpret_cast<const char*>(plain.data()), static_cast<size_t>(total + n));
    // Wiped on failure too, since the buffer may hold decrypted bytes even when the tag does not
    // match.
    OPENSSL_cleanse(plain.data(), plain.size());
    return ok;
}

} // namespace platform
