/*
 * Edits a rich-text document without a window: one cursor serves as caret and selection, and edits
 * go into the document body behind it. Calls that swap the whole body end in TextReplaced, which
 * refreshes the look of hidden text, makes a new cursor and then tells the listener. Merge fields
 * exist purely as character properties: InputField writes them, FieldRuns finds them again by
 * scanning the body, and MergeFields replaces their text. Header and footer texts are read into a
 * temporary document and copied over as fragments. The page painter at the end is one pointer
 * shared by the whole program.
 */
#include "WPRichText.h"

#include "RichFormat.h"
#include "RichPagePainter.h"
#include "RichText.h"
#include "Rtf.h"
#include "RtfStorage.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextOption>
#include <QTextTable>

#include <vector>

using namespace RichFormat;

// The cursor is built from the body, so doc_ has to stay declared before cursor_ in the class.
TWPRichText::TWPRichText() : cursor_(doc_.Body()) {
    CurrAttr.setFontFamilies({doc_.DefaultFontName});
    CurrAttr.setFontPointSize(doc_.DefaultFontSize);
}

TWPRichText::~TWPRichText() = default;

// Shared last step of SetRtfText, LoadFromBytes and Clear. The listener runs last, so it already
// sees the new cursor, which stands at position 0 without a selection.
void TWPRichText::TextReplaced() {
    ApplyHiddenTextLook(doc_.Body(), viewOptions_ & wpShowInvisibleText);
    cursor_ = QTextCursor(doc_.Body());
    if (OnTextReplaced) OnTextReplaced();
}

std::string TWPRichText::RtfText() const {
    return WriteRtf(doc_);
}

void TWPRichText::SetRtfText(std::string_view rtf) {
    if (rtf.empty())
        doc_.Clear();
    else
        ReadRtf(rtf, doc_);
    TextReplaced();
}

bool TWPRichText::LoadFromBytes(std::string_view bytes, const QString& format) {
    const bool ok = LoadRichText(doc_, bytes, format);
    // Runs for a failed load too, because the loader works directly on doc_ and the old caret may
    // no longer fit.
    TextReplaced();
    return ok;
}

std::string TWPRichText::SaveToBytes(const QString& format) const {
    return SaveRichText(doc_, format);
}

bool TWPRichText::InsertBytes(std::string_view bytes, const QString& format) {
    TRichDocument other;
    const bool ok = LoadRichText(other, bytes, format);
    // Only the body of the other document travels in the fragment. A selection at the caret is
    // replaced by it.
    cursor_.insertFragment(QTextDocumentFragment(other.Body()));
    ApplyHiddenTextLook(doc_.Body(), viewOptions_ & wpShowInvisibleText);
    return ok;
}

void TWPRichText::Clear() {
    doc_.Clear();
    TextReplaced();
}

void TWPRichText::SetCPPosition(int position) {
    SetPositionQuietly(cursor_, qBound(0, position, CharCount()));
}

void TWPRichText::SelectAll() {
    cursor_.select(QTextCursor::Document);
}

void TWPRichText::SetSelection(int start, int length) {
    const int n = CharCount();
    // The first call drops the old selection and sets the anchor, the second moves only the caret.
    // Both ends are clamped: with 10 characters, start 8 and length 5 select 8 to 10.
    cursor_.setPosition(qBound(0, start, n));
    cursor_.setPosition(qBound(0, start + length, n), QTextCursor::KeepAnchor);
}

int TWPRichText::CharCount() const {
    // Qt counts the closing paragraph separator as a character, so an empty body reports 1 and
    // this gives 0. The result is also the last valid caret position.
    return doc_.Body()->characterCount() - 1;
}

void TWPRichText::InsertTextAtCP(const QString& text) {
    cursor_.insertText(text, CurrAttr);
}

void TWPRichText::InputField(QChar opening, const QString& text, const QString& name) {
    QTextCharFormat f = CurrAttr;
    f.setProperty(MergeField, name);
    // The edit block makes the opening character and the text one undo step.
    cursor_.beginEditBlock();
    if (!opening.isNull()) {
        QTextCharFormat start = f;
        // Only the opening character carries FieldStart. FieldRuns relies on it to tell two
        // adjacent fields of the same name apart, and to find a field whose text is empty.
        start.setProperty(FieldStart, true);
        cursor_.insertText(QString(opening), start);
    }
    cursor_.insertText(text, f);
    cursor_.endEditBlock();
}

namespace {
// A half-open range of body positions, start included and end not; both are equal for a field
// without text.
struct FieldRun {
    int start = 0; // the field's text, behind its opening character
    int end = 0;
    QString name;
    QTextCharFormat format;
};

// Collects the fields in document order by walking blocks and their fragments. An opening
// character at 5 with the text "abc" behind it first gives the empty run 6 to 6, which the text
// fragment then widens to 6 to 9.
std::vector<FieldRun> FieldRuns(QTextDocument* doc) {
    std::vector<FieldRun> runs;
    bool open = false;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // A field whose rich value runs over paragraphs goes on in the next block.
        const bool carried = open && !runs.empty() && runs.back().end == b.position() - 1;
        // A run that reached the end of the previous block ends on its paragraph separator, one
        // before this block: end 10, block start 11. Otherwise text here starts a new run.
        open = carried;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            if (!f.hasProperty(MergeField)) {
                open = false;
                continue;
            }
            const QString name = f.stringProperty(MergeField);
            int pos = frag.position();
            int len = frag.length();
            if (f.boolProperty(FieldStart)) {
                // Each opening character starts a field of its own.
                for (int i = 0; i < len; ++i)
                    runs.push_back({pos + i + 1, pos + i + 1, name, f});
                open = true;
                continue;
            }
            // The text must touch the run directly, or start this block right after the separator
            // that the carried run ended on.
            const bool joins = runs.empty() ? false
                                            : runs.back().end == pos || (carried && pos == b.position() &&
                                                                         runs.back().end == pos - 1);
            // Differently formatted pieces of one field arrive as separate fragments and are
            // joined here by name and position.
            if (open && runs.back().name == name && joins) {
                FieldRun& r = runs.back();
                // While the run is empty its format is still that of the opening character; the
                // first real text replaces it, and later pieces leave it alone.
                if (r.start == r.end) r.format = f;
                r.end = pos + len;
            } else {
                runs.push_back({pos, pos + len, name, f});
                open = true;
            }
        }
    }
    // Fields without text kept the opening character's format. Without this step, merged text
    // would count as opening characters in the next scan and could stay hidden.
    for (FieldRun& r : runs)
        if (r.format.boolProperty(FieldStart)) {
            r.format.clearProperty(FieldStart);
            r.format.clearProperty(Hidden);
        }
    return runs;
}
} // namespace

// Asks the callback for each field's value and writes it into the body, all in one edit block and
// so one undo step. The positions are collected beforehand, so the callback must not change the
// body itself.
void TWPRichText::MergeFields(const TMergeText& merge) {
    if (!merge) return;
    const std::vector<FieldRun> runs = FieldRuns(doc_.Body());
    if (runs.empty()) return;
    QTextCursor c(doc_.Body());
    c.beginEditBlock();
    // Back to front, so that a value of another length does not shift the positions of the fields
    // still to come.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        QString text;
        QTextCharFormat attr = it->format;
        merge(it->name, text, attr);
        const bool keep = attr.boolProperty(MergeKeep);
        const QByteArray rich = attr.property(MergeValueRtf).toByteArray();
        // MergeKeep and MergeValueRtf are only answers from the callback to this loop; they are
        // removed so that they do not end up in the document.
        attr.clearProperty(MergeKeep);
        attr.clearProperty(MergeValueRtf);
        if (keep) continue;
        // Set again because the callback may have replaced the whole attribute; without the name
        // the next merge would not find this text.
        attr.setProperty(MergeField, it->name);
        c.setPosition(it->start);
        c.setPosition(it->end, QTextCursor::KeepAnchor);
        if (!rich.isEmpty()) {
            TRichDocument value;
            ReadRtf(std::string_view(rich.constData(), static_cast<size_t>(rich.size())), value);
            // Every character of the value belongs to the field, so the next merge replaces it whole.
            QTextCursor all(value.Body());
            all.select(QTextCursor::Document);
            QTextCharFormat field;
            field.setProperty(MergeField, it->name);
            all.mergeCharFormat(field);
            c.removeSelectedText();
            c.insertFragment(QTextDocumentFragment(value.Body()));
        } else if (text.isEmpty()) {
            // A field with an opening character is found again as an empty run. One without it
            // leaves nothing in the body for a later merge.
            c.removeSelectedText();
        } else {
            c.insertText(text, attr);
        }
    }
    c.endEditBlock();
    ApplyHiddenTextLook(doc_.Body(), viewOptions_ & wpShowInvisibleText);
}

// Builds a format holding just the requested kinds and merges it over each match, so the other
// attributes of the word survive. Returns the number of matches, or 0 for an empty word or no
// kinds.
int TWPRichText::ChangeAttrOfWord(const QString& word, const QTextCharFormat& attr, uint32_t kinds) {
    if (word.isEmpty() || !kinds) return 0;
    QTextCharFormat f;
    if (kinds & wpakFontName) f.setFontFamilies(attr.fontFamilies().toStringList());
    if (kinds & wpakFontSize) f.setFontPointSize(attr.fontPointSize());
    if (kinds & wpakBold) f.setFontWeight(attr.fontWeight());
    if (kinds & wpakItalic) f.setFontItalic(attr.fontItalic());
    if (kinds & wpakUnderline) f.setFontUnderline(attr.fontUnderline());
    if (kinds & wpakColor) f.setForeground(attr.foreground());
    if (kinds & wpakHidden) f.setProperty(Hidden, attr.boolProperty(Hidden));
    int count = 0;
    // This cursor changes nothing itself; its edit block gathers the changes made through the
    // found cursors into one undo step.
    QTextCursor edit(doc_.Body());
    edit.beginEditBlock();
    QTextCursor found =
        doc_.Body()->find(word, 0, QTextDocument::FindWholeWords | QTextDocument::FindCaseSensitively);
    while (!found.isNull()) {
        found.mergeCharFormat(f);
        ++count;
        // Searching on from the end of the match keeps the loop moving forward.
        found = doc_.Body()->find(word, found.selectionEnd(),
                                  QTextDocument::FindWholeWords | QTextDocument::FindCaseSensitively);
    }
    edit.endEditBlock();
    if (kinds & wpakHidden) ApplyHiddenTextLook(doc_.Body(), viewOptions_ & wpShowInvisibleText);
    return count;
}

void TWPRichText::NewTable(const QString& name, int32_t cols, int32_t rows, int32_t widthTwips) {
    if (cols < 1 || rows < 1) return;
    QTextTableFormat f;
    f.setProperty(ObjectName, name);
    f.setCellPadding(2);
    // With a width of zero or less no fixed width is set, and the layout decides.
    if (widthTwips > 0) f.setWidth(QTextLength(QTextLength::FixedLength, TwipsToPixels(widthTwips)));
    cursor_.insertTable(rows, cols, f);
}

void TWPRichText::FootNoteInsert(QChar mark, int32_t number, const QString& text) {
    QTextCharFormat f = CurrAttr;
    f.setProperty(Footnote, true);
    // The note's text travels as a property of the mark and does not appear in the body; the mark
    // is the given character or, if that is null, the number.
    f.setProperty(FootnoteText, text);
    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    InsertTextQuietly(cursor_, mark.isNull() ? QString::number(number) : QString(mark), f);
}

void TWPRichText::AssignPart(TRichDocument::THeaderFooter which, const TWPRtfStorage* text) {
    QTextDocument* part = doc_.HeaderFooter(which);
    // Cleared before the check, so a null or empty text removes the part.
    part->clear();
    if (!text || text->IsEmpty()) return;
    TRichDocument source;
    LoadRichText(source, text->RtfText(), QStringLiteral("AUTO"));
    QTextCursor(part).insertFragment(QTextDocumentFragment(source.Body()));
}

void TWPRichText::AssignToHeader(const TWPRtfStorage* text) {
    AssignPart(TRichDocument::hfHeaderAll, text);
}

void TWPRichText::AssignToFooter(const TWPRtfStorage* text) {
    AssignPart(TRichDocument::hfFooterAll, text);
}

void TWPRichText::SetViewOptions(uint32_t options) {
    // XOR leaves the bits that differ: going from 1 to 3 changes only wpShowCR, so the hidden text
    // is not processed again.
    const bool hiddenChanged = (options ^ viewOptions_) & wpShowInvisibleText;
    viewOptions_ = options;
    if (hiddenChanged) ApplyHiddenTextLook(doc_.Body(), options & wpShowInvisibleText);
    QTextOption o = doc_.Body()->defaultTextOption();
    QTextOption::Flags flags = o.flags();
    flags.setFlag(QTextOption::ShowLineAndParagraphSeparators, options & wpShowCR);
    if (flags != o.flags()) {
        o.setFlags(flags);
        doc_.Body()->setDefaultTextOption(o);
    }
}

bool TWPRichText::CanUndo() const {
    return doc_.Body()->isUndoAvailable();
}
bool TWPRichText::CanRedo() const {
    return doc_.Body()->isRedoAvailable();
}
int TWPRichText::UndoSteps() const {
    return doc_.Body()->availableUndoSteps();
}
int TWPRichText::RedoSteps() const {
    return doc_.Body()->availableRedoSteps();
}
void TWPRichText::Undo() {
    // Passing the cursor lets Qt move the caret to the place of the undone change.
    doc_.Body()->undo(&cursor_);
}
void TWPRichText::Redo() {
    doc_.Body()->redo(&cursor_);
}

namespace {
TRichPagePainter* pagePainter = nullptr;
}

// Returns the previous painter so that the caller can put it back. The pointer is merely stored
// and never deleted here, so the painter must outlive its use.
TRichPagePainter* SetRichPagePainter(TRichPagePainter* painter) {
    TRichPagePainter* old = pagePainter;
    pagePainter = painter;
    return old;
}

TRichPagePainter* RichPagePainter() {
    return pagePainter;
}
