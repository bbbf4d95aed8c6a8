#pragma once
// TVXFile: a whole file carried inside a record, its name and its contents in memory.

#include "VXString.h"

#include <memory>

class TStream;
class TMemoryStream;

class TVXFile {
public:
    TVXFile();
    // Like LoadFile(path).
    explicit TVXFile(const TVXString& path);
    // The other's name and all its contents, whatever its position.
    TVXFile(const TVXFile& other);
    TVXFile& operator=(const TVXFile& other);
    ~TVXFile();

    // u32 name length, the name; only with a name: u32 contents size, the contents. A file without
    // a name is thus stored as four zero bytes, whatever its contents.
    void Write(TStream* stream) const;
    // A stored length beyond the bytes left raises the stream's read error before anything is
    // allocated; after any failure the file is empty.
    void Read(TStream* stream);

    void Clear();
    void ClearContents();
    // A missing file leaves the file empty and reports nothing.
    void LoadFile(const TVXString& path);
    // Empty contents write nothing. Otherwise a new file beside path is written, flushed and renamed
    // over path, so that a failure never leaves a half-written file behind.
    void SaveFile(const TVXString& path) const;

    // The contents rewound to 0, still owned by the file.
    TMemoryStream* GetFile() const;
    // The file name without its folder.
    const TVXString& GetName() const { return name_; }
    void ChangeName(const TVXString& name) { name_ = name; }
    // 40 upper-case hexadecimal digits of the SHA-1 digest of the contents.
    TVXString GetSHA1Hash() const;

private:
    std::unique_ptr<TMemoryStream> contents_;
    TVXString name_;
};
