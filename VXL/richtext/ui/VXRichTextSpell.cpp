// The rich-text control's spelling marks: a highlighter over its document that puts each word to
// the control's word check and underlines the misspelled ones. The marks live in the layout only,
// so no stored or copied text carries them.
#include "VXRichText.h"

#include "RichFormat.h"
#include "RichText.h"

#include <QHash>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// Apostrophes and hyphens end a word: "don't" is read as "don" and "t". GetCPWord finds its word
// with the same test.
bool IsWordChar(QChar c) {
    return c.isLetterOrNumber();
}

bool IsSpellMark(const QTextCharFormat& f) {
    return f.underlineStyle() == QTextCharFormat::SpellCheckUnderline;
}

} // namespace

// Qt calls highlightBlock for a changed block. A word that ends at the caret is noted in
// pendingBlock_ and pendingEnd_ instead of being checked, and the caret handler set up in the
// constructor comes back to it.
class TVXSpellMarker : public QSyntaxHighlighter {
public:
    explicit TVXSpellMarker(TVXRichText* owner)
        : QSyntaxHighlighter(static_cast<QObject*>(owner->inner_)), owner_(owner) {
        mark_.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        mark_.setUnderlineColor(Qt::red);
        QObject::connect(owner->inner_, &QTextEdit::cursorPositionChanged, owner->inner_, [this] {
            // The word left behind at the caret is checked once the caret moves on.
            if (!pendingBlock_.isValid()) return;
            const QTextCursor c = owner_->inner_->textCursor();
            if (c.position() == pendingEnd_ && c.block() == pendingBlock_) return;
            const QTextBlock block = pendingBlock_;
            // Cleared before the block is highlighted again, because highlightBlock may note a new
            // pending word, which a later reset would lose.
            pendingBlock_ = QTextBlock();
            if (block.isValid() && block.document() == document()) rehighlightBlock(block);
        });
        setDocument(owner->inner_->document());
    }

    void Forget() { known_.clear(); }

protected:
    // The first pass notes the characters that are not to be checked, the second cuts the rest
    // into words. Qt drops the block's earlier highlighter formats before each call, so a mark not
    // set again disappears.
    void highlightBlock(const QString& text) override {
        const TVXRichText::TSpellCheckWordEvent& check = owner_->spellCheckWord_;
        if (text.isEmpty()) return;
        const QTextBlock block = currentBlock();
        // Field names and values, hidden commands and field openings are no words of the text.
        std::vector<bool> skip(static_cast<size_t>(text.size()), false);
        const QTextCharFormat hiddenLook = HiddenTextLook(owner_->ViewOptions() & wpShowInvisibleText);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            const bool hidden = RichFormat::IsHidden(f);
            if (!f.hasProperty(RichFormat::MergeField) && !hidden && !f.boolProperty(RichFormat::FieldStart))
                continue;
            // Fragment positions count from the start of the document: a fragment at 120 in a
            // block at 100 starts at offset 20.
            const int from = frag.position() - block.position();
            // The marks replace the layout's formats: hidden text keeps its look.
            if (hidden) setFormat(from, frag.length(), hiddenLook);
            for (int i = std::max(0, from); i < std::min<int>(text.size(), from + frag.length()); ++i)
                skip[static_cast<size_t>(i)] = true;
        }
        // Comes after the first pass, so that hidden text keeps its look even when no handler is
        // set.
        if (!check) return;
        const QTextCursor caret = owner_->inner_->textCursor();
        const bool typing = owner_->inner_->hasFocus() && caret.block() == block && !caret.hasSelection();
        int i = 0;
        while (i < text.size()) {
            if (!IsWordChar(text[i]) || skip[static_cast<size_t>(i)]) {
                ++i;
                continue;
            }
            const int start = i;
            bool letter = false;
            while (i < text.size() && IsWordChar(text[i]) && !skip[static_cast<size_t>(i)]) {
                letter = letter || text[i].isLetter();
                ++i;
            }
            // Digits alone, such as "2024", are not checked, while "A4" is.
            if (!letter) continue;
            // The word may still be unfinished. With the block at 100 and the word ending at
            // offset 7, pendingEnd_ is 107, and the caret handler waits as long as the caret stays
            // there.
            if (typing && caret.positionInBlock() == i) {
                pendingBlock_ = block;
                pendingEnd_ = block.position() + i;
                continue;
            }
            const QString word = text.mid(start, i - start);
            auto found = known_.constFind(word);
            bool misspelled;
            if (found != known_.constEnd()) {
                misspelled = found.value();
            } else {
                // Starts at 0, so a word counts as correct when the handler leaves the result
                // alone. A repeated word is answered from known_ until Forget.
                uint8_t result = 0;
                check(owner_, word, result);
                misspelled = result & wpspMisspelled;
                known_.insert(word, misspelled);
            }
            if (misspelled) setFormat(start, i - start, mark_);
        }
    }

private:
    TVXRichText* owner_;
    QTextCharFormat mark_;
    QHash<QString, bool> known_; // word -> misspelled, until the next full check
    QTextBlock pendingBlock_;
    int pendingEnd_ = -1;
};

// The marker is made with the first non-empty handler and then kept; later calls only clear its
// answers and run it again. A new marker needs no rehighlight here, as setDocument queues its
// first pass.
void TVXRichText::SetOnSpellCheckWord(TSpellCheckWordEvent handler) {
    spellCheckWord_ = std::move(handler);
    if (!spellMarker_) {
        if (!spellCheckWord_) return;
        spellMarker_ = new TVXSpellMarker(this);
        return;
    }
    spellMarker_->Forget();
    // Without a handler every block loses its marks.
    spellMarker_->rehighlight();
}

void TVXRichText::DropSpellMarker() {
    delete spellMarker_;
    spellMarker_ = nullptr;
}

void TVXRichText::RecheckSpelling() {
    if (!spellMarker_ || !spellCheckWord_) return;
    spellMarker_->Forget();
    spellMarker_->rehighlight();
}

// Reads the marks already in the layout and does not ask the handler, so a word still pending at
// the caret gives false. The end is exclusive: a mark at 4 of length 3 covers 4 to 6.
bool TVXRichText::IsMisspelledAt(int position) const {
    const QTextBlock block = inner_->document()->findBlock(position);
    if (!block.isValid() || !block.layout()) return false;
    const int at = position - block.position();
    for (const QTextLayout::FormatRange& r : block.layout()->formats())
        if (at >= r.start && at < r.start + r.length && IsSpellMark(r.format)) return true;
    return false;
}

// Grows outwards from the caret, so a caret at either edge of a word finds it. In a block at 100
// holding "ab cde", a caret at offset 4 gives "cde" and start 103. Away from any word the result
// is empty.
QString TVXRichText::GetCPWord(int* start) const {
    const QTextCursor c = inner_->textCursor();
    const QString text = c.block().text();
    int from = c.positionInBlock(), to = from;
    while (from > 0 && IsWordChar(text[from - 1]))
        --from;
    while (to < text.size() && IsWordChar(text[to]))
        ++to;
    if (start) *start = c.block().position() + from;
    return text.mid(from, to - from);
}
