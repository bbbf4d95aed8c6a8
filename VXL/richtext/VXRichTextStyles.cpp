// Paragraph styles applied to the core's text, and styles described in Czech for the dialogs.
#include "VXRichTextCore.h"

#include "Cp1250.h"
#include "RichFormat.h"
#include "VXException.h"
#include "WPStyleRecord.h"
#include "WPStyles.h"

#include <QLocale>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <cstdlib>

namespace {

// Style names and values are kept in CP1250 while Qt text is Unicode, so this goes through UTF-8.
// The result is built from a C string and ends at the first zero byte.
TVXString ToVX(const QString& s) {
    return TVXString(Utf8ToCp1250(s.toStdString()).c_str());
}

// A string whose c_str() is null comes out as empty text.
QString ToQ(const TVXString& s) {
    return QString::fromStdString(Cp1250ToUtf8(s.c_str() ? s.c_str() : ""));
}

// 1 only for a value that reads as the whole number 1.
bool FlagOn(const TVXString& value) {
    const char* s = value.c_str();
    if (!s || !*s) return false;
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    // The end check rejects trailing text: "1" and " 01" are on, while "1x", "1 " and "2" are off.
    return *end == '\0' && v == 1;
}

// 1440 twips make an inch of 2.54 cm, so 567 twips give 1.000125 cm.
double TwipsToCm(int twips) {
    return twips * 2.54 / 1440.0;
}

// Rounds to whole hundredths, halves upward, so that lengths can be compared at the precision
// Number prints: 566 twips (0.9984 cm) and 567 twips both give 100.
long long Hundredths(double cm) {
    return static_cast<long long>(std::floor(cm * 100 + 0.5));
}

// Keeps two decimals at most, with the separator of the default locale. The 'g' form with 15
// digits drops trailing zeros and the binary residue of multiplying by 0.01.
QString Number(double v) {
    return QLocale().toString(std::floor(v * 100 + 0.5) * 0.01, 'g', 15);
}

QString Cm(int twips) {
    return Number(TwipsToCm(twips));
}

QString AlignWord(TParAlign a) {
    switch (a) {
    case paralCenter:
        return QStringLiteral("na střed");
    case paralRight:
        return QStringLiteral("vpravo");
    case paralBlock:
        return QStringLiteral("do bloku");
    // A value without a case of its own reads as left.
    default:
        return QStringLiteral("vlevo");
    }
}

QString SpacingWords(const TWPStyleRecord& r) {
    // The flag and the sign choose the meaning of LineSpacing. With MultSpacing it counts 240ths
    // of a line, so 300 is worded as 1.25 lines. Without it the unit is twips: -567 reads as
    // exactly 1 cm, 567 as at least 1 cm and 0 as single.
    const int v = r.LineSpacing;
    if (r.MultSpacing) {
        const double m = v / 240.0;
        if (m == 1) return QStringLiteral("jednoduché");
        if (m == 1.5) return QStringLiteral("1,5 řádku");
        if (m == 2) return QStringLiteral("dvojité");
        return QStringLiteral("násobky ") + Number(m) + QStringLiteral(" ř.");
    }
    if (v < 0) return QStringLiteral("přesně ") + Cm(-v) + QStringLiteral(" cm");
    if (v == 0) return QStringLiteral("jednoduché");
    return QStringLiteral("nejméně ") + Cm(v) + QStringLiteral(" cm");
}

// The off text serves the relative description, when a style lacks an attribute its parent has.
// Both texts are UTF-8.
struct TBitText {
    TOneWrtStyle bit;
    const char* on;
    const char* off;
};
// The row order is the order of the words in both kinds of description.
const TBitText kBits[] = {
    {afsBold, "tučné", "není tučné"},
    {afsItalic, "kurzíva", "není kurzíva"},
    {afsSuper, "horní index", "není horní index"},
    {afsSub, "dolní index", "není dolní index"},
    {afsUnderline, "podtržené", "není podtržené"},
    {afsStrikeOut, "přeškrtnuté", "není přeškrtnuté"},
    {afsHidden, "skryté", "není skryté"},
};

} // namespace

void TVXRichTextCore::ApplyStyleToCurPar(const QString& name) {
    const QTextBlock par = editor_.Cursor().block();
    if (!par.isValid() || !GetStyleCollection()) return;
    ApplyStyleToPar(name, par);
}

void TVXRichTextCore::ApplyStyleToPar(const QString& name, const QTextBlock& par) {
    TWPStyleCollection* styles = GetStyleCollection();
    if (!par.isValid() || !styles) return;
    // A name the collection does not know leaves the paragraph untouched.
    const TWPParStyle* style = styles->Find(ToVX(name));
    if (!style) return;
    int nr = GetStyleNrForName(name);
    // A style may be in the collection and have no number yet, so the number is asked for again
    // after UpdateAll. It can still be negative, which the test before setProperty covers.
    if (nr < 0) {
        UpdateAll(styles);
        nr = GetStyleNrForName(name);
    }
    const TWPStyleRecord r = BuildStyleRecord(*style, styles, editor_.Document());
    // setBlockFormat replaces the whole format, so the work starts from a copy of the present one
    // and properties the style does not set survive. The text's character formats are left alone,
    // unlike in AssignAttrFromStyle.
    QTextBlockFormat f = par.blockFormat();
    ApplyStyleRecord(r, f);
    if (nr >= 0) f.setProperty(RichFormat::StyleNumber, nr);
    QTextCursor(par).setBlockFormat(f);
}

void TVXRichTextCore::ApplyCurParStyle2UnstyledPars() {
    const QTextBlock cur = editor_.Cursor().block();
    if (!cur.isValid() || !GetStyleCollection()) return;
    const QTextBlockFormat cf = cur.blockFormat();
    if (!cf.hasProperty(RichFormat::StyleNumber)) return;
    const int nr = cf.intProperty(RichFormat::StyleNumber);
    // The current paragraph must carry a number that still resolves to a name; otherwise no
    // paragraph is changed.
    const QString name = GetStyleNameForNr(nr);
    if (name.isEmpty()) return;
    for (QTextBlock b = editor_.Body()->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        // A number that resolves to no name counts as unstyled, just like a missing one. The
        // current paragraph passes this test and is skipped. Applying a block format adds and
        // removes no blocks, so stepping with next() stays valid.
        if (f.hasProperty(RichFormat::StyleNumber) &&
            !GetStyleNameForNr(f.intProperty(RichFormat::StyleNumber)).isEmpty())
            continue;
        ApplyStyleToPar(name, b);
    }
}

void TVXRichTextCore::ApplyStyleAttrToCurSel(const QString& name) {
    TWPStyleCollection* styles = GetStyleCollection();
    if (editor_.SelLength() <= 0 || !styles) return;
    const TWPParStyle* style = styles->Find(ToVX(name));
    if (!style) return;
    const TVXString size = style->Value(wpstyle::Size);
    char* end = nullptr;
    const long points = size.IsEmpty() ? 0 : std::strtol(size.c_str(), &end, 10);
    // The size is checked before the selection is touched: "12" passes, while an empty value, "0",
    // "-3" and "12.5" raise the error. The empty test must come first, because end is still null
    // then.
    if (size.IsEmpty() || *end != '\0' || points <= 0)
        throw EVXException("„"_vx + size + "“ není platné celé číslo."_vx);
    QString font = ToQ(style->Value(wpstyle::Font));
    if (font.isEmpty()) font = editor_.Document().DefaultFontName;
    VXGetFontNr(font);

    // Merging changes just the properties set here, so the off states are set too; otherwise
    // struck-out, raised or coloured text would keep that look.
    QTextCharFormat f;
    f.setFontFamilies({font});
    f.setFontPointSize(static_cast<double>(points));
    f.setFontWeight(FlagOn(style->Value(wpstyle::Bold)) ? QFont::Bold : QFont::Normal);
    f.setFontItalic(FlagOn(style->Value(wpstyle::Italic)));
    f.setFontUnderline(FlagOn(style->Value(wpstyle::Underline)));
    f.setFontStrikeOut(false);
    f.setVerticalAlignment(QTextCharFormat::AlignNormal);
    f.setForeground(QColor(Qt::black));
    QTextCursor c(editor_.Body());
    c.setPosition(editor_.SelStart());
    c.setPosition(editor_.SelStart() + editor_.SelLength(), QTextCursor::KeepAnchor);
    // Field marks and hidden commands are not font attributes and stay.
    c.mergeCharFormat(f);
}

// Sets paragraph and character attributes together, but writes no StyleNumber itself.
void TVXRichTextCore::AssignAttrFromStyle(const TWPParStyle* style, const QTextBlock& par) {
    if (!style || !par.isValid()) return;
    const TWPStyleRecord r = BuildStyleRecord(*style, GetStyleCollection(), editor_.Document());
    QTextBlockFormat bf = par.blockFormat();
    ApplyStyleRecord(r, bf);
    QTextCursor c(par);
    c.setBlockFormat(bf);
    QTextCharFormat cf;
    ApplyStyleRecord(r, cf);
    // A cursor made from a block stands at its start, so this selects the text without the
    // paragraph separator.
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.mergeCharFormat(cf);
    // The block has a character format of its own, apart from its text's, which text typed into an
    // empty paragraph takes.
    QTextCursor(par).mergeBlockCharFormat(cf);
}

void TVXRichTextCore::AssignStyleFromPar(TWPParStyle* style, const QTextBlock& par, uint32_t kinds) const {
    if (!style || !par.isValid()) return;
    QTextCharFormat first = par.charFormat();
    // length() counts the separator, so an empty paragraph has length 1 and keeps the block's
    // format. Otherwise the cursor steps one character right, because charFormat() reports the
    // character before it.
    if (par.length() > 1) {
        QTextCursor c(par);
        c.movePosition(QTextCursor::NextCharacter);
        first = c.charFormat();
    }
    AssignStyleValues(*style, par.blockFormat(), first, kinds);
}

QString TVXRichTextCore::GetStyleDescription(const TWPParStyle* style, bool relative) {
    if (!style) return {};
    TWPStyleCollection* styles = GetStyleCollection();
    if (!styles && relative) return {};
    TRichDocument& doc = editor_.Document();
    // Both forms work on built records rather than the style's raw values, so the comparison below
    // is between resulting attributes.
    const TWPStyleRecord a = BuildStyleRecord(*style, styles, doc);
    // A parent that cannot be found turns a relative request into the full description.
    const TWPParStyle* parent = styles ? styles->Find(style->BasedOnStyle()) : nullptr;

    if (relative && parent) {
        const TWPStyleRecord b = BuildStyleRecord(*parent, styles, doc);
        QStringList items;
        if (a.FontNr != b.FontNr) items << QStringLiteral("typ písma ") + GetFontName(a.FontNr);
        if (a.Size != b.Size)
            items << QStringLiteral("velikost písma ") + QString::number(static_cast<int>(a.Size));
        for (const TBitText& t : kBits)
            if (a.Has(t.bit) != b.Has(t.bit)) items << QString::fromUtf8(a.Has(t.bit) ? t.on : t.off);
        if (a.Align != b.Align) items << QStringLiteral("zarovnání ") + AlignWord(a.Align);
        const struct {
            int16_t TWPStyleRecord::*field;
            const char* text;
        } lengths[] = {
            {&TWPStyleRecord::IndentLeft, "odsazení zleva "},
            {&TWPStyleRecord::IndentRight, "odsazení zprava "},
            {&TWPStyleRecord::IndentFirst, "odsazení prvního řádku "},
            {&TWPStyleRecord::SpaceBefore, "mezera před "},
            {&TWPStyleRecord::SpaceAfter, "mezera za "},
        };
        // A length is listed when its rounded value differs: 566 against 567 twips is left out, as
        // both print as 1 cm.
        for (const auto& l : lengths)
            if (Hundredths(TwipsToCm(a.*l.field)) != Hundredths(TwipsToCm(b.*l.field)))
                items << QString::fromUtf8(l.text) + Cm(a.*l.field) + QStringLiteral(" cm");
        // Multiples and twips are different units, so a change of kind counts as a difference
        // before any numbers are compared.
        bool spacing = a.MultSpacing != b.MultSpacing;
        if (!spacing && a.MultSpacing) spacing = a.LineSpacing / 240 != b.LineSpacing / 240;
        if (!spacing && !a.MultSpacing)
            spacing = Hundredths(TwipsToCm(a.LineSpacing)) != Hundredths(TwipsToCm(b.LineSpacing));
        if (spacing) items << QStringLiteral("řádkování ") + SpacingWords(a);
        // The parent's name comes first, followed by the differences: a style that just adds bold
        // to its parent gives the name, " + " and "tučné".
        return ToQ(style->BasedOnStyle()) + QStringLiteral(" + ") + items.join(QStringLiteral(", "));
    }

    QString d = QStringLiteral("typ písma ") + GetFontName(a.FontNr) + QStringLiteral(", velikost písma ") +
                QString::number(static_cast<int>(a.Size));
    for (const TBitText& t : kBits)
        if (a.Has(t.bit)) d += QStringLiteral(", ") + QString::fromUtf8(t.on);
    d += QStringLiteral(", zarovnání ") + AlignWord(a.Align);
    d += QStringLiteral(", odsazení zleva ") + Cm(a.IndentLeft) + QStringLiteral(" cm");
    d += QStringLiteral(", odsazení zprava ") + Cm(a.IndentRight) + QStringLiteral(" cm");
    d += QStringLiteral(", odsazení prvního řádku ") + Cm(a.IndentFirst) + QStringLiteral(" cm");
    d += QStringLiteral(", mezera před ") + Cm(a.SpaceBefore) + QStringLiteral(" cm");
    d += QStringLiteral(", mezera za ") + Cm(a.SpaceAfter) + QStringLiteral(" cm");
    d += QStringLiteral(", řádkování ") + SpacingWords(a);
    return d;
}
