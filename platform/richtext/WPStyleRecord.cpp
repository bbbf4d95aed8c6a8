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
    return QString::fromStdString(Cp1250ToUtf8(s.c_str() ? s.c_str() : ""));
}

TVXString FromQ(const QString& s) {
    return TVXString(Utf8ToCp1250(s.toStdString()).c_str());
}

bool IntOf(const TVXString& text, long& out) {
    const char* s = text.c_str();
    if (!s || !*s) return false;
    char* end = nullptr;
    out = std::strtol(s, &end, 10);
    return end && *end == '\0';
}

int16_t Clamp16(long v) {
    return static_cast<int16_t>(std::clamp<long>(v, INT16_MIN, INT16_MAX));
}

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

} // namespace

TWPStyleRecord BuildStyleRecord(const TWPParStyle& style, const TWPStyleCollection* collection,
                                TRichDocument& doc) {
    TWPStyleRecord r;
    r.FontName = doc.DefaultFontName;
    r.Size = doc.DefaultFontSize;
    std::vector<const TWPParStyle*> chain;
    if (collection)
        for (const TWPParStyle* s : collection->BasedOnChain(&style))
            chain.push_back(s);
    if (chain.empty() || chain.front() != &style) chain.insert(chain.begin(), &style);
    // The farthest ancestor first, so that the nearer values win.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const TWPParStyle& s = **it;
        long v = 0;
        if (const TVXString f = s.Value(wpstyle::Font); !f.IsEmpty()) r.FontName = ToQ(f);
        if (IntOf(s.Value(wpstyle::Size), v) && v > 0) r.Size = static_cast<double>(v);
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
        if (IntOf(s.Value(wpstyle::Color), v)) {
            const auto ref = static_cast<uint32_t>(v);
            r.Color = QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
        }
        if (IntOf(s.Value(wpstyle::Alignment), v) && v >= 0 && v <= 3) r.Align = static_cast<TParAlign>(v);
        if (IntOf(s.Value(wpstyle::IndentLeft), v)) r.IndentLeft = Clamp16(v);
        if (IntOf(s.Value(wpstyle::IndentRight), v)) r.IndentRight = Clamp16(v);
        if (IntOf(s.Value(wpstyle::IndentFirst), v)) r.IndentFirst = Clamp16(v);
        if (IntOf(s.Value(wpstyle::SpaceBefore), v)) r.SpaceBefore = Clamp16(v);
        if (IntOf(s.Value(wpstyle::SpaceAfter), v)) r.SpaceAfter = Clamp16(v);
        if (IntOf(s.Value(wpstyle::LineSpacing), v)) r.LineSpacing = Clamp16(v);
        if (IntOf(s.Value(wpstyle::LineSpacingMultiple), v)) r.MultSpacing = v == 1;
    }
    r.FontNr = doc.AddFont(r.FontName);
    if (r.Color.isValid()) r.ColorNr = ColorNr(doc, r.Color);
    return r;
}

void ApplyStyleRecord(const TWPStyleRecord& r, QTextBlockFormat& f) {
    using RichFormat::TwipsToPixels;
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    f.setAlignment(aligns[r.Align <= paralBlock ? r.Align : 0]);
    f.setLeftMargin(TwipsToPixels(r.IndentLeft));
    f.setRightMargin(TwipsToPixels(r.IndentRight));
    f.setTextIndent(TwipsToPixels(r.IndentFirst));
    f.setTopMargin(TwipsToPixels(r.SpaceBefore));
    f.setBottomMargin(TwipsToPixels(r.SpaceAfter));
    if (r.MultSpacing)
        f.setLineHeight(r.LineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (r.LineSpacing > 0)
        f.setLineHeight(TwipsToPixels(r.LineSpacing), QTextBlockFormat::MinimumHeight);
    else if (r.LineSpacing < 0)
        f.setLineHeight(TwipsToPixels(-r.LineSpacing), QTextBlockFormat::FixedHeight);
    else
        f.setLineHeight(0, QTextBlockFormat::SingleHeight);
}

void ApplyStyleRecord(const TWPStyleRecord& r, QTextCharFormat& f) {
    f.setFontFamilies({r.FontName});
    f.setFontPointSize(r.Size);
    f.setFontWeight(r.Has(afsBold) ? QFont::Bold : QFont::Normal);
    f.setFontItalic(r.Has(afsItalic));
    f.setFontUnderline(r.Has(afsUnderline));
    f.setFontStrikeOut(r.Has(afsStrikeOut));
    f.setVerticalAlignment(r.Has(afsSuper) ? QTextCharFormat::AlignSuperScript
                           : r.Has(afsSub) ? QTextCharFormat::AlignSubScript
                                           : QTextCharFormat::AlignNormal);
    f.setProperty(RichFormat::Hidden, r.Has(afsHidden));
    if (r.Color.isValid())
        f.setForeground(r.Color);
    else
        f.clearForeground();
}

void AssignStyleValues(TWPParStyle& s, const QTextBlockFormat& par, const QTextCharFormat& c) {
    using RichFormat::PixelsToTwips;
    const QStringList families = c.fontFamilies().toStringList();
    if (!families.isEmpty()) s.SetValue(wpstyle::Font, FromQ(families.front()));
    if (c.fontPointSize() > 0) s.SetValue(wpstyle::Size, Num(std::lround(c.fontPointSize())));
    s.SetValue(wpstyle::Bold, Num(c.fontWeight() >= QFont::Bold));
    s.SetValue(wpstyle::Italic, Num(c.fontItalic()));
    s.SetValue(wpstyle::Underline, Num(c.fontUnderline()));
    s.SetValue(wpstyle::Strikeout, Num(c.fontStrikeOut()));
    s.SetValue(wpstyle::Superscript, Num(c.verticalAlignment() == QTextCharFormat::AlignSuperScript));
    s.SetValue(wpstyle::Subscript, Num(c.verticalAlignment() == QTextCharFormat::AlignSubScript));
    s.SetValue(wpstyle::Hidden, Num(RichFormat::IsHidden(c)));
    if (c.hasProperty(QTextFormat::ForegroundBrush)) {
        const QColor col = c.foreground().color();
        s.SetValue(wpstyle::Color,
                   Num(static_cast<long>(col.red() | (col.green() << 8) | (col.blue() << 16))));
    } else {
        s.RemoveValue(wpstyle::Color);
    }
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
}
