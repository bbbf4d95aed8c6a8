/*
 * Converts between byte strings and rich text documents and controls how hidden text looks.
 * LoadRichText picks the RTF, HTML or plain text reader by the format name or by the first bytes,
 * and SaveRichText goes the other way. VisibleText walks the blocks and leaves out hidden
 * fragments; the cp1250 output of SaveRichText and StoragePlainText is built on it. The look of
 * hidden text is laid over the block layouts only, so loading and saving never see it.
 */
#include "RichText.h"

#include "Cp1250.h"
#include "RichDocument.h"
#include "RichFormat.h"
#include "RichPages.h"
#include "Rtf.h"
#include "RtfStorage.h"
#include "VXString.h"

#include <QStringConverter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

QString FromCp1250(std::string_view bytes) {
    QString s;
    s.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes)
        s += QChar(Cp1250ToUnicode(static_cast<unsigned char>(c)));
    return s;
}

// The prefix must be given in lower case, since only the text is lowered.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// A UTF-8 byte order mark and then white space may stand before the tag.
bool IsHtml(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    while (!bytes.empty() && std::isspace(static_cast<unsigned char>(bytes.front())))
        bytes.remove_prefix(1);
    return StartsWithNoCase(bytes, "<html") || StartsWithNoCase(bytes, "<!doctype html");
}

void LoadPlain(TRichDocument& doc, std::string_view bytes) {
    doc.Clear();
    QString text = FromCp1250(bytes);
    // CR LF has to go first, or each pair would become two line ends: "a\r\nb\rc" gives three
    // paragraphs.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor cursor(doc.Body());
    QTextCharFormat format;
    format.setFontFamilies(QStringList{doc.DefaultFontName});
    format.setFontPointSize(doc.DefaultFontSize);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // A cleared document already has one block, so the first line fills it and only later lines
    // insert one. Empty input splits into one empty line and leaves one empty paragraph with the
    // default font.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i)
            cursor.insertBlock(QTextBlockFormat(), format);
        else
            cursor.setBlockCharFormat(format);
        QString line = lines[i];
        // Other control characters become spaces one for one, so the line keeps its length.
        for (QChar& c : line)
            if (c.unicode() < 0x20 && c != QLatin1Char('\t')) c = QLatin1Char(' ');
        cursor.insertText(line, format);
    }
}

void LoadHtml(TRichDocument& doc, std::string_view bytes) {
    doc.Clear();
    const QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QString html;
    auto encoding = QStringConverter::encodingForHtml(data);
    if (encoding) {
        QStringDecoder decoder(*encoding);
        html = decoder(data);
    } else {
        // Without a usable encoding the bytes are tried as UTF-8, and read as cp1250 if that
        // reports an error. The error state is known only after the decoding.
        QStringDecoder utf8(QStringConverter::Utf8);
        html = utf8(data);
        if (utf8.hasError()) html = FromCp1250(bytes);
    }
    doc.Body()->setHtml(html);
}

} // namespace

// The two named formats are taken at their word: with "ANSI" even a text starting with "{\rtf" is
// loaded as plain text. Only the RTF reader can make the result false.
bool LoadRichText(TRichDocument& doc, std::string_view bytes, const QString& format) {
    const QString f = format.toUpper();
    if (f == QLatin1String("RTF")) return ReadRtf(bytes, doc) == TRtfReadResult::Ok;
    if (f == QLatin1String("ANSI")) {
        LoadPlain(doc, bytes);
        return true;
    }
    // Unlike the HTML test, this one skips nothing: the five characters must be the very first and
    // in lower case.
    if (bytes.substr(0, 5) == "{\\rtf") return ReadRtf(bytes, doc) == TRtfReadResult::Ok;
    if (IsHtml(bytes)) {
        LoadHtml(doc, bytes);
        return true;
    }
    LoadPlain(doc, bytes);
    return true;
}

std::string SaveRichText(const TRichDocument& doc, const QString& format) {
    // The HTML is made from a copy without hidden characters, so doc itself stays as it is.
    if (format.toUpper() == QLatin1String("HTML")) return VisibleCopy(doc.Body())->toHtml().toStdString();
    if (format.toUpper() == QLatin1String("ANSI")) {
        QString text = VisibleText(doc.Body());
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        return Utf8ToCp1250(text.toStdString());
    }
    return WriteRtf(doc);
}

QString VisibleText(const QTextDocument* doc) {
    QString text;
    // The line end goes before each block but the first, so two paragraphs give "a\nb" with none
    // at the end. A paragraph that is hidden entirely still adds its line end.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b != doc->begin()) text += QLatin1Char('\n');
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid() || RichFormat::IsHidden(f.charFormat())) continue;
            QString part = f.text();
            // Qt keeps a line break within a paragraph as U+2028, and a picture as one object
            // replacement character, which has no text to give.
            part.replace(QChar::LineSeparator, QLatin1Char('\n'));
            part.remove(QChar::ObjectReplacementCharacter);
            text += part;
        }
    }
    return text;
}

QTextCharFormat HiddenTextLook(bool shown) {
    QTextCharFormat f;
    if (shown) {
        f.setUnderlineStyle(QTextCharFormat::DotLine);
    } else {
        // As good as no room and no ink: the characters keep their positions.
        f.setFontPointSize(0.01);
        f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        f.setFontLetterSpacing(0);
        f.setForeground(Qt::transparent);
        f.setBackground(Qt::transparent);
    }
    return f;
}

void ApplyHiddenTextLook(const QTextBlock& block, bool shown) {
    QList<QTextLayout::FormatRange> ranges;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (!f.isValid() || !RichFormat::IsHidden(f.charFormat())) continue;
        QTextLayout::FormatRange r;
        // Layout ranges count from the start of the block: a fragment at 120 in a block at 100
        // starts at 20.
        r.start = f.position() - block.position();
        r.length = f.length();
        r.format = HiddenTextLook(shown);
        ranges.append(r);
    }
    if (QTextLayout* layout = block.layout()) {
        // The editor's spelling marks are laid over the same layout.
        for (const QTextLayout::FormatRange& r : layout->formats())
            if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline) ranges.append(r);
        // Blocks with nothing to set and nothing to clear are left alone, which spares them a new
        // layout. If only old ranges exist, the empty list goes on and removes them.
        if (ranges.isEmpty() && layout->formats().isEmpty()) return;
        layout->setFormats(ranges);
        // Formats set on a layout do not by themselves make the document lay out the block again.
        const_cast<QTextDocument*>(block.document())->markContentsDirty(block.position(), block.length());
    }
}

void ApplyHiddenTextLook(QTextDocument* doc, bool shown) {
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        ApplyHiddenTextLook(b, shown);
}

// Goes through a temporary document; a damaged text still gives what could be read of it. Line
// ends stay "\n" here, unlike in the "ANSI" output of SaveRichText.
TVXString StoragePlainText(const TWPRtfStorage& storage) {
    TRichDocument doc;
    LoadRichText(doc, storage.RtfText(), QStringLiteral("AUTO"));
    const std::string bytes = Utf8ToCp1250(VisibleText(doc.Body()).toStdString());
    return TVXString(bytes.c_str());
}
