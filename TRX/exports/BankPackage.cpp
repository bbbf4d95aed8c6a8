/*
 * Builds a zip package under a temporary name in the target's folder and renames it over the
 * target once libzip has written it. Create opens the archive, AddBytes and AddFile fill it, and
 * Commit or Discard ends it; a null archive_ is what makes the adding and committing calls refuse.
 * A non-empty temporary_ means that a file of ours may still need deleting. Signing goes through
 * one program-wide hook that the class itself does not use.
 */
#include "BankPackage.h"

#include "VXFiles.h"
#include "VXPath.h"
#include "VXStream.h"

#include <zip.h>

#include <dirent.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

TVXString ZipErrorText(zip_error_t* error) {
    return TVXString(zip_error_strerror(error));
}

// The files that saves of packages killed before their end left in the target's folder: ours
// ("<name><ext>.XXXXXX") and libzip's beside it ("<name><ext>.XXXXXX.XXXXXX"), for any package
// name with the target's extension.
void RemoveLeftParts(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    const std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1);
    const size_t dot = base.rfind('.');
    if (dot == std::string::npos || dot == 0) return;
    const std::string extension = base.substr(dot) + ".";
    const auto randomPart = [](const std::string& name, size_t at) {
        if (name.size() < at + 6) return false;
        for (size_t i = at; i < at + 6; ++i)
            if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
        return true;
    };
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return;
    std::vector<std::string> left;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        const size_t at = name.rfind(extension);
        if (at == std::string::npos || at == 0) continue;
        // For the extension ".zip." the name "b.zip.Ab12Cd" gives at 1 and first 6; its length 12
        // is first + 6, so it is ours. "b.zip.Ab12Cd.x9Y8z7" has length 19, which is first + 13,
        // and a dot at index 12, so it is libzip's.
        const size_t first = at + extension.size();
        const bool ours = name.size() == first + 6 && randomPart(name, first);
        const bool libzips = name.size() == first + 13 && randomPart(name, first) && name[first + 6] == '.' &&
                             randomPart(name, first + 7);
        if (ours || libzips) left.push_back(dir + "/" + name);
    }
    ::closedir(folder);
    // Deleting waits until the folder is closed, so that its entries do not change while readdir
    // walks them.
    for (const std::string& file : left)
        ::unlink(file.c_str());
}

} // namespace

// ---- the package ---------------------------------------------------------------------------

TBankPackage::~TBankPackage() {
    Discard();
}

bool TBankPackage::Fail(const TVXString& text) {
    error_ = text;
    return false;
}

bool TBankPackage::Create(const TVXString& target) {
    Discard();
    target_ = target;
    error_ = TVXString();
    RemoveLeftParts(NativePath(target));
    // A name of our own beside the target, made exclusively so that nothing of another is reused.
    std::string pattern = NativePath(target) + ".XXXXXX";
    // mkstemp writes the chosen name into pattern, so the lines below work with the real path; the
    // descriptor is closed because libzip opens the file by name.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return Fail(TVXString(std::strerror(errno)));
    ::close(fd);
    temporary_ = FromNativePath(pattern);
    int code = 0;
    archive_ = zip_open(pattern.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive_) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const TVXString text = ZipErrorText(&error);
        zip_error_fini(&error);
        ::unlink(pattern.c_str());
        temporary_ = TVXString();
        return Fail(text);
    }
    return true;
}

bool TBankPackage::AddBytes(const TVXString& name, const void* data, size_t size) {
    if (!archive_) return Fail("Archiv není otevřen."_vx);
    // "x/a.xml" and "y/a.xml" meet in one entry, where the later bytes replace the earlier.
    const TVXString entry = GetName(name);
    // The archive keeps its own copy: the caller's bytes may go before the archive is written.
    void* copy = size ? std::malloc(size) : nullptr;
    if (size && !copy) return Fail("Nedostatek paměti."_vx);
    if (size) std::memcpy(copy, data, size);
    // The last argument makes libzip release the copy with free, hence malloc above. Until this
    // call succeeds the copy is ours; then it belongs to the source, and a successful zip_file_add
    // passes the source to the archive. Each failure branch frees just what is still ours.
    zip_source_t* source = zip_source_buffer(archive_, copy, size, 1);
    if (!source) {
        std::free(copy);
        return Fail(TVXString(zip_strerror(archive_)));
    }
    // Entry names are kept as the bank's system reads them: cp1250, no path.
    if (zip_file_add(archive_, entry.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_RAW) < 0) {
        zip_source_free(source);
        return Fail(TVXString(zip_strerror(archive_)));
    }
    return true;
}

bool TBankPackage::AddFile(const TVXString& path) {
    TFileStream* file = nullptr;
    try {
        file = new TFileStream(path, fmOpenRead);
    } catch (const std::exception&) {
        return Fail("Soubor nelze přečíst: "_vx + path);
    }
    std::unique_ptr<TFileStream> owned(file);
    std::vector<uint8_t> bytes(static_cast<size_t>(owned->GetSize()));
    if (!bytes.empty()) owned->ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return AddBytes(GetName(path), bytes.data(), bytes.size());
}

bool TBankPackage::Commit() {
    if (!archive_) return Fail("Archiv není otevřen."_vx);
    zip* archive = archive_;
    // Cleared first: zip_close frees the handle on success and the failure branch discards it, so
    // a later Discard must not find it again.
    archive_ = nullptr;
    if (zip_close(archive) != 0) {
        error_ = TVXString(zip_strerror(archive));
        zip_discard(archive);
        ::unlink(NativePath(temporary_).c_str());
        temporary_ = TVXString();
        return false;
    }
    // An archive without entries is not written by libzip: the package is never empty, but the
    // rename must not report a missing file as success either.
    if (std::rename(NativePath(temporary_).c_str(), NativePath(target_).c_str()) != 0) {
        // errno is read before unlink, which could overwrite it.
        error_ = TVXString(std::strerror(errno));
        ::unlink(NativePath(temporary_).c_str());
        temporary_ = TVXString();
        return false;
    }
    temporary_ = TVXString();
    return true;
}

// May be called repeatedly, since both members are reset; Create and the destructor rely on that.
// zip_discard writes nothing, so the file made by mkstemp is left to delete here. error_ is kept.
void TBankPackage::Discard() {
    if (archive_) {
        zip_discard(archive_);
        archive_ = nullptr;
    }
    if (!temporary_.IsEmpty()) {
        ::unlink(NativePath(temporary_).c_str());
        temporary_ = TVXString();
    }
}

// ---- signing -------------------------------------------------------------------------------

TSignDataHook& SignDataHook() {
    // Built on first use, so a hook can be installed even from a static initialiser.
    static TSignDataHook hook;
    return hook;
}

std::unique_ptr<TMemoryStream> SignData(TMemoryStream& data) {
    // Calling an empty std::function would throw, hence the test.
    if (!SignDataHook()) return nullptr;
    return SignDataHook()(data);
}

TVXString SignatureFailureText() {
    return "Výstup se nepodařilo dokončit, kvůli problémům s elektronickým podpisem.\r\nZkontrolujte, "
           "prosím, "
           "zda máte certifikát z klíčenky zaregistrovaný ve Windows zda je klíčenka správně zasunuta v USB "
           "portu."_vx;
}
