/*
 * Copies stretches of one rich text into another, taking along paragraph formats, styles by name,
 * fonts, table cells, pictures and other objects. For each paragraph the place in the output is
 * chosen first, with table rows added as needed, then the format is set and the characters are
 * inserted. Objects are queued and leave a mark character in the text, so PostProcess has to run
 * after the last copy to swap marks for objects in queue order. Part of the table state lies in
 * the caller's variables, held by pointer between calls. Command numbers travel as five-character
 * footnote codes, which the footnote search decodes.
 */
#include "VXRichTextCopy.h"

#include "Cp1250.h"
#include "DataStack.h"
#include "RichDocument.h"
#include "RichFormat.h"
#include "RichPicture.h"
#include "VXDataClass.h"
#include "VXFile.h"
#include "VXRichTextCore.h"
#include "VXStream.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>

using namespace RichFormat;

namespace {
// A character that waits for the next pending object; PostProcess replaces it.
constexpr int kPendingMark = QTextFormat::UserProperty + 90;
const QChar kSoftBreak = QChar::LineSeparator;

// Line starts of a block's text; a soft line break ends its line.
std::vector<int> LineStarts(const QString& text) {
    // The list has at least one entry, which callers rely on. "ab", break, "cd" gives 0 and 3; a
    // break at the very end opens no further line, so "ab" with a break gives just 0.
    std::vector<int> starts{0};
    for (int i = 0; i < text.size(); ++i)
        if (text[i] == kSoftBreak && i + 1 < text.size()) starts.push_back(i + 1);
    return starts;
}

// The picture of a template's image: as read, or made from what the text shows.
std::optional<TRichPicture> TemplatePicture(QTextDocument* doc, const QTextImageFormat& f) {
    // A picture kept in the format is used as it is. Otherwise the image is fetched from the
    // document by name, where it may lie encoded or decoded; without one, CopyChars queues the
    // object with no picture.
    if (f.hasProperty(PictureData)) return PictureOf(f);
    const QVariant v = doc->resource(QTextDocument::ImageResource, QUrl(f.name()));
    QImage image =
        v.typeId() == QMetaType::QByteArray ? QImage::fromData(v.toByteArray()) : v.value<QImage>();
    if (image.isNull()) return std::nullopt;
    TRichPicture p;
    p.Kind = TRichPicture::Png;
    QBuffer buffer(&p.Data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    p.Width = image.width();
    p.Height = image.height();
    p.GoalWidth = PixelsToTwips(f.width() > 0 ? f.width() : image.width());
    p.GoalHeight = PixelsToTwips(f.height() > 0 ? f.height() : image.height());
    return p;
}

bool IsObjectChar(const QTextCharFormat& f) {
    // Footnote characters, and with them the command markers, are excluded: they are copied as
    // ordinary text with their whole format.
    return (f.hasProperty(ObjectTag) || f.hasProperty(ObjectName)) && !f.boolProperty(Footnote);
}
} // namespace

// Writes the number in base 222, lowest digit first, each digit shifted by 33 to a character from
// 33 to 254. 1000 is 4 * 222 + 112, so its code is the characters 145, 37, 33, 33, 33. Four digits
// would not do, as 222 to the fourth is below the largest 32-bit number.
QString CommandCode(uint32_t identifier) {
    QString code;
    for (int k = 0; k < 5; ++k) {
        code += QChar(char16_t(identifier % 222 + 33));
        identifier /= 222;
    }
    return code;
}

std::optional<uint32_t> CommandIdentifier(const QString& text) {
    if (text.size() != 5) return std::nullopt;
    // Reads from the last character, the highest digit, down to the first. Five digits can exceed
    // 32 bits, hence the wider sum and the check after the loop: too large a code is refused, not
    // cut off.
    uint64_t id = 0;
    for (int k = 4; k >= 0; --k) {
        const char16_t c = text[k].unicode();
        if (c < 33 || c > 254) return std::nullopt;
        id = id * 222 + (c - 33);
    }
    if (id > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<uint32_t>(id);
}

void FitPicture(int32_t& width, int32_t& height, int32_t boxWidth, int32_t boxHeight) {
    // Both sides are divided by the larger ratio, which keeps the proportions. 4000 by 2000 in a
    // box of 2000 by 2000 has ratios 2 and 1 and becomes 2000 by 1000; 500 by 250 is enlarged to
    // the same size. A box side of 0 counts as ratio 1.
    const double rh = boxHeight ? double(height) / boxHeight : 1.0;
    const double rw = boxWidth ? double(width) / boxWidth : 1.0;
    const double r = std::max(rh, rw);
    if (r > 0) {
        height = static_cast<int32_t>(height / r);
        width = static_cast<int32_t>(width / r);
    } else {
        // Reached, for one, when both sides of the picture are 0 and a division by the ratio is
        // impossible; the box size is taken instead.
        height = boxHeight;
        width = boxWidth;
    }
}

TLocationInRichText TVXRichTextCore::GetLocation(int position) const {
    if (position < 0 || position >= GetCharCount(true)) return {};
    const QTextBlock block = editor_.Body()->findBlock(position);
    if (!block.isValid()) return {};
    int offset = position - block.position();
    const QString text = block.text();
    const std::vector<int> starts = LineStarts(text);
    size_t line = 0;
    for (; line + 1 < starts.size(); ++line) {
        const int len = starts[line + 1] - starts[line];
        if (offset < len) break;
        offset -= len;
    }
    return {block, static_cast<int>(line), offset};
}

bool TVXRichTextCore::SetLocation(const TLocationInRichText& location) {
    if (!location.Exists() || location.Paragraph.document() != editor_.Body()) return false;
    const QString text = location.Paragraph.text();
    const std::vector<int> starts = LineStarts(text);
    // A line that the paragraph does not have falls back to the first, and the offset is held
    // within the line, so a location taken before an edit still leads into its paragraph.
    const size_t line =
        location.Line >= 0 && size_t(location.Line) < starts.size() ? size_t(location.Line) : 0;
    const int end = line + 1 < starts.size() ? starts[line + 1] : static_cast<int>(text.size());
    const int offset = std::clamp(location.Offset, 0, end - starts[line]);
    editor_.SetCPPosition(location.Paragraph.position() + starts[line] + offset);
    return true;
}

int TVXRichTextCore::GetCharCount(bool withBreaks) const {
    const QTextDocument* doc = editor_.Body();
    // Each paragraph counts one character for its break, the last one included: an empty text has
    // 1 with breaks and 0 without.
    return withBreaks ? doc->characterCount() : doc->characterCount() - doc->blockCount();
}

int TVXRichTextCore::VXGetFontNr(const TVXRichTextCore& source, int sourceNr) {
    // Font numbers index each text's own table, so the number is resolved to a font in the source
    // and that font gets a number here. A number outside the source's table, or a failed addition,
    // gives 0.
    const std::vector<TRichFont>& fonts = source.Editor().Document().Fonts();
    if (sourceNr < 0 || size_t(sourceNr) >= fonts.size()) return 0;
    const TRichFont& f = fonts[size_t(sourceNr)];
    const int nr = editor_.Document().AddFont(f.Name, f.CharSet, f.Pitch);
    return nr < 0 ? 0 : nr;
}

int TVXRichTextCore::VXGetFontNr(const QString& name) {
    const int found = editor_.Document().GetFontNr(name);
    if (found >= 0) return found;
    const int nr = editor_.Document().AddFont(name);
    return nr < 0 ? 0 : nr;
}

QTextBlock TVXRichTextCore::AddParagraph(const QTextBlock& paragraph) {
    if (!paragraph.isValid() || paragraph.document() != editor_.Body()) return {};
    QTextCursor c(paragraph);
    MoveQuietly(c, QTextCursor::EndOfBlock);
    c.insertBlock();
    return c.block();
}

int TVXRichTextCore::AddLine(const QTextBlock& paragraph) {
    if (!paragraph.isValid() || paragraph.document() != editor_.Body()) return -1;
    const QString text = paragraph.text();
    std::vector<int> starts = LineStarts(text);
    if (text.isEmpty() || text.endsWith(kSoftBreak))
        return static_cast<int>(starts.size()) - (text.isEmpty() ? 1 : 0);
    QTextCursor c(paragraph);
    MoveQuietly(c, QTextCursor::EndOfBlock);
    QTextCharFormat f = c.charFormat();
    // The break takes the format of the text before it; with the object properties left in,
    // CopyChars would later treat it as an object.
    f.clearProperty(ObjectTag);
    f.clearProperty(ObjectName);
    c.insertText(QString(kSoftBreak), f);
    return static_cast<int>(starts.size());
}

void TVXRichTextCore::CopyPar(const TVXRichTextCore& source, const QTextBlock& sourcePar,
                              const QTextBlock& destPar) {
    if (!sourcePar.isValid() || !destPar.isValid() || destPar.document() != editor_.Body()) return;
    QTextBlockFormat bf = sourcePar.blockFormat();
    if (bf.hasProperty(StyleNumber)) {
        // Style numbers belong to each text's style table: the name carries over.
        const TRichStyle* style = source.Editor().Document().FindStyle(bf.intProperty(StyleNumber));
        if (style) {
            // A style of the same name here is used as it is. Otherwise the source's definition is
            // added under the highest number plus one, so no number in use is given twice.
            int nr = GetStyleNrForName(style->Name);
            if (nr < 0) {
                TRichStyle copy = *style;
                std::vector<TRichStyle>& styles = editor_.Document().Styles;
                nr = 1;
                for (const TRichStyle& s : styles)
                    nr = std::max(nr, s.Number + 1);
                copy.Number = nr;
                styles.push_back(copy);
            }
            bf.setProperty(StyleNumber, nr);
        }
    }
    if (keepLast_ && *keepLast_) bf.setProperty(KeepWithNext, true);
    QTextCursor c(destPar);
    c.setBlockFormat(bf);
    QTextCharFormat cf = sourcePar.charFormat();
    const QString family = cf.fontFamilies().toStringList().value(0);
    TakeFont(source, family);
    c.setBlockCharFormat(cf);
}

void TVXRichTextCore::TakeFont(const TVXRichTextCore& source, const QString& family) {
    if (family.isEmpty()) return;
    // Going by the source's number carries over character set and pitch as well; by name alone
    // only the family is known.
    const int nr = source.GetFontNr(family);
    if (nr >= 0)
        VXGetFontNr(source, nr);
    else
        VXGetFontNr(family);
}

bool TVXRichTextCore::ResolvePlaceholder(const QTextCharFormat& placeholder, TVXPendingObject& object) const {
    const QString name = placeholder.stringProperty(ObjectName);
    if (name.isEmpty() || !DataStack) return false;
    const std::string key = Utf8ToCp1250(name.left(10).toStdString());
    uint8_t type = 0;
    void* data = DataStack->FindData(key.c_str(), type);
    // The type is checked before the cast: for dtFile the entry is read as the address of a
    // pointer to a file, and that pointer may itself be null.
    if (!data || type != dtFile) return false;
    const TVXFile* file = *static_cast<TVXFile* const*>(data);
    if (!file) return false;
    const QString fileName = QString::fromStdString(Cp1250ToUtf8(file->GetName().c_str()));
    TMemoryStream* contents = file->GetFile();
    if (!contents || contents->Bytes().empty()) return false;
    const QByteArray bytes(reinterpret_cast<const char*>(contents->Memory()),
                           static_cast<qsizetype>(contents->Bytes().size()));
    const QString ext = QFileInfo(fileName).suffix().toUpper();
    std::optional<TRichPicture> picture = PictureFromData(bytes, ext);
    if (!picture) return false;
    const QTextImageFormat box = placeholder.toImageFormat();
    // The scale is a percentage: a goal width of 3000 at 50 gives 1500. It is worked into the size
    // here and set to 100 below, or it would count twice.
    int32_t w = picture->GoalWidth * picture->ScaleX / 100, h = picture->GoalHeight * picture->ScaleY / 100;
    FitPicture(w, h, PixelsToTwips(box.width()), PixelsToTwips(box.height()));
    picture->GoalWidth = w;
    picture->GoalHeight = h;
    picture->ScaleX = picture->ScaleY = 100;
    object.Picture = std::move(picture);
    object.FileType = ext;
    object.Format = placeholder;
    object.Format.clearProperty(ObjectTag);
    object.Format.clearProperty(ObjectName);
    object.Format.clearProperty(QTextFormat::ImageWidth);
    object.Format.clearProperty(QTextFormat::ImageHeight);
    object.Format.setProperty(ObjectWriteMode, 2);
    return true;
}

TVXRichTextCore::TFragmentIndex& TVXRichTextCore::FragmentsOf(const QTextBlock& block) const {
    auto* doc = const_cast<QTextDocument*>(block.document());
    // One document is indexed at a time. Another one drops the old watch and marks the index
    // stale, as entries are keyed by mere positions and would be taken for the new document's own.
    if (indexedDoc_ != doc) {
        QObject::disconnect(indexWatch_);
        indexedDoc_ = doc;
        *indexStale_ = true;
        indexWatch_ = QObject::connect(doc, &QTextDocument::contentsChange, doc,
                                       [stale = indexStale_](int, int, int) { *stale = true; });
    }
    if (*indexStale_) {
        // An edit shifts the positions of what follows it, so the whole index goes, not just the
        // changed paragraph. References returned earlier end with it.
        fragmentIndex_.clear();
        *indexStale_ = false;
    }
    auto [it, added] = fragmentIndex_.try_emplace(block.position());
    TFragmentIndex& index = it->second;
    // A paragraph of another length than indexed has changed in a way not told yet.
    if (!added && (index.Ends.empty() ? block.length() > 1
                                      : index.Ends.back() != block.position() + block.length() - 1)) {
        // The last end must be the place of the paragraph's break: a paragraph at 10 with five
        // characters has length 6, so its last end is 15. Qt holds the change signal back while an
        // edit block is open, and this check catches edits in between that alter the length.
        index = {};
        added = true;
    }
    if (added) {
        for (QTextBlock::iterator f = block.begin(); !f.atEnd(); ++f) {
            const QTextFragment frag = f.fragment();
            index.Fragments.push_back(frag);
            index.Ends.push_back(frag.position() + frag.length());
        }
        // -1 stands for not looked up yet; FootnoteFindNext fills in 0 or 1 on demand.
        index.Footnote.assign(index.Fragments.size(), -1);
    }
    return index;
}

size_t TVXRichTextCore::FirstEndingAfter(const TFragmentIndex& index, int position) {
    // Ends ascend and are exclusive, so with ends 3 and 7 position 2 gives the first fragment and
    // 3 the second. Past the last end the result is the number of fragments, which stops the
    // callers' loops.
    return static_cast<size_t>(std::upper_bound(index.Ends.begin(), index.Ends.end(), position) -
                               index.Ends.begin());
}

void TVXRichTextCore::CopyChars(const TVXRichTextCore& source, const QTextBlock& sourcePar, int start,
                                int count, QTextCursor& dest) {
    const int from = sourcePar.position() + start;
    const int to = from + count;
    // The reference stays good during the loop as long as source is another text than the one
    // written to, since edits there do not touch this index.
    const TFragmentIndex& index = source.FragmentsOf(sourcePar);
    for (size_t k = FirstEndingAfter(index, from); k < index.Fragments.size(); ++k) {
        const QTextFragment& frag = index.Fragments[k];
        const int at = index.Ends[k] - frag.length();
        if (at >= to) break;
        const int a = std::max(from, at);
        const int b = std::min(to, index.Ends[k]);
        if (a >= b) continue;
        QTextCharFormat f = frag.charFormat();
        const QString family = f.fontFamilies().toStringList().value(0);
        TakeFont(source, family);
        const QString text = frag.text().mid(a - at, b - a);
        if (!IsObjectChar(f) && !f.isImageFormat()) {
            InsertTextQuietly(dest, text, f);
            continue;
        }
        // Neighbouring objects of one format share a fragment, so each character is queued on its
        // own.
        for (int i = 0; i < text.size(); ++i) {
            TVXPendingObject object;
            if (f.intProperty(ObjectTag) == kPicturePlaceholderTag) {
                // A placeholder that nothing answers leaves no trace, so later pictures keep
                // their places.
                if (!ResolvePlaceholder(f, object)) continue;
            } else {
                object.Format = f;
                object.Format.setProperty(ObjectWriteMode, 2);
                if (f.isImageFormat())
                    object.Picture = TemplatePicture(source.Editor().Body(), f.toImageFormat());
            }
            // Object and mark are added together, so the nth mark in the text belongs to the nth
            // entry. PostProcess counts on this, so new marks must not be put before older ones.
            pending_.push_back(std::move(object));
            QTextCharFormat mark = f.isImageFormat() ? QTextCharFormat() : f;
            mark.clearProperty(ObjectTag);
            mark.clearProperty(ObjectName);
            mark.setProperty(kPendingMark, true);
            InsertTextQuietly(dest, QString(QChar::ObjectReplacementCharacter), mark);
        }
    }
}

void TVXRichTextCore::CopyLine(const TVXRichTextCore& source, const QTextBlock& sourcePar, int sourceLine,
                               int start, const QTextBlock& destPar, int& remaining) {
    if (!sourcePar.isValid() || !destPar.isValid() || destPar.document() != editor_.Body()) return;
    const QString text = sourcePar.text();
    const std::vector<int> starts = LineStarts(text);
    if (sourceLine < 0 || size_t(sourceLine) >= starts.size()) return;
    const int lineStart = starts[size_t(sourceLine)];
    const int lineEnd = size_t(sourceLine) + 1 < starts.size() ? starts[size_t(sourceLine) + 1]
                                                               : static_cast<int>(text.size());
    QTextCursor c(destPar);
    MoveQuietly(c, QTextCursor::EndOfBlock);
    // Copies at most remaining characters and takes their number off it, so a caller can go on
    // with the next line. With remaining 10, a line of 6 and start 2, four are copied and 6
    // remain.
    const int n = std::max(0, std::min(remaining, lineEnd - lineStart - start));
    if (n > 0) CopyChars(source, sourcePar, lineStart + start, n, c);
    remaining -= n;
}

// Moves dest to where the source paragraph belongs: outside a table, into a new output table, into
// another cell or row, or on within the same cell. CopyFrom or EnterCellOf must have set the state
// pointers, which are used unchecked.
void TVXRichTextCore::PlaceFor(const QTextBlock& sp, QTextCursor& dest, bool newParagraph) {
    const QTextTable* table = QTextCursor(sp).currentTable();
    if (!table) {
        if (*inTable_ && outTable_) {
            // Leaving the table: on with the paragraph after it.
            SetPositionQuietly(dest, outTable_->lastPosition() + 1);
            // An empty paragraph behind the table is used as it is, and no second one is added.
            newParagraph = newParagraph && dest.block().length() > 1;
        }
        outTable_ = nullptr;
        *inTable_ = false;
        if (newParagraph) dest.insertBlock();
        return;
    }
    const QTextTableCell cell = table->cellAt(sp.position());
    if (!*inTable_ || !outTable_) {
        // Entering a template table starts an output table of its definition with one row.
        if (dest.block().length() > 1 || newParagraph) dest.insertBlock();
        const QTextTableFormat tf = table->format();
        editor_.Cursor() = dest;
        editor_.NewTable(tf.stringProperty(ObjectName), table->columns(), 1,
                         tf.width().type() == QTextLength::FixedLength ? PixelsToTwips(tf.width().rawValue())
                                                                       : 0);
        outTable_ = editor_.Cursor().currentTable();
        if (!outTable_) return;
        QTextTableFormat own = tf;
        own.setColumns(table->columns());
        outTable_->setFormat(own);
        ++destTable_;
        outRow_ = 0;
    } else if (cell.column() != *column_ || cell.row() != *row_) {
        // A column not right of the last one begins a new output row: a row in a loop repeats.
        if (cell.column() <= *column_) {
            // A template row with columns 0 and 1 copied twice comes in as 0, 1, 0, 1: the second
            // 0 adds the next output row.
            outTable_->appendRows(1);
            ++outRow_;
        }
    } else {
        if (newParagraph) dest.insertBlock();
        *inTable_ = true;
        return;
    }
    *column_ = cell.column();
    *row_ = cell.row();
    *inTable_ = true;
    // Column and span are held within the output table: in three columns, a cell at column 2 that
    // spans two is cut to a span of 1.
    const int col = std::min(cell.column(), outTable_->columns() - 1);
    const int span = std::min(cell.columnSpan(), outTable_->columns() - col);
    if (span > 1) outTable_->mergeCells(outRow_, col, 1, span);
    QTextTableCell out = outTable_->cellAt(outRow_, col);
    out.setFormat(cell.format());
    dest = out.lastCursorPosition();
}

void TVXRichTextCore::EnterCellOf(const TVXRichTextCore& source, int position, bool& inTable, int& column,
                                  int& row) {
    // Opens the output cell that matches the template cell at position, without copying text.
    // Outside a table, or when that cell is already open, nothing changes.
    const TLocationInRichText loc = source.GetLocation(position);
    if (!loc.Exists()) return;
    const QTextTable* table = QTextCursor(loc.Paragraph).currentTable();
    if (!table) return;
    const QTextTableCell cell = table->cellAt(loc.Paragraph.position());
    if (inTable && outTable_ && cell.column() == column && cell.row() == row) return;
    inTable_ = &inTable;
    column_ = &column;
    row_ = &row;
    QTextCursor dest(editor_.Body());
    if (inTable && outTable_)
        dest = outTable_->cellAt(outRow_, std::min(column, outTable_->columns() - 1)).lastCursorPosition();
    else
        MoveQuietly(dest, QTextCursor::End);
    PlaceFor(loc.Paragraph, dest, false);
    SetPositionQuietly(editor_.Cursor(), dest.position());
}

void TVXRichTextCore::CopyFrom(const TVXRichTextCore& source, int from, int to, bool& inTable, int& column,
                               int& row, bool& join, bool& keepLast) {
    if (from >= to) return;
    // The caller's variables are kept by address beyond this call, and InsertTextAtCP still reads
    // keepLast through CopyPar, so they have to outlive later inserts.
    inTable_ = &inTable;
    column_ = &column;
    row_ = &row;
    join_ = &join;
    keepLast_ = &keepLast;
    // Only the paragraph is needed, not the line within it that a location would count out.
    if (from < 0 || from >= source.GetCharCount(true)) return;
    QTextBlock sp = source.editor_.Body()->findBlock(from);
    if (!sp.isValid()) return;
    // Counts positions, a paragraph break as one. From 1 to 5 in "abc" and "de" that is 4: "bc",
    // the break and "d".
    int count = to - from;
    int offset = from - sp.position();
    QTextCursor dest(editor_.Body());
    if (inTable && outTable_)
        dest = outTable_->cellAt(outRow_, std::min(column, outTable_->columns() - 1)).lastCursorPosition();
    else
        MoveQuietly(dest, QTextCursor::End);
    // The range starts on the paragraph's break, so the copy begins with a change of paragraph and
    // no characters.
    if (offset >= sp.length() - 1) {
        bool newParagraph = true;
        // The flag works once: the break is dropped, the text goes on in the current output
        // paragraph, and the flag is reset.
        if (join) {
            join = false;
            inTable = false;
            newParagraph = false;
        } else if (QTextCursor(sp).currentTable()) {
            CopyPar(source, sp, dest.block());
        }
        --count;
        sp = sp.next();
        offset = 0;
        if (!sp.isValid()) return;
        PlaceFor(sp, dest, newParagraph);
    } else {
        PlaceFor(sp, dest, false);
    }
    CopyPar(source, sp, dest.block());
    while (count > 0 && sp.isValid()) {
        const int n = std::min(count, sp.length() - 1 - offset);
        if (n > 0) CopyChars(source, sp, offset, n, dest);
        count -= std::max(n, 0);
        // Stops here when the range ends inside a paragraph or right before its break, so that no
        // empty paragraph is added.
        if (count < 1) break;
        sp = sp.next();
        offset = 0;
        if (sp.isValid()) {
            PlaceFor(sp, dest, true);
            CopyPar(source, sp, dest.block());
        } else {
            dest.insertBlock();
        }
        --count;
    }
    // The caret follows the copy, so what is inserted next lands where the copy ended.
    SetPositionQuietly(editor_.Cursor(), dest.position());
}

void TVXRichTextCore::AppendTextIgnoreTables(const TVXRichTextCore& source) {
    QTextCursor dest(editor_.Body());
    MoveQuietly(dest, QTextCursor::End);
    // Goes through the source block by block, so table cells count as plain paragraphs and no
    // table is made. Their text is strung together in the last paragraph here, with soft breaks
    // between and none after the last.
    for (QTextBlock sp = source.Editor().Body()->begin(); sp.isValid(); sp = sp.next()) {
        if (sp.length() > 1) CopyChars(source, sp, 0, sp.length() - 1, dest);
        if (!sp.next().isValid()) break;
        QTextCharFormat f = sp.length() > 1 ? dest.charFormat() : sp.charFormat();
        f.clearProperty(ObjectTag);
        f.clearProperty(ObjectName);
        // Left on the break, the mark would make PostProcess take it for an object and give the
        // objects behind it the wrong entries.
        f.clearProperty(kPendingMark);
        dest.insertText(QString(kSoftBreak), f);
    }
    editor_.SetCPPosition(std::min(GetCPPosition() + source.GetCharCount(true), GetCharCount(true) - 1));
}

void TVXRichTextCore::InsertTextAtCP(const QString& text, const QTextCharFormat& attr,
                                     const TVXRichTextCore* source) {
    QTextCursor& c = editor_.Cursor();
    if (source && c.positionInBlock() == 0)
        CopyPar(*source, source->editor_.Body()->findBlock(source->GetCPPosition()), c.block());
    static const QString kMarker = QStringLiteral("{\\super");
    // Only the first brace is looked at. "m{\super 2} of" gives "m", a raised "2" and " of"; a
    // text whose first brace begins something else goes in unchanged, and a second marker is not
    // read.
    const qsizetype brace = text.indexOf(QLatin1Char('{'));
    if (brace < 0 || text.mid(brace, kMarker.size()) != kMarker) {
        InsertTextQuietly(c, text, attr);
        return;
    }
    QTextCharFormat raised = attr;
    raised.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    InsertTextQuietly(c, text.left(brace), attr);
    qsizetype i = brace + kMarker.size();
    const qsizetype blank = text.indexOf(QLatin1Char(' '), i);
    const qsizetype close = blank < 0 ? -1 : text.indexOf(QLatin1Char('}'), blank);
    if (close < 0) {
        // No blank or no closing brace: the rest is raised.
        i = blank < 0 ? i : blank;
        while (i < text.size() && text[i] == QLatin1Char(' '))
            ++i;
        InsertTextQuietly(c, text.mid(i), raised);
        return;
    }
    i = blank;
    while (i < close && text[i] == QLatin1Char(' '))
        ++i;
    InsertTextQuietly(c, text.mid(i, close - i), raised);
    InsertTextQuietly(c, text.mid(close + 1), attr);
}

void TVXRichTextCore::PostProcess() {
    QTextDocument* doc = editor_.Body();
    QTextCursor c(doc);
    c.beginEditBlock();
    size_t next = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // Fragments change under the edits: collect the places first, then work from the end.
        std::vector<std::pair<int, int>> doomed; // position, 1 insert point / 2 object mark
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            const int kind = f.boolProperty(InsertPoint) ? 1 : f.boolProperty(kPendingMark) ? 2 : 0;
            for (int i = 0; kind && i < frag.length(); ++i)
                doomed.emplace_back(frag.position() + i, kind);
        }
        // Objects go in text order, so count the marks of this block first.
        for (const auto& d : doomed)
            if (d.second == 2) ++next;
        // The block's objects are the last ones counted, and the walk from the end takes them
        // downwards: with 2 before and 3 here, next is 5 and the slots are 4, 3, 2.
        size_t slot = next;
        for (auto d = doomed.rbegin(); d != doomed.rend(); ++d) {
            SetPositionQuietly(c, d->first);
            SetPositionQuietly(c, d->first + 1, QTextCursor::KeepAnchor);
            c.removeSelectedText();
            if (d->second != 2) continue;
            --slot;
            if (slot >= pending_.size()) continue;
            const TVXPendingObject& o = pending_[slot];
            if (o.Picture) {
                // A name that no resource of the text has yet.
                QString name;
                do
                    name = QStringLiteral("vxobj:%1").arg(++objectCounter_);
                while (!doc->resource(QTextDocument::ImageResource, QUrl(name)).isNull());
                const QTextImageFormat img = PictureFormat(doc, *o.Picture, name);
                QTextCharFormat placed = o.Format;
                placed.merge(img);
                if (o.Format.isImageFormat()) {
                    // A duplicate keeps the size it was shown in.
                    placed.setProperty(QTextFormat::ImageWidth, o.Format.property(QTextFormat::ImageWidth));
                    placed.setProperty(QTextFormat::ImageHeight, o.Format.property(QTextFormat::ImageHeight));
                }
                placed.setProperty(ObjectWriteMode, 2);
                c.insertText(QString(QChar::ObjectReplacementCharacter), placed);
            } else {
                // An object without a picture comes back as the object character in its source
                // format, tag and name included.
                c.insertText(QString(QChar::ObjectReplacementCharacter), o.Format);
            }
        }
    }
    c.endEditBlock();
    editor_.SetCPPosition(0);
    // What was not placed is released.
    pending_.clear();
}

bool TVXRichTextCore::FootnoteFindNext(uint32_t& number, int& position) {
    const QTextDocument* doc = editor_.Body();
    // The search includes position itself, so a caller has to move past a found footnote before
    // asking again. A negative position starts at the first paragraph.
    for (QTextBlock b = doc->findBlock(std::max(position, 0)); b.isValid(); b = b.next()) {
        TFragmentIndex& index = FragmentsOf(b);
        for (size_t k = FirstEndingAfter(index, position); k < index.Fragments.size(); ++k) {
            if (index.Footnote[k] < 0)
                index.Footnote[k] = index.Fragments[k].charFormat().boolProperty(Footnote);
            if (!index.Footnote[k]) continue;
            const QTextFragment& frag = index.Fragments[k];
            const int at = std::max(position, index.Ends[k] - frag.length());
            // A footnote whose text is no valid five-character code is reported as well, with
            // kNoCommand in place of a number.
            number = CommandIdentifier(frag.charFormat().stringProperty(FootnoteText)).value_or(kNoCommand);
            position = at;
            return true;
        }
    }
    // Without a find the caller gets number 0 and the place of the last paragraph break.
    number = 0;
    position = GetCharCount(true) - 1;
    return false;
}
