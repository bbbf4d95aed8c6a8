#pragma once
// TWPRichText: the rich-text editor without a window. A TRichDocument with a caret and selection,
// the current attribute, load and save by format name, merge fields, headers and footers, view
// options, layout mode and zoom. The body's own undo stack is the editor's undo; a merge of the
// fields is one step of it.

#include "RichDocument.h"

#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TWPRtfStorage;

// View options (a set of bits).
enum TWPViewOption : uint32_t {
    wpShowInvisibleText = 1u << 0, // hidden characters show (dotted)
    wpShowCR = 1u << 1,            // paragraph ends and line breaks show as marks
    wpGrayTables = 1u << 2,
    wpShowGridlines = 1u << 3,
    wpShowFF = 1u << 4,
    wpShowNL = 1u << 5,
    wpShowSPC = 1u << 6,
    wpShowHardSPC = 1u << 7,
    wpShowTAB = 1u << 8,
};

// Page gap: pages one after another; shown here as the normal layout.
enum TWPLayoutMode : uint8_t { wplayNormal = 0, wplayFullLayout = 1, wplayPageGap = 2 };

// Edit-box modes (bits).
enum TWPEditBoxMode : uint32_t { wpemAutoSizeHeight = 1u << 0 };

// Which parts of an attribute ChangeAttrOfWord applies (bits).
enum TWPAttrKind : uint32_t {
    wpakFontName = 1u << 0,
    wpakFontSize = 1u << 1,
    wpakBold = 1u << 2,
    wpakItalic = 1u << 3,
    wpakUnderline = 1u << 4,
    wpakColor = 1u << 5,
    wpakHidden = 1u << 6,
};

class TWPRichText {
public:
    // Answers the text of one merge field; the attribute of the field's run may be changed.
    using TMergeText = std::function<void(const QString& fieldName, QString& text, QTextCharFormat& attr)>;

    TWPRichText();
    ~TWPRichText();
    TWPRichText(const TWPRichText&) = delete;
    TWPRichText& operator=(const TWPRichText&) = delete;

    TRichDocument& Document() { return doc_; }
    const TRichDocument& Document() const { return doc_; }
    QTextDocument* Body() const { return doc_.Body(); }
    QTextCursor& Cursor() { return cursor_; }

    // The whole text as RTF; setting it replaces the text (unreadable RTF leaves what was read).
    std::string RtfText() const;
    void SetRtfText(std::string_view rtf);
    // By the format names of LoadRichText/SaveRichText; false when the bytes were not of the format.
    bool LoadFromBytes(std::string_view bytes, const QString& format);
    std::string SaveToBytes(const QString& format) const;
    // Inserts another text at the caret (its properties stay this editor's).
    bool InsertBytes(std::string_view bytes, const QString& format);
    QString TextSaveFormat = QStringLiteral("AUTO");
    QString TextLoadFormat = QStringLiteral("AUTO");

    void Clear();
    // The caret's position in the body and the selection; the selection is cleared.
    int CPPosition() const { return cursor_.position(); }
    void SetCPPosition(int position);
    void SelectAll();
    int SelStart() const { return cursor_.selectionStart(); }
    int SelLength() const { return cursor_.selectionEnd() - cursor_.selectionStart(); }
    void SetSelection(int start, int length);
    int CharCount() const;

    // The current attribute: what typing and InsertTextAtCP write.
    QTextCharFormat CurrAttr;
    void InsertTextAtCP(const QString& text);
    // A merge field at the caret: the opening character (hidden later by the caller if wanted), then
    // text, both marked with the field's name; the caret ends behind the field.
    void InputField(QChar opening, const QString& text, const QString& name);
    // Every merge field's text becomes what merge answers. The document's undo is not touched.
    void MergeFields(const TMergeText& merge);
    // Every whole-word occurrence of word takes the kinds of attr.
    int ChangeAttrOfWord(const QString& word, const QTextCharFormat& attr, uint32_t kinds);
    // A table of cols x rows at the caret, named for the template processor.
    void NewTable(const QString& name, int32_t cols, int32_t rows, int32_t widthTwips);
    // A footnote mark at the caret carrying its text.
    void FootNoteInsert(QChar mark, int32_t number, const QString& text);

    // Header and footer (all pages) from a text; null removes them.
    void AssignToHeader(const TWPRtfStorage* text);
    void AssignToFooter(const TWPRtfStorage* text);

    uint32_t ViewOptions() const { return viewOptions_; }
    void SetViewOptions(uint32_t options);
    TWPLayoutMode LayoutMode = wplayNormal;
    int32_t Zooming = 100;
    uint32_t EditBoxModes = 0;
    bool WordWrap = true;
    int32_t MaxLength = 0;

    // The editor's own undo (the body's undo stack).
    bool CanUndo() const;
    bool CanRedo() const;
    int UndoSteps() const;
    int RedoSteps() const;
    void Undo();
    void Redo();

    // Called after the body's text was replaced (load, clear); the view resets its caret.
    std::function<void()> OnTextReplaced;

private:
    void AssignPart(TRichDocument::THeaderFooter which, const TWPRtfStorage* text);
    void TextReplaced();

    TRichDocument doc_;
    QTextCursor cursor_;
    uint32_t viewOptions_ = wpShowInvisibleText;
};
