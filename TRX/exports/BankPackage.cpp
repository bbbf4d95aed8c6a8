#include "BankPackage.h"

#include "VXFiles.h"
#include "VXPath.h"
#include "VXStream.h"

#include <zip.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

TVXString ZipErrorText(zip_error_t* error) {
    return TVXString(zip_error_strerror(error));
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
    // A name of our own beside the target, made exclusively so that nothing of another is reused.
    std::string pattern = NativePath(target) + ".XXXXXX";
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
    const TVXString entry = GetName(name);
    // The archive keeps its own copy: the caller's bytes may go before the archive is written.
    void* copy = size ? std::malloc(size) : nullptr;
    if (size && !copy) return Fail("Nedostatek paměti."_vx);
    if (size) std::memcpy(copy, data, size);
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
        error_ = TVXString(std::strerror(errno));
        ::unlink(NativePath(temporary_).c_str());
        temporary_ = TVXString();
        return false;
    }
    temporary_ = TVXString();
    return true;
}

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
    static TSignDataHook hook;
    return hook;
}

std::unique_ptr<TMemoryStream> SignData(TMemoryStream& data) {
    if (!SignDataHook()) return nullptr;
    return SignDataHook()(data);
}

TVXString SignatureFailureText() {
    return "Výstup se nepodařilo dokončit, kvůli problémům s elektronickým podpisem.\r\nZkontrolujte, "
           "prosím, "
           "zda máte certifikát z klíčenky zaregistrovaný ve Windows zda je klíčenka správně zasunuta v USB "
           "portu."_vx;
}
