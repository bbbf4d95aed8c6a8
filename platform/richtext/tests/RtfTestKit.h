/*
 * Turns rich-text models into strings, so that two of them can be compared and a mismatch shows
 * where they part. Dump is the widest form: it writes the page settings, fonts, colours and
 * styles, then calls Text for the headers, the footers and the body. Text walks the blocks in
 * document order and hands their formats to Format, which writes each property through Value. The
 * model is only read.
 */
#pragma once
// Readable forms of rich-text models, for comparing two of them in a test.

#include "RichDocument.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <string>
#include <utility>
#include <vector>

namespace rtftest {

inline std::string Value(const QVariant& v) {
    // A brush is reduced to its #rrggbb name, so two brushes that differ in pattern or alpha alone
    // read the same.
    if (v.canConvert<QBrush>() && v.metaType().id() == QMetaType::QBrush)
        return "brush(" + v.value<QBrush>().color().name().toStdString() + ")";
    if (v.metaType().id() == QMetaType::QStringList) return v.toStringList().join("|").toStdString();
    // Tab stops come as a list of variants. A left tab at 96 without a delimiter gives
    // "[96.000000/0/0 ]": position, type number, delimiter code.
    if (v.metaType().id() == QMetaType::QVariantList) {
        std::string s = "[";
        for (const QVariant& item : v.toList()) {
            if (item.canConvert<QTextOption::Tab>()) {
                const auto t = item.value<QTextOption::Tab>();
                s += std::to_string(t.position) + "/" + std::to_string(t.type) + "/" +
                     std::to_string(t.delimiter.unicode()) + " ";
            } else {
                s += item.toString().toStdString() + " ";
            }
        }
        return s + "]";
    }
    // A type that QVariant cannot turn into text comes out empty, and then just the property
    // number shows.
    return v.toString().toStdString();
}

inline std::string Format(const QTextFormat& f) {
    std::string s;
    // The properties come in a map sorted by number, so the order in which they were set does not
    // affect the result.
    const auto props = f.properties();
    for (auto it = props.begin(); it != props.end(); ++it) {
        // The number of a table's object counts the objects made before, removed ones too.
        if (it.key() == QTextFormat::ObjectIndex) continue;
        s += std::to_string(it.key()) + "=" + Value(it.value()) + ";";
    }
    return s;
}

inline std::string Text(const QTextDocument* doc) {
    std::string s;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // Tables show where they and their cells begin, with their formats.
        if (const QTextTable* t = QTextCursor(b).currentTable()) {
            // A table's first position is that of its first cell, so the T line is followed by the
            // C line of cell 0,0 and then by the paragraph.
            if (t->firstPosition() == b.position())
                s += "T" + std::to_string(t->rows()) + "x" + std::to_string(t->columns()) + "[" +
                     Format(t->format()) + "]\n";
            const QTextTableCell cell = t->cellAt(b.position());
            // True for the first block of a cell alone, so a cell of several paragraphs is
            // announced once.
            if (cell.firstPosition() == b.position())
                s += "C" + std::to_string(cell.row()) + "," + std::to_string(cell.column()) + " " +
                     std::to_string(cell.rowSpan()) + "x" + std::to_string(cell.columnSpan()) + "[" +
                     Format(cell.format()) + "]\n";
        }
        // An empty paragraph has no fragments; its character format shows here and nowhere else.
        s += "P[" + Format(b.blockFormat()) + "][" + Format(b.charFormat()) + "]\n";
        for (auto it = b.begin(); !it.atEnd(); ++it)
            s +=
                "  '" + it.fragment().text().toStdString() + "' " + Format(it.fragment().charFormat()) + "\n";
    }
    return s;
}

// Everything that the RTF of a document carries.
inline std::string Dump(const TRichDocument& d) {
    std::string s = "page " + std::to_string(d.Page.PaperWidth) + "x" + std::to_string(d.Page.PaperHeight) +
                    (d.Page.Landscape ? " landscape" : "") + " margins " + std::to_string(d.Page.MarginLeft) +
                    "," + std::to_string(d.Page.MarginRight) + "," + std::to_string(d.Page.MarginTop) + "," +
                    std::to_string(d.Page.MarginBottom) + " hf " + std::to_string(d.Page.HeaderDistance) +
                    "," + std::to_string(d.Page.FooterDistance) + " tab " +
                    std::to_string(d.Page.DefaultTab) + " size " + std::to_string(d.Page.PageSize) +
                    (d.TitlePage ? " titlepg" : "") + (d.FacingPages ? " facingp" : "") + "\n";
    s += "default font " + d.DefaultFontName.toStdString() + "\nfonts";
    for (const TRichFont& f : d.Fonts())
        s += " " + f.Name.toStdString() + "/" + std::to_string(f.CharSet) + "/" + std::to_string(f.Pitch);
    s += "\ncolours";
    for (const QColor& c : d.Colors)
        s += " " + (c.isValid() ? c.name().toStdString() : std::string("auto"));
    s += "\n";
    for (const TRichStyle& st : d.Styles)
        s += "style " + std::to_string(st.Number) + " '" + st.Name.toStdString() + "' " +
             std::to_string(st.BasedOn) + " " + std::to_string(st.Next) + " [" + Format(st.BlockFormat) +
             "][" + Format(st.CharFormat) + "]\n";
    // Indexed by the THeaderFooter number: the names must keep the order of that enum and cover
    // hfCount entries, or the loop reads past the array.
    static const char* const kParts[] = {"header first", "header",      "footer first",
                                         "footer",       "header left", "footer left"};
    for (int i = 0; i < TRichDocument::hfCount; ++i)
        s += std::string(kParts[i]) + ":\n" + Text(d.HeaderFooter(TRichDocument::THeaderFooter(i)));
    return s + "body:\n" + Text(d.Body());
}

inline std::vector<std::pair<QString, QTextCharFormat>> Fragments(const QTextBlock& b) {
    // Qt starts a new fragment where the character format changes, so each pair is one run of
    // equally formatted text.
    std::vector<std::pair<QString, QTextCharFormat>> f;
    for (auto it = b.begin(); !it.atEnd(); ++it)
        f.emplace_back(it.fragment().text(), it.fragment().charFormat());
    return f;
}

} // namespace rtftest
