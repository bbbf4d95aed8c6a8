/*
 * Turns a rich text document held in Qt text documents into one RTF string. The headers, footers
 * and body are written first, then the styles; while they go out they collect fonts and colours,
 * so the font and colour tables are built last and put in front of them. Text passes from tables
 * and blocks through fragments to single characters, and each token ends in one output buffer that
 * keeps lines short and separates control words from text. The writer remembers the character
 * words in effect and saves or clears them around groups. If a font turns out to be a symbol font
 * late, the whole text is written a second time.
 */
#include "Rtf.h"

#include "Cp1250.h"
#include "RichDocument.h"
#include "RichFormat.h"
#include "RichPicture.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A soft limit: the length is tested before a token is added, so a line can run past it by one
// token. Picture data bypasses the test and breaks its own lines.
constexpr size_t kLineLength = 200;

// Holds the state of one conversion. The order matters: text and styles must be written before the
// font and colour tables, because writing them is what adds entries to fonts_ and colors_.
class Writer {
public:
    // The fonts and colours start as copies of the document's lists, so entries already there keep
    // their numbers and new ones are appended to the copies, not to the document.
    explicit Writer(const TRichDocument& doc) : doc_(doc), fonts_(doc.Fonts()), colors_(doc.Colors) {}
    std::string Run();

private:
    std::string Pass();

    // text is true for characters that could be read as part of a preceding control word, and
    // false for tokens that begin with a backslash or brace or otherwise end the word by
    // themselves.
    void Emit(std::string_view token, bool text);
    void Word(std::string_view word);
    void Word(std::string_view word, long long n);
    void Open() { Emit("{", false); }
    void Close() { Emit("}", false); }
    void NewLine();
    void Text(const QString& text);
    void Char(QChar c);

    int FontNr(const QString& name, bool symbol);
    int ColorNr(const QColor& c);
    // twin: the font's text entry (see textTwin_) in place of its own.
    std::string CharWords(const QTextCharFormat& f, bool twin = false);
    std::string ParaWords(const QTextBlockFormat& f);
    void SetChar(const QTextCharFormat& f, bool twin = false);
    void Blocks(const QTextDocument* doc);
    // depth: 0 outside tables, 1 in a table, 2 and more in nested tables.
    void Block(const QTextBlock& block, int depth = 0, bool endsCell = false);
    void Table(const QTextTable* table, int depth = 1);
    void Words(const std::string& words);
    void Fragment(const QTextFragment& fragment);
    void CloseField();
    // Whether text in the font must go out in its text entry (see textTwin_).
    bool NeedsTextTwin(const QString& family, const QString& text);
    // Whether the font in effect may be a symbol font, in which \'xx would name a symbol.
    bool SymbolFontMayBeInEffect() const;
    void Picture(const QTextImageFormat& f);
    // The tag, write mode and name of an embedded object, before the object's character.
    void ObjectMark(const QTextCharFormat& f);
    void Part(const char* word, TRichDocument::THeaderFooter which);

    // Held by reference, so the document must outlive the writer.
    const TRichDocument& doc_;
    // The index is the font number written after \f. Entries are appended and not removed, so a
    // number stays valid through both passes.
    std::vector<TRichFont> fonts_;
    // The index is the colour number written in the text. An invalid colour stands for an entry
    // without red, green and blue values.
    QList<QColor> colors_;
    std::string out_;
    // The document whose blocks are being written; Picture looks up image resources in it. Blocks
    // sets it, so it changes between header, footer and body.
    const QTextDocument* writing_ = nullptr;
    // Offset in out_ where the current line begins. It must not exceed out_.size(), since the line
    // length is an unsigned difference, so it is set to 0 whenever out_ is emptied.
    size_t lineStart_ = 0;
    // True right after a control word, when a following plain character would need a space to keep
    // it apart.
    bool needDelim_ = false;
    std::string current_; // the character words in effect, "" when unknown
    QString field_;       // the field whose result is being written, null when none
    // The character words in effect before the open field, which hold again once its groups are
    // closed.
    std::string beforeField_;
    bool unicodeOnly_ = false;   // text in a symbol font: \'xx would name a symbol
    bool charsetRaised_ = false; // a font written as text became a symbol font in this pass
    // Text in a symbol font holding U+F000..U+F0FF, which that font would read back as symbols,
    // is written in a second entry of the font's name with a text character set, numbered
    // kTwinBase + the font's number.
    static constexpr int kTwinBase = TRichDocument::kMaxFonts + 1;
    std::vector<bool> textTwin_;
};

// A control word needs a separator only before plain text: after \f1 the character 2 must go out
// as "\f1 2", or it would read as font 12. When the line is full, the line break separates
// instead, so no space is added. A space in the text itself still survives, because the reader
// takes only the first one as the separator.
void Writer::Emit(std::string_view token, bool text) {
    if (out_.size() - lineStart_ >= kLineLength) {
        NewLine();
    } else if (needDelim_ && text) {
        out_ += ' ';
    }
    needDelim_ = false;
    out_ += token;
}

// Call this only between tokens. A reader skips the line break as text, yet it ends a control
// word, which is why the pending separator is dropped.
void Writer::NewLine() {
    out_ += "\r\n";
    lineStart_ = out_.size();
    needDelim_ = false;
}

void Writer::Word(std::string_view word) {
    std::string t = "\\";
    t += word;
    Emit(t, false);
    // Set after Emit, which clears the flag for every token it writes.
    needDelim_ = true;
}

void Writer::Word(std::string_view word, long long n) {
    std::string t = "\\";
    t += word;
    t += std::to_string(n);
    Emit(t, false);
    needDelim_ = true;
}

// Characters with a meaning in RTF are escaped, and tabs, line breaks, hard spaces and special
// hyphens get their own control words or symbols. Other printable ASCII goes out as it is, and the
// rest as a code page byte or a Unicode escape, so the output stays pure ASCII.
void Writer::Char(QChar c) {
    const char16_t u = c.unicode();
    switch (u) {
    case '\\':
        Emit("\\\\", false);
        return;
    case '{':
        Emit("\\{", false);
        return;
    case '}':
        Emit("\\}", false);
        return;
    case '\t':
        Word("tab");
        return;
    case 0x2028:
        Word("line");
        return;
    case 0x00A0:
        Emit("\\~", false);
        return;
    case 0x2011:
        Emit("\\_", false);
        return;
    case 0x00AD:
        Emit("\\-", false);
        return;
    default:
        break;
    }
    if (u >= 0x20 && u < 0x7F) {
        const char b = static_cast<char>(u);
        Emit(std::string_view(&b, 1), true);
        return;
    }
    // Remaining control characters and the object replacement character have no text form and are
    // dropped; pictures are written by Picture instead.
    if (u < 0x20 || u == 0xFFFC) return;
    static const char kHex[] = "0123456789abcdef";
    // A code page byte is read in the character set of the font in effect, so it is used only when
    // that font is not a symbol font. For example, U+00E9 becomes \'e9.
    const int b = unicodeOnly_ ? -1 : UnicodeToCp1250(u);
    if (b >= 0x80) {
        // The closing 0 is needed because Emit receives the array as a C string.
        const char t[] = {'\\', '\'', kHex[b >> 4], kHex[b & 15], 0};
        Emit(t, false);
        return;
    }
    Emit("\\u" + std::to_string(static_cast<int16_t>(u)) + "?", false);
}

void Writer::Text(const QString& text) {
    for (QChar c : text)
        Char(c);
}

// Finds the font by name without regard to case, or appends it. With symbol set, a known text font
// is changed to character set 2, and that is recorded because earlier text may already hold \'xx
// bytes meant for code page 1250. A font first added as a symbol font needs no such record, since
// nothing was written in it yet.
int Writer::FontNr(const QString& name, bool symbol) {
    for (size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i].Name.compare(name, Qt::CaseInsensitive) == 0) {
            if (symbol && fonts_[i].CharSet != 2) {
                fonts_[i].CharSet = 2;
                charsetRaised_ = true;
            }
            return static_cast<int>(i);
        }
    }
    fonts_.push_back({name, symbol ? 2 : 238, 0});
    return static_cast<int>(fonts_.size()) - 1;
}

// Returns the number of an equal colour or appends it, ignoring alpha. An empty list first gets an
// invalid colour at 0, the automatic colour, so the first real colour becomes number 1.
int Writer::ColorNr(const QColor& c) {
    if (colors_.isEmpty()) colors_.append(QColor());
    for (int i = 0; i < colors_.size(); ++i)
        if (colors_[i].isValid() && colors_[i].rgb() == c.rgb()) return i;
    colors_.append(QColor(c.rgb()));
    return static_cast<int>(colors_.size()) - 1;
}

// Builds the full set of character words as one string. It starts with \plain, which resets
// everything, so properties left out are off and two equal strings mean equal formatting. The font
// must come directly after \plain, because SymbolFontMayBeInEffect reads its number from there.
// Building the words also registers the font and colours they use.
std::string Writer::CharWords(const QTextCharFormat& f, bool twin) {
    using namespace RichFormat;
    std::string w = "\\plain";
    // LLONG_MIN marks a word without a number, so that 0 and negative values can still be written.
    auto add = [&](const char* word, long long n = LLONG_MIN) {
        w += '\\';
        w += word;
        if (n != LLONG_MIN) w += std::to_string(n);
    };
    QString family = f.fontFamilies().toStringList().value(0);
    if (family.isEmpty()) family = doc_.DefaultFontName;
    // A SymbolCode property makes the font a symbol font here, so a caller that asks for the
    // font's character set must do so after this call.
    const int nr = FontNr(family, f.hasProperty(SymbolCode));
    if (twin) {
        // The flags are grown on demand and may stay shorter than fonts_; a missing flag counts as
        // false.
        if (textTwin_.size() <= static_cast<size_t>(nr)) textTwin_.resize(nr + 1);
        textTwin_[nr] = true;
    }
    add("f", twin ? kTwinBase + nr : nr);
    const double size = f.fontPointSize() > 0 ? f.fontPointSize() : doc_.DefaultFontSize;
    // RTF counts font size in half points: 10.5 points gives \fs21.
    add("fs", std::lround(size * 2));
    if (f.fontWeight() >= QFont::DemiBold) add("b");
    if (f.fontItalic()) add("i");
    switch (f.underlineStyle()) {
    case QTextCharFormat::NoUnderline:
        break;
    case QTextCharFormat::DotLine:
        add("uld");
        break;
    case QTextCharFormat::DashUnderline:
        add("uldash");
        break;
    case QTextCharFormat::WaveUnderline:
        add("ulwave");
        break;
    default:
        add("ul");
        break;
    }
    if (f.fontStrikeOut()) add("strike");
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) add("super");
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) add("sub");
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        add("cf", ColorNr(f.foreground().color()));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        add("chcbpat", ColorNr(f.background().color()));
    if (f.boolProperty(Hidden)) add("v");
    if (f.boolProperty(InsertPoint)) add("vxip");
    if (f.boolProperty(FieldStart)) add("vxfs");
    return w;
}

// Builds the paragraph words without \pard. Callers start from default paragraph settings, so zero
// indents, zero spacing and left alignment can be left out.
std::string Writer::ParaWords(const QTextBlockFormat& f) {
    using namespace RichFormat;
    std::string w;
    auto add = [&](const char* word, long long n = LLONG_MIN) {
        w += '\\';
        w += word;
        if (n != LLONG_MIN) w += std::to_string(n);
    };
    if (f.hasProperty(StyleNumber)) add("s", f.intProperty(StyleNumber));
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        add("qc");
    else if (a & Qt::AlignRight)
        add("qr");
    else if (a & Qt::AlignJustify)
        add("qj");
    if (int32_t v = PixelsToTwips(f.leftMargin())) add("li", v);
    if (int32_t v = PixelsToTwips(f.rightMargin())) add("ri", v);
    if (int32_t v = PixelsToTwips(f.textIndent())) add("fi", v);
    if (int32_t v = PixelsToTwips(f.topMargin())) add("sb", v);
    if (int32_t v = PixelsToTwips(f.bottomMargin())) add("sa", v);
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // With \slmult1 the value is a multiple of a single line, 240 units: 150 percent gives
        // \sl360.
        add("sl", std::lround(f.lineHeight() * 240.0 / 100.0));
        add("slmult", 1);
        break;
    case QTextBlockFormat::MinimumHeight:
        // A positive value with \slmult0 means at least this height.
        add("sl", PixelsToTwips(f.lineHeight()));
        add("slmult", 0);
        break;
    case QTextBlockFormat::FixedHeight:
        // A negative value tells the reader to use exactly this height, even if the text is
        // taller.
        add("sl", -static_cast<long long>(PixelsToTwips(f.lineHeight())));
        add("slmult", 0);
        break;
    default:
        break;
    }
    if (f.boolProperty(KeepTogether)) add("keep");
    if (f.boolProperty(KeepWithNext)) add("keepn");
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) add("pagebb");
    if (const int flags = f.intProperty(BorderFlags); flags & BorderHas) {
        static const struct {
            int flag;
            const char* word;
            int colour;
        } kSides[] = {{BorderTop, "brdrt", BorderColorTop},
                      {BorderBottom, "brdrb", BorderColorBottom},
                      {BorderLeft, "brdrl", BorderColorLeft},
                      {BorderRight, "brdrr", BorderColorRight},
                      {BorderBetween, "brdrbtw", BorderColorTop}};
        for (const auto& side : kSides) {
            if (!(flags & side.flag)) continue;
            add(side.word);
            // One line kind is written per side, so if several flags are set, double wins over
            // dotted and dotted over thin. Width, spacing and colour follow because they apply to
            // the side named just before.
            add((flags & BorderDouble)   ? "brdrdb"
                : (flags & BorderDotted) ? "brdrdot"
                : (flags & BorderThin)   ? "brdrhair"
                                         : "brdrs");
            if (const int v = f.intProperty(BorderWidth)) add("brdrw", v);
            if (const int v = f.intProperty(BorderSpacing)) add("brsp", v);
            if (f.hasProperty(side.colour)) add("brdrcf", ColorNr(f.colorProperty(side.colour)));
        }
    }
    if (f.hasProperty(ShadingColor)) {
        add("cbpat", ColorNr(f.colorProperty(ShadingColor)));
        // RTF counts shading in hundredths of a percent: 25 percent gives \shading2500.
        add("shading", static_cast<long long>(f.intProperty(ShadingPercent)) * 100);
    }
    for (const QTextOption::Tab& t : f.tabPositions()) {
        // The kind of a tab must stand before its \tx position, which completes the tab. A left
        // tab has no kind word.
        if (t.type == QTextOption::RightTab) add("tqr");
        if (t.type == QTextOption::CenterTab) add("tqc");
        if (t.type == QTextOption::DelimiterTab) add("tqdec");
        add("tx", PixelsToTwips(t.position));
    }
    return w;
}

// Writes nothing if the same words are already in effect. This is sound only while current_
// matches what a reader would have at this place, so code that opens or closes a group around
// formatting must save, clear or restore it.
void Writer::SetChar(const QTextCharFormat& f, bool twin) {
    std::string words = CharWords(f, twin);
    if (words == current_) return;
    // The words were built with their separators; each goes out as its own token.
    size_t at = 0;
    while (at < words.size()) {
        size_t next = words.find('\\', at + 1);
        if (next == std::string::npos) next = words.size();
        Emit(std::string_view(words).substr(at, next - at), false);
        needDelim_ = true;
        at = next;
    }
    current_ = std::move(words);
}

// Writes a run of equally formatted text. It first closes or opens a field as needed, then sets
// the character words, and then writes pictures, plain text, or characters one by one where each
// needs something of its own. The field stays open on return so that the next fragment can
// continue its result.
void Writer::Fragment(const QTextFragment& fragment) {
    using namespace RichFormat;
    const QTextCharFormat f = fragment.charFormat();
    QString field;
    if (f.hasProperty(PageField))
        field = f.stringProperty(PageField);
    else if (f.hasProperty(MergeField))
        field = QStringLiteral("MERGEFIELD ") + f.stringProperty(MergeField);
    else if (f.hasProperty(FieldInstruction))
        field = f.stringProperty(FieldInstruction);
    // Kept apart from the text in field, because a field property may hold an empty string and
    // still mark a field.
    const bool inField =
        f.hasProperty(PageField) || f.hasProperty(MergeField) || f.hasProperty(FieldInstruction);
    // Fragments with the same instruction share one field, so a result with mixed formatting is
    // not split. An ordinary fragment or another instruction ends it.
    if (!field_.isNull() && (!inField || field != field_)) CloseField();
    if (inField && field_.isNull()) {
        // A field is written as {\field{\*\fldinst ...}{\fldrslt ...}}. Two of these groups are
        // left open here, the field and its result, and CloseField closes both.
        beforeField_ = current_;
        Open();
        Word("field");
        Open();
        Emit("\\*", false);
        Word("fldinst");
        // No character words are written for the instruction, so it is read in whatever font was
        // in effect before the field.
        unicodeOnly_ = SymbolFontMayBeInEffect();
        Text(field);
        unicodeOnly_ = false;
        Close();
        Open();
        Word("fldrslt");
        // Forgetting the words makes SetChar write them in full at the start of the result.
        current_.clear();
        // A null field_ means that no field is open, so an empty instruction is stored as an empty
        // but non-null string.
        field_ = field.isNull() ? QStringLiteral("") : field;
    }
    const QString text = fragment.text();
    const bool perChar = f.hasProperty(SymbolCode) || f.boolProperty(Footnote) || f.hasProperty(ObjectTag) ||
                         f.hasProperty(ObjectName);
    QString family = f.fontFamilies().toStringList().value(0);
    if (family.isEmpty()) family = doc_.DefaultFontName;
    // Decided before SetChar, which needs it to choose the font number. Pictures and characters
    // handled singly stay with the font's own entry.
    const bool twin = !perChar && !f.isImageFormat() && NeedsTextTwin(family, text);
    SetChar(f, twin);
    if (f.isImageFormat()) {
        // Neighbouring pictures with equal formats can share a fragment, so one picture is written
        // for each character in it.
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A tagged picture keeps its tag and name in front of it.
            if (f.hasProperty(ObjectTag) || f.hasProperty(ObjectName)) ObjectMark(f);
            Picture(f.toImageFormat());
        }
        return;
    }
    // Asked after SetChar, which may just have made this a symbol font. The text entry has a text
    // character set, so code page bytes are fine there.
    unicodeOnly_ = !twin && fonts_[FontNr(family, false)].CharSet == 2;
    if (!perChar) {
        Text(text);
        unicodeOnly_ = false;
        return;
    }
    static const char kHex[] = "0123456789abcdef";
    for (QChar c : text) {
        if (f.hasProperty(ObjectTag) || f.hasProperty(ObjectName)) ObjectMark(f);
        if (f.hasProperty(SymbolCode)) {
            // The low byte of the code is written and the character in the document is not used: a
            // code of 0xF0B7 gives \'b7. It bypasses Char because here the byte is meant to name a
            // symbol.
            const int b = f.intProperty(SymbolCode) & 0xFF;
            const char t[] = {'\\', '\'', kHex[b >> 4], kHex[b & 15], 0};
            Emit(t, false);
        } else {
            Char(c);
        }
        if (f.boolProperty(Footnote)) {
            // The note follows the character that carries it, in a group of its own, so its \pard
            // and \plain do not reach the surrounding text.
            const std::string before = current_;
            Open();
            Word("footnote");
            Word("pard");
            Word("plain");
            // After \plain the note reads in the default font: a symbol font there would take
            // \'xx for symbols, and private-use characters for its symbols unless they go out in
            // the font's text entry.
            const QString note = f.stringProperty(FootnoteText);
            // The note may be in another font than the text, so the flag is kept and put back for
            // the characters that follow.
            const bool unicodeOnly = unicodeOnly_;
            const int defaultNr = FontNr(doc_.DefaultFontName, false);
            if (NeedsTextTwin(doc_.DefaultFontName, note)) {
                if (textTwin_.size() <= static_cast<size_t>(defaultNr)) textTwin_.resize(defaultNr + 1);
                textTwin_[defaultNr] = true;
                Word("f", kTwinBase + defaultNr);
                unicodeOnly_ = false;
            } else {
                unicodeOnly_ = fonts_[defaultNr].CharSet == 2;
            }
            const QStringList lines = note.split(QLatin1Char('\n'));
            // Breaks are written between lines only: "a\nb" gives one \par. An empty note still
            // gets its group.
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i) Word("par");
                Text(lines[i]);
            }
            unicodeOnly_ = unicodeOnly;
            Close();
            current_ = before;
        }
    }
    unicodeOnly_ = false;
}

// True if the font is a symbol font so far and the text has a character from U+F000 to U+F0FF,
// whose high byte is 0xF0. The lookup adds the font if it is new.
bool Writer::NeedsTextTwin(const QString& family, const QString& text) {
    return fonts_[FontNr(family, false)].CharSet == 2 &&
           std::any_of(text.begin(), text.end(), [](QChar c) { return (c.unicode() >> 8) == 0xF0; });
}

bool Writer::SymbolFontMayBeInEffect() const {
    const auto symbol = [](const TRichFont& font) { return font.CharSet == 2; };
    // The character words start "\plain\f<n>"; without them the font is not known here.
    constexpr std::string_view kStart = "\\plain\\f";
    if (current_.compare(0, kStart.size(), kStart) != 0)
        return std::any_of(fonts_.begin(), fonts_.end(), symbol);
    // atoi stops at the next backslash, so "\plain\f3\fs24" gives 3. Text entries are numbered
    // from kTwinBase, past the end of fonts_ as long as the list is no longer than that, and so
    // count as text fonts.
    const int nr = std::atoi(current_.c_str() + kStart.size());
    return nr >= 0 && static_cast<size_t>(nr) < fonts_.size() && symbol(fonts_[nr]);
}

void Writer::ObjectMark(const QTextCharFormat& f) {
    using namespace RichFormat;
    Open();
    // The \* lets a reader that does not know the word skip the group, name included.
    Emit("\\*", false);
    Word("vxobj");
    Word("vxtag", f.intProperty(ObjectTag));
    Word("vxmode", f.intProperty(ObjectWriteMode));
    Text(f.stringProperty(ObjectName));
    Close();
}

// Writes one picture as a \pict group: its kind, sizes and scaling, then the data in hex. Sizes of
// 0 and a scale of 100 are left out as defaults.
void Writer::Picture(const QTextImageFormat& f) {
    TRichPicture p = PictureOf(f);
    if (!f.hasProperty(RichFormat::PictureData)) {
        // A picture that came without our properties goes out as PNG of what the text shows.
        const QImage image =
            writing_ ? writing_->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>()
                     : QImage();
        // Without a stored picture or an image resource there is nothing to show, so no group is
        // written.
        if (image.isNull()) return;
        QBuffer buffer(&p.Data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        p.Kind = TRichPicture::Png;
        p.Width = image.width();
        p.Height = image.height();
        // The size set in the text wins over the image's own, so a scaled picture keeps its
        // displayed size.
        p.GoalWidth = RichFormat::PixelsToTwips(f.width() > 0 ? f.width() : image.width());
        p.GoalHeight = RichFormat::PixelsToTwips(f.height() > 0 ? f.height() : image.height());
    }
    // A picture of no known type goes out as it came in, without a type word.
    static const char* const kKinds[] = {"pngblip", "jpegblip", "dibitmap", "wbitmap",   "wmetafile",
                                         "emfblip", nullptr,    "macpict",  "pmmetafile"};
    static_assert(std::size(kKinds) == TRichPicture::KindCount);
    const char* kind = kKinds[p.Kind];
    Open();
    Word("pict");
    // A negative KindParam means that the kind word takes no number.
    if (kind && p.KindParam >= 0)
        Word(kind, p.KindParam);
    else if (kind)
        Word(kind);
    if (p.Width) Word("picw", p.Width);
    if (p.Height) Word("pich", p.Height);
    if (p.GoalWidth) Word("picwgoal", p.GoalWidth);
    if (p.GoalHeight) Word("pichgoal", p.GoalHeight);
    if (p.ScaleX != 100) Word("picscalex", p.ScaleX);
    if (p.ScaleY != 100) Word("picscaley", p.ScaleY);
    // The break separates the last word from the data: \pichgoal300 followed directly by the
    // digits 89 would read as 30089.
    NewLine();
    static const char kHex[] = "0123456789abcdef";
    std::string line;
    for (char c : p.Data) {
        const auto b = static_cast<unsigned char>(c);
        line += kHex[b >> 4];
        line += kHex[b & 15];
        // 128 hex digits are 64 bytes of the picture. The lines go straight to out_, so the limit
        // in Emit plays no part.
        if (line.size() >= 128) {
            out_ += line;
            NewLine();
            line.clear();
        }
    }
    out_ += line;
    Close();
}

// Closes the result group and the field group. Closing them brings back the formatting from before
// the field, and current_ has to follow.
void Writer::CloseField() {
    Close();
    Close();
    current_ = beforeField_;
    field_ = QString();
}

// Splits a string of control words at the backslashes and emits them one at a time, so that a line
// can break between words but not inside one.
void Writer::Words(const std::string& words) {
    size_t at = 0;
    while (at < words.size()) {
        size_t next = words.find('\\', at + 1);
        if (next == std::string::npos) next = words.size();
        Emit(std::string_view(words).substr(at, next - at), false);
        needDelim_ = true;
        at = next;
    }
}

// Writes one paragraph: its settings, its tag, its text and its end mark. In a cell's last
// paragraph the cell mark takes the place of \par.
void Writer::Block(const QTextBlock& block, int depth, bool endsCell) {
    const bool inTable = depth > 0;
    // Resets the paragraph settings, which ParaWords relies on when it leaves out defaults. The
    // table words must follow it, since it clears them too.
    Word("pard");
    if (inTable) Word("intbl");
    if (depth > 1) Word("itap", depth);
    const QTextBlockFormat bf = block.blockFormat();
    Words(ParaWords(bf));
    if (const int32_t tag = bf.intProperty(RichFormat::ParagraphTag)) {
        Open();
        Emit("\\*", false);
        Word("vxpartag", tag);
        Close();
    }
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid()) Fragment(it.fragment());
    // A field may not reach past its paragraph: its groups must close before the end mark, or the
    // mark would fall inside them.
    if (!field_.isNull()) CloseField();
    QTextCharFormat mark = block.charFormat();
    if (mark.hasProperty(RichFormat::ShadingColor)) mark.clearBackground(); // the cell's shading
    // The end mark has character formatting of its own, which also gives an empty paragraph its
    // font and height.
    SetChar(mark);
    Word(!endsCell ? "par" : depth > 1 ? "nestcell" : "cell");
    if (!inTable) NewLine();
}

// Each row with its own cell boundaries: a cell spanning columns ends at its last column's edge.
void Writer::Table(const QTextTable* table, int depth) {
    using namespace RichFormat;
    const QTextTableFormat tf = table->format();
    const int32_t left = tf.intProperty(TableLeft);
    std::vector<int32_t> bounds;
    int32_t edge = left;
    const QList<QTextLength> widths = tf.columnWidthConstraints();
    for (int c = 0; c < table->columns(); ++c) {
        const QTextLength w = c < widths.size() ? widths[c] : QTextLength();
        // Boundaries are running sums in twips from the left edge. Columns without a fixed width
        // get 1440, one inch, and fixed ones at least 1, so the edges keep rising: from 0, a
        // column of 2880 and one without a width give 2880 and 4320.
        edge +=
            w.type() == QTextLength::FixedLength ? std::max<int32_t>(PixelsToTwips(w.rawValue()), 1) : 1440;
        bounds.push_back(edge);
    }
    // A boundary that no row's cell ends on would be lost by a wide cell: merged cells keep it.
    std::vector<bool> used(bounds.size(), false);
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // Marks the column at whose right edge the cell ends. In a single row of three columns
            // whose first cell spans two, the result is false, true, true.
            if (cell.column() == c) used[std::min<int>(c + cell.columnSpan(), table->columns()) - 1] = true;
        }
    // True if the cell can be written as one wide cell, because every boundary inside it is the
    // end of some other cell. A cell of one column has no inner boundary and passes.
    auto wide = [&](const QTextTableCell& cell) {
        for (int c = cell.column(); c < cell.column() + cell.columnSpan() - 1 && c < table->columns(); ++c)
            if (!used[c]) return false;
        return true;
    };
    const Qt::Alignment align = tf.alignment() & Qt::AlignHorizontal_Mask;
    // A row's definition: at its start in the outermost table, at its end in a nested one.
    auto definition = [&](int r, bool write) {
        auto word = [&](const char* w, auto... n) {
            if (write) Word(w, n...);
        };
        word("trowd");
        word("trgaph", tf.intProperty(TableGap));
        word("trleft", left);
        if (tf.hasProperty(TableRight)) word("vxtblright", tf.intProperty(TableRight));
        // The name belongs to the whole table and goes out with the first row only.
        if (write && r == 0 && tf.hasProperty(TableName)) {
            Open();
            Emit("\\*", false);
            Word("vxtblname");
            Text(tf.stringProperty(TableName));
            Close();
        }
        if (align & Qt::AlignHCenter) word("trqc");
        if (align & Qt::AlignRight) word("trqr");
        if (r < tf.headerRowCount()) word("trhdr");
        // Row settings are read from the format of the row's first cell.
        const QTextTableCellFormat rowFormat = table->cellAt(r, 0).format().toTableCellFormat();
        if (rowFormat.boolProperty(RowKeep)) word("trkeep");
        if (rowFormat.hasProperty(RowHeight)) word("trrh", rowFormat.intProperty(RowHeight));
        std::vector<std::pair<QTextTableCell, bool>> cells; // a cell, merged into the one before
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            const bool merged = cell.column() != c;
            // The columns covered by a wide cell get no entry of their own, since its single
            // \cellx already reaches past them.
            if (merged && wide(cell)) continue;
            cells.push_back({cell, merged});
            // If a boundary would be lost, the spanning cell is split into a first cell and merged
            // followers, one per column.
            if (cell.columnSpan() > 1 && !wide(cell)) word(merged ? "clmrg" : "clmgf");
            // The cell began in a row above, so here it only continues the vertical merge.
            if (cell.row() != r) {
                word("clvmrg");
            } else if (cell.rowSpan() > 1) {
                word("clvmgf");
            }
            const QTextTableCellFormat f = cell.format().toTableCellFormat();
            if (f.intProperty(CellVAlign) == 1) word("clvertalc");
            if (f.intProperty(CellVAlign) == 2) word("clvertalb");
            if (const int sides = f.intProperty(BorderFlags)) {
                static const struct {
                    int flag;
                    const char* word;
                    int colour;
                } kSides[] = {{BorderTop, "clbrdrt", BorderColorTop},
                              {BorderLeft, "clbrdrl", BorderColorLeft},
                              {BorderBottom, "clbrdrb", BorderColorBottom},
                              {BorderRight, "clbrdrr", BorderColorRight}};
                for (const auto& side : kSides) {
                    if (!(sides & side.flag)) continue;
                    word(side.word);
                    word("brdrs");
                    if (f.hasProperty(BorderWidth)) word("brdrw", f.intProperty(BorderWidth));
                    if (f.hasProperty(side.colour)) word("brdrcf", ColorNr(f.colorProperty(side.colour)));
                }
            }
            if (f.hasProperty(ShadingColor)) {
                word("clcbpat", ColorNr(f.colorProperty(ShadingColor)));
                word("clshdng", static_cast<long long>(f.intProperty(ShadingPercent)) * 100);
            }
            // \cellx completes a cell's definition, so it comes after the cell's other words. A
            // wide cell over columns 0 and 1 takes the edge of column 1; split into merged cells,
            // the two take the edges of columns 0 and 1.
            word("cellx",
                 bounds[wide(cell) ? std::min<int>(c + cell.columnSpan(), table->columns()) - 1 : c]);
        }
        return cells;
    };
    for (int r = 0; r < table->rows(); ++r) {
        const auto cells = definition(r, depth == 1);
        NewLine();
        for (const auto& [cell, merged] : cells) {
            // A cell that continues another still needs its own mark, or the row's later cells
            // would shift to the left; its text is written only where the cell starts.
            if (cell.row() != r || merged) {
                Word("pard");
                Word("intbl");
                if (depth > 1) Word("itap", depth);
                Word(depth > 1 ? "nestcell" : "cell");
                continue;
            }
            const QTextBlock last = cell.lastCursorPosition().block();
            for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid(); b = b.next()) {
                // A table in the cell: the one right inside this one, however deep the block lies.
                const QTextFrame* inner = QTextCursor(b).currentTable();
                // currentTable gives the innermost table, so this climbs to the one whose parent
                // is this table. For a block lying directly in this table the climb ends in null.
                while (inner && inner->parentFrame() != table)
                    inner = inner->parentFrame();
                if (inner && inner != table) {
                    Table(static_cast<const QTextTable*>(inner), depth + 1);
                    // The nested call has written these blocks already; the loop resumes behind
                    // the nested table.
                    while (b.next().isValid() && b.next().position() <= inner->lastPosition())
                        b = b.next();
                    if (b == last) break;
                    continue;
                }
                // Qt's empty paragraph before a table at the cell's start, as at the text's start.
                if (b == cell.firstCursorPosition().block() && b != last && b.length() == 1 &&
                    QTextCursor(b.next()).currentTable() != table && b.blockFormat() == QTextBlockFormat())
                    continue;
                Block(b, depth, b == last);
                if (b == last) break;
            }
        }
        if (depth > 1) {
            Open();
            Emit("\\*", false);
            Word("nesttableprops");
            // The second call for a nested row, this time for the words; the returned cells are
            // not needed.
            definition(r, true);
            Word("nestrow");
            Close();
        } else {
            Word("row");
        }
        NewLine();
    }
}

// Writes a whole document, handing each top-level table to Table and every other block to Block.
void Writer::Blocks(const QTextDocument* doc) {
    writing_ = doc;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (QTextTable* table = QTextCursor(b).currentTable()) {
            Table(table);
            // Moves to the table's last block, so that the loop's own step goes on behind the
            // table.
            while (b.next().isValid() && b.next().position() <= table->lastPosition())
                b = b.next();
            continue;
        }
        // A table at the start follows an empty paragraph that Qt keeps before every frame; one
        // with a font of its own was a paragraph of the text.
        const QTextBlock next = b.next();
        if (b == doc->begin() && b.length() == 1 && next.isValid() && QTextCursor(next).currentTable() &&
            b.blockFormat() == QTextBlockFormat() && b.charFormat() == QTextCharFormat())
            continue;
        Block(b);
    }
}

// Writes a header or footer as a group, or nothing if it is empty. The group has its own
// formatting, so the known words are cleared on entry and put back afterwards.
void Writer::Part(const char* word, TRichDocument::THeaderFooter which) {
    const QTextDocument* part = doc_.HeaderFooter(which);
    if (part->isEmpty()) return;
    const std::string saved = current_;
    Open();
    Word(word);
    current_.clear();
    Blocks(part);
    Close();
    NewLine();
    current_ = saved;
}

std::string Writer::Run() {
    // Text written in a font before a later symbol made it a symbol font was written as \'xx,
    // which would read back as symbols: write once more, knowing every font's character set.
    std::string rtf = Pass();
    // One repeat is enough: fonts_ and colors_ are kept, so every font that holds symbols has its
    // character set from the start of the second pass. The rest of the writing state is reset,
    // including the text entries, which are chosen anew.
    if (!charsetRaised_) return rtf;
    out_.clear();
    lineStart_ = 0;
    needDelim_ = false;
    current_.clear();
    field_ = QString();
    beforeField_.clear();
    unicodeOnly_ = false;
    charsetRaised_ = false;
    textTwin_.clear();
    return Pass();
}

std::string Writer::Pass() {
    // Headers, footers and the body first: they name the fonts and colours of the tables.
    // With facing pages the other pages' parts are the right pages'.
    Part(doc_.FacingPages ? "headerr" : "header", TRichDocument::hfHeaderAll);
    Part("headerl", TRichDocument::hfHeaderLeft);
    Part("headerf", TRichDocument::hfHeaderFirst);
    Part(doc_.FacingPages ? "footerr" : "footer", TRichDocument::hfFooterAll);
    Part("footerl", TRichDocument::hfFooterLeft);
    Part("footerf", TRichDocument::hfFooterFirst);
    Blocks(doc_.Body());
    // The finished text is set aside so that out_ can be used for the parts that come before it in
    // the result.
    const std::string text = std::move(out_);

    // Style formats name fonts too.
    std::string styles;
    if (!doc_.Styles.empty()) {
        out_.clear();
        // Without this the old, larger offset would make the unsigned line length wrap around to a
        // huge value, and the first token would bring a line break.
        lineStart_ = 0;
        Open();
        Word("stylesheet");
        for (const TRichStyle& s : doc_.Styles) {
            Open();
            Word("s", s.Number);
            if (s.BasedOn != 222) Word("sbasedon", s.BasedOn);
            if (s.Next >= 0) Word("snext", s.Next);
            current_.clear();
            QString family = s.CharFormat.fontFamilies().toStringList().value(0);
            if (family.isEmpty()) family = doc_.DefaultFontName;
            const bool twin = NeedsTextTwin(family, s.Name);
            for (const std::string& words : {ParaWords(s.BlockFormat), CharWords(s.CharFormat, twin)}) {
                size_t at = 0;
                while (at < words.size()) {
                    size_t next = words.find('\\', at + 1);
                    if (next == std::string::npos) next = words.size();
                    Emit(std::string_view(words).substr(at, next - at), false);
                    needDelim_ = true;
                    at = next;
                }
            }
            // A name is read in its font's character set: in a symbol font \'xx would be a symbol.
            unicodeOnly_ = !twin && fonts_[FontNr(family, false)].CharSet == 2;
            Text(s.Name);
            unicodeOnly_ = false;
            Emit(";", true);
            Close();
        }
        Close();
        NewLine();
        styles = std::move(out_);
    }

    out_.clear();
    lineStart_ = 0;
    // Looked up before the font table is written, since this may add the default font to it.
    const int deff = FontNr(doc_.DefaultFontName, false);
    Emit("{", false);
    Word("rtf", 1);
    Word("ansi");
    // Must agree with Char, which writes \'xx bytes of code page 1250; character set 238 in the
    // font table stands for the same code page.
    Word("ansicpg", 1250);
    Word("uc", 1);
    Word("deff", deff);
    NewLine();
    Open();
    Word("fonttbl");
    for (size_t i = 0; i < fonts_.size(); ++i) {
        Open();
        Word("f", static_cast<long long>(i));
        Word("fcharset", fonts_[i].CharSet == 2 ? 2 : 238);
        if (fonts_[i].Pitch) Word("fprq", fonts_[i].Pitch);
        // A font's name is read in that font's character set, so a symbol font's name must not
        // contain code page bytes.
        unicodeOnly_ = fonts_[i].CharSet == 2;
        Text(fonts_[i].Name);
        unicodeOnly_ = false;
        Emit(";", true);
        Close();
    }
    // The text entries repeat the font's name with character set 238. The flags may be fewer than
    // the fonts, so both sizes bound the loop.
    for (size_t i = 0; i < textTwin_.size() && i < fonts_.size(); ++i) {
        if (!textTwin_[i]) continue;
        Open();
        Word("f", kTwinBase + static_cast<long long>(i));
        Word("fcharset", 238);
        if (fonts_[i].Pitch) Word("fprq", fonts_[i].Pitch);
        Text(fonts_[i].Name);
        Emit(";", true);
        Close();
    }
    Close();
    NewLine();
    if (!colors_.isEmpty()) {
        Open();
        Word("colortbl");
        for (const QColor& c : colors_) {
            if (c.isValid()) {
                Word("red", c.red());
                Word("green", c.green());
                Word("blue", c.blue());
            }
            // The semicolon ends both the entry and the number before it, so no space is needed.
            // An invalid colour leaves just the semicolon, the automatic colour.
            Emit(";", false);
        }
        Close();
        NewLine();
    }
    out_ += styles;
    const TRichPageLayout& p = doc_.Page;
    Word("paperw", p.PaperWidth);
    Word("paperh", p.PaperHeight);
    Word("margl", p.MarginLeft);
    Word("margr", p.MarginRight);
    Word("margt", p.MarginTop);
    Word("margb", p.MarginBottom);
    if (p.Landscape) Word("landscape");
    Word("headery", p.HeaderDistance);
    Word("footery", p.FooterDistance);
    Word("deftab", p.DefaultTab);
    if (doc_.FacingPages) Word("facingp");
    if (doc_.TitlePage) Word("titlepg");
    NewLine();
    out_ += text;
    // Closes the group opened before \rtf1. The styles and the text were appended with their own
    // groups already balanced.
    out_ += "}";
    return std::move(out_);
}

} // namespace

// The result is ASCII with CR LF line ends. The body and all the header and footer documents must
// exist, even if empty, as they are used without a null check.
std::string WriteRtf(const TRichDocument& doc) {
    Writer writer(doc);
    return writer.Run();
}
