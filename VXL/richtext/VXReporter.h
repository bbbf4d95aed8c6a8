#pragma once
// TVXReporter: the report generator. It holds the data stack on which the caller puts its data
// objects, the conditions, functions and loop functions that the program registers, the index
// mask of outline numbers, and the decoder of the commands that templates write as hidden text.

#include "BookMarkItem.h"
#include "DataStack.h"
#include "VXReportFormat.h"
#include "VXString.h"

#include <QString>
#include <QTextCharFormat>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TMemoryStream;
class TSouborProfilu;
class TVXRichTextCore;

// One loaded template: its text lies in the template store from Start for Length positions (up to
// just after its endtemplate marker).
struct TTemplateItem {
    TVXString Name;
    int32_t Start = 0;
    int32_t Length = 0;
};
class TVXDataObject;
class TVXFile;
class TWPRtfStorage;
struct SelItem;

class TVXReporter {
public:
    TVXReporter();
    TVXReporter(const TVXReporter&) = delete;
    TVXReporter& operator=(const TVXReporter&) = delete;
    ~TVXReporter();

    // Pushes a data object; the caller keeps it alive until its entry leaves the stack.
    void InsertDataObj(TVXDataObject* obj);

    // Registration keeps a copy of the name; a null name or function registers nothing. A look-up
    // finds the first registration of a name, compared exactly.
    void InsertFuncFce(TFuncFce fce, const char* name);
    void InsertIfFce(TIfFce fce, const char* name);
    void InsertForFce(TForFce fce, const char* name);
    TFuncFce FindFuncFce(const char* name) const;
    TIfFce FindIfFce(const char* name) const;
    TForFce FindForFce(const char* name) const;

    TDataStack& GetDataStack() { return dataStack_; }

    // Groups of four characters, one for each name of an index reference: the number's format
    // (1 decimal, a and A letter labels, X none), n for a group used only for the last name, the
    // character after the number when more names follow, and the one after the last name.
    void SetIndexMask(const char* mask);
    const TVXString& GetIndexMask() const { return indexMask_; }
    // Appends the outline number of a comma-separated list of names to out.
    void GetIndexResult(TVXString& out, const char* names);

    // Decodes the command at the front of text (a hidden run) and removes the characters it takes,
    // whose number it reports. Null, with nothing taken, for an empty text or when the front is no
    // command.
    static std::unique_ptr<TBookMarkItem> DecodeCommand(TVXString& text, uint32_t& taken);
    // A word from pos: blanks skipped, then everything up to the end or one of , ] ( ) |.
    static std::unique_ptr<TVXString> _GetString(const TVXString& text, uint32_t& pos);
    // The format letters of a field from pos into the command's variant, number and unit word.
    static void _DecodeFieldFlag(const TVXString& text, uint32_t& pos, TBookMarkItem& command);

    // Template errors are never shown to the user: their texts are collected here (and written
    // to the standard error output in a debug build).
    void Diagnose(const TVXString& text);
    const std::vector<TVXString>& Diagnostics() const { return diagnostics_; }
    void ClearDiagnostics() { diagnostics_.clear(); }
    // Hidden text that is no command: the rest of the run, its line in the template and the
    // template's name.
    static TVXString UnknownCommandText(const TVXString& rest, int32_t line, const char* templateName);
    // A name that nothing answers, for the command kinds field, suffix, check, if, func and include.
    static TVXString NotFoundText(uint8_t kind, const char* name);
    // Includes nested deeper than this are not made (a template including itself would never end).
    static constexpr uint32_t kMaxIncludeDepth = 64;
    static TVXString IncludeTooDeepText(const char* name);

    // ---- output profiles ----
    // Empty system names mean the program folder's "sysprof.dat" and "sysvar.rtf"; an empty user
    // profile name means the user layer is not read.
    TVXString ProfileFileName;
    TVXString UserProfileFileName;
    TVXString VariantFileName;
    TVXString UserVariantFileName;
    // 0 names no profile.
    int32_t IdAktualnihoProfilu = 0;

    // Builds the set anew from the files; missing or damaged files give an empty or partly filled
    // set, without a message.
    void InitProfiles(bool skipUserLayer, bool withoutTexts);
    // Writes one layer's stream and variant text file beside the old ones and renames them over
    // together. False, with the old files whole and the reason in Czech, when the set is missing,
    // a variant of the layer has no text in memory or the files cannot be written. Shows nothing.
    bool SaveProfiles(bool systemLayer, TVXString* reason = nullptr);
    void DeleteProfiles();
    // An unknown identifier (or no set) is told to the user and leaves no current profile.
    void SetIdProfilu(int32_t id);
    // One row per profile in name order (value the identifier, caption " " + name, image 0 for a
    // system and 1 for a user profile), then the end row. Freed with DestroyProfilesSelItem.
    SelItem* CreateProfilesSelItem() const;
    static void DestroyProfilesSelItem(SelItem* table);
    // A copy of the text of the current profile's variant of that template; null when there is none.
    std::unique_ptr<TMemoryStream> dejRtfVarianty(const char* templateName) const;
    // The set the profile manager edits in place; null when absent.
    TSouborProfilu* GetSouborProfilu() const { return profiles_.get(); }

    TVXString SystemProfilePath() const;
    TVXString SystemVariantPath() const;
    // Replaces the set (tests and the profile manager build one in memory).
    void SetSouborProfilu(std::unique_ptr<TSouborProfilu> set);

    // ---- templates ----
    // The loaded template named by the file-name part of name, loaded first when needed; null when
    // it cannot be loaded. A damaged style sheet raises EVXException.
    TTemplateItem* InsertTemplate(const char* name);
    // The loaded template of exactly that name, or null.
    TTemplateItem* GetTemplateDesc(const char* name) const;
    // Appends the template to the store and turns its hidden runs into command markers. Null, with
    // the store as before, when it cannot be had or has no endtemplate.
    std::unique_ptr<TTemplateItem> LoadOneTemplate(const char* name);
    // The variant's RTF with its default paragraph style given a number of its own; null when
    // there is no such variant.
    std::unique_ptr<TMemoryStream> PreLoadTemplate(const char* name);
    // The style-sheet rewriting of PreLoadTemplate on an RTF text.
    static std::string PrepareTemplateStyles(const std::string& rtf, const char* name);
    void UpdateStyles(TMemoryStream& stream);
    TBookMarkItem* FindBMItem(uint32_t identifier) const;
    // Decoded commands, newest first.
    const std::vector<std::unique_ptr<TBookMarkItem>>& Commands() const { return commands_; }
    const std::vector<std::unique_ptr<TTemplateItem>>& Templates() const { return templates_; }
    uint32_t CommandCounter() const { return commandCounter_; }
    TVXRichTextCore& TemplateStore() { return *store_; }
    // Empties the template store, the output and value editors and forgets the loaded templates;
    // the decoded commands, the data stack and the registrations stay.
    void Clear();

    // ---- running templates ----
    // The finished report as RTF (position at its end); null while a run is going on, or when the
    // template cannot be had. The data stack is empty after a run that reached the template's end,
    // and after an exception, which passes on.
    std::unique_ptr<TMemoryStream> ProcessTemplates(const char* name);
    bool Busy() const { return busy_; }
    // Multiplication, division, decimal and group symbols and the whole-amount suffix.
    TNumberSymbols Symbols;
    // Fills a merge field of a rich value: sender, field name, data stack, the text and its look.
    using TMailMergeEvent = std::function<void(TVXReporter* sender, const QString& field, TDataStack* stack,
                                               QString& text, QTextCharFormat& attr)>;
    TMailMergeEvent MailMergeEvent;
    void MailMergeFce(const QString& field, QString& text, QTextCharFormat& attr);
    // Copies the store's text [from, to) to the output.
    void CopyText(int to, int from);
    void check_table_entrance();
    void InsertChar(char c);
    void InsertCharEx(char c, bool raised);
    void InsertCheckBox(bool ticked);
    void _NormalizeNumber(TVXString& text, bool noGrouping, bool) const {
        NormalizeNumber(text, noGrouping, Symbols);
    }
    void _NormalizeExpression(TVXString& text) const { NormalizeExpression(text, Symbols); }
    TVXRichTextCore& OutputEditor() { return *output_; }
    TVXRichTextCore& ResultEditor() { return *result_; }

private:
    struct TRun;
    // Acts on one command at pos; next is where the search for the next marker starts. True when
    // the main template has ended.
    bool Act(const TBookMarkItem& command, TRun& run);
    void InsertAtValuePlace(int pos, const QString& text);
    void InsertRichValue(const TWPRtfStorage& value);
    void InsertFileValue(int pos, const TVXFile& file);
    void TakeAttribute(int storePos);
    void FlushOutput();
    int EndOfTemplateAt(int pos) const;
    template <typename F> struct TNamedFce {
        TVXString Name;
        F Fce;
    };
    template <typename F> static void Register(std::vector<TNamedFce<F>>& list, F fce, const char* name);
    template <typename F> static F Find(const std::vector<TNamedFce<F>>& list, const char* name);

    TDataStack dataStack_;
    TVXString indexMask_;
    std::vector<TNamedFce<TIfFce>> ifFces_;
    std::vector<TNamedFce<TForFce>> forFces_;
    std::vector<TNamedFce<TFuncFce>> funcFces_;
    std::vector<TVXString> diagnostics_;
    std::unique_ptr<TSouborProfilu> profiles_;
    std::unique_ptr<TVXRichTextCore> store_;
    std::unique_ptr<TVXRichTextCore> output_;
    std::unique_ptr<TVXRichTextCore> value_;
    std::unique_ptr<TVXRichTextCore> result_;
    bool busy_ = false;
    QTextCharFormat currentAttr_;
    int storeAttrPos_ = 0;
    bool join_ = false;
    bool keepLast_ = false;
    bool inTable_ = false;
    int column_ = 0;
    int row_ = 0;
    uint32_t commandCounter_ = 1; // 0 is "no partner"
    std::vector<std::unique_ptr<TBookMarkItem>> commands_;
    std::vector<std::unique_ptr<TTemplateItem>> templates_;
};
