#pragma once
// The effective attributes of a paragraph style for one editor: the style's values over those of
// the styles it is based on, with the font and colour numbered in that editor's tables. Applying
// the record sets every attribute it holds.

#include <QColor>
#include <QList>
#include <QString>
#include <QTextOption>

#include <cstdint>
#include <optional>

class QTextBlockFormat;
class QTextCharFormat;
class TRichDocument;
class TWPParStyle;
class TWPStyleCollection;

enum TParAlign : uint8_t { paralLeft = 0, paralCenter = 1, paralRight = 2, paralBlock = 3 };

// Character style bits.
enum TOneWrtStyle : uint32_t {
    afsBold = 1u << 0,
    afsItalic = 1u << 1,
    afsSuper = 1u << 3,
    afsSub = 1u << 4,
    afsUnderline = 1u << 9,
    afsStrikeOut = 1u << 10,
    afsHidden = 1u << 11,
};

struct TWPStyleRecord {
    int FontNr = -1;
    QString FontName;
    double Size = 0; // points
    int ColorNr = 0;
    QColor Color; // invalid: automatic
    uint32_t Style = 0;
    TParAlign Align = paralLeft;
    int16_t IndentLeft = 0, IndentRight = 0, IndentFirst = 0, SpaceBefore = 0, SpaceAfter = 0; // twips
    // A multiple (240 = single) with MultSpacing, else twips: below 0 exact, above 0 at least.
    int16_t LineSpacing = 0;
    bool MultSpacing = false;
    // Held only where the style or one it is based on names them; applying leaves the others as
    // the paragraph has them.
    std::optional<bool> KeepTogether, KeepNext, PageBreakBefore;
    std::optional<QList<QTextOption::Tab>> Tabs;
    bool HasBorders = false;
    int BorderFlags = 0, BorderWidth = 0, BorderSpacing = 0; // twips
    QColor BorderColor;                                      // invalid: automatic
    bool HasShading = false;
    QColor ShadingColor; // invalid: none
    int ShadingPercent = 0;

    bool Has(TOneWrtStyle bit) const { return (Style & bit) != 0; }
};

// Built for doc: a font missing from its table is added, as is a colour. Without a font of its
// own, the style takes the document's default font.
TWPStyleRecord BuildStyleRecord(const TWPParStyle& style, const TWPStyleCollection* collection,
                                TRichDocument& doc);
// The record's paragraph attributes replace those of the format.
void ApplyStyleRecord(const TWPStyleRecord& record, QTextBlockFormat& format);
void ApplyStyleRecord(const TWPStyleRecord& record, QTextCharFormat& format);
// The style takes the chosen kinds (TWPStyleAttrKind bits) of the attributes of a paragraph and of
// its first character.
void AssignStyleValues(TWPParStyle& style, const QTextBlockFormat& par, const QTextCharFormat& firstChar,
                       uint32_t kinds);
