#include "Rtf.h"

#include "Cp1250.h"
#include "RichDocument.h"
#include "RichFormat.h"
#include "RichPicture.h"
#include "RichTextGlobals.h"
#include "RtfCodePages.h"
#include "VXException.h"
#include "VXString.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <private/qtextdocument_p.h>
#include <private/qtextformat_p.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kMaxDepth = 200;
constexpr int kMaxTabs = 128;
constexpr size_t kMaxTableEntries = 4096; // colours, styles and font numbers of hostile input
constexpr int kMaxWordLength = 32;
// Page sizes, margins and distances in twips (17.6 m): larger ones are hostile, and any sum of two
// stays in range.
constexpr int32_t kMaxPageTwips = 1000000;
// Marks a paragraph mark given the plain format while reading: the writer leaves some of them out,
// and they take the plain format as it stands at the end, when the default font is known.
constexpr int kPlainMark = QTextFormat::UserProperty + 0x7f00;

int HexValue(unsigned char c);
bool IsLetter(unsigned char c);
bool IsPlainText(unsigned char c);
size_t PlainPrefix(const char* in, size_t size);
#if defined(__SSE2__)
inline unsigned NotPlain16(__m128i v);
#endif

constexpr auto kHexValue = [] {
    std::array<int8_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    return t;
}();

enum class Kw : uint16_t; // the control words the reader knows

enum class Dest {
    Text, // the body, a header or footer, a field result
    Skip, // a destination we do not keep
    FontTable,
    ColorTable,
    StyleSheet,
    StyleEntry,
    FieldInst,
    Footnote,
    ParTag,
    TableName,
    Object,
    Picture,
    ParaNumber,     // {\pn}: the old paragraph numbering of the paragraph
    ParaNumberText, // {\pntxtb} and {\pntxta} in it
    ListTable,      // {\listtable} and {\listoverridetable} with their lists and levels
    LevelText,      // {\leveltext} of a list level
};

enum class FieldKind { Page, Merge, Other };

struct CharProps {
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;
    bool insertPoint = false;
    bool fieldStart = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    int vertical = 0; // 1 superscript, 2 subscript
    int font = -1;    // RTF font number, -1: the default font
    int halfPoints = 24;
    int fg = 0; // colour numbers, 0: automatic
    int bg = 0;
    bool operator==(const CharProps&) const = default;
};

// Old-style paragraph numbering: what the paragraph's number or bullet is made of.
struct ParaNumber {
    bool on = false;
    int level = 0;  // 0 body, 1 to 9 outline levels, kBulletLevel, kNoNumberLevel
    int format = 0; // 0 decimal, 1 upper roman, 2 lower roman, 3 upper letter, 4 lower letter
    int32_t start = 1;
    bool prev = false; // the outline level above comes first ("c.1.")
    int font = -1;
    QString before, after;
    bool operator==(const ParaNumber&) const = default;
};
constexpr int kBulletLevel = 10;
constexpr int kNoNumberLevel = 11;

struct TabStop {
    int32_t pos;
    QTextOption::TabType type;
    bool operator==(const TabStop&) const = default;
};

struct ParaProps {
    int align = 0; // 0 left, 1 centre, 2 right, 3 justified
    int32_t li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
    bool slmult = false;
    bool keep = false, keepn = false, pagebb = false;
    int style = -1;
    int32_t tag = 0;
    std::vector<TabStop> tabs;
    QTextOption::TabType nextTab = QTextOption::LeftTab;
    int borders = 0; // RichFormat::TBorderFlag bits
    int32_t borderWidth = 0, borderSpace = 0;
    int borderColors[4] = {0, 0, 0, 0}; // top, bottom, left, right
    int borderSide = -1;                // the side the border words apply to: 0..3, 4 all, 5 between
    int shadingColor = 0;
    int shading = -1; // hundredths of a per cent, -1: not given
    bool inTable = false;
    int nest = 0; // \itap: the table level of the paragraph
    ParaNumber number;
    int32_t ls = 0, ilvl = 0; // the list (\ls, 0 none) and its level
    bool operator==(const ParaProps&) const = default;
};

// A level of a list of the list table: its number format, what follows the number and its text,
// characters as read (a byte \'xx as U+F000 + xx, for the level's font decides what it is).
struct ListLevel {
    int32_t nfc = 0;    // 23: a bullet
    int32_t follow = 0; // 0 a tab, 1 a space, 2 nothing
    int32_t font = -1;
    QString text;
};
constexpr int kMaxListLevels = 9;
constexpr size_t kMaxLists = 1000;

enum class ListPart : uint8_t { None, List, Level, Override };

int TableDepth(const ParaProps& p) {
    return std::clamp(std::max(p.nest, p.inTable ? 1 : 0), 0, RichFormat::kMaxTableDepth);
}

struct CellDef {
    int32_t right = 0;
    int shadingColor = 0;
    int shading = -1;
    int valign = 0;  // 1 centre, 2 bottom
    int borders = 0; // TBorderFlag sides
    int32_t borderWidth = 0;
    int borderColors[4] = {0, 0, 0, 0}; // top, bottom, left, right
    bool hMergeFirst = false, hMerged = false, vMergeFirst = false, vMerged = false;
};

struct RowDef {
    int32_t gap = 0, left = 0, height = 0;
    int32_t right = -1; // the table's right distance, -1: not given
    QString name;
    int align = 0;
    bool header = false, keep = false;
    std::vector<CellDef> cells;
};

// A table being read: its paragraphs go into the text as they come and become the table's cells
// when it ends, since a row's cells are known only at its end.
struct TableRead {
    bool open = false;
    bool refused = false; // beyond the row limit: read as text until the table ends
    int startBlock = 0;
    int blocks = 0; // paragraphs of the cell being read
    std::vector<int> cells;
    std::vector<std::pair<RowDef, std::vector<int>>> rows;
};

struct Group {
    Dest dest = Dest::Text;
    int sink = 0; // index into the reader's sinks
    int uc = 1;
    CharProps chp;
    ParaProps pap;
    bool starred = false;               // "\*" seen: the next control word names a destination
    bool firstWord = true;              // no control word read yet in this group
    bool fieldGroup = false;            // this group is a \field: closing it ends the field
    bool nestProps = false;             // in {\*\nesttableprops}: the row words are a nested table's
    bool label = false;                 // in {\pntext} or {\listtext}: the paragraph's number as stored
    bool upr = false;                   // {\upr}: its ANSI part is skipped, its {\*\ud} part read
    ListPart listPart = ListPart::None; // the list-table entry this group (or its parent) holds
    Dest uprDest = Dest::Text;
    bool numberAfter = false; // in {\pntxta}, else {\pntxtb}
};

struct Field {
    int id = 0;
    QString instruction;
    bool hasResult = false;
    bool emitted = false;
    FieldKind kind = FieldKind::Other;
    QString name;
};

// Where text goes: one QTextDocument, filled paragraph by paragraph. Runs of text and paragraph
// ends are appended to the document's own store: a cursor's insertion looks at every character
// for paragraph ends and moves every cursor of the document at each insertion.
struct Sink {
    QTextDocument* doc = nullptr;
    QTextDocumentPrivate* store = nullptr;
    bool undo = false; // the document's undo, off while it is read
    // The cursor for everything else, at the end of the document whenever it is asked for.
    QTextCursor& Cursor() {
        end = -1; // what the cursor is asked for may change the document
        if (cursorBehind) {
            cursor.movePosition(QTextCursor::End);
            cursorBehind = false;
        }
        return cursor;
    }
    void SetCursor(QTextCursor c) {
        cursor = std::move(c);
        cursorBehind = false;
    }
    // Appends a run of text, or a paragraph end. A run holds none of the characters Qt makes block or
    // frame ends of: the reader's character path keeps them out of the text. The document's cursors stay
    // where they are: the reader's own is brought to the end when it is next asked for, and the
    // others were put at the start when the document was cleared for the reading.
    void Append(const QString& text, int format) {
        const int at = End();
        store->blockCursorAdjustment = true;
        store->insert(at, text, format);
        store->blockCursorAdjustment = false;
        end = at + static_cast<int>(text.size());
        cursorBehind = true;
    }
    void AppendBlock(int blockFormat, int charFormat) {
        const int at = End();
        store->blockCursorAdjustment = true;
        store->insertBlock(at, blockFormat, charFormat);
        store->blockCursorAdjustment = false;
        end = at + 1;
        cursorBehind = true;
    }
    // The document was changed other than by appending.
    void Changed() { end = -1; }
    // A character format's index in the document; the reader gives the same few formats again and
    // again, mostly the very same format objects, which compare at once.
    int CharIndex(const QTextCharFormat& format) {
        for (size_t i = 0; i < knownCount; ++i)
            if (known[i].format == format) return known[i].index;
        int index;
        if (format.objectIndex() == -1) {
            index = store->formatCollection()->indexForFormat(format);
        } else {
            QTextCharFormat plain = format;
            plain.clearProperty(QTextFormat::ObjectIndex);
            index = store->formatCollection()->indexForFormat(plain);
        }
        KnownFormat& slot = known[knownCount < known.size() ? knownCount++ : knownNext++ % known.size()];
        slot = {format, index};
        return index;
    }
    bool needBlock = false; // the last paragraph was ended: the next content starts a new one
    bool touched = false;   // the current paragraph holds content
    QString pending;
    QTextCharFormat pendingFormat;
    int pendingVersion = 0;
    std::vector<TableRead> tables; // from the outermost to the table being read
    // The paragraph's stored number, kept until the paragraph's own content comes: only that says
    // whether the paragraph is in a table.
    std::vector<std::pair<QChar, QTextCharFormat>> label;
    // The formats the reader gave the paragraph being read, when it alone gave them: a new
    // paragraph starts with those of the one before, and they are set again only where they differ.
    bool formatsKnown = false;
    QTextBlockFormat blockFormat;
    QTextCharFormat blockCharFormat;
    int blockFormatIndex = -1, blockCharFormatIndex = -1; // their indices in the document, once asked

private:
    QTextCursor cursor;
    bool cursorBehind = false;
    // Where the next run goes, before the document's last paragraph end, while only appends changed
    // the document: asking the document walks its fragment tree.
    int end = -1;
    int End() const { return end >= 0 ? end : store->length() - 1; }
    struct KnownFormat {
        QTextCharFormat format;
        int index = -1;
    };
    std::array<KnownFormat, 8> known;
    size_t knownCount = 0, knownNext = 0;
};

struct PendingObject {
    int tag = 0;
    int mode = 0;
    QString name;
    bool set = false;
};

class Reader {
public:
    Reader(std::string_view in, TRichDocument& doc) : in_(in), doc_(doc) {}
    ~Reader() { EndEditing(); }
    TRtfReadResult Run();

private:
    // Input.
    bool AtEnd() const { return pos_ >= in_.size(); }
    unsigned char Peek() const { return static_cast<unsigned char>(in_[pos_]); }
    void ReadControl();
    void ControlWord(Kw k, std::string_view word, bool hasParam, int32_t param);
    void ControlSymbol(char c);
    void OpenGroup();
    void CloseGroup();
    void SkipGroup();
    void Damage() { damaged_ = true; }

    // Output.
    Group& G() { return groups_.back(); }
    void Byte(unsigned char b);
    void Char(char32_t u, int symbolCode = -1);
    void TextChar(QChar c, int symbolCode);
    void TextRun(std::string_view run);
    void EndParagraph();
    void BeforeContent(Sink& s);
    void EndCell(bool nested = false);
    void EndRow(bool nested = false);
    void BuildTable(Sink& s);
    void FinishSink(int index, const Group& last);
    void CommitFont();
    void Flush(Sink& s);
    void PutLabel(Sink& s);
    void StartBlockIfNeeded(Sink& s);
    QTextCharFormat CharFormatOf(const CharProps& p) const;
    QTextCharFormat MakeCharFormat(const CharProps& p) const;
    QTextBlockFormat BlockFormatOf(const ParaProps& p) const;
    QTextBlockFormat MakeBlockFormat(const ParaProps& p) const;
    int FontHere() const;
    int CodePageOfFont(int rtfFont) const;
    TSymbolFont SymbolFontHere() const;
    QString NumberLabel(const ParaNumber& n);
    QString ListBullet(const ParaProps& p) const;
    void NumberParagraph();
    void CloseDestination(const Group& closing);
    void AttachFootnote(const QString& text);
    void InsertPicture(Sink& s, const Group& g);
    Sink& OpenSink(QTextDocument* doc);

    std::string_view in_;
    size_t pos_ = 0;
    TRichDocument& doc_;
    std::vector<Group> groups_;
    int skipChars_ = 0; // fallback characters after \uN still to pass over
    int lead_ = -1;     // the first byte of a two-byte character, -1: none
    int leadCodePage_ = 0;
    bool damaged_ = false;
    bool finished_ = false;
    int ansiCodePage_ = 1252;
    int footnotes_ = 0; // footnotes numbered by \chftn so far
    // The last automatic mark and the count of characters read when it ended; the mark of the
    // footnote being read, which a \chftn in its text repeats.
    QString autoMark_;
    int64_t autoMarkEnd_ = -1;
    int64_t textChars_ = 0;
    QString footnoteMark_;
    int32_t footnoteStart_ = 1;
    char footnoteStyle_ = '1'; // '1' Arabic, 'a'/'A' letters, 'i'/'I' Roman numerals

    // Old-style paragraph numbering: the numbers of the body and outline levels, their numbering,
    // whether the paragraph before was numbered in the body, the numbering being read.
    int32_t numbers_[10] = {};
    ParaNumber levels_[10];
    bool bodyNumbered_ = false;
    bool numbering_ = false; // a paragraph's number is being put in
    ParaNumber numberRead_;
    // The list table: levels by list id, list ids by \ls number, the entries being read.
    std::map<int32_t, std::vector<ListLevel>> lists_;
    std::map<int32_t, int32_t> listOverrides_;
    std::vector<ListLevel> listRead_;
    int32_t listIdRead_ = 0;
    ListLevel levelRead_;
    int32_t overrideList_ = 0, overrideLs_ = 0;
    QString levelText_;
    int defaultFont_ = -1;
    bool pageBreakPending_ = false;

    std::vector<Sink> sinks_;
    // One edit block around the whole reading of each document: Qt finishes its edits and lays the
    // text out once at the end, not at every run of text. The block belongs to the document, not to
    // a cursor: no cursor is kept for it, as Qt moves every cursor of a document at each insertion.
    std::vector<QTextDocument*> editing_;
    bool Editing(const QTextDocument* doc) const {
        return std::find(editing_.begin(), editing_.end(), doc) != editing_.end();
    }
    void EndEditing(const QTextDocument* only = nullptr) {
        for (auto it = editing_.begin(); it != editing_.end();) {
            if (only && *it != only) {
                ++it;
                continue;
            }
            QTextCursor(*it).endEditBlock();
            it = editing_.erase(it);
        }
    }

    // Font table: RTF number → model index and the charset used to decode \'xx.
    std::map<int, int> fontIndex_;
    std::map<int, int> fontCharset_;
    int fontsVersion_ = 0;
    // The code page of the font last asked for: text changes its font far less often than it
    // has bytes to decode.
    mutable int cachedFont_ = -2, cachedAnsi_ = 0, cachedVersion_ = -1, cachedCodePage_ = 0;
    int tableFont_ = -1;
    QString tableFontName_;
    int tableFontCharset_ = -1;
    int tablePitch_ = 0;
    bool tableFontNamed_ = false;

    // Colour table entry being read.
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colourGiven_ = false;

    // Style sheet entry being read.
    TRichStyle style_;
    bool styleKept_ = true;
    QString styleName_;
    bool styleNamed_ = false;

    RowDef rowDef_;
    RowDef nestDef_; // the row being defined in {\*\nesttableprops}
    RowDef& Def() { return G().nestProps ? nestDef_ : rowDef_; }
    CellDef cellDef_;
    int cellBorder_ = -1; // the cell side the border words apply to

    TRichPicture picture_;
    int pictureNibble_ = -1; // the first hex digit of a byte, -1: none
    int pictures_ = 0;

    std::vector<Field> fields_;
    QString destText_; // text of the footnote, field instruction or object being read
    PendingObject object_, pendingObject_;

    // Last built character format, rebuilt only when its inputs change.
    CharProps lastProps_;
    int lastField_ = 0;
    int fieldIds_ = 0;
    bool lastValid_ = false;
    QTextCharFormat lastFormat_;
    int lastVersion_ = 0; // grows with every rebuilt format, so runs compare by number
    // Text was given the default font before the table listed it (perhaps spelt otherwise).
    mutable bool unlistedFont_ = false;
    // Formats made lately: a text goes back and forth between a few of them.
    struct MadeFormat {
        CharProps props;
        int defaultFont, fontsVersion, colorsVersion;
        QTextCharFormat format;
    };
    mutable std::vector<MadeFormat> madeFormats_;
    mutable size_t nextMadeFormat_ = 0;
    // The paragraph format made last: most paragraphs repeat the one before.
    struct MadeBlockFormat {
        ParaProps props;
        bool pageBreak;
        int colorsVersion;
        QChar decimalTab;
        QTextBlockFormat format;
    };
    mutable std::optional<MadeBlockFormat> madeBlockFormat_;
    // The format of a field's text made last, and the text's own format it was made from.
    struct FieldFormat {
        QTextCharFormat base;
        int property;
        QString value;
        QTextCharFormat format;
    };
    std::optional<FieldFormat> fieldFormat_;
    int colorsVersion_ = 0;
    bool tableRead_ = false;
    void TidyFormats();
    void PlainTextOn(QString& pending);
    // The characters of the bytes of the code page last read in plain text, 0 where a byte takes
    // the character path; null: two-byte or symbols. Made once for each code page.
    int byteTablePage_ = kSymbolCodePage - 1;
    const char16_t* byteTable_ = nullptr;
    std::vector<std::pair<int, std::unique_ptr<std::array<char16_t, 256>>>> plainBytes_;
    const char16_t* PlainBytesOf(int codePage);
    QTextCharFormat PlainMark() const {
        QTextCharFormat f = CharFormatOf(CharProps());
        f.setProperty(kPlainMark, true);
        return f;
    }
};

Sink& Reader::OpenSink(QTextDocument* doc) {
    sinks_.push_back({});
    Sink& s = sinks_.back();
    s.doc = doc;
    s.undo = doc->isUndoRedoEnabled();
    // A document read a second time is cleared outside an edit block.
    EndEditing(doc);
    doc->clear();
    doc->setUndoRedoEnabled(false);
    editing_.push_back(doc);
    s.store = QTextDocumentPrivate::get(doc);
    s.SetCursor(QTextCursor(doc));
    s.Cursor().beginEditBlock();
    return s;
}

int Reader::CodePageOfFont(int rtfFont) const {
    if (rtfFont == cachedFont_ && ansiCodePage_ == cachedAnsi_ && fontsVersion_ == cachedVersion_)
        return cachedCodePage_;
    int page = ansiCodePage_;
    if (auto it = fontCharset_.find(rtfFont); it != fontCharset_.end()) {
        const int cp = CodePageOfCharset(it->second);
        if (cp == kSymbolCodePage || IsKnownCodePage(cp)) page = cp;
    }
    cachedFont_ = rtfFont;
    cachedAnsi_ = ansiCodePage_;
    cachedVersion_ = fontsVersion_;
    cachedCodePage_ = page;
    return page;
}

// The font of the text being read: a numbering's own font in its texts.
int Reader::FontHere() const {
    const Group& g = groups_.back();
    if (g.dest == Dest::ParaNumberText && numberRead_.font >= 0) return numberRead_.font;
    return g.chp.font >= 0 ? g.chp.font : defaultFont_;
}

TSymbolFont Reader::SymbolFontHere() const {
    auto it = fontIndex_.find(FontHere());
    return it != fontIndex_.end() ? SymbolFontOf(doc_.GetFontName(it->second)) : TSymbolFont::Other;
}

// Qt works out the hash of a character format at each insertion, on its own copy, unless the format
// copied was hashed before; a comparison hashes it, once for all its copies.
void HashOnce(const QTextFormat& f) {
    QTextFormat probe(f.type());
    probe.setProperty(QTextFormat::UserProperty, 0);
    [[maybe_unused]] const bool same = f == probe;
}

QTextCharFormat Reader::CharFormatOf(const CharProps& p) const {
    for (const MadeFormat& m : madeFormats_)
        if (m.props == p && m.defaultFont == defaultFont_ && m.fontsVersion == fontsVersion_ &&
            m.colorsVersion == colorsVersion_)
            return m.format;
    MadeFormat made{p, defaultFont_, fontsVersion_, colorsVersion_, MakeCharFormat(p)};
    HashOnce(made.format);
    constexpr size_t kKept = 8;
    if (madeFormats_.size() < kKept) {
        madeFormats_.push_back(std::move(made));
        return madeFormats_.back().format;
    }
    MadeFormat& slot = madeFormats_[nextMadeFormat_];
    nextMadeFormat_ = (nextMadeFormat_ + 1) % kKept;
    slot = std::move(made);
    return slot.format;
}

QTextCharFormat Reader::MakeCharFormat(const CharProps& p) const {
    QTextCharFormat f;
    const int rtfFont = p.font >= 0 ? p.font : defaultFont_;
    auto it = fontIndex_.find(rtfFont);
    // The document's font table ignores case: an unknown font is the default font as that table
    // spells it, or text in "Arial" and in "arial" would read back as one font.
    const int known = it != fontIndex_.end() ? it->second : doc_.GetFontNr(doc_.DefaultFontName);
    const QString family = known >= 0 ? doc_.GetFontName(known) : doc_.DefaultFontName;
    if (known < 0) unlistedFont_ = true;
    f.setFontFamilies(QStringList{family});
    f.setFontPointSize(p.halfPoints / 2.0);
    if (p.bold) f.setFontWeight(QFont::Bold);
    if (p.italic) f.setFontItalic(true);
    if (p.strike) f.setFontStrikeOut(true);
    if (p.underline != QTextCharFormat::NoUnderline) f.setUnderlineStyle(p.underline);
    if (p.vertical == 1) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (p.vertical == 2) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    auto colour = [&](int n) -> QColor {
        return n > 0 && n < doc_.Colors.size() ? doc_.Colors[n] : QColor();
    };
    if (QColor c = colour(p.fg); c.isValid()) f.setForeground(c);
    if (QColor c = colour(p.bg); c.isValid()) f.setBackground(c);
    if (p.hidden) f.setProperty(RichFormat::Hidden, true);
    if (p.insertPoint) f.setProperty(RichFormat::InsertPoint, true);
    if (p.fieldStart) f.setProperty(RichFormat::FieldStart, true);
    return f;
}

QTextBlockFormat Reader::BlockFormatOf(const ParaProps& p) const {
    if (const auto& m = madeBlockFormat_; m && m->pageBreak == pageBreakPending_ &&
                                          m->colorsVersion == colorsVersion_ &&
                                          m->decimalTab == doc_.DecimalTabChar && m->props == p)
        return m->format;
    madeBlockFormat_ =
        MadeBlockFormat{p, pageBreakPending_, colorsVersion_, doc_.DecimalTabChar, MakeBlockFormat(p)};
    return madeBlockFormat_->format;
}

QTextBlockFormat Reader::MakeBlockFormat(const ParaProps& p) const {
    using namespace RichFormat;
    QTextBlockFormat f;
    static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    if (p.align) f.setAlignment(kAlign[p.align]);
    if (p.li) f.setLeftMargin(TwipsToPixels(p.li));
    if (p.ri) f.setRightMargin(TwipsToPixels(p.ri));
    if (p.fi) f.setTextIndent(TwipsToPixels(p.fi));
    if (p.sb) f.setTopMargin(TwipsToPixels(p.sb));
    if (p.sa) f.setBottomMargin(TwipsToPixels(p.sa));
    if (p.sl && p.slmult)
        f.setLineHeight(p.sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (p.sl > 0)
        f.setLineHeight(TwipsToPixels(p.sl), QTextBlockFormat::MinimumHeight);
    else if (p.sl < 0)
        f.setLineHeight(TwipsToPixels(p.sl == INT32_MIN ? INT32_MAX : -p.sl), QTextBlockFormat::FixedHeight);
    if (p.keep) f.setProperty(KeepTogether, true);
    if (p.keepn) f.setProperty(KeepWithNext, true);
    if (p.pagebb || pageBreakPending_) f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (p.style >= 0) f.setProperty(StyleNumber, p.style);
    if (p.tag) f.setProperty(ParagraphTag, p.tag);
    auto colour = [&](int n) -> QColor {
        return n > 0 && n < doc_.Colors.size() ? doc_.Colors[n] : QColor();
    };
    if (p.borders) {
        f.setProperty(BorderFlags, p.borders);
        if (p.borderWidth) f.setProperty(BorderWidth, p.borderWidth);
        if (p.borderSpace) f.setProperty(BorderSpacing, p.borderSpace);
        static const int kColour[] = {BorderColorTop, BorderColorBottom, BorderColorLeft, BorderColorRight};
        for (int i = 0; i < 4; ++i)
            if (QColor c = colour(p.borderColors[i]); c.isValid()) f.setProperty(kColour[i], c);
    }
    if (QColor c = colour(p.shadingColor); c.isValid()) {
        f.setProperty(ShadingColor, c);
        f.setProperty(ShadingPercent,
                      p.shading < 0 ? 100 : std::clamp<int32_t>((p.shading + 50) / 100, 0, 100));
    }
    if (!p.tabs.empty()) {
        QList<QTextOption::Tab> tabs;
        for (const TabStop& t : p.tabs)
            tabs.append(
                QTextOption::Tab(TwipsToPixels(t.pos), t.type,
                                 t.type == QTextOption::DelimiterTab ? doc_.DecimalTabChar : QChar()));
        f.setTabPositions(tabs);
    }
    return f;
}

void Reader::StartBlockIfNeeded(Sink& s) {
    if (s.needBlock) {
        if (s.formatsKnown && Editing(s.doc)) {
            if (s.blockFormatIndex < 0) {
                s.blockFormatIndex = s.store->formatCollection()->indexForFormat(s.blockFormat);
                s.blockCharFormatIndex = s.CharIndex(s.blockCharFormat);
            }
            s.AppendBlock(s.blockFormatIndex, s.blockCharFormatIndex);
        } else if (s.formatsKnown) {
            s.Cursor().insertBlock(s.blockFormat, s.blockCharFormat);
        } else {
            s.Cursor().insertBlock();
        }
        s.needBlock = false;
    }
}

void Reader::Flush(Sink& s) {
    if (s.pending.isEmpty()) return;
    // Within the reading's own edit block a block of one's own around each run changes nothing.
    if (Editing(s.doc))
        s.Append(s.pending, s.CharIndex(s.pendingFormat));
    else
        InsertTextQuietly(s.Cursor(), s.pending, s.pendingFormat);
    // Its room is kept for the next run.
    s.pending.resize(0);
}

void Reader::PutLabel(Sink& s) {
    if (s.label.empty()) return;
    Flush(s);
    for (const auto& [c, format] : s.label)
        s.Cursor().insertText(QString(c), format);
    s.label.clear();
    s.touched = true;
}

void Reader::EndParagraph() {
    const Group& g = G();
    if (g.dest == Dest::Footnote) {
        destText_ += QLatin1Char('\n');
        return;
    }
    if (g.dest != Dest::Text) return;
    Sink& s = sinks_[g.sink];
    BeforeContent(s);
    StartBlockIfNeeded(s);
    PutLabel(s);
    Flush(s);
    // A paragraph starts with the formats of the one before it, most often its own as well.
    const QTextBlockFormat blockFormat = BlockFormatOf(g.pap);
    if (s.formatsKnown ? s.blockFormat != blockFormat : s.Cursor().blockFormat() != blockFormat) {
        s.Cursor().setBlockFormat(blockFormat);
        s.blockFormatIndex = -1;
    }
    const QTextCharFormat charFormat = CharFormatOf(g.chp);
    if (s.formatsKnown ? s.blockCharFormat != charFormat : s.Cursor().blockCharFormat() != charFormat) {
        s.Cursor().setBlockCharFormat(charFormat);
        s.blockFormatIndex = -1;
    }
    s.blockFormat = blockFormat;
    s.blockCharFormat = charFormat;
    s.formatsKnown = true;
    pageBreakPending_ = false;
    s.needBlock = true;
    s.touched = false;
    if (g.sink == 0) bodyNumbered_ = g.pap.number.on && g.pap.number.level == 0;
    if (!s.tables.empty() && s.tables.back().open) ++s.tables.back().blocks;
}

// A paragraph in a table opens one; the first paragraph outside ends it.
void Reader::BeforeContent(Sink& s) {
    const size_t depth = static_cast<size_t>(TableDepth(G().pap));
    // Text begun in a paragraph of the table that ends now is a paragraph of its last cell, as
    // text after the last cell of a row is.
    if (s.touched && depth < s.tables.size() && s.tables.back().open) {
        Group& g = G();
        const ParaProps outside = g.pap;
        g.pap.inTable = true;
        g.pap.nest = static_cast<int>(s.tables.size());
        EndParagraph();
        g.pap = outside;
    }
    while (s.tables.size() > depth) {
        if (s.tables.back().open)
            BuildTable(s);
        else
            s.tables.pop_back();
    }
    while (s.tables.size() < depth) {
        StartBlockIfNeeded(s);
        TableRead t;
        t.open = true;
        t.startBlock = s.Cursor().block().blockNumber();
        s.tables.push_back(std::move(t));
    }
}

void Reader::EndCell(bool nested) {
    Group& g = G();
    if (g.dest != Dest::Text) return;
    g.pap.inTable = true;
    if (nested) g.pap.nest = std::max(g.pap.nest, 2);
    EndParagraph();
    Sink& s = sinks_[g.sink];
    if (s.tables.empty() || !s.tables.back().open) return;
    TableRead& t = s.tables.back();
    // Cells beyond the limit stay in the last one.
    if (static_cast<int>(t.cells.size()) < RichFormat::kMaxTableColumns) {
        t.cells.push_back(t.blocks);
        t.blocks = 0;
    }
}

void Reader::EndRow(bool nested) {
    if (G().dest != Dest::Text) return;
    Sink& s = sinks_[G().sink];
    // Text between the last cell and the row's end is a paragraph of the last cell.
    if (s.touched && !s.tables.empty()) EndParagraph();
    // A row of the outermost table ends the tables in its last cell.
    while (!nested && s.tables.size() > 1) {
        if (s.tables.back().open)
            BuildTable(s);
        else
            s.tables.pop_back();
    }
    if (s.tables.empty() || !s.tables.back().open) return;
    TableRead& t = s.tables.back();
    if (t.blocks) {
        if (t.cells.empty()) t.cells.push_back(0);
        t.cells.back() += t.blocks;
        t.blocks = 0;
    }
    if (t.cells.empty()) return;
    t.rows.push_back({nested ? nestDef_ : rowDef_, std::move(t.cells)});
    t.cells.clear();
    if (static_cast<int>(t.rows.size()) >= RichFormat::kMaxTableRows) {
        BuildTable(s);
        TableRead refused;
        refused.refused = true;
        s.tables.push_back(std::move(refused));
    }
}

namespace {

QColor ShadedColor(const QColor& c, int percent) {
    const double k = percent / 100.0;
    return QColor::fromRgbF(1 - k * (1 - c.redF()), 1 - k * (1 - c.greenF()), 1 - k * (1 - c.blueF()));
}

void SetCellBorder(QTextTableCellFormat& f, int sides, double width) {
    using namespace RichFormat;
    const auto solid = QTextFrameFormat::BorderStyle_Solid;
    if (sides & BorderTop) {
        f.setTopBorder(width);
        f.setTopBorderStyle(solid);
    }
    if (sides & BorderBottom) {
        f.setBottomBorder(width);
        f.setBottomBorderStyle(solid);
    }
    if (sides & BorderLeft) {
        f.setLeftBorder(width);
        f.setLeftBorderStyle(solid);
    }
    if (sides & BorderRight) {
        f.setRightBorder(width);
        f.setRightBorderStyle(solid);
    }
}

// The end of the paragraphs first to last. Where the last lies in a table that begins among them,
// the end is that table's: a selection ending in one of its cells would take only those cells,
// without the table's column widths, and leave the rest of the table behind.
int EndTakingTables(const QTextBlock& first, const QTextBlock& last) {
    int end = last.position() + last.length() - 1;
    for (QTextTable* inner = QTextCursor(last).currentTable();
         inner && inner->firstPosition() >= first.position();
         inner = qobject_cast<QTextTable*>(inner->parentFrame()))
        end = std::max(end, inner->lastPosition() + 1);
    return end;
}

} // namespace

void Reader::BuildTable(Sink& s) {
    using namespace RichFormat;
    const bool nested = s.tables.size() > 1;
    TableRead t = std::move(s.tables.back());
    s.tables.pop_back();
    if (t.blocks || !t.cells.empty()) {
        if (t.cells.empty()) t.cells.push_back(0);
        t.cells.back() += t.blocks;
        t.rows.push_back({nested ? nestDef_ : rowDef_, std::move(t.cells)});
    }
    Flush(s);
    s.Changed();
    // The paragraphs move into cells and the text goes on after the table.
    s.formatsKnown = false;
    // The paragraphs of a nested table, and then the table, are the cell's around it.
    struct CountBlocks {
        Sink& s;
        int start;
        ~CountBlocks() {
            if (s.tables.empty() || !s.tables.back().open) return;
            s.tables.back().blocks += s.doc->blockCount() - (s.needBlock ? 0 : 1) - start;
        }
    } count{s, t.startBlock};
    int total = 0;
    for (const auto& row : t.rows)
        for (int n : row.second)
            total += n;
    QTextDocument* doc = s.doc;
    if (t.rows.empty() || total == 0 || t.startBlock + total > doc->blockCount()) return;

    // Columns over the union of the rows' cell boundaries.
    std::vector<int32_t> bounds;
    for (auto& [def, cells] : t.rows) {
        def.cells.resize(cells.size(), def.cells.empty() ? CellDef() : def.cells.back());
        int32_t last = def.left;
        for (CellDef& c : def.cells) {
            c.right = std::max<int32_t>(c.right, last + 1);
            last = c.right;
            bounds.push_back(c.right);
        }
    }
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
    const bool spans = static_cast<int>(bounds.size()) <= kMaxTableColumns;
    int columns = 0;
    for (const auto& row : t.rows)
        columns = std::max<int>(columns, static_cast<int>(row.second.size()));
    if (spans) columns = static_cast<int>(bounds.size());

    struct Placed {
        int column, span, blocks, first;
        const CellDef* def;
    };
    std::vector<std::vector<Placed>> placed;
    int block = t.startBlock;
    for (const auto& [def, cells] : t.rows) {
        std::vector<Placed> row;
        int next = 0, lastReal = -1;
        for (size_t i = 0; i < cells.size(); ++i) {
            const CellDef& c = def.cells[i];
            if (next >= columns) {
                // No column left for it: its text joins the cell before.
                if (lastReal >= 0) row[lastReal].blocks += cells[i];
                block += cells[i];
                continue;
            }
            int end = next;
            if (spans)
                end = static_cast<int>(std::lower_bound(bounds.begin(), bounds.end(), c.right) -
                                       bounds.begin());
            end = std::clamp(end, next, columns - 1);
            if (c.hMerged && lastReal >= 0) {
                row[lastReal].span = end - row[lastReal].column + 1;
                row.push_back({-1, 0, cells[i], block, &c}); // its text is dropped
            } else {
                lastReal = static_cast<int>(row.size());
                row.push_back({next, end - next + 1, cells[i], block, &c});
            }
            block += cells[i];
            next = end + 1;
        }
        placed.push_back(std::move(row));
    }

    // The cells' texts, with their first paragraph's formats, which a fragment leaves out.
    struct Content {
        QTextDocumentFragment text;
        QTextBlockFormat blockFormat;
        QTextCharFormat charFormat;
    };
    std::vector<std::vector<Content>> contents;
    for (const auto& row : placed) {
        std::vector<Content> texts;
        for (const Placed& p : row) {
            Content c;
            if (p.blocks > 0) {
                const QTextBlock first = doc->findBlockByNumber(p.first);
                const QTextBlock last = doc->findBlockByNumber(p.first + p.blocks - 1);
                QTextCursor sel(doc);
                sel.setPosition(first.position());
                sel.setPosition(EndTakingTables(first, last), QTextCursor::KeepAnchor);
                c.text = sel.selection();
                c.blockFormat = first.blockFormat();
                c.charFormat = first.charFormat();
            }
            texts.push_back(std::move(c));
        }
        contents.push_back(std::move(texts));
    }

    // The paragraphs give way to the table, which follows the paragraph before them. Right after
    // another table that paragraph is the other table's last one, and a cut from there would take
    // that table with it: the table then comes after an empty paragraph of its own.
    const QTextBlock first = doc->findBlockByNumber(t.startBlock);
    const QTextBlock last = doc->findBlockByNumber(t.startBlock + total - 1);
    QTextBlock before = first.previous();
    const QTextTable* beforeIn = before.isValid() ? QTextCursor(before).currentTable() : nullptr;
    const bool afterTable = beforeIn && (first.position() < beforeIn->firstPosition() ||
                                         first.position() > beforeIn->lastPosition());
    if (afterTable) before = QTextBlock();
    const QTextBlockFormat beforeFormat = before.isValid() ? before.blockFormat() : QTextBlockFormat();
    const QTextCharFormat beforeChar = before.isValid() ? before.charFormat()
                                       : afterTable     ? PlainMark()
                                                        : QTextCharFormat();
    QTextCursor cut(doc);
    cut.setPosition(before.isValid() ? first.position() - 1 : first.position());
    cut.setPosition(EndTakingTables(first, last), QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    cut.setBlockFormat(beforeFormat);
    cut.setBlockCharFormat(beforeChar);

    const RowDef& def = t.rows.front().first;
    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setCellSpacing(0);
    tf.setBorderCollapse(true);
    tf.setCellPadding(TwipsToPixels(std::clamp<int32_t>(def.gap, 0, 1440)));
    if (def.gap) tf.setProperty(TableGap, def.gap);
    if (def.left) tf.setProperty(TableLeft, def.left);
    if (def.right >= 0) {
        tf.setProperty(TableRight, def.right);
        tf.setRightMargin(TwipsToPixels(def.right));
    }
    if (!def.name.isEmpty()) tf.setProperty(TableName, def.name);
    tf.setLeftMargin(TwipsToPixels(std::clamp<int32_t>(def.left + def.gap, 0, 31680)));
    static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    if (def.align) tf.setAlignment(kAlign[def.align]);
    int headers = 0;
    while (headers < static_cast<int>(t.rows.size()) && t.rows[headers].first.header)
        ++headers;
    if (headers) tf.setHeaderRowCount(headers);
    if (spans) {
        QList<QTextLength> widths;
        int32_t left = def.left;
        for (int32_t b : bounds) {
            widths.append(
                QTextLength(QTextLength::FixedLength, TwipsToPixels(std::max<int32_t>(b - left, 1))));
            left = b;
        }
        tf.setColumnWidthConstraints(widths);
    }
    const int rows = static_cast<int>(placed.size());
    // Qt builds the frames of tables inserted within an edit block otherwise: a text with tables is
    // read outside one from here on.
    EndEditing(cut.document());
    QTextTable* table = cut.insertTable(rows, columns, tf);
    tableRead_ = true;

    auto colour = [&](int n) -> QColor {
        return n > 0 && n < doc_.Colors.size() ? doc_.Colors[n] : QColor();
    };
    auto continues = [&](int r, int column) {
        if (r >= rows) return false;
        for (const Placed& q : placed[r])
            if (q.column == column && q.def->vMerged) return true;
        return false;
    };
    for (int r = 0; r < rows; ++r) {
        for (size_t i = 0; i < placed[r].size(); ++i) {
            const Placed& p = placed[r][i];
            // Cells are filled before they are merged; covered and merged-away cells stay empty.
            if (p.column < 0 || p.def->vMerged) continue;
            QTextTableCell cell = table->cellAt(r, p.column);
            const Content& c = contents[r][i];
            if (p.blocks > 0) cell.firstCursorPosition().insertFragment(c.text);
            QTextCursor head = cell.firstCursorPosition();
            head.setBlockFormat(p.blocks > 0 ? c.blockFormat : QTextBlockFormat());
            // The cell's own format is the character format of its first paragraph mark. Qt's
            // empty paragraph before a table at the cell's start is not written: it takes the
            // plain formats, which it reads back with.
            const QTextBlock headBlock = head.block();
            const bool beforeTable = headBlock.length() == 1 && headBlock.next().isValid() &&
                                     headBlock.next().position() <= cell.lastPosition() &&
                                     QTextCursor(headBlock.next()).currentTable() != table;
            if (beforeTable) head.setBlockFormat(QTextBlockFormat());
            QTextCharFormat mark = cell.format();
            mark.merge(p.blocks > 0 && !beforeTable ? c.charFormat : PlainMark());
            head.setBlockCharFormat(mark);
        }
    }
    for (int r = 0; r < rows; ++r) {
        const RowDef& rd = t.rows[r].first;
        for (const Placed& p : placed[r]) {
            if (p.column < 0 || (p.def->vMerged && r > 0 && table->cellAt(r, p.column).row() != r)) continue;
            int rowSpan = 1;
            if (p.def->vMergeFirst)
                while (continues(r + rowSpan, p.column))
                    ++rowSpan;
            if (rowSpan > 1 || p.span > 1) table->mergeCells(r, p.column, rowSpan, p.span);
            QTextTableCell cell = table->cellAt(r, p.column);
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            const CellDef& c = *p.def;
            if (QColor sc = colour(c.shadingColor); sc.isValid()) {
                const int percent = c.shading < 0 ? 100 : std::clamp<int32_t>((c.shading + 50) / 100, 0, 100);
                cf.setProperty(ShadingColor, sc);
                cf.setProperty(ShadingPercent, percent);
                cf.setBackground(ShadedColor(sc, percent));
            }
            if (c.valign) {
                cf.setProperty(CellVAlign, c.valign);
                cf.setVerticalAlignment(c.valign == 1 ? QTextCharFormat::AlignMiddle
                                                      : QTextCharFormat::AlignBottom);
            }
            if (c.borders) {
                cf.setProperty(BorderFlags, c.borders | BorderHas);
                if (c.borderWidth) cf.setProperty(BorderWidth, c.borderWidth);
                SetCellBorder(cf, c.borders, std::max(0.5, TwipsToPixels(c.borderWidth)));
                static const std::pair<int, QTextFormat::Property> kSideColours[] = {
                    {BorderColorTop, QTextFormat::TableCellTopBorderBrush},
                    {BorderColorBottom, QTextFormat::TableCellBottomBorderBrush},
                    {BorderColorLeft, QTextFormat::TableCellLeftBorderBrush},
                    {BorderColorRight, QTextFormat::TableCellRightBorderBrush}};
                for (int i = 0; i < 4; ++i)
                    if (QColor bc = colour(c.borderColors[i]); bc.isValid()) {
                        cf.setProperty(kSideColours[i].first, bc);
                        cf.setProperty(kSideColours[i].second, QBrush(bc));
                    }
            }
            if (rd.keep) cf.setProperty(RowKeep, true);
            if (rd.height) cf.setProperty(RowHeight, rd.height);
            cell.setFormat(cf);
        }
    }
    // Paragraph marks that merging left without a font get the plain one, as the writer would.
    for (QTextBlock b = doc->findBlock(table->firstPosition());
         b.isValid() && b.position() <= table->lastPosition(); b = b.next())
        if (!b.charFormat().hasProperty(QTextFormat::FontFamilies))
            QTextCursor(b).mergeBlockCharFormat(PlainMark());
    s.Cursor().movePosition(QTextCursor::End);
    s.Cursor().setBlockFormat(QTextBlockFormat());
    s.Cursor().setBlockCharFormat(CharFormatOf(G().chp));
    s.needBlock = false;
}

// An unended last paragraph takes the formats in effect at the end.
void Reader::FinishSink(int index, const Group& last) {
    Sink& s = sinks_[index];
    if (!s.label.empty()) {
        StartBlockIfNeeded(s);
        PutLabel(s);
    }
    Flush(s);
    while (!s.tables.empty() && !s.tables.back().open)
        s.tables.pop_back();
    if (!s.tables.empty()) {
        if (!s.needBlock) {
            s.Cursor().setBlockFormat(BlockFormatOf(last.pap));
            s.Cursor().setBlockCharFormat(CharFormatOf(last.chp));
            s.needBlock = true;
            ++s.tables.back().blocks;
        }
        while (!s.tables.empty()) {
            if (s.tables.back().open)
                BuildTable(s);
            else
                s.tables.pop_back();
        }
        return;
    }
    if (!s.needBlock) {
        s.Cursor().setBlockFormat(BlockFormatOf(last.pap));
        s.Cursor().setBlockCharFormat(CharFormatOf(last.chp));
    }
}

namespace {

QString NumberText(int32_t n, int format) {
    if (format == 1 || format == 2) {
        static const std::pair<int, const char*> kRoman[] = {
            {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
            {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"},
        };
        QString r;
        for (const auto& [value, digits] : kRoman)
            for (; n >= value; n -= value)
                r += QLatin1String(digits);
        return format == 1 ? r.toUpper() : r;
    }
    if (format == 3 || format == 4) {
        // a to z, then aa, bb and so on.
        if (n <= 0) return {};
        const QChar letter(static_cast<char16_t>((format == 3 ? 'A' : 'a') + (n - 1) % 26));
        return QString((n - 1) / 26 + 1, letter);
    }
    return QString::number(n);
}

} // namespace

// The number or bullet of a paragraph numbered by {\pn}, counting on from the paragraphs before.
QString Reader::NumberLabel(const ParaNumber& n) {
    if (n.level == kBulletLevel) return n.before + n.after;
    if (n.level == kNoNumberLevel) return {};
    const int level = std::clamp(n.level, 0, 9);
    int32_t& number = numbers_[level];
    if (level == 0) {
        number = bodyNumbered_ ? std::min(number + 1, 32767) : n.start;
    } else {
        number = number > 0 ? std::min(number + 1, 32767) : n.start;
        for (int deeper = level + 1; deeper < 10; ++deeper)
            numbers_[deeper] = 0;
    }
    levels_[level] = n;
    QString above;
    if (n.prev && level > 1 && numbers_[level - 1] > 0)
        above = NumberText(numbers_[level - 1], levels_[level - 1].format) + levels_[level - 1].after;
    return n.before + above + NumberText(number, n.format) + n.after;
}

// The bullet and what follows it of a paragraph in a list whose level is a bullet; empty for any
// other. A bullet in a symbol font is the Unicode character that the font shows for its byte.
QString Reader::ListBullet(const ParaProps& p) const {
    if (p.ls <= 0) return {};
    const auto list = listOverrides_.find(p.ls);
    if (list == listOverrides_.end()) return {};
    const auto levels = lists_.find(list->second);
    if (levels == lists_.end() || p.ilvl < 0 || p.ilvl >= static_cast<int>(levels->second.size())) return {};
    const ListLevel& level = levels->second[p.ilvl];
    if (level.nfc != 23 || level.text.isEmpty()) return {};
    const int font = level.font >= 0 ? level.font : defaultFont_;
    const int cp = CodePageOfFont(font);
    const auto entry = fontIndex_.find(font);
    const TSymbolFont symbols =
        entry != fontIndex_.end() ? SymbolFontOf(doc_.GetFontName(entry->second)) : TSymbolFont::Other;
    // The first character counts the characters of the level's text.
    const int length = std::min<int>(level.text[0].unicode() & 0xFF, level.text.size() - 1);
    QString bullet;
    for (QChar c : level.text.mid(1, length)) {
        const char16_t u = c.unicode();
        const bool raw = u >= 0xF000 && u <= 0xF0FF;
        if (cp == kSymbolCodePage && (raw || u < 0x100))
            bullet += QChar(SymbolToUnicode(static_cast<unsigned char>(raw ? u - 0xF000 : u), symbols));
        else if (raw && IsKnownCodePage(cp))
            bullet += QChar(DecodeByte(cp, static_cast<unsigned char>(u - 0xF000)));
        else if (u >= 0x20)
            bullet += c;
    }
    if (bullet.isEmpty()) return {};
    return level.follow == 2 ? bullet : bullet + QLatin1Char(level.follow == 1 ? ' ' : '\t');
}

// Puts the number in front of the first content of a paragraph that has no stored one.
void Reader::NumberParagraph() {
    // A list's bullet comes first: readers that know lists pass over the old numbering.
    QString label = ListBullet(G().pap);
    if (label.isEmpty() && G().pap.number.on) {
        label = NumberLabel(G().pap.number);
        if (!label.isEmpty()) label += QLatin1Char('\t');
    }
    if (label.isEmpty()) return;
    numbering_ = true;
    std::vector<Field> fields;
    std::swap(fields, fields_);
    const PendingObject object = pendingObject_;
    pendingObject_ = {};
    for (QChar c : label)
        Char(c.unicode());
    pendingObject_ = object;
    std::swap(fields, fields_);
    numbering_ = false;
}

void Reader::TextChar(QChar c, int symbolCode) {
    ++textChars_;
    const Group& g = G();
    Sink& s = sinks_[g.sink];
    if (!s.touched && s.label.empty() && (g.pap.number.on || g.pap.ls > 0) && !g.label && !numbering_)
        NumberParagraph();
    const Field* field = fields_.empty() ? nullptr : &fields_.back();
    const int fieldId = field ? field->id : 0;
    if (!lastValid_ || !(lastProps_ == g.chp) || lastField_ != fieldId) {
        lastFormat_ = CharFormatOf(g.chp);
        if (field) {
            using namespace RichFormat;
            const int property = field->kind == FieldKind::Page    ? PageField
                                 : field->kind == FieldKind::Merge ? MergeField
                                                                   : FieldInstruction;
            const QString& value = field->kind == FieldKind::Other ? field->instruction : field->name;
            // A report repeats its fields: their format is made once while the text around them keeps its
            // own.
            if (fieldFormat_ && fieldFormat_->property == property && fieldFormat_->value == value &&
                fieldFormat_->base == lastFormat_) {
                lastFormat_ = fieldFormat_->format;
            } else {
                QTextCharFormat base = lastFormat_;
                lastFormat_.setProperty(property, value);
                HashOnce(lastFormat_);
                fieldFormat_ = FieldFormat{std::move(base), property, value, lastFormat_};
            }
        }
        lastProps_ = g.chp;
        lastField_ = fieldId;
        ++lastVersion_;
        lastValid_ = true;
    }
    QTextCharFormat special;
    bool isSpecial = symbolCode >= 0 || pendingObject_.set;
    if (field && field->kind == FieldKind::Merge && !field->emitted && c == QLatin1Char('[') &&
        g.chp.hidden) {
        // The opening "[" of a merge field written inside its result.
        special = CharFormatOf(g.chp);
        special.setProperty(RichFormat::FieldStart, true);
        isSpecial = true;
    } else if (isSpecial) {
        special = lastFormat_;
    }
    if (field) fields_.back().emitted = true;
    if (isSpecial) {
        if (symbolCode >= 0) special.setProperty(RichFormat::SymbolCode, symbolCode);
        if (pendingObject_.set) {
            special.setProperty(RichFormat::ObjectTag, pendingObject_.tag);
            special.setProperty(RichFormat::ObjectName, pendingObject_.name);
            special.setProperty(RichFormat::ObjectWriteMode, pendingObject_.mode);
            pendingObject_ = {};
        }
    }
    if (g.label) {
        if (s.label.size() < 256) s.label.emplace_back(c, isSpecial ? special : lastFormat_);
        return;
    }
    BeforeContent(s);
    StartBlockIfNeeded(s);
    PutLabel(s);
    s.touched = true;
    if (isSpecial) {
        Flush(s);
        s.Cursor().insertText(QString(c), special);
        return;
    }
    if (!s.pending.isEmpty() && s.pendingVersion != lastVersion_) Flush(s);
    if (s.pending.isEmpty()) {
        s.pendingFormat = lastFormat_;
        s.pendingVersion = lastVersion_;
    }
    s.pending += c;
}

void Reader::TextRun(std::string_view run) {
    // The first character takes every step of a character; after it the rest of a run of plain
    // characters can only lengthen the text waiting for its paragraph, unless the first one was
    // not text of the paragraph or went in on its own.
    if (G().dest == Dest::Picture) {
        // A picture's hex digits, a megabyte or more of them for a photo: taken in one pass.
        QByteArray& data = picture_.Data;
        const qsizetype had = data.size();
        data.resize(had + static_cast<qsizetype>(run.size() / 2) + 1);
        char* out = data.data() + had;
        for (const char c : run) {
            const int d = HexValue(static_cast<unsigned char>(c));
            if (d < 0) continue;
            if (pictureNibble_ < 0) {
                pictureNibble_ = d;
            } else {
                *out++ = static_cast<char>(pictureNibble_ * 16 + d);
                pictureNibble_ = -1;
            }
        }
        data.resize(out - data.constData());
        return;
    }
    switch (G().dest) {
    case Dest::FieldInst:
    case Dest::Footnote:
    case Dest::Object:
    case Dest::TableName:
        // Kept whole as far as it fits, as character by character.
        destText_.append(
            QLatin1StringView(run.data(), std::clamp<qsizetype>(4096 - destText_.size(), 0,
                                                                static_cast<qsizetype>(run.size()))));
        return;
    default:
        break;
    }
    Char(static_cast<unsigned char>(run[0]));
    run.remove_prefix(1);
    const Group& g = G();
    if (g.dest == Dest::Text && !g.label && !pendingObject_.set) {
        Sink& s = sinks_[g.sink];
        if (!s.pending.isEmpty() && s.pendingVersion == lastVersion_ && lastValid_ && lastProps_ == g.chp) {
            // The plain text's own pass takes the run from its second character on.
            pos_ = static_cast<size_t>(run.data() - in_.data());
            PlainTextOn(s.pending);
            return;
        }
    }
    for (char c : run)
        Char(static_cast<unsigned char>(c));
}

// The text after a run of plain characters, as long as nothing in it can change a format or end a
// paragraph: more plain characters, line ends (which RTF ignores) and bytes of a one-byte code page
// that stand for ordinary characters (most letters of Czech text come as \'xx). They lengthen the
// text waiting for its paragraph as the character-by-character path would; anything else is left to
// that path at the position where it stands.
void Reader::PlainTextOn(QString& pending) {
    const int cp = CodePageOfFont(FontHere());
    if (cp != byteTablePage_) {
        byteTablePage_ = cp;
        byteTable_ = PlainBytesOf(cp);
    }
    const char16_t* const bytes = byteTable_;
    const char* const in = in_.data();
    const size_t size = in_.size();
    size_t at = pos_;
    qsizetype n = pending.size();
    // The text is taken a chunk of bytes at a time, with room made first in steps that double: a
    // chunk gives at most one character a byte, the wide copy writes 16 ahead, and the chunk's last
    // \'xx may reach three bytes beyond it.
    constexpr size_t kChunk = 1024;
    for (;;) {
        const qsizetype room = n + static_cast<qsizetype>(kChunk) + 16;
        if (room > pending.size()) pending.resize(std::max(room, pending.size() * 2));
        char16_t* const out = reinterpret_cast<char16_t*>(pending.data());
        const size_t limit = std::min(size, at + kChunk);
        bool stop = false;
        while (at < limit) {
#if defined(__SSE2__)
            if (at + 16 <= size) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n + 8), _mm_unpackhi_epi8(v, _mm_setzero_si128()));
                const unsigned bad = NotPlain16(v);
                if (!bad) {
                    at += 16;
                    n += 16;
                    continue;
                }
                const unsigned plain = static_cast<unsigned>(__builtin_ctz(bad));
                at += plain;
                n += plain;
            } else
#endif
            if (IsPlainText(static_cast<unsigned char>(in[at]))) {
                out[n++] = static_cast<unsigned char>(in[at++]);
                continue;
            }
            const unsigned char c = static_cast<unsigned char>(in[at]);
            if (c == '\r' || c == '\n' || c == 0) {
                ++at;
                continue;
            }
            if (c == '\\' && bytes && at + 3 < size && in[at + 1] == '\'') {
                const int hi = kHexValue[static_cast<unsigned char>(in[at + 2])];
                const int lo = kHexValue[static_cast<unsigned char>(in[at + 3])];
                const char16_t u = hi < 0 || lo < 0 ? 0 : bytes[hi * 16 + lo];
                if (u) {
                    out[n++] = u;
                    at += 4;
                    continue;
                }
            }
            stop = true;
            break;
        }
        if (stop || at >= size) break;
    }
    pos_ = at;
    pending.resize(n);
}

const char16_t* Reader::PlainBytesOf(int codePage) {
    if (codePage == kSymbolCodePage) return nullptr;
    for (const auto& [page, table] : plainBytes_)
        if (page == codePage) return table ? table->data() : nullptr;
    const char16_t* const bytes = ByteTableOf(codePage);
    std::unique_ptr<std::array<char16_t, 256>> table;
    if (bytes) {
        table = std::make_unique<std::array<char16_t, 256>>();
        for (int b = 0; b < 256; ++b) {
            const char16_t u = b < 0x80 ? static_cast<char16_t>(b) : bytes[b];
            // What the character path would leave out, change or mark goes that way.
            const bool path = u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2029 || u == 0xFDD0 ||
                              u == 0xFDD1 || u == 0xFEFF || u == 0xFFFC || (u >= 0xD800 && u < 0xE000);
            (*table)[b] = path ? 0 : u;
        }
    }
    plainBytes_.emplace_back(codePage, std::move(table));
    return plainBytes_.back().second ? plainBytes_.back().second->data() : nullptr;
}

void Reader::Char(char32_t u, int symbolCode) {
    // Controls and Qt's object character never enter a text or a name.
    if ((u < 0x20 && u != '\t') || u == 0xFFFC) return;
    Group& g = G();
    switch (g.dest) {
    case Dest::Text:
        break;
    case Dest::FontTable:
        if (u == ';') {
            tableFontNamed_ = true;
        } else if (!tableFontNamed_ && tableFontName_.size() < 200) {
            tableFontName_ += QChar(static_cast<char16_t>(u));
        }
        return;
    case Dest::ColorTable:
        if (u == ';' && static_cast<size_t>(doc_.Colors.size()) < kMaxTableEntries) {
            doc_.Colors.append(colourGiven_ ? QColor(red_, green_, blue_) : QColor());
            ++colorsVersion_;
            red_ = green_ = blue_ = 0;
            colourGiven_ = false;
        }
        return;
    case Dest::StyleEntry:
        if (u == ';')
            styleNamed_ = true;
        else if (!styleNamed_ && styleName_.size() < 200)
            styleName_ += QChar(static_cast<char16_t>(u));
        return;
    case Dest::Picture:
        if (const int d = u < 0x80 ? HexValue(static_cast<unsigned char>(u)) : -1; d >= 0) {
            if (pictureNibble_ < 0) {
                pictureNibble_ = d;
            } else {
                picture_.Data.append(static_cast<char>(pictureNibble_ * 16 + d));
                pictureNibble_ = -1;
            }
        }
        return;
    case Dest::LevelText:
        if (levelText_.size() < 64 && u <= 0xFFFF) levelText_ += QChar(static_cast<char16_t>(u));
        return;
    case Dest::ParaNumberText: {
        QString& text = G().numberAfter ? numberRead_.after : numberRead_.before;
        if (text.size() < 32 && u <= 0xFFFF) text += QChar(static_cast<char16_t>(u));
        return;
    }
    case Dest::FieldInst:
    case Dest::Footnote:
    case Dest::Object:
    case Dest::TableName:
        if (destText_.size() < 4096) {
            if (u > 0xFFFF)
                destText_ += QChar(0xFFFD);
            else
                destText_ += QChar(static_cast<char16_t>(u));
        }
        return;
    default:
        return;
    }
    // Characters that Qt reserves for its own block and frame structure, and controls, never enter.
    if (u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 || u == 0xFEFF ||
        (u >= 0x7F && u < 0xA0 && symbolCode < 0 && u != 0x81 && u != 0x83 && u != 0x88 && u != 0x90 &&
         u != 0x98))
        return;
    if (u > 0x10FFFF) u = 0xFFFD;
    if (u > 0xFFFF) {
        const char32_t v = u - 0x10000;
        TextChar(QChar(static_cast<char16_t>(0xD800 + (v >> 10))), -1);
        TextChar(QChar(static_cast<char16_t>(0xDC00 + (v & 0x3FF))), -1);
        return;
    }
    TextChar(QChar(static_cast<char16_t>(u)), symbolCode);
}

void Reader::Byte(unsigned char b) {
    if (lead_ >= 0) {
        const unsigned char lead = static_cast<unsigned char>(lead_);
        lead_ = -1;
        Char(DecodePair(leadCodePage_, lead, b));
        return;
    }
    if (G().dest == Dest::LevelText) {
        if (levelText_.size() < 64) levelText_ += QChar(static_cast<char16_t>(0xF000 + b));
        return;
    }
    int cp = CodePageOfFont(FontHere());
    // A font's name is in the font's own character set.
    if (G().dest == Dest::FontTable && tableFontCharset_ >= 0) {
        const int own = CodePageOfCharset(tableFontCharset_);
        cp = IsKnownCodePage(own) ? own : ansiCodePage_;
    }
    if (IsLeadByte(cp, b)) {
        lead_ = b;
        leadCodePage_ = cp;
        return;
    }
    if (cp == kSymbolCodePage) {
        const char16_t u = SymbolToUnicode(b, SymbolFontHere());
        // In the text the character keeps its byte, so that it is written back as it came.
        if (G().dest == Dest::Text)
            Char(u, b);
        else
            Char(u);
        return;
    }
    Char(DecodeByte(cp, b));
}

void Reader::InsertPicture(Sink& s, const Group& g) {
    if (picture_.Data.isEmpty()) return;
    Flush(s);
    BeforeContent(s);
    StartBlockIfNeeded(s);
    PutLabel(s);
    s.touched = true;
    QTextCharFormat around = CharFormatOf(g.chp);
    QTextImageFormat image = PictureFormat(s.doc, picture_, QStringLiteral("rtfpict:%1").arg(++pictures_));
    around.merge(image);
    if (pendingObject_.set) {
        around.setProperty(RichFormat::ObjectTag, pendingObject_.tag);
        around.setProperty(RichFormat::ObjectName, pendingObject_.name);
        around.setProperty(RichFormat::ObjectWriteMode, pendingObject_.mode);
        pendingObject_ = {};
    }
    s.Cursor().insertText(QString(QChar::ObjectReplacementCharacter), around);
}

void Reader::AttachFootnote(const QString& text) {
    Sink& s = sinks_[G().sink];
    QChar mark = QLatin1Char('*');
    QTextCharFormat format = CharFormatOf(G().chp);
    if (!s.pending.isEmpty()) {
        mark = s.pending.back();
        format = s.pendingFormat;
        s.pending.chop(1);
    }
    Flush(s);
    BeforeContent(s);
    StartBlockIfNeeded(s);
    PutLabel(s);
    s.touched = true;
    format.setProperty(RichFormat::Footnote, true);
    format.setProperty(RichFormat::FootnoteText, text);
    s.Cursor().insertText(QString(mark), format);
}

void Reader::CloseDestination(const Group& closing) {
    const Group& parent = G();
    switch (closing.dest) {
    case Dest::FontTable:
        CommitFont();
        break;
    case Dest::StyleEntry:
        if (styleKept_ && doc_.Styles.size() < kMaxTableEntries) {
            style_.Name = styleName_.simplified();
            style_.CharFormat = CharFormatOf(closing.chp);
            style_.BlockFormat = BlockFormatOf(closing.pap);
            style_.BlockFormat.clearProperty(RichFormat::StyleNumber);
            doc_.Styles.push_back(style_);
        }
        break;
    case Dest::FieldInst:
        if (!fields_.empty() && parent.fieldGroup) {
            Field& f = fields_.back();
            f.instruction = destText_;
            // The first two words, between white space, and how many there are.
            QStringView words[2];
            int count = 0;
            const QStringView text(destText_);
            for (qsizetype i = 0; i < text.size();) {
                if (text[i].isSpace()) {
                    ++i;
                    continue;
                }
                const qsizetype start = i;
                while (i < text.size() && !text[i].isSpace())
                    ++i;
                if (count < 2) words[count] = text.sliced(start, i - start);
                ++count;
            }
            const QString first = words[0].toString().toUpper();
            if (first == QLatin1String("PAGE") || first == QLatin1String("NUMPAGES")) {
                f.kind = FieldKind::Page;
                f.name = first;
            } else if (count == 1 && IsPageFieldName(words[0].toString())) {
                f.kind = FieldKind::Page;
                f.name = words[0].toString();
            } else if (first == QLatin1String("MERGEFIELD") && count > 1) {
                f.kind = FieldKind::Merge;
                f.name = words[1].toString();
                f.name.remove(QLatin1Char('"'));
            }
            lastValid_ = false;
        }
        destText_.clear();
        break;
    case Dest::Footnote:
        if (parent.dest == Dest::Text) {
            QString text = destText_;
            while (text.endsWith(QLatin1Char('\n')))
                text.chop(1);
            AttachFootnote(text);
        }
        destText_.clear();
        break;
    case Dest::ParTag:
        break;
    case Dest::ParaNumber:
        if (parent.dest == Dest::Text) groups_.back().pap.number = numberRead_;
        break;
    case Dest::TableName:
        Def().name = destText_;
        destText_.clear();
        break;
    case Dest::Picture:
        if (parent.dest == Dest::Text) InsertPicture(sinks_[parent.sink], parent);
        picture_ = {};
        break;
    case Dest::Object:
        pendingObject_ = object_;
        pendingObject_.name = destText_;
        pendingObject_.set = true;
        destText_.clear();
        break;
    default:
        break;
    }
    if (closing.dest == Dest::Text && closing.sink != parent.sink) {
        FinishSink(closing.sink, closing);
        // A header or footer of one empty paragraph is none.
        if (sinks_[closing.sink].doc->isEmpty()) sinks_[closing.sink].doc->clear();
    }
}

// What a save would not keep goes, so that a save and a second read give the same document: text
// that got the default font before the font table was read names it as the table spells it, and a
// paragraph that was a cell's first before its cell moved into a table keeps no cell format, and a
// mark given the plain format takes it in the default font the document ends with.
void Reader::TidyFormats() {
    auto spelt = [this](const QTextCharFormat& f, QTextCharFormat& to) {
        const QString family = f.fontFamilies().toStringList().value(0);
        const int nr = family.isEmpty() ? -1 : doc_.GetFontNr(family);
        if (nr < 0 || doc_.GetFontName(nr) == family) return false;
        to.setFontFamilies(QStringList{doc_.GetFontName(nr)});
        return true;
    };
    for (Sink& sink : sinks_) {
        if (!sink.doc) continue;
        // Collected first: a changed format may join fragments under a running iterator.
        std::vector<std::tuple<int, int, QTextCharFormat>> runs;
        for (QTextBlock b = sink.doc->begin(); b.isValid(); b = b.next()) {
            QTextCharFormat to;
            if (spelt(b.charFormat(), to)) QTextCursor(b).mergeBlockCharFormat(to);
            if (b.charFormat().hasProperty(kPlainMark)) {
                QTextCharFormat plain = b.charFormat();
                plain.clearProperty(kPlainMark);
                plain.merge(CharFormatOf(CharProps()));
                QTextCursor(b).setBlockCharFormat(plain);
            }
            if (b.charFormat().hasProperty(QTextFormat::ObjectType)) {
                const QTextCursor at(b);
                const QTextTable* table = at.currentTable();
                if (!table || table->cellAt(at).firstCursorPosition().block() != b) {
                    QTextCharFormat plain = b.charFormat();
                    plain.clearProperty(QTextFormat::ObjectType);
                    QTextCursor(b).setBlockCharFormat(plain);
                }
            }
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                QTextCharFormat change;
                if (fragment.isValid() && spelt(fragment.charFormat(), change))
                    runs.emplace_back(fragment.position(), fragment.length(), change);
            }
        }
        for (const auto& [position, length, change] : runs) {
            QTextCursor c(sink.doc);
            c.setPosition(position);
            c.setPosition(position + length, QTextCursor::KeepAnchor);
            c.mergeCharFormat(change);
        }
    }
}

// The font table entry read so far joins the document's table.
void Reader::CommitFont() {
    if (tableFont_ >= 0 && fontIndex_.size() < kMaxTableEntries) {
        const QString name = tableFontName_.simplified();
        if (!name.isEmpty()) {
            const int index =
                doc_.AddFont(name, tableFontCharset_ >= 0 ? tableFontCharset_ : 238, tablePitch_);
            ++fontsVersion_;
            if (index >= 0) {
                // Text read before the table named this font by its number alone.
                lastValid_ = false;
                fontIndex_[tableFont_] = index;
                fontCharset_[tableFont_] = tableFontCharset_ >= 0 ? tableFontCharset_ : 1;
            }
        }
    }
    tableFont_ = -1;
    tableFontName_.clear();
}

void Reader::OpenGroup() {
    if (static_cast<int>(groups_.size()) >= kMaxDepth) {
        SkipGroup();
        return;
    }
    Group g = G();
    g.starred = false;
    g.firstWord = true;
    g.fieldGroup = false;
    g.upr = false;
    groups_.push_back(std::move(g));
}

// A group nested deeper than we follow is passed over whole, as a destination we do not keep is:
// what it holds may be the text of one (an HTML tag of a mail).
void Reader::SkipGroup() {
    int depth = 1;
    while (!AtEnd() && depth > 0) {
        const unsigned char c = Peek();
        ++pos_;
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        } else if (c == '\\' && !AtEnd()) {
            if (!IsLetter(Peek())) {
                ++pos_;
                continue;
            }
            std::string word;
            while (!AtEnd() && IsLetter(Peek())) {
                if (word.size() < 4) word += static_cast<char>(Peek());
                ++pos_;
            }
            int64_t count = 0;
            if (!AtEnd() && Peek() == '-') ++pos_;
            while (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
                if (count <= INT32_MAX) count = count * 10 + (Peek() - '0');
                ++pos_;
            }
            if (!AtEnd() && Peek() == ' ') ++pos_;
            if (word == "bin") {
                if (static_cast<uint64_t>(count) > in_.size() - pos_) {
                    Damage();
                    pos_ = in_.size();
                    return;
                }
                pos_ += static_cast<size_t>(count);
            }
        }
    }
}

namespace {

// The text a QUOTE field gives, its case switches (\* Upper, Lower, Caps, FirstCap) applied in
// their order; empty for any other field. Caps and FirstCap raise the first letters they name
// and leave the other letters as they are.
QString QuoteFieldResult(const QString& instruction) {
    const QString in = instruction.trimmed();
    if (!in.startsWith(QLatin1String("QUOTE"), Qt::CaseInsensitive) || in.size() < 6 || !in[5].isSpace())
        return {};
    qsizetype at = 5;
    auto skipSpace = [&] {
        while (at < in.size() && in[at].isSpace())
            ++at;
    };
    skipSpace();
    QString text;
    if (at < in.size() && in[at] == QLatin1Char('"')) {
        for (++at; at < in.size() && in[at] != QLatin1Char('"'); ++at) {
            if (in[at] == QLatin1Char('\\') && at + 1 < in.size()) ++at;
            text += in[at];
        }
        ++at;
    } else {
        for (; at < in.size() && !in[at].isSpace() && in[at] != QLatin1Char('\\'); ++at)
            text += in[at];
    }
    while (at < in.size()) {
        skipSpace();
        if (in.mid(at, 2) != QLatin1String("\\*")) {
            ++at;
            continue;
        }
        at += 2;
        skipSpace();
        QString name;
        for (; at < in.size() && in[at].isLetter(); ++at)
            name += in[at];
        if (name.compare(QLatin1String("Upper"), Qt::CaseInsensitive) == 0) {
            text = text.toUpper();
        } else if (name.compare(QLatin1String("Lower"), Qt::CaseInsensitive) == 0) {
            text = text.toLower();
        } else if (name.compare(QLatin1String("Caps"), Qt::CaseInsensitive) == 0) {
            for (qsizetype i = 0; i < text.size(); ++i)
                if (text[i].isLetter() && (i == 0 || text[i - 1].isSpace())) text[i] = text[i].toUpper();
        } else if (name.compare(QLatin1String("FirstCap"), Qt::CaseInsensitive) == 0) {
            for (qsizetype i = 0; i < text.size(); ++i)
                if (text[i].isLetter()) {
                    text[i] = text[i].toUpper();
                    break;
                }
        }
    }
    // Control characters would end paragraphs or tables.
    text.removeIf([](QChar c) { return c.unicode() < 0x20; });
    return text;
}

} // namespace

void Reader::CloseGroup() {
    if (groups_.size() <= 1) {
        finished_ = true;
        return;
    }
    Group closing = std::move(groups_.back());
    groups_.pop_back();
    if (closing.dest != G().dest || closing.sink != G().sink) CloseDestination(closing);
    if (closing.dest == Dest::LevelText && G().dest != Dest::LevelText) levelRead_.text = levelText_;
    if (closing.listPart != G().listPart) {
        if (closing.listPart == ListPart::Level && listRead_.size() < kMaxListLevels)
            listRead_.push_back(levelRead_);
        else if (closing.listPart == ListPart::List && lists_.size() < kMaxLists)
            lists_[listIdRead_] = listRead_;
        else if (closing.listPart == ListPart::Override && listOverrides_.size() < kMaxLists)
            listOverrides_[overrideLs_] = overrideList_;
    }
    if (closing.fieldGroup && !fields_.empty()) {
        const Field f = fields_.back();
        if (!f.hasResult && G().dest == Dest::Text) {
            // A field without a result shows what it would show at first.
            if (f.kind == FieldKind::Page) {
                Char('1');
            } else if (f.kind == FieldKind::Merge) {
                CharProps saved = G().chp;
                G().chp.hidden = true;
                G().chp.fieldStart = true;
                fields_.pop_back();
                Char('[');
                fields_.push_back(f);
                G().chp = saved;
                for (QChar c : f.name + QLatin1Char(']'))
                    Char(c.unicode());
            }
        }
        if (!f.emitted && f.kind == FieldKind::Other && G().dest == Dest::Text)
            for (QChar c : QuoteFieldResult(f.instruction))
                Char(c.unicode());
        fields_.pop_back();
    }
}

// The mark of footnote n in the document's numbering: letters run a..z, aa..zz and on, as word
// processors count them; Roman numerals from 1 to 3999, Arabic beyond.
QString FootnoteMark(int n, char style) {
    if (n <= 0 || style == '1') return QString::number(n);
    if (style == 'a' || style == 'A') return QString((n - 1) / 26 + 1, QChar(style + (n - 1) % 26));
    if (n > 3999) return QString::number(n);
    static const std::pair<int, const char*> kRoman[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    QString text;
    for (const auto& [value, letters] : kRoman)
        for (; n >= value; n -= value)
            text += QLatin1String(letters);
    return style == 'I' ? text.toUpper() : text;
}

// The control words the reader acts on. They are looked up once per word and compared as
// numbers: a chain of text comparisons cost more than all the rest of reading a word.
// clang-format off
#define TRX_RTF_WORDS(X) \
    X(aftncn) X(aftnsep) X(aftnsepc) X(annotation) X(ansicpg) X(atnauthor) X(atnid) X(b) \
    X(bkmkend) X(bkmkstart) X(blue) X(box) X(brdrb) X(brdrbtw) X(brdrcf) X(brdrdash) X(brdrdb) \
    X(brdrdot) X(brdrhair) X(brdrl) X(brdrnone) X(brdrr) X(brdrs) X(brdrsh) X(brdrt) X(brdrth) \
    X(brdrw) X(brsp) X(bullet) X(cb) X(cbpat) X(cell) X(cellx) X(cf) X(chcbpat) X(chftn) \
    X(chpgn) X(clbrdrb) X(clbrdrl) X(clbrdrr) X(clbrdrt) X(clcbpat) X(clmgf) X(clmrg) X(clshdng) \
    X(clvertalb) X(clvertalc) X(clvertalt) X(clvmgf) X(clvmrg) X(colorschememapping) X(colortbl) \
    X(comment) X(cs) X(datafield) X(datastore) X(deff) X(deftab) X(dibitmap) X(dn) X(do) X(ds) \
    X(emdash) X(emfblip) X(emspace) X(endash) X(enspace) X(f) X(facingp) X(fchars) X(fcharset) X(fi) \
    X(field) X(filetbl) X(fldinst) X(fldrslt) X(fonttbl) X(footer) X(footerf) X(footerl) \
    X(footerr) X(footery) X(footnote) X(fprq) X(fs) X(ftncn) X(ftnnalc) X(ftnnar) X(ftnnauc) X(ftnnrlc) X(ftnnruc) X(ftnsep) X(ftnsepc) X(ftnstart) \
    X(generator) X(green) X(header) X(headerf) X(headerl) X(headerr) X(headery) X(highlight) \
    X(i) X(info) X(intbl) X(itap) X(jpegblip) X(keep) X(keepn) X(landscape) X(latentstyles) \
    X(lchars) X(ldblquote) X(levelfollow) X(levelnfc) X(leveltext) X(li) X(line) X(list) X(listid) X(listlevel) X(listoverride) X(listoverridetable) X(listtable) X(listtext) X(ls) X(ilvl) \
    X(lndscpsxn) X(lquote) X(mac) X(macpict) X(margb) X(margbsxn) X(margl) X(marglsxn) X(margr) \
    X(margrsxn) X(margt) X(margtsxn) X(mmathPr) X(nestcell) X(nestrow) X(nesttableprops) \
    X(nonesttables) X(nonshppict) X(nosupersub) X(object) X(page) X(pagebb) X(paperh) X(paperw) \
    X(par) X(pard) X(pc) X(pca) X(pgdsctbl) X(pghsxn) X(pgwsxn) X(pich) X(pichgoal) X(picscalex) \
    X(picscaley) X(pict) X(picw) X(picwgoal) X(plain) X(pmmetafile) X(pn) X(pncard) X(pndec) \
    X(pnf) X(pngblip) X(pnlcltr) X(pnlcrm) X(pnlvl) X(pnlvlblt) X(pnlvlbody) X(pnlvlcont) \
    X(pnord) X(pnordt) X(pnprev) X(pnseclvl) X(pnstart) X(pntext) X(pntxta) X(pntxtb) X(pnucltr) \
    X(pnucrm) X(private) X(qc) X(qj) X(ql) X(qmspace) X(qr) X(rdblquote) X(red) X(revtbl) X(ri) \
    X(row) X(rquote) X(rsidtbl) X(s) X(sa) X(sb) X(sbasedon) X(sect) X(shading) X(shp) \
    X(shpinst) X(shppict) X(sl) X(slmult) X(sn) X(snext) X(sp) X(strike) X(striked) \
    X(stylesheet) X(sub) X(super) X(sv) X(tab) X(tb) X(tc) X(template) X(themedata) X(titlepg) \
    X(tqc) X(tqdec) X(tqr) X(trgaph) X(trhdr) X(trkeep) X(trleft) X(trowd) X(trqc) X(trql) \
    X(trqr) X(trrh) X(ts) X(tsrowd) X(tx) X(txe) X(u) X(uc) X(ud) X(ul) X(uld) X(uldash) X(uldb) \
    X(ulhwave) X(ulnone) X(ulth) X(ulthd) X(ulthdash) X(ulw) X(ulwave) X(up) X(upr) X(userprops) \
    X(v) X(vxfs) X(vxip) X(vxmode) X(vxobj) X(vxpartag) X(vxtag) X(vxtblname) X(vxtblright) \
    X(wbitmap) X(wmetafile) X(xe) X(xmlnstbl)
// clang-format on

enum class Kw : uint16_t {
    None,
#define TRX_RTF_ENUM(name) k_##name,
    TRX_RTF_WORDS(TRX_RTF_ENUM)
#undef TRX_RTF_ENUM
};

// The words by their Kw number, in a table of open addressing made by the compiler: a word costs
// one hash of its few letters and mostly one comparison, and nothing is built when reading starts.
// clang-format off
constexpr std::string_view kWordNames[] = {
    {},
#define TRX_RTF_NAME(name) #name,
    TRX_RTF_WORDS(TRX_RTF_NAME)
#undef TRX_RTF_NAME
};
// clang-format on
constexpr uint32_t WordHash(std::string_view w) {
    uint32_t h = 2166136261u; // FNV-1a
    for (const char c : w)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}
constexpr size_t kWordSlots = 1024; // a power of two, over three times the words
static_assert(std::size(kWordNames) * 3 < kWordSlots);
constexpr auto kWordTable = [] {
    std::array<uint16_t, kWordSlots> table{};
    for (size_t i = 1; i < std::size(kWordNames); ++i) {
        size_t at = WordHash(kWordNames[i]) & (kWordSlots - 1);
        while (table[at])
            at = (at + 1) & (kWordSlots - 1);
        table[at] = static_cast<uint16_t>(i);
    }
    return table;
}();

// The words are a few letters: compared here, not by a call to memcmp.
constexpr bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

Kw KeywordOf(std::string_view w) {
    for (size_t at = WordHash(w) & (kWordSlots - 1);; at = (at + 1) & (kWordSlots - 1)) {
        const uint16_t i = kWordTable[at];
        if (!i) return Kw::None;
        if (SameWord(kWordNames[i], w)) return static_cast<Kw>(i);
    }
}

// A word of the character format; false: k is none.
bool CharWord(CharProps& c, Kw k, bool hasParam, int32_t n) {
    const int32_t on = hasParam ? n : 1;
    switch (k) {
    case Kw::k_plain:
        c = CharProps();
        break;
    case Kw::k_b:
        c.bold = on != 0;
        break;
    case Kw::k_i:
        c.italic = on != 0;
        break;
    case Kw::k_strike:
    case Kw::k_striked:
        c.strike = on != 0;
        break;
    case Kw::k_ul:
    case Kw::k_uldb:
    case Kw::k_ulw:
    case Kw::k_ulth:
    case Kw::k_ulhwave:
        c.underline = on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
        break;
    case Kw::k_uld:
    case Kw::k_ulthd:
        c.underline = on ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline;
        break;
    case Kw::k_uldash:
    case Kw::k_ulthdash:
        c.underline = on ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline;
        break;
    case Kw::k_ulwave:
        c.underline = on ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline;
        break;
    case Kw::k_ulnone:
        c.underline = QTextCharFormat::NoUnderline;
        break;
    case Kw::k_super:
        c.vertical = 1;
        break;
    case Kw::k_sub:
        c.vertical = 2;
        break;
    case Kw::k_nosupersub:
        c.vertical = 0;
        break;
    case Kw::k_up:
        c.vertical = on ? 1 : 0;
        break;
    case Kw::k_dn:
        c.vertical = on ? 2 : 0;
        break;
    case Kw::k_v:
        c.hidden = on != 0;
        break;
    case Kw::k_vxip:
        c.insertPoint = on != 0;
        break;
    case Kw::k_vxfs:
        c.fieldStart = on != 0;
        break;
    case Kw::k_f:
        c.font = n;
        break;
    case Kw::k_fs:
        c.halfPoints = std::clamp<int32_t>(hasParam ? n : 24, 2, 3276);
        break;
    case Kw::k_cf:
        c.fg = std::clamp<int32_t>(n, 0, 65535);
        break;
    case Kw::k_highlight:
    case Kw::k_chcbpat:
    case Kw::k_cb:
        c.bg = std::clamp<int32_t>(n, 0, 65535);
        break;
    default:
        return false;
    }
    return true;
}

// A word of the paragraph format that depends on nothing else read; false: k is none.
bool ParaWord(ParaProps& p, Kw k, bool hasParam, int32_t n) {
    const int32_t on = hasParam ? n : 1;
    switch (k) {
    case Kw::k_pard:
        p = ParaProps();
        break;
    case Kw::k_ql:
        p.align = 0;
        break;
    case Kw::k_qc:
        p.align = 1;
        break;
    case Kw::k_qr:
        p.align = 2;
        break;
    case Kw::k_qj:
        p.align = 3;
        break;
    case Kw::k_li:
        p.li = n;
        break;
    case Kw::k_ri:
        p.ri = n;
        break;
    case Kw::k_fi:
        p.fi = n;
        break;
    case Kw::k_sb:
        p.sb = n;
        break;
    case Kw::k_sa:
        p.sa = n;
        break;
    case Kw::k_sl:
        p.sl = n;
        break;
    case Kw::k_slmult:
        p.slmult = on != 0;
        break;
    case Kw::k_keep:
        p.keep = on != 0;
        break;
    case Kw::k_keepn:
        p.keepn = on != 0;
        break;
    case Kw::k_pagebb:
        p.pagebb = on != 0;
        break;
    case Kw::k_tqr:
        p.nextTab = QTextOption::RightTab;
        break;
    case Kw::k_tqc:
        p.nextTab = QTextOption::CenterTab;
        break;
    case Kw::k_tqdec:
        p.nextTab = QTextOption::DelimiterTab;
        break;
    case Kw::k_tx:
    case Kw::k_tb:
        if (static_cast<int>(p.tabs.size()) < kMaxTabs) p.tabs.push_back({n, p.nextTab});
        p.nextTab = QTextOption::LeftTab;
        break;
    default:
        return false;
    }
    return true;
}

// Destinations whose text we do not keep, written without "\*" by many programs.
bool SkippedDestination(Kw k) {
    switch (k) {
    case Kw::k_info:
    case Kw::k_object:
    case Kw::k_filetbl:
    case Kw::k_revtbl:
    case Kw::k_xe:
    case Kw::k_tc:
    case Kw::k_txe:
    case Kw::k_atnid:
    case Kw::k_atnauthor:
    case Kw::k_annotation:
    case Kw::k_shp:
    case Kw::k_shpinst:
    case Kw::k_sp:
    case Kw::k_sn:
    case Kw::k_sv:
    case Kw::k_ftnsep:
    case Kw::k_ftnsepc:
    case Kw::k_aftnsep:
    case Kw::k_aftnsepc:
    case Kw::k_ftncn:
    case Kw::k_aftncn:
    case Kw::k_listtable:
    case Kw::k_listoverridetable:
    case Kw::k_nonshppict:
    case Kw::k_do:
    case Kw::k_template:
    case Kw::k_comment:
    case Kw::k_bkmkstart:
    case Kw::k_bkmkend:
    case Kw::k_datafield:
    case Kw::k_userprops:
    case Kw::k_rsidtbl:
    case Kw::k_private:
    case Kw::k_pgdsctbl:
    case Kw::k_themedata:
    case Kw::k_colorschememapping:
    case Kw::k_datastore:
    case Kw::k_latentstyles:
    case Kw::k_pnseclvl:
    case Kw::k_mmathPr:
    case Kw::k_xmlnstbl:
    case Kw::k_generator:
    case Kw::k_fchars:
    case Kw::k_lchars:
        return true;
    default:
        return false;
    }
}

void Reader::ControlWord(Kw k, std::string_view w, bool hasParam, int32_t n) {
    Group& g = G();
    const bool first = g.firstWord;
    g.firstWord = false;
    const bool starred = g.starred;
    g.starred = false;
    const int32_t on = hasParam ? n : 1;
    lead_ = -1;

    // Nothing in a destination we do not keep is read: but the Unicode part of {\upr}, and the
    // Unicode characters, whose fallback characters are passed over there too.
    if (g.dest == Dest::Skip) {
        if (k == Kw::k_ud && starred && groups_.size() >= 2 && groups_[groups_.size() - 2].upr)
            g.dest = groups_[groups_.size() - 2].uprDest;
        else if (k == Kw::k_uc)
            g.uc = std::clamp<int32_t>(n, 0, 16);
        else if (k == Kw::k_u)
            skipChars_ = g.uc;
        return;
    }
    if (k == Kw::k_upr) {
        g.upr = true;
        g.uprDest = g.dest;
        g.dest = Dest::Skip;
        return;
    }

    // Destinations first.
    if (k == Kw::k_fonttbl) {
        g.dest = Dest::FontTable;
        return;
    }
    if (k == Kw::k_colortbl) {
        g.dest = Dest::ColorTable;
        doc_.Colors.clear();
        ++colorsVersion_;
        return;
    }
    if (k == Kw::k_stylesheet) {
        g.dest = Dest::StyleSheet;
        return;
    }
    if (k == Kw::k_listtable || k == Kw::k_listoverridetable) {
        g.dest = g.dest == Dest::Text && g.sink == 0 ? Dest::ListTable : Dest::Skip;
        return;
    }
    if (k == Kw::k_header || k == Kw::k_headerr || k == Kw::k_headerl || k == Kw::k_headerf ||
        k == Kw::k_footer || k == Kw::k_footerr || k == Kw::k_footerl || k == Kw::k_footerf) {
        if (g.dest != Dest::Text || g.sink != 0) {
            g.dest = Dest::Skip;
            return;
        }
        // Each kind goes into its own part; which pages show it is the paginator's matter, so
        // a left part of a document without facing pages is kept for the save, not shown.
        const bool footer = w[0] == 'f';
        const bool firstPage = w.back() == 'f' && w.size() > 6;
        const bool left = w.back() == 'l';
        const auto which = footer ? (firstPage ? TRichDocument::hfFooterFirst
                                     : left    ? TRichDocument::hfFooterLeft
                                               : TRichDocument::hfFooterAll)
                                  : (firstPage ? TRichDocument::hfHeaderFirst
                                     : left    ? TRichDocument::hfHeaderLeft
                                               : TRichDocument::hfHeaderAll);
        OpenSink(doc_.HeaderFooter(which));
        g.sink = static_cast<int>(sinks_.size()) - 1;
        g.pap = ParaProps();
        return;
    }
    if (k == Kw::k_footnote) {
        if (g.dest == Dest::Text) {
            g.dest = Dest::Footnote;
            destText_.clear();
            // The mark just read: an automatic one whole, else the character the note attaches to.
            const Sink& s = sinks_[g.sink];
            footnoteMark_ = autoMarkEnd_ == textChars_ ? autoMark_
                            : s.pending.isEmpty()      ? QStringLiteral("*")
                                                       : QString(s.pending.back());
        } else {
            g.dest = Dest::Skip;
        }
        return;
    }
    if (k == Kw::k_field) {
        if (g.dest == Dest::Text) {
            g.fieldGroup = true;
            fields_.push_back({});
            fields_.back().id = ++fieldIds_;
        }
        return;
    }
    if (k == Kw::k_fldinst) {
        g.dest = g.dest == Dest::Text && !fields_.empty() ? Dest::FieldInst : Dest::Skip;
        destText_.clear();
        return;
    }
    if (k == Kw::k_fldrslt) {
        if (!fields_.empty()) fields_.back().hasResult = true;
        return;
    }
    if (k == Kw::k_vxpartag) {
        if (starred && g.dest == Dest::Text && groups_.size() >= 2) {
            // Sets the paragraph's tag in the group around this destination.
            groups_[groups_.size() - 2].pap.tag = hasParam ? n : 0;
            g.dest = Dest::ParTag;
        } else {
            g.dest = Dest::Skip;
        }
        return;
    }
    if (k == Kw::k_vxtblname) {
        g.dest = starred && g.dest == Dest::Text ? Dest::TableName : Dest::Skip;
        destText_.clear();
        return;
    }
    if (k == Kw::k_vxobj) {
        g.dest = starred && g.dest == Dest::Text ? Dest::Object : Dest::Skip;
        object_ = {};
        destText_.clear();
        return;
    }
    if (k == Kw::k_pict) {
        g.dest = g.dest == Dest::Text ? Dest::Picture : Dest::Skip;
        picture_ = {};
        pictureNibble_ = -1;
        return;
    }
    // The picture for programs that read shapes, preferred to the one for those that do not.
    if (k == Kw::k_shppict) return;
    // A nested table's row: its definition and its end; the text in its place for other readers
    // is not ours.
    if (k == Kw::k_nesttableprops) {
        if (g.dest == Dest::Text)
            g.nestProps = true;
        else
            g.dest = Dest::Skip;
        return;
    }
    if (k == Kw::k_nonesttables) {
        g.dest = Dest::Skip;
        return;
    }
    if (k == Kw::k_pn) {
        if (g.dest == Dest::Text) {
            g.dest = Dest::ParaNumber;
            numberRead_ = ParaNumber();
            numberRead_.on = true;
        } else {
            g.dest = Dest::Skip;
        }
        return;
    }
    if (k == Kw::k_pntxta || k == Kw::k_pntxtb) {
        if (g.dest == Dest::ParaNumber) {
            g.dest = Dest::ParaNumberText;
            g.numberAfter = k == Kw::k_pntxta;
            (g.numberAfter ? numberRead_.after : numberRead_.before).clear();
        } else {
            g.dest = Dest::Skip;
        }
        return;
    }
    // The number of a paragraph as the writer stored it, read as text.
    if (k == Kw::k_pntext || k == Kw::k_listtext) {
        g.label = true;
        return;
    }
    if (SkippedDestination(k) || (starred && first)) {
        g.dest = Dest::Skip;
        return;
    }
    if (g.dest == Dest::ListTable) {
        if (k == Kw::k_list) {
            g.listPart = ListPart::List;
            listRead_.clear();
            listIdRead_ = 0;
        } else if (k == Kw::k_listlevel) {
            g.listPart = ListPart::Level;
            levelRead_ = ListLevel();
        } else if (k == Kw::k_listoverride) {
            g.listPart = ListPart::Override;
            overrideList_ = overrideLs_ = 0;
        } else if (k == Kw::k_leveltext) {
            g.dest = Dest::LevelText;
            levelText_.clear();
        } else if (k == Kw::k_levelnfc) {
            levelRead_.nfc = n;
        } else if (k == Kw::k_levelfollow) {
            levelRead_.follow = n;
        } else if (k == Kw::k_f) {
            levelRead_.font = n;
        } else if (k == Kw::k_listid) {
            (g.listPart == ListPart::Override ? overrideList_ : listIdRead_) = n;
        } else if (k == Kw::k_ls) {
            overrideLs_ = n;
        }
        return;
    }
    // Unicode characters count in every destination that keeps text.
    if (k == Kw::k_uc) {
        g.uc = std::clamp<int32_t>(n, 0, 16);
        return;
    }
    if (k == Kw::k_u && g.dest == Dest::LevelText) {
        const int32_t v = n < 0 ? n + 65536 : n;
        if (v >= 0 && v <= 0xFFFF && levelText_.size() < 64) levelText_ += QChar(static_cast<char16_t>(v));
        skipChars_ = g.uc;
        return;
    }
    if (k == Kw::k_u) {
        const int32_t v = n < 0 ? n + 65536 : n;
        const bool symbolFont = CodePageOfFont(FontHere()) == kSymbolCodePage;
        if (v < 0 || v > 0xFFFF)
            Char(0xFFFD);
        else if (symbolFont && v >= 0xF000 && v <= 0xF0FF)
            Char(SymbolToUnicode(static_cast<unsigned char>(v - 0xF000), SymbolFontHere()), v - 0xF000);
        else
            Char(static_cast<char32_t>(v));
        skipChars_ = g.uc;
        return;
    }

    if (g.dest == Dest::Skip || g.dest == Dest::ParTag) return;
    if (g.dest == Dest::ParaNumber || g.dest == Dest::ParaNumberText) {
        ParaNumber& pn = numberRead_;
        static const std::pair<Kw, int> kFormats[] = {
            {Kw::k_pndec, 0},  {Kw::k_pncard, 0}, {Kw::k_pnord, 0},   {Kw::k_pnordt, 0},
            {Kw::k_pnucrm, 1}, {Kw::k_pnlcrm, 2}, {Kw::k_pnucltr, 3}, {Kw::k_pnlcltr, 4},
        };
        for (const auto& [word, format] : kFormats)
            if (k == word) pn.format = format;
        if (k == Kw::k_pnlvlbody) pn.level = 0;
        if (k == Kw::k_pnlvlblt) pn.level = kBulletLevel;
        if (k == Kw::k_pnlvlcont) pn.level = kNoNumberLevel;
        if (k == Kw::k_pnlvl) pn.level = std::clamp<int32_t>(n, 1, 9);
        if (k == Kw::k_pnstart) pn.start = std::clamp<int32_t>(n, 0, 32767);
        if (k == Kw::k_pnprev) pn.prev = on != 0;
        if (k == Kw::k_pnf) pn.font = n;
        return;
    }
    if (g.dest == Dest::Picture) {
        static const std::pair<Kw, TRichPicture::TKind> kKinds[] = {
            {Kw::k_pngblip, TRichPicture::Png},     {Kw::k_jpegblip, TRichPicture::Jpeg},
            {Kw::k_dibitmap, TRichPicture::Dib},    {Kw::k_wbitmap, TRichPicture::Bitmap},
            {Kw::k_wmetafile, TRichPicture::Wmf},   {Kw::k_emfblip, TRichPicture::Emf},
            {Kw::k_macpict, TRichPicture::MacPict}, {Kw::k_pmmetafile, TRichPicture::PmMetafile},
        };
        for (const auto& [word, kind] : kKinds)
            if (k == word) {
                picture_.Kind = kind;
                picture_.KindParam = hasParam ? n : -1;
            }
        const int32_t v = std::clamp<int32_t>(n, 0, 1000000);
        if (k == Kw::k_picw) picture_.Width = v;
        if (k == Kw::k_pich) picture_.Height = v;
        if (k == Kw::k_picwgoal) picture_.GoalWidth = v;
        if (k == Kw::k_pichgoal) picture_.GoalHeight = v;
        if (k == Kw::k_picscalex) picture_.ScaleX = std::clamp<int32_t>(n, 1, 1000);
        if (k == Kw::k_picscaley) picture_.ScaleY = std::clamp<int32_t>(n, 1, 1000);
        return;
    }

    if (g.dest == Dest::Object) {
        if (k == Kw::k_vxtag) object_.tag = n;
        if (k == Kw::k_vxmode) object_.mode = n;
    }
    if (g.dest == Dest::FontTable) {
        if (k == Kw::k_f) {
            CommitFont();
            tableFont_ = n;
            tableFontName_.clear();
            tableFontCharset_ = -1;
            tablePitch_ = 0;
            tableFontNamed_ = false;
        } else if (k == Kw::k_fcharset) {
            tableFontCharset_ = std::clamp<int32_t>(n, 0, 255);
        } else if (k == Kw::k_fprq) {
            tablePitch_ = std::clamp<int32_t>(n, 0, 2);
        }
        return;
    }
    if (g.dest == Dest::ColorTable) {
        const int v = std::clamp<int32_t>(n, 0, 255);
        if (k == Kw::k_red) red_ = v, colourGiven_ = true;
        if (k == Kw::k_green) green_ = v, colourGiven_ = true;
        if (k == Kw::k_blue) blue_ = v, colourGiven_ = true;
        return;
    }
    if (g.dest == Dest::StyleSheet) {
        // An entry's group: its own character and paragraph state, starting from defaults.
        g.dest = Dest::StyleEntry;
        g.chp = CharProps();
        g.pap = ParaProps();
        style_ = TRichStyle();
        styleKept_ = true;
        styleName_.clear();
        styleNamed_ = false;
    }
    if (g.dest == Dest::StyleEntry) {
        if (k == Kw::k_s) {
            style_.Number = std::clamp<int32_t>(n, 0, 4095);
            return;
        }
        if (k == Kw::k_cs || k == Kw::k_ds || k == Kw::k_ts || k == Kw::k_tsrowd) {
            styleKept_ = false;
            return;
        }
        if (k == Kw::k_sbasedon) {
            style_.BasedOn = std::clamp<int32_t>(n, 0, 4095);
            return;
        }
        if (k == Kw::k_snext) {
            style_.Next = std::clamp<int32_t>(n, 0, 4095);
            return;
        }
    }

    // Document and section layout.
    TRichPageLayout& page = doc_.Page;
    struct PageWord {
        Kw word;
        Kw sectionWord;
        int32_t TRichPageLayout::*field;
    };
    static const PageWord kPage[] = {
        {Kw::k_paperw, Kw::k_pgwsxn, &TRichPageLayout::PaperWidth},
        {Kw::k_paperh, Kw::k_pghsxn, &TRichPageLayout::PaperHeight},
        {Kw::k_margl, Kw::k_marglsxn, &TRichPageLayout::MarginLeft},
        {Kw::k_margr, Kw::k_margrsxn, &TRichPageLayout::MarginRight},
        {Kw::k_margt, Kw::k_margtsxn, &TRichPageLayout::MarginTop},
        {Kw::k_margb, Kw::k_margbsxn, &TRichPageLayout::MarginBottom},
        {Kw::k_headery, Kw::k_headery, &TRichPageLayout::HeaderDistance},
        {Kw::k_footery, Kw::k_footery, &TRichPageLayout::FooterDistance},
        {Kw::k_deftab, Kw::k_deftab, &TRichPageLayout::DefaultTab},
    };
    for (const PageWord& p : kPage) {
        if (k == p.word || k == p.sectionWord) {
            if (hasParam && g.dest == Dest::Text && g.sink == 0)
                page.*p.field = std::clamp<int32_t>(n, 0, kMaxPageTwips);
            return;
        }
    }
    if (k == Kw::k_landscape || k == Kw::k_lndscpsxn) {
        if (g.sink == 0) page.Landscape = true;
        return;
    }
    if (k == Kw::k_titlepg) {
        if (g.sink == 0) doc_.TitlePage = true;
        return;
    }
    if (k == Kw::k_facingp) {
        if (g.sink == 0) doc_.FacingPages = true;
        return;
    }
    if (k == Kw::k_ansicpg) {
        ansiCodePage_ = IsKnownCodePage(n) ? n : 1252;
        return;
    }
    if (k == Kw::k_mac || k == Kw::k_pc || k == Kw::k_pca) {
        ansiCodePage_ = k == Kw::k_mac ? 10000 : k == Kw::k_pc ? 437 : 850;
        return;
    }
    if (k == Kw::k_ftnnar || k == Kw::k_ftnnalc || k == Kw::k_ftnnauc || k == Kw::k_ftnnrlc ||
        k == Kw::k_ftnnruc) {
        footnoteStyle_ = k == Kw::k_ftnnar    ? '1'
                         : k == Kw::k_ftnnalc ? 'a'
                         : k == Kw::k_ftnnauc ? 'A'
                         : k == Kw::k_ftnnrlc ? 'i'
                                              : 'I';
        return;
    }
    if (k == Kw::k_ftnstart) {
        footnoteStart_ = std::clamp<int32_t>(n, 0, 32767);
        return;
    }
    if (k == Kw::k_deff) {
        defaultFont_ = n;
        lastValid_ = false; // the text's font is looked up again
        return;
    }
    // Character formats.
    if (CharWord(g.chp, k, hasParam, n)) return;
    // Paragraph formats.
    ParaProps& p = g.pap;
    if (ParaWord(p, k, hasParam, n)) return;
    if (k == Kw::k_ls) {
        p.ls = std::max<int32_t>(n, 0);
    } else if (k == Kw::k_ilvl) {
        p.ilvl = std::clamp<int32_t>(n, 0, kMaxListLevels - 1);
    } else if (k == Kw::k_intbl) {
        p.inTable = on != 0;
    } else if (k == Kw::k_itap) {
        p.nest = std::clamp<int32_t>(n, 0, RichFormat::kMaxTableDepth);
        if (p.nest > 0) p.inTable = true;
    } else if (k == Kw::k_trowd) {
        Def() = RowDef();
        cellDef_ = CellDef();
        cellBorder_ = -1;
    } else if (k == Kw::k_trgaph) {
        Def().gap = std::clamp<int32_t>(n, 0, 31680);
    } else if (k == Kw::k_trleft) {
        Def().left = std::clamp<int32_t>(n, -31680, 31680);
    } else if (k == Kw::k_vxtblright) {
        Def().right = std::clamp<int32_t>(n, 0, 31680);
    } else if (k == Kw::k_trrh) {
        Def().height = std::clamp<int32_t>(n, -31680, 31680);
    } else if (k == Kw::k_trql || k == Kw::k_trqc || k == Kw::k_trqr) {
        Def().align = k == Kw::k_trqc ? 1 : k == Kw::k_trqr ? 2 : 0;
    } else if (k == Kw::k_trhdr) {
        Def().header = on != 0;
    } else if (k == Kw::k_trkeep) {
        Def().keep = on != 0;
    } else if (k == Kw::k_cellx) {
        cellDef_.right = std::clamp<int32_t>(n, -31680, 31680);
        if (static_cast<int>(Def().cells.size()) < RichFormat::kMaxTableColumns)
            Def().cells.push_back(cellDef_);
        cellDef_ = CellDef();
        cellBorder_ = -1;
    } else if (k == Kw::k_clcbpat) {
        cellDef_.shadingColor = std::clamp<int32_t>(n, 0, 65535);
    } else if (k == Kw::k_clshdng) {
        cellDef_.shading = std::clamp<int32_t>(n, 0, 10000);
    } else if (k == Kw::k_clvertalt) {
        cellDef_.valign = 0;
    } else if (k == Kw::k_clvertalc) {
        cellDef_.valign = 1;
    } else if (k == Kw::k_clvertalb) {
        cellDef_.valign = 2;
    } else if (k == Kw::k_clmgf) {
        cellDef_.hMergeFirst = true;
    } else if (k == Kw::k_clmrg) {
        cellDef_.hMerged = true;
    } else if (k == Kw::k_clvmgf) {
        cellDef_.vMergeFirst = true;
    } else if (k == Kw::k_clvmrg) {
        cellDef_.vMerged = true;
    } else if (k == Kw::k_clbrdrt || k == Kw::k_clbrdrb || k == Kw::k_clbrdrl || k == Kw::k_clbrdrr) {
        using namespace RichFormat;
        const int side = k == Kw::k_clbrdrt   ? BorderTop
                         : k == Kw::k_clbrdrb ? BorderBottom
                         : k == Kw::k_clbrdrl ? BorderLeft
                                              : BorderRight;
        cellDef_.borders |= side;
        cellBorder_ = side;
        p.borderSide = -1;
    } else if (cellBorder_ >= 0 && p.borderSide < 0 && k == Kw::k_brdrw) {
        cellDef_.borderWidth = std::clamp<int32_t>(n, 0, 255);
    } else if (cellBorder_ >= 0 && p.borderSide < 0 && k == Kw::k_brdrcf) {
        const int side = cellBorder_ == RichFormat::BorderTop      ? 0
                         : cellBorder_ == RichFormat::BorderBottom ? 1
                         : cellBorder_ == RichFormat::BorderLeft   ? 2
                                                                   : 3;
        cellDef_.borderColors[side] = std::clamp<int32_t>(n, 0, 65535);
    } else if (cellBorder_ >= 0 && p.borderSide < 0 && k == Kw::k_brdrnone) {
        cellDef_.borders &= ~cellBorder_;

    } else if (k == Kw::k_s) {
        p.style = std::clamp<int32_t>(n, 0, 4095);
    } else if (k == Kw::k_brdrt || k == Kw::k_brdrb || k == Kw::k_brdrl || k == Kw::k_brdrr ||
               k == Kw::k_box || k == Kw::k_brdrbtw) {
        using namespace RichFormat;
        static const Kw kSide[] = {Kw::k_brdrt, Kw::k_brdrb, Kw::k_brdrl,
                                   Kw::k_brdrr, Kw::k_box,   Kw::k_brdrbtw};
        static const int kFlag[] = {BorderTop,
                                    BorderBottom,
                                    BorderLeft,
                                    BorderRight,
                                    BorderTop | BorderBottom | BorderLeft | BorderRight,
                                    BorderBetween};
        cellBorder_ = -1;
        for (int i = 0; i < 6; ++i)
            if (k == kSide[i]) {
                p.borderSide = i;
                p.borders |= BorderHas | kFlag[i];
            }
    } else if (w.starts_with("trbrdr")) {
        p.borderSide = -1; // the row's borders are its cells'
        cellBorder_ = -1;
    } else if (p.borderSide >= 0 && (k == Kw::k_brdrs || k == Kw::k_brdrth || k == Kw::k_brdrsh)) {
        p.borders &= ~(RichFormat::BorderDouble | RichFormat::BorderDotted | RichFormat::BorderThin);
    } else if (p.borderSide >= 0 && k == Kw::k_brdrdb) {
        p.borders |= RichFormat::BorderDouble;
    } else if (p.borderSide >= 0 && (k == Kw::k_brdrdot || k == Kw::k_brdrdash)) {
        p.borders |= RichFormat::BorderDotted;
    } else if (p.borderSide >= 0 && k == Kw::k_brdrhair) {
        p.borders |= RichFormat::BorderThin;
    } else if (p.borderSide >= 0 && k == Kw::k_brdrw) {
        p.borderWidth = std::clamp<int32_t>(n, 0, 255);
    } else if (p.borderSide >= 0 && k == Kw::k_brsp) {
        p.borderSpace = std::clamp<int32_t>(n, 0, 4095);
    } else if (p.borderSide >= 0 && k == Kw::k_brdrcf) {
        const int colourNr = std::clamp<int32_t>(n, 0, 65535);
        if (p.borderSide < 4) p.borderColors[p.borderSide] = colourNr;
        if (p.borderSide == 4) std::fill(std::begin(p.borderColors), std::end(p.borderColors), colourNr);
    } else if (k == Kw::k_cbpat) {
        p.shadingColor = std::clamp<int32_t>(n, 0, 65535);
    } else if (k == Kw::k_shading) {
        p.shading = std::clamp<int32_t>(n, 0, 10000);
    }
    // Special characters and breaks.
    else if (k == Kw::k_cell || k == Kw::k_nestcell) {
        EndCell(k == Kw::k_nestcell);
    } else if (k == Kw::k_row || k == Kw::k_nestrow) {
        EndRow(k == Kw::k_nestrow);
    } else if (k == Kw::k_par || k == Kw::k_sect) {
        EndParagraph();
    } else if (k == Kw::k_page) {
        EndParagraph();
        if (g.dest == Dest::Text) pageBreakPending_ = true;
    } else if (k == Kw::k_line) {
        Char(0x2028);
    } else if (k == Kw::k_tab) {
        Char('\t');
    } else if (k == Kw::k_chpgn) {
        if (g.dest == Dest::Text && fields_.empty()) {
            fields_.push_back(
                {++fieldIds_, QStringLiteral("PAGE"), true, false, FieldKind::Page, QStringLiteral("PAGE")});
            Char('1');
            fields_.pop_back();
        }
    } else if (k == Kw::k_chftn) {
        // The mark of the next automatically numbered footnote.
        if (g.dest == Dest::Text) {
            autoMark_ = FootnoteMark(footnoteStart_ + footnotes_++, footnoteStyle_);
            for (QChar c : autoMark_)
                Char(c.unicode());
            autoMarkEnd_ = textChars_;
        } else if (g.dest == Dest::Footnote && destText_.size() < 4096) {
            // In the note's own text: the note's mark.
            destText_ += footnoteMark_;
        }
    } else if (k == Kw::k_emdash) {
        Char(0x2014);
    } else if (k == Kw::k_endash) {
        Char(0x2013);
    } else if (k == Kw::k_bullet) {
        Char(0x2022);
    } else if (k == Kw::k_lquote) {
        Char(0x2018);
    } else if (k == Kw::k_rquote) {
        Char(0x2019);
    } else if (k == Kw::k_ldblquote) {
        Char(0x201C);
    } else if (k == Kw::k_rdblquote) {
        Char(0x201D);
    } else if (k == Kw::k_emspace) {
        Char(0x2003);
    } else if (k == Kw::k_enspace) {
        Char(0x2002);
    } else if (k == Kw::k_qmspace) {
        Char(0x2005);
    }
}

void Reader::ControlSymbol(char c) {
    if (c != '\\' && c != '{' && c != '}') lead_ = -1;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        if (lead_ >= 0)
            Byte(static_cast<unsigned char>(c));
        else
            Char(static_cast<unsigned char>(c));
        break;
    case '~':
        Char(0x00A0);
        break;
    case '_':
        Char(0x2011);
        break;
    case '-':
        Char(0x00AD);
        break;
    case '\r':
    case '\n':
        ControlWord(Kw::k_par, "par", false, 0);
        break;
    case '*':
        G().starred = true;
        break;
    default:
        break;
    }
}

int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int HexDigit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A character that stands for itself in any font and destination.
constexpr auto kPlainText = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x7F; ++c)
        t[c] = c != '\\' && c != '{' && c != '}';
    return t;
}();

bool IsPlainText(unsigned char c) {
    return kPlainText[c];
}

#if defined(__SSE2__)
// The bytes of 16 that are not plain text, as bits.
inline unsigned NotPlain16(__m128i v) {
    // Signed, bytes from 0x80 are below 0x20 as well.
    const __m128i low = _mm_cmplt_epi8(v, _mm_set1_epi8(0x20));
    const __m128i del = _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F));
    const __m128i backslash = _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'));
    const __m128i open = _mm_cmpeq_epi8(v, _mm_set1_epi8('{'));
    const __m128i close = _mm_cmpeq_epi8(v, _mm_set1_epi8('}'));
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(low, del), _mm_or_si128(backslash, _mm_or_si128(open, close)))));
}
#endif

// How many of the bytes are plain text from the first on: text is read 16 bytes at a time.
size_t PlainPrefix(const char* in, size_t size) {
    size_t at = 0;
#if defined(__SSE2__)
    for (; at + 16 <= size; at += 16)
        if (const unsigned bad = NotPlain16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at))))
            return at + static_cast<size_t>(__builtin_ctz(bad));
#endif
    while (at < size && IsPlainText(static_cast<unsigned char>(in[at])))
        ++at;
    return at;
}


bool IsLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void Reader::ReadControl() {
    ++pos_; // the backslash
    if (AtEnd()) {
        Damage();
        return;
    }
    const unsigned char c = Peek();
    if (!IsLetter(c)) {
        ++pos_;
        if (c == '\'') {
            if (pos_ + 2 > in_.size() || HexDigit(Peek()) < 0 || HexDigit(in_[pos_ + 1]) < 0) {
                Damage();
                pos_ = in_.size();
                return;
            }
            const int b = HexDigit(in_[pos_]) * 16 + HexDigit(in_[pos_ + 1]);
            pos_ += 2;
            if (skipChars_ > 0) {
                --skipChars_;
                return;
            }
            Byte(static_cast<unsigned char>(b));
            return;
        }
        if (skipChars_ > 0 && c != '*') {
            --skipChars_;
            return;
        }
        ControlSymbol(static_cast<char>(c));
        return;
    }
    const size_t wordStart = pos_;
    while (!AtEnd() && IsLetter(Peek()))
        ++pos_;
    std::string_view word = in_.substr(wordStart, pos_ - wordStart);
    bool hasParam = false;
    bool negative = false;
    int64_t value = 0;
    if (!AtEnd() && Peek() == '-' && pos_ + 1 < in_.size() && in_[pos_ + 1] >= '0' && in_[pos_ + 1] <= '9') {
        negative = true;
        ++pos_;
    }
    while (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
        hasParam = true;
        if (value <= INT32_MAX) value = value * 10 + (Peek() - '0');
        ++pos_;
    }
    if (!AtEnd() && Peek() == ' ') ++pos_;
    if (negative) value = -value;
    const int32_t param = static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    if (static_cast<int>(word.size()) > kMaxWordLength) word = {};

    if (word == "bin") {
        // Binary data: passed over, its length checked against what is left.
        const int64_t count = hasParam ? std::max<int32_t>(param, 0) : 0;
        if (static_cast<uint64_t>(count) > in_.size() - pos_) {
            Damage();
            pos_ = in_.size();
            return;
        }
        if (!groups_.empty() && G().dest == Dest::Picture)
            picture_.Data.append(in_.data() + pos_, static_cast<qsizetype>(count));
        pos_ += static_cast<size_t>(count);
        return;
    }
    if (skipChars_ > 0) {
        --skipChars_;
        return;
    }
    if (word.empty()) return;
    const Kw k = KeywordOf(word);
    // The formats of the text, most of the words of most documents, mean the same wherever they
    // stand in the text.
    if (Group& g = G(); g.dest == Dest::Text && !(g.starred && g.firstWord) &&
                        (CharWord(g.chp, k, hasParam, param) || ParaWord(g.pap, k, hasParam, param))) {
        g.firstWord = false;
        g.starred = false;
        lead_ = -1;
        return;
    }
    ControlWord(k, word, hasParam, param);
}

TRtfReadResult Reader::Run() {
    doc_.Clear();
    static constexpr std::string_view kMagic = "{\\rtf";
    if (in_.substr(0, kMagic.size()) != kMagic) return TRtfReadResult::NotRtf;
    groups_.push_back(Group());
    OpenSink(doc_.Body());
    pos_ = 1;
    while (!AtEnd() && !finished_) {
        const unsigned char c = Peek();
        if (c == '{') {
            ++pos_;
            skipChars_ = 0;
            lead_ = -1;
            OpenGroup();
        } else if (c == '}') {
            ++pos_;
            skipChars_ = 0;
            lead_ = -1;
            CloseGroup();
        } else if (c == '\\') {
            ReadControl();
        } else if (c == '\r' || c == '\n' || c == 0) {
            ++pos_;
        } else if (skipChars_ == 0 && lead_ < 0 && IsPlainText(c)) {
            const size_t end = pos_ + 1 + PlainPrefix(in_.data() + pos_ + 1, in_.size() - pos_ - 1);
            const std::string_view run = in_.substr(pos_, end - pos_);
            pos_ = end;
            TextRun(run);
        } else {
            ++pos_;
            if (skipChars_ > 0) {
                --skipChars_;
                continue;
            }
            // The second byte of a two-byte character may be a plain one.
            if (c < 0x80 && lead_ < 0)
                Char(c);
            else
                Byte(c);
        }
    }
    if (!finished_) Damage();
    // Unclosed destinations end here with what they hold.
    while (groups_.size() > 1)
        CloseGroup();
    CommitFont();
    if (auto it = fontIndex_.find(defaultFont_); it != fontIndex_.end()) {
        doc_.DefaultFontName = doc_.GetFontName(it->second);
        ++fontsVersion_;
    }
    FinishSink(0, G());
    // The default font is always in the table, as the writer puts it there.
    doc_.AddFont(doc_.DefaultFontName);
    if (unlistedFont_ || tableRead_) TidyFormats();
    EndEditing();
    // A document read twice (two headers of one kind) gets back what it had before the first.
    for (auto it = sinks_.rbegin(); it != sinks_.rend(); ++it)
        it->doc->setUndoRedoEnabled(it->undo);
    doc_.Page.Normalize();
    return damaged_ ? TRtfReadResult::Damaged : TRtfReadResult::Ok;
}

} // namespace

TRtfReadResult ReadRtf(std::string_view rtf, TRichDocument& doc) {
    Reader reader(rtf, doc);
    return reader.Run();
}

void ReadRtfChecked(std::string_view rtf, TRichDocument& doc, const TVXString& fileName) {
    if (ReadRtf(rtf, doc) != TRtfReadResult::Ok)
        throw EVXException(Utf8ToVX("Soubor ") + fileName + Utf8ToVX(" není platný dokument RTF."));
}
