/*
 * Edits a text or an expression bound to an item of the data object and, in typesetting, breaks a
 * long formula into lines that repeat the operator at the break. Typesetting keeps the shown text
 * in text_ and a parallel mark for its characters in marks_, 1 for a repeated operator; edits
 * change both, then Retypeset lays the content anew and restores the selection. Otherwise the
 * document holds the text and UpdateStep reads its lines back. DocPos and WinPos convert between
 * document positions and window positions, where a paragraph break counts two. GetData loads the
 * item, SetData checks and stores it.
 */
#include "VXMultiLineEdit.h"

#include "VXConfig.h"
#include "VXDataClass.h"
#include "VXDataObject.h"
#include "VXEdit.h"
#include "VXExpression.h"
#include "VXLabel.h"
#include "VXListView.h"
#include "VXSheetLink.h"
#include "VXString.h"
#include "VXValueEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

namespace {

bool IsOperator(QChar c) {
    return c == u'+' || c == u'-' || c == u'*' || c == u'/';
}

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QString WithoutBreaks(QString text) {
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

} // namespace

TVXTypesetLines VXTypesetFormula(const QString& content,
                                 const std::function<bool(const QString& line)>& fits) {
    TVXTypesetLines out;
    QString window; // the lines laid so far, for the break rule's look back
    QString repeated;
    int i = 0;
    const int n = static_cast<int>(content.size());
    while (i < n) {
        QString line = repeated;
        int lastBreak = -1; // content index after which the line may end
        int j = i;
        while (j < n) {
            const QString candidate = line + content[j];
            // The first content character of a line is taken without asking fits, so i advances
            // even when the width holds nothing and the outer loop ends.
            if (j > i && !fits(candidate)) break;
            line = candidate;
            // A break may follow an operator whose nearest non-blank predecessor is no operator.
            const QString all = window + line;
            const int at = static_cast<int>(all.size()) - 1;
            // An operator at the very start is a sign and no place to break, hence at > 0.
            if (IsOperator(content[j]) && at > 0) {
                int k = at - 1;
                while (k >= 0 && IsBlank(all[k]))
                    --k;
                // In 2*-3 the minus finds the * before it and counts as a sign, so the line may
                // end behind the * but not between the minus and the 3.
                if (k < 0 || !IsOperator(all[k])) lastBreak = j + 1;
            }
            ++j;
        }
        int cut = j;
        // Without an allowed break the line is cut where the room ends, even inside a number.
        if (j < n && lastBreak > i) cut = lastBreak;
        QString part = content.mid(i, cut - i);
        // A line that ends with a content operator repeats it at the start of the next, and its
        // trailing blanks move over behind the copy.
        QString next;
        if (cut < n) {
            int k = static_cast<int>(part.size()) - 1;
            while (k >= 0 && IsBlank(part[k]))
                --k;
            if (k >= 0 && IsOperator(part[k])) {
                next = part[k];
                cut -= static_cast<int>(part.size()) - 1 - k;
                part.truncate(k + 1);
            }
        }
        const QString full = repeated + part;
        out.Lines << full;
        for (int m = 0; m < repeated.size(); ++m)
            out.Marks.push_back(1);
        for (int m = 0; m < part.size(); ++m)
            out.Marks.push_back(0);
        // The copies go into the look back too, so an operator right behind a repeated one is
        // still seen as a sign.
        window += full;
        repeated = next;
        i = cut;
    }
    return out;
}

TVXMultiLineEdit::TVXMultiLineEdit(QWidget* parent, TVXComponent* owner)
    : QPlainTextEdit(parent), TVXWinControl(this, owner) {
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    document()->setDocumentMargin(0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUndoRedoEnabled(false); // the library's undo stack records the edits' changes
    setTabChangesFocus(true);
    setFocusPolicy(Qt::StrongFocus);
    Tag = TAG_VX_MULTILINEEDIT;
    NavMarks = NAV_CONTROL;
    Sheet = nullptr;
    // 20 pixels at 96 dpi, 30 at 144; CalcHeight gives the same height for an empty edit.
    resize(120, logicalDpiY() * 20 / 96);
    SetCaretVisible(false);
    // Only changes made by the widget itself, such as typing in a plain text, need the step from
    // here. Changes made by the code set settingText_ and run the step on their own once the text
    // is complete.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (!settingText_ && !Typesetting()) UpdateStep();
    });
}

TVXMultiLineEdit::~TVXMultiLineEdit() = default;

void TVXMultiLineEdit::SetCaretVisible(bool visible) {
    setCursorWidth(visible ? 1 : 0);
}

void TVXMultiLineEdit::SetActive() {
    VXEditLook(this, elActive);
    SetCaretVisible(false);
    TVXWinControl::SetActive();
}

void TVXMultiLineEdit::SetEdited() {
    VXEditLook(this, elEdited);
    SetCaretVisible(true);
    TVXWinControl::SetEdited();
}

void TVXMultiLineEdit::SetInactive() {
    TVXWinControl::SetInactive();
    VXEditLook(this, elInactive);
    SetCaretVisible(false);
}

void TVXMultiLineEdit::CreateWnd() {
    TVXWinControl::CreateWnd();
    VXEditLook(this, elCreated);
    Tag = TAG_VX_MULTILINEEDIT;
    NavMarks = NAV_CONTROL;
}

bool TVXMultiLineEdit::KillFocus(QWidget* receiving) {
    return VXEditKillFocus(this, receiving, committing_);
}

void TVXMultiLineEdit::FocusGained(QWidget* previous) {
    TVXWinControl::FocusGained(previous);
    // An edit that gets the focus back while still edited keeps its state, and with it the caret.
    if (MStatus == stInactive) SetActive();
    SetCaretVisible(MStatus == stEdited);
}

void TVXMultiLineEdit::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) VXEditLook(this, elEnabledChange);
    QPlainTextEdit::changeEvent(e);
}

// ---- content ----

TMemoContentType TVXMultiLineEdit::DetermineContentType() const {
    // A type set explicitly wins. On automatic the data object is asked for the type of the item,
    // and without a reference or data the content counts as a plain string.
    if (contentType_ != mctAuto) return contentType_;
    TVXDataObject* data = DataObject();
    if (Reference.isEmpty() || !data) return mctString;
    return data->TestData(VXFromQString(Reference).c_str()) == dtExpression ? mctExpression : mctString;
}

// In typesetting the text includes the repeated operators and has no line breaks; otherwise the
// document's breaks are given as CR LF. Positions named window positions index this text.
QString TVXMultiLineEdit::WindowText() const {
    if (Typesetting()) return text_;
    QString t = toPlainText();
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t;
}

QString TVXMultiLineEdit::GetContent() const {
    if (!Typesetting()) return WindowText();
    // Leaves out the repeated operators, so 12++34*5 with the second + marked gives 12+34*5. A
    // character without a mark counts as content.
    QString out;
    for (int i = 0; i < text_.size(); ++i)
        if (static_cast<size_t>(i) >= marks_.size() || marks_[static_cast<size_t>(i)] == 0) out += text_[i];
    return out;
}

// settingText_ both turns away a nested call and holds back the document's change signal;
// UpdateStep then runs once, on the empty text.
void TVXMultiLineEdit::Clear() {
    if (settingText_) return;
    text_.clear();
    marks_.clear();
    settingText_ = true;
    QPlainTextEdit::clear();
    settingText_ = false;
    UpdateStep();
}

void TVXMultiLineEdit::SetWindowText(const QString& text) {
    if (Typesetting()) {
        text_ = WithoutBreaks(text);
        // The new text is all content; the operators to repeat are found by Retypeset, which
        // leaves the caret at the end.
        marks_.assign(static_cast<size_t>(text_.size()), 0);
        Retypeset(static_cast<int32_t>(text_.size()), static_cast<int32_t>(text_.size()));
        return;
    }
    QString t = text;
    // CR LF is replaced before the single CR, otherwise one break would become two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    settingText_ = true;
    setPlainText(t);
    settingText_ = false;
    UpdateStep();
}

// The lines are joined with nothing between them, so "ab" and "cd" become abcd; a break must be
// contained in the lines themselves.
void TVXMultiLineEdit::SetLines(const QStringList& lines) {
    SetWindowText(lines.join(QString()));
}

// ---- layout ----

int TVXMultiLineEdit::AvailableWidth() const {
    return std::max(1, viewport()->width() - 2 * static_cast<int>(document()->documentMargin()) - 1);
}

// Collects the lines as the widget wraps them, with the window position of their first character.
// The paragraphs ab and cd start at 0 and 4, as the break counts two; a wrapped line inside a
// paragraph starts right behind the line before it. An empty document has no lines.
void TVXMultiLineEdit::RebuildTextLines() {
    lines_.clear();
    lineStarts_.clear();
    if (document()->isEmpty()) return;
    int32_t winPos = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        // Asking for the block's rectangle lays it out.
        document()->documentLayout()->blockBoundingRect(b);
        const QTextLayout* layout = b.layout();
        const QString text = b.text();
        if (!layout || layout->lineCount() == 0) {
            lines_ << text;
            lineStarts_.push_back(winPos);
        } else {
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine l = layout->lineAt(i);
                lines_ << text.mid(l.textStart(), l.textLength());
                lineStarts_.push_back(winPos + l.textStart());
            }
        }
        winPos += static_cast<int32_t>(text.size()) + 2; // the CR LF that follows the paragraph
    }
}

// The common step after a change of text or width: typesetting lays the formula again with the
// present selection, a plain text only has its lines read back. With automatic height the edit
// then grows or shrinks to them.
void TVXMultiLineEdit::UpdateStep() {
    if (Typesetting()) {
        int32_t s = 0, e = 0;
        WinSelection(s, e);
        Retypeset(s, e);
        return;
    }
    RebuildTextLines();
    if (autoHeight_) {
        const int h = CalcHeight();
        if (h != height()) {
            resize(width(), h);
            if (Sheet && isVisible()) Sheet->update();
        }
        // Every line is in view: the view starts at the first.
        verticalScrollBar()->setValue(0);
    }
}

// Works in a fixed order: the selection and content are read from the old text_ and marks_, then
// the new lines, marks and starts replace them, then the document is filled, and only then can the
// selection be set, since DocPos reads the new starts.
void TVXMultiLineEdit::Retypeset(int32_t selStart, int32_t selEnd) {
    // The selection is kept by content position: the repeated operators move with the wrap.
    auto contentIndex = [this](int32_t winPos) {
        int32_t c = 0;
        for (int32_t i = 0; i < winPos && i < static_cast<int32_t>(marks_.size()); ++i)
            if (marks_[static_cast<size_t>(i)] == 0) ++c;
        return c;
    };
    const int32_t cs = contentIndex(selStart), ce = contentIndex(selEnd);
    const QString content = GetContent();
    const QFontMetrics fm(font());
    const int avail = AvailableWidth();
    const TVXTypesetLines set = VXTypesetFormula(
        content, [&fm, avail](const QString& line) { return fm.horizontalAdvance(line) <= avail; });
    lines_ = set.Lines;
    marks_ = set.Marks;
    text_ = lines_.join(QString());
    lineStarts_.clear();
    int32_t pos = 0;
    for (const QString& l : lines_) {
        lineStarts_.push_back(pos);
        pos += static_cast<int32_t>(l.size());
    }
    ShowLines();
    // Passes over repeated operators behind the position sought. In 12++34*5 with the mark at 3,
    // content position 3 gives window position 4, so the caret stands behind the copy and before
    // the 3.
    auto winIndex = [this](int32_t content) {
        int32_t c = 0, i = 0;
        const auto size = static_cast<int32_t>(marks_.size());
        while (i < size && (c < content || marks_[static_cast<size_t>(i)] == 1)) {
            if (marks_[static_cast<size_t>(i)] == 0) ++c;
            ++i;
        }
        return i;
    };
    SetWinSelection(winIndex(cs), winIndex(ce));
    if (autoHeight_) {
        const int h = CalcHeight();
        if (h != height()) {
            resize(width(), h);
            if (Sheet && isVisible()) Sheet->update();
        }
        // Every line is in view: the view starts at the first.
        verticalScrollBar()->setValue(0);
    }
    UpdateResultLabel();
}

// One paragraph per laid line makes a block number equal to a line index, which DocPos and WinPos
// count on. settingText_ keeps the change from starting another step.
void TVXMultiLineEdit::ShowLines() {
    settingText_ = true;
    setPlainText(lines_.join(u'\n'));
    settingText_ = false;
}

int TVXMultiLineEdit::CalcHeight() const {
    const int n = static_cast<int>(lines_.size());
    if (n == 0) return logicalDpiY() * 20 / 96;
    // The line height as the widget lays its lines out.
    return n * QFontMetrics(font()).lineSpacing() + 5 + (n >= 2 ? 1 : 0);
}

void TVXMultiLineEdit::SetAutoHeight(bool value) {
    autoHeight_ = value;
    // Grown to its lines, the edit never scrolls.
    setVerticalScrollBarPolicy(value ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (value) resize(width(), CalcHeight());
}

void TVXMultiLineEdit::SetWidth(int width) {
    if (width == this->width()) return;
    resize(width, height());
}

void TVXMultiLineEdit::resizeEvent(QResizeEvent* e) {
    const int oldWidth = e->oldSize().width();
    QPlainTextEdit::resizeEvent(e);
    // Only a new width moves the line breaks. The height set by UpdateStep or Retypeset comes
    // through here as well and must not start the layout again.
    if (oldWidth != width() && !settingText_) UpdateStep();
}

void TVXMultiLineEdit::SetExprAutoDivide(bool value) {
    if (value == exprAutoDivide_) return;
    if (value) {
        // The text is taken before the flag and the wrap mode change. Its line breaks go, since a
        // formula is one run of characters.
        const QString text = WithoutBreaks(WindowText());
        exprAutoDivide_ = true;
        // The widget must not wrap by itself here, or a laid line could be shown as two.
        setLineWrapMode(QPlainTextEdit::NoWrap);
        text_ = text;
        marks_.assign(static_cast<size_t>(text_.size()), 0);
        Retypeset(static_cast<int32_t>(text_.size()), static_cast<int32_t>(text_.size()));
    } else {
        // Read before text_ and marks_ are cleared, because in typesetting the content is built
        // from them; the repeated operators drop out on the way.
        const QString content = GetContent();
        exprAutoDivide_ = false;
        text_.clear();
        marks_.clear();
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        SetWindowText(content);
    }
}

// A change of type empties the edit; setting the same type again leaves the text.
void TVXMultiLineEdit::SetContentType(TMemoContentType value) {
    if (value == contentType_) return;
    contentType_ = value;
    Clear();
}

void TVXMultiLineEdit::SetResultLabel(TVXLabel* label) {
    resultLabel_ = label;
    UpdateResultLabel();
}

void TVXMultiLineEdit::SetResultDecPlaces(int32_t value) {
    resultDecPlaces_ = value;
    UpdateResultLabel();
}

// The first % of ResultText is the place of the value: "= % kg" with two decimal places and the
// value 12.5 is shown as "= 12.50 kg". Without a % the label is left alone. Retypeset calls this,
// so the result follows the typing in a formula.
void TVXMultiLineEdit::UpdateResultLabel() {
    if (!resultLabel_) return;
    const int at = static_cast<int>(ResultText.indexOf(u'%'));
    if (at < 0) return;
    const TVXString content = VXFromQString(GetContent());
    const char* errorPos = nullptr;
    const char* errorMessage = nullptr;
    const double value = Evaluate(content.c_str(), &errorPos, &errorMessage);
    QString shown = QStringLiteral("???");
    // An error, an empty content and a NaN leave the question marks in place.
    if (!errorMessage && content.Length() > 0 && !is_NaN(value)) {
        TVXString number;
        number.PrintF("%.*f", static_cast<int>(resultDecPlaces_), value);
        shown = VXToQString(number);
    }
    QString text = ResultText;
    text.replace(at, 1, shown);
    resultLabel_->SetText(text);
}

// ---- positions ----

void TVXMultiLineEdit::PosToIndexes(int32_t pos, int32_t& line, int32_t& column) const {
    line = column = -1;
    if (pos < 0) return;
    const auto count = static_cast<int32_t>(lines_.size());
    for (int32_t i = 0; i < count; ++i) {
        const int32_t start = lineStarts_[static_cast<size_t>(i)];
        const auto len = static_cast<int32_t>(lines_[i].size());
        if (pos >= start && pos < start + len) {
            line = i;
            column = pos - start + 1;
            return;
        }
        const bool nextLater = i + 1 == count || lineStarts_[static_cast<size_t>(i + 1)] > pos;
        // The place behind the last character belongs to this line only if the next one starts
        // later. Where lines follow without a gap, the position is column 1 of the next line.
        if (pos == start + len && nextLater) {
            line = i;
            column = len + 1;
            return;
        }
    }
}

// The reverse of PosToIndexes, with the same counting; -1 for a line or column outside the text.
int32_t TVXMultiLineEdit::IndexesToPos(int32_t line, int32_t column) const {
    if (line < 0 || line >= static_cast<int32_t>(lines_.size()) || column < 1) return -1;
    const int32_t start = lineStarts_[static_cast<size_t>(line)];
    const auto len = static_cast<int32_t>(lines_[line].size());
    if (column <= len) return start + column - 1;
    // Just behind the line's end, where the caret stands after its last character.
    const bool last = line + 1 == static_cast<int32_t>(lines_.size());
    // In typesetting the place behind an inner line is the start of the next one and is refused
    // here under the former name.
    if (column == len + 1 && (last || !Typesetting())) return start + len;
    return -1;
}

int TVXMultiLineEdit::DocPos(int32_t winPos) const {
    if (!Typesetting()) {
        // Every paragraph break is CR LF in the window text, one character in the document.
        int doc = 0;
        int32_t w = 0;
        const QString t = toPlainText();
        // For the paragraphs ab and cd, window position 4 gives document position 3. A position
        // between CR and LF comes out behind the break.
        while (w < winPos && doc < t.size()) {
            w += t[doc] == u'\n' ? 2 : 1;
            ++doc;
        }
        return doc;
    }
    // A position at a line boundary is shown at the start of the next line.
    int line = 0;
    for (size_t i = 1; i < lineStarts_.size(); ++i)
        if (lineStarts_[i] <= winPos) line = static_cast<int>(i);
    return winPos + line;
}

int32_t TVXMultiLineEdit::WinPos(int docPos) const {
    if (!Typesetting()) {
        const QString t = toPlainText();
        int32_t w = 0;
        for (int i = 0; i < docPos && i < t.size(); ++i)
            w += t[i] == u'\n' ? 2 : 1;
        return w;
    }
    const QTextBlock b = document()->findBlock(docPos);
    if (!b.isValid() || lineStarts_.empty()) return 0;
    const auto line = static_cast<size_t>(b.blockNumber());
    if (line >= lineStarts_.size()) return static_cast<int32_t>(text_.size());
    return lineStarts_[line] + (docPos - b.position());
}

void TVXMultiLineEdit::WinSelection(int32_t& start, int32_t& end) const {
    const QTextCursor c = textCursor();
    start = WinPos(c.selectionStart());
    end = WinPos(c.selectionEnd());
}

// start becomes the anchor and end the caret. In typesetting lineStarts_ must already describe the
// text shown.
void TVXMultiLineEdit::SetWinSelection(int32_t start, int32_t end) {
    QTextCursor c = textCursor();
    c.setPosition(DocPos(start));
    c.setPosition(DocPos(end), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

int32_t TVXMultiLineEdit::GetSelStart() const {
    int32_t s = 0, e = 0;
    WinSelection(s, e);
    return s;
}

void TVXMultiLineEdit::SetSelStart(int32_t start) {
    SetWinSelection(start, start);
}

int32_t TVXMultiLineEdit::GetSelLength() const {
    int32_t s = 0, e = 0;
    WinSelection(s, e);
    return e - s;
}

void TVXMultiLineEdit::SetSelLength(int32_t length) {
    const int32_t s = GetSelStart();
    // A negative length counts as 0 and leaves only the caret.
    SetWinSelection(s, s + std::max(0, length));
}

QString TVXMultiLineEdit::GetSelText() const {
    int32_t s = 0, e = 0;
    WinSelection(s, e);
    // Taken from the window text, so a selected repeated operator is included here, while WMCopy
    // leaves it out.
    return WindowText().mid(s, e - s);
}

// ---- typesetting edits ----

void TVXMultiLineEdit::RemoveRange(int32_t from, int32_t to) {
    // Text and marks are cut together, otherwise the marks behind the range would belong to the
    // wrong characters. The range is bounded to the text, and one that ends before it starts
    // removes nothing. The caller must call Retypeset afterwards.
    from = std::clamp<int32_t>(from, 0, static_cast<int32_t>(text_.size()));
    to = std::clamp<int32_t>(to, from, static_cast<int32_t>(text_.size()));
    text_.remove(from, to - from);
    if (static_cast<size_t>(to) <= marks_.size()) marks_.erase(marks_.begin() + from, marks_.begin() + to);
}

// Replaces the selection, if there is one, and lays the formula again with the caret behind the
// new characters. Line breaks in the text are dropped.
void TVXMultiLineEdit::InsertText(const QString& text) {
    int32_t s = 0, e = 0;
    WinSelection(s, e);
    if (e > s) RemoveRange(s, e);
    // Typing over a repeated operator removes it first.
    if (static_cast<size_t>(s) < marks_.size() && marks_[static_cast<size_t>(s)] == 1) RemoveRange(s, s + 1);
    const QString t = WithoutBreaks(text);
    text_.insert(s, t);
    // The new characters are content, mark 0; marks_ has to grow by exactly their number.
    marks_.insert(marks_.begin() + std::min<size_t>(static_cast<size_t>(s), marks_.size()),
                  static_cast<size_t>(t.size()), 0);
    const int32_t caret = s + static_cast<int32_t>(t.size());
    Retypeset(caret, caret);
}

bool TVXMultiLineEdit::OnVK_BACK() {
    if (!Typesetting()) return true;
    int32_t s = 0, e = 0;
    WinSelection(s, e);
    if (e > s) {
        RemoveRange(s, e);
    } else if (s > 0) {
        // Behind a repeated operator the operator itself goes: its copy would only come back.
        int32_t at = s - 1;
        // With the caret at 4 in 12++34*5, position 3 holds the copy, so the + at 2 is removed and
        // the content becomes 1234*5. The copy left in text_ is marked and disappears in
        // Retypeset.
        if (marks_[static_cast<size_t>(at)] == 1 && at > 0) --at;
        RemoveRange(at, at + 1);
        s = at;
    }
    Retypeset(s, s);
    return true;
}

bool TVXMultiLineEdit::OnVK_DELETE() {
    if (ReadOnly) return false;
    // A plain text, and a formula that is not being edited, leave the key to the base; only an
    // edited formula is cut here.
    if (!Typesetting() || MStatus != stEdited) return TVXWinControl::OnVK_DELETE();
    int32_t s = 0, e = 0;
    WinSelection(s, e);
    if (e > s) {
        RemoveRange(s, e);
    } else if (s < static_cast<int32_t>(text_.size())) {
        int32_t at = s;
        // On a repeated operator the operator it repeats goes.
        if (marks_[static_cast<size_t>(at)] == 1 && at > 0) {
            --at;
            s = at;
        }
        RemoveRange(at, at + 1);
    }
    Retypeset(s, s);
    return false;
}

// ---- keys ----

bool TVXMultiLineEdit::CaretAtStart() const {
    const QTextCursor c = textCursor();
    return !c.hasSelection() && c.position() == 0;
}

bool TVXMultiLineEdit::CaretAtEnd() const {
    const QTextCursor c = textCursor();
    return !c.hasSelection() && c.atEnd();
}

// A paragraph may be wrapped, so the first block alone is not enough: the caret must also be on
// the first line of that block's layout. A block not laid out yet counts as one line.
bool TVXMultiLineEdit::CaretAtFirstLine() const {
    const QTextCursor c = textCursor();
    if (c.blockNumber() != 0) return false;
    const QTextLayout* l = c.block().layout();
    return !l || l->lineCount() == 0 || l->lineForTextPosition(c.positionInBlock()).lineNumber() <= 0;
}

bool TVXMultiLineEdit::CaretAtLastLine() const {
    const QTextCursor c = textCursor();
    if (c.blockNumber() != document()->blockCount() - 1) return false;
    const QTextLayout* l = c.block().layout();
    return !l || l->lineCount() == 0 ||
           l->lineForTextPosition(c.positionInBlock()).lineNumber() >= l->lineCount() - 1;
}

// While the text is edited the arrow belongs to the caret. Only from the outer position, and
// without a selection, does the base's handling get it; the other three arrows work the same way
// with their own border test.
bool TVXMultiLineEdit::OnVK_LEFT() {
    if (MStatus == stEdited && !CaretAtStart()) return true;
    return TVXWinControl::OnVK_LEFT();
}

bool TVXMultiLineEdit::OnVK_RIGHT() {
    if (MStatus == stEdited && !CaretAtEnd()) return true;
    return TVXWinControl::OnVK_RIGHT();
}

bool TVXMultiLineEdit::OnVK_UP() {
    if (MStatus == stEdited && !CaretAtFirstLine()) return true;
    return TVXWinControl::OnVK_UP();
}

bool TVXMultiLineEdit::OnVK_DOWN() {
    if (MStatus == stEdited && !CaretAtLastLine()) return true;
    return TVXWinControl::OnVK_DOWN();
}

void TVXMultiLineEdit::WMKeyDown(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier,
               alt = mods & Qt::AltModifier;
    switch (e->key()) {
    case Qt::Key_Escape:
        if (MStatus == stEdited) {
            // Escape gives up the edits by loading the item again, then goes back to the active
            // state.
            GetData();
            SetActive();
            return;
        }
        break;
    case Qt::Key_Delete:
        // Ctrl+Delete empties the text being edited, whatever is selected.
        if (!ReadOnly && MStatus == stEdited && ctrl && !alt) {
            Clear();
            return;
        }
        // Delete alone on an edit that is active but not yet edited empties it and starts editing.
        if (!ReadOnly && MStatus == stActive && !ctrl && !shift && !alt) {
            Clear();
            SetEdited();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Not the edit base's Enter (which moves on): the character part handles it.
        if (!ctrl) return;
        break;
    default:
        break;
    }
    TVXWinControl::WMKeyDown(e);
}

void TVXMultiLineEdit::WMChar(QKeyEvent* e) {
    const int key = e->key();
    if (ReadOnly || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape) return;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (MStatus != stEdited) {
        // The first key of a freshly focused edit.
        if (!enter && (!Globals || Globals->FirstKeyReplaces)) Clear();
        SetEdited();
        // Enter only opens a formula for editing and keeps its content; in a plain text it goes on
        // and also adds a line.
        if (enter && Typesetting()) return;
        if (!enter) {
            if (Typesetting()) {
                if (key == Qt::Key_Backspace)
                    OnVK_BACK();
                else
                    InsertText(e->text());
            } else {
                TVXWinControl::WMChar(e);
            }
            moveCursor(QTextCursor::End);
            return;
        }
    }
    if (Typesetting()) {
        // A formula has no line breaks of its own, so Enter adds none, and Ctrl combinations are
        // not typed as text.
        if (enter || e->text() == QStringLiteral("\n") || (e->modifiers() & Qt::ControlModifier)) return;
        if (key == Qt::Key_Backspace) {
            OnVK_BACK();
            return;
        }
        if (!e->text().isEmpty()) InsertText(e->text());
        return;
    }
    if (enter) {
        // A new line of the stored text.
        DefaultChar(e);
        return;
    }
    TVXWinControl::WMChar(e);
}

void TVXMultiLineEdit::WMCopy() {
    auto copySelection = [this] {
        if (!Typesetting()) {
            copy();
            return;
        }
        int32_t s = 0, e = 0;
        WinSelection(s, e);
        QString out;
        // Only content reaches the clipboard: selecting the line +34*5 copies 34*5. A selection of
        // nothing but a repeated operator leaves the clipboard as it was.
        for (int32_t i = s; i < e && i < static_cast<int32_t>(text_.size()); ++i)
            if (marks_[static_cast<size_t>(i)] == 0) out += text_[i];
        if (!out.isEmpty()) QApplication::clipboard()->setText(out);
    };
    // In the active state nothing is selected by the user, so the whole text is copied and the
    // state restored.
    if (MStatus == stActive) {
        SetEdited();
        selectAll();
        copySelection();
        SetActive();
        return;
    }
    copySelection();
}

// From the active state the whole text is cut and the emptied content is passed to SetData at
// once. While editing only the selection goes, and the data object is not touched here.
void TVXMultiLineEdit::WMCut() {
    if (ReadOnly) return;
    if (MStatus == stActive) {
        SetEdited();
        selectAll();
        WMCopy();
        Clear();
        SetData(nullptr, soNormalSet);
        SetActive();
        return;
    }
    if (!Typesetting()) {
        cut();
        return;
    }
    // The copy must come first, as it reads the selection and the marks that RemoveRange changes.
    WMCopy();
    int32_t s = 0, e = 0;
    WinSelection(s, e);
    RemoveRange(s, e);
    Retypeset(s, s);
}

void TVXMultiLineEdit::WMPaste() {
    if (ReadOnly) return;
    // Pasting into an edit not yet edited replaces its whole content; otherwise it goes in at the
    // caret. In typesetting a formula copied from several lines is joined into one run by
    // InsertText.
    if (MStatus != stEdited) {
        Clear();
        SetEdited();
    }
    if (Typesetting())
        InsertText(QApplication::clipboard()->text());
    else
        paste();
}

void TVXMultiLineEdit::mousePressEvent(QMouseEvent* e) {
    QPlainTextEdit::mousePressEvent(e);
    // The base handles the press first, so the caret already stands at the place clicked when
    // editing starts.
    if (hasFocus() && MStatus != stEdited) SetEdited();
}

void TVXMultiLineEdit::wheelEvent(QWheelEvent* e) {
    // The sheet or scroll box around the edit scrolls.
    VXPassWheelToParent(this, e);
}

bool TVXMultiLineEdit::event(QEvent* e) {
    // The control layer sees the event first; what it reports as handled does not reach the text
    // widget.
    if (ControlEvent(e)) return true;
    return QPlainTextEdit::event(e);
}

// ---- binding ----

void TVXMultiLineEdit::GetData() {
    TVXDataObject* data = DataObject();
    // Without a reference or a data object the shown text stays.
    if (Reference.isEmpty() || !data) return;
    const TVXString path = VXFromQString(Reference);
    // An expression is loaded as it was written, not as its value, so it can be edited again.
    const TVXString& text = DetermineContentType() == mctExpression ? data->GetExpression(path.c_str())
                                                                    : data->GetString(path.c_str());
    SetWindowText(VXToQString(text));
}

// Called after storing, so that the sheet around the edit works with the new data; an edit outside
// a sheet has nothing to refresh.
void TVXMultiLineEdit::RefreshSheet() {
    if (IVXSheet* sheet = VXSheetOf(this)) {
        sheet->UpdateCells(QString());
        sheet->DataChanged();
    }
}

// Stores the text given or, for null, the edit's own content. An unbound edit returns true with
// nothing stored. False means an expression was refused, and then the data object keeps its old
// one, as both checks come before SetExpression.
bool TVXMultiLineEdit::SetData(void* value, eSetOperation operation) {
    (void)operation;
    const QString text = value ? VXToQString(TVXString(static_cast<const char*>(value))) : GetContent();
    TVXDataObject* data = DataObject();
    if (Reference.isEmpty() || !data) return true;
    const TVXString path = VXFromQString(Reference);
    const TVXString bytes = VXFromQString(text);
    if (DetermineContentType() == mctExpression) {
        const char* errorPos = nullptr;
        const char* errorMessage = nullptr;
        const double result = Evaluate(bytes.c_str(), &errorPos, &errorMessage);
        if (errorMessage) {
            const int offset = errorPos ? static_cast<int>(errorPos - bytes.c_str()) : 0;
            TVXString message;
            message.PrintF("Zapsaný údaj není platné číslo\n - %s na pozici %d."_vx.c_str(), errorMessage,
                           offset);
            VXWarning(message);
            // The caret goes to the offending character of the content.
            int32_t win = 0, seen = 0;
            // Counts content characters up to the offset and passes over repeated operators:
            // offset 3 in 12++34*5 ends at window position 4, before the 3.
            while (win < static_cast<int32_t>(WindowText().size()) &&
                   (seen < offset || (Typesetting() && marks_[static_cast<size_t>(win)] == 1))) {
                if (!Typesetting() || marks_[static_cast<size_t>(win)] == 0) ++seen;
                ++win;
            }
            SetWinSelection(win, win);
            return false;
        }
        // A NaN has no sign to check and goes on to be stored.
        if (!std::isnan(result) && !VXAcceptSign(this, result)) return false;
        data->SetExpression(path.c_str(), TVXExpression(bytes));
        // The handlers run after the expression is stored, so reading the item they get the new
        // one.
        if (OnChangeData) OnChangeData(this, result, false);
        if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
        RefreshSheet();
        return true;
    }
    // The item is written only when its text differs.
    if (VXToQString(data->GetString(path.c_str())) != text) data->SetString(path.c_str(), bytes);
    // Reading back shows the text as the data object now holds it.
    GetData();
    RefreshSheet();
    return true;
}
