#pragma once
// The signed package for the savings bank's system: the zip archive that is built beside its target,
// and the signing of its members, which the cadastre module installs.

#include "VXString.h"

#include <cstddef>
#include <functional>
#include <memory>

class TMemoryStream;
struct zip;

// A zip archive being built as a temporary file beside its target; entries are stored under their
// bare file names. Commit puts it over the target only when complete; an archive that is not
// committed is removed and the target is left as it was.
class TBankPackage {
public:
    TBankPackage() = default;
    ~TBankPackage();
    TBankPackage(const TBankPackage&) = delete;
    TBankPackage& operator=(const TBankPackage&) = delete;

    // False with Error() set when the temporary archive cannot be made.
    bool Create(const TVXString& target);
    // The entry's name is the last path component of name. False with Error() set on failure.
    bool AddBytes(const TVXString& name, const void* data, size_t size);
    bool AddFile(const TVXString& path);
    bool Commit();
    void Discard();
    const TVXString& Target() const { return target_; }
    const TVXString& Error() const { return error_; }

private:
    bool Fail(const TVXString& text);
    zip* archive_ = nullptr;
    TVXString target_, temporary_, error_;
};

// The detached signature of the data, null when signing failed.
using TSignDataHook = std::function<std::unique_ptr<TMemoryStream>(TMemoryStream& data)>;
TSignDataHook& SignDataHook();
// Null while no signing is installed.
std::unique_ptr<TMemoryStream> SignData(TMemoryStream& data);

// What the valuer is told when a member of the package could not be signed.
TVXString SignatureFailureText();
