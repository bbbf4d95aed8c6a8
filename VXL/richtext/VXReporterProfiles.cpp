// The report generator's output profiles: building the set from its files, writing it back,
// choosing the current profile and handing the template loader the chosen variant's text.

#include "SouborProfilu.h"
#include "VXBasic.h"
#include "VXFiles.h"
#include "VXMessageBox.h"
#include "VXPath.h"
#include "VXReporter.h"
#include "VXStream.h"

#include "FileWrite.h"

#include <cerrno>
#include <cstring>

namespace {

// Tells the two stream layouts apart by their first number: this value or more means a marker,
// anything less an older stream.
constexpr uint32_t kFormatMarker = 0x01000000;

// Writes the lowest byte first whatever the machine's own order, which is the order OpenLayer
// reads back. The marker becomes the bytes 0, 0, 0, 1.
void WriteU32(TStream& stream, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    stream.WriteBuffer(b, 4);
}

// Reads the marker and leaves the stream where the layer's reader starts: after a marker, or at
// the start of an older stream, which has none.
bool OpenLayer(TStream& stream) {
    uint8_t b[4];
    stream.ReadBuffer(b, 4);
    const uint32_t first = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    if (first >= kFormatMarker) return true;
    // The number read was already part of the older data, so its reader has to see it again.
    stream.SetPosition(0);
    return false;
}

// Turns an errno value into a message for the user: no right to write, no space left, or a general
// failure.
TVXString WriteFailure(const std::string& path, int error) {
    const TVXString shown = FromNativePath(path);
    if (error == EACCES || error == EPERM || error == EROFS)
        return "Do složky "_vx + GetDir(shown.c_str()) + " nelze zapisovat (soubor "_vx + shown + ").";
    if (error == ENOSPC || error == EDQUOT) return "Na disku není místo pro soubor "_vx + shown + ".";
    return "Soubor "_vx + shown + " nelze zapsat."_vx;
}

} // namespace

// A file name that was set wins; otherwise the file is looked for beside the program.
TVXString TVXReporter::SystemProfilePath() const {
    return ProfileFileName.IsEmpty() ? GetExeDir() + "sysprof.dat" : ProfileFileName;
}

TVXString TVXReporter::SystemVariantPath() const {
    return VariantFileName.IsEmpty() ? GetExeDir() + "sysvar.rtf" : VariantFileName;
}

// The system layer is read first and the user layer added to the same set. Each has its own try
// block, so a failure in one does not stop the other, and a set exists afterwards even if nothing
// could be read.
void TVXReporter::InitProfiles(bool skipUserLayer, bool withoutTexts) {
    profiles_.reset();
    profiles_ = std::make_unique<TSouborProfilu>();
    try {
        TFileStream stream(SystemProfilePath(), fmOpenRead | fmShareDenyWrite);
        if (OpenLayer(stream))
            profiles_->readDefaultFromStream(stream, SystemVariantPath(), withoutTexts);
        else
            profiles_->readDefaultFromStreamOld(stream, SystemVariantPath(), withoutTexts);
    } catch (...) {
    }
    // The user layer is optional, so a missing file is no error.
    if (skipUserLayer || UserProfileFileName.IsEmpty() || !FileExist(UserProfileFileName)) return;
    try {
        TFileStream stream(UserProfileFileName, fmOpenRead | fmShareDenyWrite);
        if (OpenLayer(stream))
            profiles_->readUserFromStream(stream, UserVariantFileName, withoutTexts);
        else
            profiles_->readUserFromStreamOld(stream, UserVariantFileName, withoutTexts);
    } catch (...) {
    }
}

// Returns false with the cause in reason, which may be null. Both files are prepared in memory
// first, so nothing on disk changes if a check or the writing of the set fails.
bool TVXReporter::SaveProfiles(bool systemLayer, TVXString* reason) {
    auto refuse = [reason](const TVXString& text) {
        if (reason) *reason = text;
        return false;
    };
    if (!profiles_) return refuse("Profily výstupních šablon nejsou načteny."_vx);
    for (int i = 0; i < profiles_->Varianty.Count(); ++i) {
        // The comparison picks the variants of the layer being saved: user ones when systemLayer
        // is false, the others when it is true. One without its text in memory stops the save.
        const TVariantaSablony* v = profiles_->Varianty.Items(i);
        if (v->User != systemLayer && !v->Text)
            return refuse("Profily byly načteny bez textů variant šablon, zápisem by se texty ztratily."_vx);
    }
    const TVXString streamPath = systemLayer ? SystemProfilePath() : UserProfileFileName;
    const TVXString textPath = systemLayer ? SystemVariantPath() : UserVariantFileName;
    // Only the user layer can fail here, since the system paths fall back to default names.
    if (streamPath.IsEmpty() || textPath.IsEmpty())
        return refuse("Není zadán soubor uživatelských profilů výstupních šablon."_vx);

    TMemoryStream stream, texts;
    WriteU32(stream, kFormatMarker);
    if (systemLayer)
        profiles_->writeDefaultToStream(stream, texts);
    else
        profiles_->writeUserToStream(stream, texts);

    // The texts go first: the stream names places in them.
    const platform::FileContents textFile{platform::ReplacedFile(NativePath(textPath)), texts.Memory(),
                                          texts.Bytes().size()};
    const platform::FileContents streamFile{platform::ReplacedFile(NativePath(streamPath)), stream.Memory(),
                                            stream.Bytes().size()};
    std::string failed;
    // errno has to be read right after the failed call. The two streams must live until the call
    // returns, as the contents refer to their memory.
    if (!platform::ReplaceTogether(textFile, streamFile, failed)) return refuse(WriteFailure(failed, errno));
    return true;
}

void TVXReporter::DeleteProfiles() {
    // Afterwards SaveProfiles refuses and dejRtfVarianty returns null until InitProfiles is called
    // again. The current profile's id is not reset.
    profiles_.reset();
}

// An id that is not in the set, or any id while no set is loaded, shows a warning and sets the
// current profile to 0.
void TVXReporter::SetIdProfilu(int32_t id) {
    if (profiles_ && profiles_->Profily.Find(id)) {
        IdAktualnihoProfilu = id;
        return;
    }
    VXMessageBox("Zvolen chybný profil výstupních šablon!"_vx, "Upozornění!"_vx, MB_OK | MB_ICONWARNING);
    IdAktualnihoProfilu = 0;
}

// The caller owns the table and gives it back to DestroyProfilesSelItem. Without profiles it holds
// just the end row.
SelItem* TVXReporter::CreateProfilesSelItem() const {
    // The rows follow the list itself, whatever the counters say.
    const int count = profiles_ ? profiles_->Profily.Count() : 0;
    auto* table = new SelItem[static_cast<size_t>(count) + 1];
    for (int i = 0; i < count; ++i) {
        const TProfil* p = profiles_->Profily.Items(i);
        // Two bytes more than the name, for the leading blank and the closing zero: "Abc" takes 5.
        auto* caption = new char[p->Name.Length() + 2];
        caption[0] = ' ';
        std::memcpy(caption + 1, p->Name.c_str(), p->Name.Length());
        caption[p->Name.Length() + 1] = 0;
        table[i] = SelItem{p->Id, caption, nullptr, static_cast<uint16_t>(p->User ? 1 : 0)};
    }
    table[count] = SelItem{SEL_END, nullptr, nullptr, 0};
    return table;
}

// Relies on the end row to know where the captions stop. Null is accepted.
void TVXReporter::DestroyProfilesSelItem(SelItem* table) {
    if (!table) return;
    for (SelItem* row = table; row->value != SEL_END; ++row)
        delete[] row->caption;
    delete[] table;
}

// Goes from the current profile through the template's exact name and the profile's choice to the
// variant. A gap anywhere, or a choice of -1, gives null. The stream returned is a copy that the
// caller owns, set to its start.
std::unique_ptr<TMemoryStream> TVXReporter::dejRtfVarianty(const char* templateName) const {
    if (!profiles_) return nullptr;
    const TProfil* profile = profiles_->Profily.Find(IdAktualnihoProfilu);
    if (!profile) return nullptr;
    const TSablona* t = profiles_->Sablony.FindExact(templateName);
    if (!t) return nullptr;
    const auto choice = profile->Choices.find(t->Id);
    if (choice == profile->Choices.end() || choice->second == -1) return nullptr;
    const TVariantaSablony* v = profiles_->Varianty.Find(choice->second);
    if (!v) return nullptr;
    auto copy = std::make_unique<TMemoryStream>();
    // The text is in memory unless the set was loaded without texts; then it is read from the file
    // of the variant's layer.
    if (v->Text) {
        if (!v->Text->Bytes().empty())
            copy->WriteBuffer(v->Text->Memory(), static_cast<int64_t>(v->Text->Bytes().size()));
        copy->SetPosition(0);
        return copy;
    }
    try {
        TFileStream file(v->User ? UserVariantFileName : SystemVariantPath(), fmOpenRead | fmShareDenyWrite);
        // Added in 64 bits so that a large offset and length cannot overflow. A file too short for
        // the text gives null, not a part of it.
        if (int64_t(v->TextOffset) + int64_t(v->TextLength) > file.GetSize()) return nullptr;
        file.SetPosition(v->TextOffset);
        // A length of 0 is valid and gives an empty stream, not null.
        if (v->TextLength > 0) copy->CopyFrom(file, v->TextLength);
        if (copy->GetSize() != int64_t(v->TextLength)) return nullptr;
        copy->SetPosition(0);
        return copy;
    } catch (...) {
        return nullptr;
    }
}
