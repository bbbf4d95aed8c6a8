#pragma once
// The properties that rich texts carry beyond Qt's own formats, kept in one place. Bold, italic,
// underline, strike-out, super- and subscript, font, size, colours, alignment, indents, spacing,
// line height, page break before and tab stops are Qt's own properties.
//
// Lengths in Qt's format properties (indents, spacing, tab positions, fixed line heights) are
// pixels at 96 dpi, the unit in which QTextDocument lays out text on the screen: one pixel is 15
// twips. Font sizes are points, as Qt has them.

#include <QTextFormat>

#include <cstdint>

namespace RichFormat {

enum Property : int {
    // Character properties.
    Hidden = QTextFormat::UserProperty + 1,           // bool: template commands, merge-field "["
    Footnote = QTextFormat::UserProperty + 2,         // bool: the character is a footnote mark
    FootnoteText = QTextFormat::UserProperty + 3,     // QString: the footnote's text
    InsertPoint = QTextFormat::UserProperty + 4,      // bool: removed when a report is finished
    FieldStart = QTextFormat::UserProperty + 5,       // bool: the hidden "[" opening a merge field
    MergeField = QTextFormat::UserProperty + 6,       // QString: name of the merge field of the run
    PageField = QTextFormat::UserProperty + 7,        // QString: "PAGE", "NUMPAGES" or a named field
    FieldInstruction = QTextFormat::UserProperty + 8, // QString: any other field, kept as read
    ObjectTag = QTextFormat::UserProperty + 9,        // int: tag of an embedded object
    ObjectName = QTextFormat::UserProperty + 10,      // QString: name of an embedded object
    ObjectWriteMode = QTextFormat::UserProperty + 11, // int: how the object goes into RTF
    SymbolCode = QTextFormat::UserProperty + 12,      // int: the byte in the symbol font
    // Set by a merge-text provider on the attribute it answers, never stored in a text.
    MergeValueRtf = QTextFormat::UserProperty + 13, // QByteArray: the field's value as rich text
    MergeKeep = QTextFormat::UserProperty + 14,     // bool: no value, the field stays as it is
    // Paragraph properties.
    ParagraphTag = QTextFormat::UserProperty + 20,   // int32: 0 = none
    StyleNumber = QTextFormat::UserProperty + 21,    // int: paragraph style, absent = none
    KeepTogether = QTextFormat::UserProperty + 22,   // bool: keep the lines of the paragraph together
    KeepWithNext = QTextFormat::UserProperty + 23,   // bool: keep with the next paragraph
    BorderFlags = QTextFormat::UserProperty + 24,    // int: TBorderFlag bits, 0 = no border
    BorderWidth = QTextFormat::UserProperty + 25,    // int: line thickness in twips
    BorderSpacing = QTextFormat::UserProperty + 26,  // int: room between text and border in twips
    BorderColorTop = QTextFormat::UserProperty + 27, // QColor of each side: absent = automatic
    BorderColorBottom = QTextFormat::UserProperty + 28,
    BorderColorLeft = QTextFormat::UserProperty + 29,
    BorderColorRight = QTextFormat::UserProperty + 30,
    ShadingColor = QTextFormat::UserProperty + 31,   // QColor: the paragraph's shading
    ShadingPercent = QTextFormat::UserProperty + 32, // int: saturation 0..100 of the colour over white
    // Table properties (the border, side colour and shading ones above serve table cells too).
    TableGap = QTextFormat::UserProperty + 40,   // int: half the room between cells in twips
    TableLeft = QTextFormat::UserProperty + 41,  // int: left edge of the rows in twips
    RowKeep = QTextFormat::UserProperty + 42,    // bool, on a row's cells: the row must not break
    RowHeight = QTextFormat::UserProperty + 43,  // int, on a row's cells: twips, < 0 exact
    CellVAlign = QTextFormat::UserProperty + 44, // int: 1 centre, 2 bottom
    TableRight = QTextFormat::UserProperty + 45, // int: right distance of the table in twips
    TableName = QTextFormat::UserProperty + 46,  // QString: the name a template gives its table
    // Picture properties of an image format: the picture as read, whatever Qt can draw of it.
    PictureData = QTextFormat::UserProperty + 50,       // QByteArray
    PictureKind = QTextFormat::UserProperty + 51,       // int: TRichPicture::TKind
    PictureKindParam = QTextFormat::UserProperty + 52,  // int: e.g. the mapping mode of a metafile
    PictureWidth = QTextFormat::UserProperty + 53,      // int: RTF \picw
    PictureHeight = QTextFormat::UserProperty + 54,     // int: RTF \pich
    PictureGoalWidth = QTextFormat::UserProperty + 55,  // int: twips
    PictureGoalHeight = QTextFormat::UserProperty + 56, // int: twips
    PictureScaleX = QTextFormat::UserProperty + 57,     // int: per cent
    PictureScaleY = QTextFormat::UserProperty + 58,     // int: per cent
};

constexpr int kMaxTableColumns = 63;
constexpr int kMaxTableRows = 10000;
// Tables in tables: the cells of deeper ones are read into the deepest level allowed.
constexpr int kMaxTableDepth = 8;

// The pack's paragraph border flags.
enum TBorderFlag : int {
    BorderHas = 1 << 0,
    BorderTop = 1 << 2,
    BorderBottom = 1 << 3,
    BorderLeft = 1 << 4,
    BorderRight = 1 << 5,
    BorderBetween = 1 << 6,
    BorderDouble = 1 << 7,
    BorderDotted = 1 << 8,
    BorderThin = 1 << 9,
};

// An object placeholder in a template: its name names a file item of the report's data.
constexpr int kPicturePlaceholderTag = 999;

constexpr double kTwipsPerPixel = 15.0;
inline double TwipsToPixels(int32_t twips) {
    return twips / kTwipsPerPixel;
}
inline int32_t PixelsToTwips(double pixels) {
    return static_cast<int32_t>(pixels * kTwipsPerPixel + (pixels < 0 ? -0.5 : 0.5));
}

inline bool IsHidden(const QTextFormat& f) {
    return f.boolProperty(Hidden);
}

} // namespace RichFormat
