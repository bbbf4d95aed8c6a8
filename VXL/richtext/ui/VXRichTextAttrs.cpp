// The current-attribute colours, paragraph shading and table-cell borders that the main window's
// pickers set, and the context-menu hook of controls without a menu of their own.

#include "VXRichText.h"

#include "RichFormat.h"

#include <QContextMenuEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

// Every character run of the selection gets its own format changed, so the runs keep the rest.
// The runs are taken first: changing formats splits and merges them.
template <class F> void ChangeSelectedRuns(QTextDocument* doc, int from, int to, F change) {
    struct TRun {
        int start, end;
        QTextCharFormat format;
    };
    // Positions are absolute in the document. Changing formats alters no text, so the stored
    // ranges still fit when the second loop applies them, even if Qt has split or merged the
    // fragments by then.
    std::vector<TRun> runs;
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Clips the fragment to the selection: with from 5 and to 12, a fragment over 3 to 8
            // gives the run 5 to 8, and one starting at 12 gives nothing because start is not
            // below end.
            const int start = std::max(from, f.position());
            const int end = std::min(to, f.position() + f.length());
            if (start < end) runs.push_back({start, end, f.charFormat()});
        }
    QTextCursor c(doc);
    for (TRun& r : runs) {
        change(r.format);
        c.setPosition(r.start);
        c.setPosition(r.end, QTextCursor::KeepAnchor);
        c.setCharFormat(r.format);
    }
}

// An invalid colour removes the property instead of setting a brush, which is how the automatic
// colour is chosen. Without a selection the change goes to the format for the next typed text;
// with one, it goes run by run through ChangeSelectedRuns.
void ChangeCharColour(QTextEdit* inner, int property, const QColor& colour) {
    const auto change = [&](QTextCharFormat& f) {
        if (colour.isValid())
            f.setProperty(property, QBrush(colour));
        else
            f.clearProperty(property);
    };
    QTextCursor c = inner->textCursor();
    if (!c.hasSelection()) {
        QTextCharFormat f = c.charFormat();
        change(f);
        c.setCharFormat(f);
        // textCursor() returned a copy, so the cursor must be set back for the editor to take over
        // its new typing format.
        inner->setTextCursor(c);
        return;
    }
    // The edit block makes the changes to all runs a single undo step.
    c.beginEditBlock();
    ChangeSelectedRuns(inner->document(), c.selectionStart(), c.selectionEnd(), change);
    c.endEditBlock();
}

// One side of a cell: 1 draws it, 2 removes it, 0 leaves it.
void SetSide(QTextTableCellFormat& f, int& flags, int state, int flag) {
    using namespace RichFormat;
    if (state != 1 && state != 2) return;
    const bool on = state == 1;
    // The width comes from the cell's BorderWidth in twips and is kept at half a pixel or more, so
    // a very thin line still shows. The caller must have put a BorderWidth in place first.
    const double width = on ? std::max(0.5, TwipsToPixels(f.intProperty(BorderWidth))) : 0;
    const auto style = on ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None;
    switch (flag) {
    case BorderTop:
        f.setTopBorder(width);
        f.setTopBorderStyle(style);
        break;
    case BorderBottom:
        f.setBottomBorder(width);
        f.setBottomBorderStyle(style);
        break;
    case BorderLeft:
        f.setLeftBorder(width);
        f.setLeftBorderStyle(style);
        break;
    default:
        f.setRightBorder(width);
        f.setRightBorderStyle(style);
        break;
    }
    // The flags are changed in the caller's variable, not in the format; SetCellBorders writes
    // them back after all four sides are done.
    flags = on ? flags | flag : flags & ~flag;
}

} // namespace

QColor TVXRichText::StandardColor(int nr) {
    // Automatic, then the colours of the usual sixteen-colour palette.
    static const QRgb kColours[kStandardColors] = {
        0,        0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0xFFFF00,
        0xFFFFFF, 0x000080, 0x008080, 0x008000, 0x800080, 0x800000, 0x808000,
    };
    // Number 0 and numbers outside the table give an invalid colour, which the setters below take
    // as a request to clear the attribute.
    if (nr <= 0 || nr >= kStandardColors) return QColor();
    return QColor(kColours[nr]);
}

void TVXRichText::SetCurrAttrColor(int nr) {
    ChangeCharColour(inner_, QTextFormat::ForegroundBrush, StandardColor(nr));
    if (MStatus != stEdited) SetEdited();
}

void TVXRichText::SetCurrAttrBKColor(int nr) {
    ChangeCharColour(inner_, QTextFormat::BackgroundBrush, StandardColor(nr));
    if (MStatus != stEdited) SetEdited();
}

// Shades each paragraph the selection touches, including the one its end lies in, even if the end
// is at that paragraph's very start. Without a selection, start and end are both the caret, so
// just its paragraph changes.
void TVXRichText::SetCurrParColor(int nr) {
    const QColor colour = StandardColor(nr);
    QTextCursor c = inner_->textCursor();
    QTextDocument* doc = inner_->document();
    const QTextBlock last = doc->findBlock(c.selectionEnd());
    QTextCursor k(doc);
    k.beginEditBlock();
    for (QTextBlock b = doc->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        if (colour.isValid()) {
            f.setProperty(RichFormat::ShadingColor, colour);
            f.setProperty(RichFormat::ShadingPercent, 100);
        } else {
            f.clearProperty(RichFormat::ShadingColor);
            f.clearProperty(RichFormat::ShadingPercent);
        }
        k.setPosition(b.position());
        k.setBlockFormat(f);
        // The test comes after the formatting, so the last paragraph is shaded as well.
        if (b == last) break;
    }
    k.endEditBlock();
    inner_->viewport()->update();
    if (MStatus != stEdited) SetEdited();
}

// The first four arguments set the outer edges of the selected block of cells, inner the lines
// between its cells; each takes the values described at SetSide. Outside a table nothing happens.
void TVXRichText::SetCellBorders(int left, int top, int right, int bottom, int inner) {
    using namespace RichFormat;
    const QTextCursor c = inner_->textCursor();
    QTextTable* table = c.currentTable();
    if (!table) return;
    int row0 = -1, rows = 0, col0 = -1, cols = 0;
    c.selectedTableCells(&row0, &rows, &col0, &cols);
    // Without a selection of whole cells Qt reports no range, so the caret's cell is used, with
    // its spans, and all four of its sides count as outer edges.
    if (row0 < 0 || rows <= 0 || cols <= 0) {
        const QTextTableCell cell = table->cellAt(c);
        if (!cell.isValid()) return;
        row0 = cell.row();
        rows = cell.rowSpan();
        col0 = cell.column();
        cols = cell.columnSpan();
    }
    QTextCursor k(inner_->document());
    k.beginEditBlock();
    std::set<std::pair<int, int>> done; // a merged cell is met once for each place it covers
    for (int r = row0; r < row0 + rows; ++r)
        for (int col = col0; col < col0 + cols; ++col) {
            QTextTableCell cell = table->cellAt(r, col);
            if (!cell.isValid() || !done.insert({cell.row(), cell.column()}).second) continue;
            QTextTableCellFormat f = cell.format().toTableCellFormat();
            // BorderHas is taken out so that flags is zero exactly when no side is drawn; it is
            // put back below if a side remains, otherwise the property is cleared.
            int flags = f.intProperty(BorderFlags) & ~BorderHas;
            // A cell without lines gets one pixel; drawn lines keep their width.
            if (!flags && !f.hasProperty(BorderWidth)) f.setProperty(BorderWidth, 15);
            // A side on the rim of the range takes the outer value, any other side takes inner.
            // With col0 1 and cols 2, the cell in column 1 gets left on its left and inner on its
            // right, as 1 + 1 is below 3; the cell in column 2 gets inner on its left and right on
            // its right. Spans are added so that a merged cell reaching the rim counts as being on
            // it.
            SetSide(f, flags, cell.column() <= col0 ? left : inner, BorderLeft);
            SetSide(f, flags, cell.row() <= row0 ? top : inner, BorderTop);
            SetSide(f, flags, cell.column() + cell.columnSpan() >= col0 + cols ? right : inner, BorderRight);
            SetSide(f, flags, cell.row() + cell.rowSpan() >= row0 + rows ? bottom : inner, BorderBottom);
            if (flags)
                f.setProperty(BorderFlags, flags | BorderHas);
            else
                f.clearProperty(BorderFlags);
            cell.setFormat(f);
        }
    k.endEditBlock();
    inner_->viewport()->update();
    if (MStatus != stEdited) SetEdited();
}

// One hook serves all the controls; it is returned by reference so that a caller can assign it. It
// starts empty.
std::function<bool(TVXRichText*, QContextMenuEvent*)>& TVXRichText::ContextMenuHook() {
    static std::function<bool(TVXRichText*, QContextMenuEvent*)> hook;
    return hook;
}

void TVXRichText_Internal::contextMenuEvent(QContextMenuEvent* e) {
    // A hook that returns true has dealt with the menu, so the editor's own does not open. With no
    // hook, no owner or a false result, the standard menu appears.
    if (const auto& hook = TVXRichText::ContextMenuHook(); hook && owner_ && hook(owner_, e)) {
        e->accept();
        return;
    }
    QTextEdit::contextMenuEvent(e);
}
