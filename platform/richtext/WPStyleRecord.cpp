/*
 * Converts paragraph styles between their stored text values and Qt formats. BuildStyleRecord
 * flattens a style and its ancestors into one record, and the two ApplyStyleRecord functions write
 * that record into a paragraph or character format. AssignStyleValues goes the other way and
 * stores a format's properties as style values. The helpers on top come mostly in pairs, one
 * reading and one writing, and the two sides must stay in step: colours are numbers with red in
 * the lowest byte, lengths are twips, and the sign of the line spacing selects its meaning.
 */
#include "WPStyleRecord.h"

#include "Cp1250.h"
#include "RichDocument.h"
#include "RichFormat.h"
#include "WPStyles.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

QString ToQ(const TVXString& s) {
    // The null check matters because a std::string must not be built from a null pointer.
    return QString::fromStdString(Cp1250ToUtf8(s.c_str() ? s.c_str() : ""));
}

TVXString FromQ(const QString& s) {
    return TVXString(Utf8ToCp1250(s.toStdString()).c_str());
}

// Accepts only text that is a decimal number to its very end: "12" reads, "12pt" and empty text do
// not. After a failure out may already be overwritten, so callers must test the result before
// using the value.
bool IntOf(const TVXString& text, long& out) {
    const char* s = text.c_str();
    if (!s || !*s) return false;
    char* end = nullptr;
    out = std::strtol(s, &end, 10);
    return end && *end == '\0';
}

// Limits before the cast, so that 40000 becomes 32767 instead of wrapping to a negative number.
int16_t Clamp16(long v) {
    return static_cast<int16_t>(std::clamp<long>(v, INT16_MIN, INT16_MAX));
}

// Finds the colour in the document's table or appends it, and returns its index. Alpha plays no
// part in the comparison. In an empty table the first colour gets number 1, because the automatic
// entry is put in before it.
int ColorNr(TRichDocument& doc, const QColor& c) {
    for (int i = 0; i < doc.Colors.size(); ++i)
        if (doc.Colors[i].isValid() && doc.Colors[i].rgb() == c.rgb()) return i;
    if (doc.Colors.isEmpty()) doc.Colors.append(QColor()); // entry 0 stays the automatic colour
    doc.Colors.append(c);
    return static_cast<int>(doc.Colors.size()) - 1;
}

TVXString Num(long v) {
    return TVXString(std::to_string(v).c_str());
}

// Red sits in the lowest byte, then green, then blue: 255 is pure red and 16711680 pure blue.
// RefOf packs the same way and must be changed together with this.
QColor FromRef(long v) {
    const auto ref = static_cast<uint32_t>(v);
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

TVXString RefOf(const QColor& c) {
    return Num(static_cast<long>(c.red() | (c.green() << 8) | (c.blue() << 16)));
}

// A colour line that does not read as a number stands for the automatic colour.
QColor ColorValue(const TVXString& text) {
    long v = 0;
    return IntOf(text, v) ? FromRef(v) : QColor();
}

// Kinds other than 1 to 3 fall back to a left tab. TabKindOf is the inverse, so both switches need
// the same numbers.
QTextOption::TabType TabTypeOf(long kind) {
    switch (kind) {
    case 1:
        return QTextOption::RightTab;
    case 2:
        return QTextOption::CenterTab;
    case 3:
        return QTextOption::DelimiterTab;
    default:
        return QTextOption::LeftTab;
    }
}

long TabKindOf(QTextOption::TabType type) {
    switch (type) {
    case QTextOption::RightTab:
        return 1;
    case QTextOption::CenterTab:
        return 2;
    case QTextOption::DelimiterTab:
        return 3;
    default:
        return 0;
    }
}

// "position,kind;..." in twips; pairs that do not read are skipped.
QList<QTextOption::Tab> TabsValue(const TVXString& text, QChar decimal) {
    // For example "720,1;x,2;1440" gives a right tab at 720 twips, skips the middle item because
    // "x" is no number, and gives a left tab at 1440 twips.
    QList<QTextOption::Tab> tabs;
    const QString all = ToQ(text);
    for (const QString& item : all.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char(','));
        bool ok = false;
        const int position = parts.value(0).trimmed().toInt(&ok);
        if (!ok) continue;
        const long kind = parts.size() > 1 ? parts[1].trimmed().toLong() : 0;
        // Only a decimal tab (kind 3) needs a delimiter; it comes from the document, as the text
        // does not hold one.
        tabs.append(QTextOption::Tab(RichFormat::TwipsToPixels(position), TabTypeOf(kind),
                                     kind == 3 ? decimal : QChar()));
    }
    return tabs;
}

// Writes the form that TabsValue reads. The delimiter character is not written, so a decimal tab
// takes the reading document's one.
TVXString TabsText(const QList<QTextOption::Tab>& tabs) {
    std::string out;
    for (const QTextOption::Tab& t : tabs) {
        if (!out.empty()) out += ';';
        out +=
            std::to_string(RichFormat::PixelsToTwips(t.position)) + ',' + std::to_string(TabKindOf(t.type));
    }
    return TVXString(out.c_str());
}

} // namespace

// Starts from the document's default font and size, then lays each style of the chain over the
// record. A value that is missing, or is a number that does not read, mostly leaves the inherited
// one in place. The document changes too: the resulting font and colour are entered in its tables.
TWPStyleRecord BuildStyleRecord(const TWPParStyle& style, const TWPStyleCollection* collection,
                                TRichDocument& doc) {
    TWPStyleRecord r;
    r.FontName = doc.DefaultFontName;
    r.Size = doc.DefaultFontSize;
    std::vector<const TWPParStyle*> chain;
    if (collection)
        for (const TWPParStyle* s : collection->BasedOnChain(&style))
            chain.push_back(s);
    // The style itself has to be first in the chain, also without a collection or when the
    // collection's answer does not start with it; the reversed loop then applies it last.
    if (chain.empty() || chain.front() != &style) chain.insert(chain.begin(), &style);
    // The farthest ancestor first, so that the nearer values win.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const TWPParStyle& s = **it;
        long v = 0;
        if (const TVXString f = s.Value(wpstyle::Font); !f.IsEmpty()) r.FontName = ToQ(f);
        if (IntOf(s.Value(wpstyle::Size), v) && v > 0) r.Size = static_cast<double>(v);
        // Three outcomes: a missing key keeps the inherited bit, "1" sets it, and other text
        // clears it. That is how a style with "0" switches off the bold of its ancestor.
        const auto bit = [&](const char* key, TOneWrtStyle b) {
            if (!s.HasValue(key)) return;
            long on = 0;
            if (IntOf(s.Value(key), on) && on == 1)
                r.Style |= b;
            else
                r.Style &= ~b;
        };
        bit(wpstyle::Bold, afsBold);
        bit(wpstyle::Italic, afsItalic);
        bit(wpstyle::Superscript, afsSuper);
        bit(wpstyle::Subscript, afsSub);
        bit(wpstyle::Underline, afsUnderline);
        bit(wpstyle::Strikeout, afsStrikeOut);
        bit(wpstyle::Hidden, afsHidden);
        // Text that is not a number keeps the ancestor's colour here, unlike the border and
        // shading colours below, where it resets to automatic.
        if (IntOf(s.Value(wpstyle::Color), v)) r.Color = FromRef(v);
        // The range check comes before the cast, so that the record holds only the four known
        // alignments.
        if (IntOf(s.Value(wpstyle::Alignment), v) && v >= 0 && v <= 3) r.Align = static_cast<TParAlign>(v);
        if (IntOf(s.Value(wpstyle::IndentLeft), v)) r.IndentLeft = Clamp16(v);
        if (IntOf(s.Value(wpstyle::IndentRight), v)) r.IndentRight = Clamp16(v);
        if (IntOf(s.Value(wpstyle::IndentFirst), v)) r.IndentFirst = Clamp16(v);
        if (IntOf(s.Value(wpstyle::SpaceBefore), v)) r.SpaceBefore = Clamp16(v);
        if (IntOf(s.Value(wpstyle::SpaceAfter), v)) r.SpaceAfter = Clamp16(v);
        if (IntOf(s.Value(wpstyle::LineSpacing), v)) r.LineSpacing = Clamp16(v);
        if (IntOf(s.Value(wpstyle::LineSpacingMultiple), v)) r.MultSpacing = v == 1;
        if (IntOf(s.Value(wpstyle::KeepTogether), v)) r.KeepTogether = v == 1;
        if (IntOf(s.Value(wpstyle::KeepNext), v)) r.KeepNext = v == 1;
        if (IntOf(s.Value(wpstyle::PageBreakBefore), v)) r.PageBreakBefore = v == 1;
        // The list replaces the inherited one as a whole; tabs of ancestor and descendant are not
        // mixed.
        if (s.HasValue(wpstyle::Tabs)) r.Tabs = TabsValue(s.Value(wpstyle::Tabs), doc.DecimalTabChar);
        for (const char* key :
             {wpstyle::Borders, wpstyle::BorderWidth, wpstyle::BorderSpacing, wpstyle::BorderColor})
            if (s.HasValue(key)) r.HasBorders = true;
        // Each border value is inherited on its own, but one of them anywhere in the chain is
        // enough for HasBorders, and then the whole group is applied.
        if (IntOf(s.Value(wpstyle::Borders), v)) r.BorderFlags = static_cast<int>(v);
        if (IntOf(s.Value(wpstyle::BorderWidth), v))
            r.BorderWidth = static_cast<int>(std::clamp<long>(v, 0, 255));
        if (IntOf(s.Value(wpstyle::BorderSpacing), v))
            r.BorderSpacing = static_cast<int>(std::clamp<long>(v, 0, 32767));
        // Tested by presence and not by IntOf, so that an unreadable colour can override an
        // ancestor's colour with the automatic one.
        if (s.HasValue(wpstyle::BorderColor)) r.BorderColor = ColorValue(s.Value(wpstyle::BorderColor));
        if (s.HasValue(wpstyle::ShadingColor) || s.HasValue(wpstyle::ShadingPercent)) r.HasShading = true;
        if (s.HasValue(wpstyle::ShadingColor)) r.ShadingColor = ColorValue(s.Value(wpstyle::ShadingColor));
        if (IntOf(s.Value(wpstyle::ShadingPercent), v))
            r.ShadingPercent = static_cast<int>(std::clamp<long>(v, 0, 100));
    }
    // Done after the loop, so that fonts and colours overridden along the chain do not fill the
    // document's tables.
    r.FontNr = doc.AddFont(r.FontName);
    if (r.Color.isValid()) r.ColorNr = ColorNr(doc, r.Color);
    return r;
}

// Alignment, indents and spacing are overwritten in every case. Keep options, page break, tabs,
// borders and shading are written only if the record has them; otherwise the paragraph keeps its
// own.
void ApplyStyleRecord(const TWPStyleRecord& r, QTextBlockFormat& f) {
    using RichFormat::TwipsToPixels;
    // The order must match the numbers of TParAlign, which serve as the index; a value beyond
    // paralBlock is taken as left.
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    f.setAlignment(aligns[r.Align <= paralBlock ? r.Align : 0]);
    f.setLeftMargin(TwipsToPixels(r.IndentLeft));
    f.setRightMargin(TwipsToPixels(r.IndentRight));
    f.setTextIndent(TwipsToPixels(r.IndentFirst));
    f.setTopMargin(TwipsToPixels(r.SpaceBefore));
    f.setBottomMargin(TwipsToPixels(r.SpaceAfter));
    // A multiple counts 240 as one line, so 360 becomes 150 percent. Without it a positive value
    // is a minimum height, a negative one an exact height of that size, and 0 means single
    // spacing.
    if (r.MultSpacing)
        f.setLineHeight(r.LineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (r.LineSpacing > 0)
        f.setLineHeight(TwipsToPixels(r.LineSpacing), QTextBlockFormat::MinimumHeight);
    else if (r.LineSpacing < 0)
        f.setLineHeight(TwipsToPixels(-r.LineSpacing), QTextBlockFormat::FixedHeight);
    else
        f.setLineHeight(0, QTextBlockFormat::SingleHeight);
    // Tests whether the style says anything at all; the dereferenced value may still be false and
    // then switches the property off.
    if (r.KeepTogether) f.setProperty(RichFormat::KeepTogether, *r.KeepTogether);
    if (r.KeepNext) f.setProperty(RichFormat::KeepWithNext, *r.KeepNext);
    if (r.PageBreakBefore)
        f.setPageBreakPolicy(*r.PageBreakBefore ? QTextFormat::PageBreak_AlwaysBefore
                                                : QTextFormat::PageBreak_Auto);
    if (r.Tabs) f.setTabPositions(*r.Tabs);
    if (r.HasBorders) {
        f.setProperty(RichFormat::BorderFlags, r.BorderFlags);
        f.setProperty(RichFormat::BorderWidth, r.BorderWidth);
        f.setProperty(RichFormat::BorderSpacing, r.BorderSpacing);
        for (int side : {RichFormat::BorderColorTop, RichFormat::BorderColorBottom,
                         RichFormat::BorderColorLeft, RichFormat::BorderColorRight})
            if (r.BorderColor.isValid())
                f.setProperty(side, r.BorderColor);
            else
                f.clearProperty(side);
    }
    if (r.HasShading) {
        // An invalid colour means automatic, so the property is removed; otherwise the paragraph
        // would keep its earlier shading colour.
        if (r.ShadingColor.isValid())
            f.setProperty(RichFormat::ShadingColor, r.ShadingColor);
        else
            f.clearProperty(RichFormat::ShadingColor);
        f.setProperty(RichFormat::ShadingPercent, r.ShadingPercent);
    }
}

// Replaces the character properties it handles, also those that are off in the record, so bold or
// hidden text becomes normal under a style without them.
void ApplyStyleRecord(const TWPStyleRecord& r, QTextCharFormat& f) {
    f.setFontFamilies({r.FontName});
    f.setFontPointSize(r.Size);
    f.setFontWeight(r.Has(afsBold) ? QFont::Bold : QFont::Normal);
    f.setFontItalic(r.Has(afsItalic));
    f.setFontUnderline(r.Has(afsUnderline));
    f.setFontStrikeOut(r.Has(afsStrikeOut));
    // The format holds one vertical alignment, so superscript wins if the record has both bits.
    f.setVerticalAlignment(r.Has(afsSuper) ? QTextCharFormat::AlignSuperScript
                           : r.Has(afsSub) ? QTextCharFormat::AlignSubScript
                                           : QTextCharFormat::AlignNormal);
    f.setProperty(RichFormat::Hidden, r.Has(afsHidden));
    if (r.Color.isValid())
        f.setForeground(r.Color);
    else
        f.clearForeground();
}

// Copies into the style the groups selected by kinds; values of the other groups stay as they are.
// BuildStyleRecord reads these values back, so both must agree on units and signs.
void AssignStyleValues(TWPParStyle& s, const QTextBlockFormat& par, const QTextCharFormat& c,
                       uint32_t kinds) {
    using RichFormat::PixelsToTwips;
    if (kinds & wpsaChar) {
        const QStringList families = c.fontFamilies().toStringList();
        if (!families.isEmpty()) s.SetValue(wpstyle::Font, FromQ(families.front()));
        // Written as a whole number because IntOf turns down a fraction: 10.5 points are stored as
        // 11. An unset size leaves the style's value alone.
        if (c.fontPointSize() > 0) s.SetValue(wpstyle::Size, Num(std::lround(c.fontPointSize())));
        // The comparison becomes "1" or "0". The explicit "0" matters, as it overrides a bold
        // ancestor where a missing value would inherit. Weights lighter than Bold, such as
        // DemiBold, count as not bold.
        s.SetValue(wpstyle::Bold, Num(c.fontWeight() >= QFont::Bold));
        s.SetValue(wpstyle::Italic, Num(c.fontItalic()));
        s.SetValue(wpstyle::Underline, Num(c.fontUnderline()));
        s.SetValue(wpstyle::Strikeout, Num(c.fontStrikeOut()));
        s.SetValue(wpstyle::Superscript, Num(c.verticalAlignment() == QTextCharFormat::AlignSuperScript));
        s.SetValue(wpstyle::Subscript, Num(c.verticalAlignment() == QTextCharFormat::AlignSubScript));
        s.SetValue(wpstyle::Hidden, Num(RichFormat::IsHidden(c)));
        // Without a foreground brush foreground() would still return a default one, and its colour
        // would be stored as if it had been chosen.
        if (c.hasProperty(QTextFormat::ForegroundBrush))
            s.SetValue(wpstyle::Color, RefOf(c.foreground().color()));
        else
            s.RemoveValue(wpstyle::Color);
    }
    if (kinds & wpsaPar) {
        // The mask drops the vertical flags; a paragraph with no horizontal flag counts as left.
        const Qt::Alignment a = par.alignment() & Qt::AlignHorizontal_Mask;
        const long align = a & Qt::AlignJustify   ? paralBlock
                           : a & Qt::AlignHCenter ? paralCenter
                           : a & Qt::AlignRight   ? paralRight
                                                  : paralLeft;
        s.SetValue(wpstyle::Alignment, Num(align));
        s.SetValue(wpstyle::IndentLeft, Num(PixelsToTwips(par.leftMargin())));
        s.SetValue(wpstyle::IndentRight, Num(PixelsToTwips(par.rightMargin())));
        s.SetValue(wpstyle::IndentFirst, Num(PixelsToTwips(par.textIndent())));
        s.SetValue(wpstyle::SpaceBefore, Num(PixelsToTwips(par.topMargin())));
        s.SetValue(wpstyle::SpaceAfter, Num(PixelsToTwips(par.bottomMargin())));
        // Reverses the coding in ApplyStyleRecord: 150 percent becomes 360 with the multiple flag,
        // a minimum height stays positive and a fixed height turns negative. Other height types
        // are stored as 0, single spacing.
        long spacing = 0;
        bool mult = false;
        switch (par.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            spacing = std::lround(par.lineHeight() * 240.0 / 100.0);
            mult = true;
            break;
        case QTextBlockFormat::MinimumHeight:
            spacing = PixelsToTwips(par.lineHeight());
            break;
        case QTextBlockFormat::FixedHeight:
            spacing = -static_cast<long>(PixelsToTwips(par.lineHeight()));
            break;
        default:
            break;
        }
        s.SetValue(wpstyle::LineSpacing, Num(spacing));
        s.SetValue(wpstyle::LineSpacingMultiple, Num(mult));
        s.SetValue(wpstyle::KeepTogether, Num(par.boolProperty(RichFormat::KeepTogether)));
        s.SetValue(wpstyle::KeepNext, Num(par.boolProperty(RichFormat::KeepWithNext)));
        // The policy is a set of flags, so the bit is tested by mask; a break after the paragraph
        // may be set as well and is not stored.
        s.SetValue(wpstyle::PageBreakBefore,
                   Num((par.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0));
    }
    if (kinds & wpsaTabs) s.SetValue(wpstyle::Tabs, TabsText(par.tabPositions()));
    if (kinds & wpsaBorders) {
        // A property missing from the paragraph reads as 0 and is stored as "0", so the style then
        // states its borders explicitly instead of inheriting them.
        s.SetValue(wpstyle::Borders, Num(par.intProperty(RichFormat::BorderFlags)));
        s.SetValue(wpstyle::BorderWidth, Num(par.intProperty(RichFormat::BorderWidth)));
        s.SetValue(wpstyle::BorderSpacing, Num(par.intProperty(RichFormat::BorderSpacing)));
        // The sides share one colour in a style; the bottom one is the one the dialogs show.
        const QColor border = par.colorProperty(RichFormat::BorderColorBottom);
        s.SetValue(wpstyle::BorderColor, border.isValid() ? RefOf(border) : TVXString(""));
        const QColor shading = par.colorProperty(RichFormat::ShadingColor);
        s.SetValue(wpstyle::ShadingColor, shading.isValid() ? RefOf(shading) : TVXString(""));
        s.SetValue(wpstyle::ShadingPercent, Num(par.intProperty(RichFormat::ShadingPercent)));
    }
}
