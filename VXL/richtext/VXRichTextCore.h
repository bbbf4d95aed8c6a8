#pragma once
// TVXRichTextCore: what the library's rich-text control does without a window, on one TWPRichText:
// style and font look-ups, loading with style sync, merge fields shown as names or values, headers
// and footers that end with an empty paragraph, the reset to the default font. The report
// generator runs several of these without widgets; the control owns one.

#include "VXRichTextCopy.h"
#include "WPRichText.h"

#include <QPointer>
#include <QString>
#include <QTextBlock>
#include <QTextTable>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QTextBlock;
class TDataStack;
class TStream;
class TVXStyleCollection;
class TWPParStyle;
class TWPRtfStorage;
class TWPStyleCollection;

enum TVXFieldViewMode : uint8_t { vmNames = 0, vmValues = 1 };
enum TVXResetFontInRTFMode : uint8_t { rfAllways = 0, rfAutomatic = 1, rfNever = 2 };

class TVXRichTextCore {
public:
    // The caller's merge-text provider: the text of a field in vmValues.
    using TMailMergeGetText =
        std::function<void(const QString& fieldName, QString& text, QTextCharFormat& attr)>;

    TVXRichTextCore();
    ~TVXRichTextCore();
    TVXRichTextCore(const TVXRichTextCore&) = delete;
    TVXRichTextCore& operator=(const TVXRichTextCore&) = delete;

    TWPRichText& Editor() { return editor_; }
    const TWPRichText& Editor() const { return editor_; }

    std::string RtfText() const { return editor_.RtfText(); }
    void SetRtfText(std::string_view rtf) { editor_.SetRtfText(rtf); }

    // Loading: the stream's rest is the text in TextLoadFormat. LoadFromStream then brings the
    // styles of the text and of the style collection in use into line; the others do not.
    bool LoadFromStream(TStream& stream);
    bool LoadFromStreamNoStyleSync(TStream& stream);
    bool LoadFromBuffer(const char* buffer, int64_t length);
    // The file in TextLoadFormat; an unreadable file raises EVXException.
    void LoadFromFile(const QString& fileName);
    // Inserts the file's text at the caret.
    void InsertFile(const QString& fileName);
    // Clears, then loads the file.
    void LoadFromFileWithClear(const QString& fileName);
    // The styles are synchronised by LoadFromStream alone; kept for the callers.
    void SyncStylesWithGlobalStyCol() {}
    // By TextSaveFormat ("AUTO" by the extension: ".htm"/".html" HTML, ".txt" ANSI, else RTF),
    // written beside the file and renamed over it; a failure raises EVXException and leaves the
    // old file.
    void SaveToFile(const QString& fileName) const;
    void SetSaveFormat(const QString& format) { editor_.TextSaveFormat = format; }
    void SetLoadFormat(const QString& format) { editor_.TextLoadFormat = format; }
    void SetInitialDir(const QString& dir) { InitialDir = dir; }
    QString InitialDir;

    // Styles: the global collection, or the own one (not owned).
    void SetUseGlobalStyCol(bool value) { UseGlobalStyCol = value; }
    bool UseGlobalStyCol = true;
    TWPStyleCollection* GetStyleCollection() const;
    void SetStyleCollection(TWPStyleCollection* collection) { ownStyles_ = collection; }
    // Adds the collection's styles that the text lacks to its style table (by name).
    void UpdateAll(TWPStyleCollection* collection);
    int GetFontNr(const QString& name) const { return editor_.Document().GetFontNr(name); }
    QString GetFontName(int nr) const { return editor_.Document().GetFontName(nr); }
    // -1 for an unknown name, an empty text for an unknown number.
    int GetStyleNrForName(const QString& name) const;
    QString GetStyleNameForNr(int nr) const;

    // The default font: from Globals with UseGlobalDefaultFont, else the own one.
    bool UseGlobalDefaultFont = true;
    QString DefaultFontName = QStringLiteral("Arial");
    double DefaultFontSize = 9;
    void TakeGlobalDefaultFont();
    TVXResetFontInRTFMode ResetFontInRTFMode = rfAutomatic;
    // Whole text in the default font, justified; caret at 0. Acts by ResetFontInRTFMode.
    void ResetToDefaultFont();

    // Merge fields.
    TVXFieldViewMode FieldViewMode() const { return viewMode_; }
    void SetFieldViewMode(TVXFieldViewMode mode);
    TMailMergeGetText OnMailMergeGetText;
    // Asked before each provider call; false means the owner is gone and no provider runs.
    std::function<bool()> ProviderAlive;
    // Every field shows its name ("name]") or its value; the caret and selection stay.
    void MergeAndScroll();
    void InputField(QChar opening, const QString& text, const QString& name) {
        editor_.InputField(opening, text, name);
    }
    // A field "[name]" at the caret whose "[" is hidden.
    void InsertFieldAtCP(const QString& name);
    void HideFieldDelimeters();
    void ShowFieldDelimeters();
    // The RTF as the fields show in vmValues, leaving the view as it is.
    std::string RtfTextAsValues() const;

    // Header or footer: null removes it; one empty paragraph is taken as it is; any other text gets
    // an empty paragraph appended.
    void AssignToHeader(const TWPRtfStorage* text);
    void AssignToFooter(const TWPRtfStorage* text);
    // The text with an empty paragraph appended, unless it is a single empty paragraph.
    static std::string WithClosingParagraph(const std::string& rtf);

    void ChangeAttrOfWord(const QString& word, const QTextCharFormat& attr, uint32_t kinds) {
        editor_.ChangeAttrOfWord(word, attr, kinds);
    }
    void NewTable(const QString& name, int32_t cols, int32_t rows, int32_t width) {
        editor_.NewTable(name, cols, rows, width);
    }
    void FootNoteInsert(QChar mark, int32_t number, const QString& text) {
        editor_.FootNoteInsert(mark, number, text);
    }

    // Styles applied to paragraphs (a paragraph is a block of the body) and to the selection; an
    // unknown name, no collection, no paragraph or an empty selection change nothing.
    void ApplyStyleToCurPar(const QString& name);
    void ApplyStyleToPar(const QString& name, const QTextBlock& par);
    void ApplyCurParStyle2UnstyledPars();
    // Font, size, bold, italic and underline of the style; a "Size" that is not a whole number
    // raises EVXException before any character changes.
    void ApplyStyleAttrToCurSel(const QString& name);
    void AssignAttrFromStyle(const TWPParStyle* style, const QTextBlock& par);
    // The style takes the paragraph's attributes of the chosen kinds (TWPStyleAttrKind bits).
    void AssignStyleFromPar(TWPParStyle* style, const QTextBlock& par, uint32_t kinds = ~0u) const;
    // In Czech words, all attributes or (relative) those that differ from the parent style.
    QString GetStyleDescription(const TWPParStyle* style, bool relative);

    // ---- text assembly: copying between cores without RTF ----
    TLocationInRichText GetLocation(int position) const;
    bool SetLocation(const TLocationInRichText& location);
    int GetCharCount(bool withBreaks) const;
    int GetParStart(const QTextBlock& paragraph) const { return paragraph.position(); }
    int GetCPPosition() const { return editor_.CPPosition(); }
    // This text's font number for a font of source (added when missing; 0 when the table is full).
    int VXGetFontNr(const TVXRichTextCore& source, int sourceNr);
    int VXGetFontNr(const QString& name);
    // The new paragraph after paragraph.
    QTextBlock AddParagraph(const QTextBlock& paragraph);
    // A soft line break closes the paragraph's last line when it holds text; the line to write into.
    int AddLine(const QTextBlock& paragraph);
    void CopyPar(const TVXRichTextCore& source, const QTextBlock& sourcePar, const QTextBlock& destPar);
    // Appends line sourceLine of sourcePar from start, at most remaining characters, to the end of
    // destPar; remaining is lowered by what was written.
    void CopyLine(const TVXRichTextCore& source, const QTextBlock& sourcePar, int sourceLine, int start,
                  const QTextBlock& destPar, int& remaining);
    // Appends the source's characters from from up to (not including) to. The references survive
    // from one call to the next.
    void CopyFrom(const TVXRichTextCore& source, int from, int to, bool& inTable, int& column, int& row,
                  bool& join, bool& keepLast);
    // A value inserted at a place of a source table goes into the output's cell for it: the caret
    // moves there, a new row starting when the place's column is not right of the last one.
    void EnterCellOf(const TVXRichTextCore& source, int position, bool& inTable, int& column, int& row);
    // All of the source as lines of the last paragraph, a soft line break between paragraphs.
    void AppendTextIgnoreTables(const TVXRichTextCore& source);
    // text at the caret in attr; the x of "{\super x}" is raised. With source, a caret at a paragraph's
    // start gives that paragraph the formatting of the source's current paragraph.
    void InsertTextAtCP(const QString& text, const QTextCharFormat& attr, const TVXRichTextCore* source);
    // Removes insert points and puts the pending pictures in their places.
    void PostProcess();
    // The next footnote character from position: its command identifier (kNoCommand when its text
    // is no code) and position; false, with position at the end, when there is none.
    bool FootnoteFindNext(uint32_t& number, int& position);

    // The template processor's data stack, which answers picture placeholders (not owned).
    TDataStack* DataStack = nullptr;
    const std::vector<TVXPendingObject>& PendingObjects() const { return pending_; }
    int32_t DestinationTable() const { return destTable_; }

private:
    void CopyChars(const TVXRichTextCore& source, const QTextBlock& sourcePar, int start, int count,
                   QTextCursor& dest);
    // Puts dest where the copy of source paragraph sp goes: a new paragraph, or the output table's
    // cell for sp's cell, the table made when sp enters one.
    void PlaceFor(const QTextBlock& sp, QTextCursor& dest, bool newParagraph);
    // The font table entry for a family that a copied format names.
    void TakeFont(const TVXRichTextCore& source, const QString& family);
    bool ResolvePlaceholder(const QTextCharFormat& placeholder, TVXPendingObject& object) const;
    void MergeAs(TWPRichText& editor, TVXFieldViewMode mode) const;
    bool LoadBytes(std::string_view bytes);

    // The fragments of a paragraph of this text with where each ends, kept until the text changes:
    // a template's long paragraphs are searched again and again while a report is made.
    struct TFragmentIndex {
        std::vector<QTextFragment> Fragments;
        std::vector<int> Ends;
        std::vector<int8_t> Footnote; // -1: not asked yet
    };
    TFragmentIndex& FragmentsOf(const QTextBlock& block) const;
    // The first fragment of the index that ends after position.
    static size_t FirstEndingAfter(const TFragmentIndex& index, int position);

    TWPRichText editor_;
    TVXFieldViewMode viewMode_ = vmNames;
    TWPStyleCollection* ownStyles_ = nullptr;
    std::vector<TVXPendingObject> pending_;
    int32_t destTable_ = 0;
    int objectCounter_ = 0;
    QPointer<QTextTable> outTable_;
    int outRow_ = 0;
    bool* inTable_ = nullptr;
    int* column_ = nullptr;
    int* row_ = nullptr;
    bool* join_ = nullptr;
    bool* keepLast_ = nullptr;
    mutable std::map<int, TFragmentIndex> fragmentIndex_; // by the paragraph's position
    mutable QPointer<QTextDocument> indexedDoc_;
    mutable QMetaObject::Connection indexWatch_;
    std::shared_ptr<bool> indexStale_ = std::make_shared<bool>(true);
};
