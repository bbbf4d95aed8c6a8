/*
 * Shows the records of a list, or the elements of vector fields, as a table of cell texts and
 * edits the current cell with a real control placed over it. Each column has a pattern control;
 * GetData reads the cells through copies of it, and DrawCell paints them in its likeness.
 * NewSelection commits the old editor through SetData, retires it and builds the next one. The Go
 * methods mostly change just the current position, and GridCommand then calls NewSelection. Focus
 * changes drive DoExit and FocusEntry, while inChange_ and committing_ hold them back during the
 * grid's own work.
 */
#include "VXGrid.h"

#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXComboBox.h"
#include "VXConfig.h"
#include "VXControlsDrawing.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXException.h"
#include "VXExpEdit.h"
#include "VXFocusWalk.h"
#include "VXGroupBox.h"
#include "VXImageList.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXSelection.h"
#include "VXString.h"
#include "VXStringEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <climits>
#include <cstdlib>

namespace {

// Name of the dynamic property that FreeEditor sets on an editor due for deletion. The focus
// handler reads it to tell such a dying widget from a real neighbour.
const char* const kFreed = "VXGridFreedEditor";

TVXString Cp(const QString& s) {
    return VXFromQString(s);
}

// For these kinds the editor's text is the cell text itself.
bool IsEditKind(int32_t tag) {
    return tag == TAG_VX_STRINGEDIT || tag == TAG_VX_INTEDIT || tag == TAG_VX_DOUBLEEDIT;
}

// For these kinds the cell text is "1" for checked and "0" for unchecked.
bool IsGlyphKind(int32_t tag) {
    return tag == TAG_VX_CHECKBOX || tag == TAG_VX_RADIOBUTTONG;
}

bool HasEditorClass(int32_t tag) {
    return IsEditKind(tag) || IsGlyphKind(tag) || tag == TAG_VX_EXPEDIT || tag == TAG_VX_BUTTON ||
           tag == TAG_VX_SELECTION || tag == TAG_VX_COMBOBOX;
}

// A control of the pattern's kind; null for kinds without an editor class.
QWidget* MakeControl(int32_t tag, QWidget* parent, TVXComponent* owner) {
    switch (tag) {
    case TAG_VX_STRINGEDIT:
        return new TVXStringEdit(parent, owner);
    case TAG_VX_INTEDIT:
        return new TVXIntEdit(parent, owner);
    case TAG_VX_DOUBLEEDIT:
        return new TVXDoubleEdit(parent, owner);
    case TAG_VX_EXPEDIT:
        return new TVXExpEdit(parent, owner);
    case TAG_VX_BUTTON:
        return new TVXButton(parent, owner);
    case TAG_VX_CHECKBOX:
        return new TVXCheckBox(parent, owner);
    case TAG_VX_RADIOBUTTONG:
        return new TVXRadioButtonG(parent, owner);
    case TAG_VX_SELECTION:
        return new TVXSelection(parent, owner);
    case TAG_VX_COMBOBOX:
        return new TVXComboBox(parent, owner);
    default:
        return nullptr;
    }
}

QString WindowText(QWidget* w) {
    if (auto* l = qobject_cast<QLineEdit*>(w)) return l->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return {};
}

void SetWindowText(QWidget* w, const QString& text) {
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
        l->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // A list that is not editable can show only its own entries. findText answers -1 for an
        // unknown text, which leaves the box without a selection.
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(c->findText(text));
    }
}

bool GlyphChecked(QWidget* w) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    return b && b->isChecked();
}

// The widget that takes the keys of an editor.
QWidget* KeyTarget(QWidget* editor) {
    if (auto* e = dynamic_cast<TVXExpEdit*>(editor)) return e->Edit();
    return editor;
}

QString Capped(const QString& s) {
    return s.left(199);
}

// Builds the cell text of an expression column: the expression, a semicolon, then the result text.
// With the expression 2+3 and the result text R the cell holds "2+3;R"; GetData(col, row) and
// DrawCell split it again at the first semicolon.
QString ExpressionCell(TVXExpEdit* twin) {
    const TVXString expr = Cp(twin->Edit()->text());
    const TVXString result = ExpressionResultText(expr.c_str(), twin->ResultText.c_str(),
                                                  static_cast<uint8_t>(twin->DecimalPlaces));
    return VXToQString(expr) + ";" + VXToQString(result);
}

QRect GlobalRect(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

} // namespace

// One pointer shared by all grids, null again once that grid is destroyed. The moves that carry
// the focus out of a grid set it beforehand, and FocusEntry of the next grid reads from it the
// side of entry and the column.
QPointer<TVXGrid>& TVXGrid::LastGridLeft() {
    static QPointer<TVXGrid> last;
    return last;
}

TVXGrid::TVXGrid(QWidget* parent, TVXComponent* owner)
    : QAbstractScrollArea(parent), TVXComponent(this, owner) {
    Tag = TAG_VX_GRID;
    NavMarks = NAV_CONTROL;
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, VXColor(GetSystemColor(COLOR_BTNFACE)));
    setPalette(pal);
    viewport()->setAutoFillBackground(false);
    // Columns come before rows, because SetRowCount gives each new row as many empty texts as
    // there are columns.
    SetColCount(5);
    SetRowCount(5);
    prevCol_ = col_;
    prevRow_ = row_;
    VXEnsureFocusTracking();
    // The signal covers the whole application, so the handler first works out whether the old and
    // the new widget lie in this grid; the editor and its children count as the grid.
    focusLink_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const bool inOld = old && (old == this || isAncestorOf(old));
        const bool inNow = now && (now == this || isAncestorOf(now));
        // A message box over the grid or another program taking the activation gives the focus
        // back to the editor: the cell is left only by a move elsewhere or with its window.
        const bool away = !now || (now->window() != window() && now->window()->isModal());
        if (inOld && !inNow && !(away && isVisible())) DoExit();
        // Only focus that reaches the grid widget itself from outside is an entry. When
        // RetireEditor pulls the focus from the editor back to the grid, inOld is true and nothing
        // happens.
        if (now != this || inOld) return;
        // Handled after the focus change, when the grid that was left has freed its editor.
        QPointer<QWidget> losing(old);
        // By the time the queued call runs, losing may be null because the widget was deleted.
        // hadLosing keeps that case apart from the one where no widget had the focus at all.
        const bool hadLosing = old != nullptr;
        QMetaObject::invokeMethod(
            this,
            [this, losing, hadLosing] {
                const bool gone = hadLosing && (!losing || losing->property(kFreed).toBool());
                FocusEntry(gone ? nullptr : losing.data(), gone);
            },
            Qt::QueuedConnection);
    });
}

TVXGrid::~TVXGrid() {
    // The editors' focus changes while the widget dies concern no grid any more.
    disconnect(focusLink_);
    // Keeps focusInEvent from handing the focus to an editor that is being deleted.
    inChange_ = true;
    delete editor_;
    editor_ = nullptr;
    inChange_ = false;
    delete retired_;
    retired_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The string grid's model

void TVXGrid::SetColCount(int32_t n) {
    n = std::max(0, n);
    colWidths_.resize(static_cast<size_t>(n), 64);
    // Rows are only lengthened here. After a reduction they keep the surplus texts, which Cell
    // hides by checking against ColCount.
    for (QStringList& r : cells_)
        while (r.size() < n)
            r.append(QString());
    // The current column falls back to the last one left, or to 0 when there is none.
    if (col_ >= n) col_ = std::max(0, n - 1);
    viewport()->update();
}

void TVXGrid::SetRowCount(int32_t n) {
    n = std::max(0, n);
    QStringList empty;
    for (int i = 0; i < ColCount(); ++i)
        empty.append(QString());
    // Remaining rows keep their texts; added rows start with empty cells.
    cells_.resize(static_cast<size_t>(n), empty);
    if (row_ >= n) row_ = std::max(0, n - 1);
    UpdateScrollBars();
    viewport()->update();
}

int32_t TVXGrid::ColWidth(int32_t col) const {
    return col >= 0 && col < ColCount() ? colWidths_[static_cast<size_t>(col)] : 0;
}

void TVXGrid::SetColWidth(int32_t col, int32_t width) {
    if (col < 0 || col >= ColCount()) return;
    colWidths_[static_cast<size_t>(col)] = width;
    viewport()->update();
}

// Moves the position without asking OnSelectCell, committing the editor or building a new one;
// SetRow does the same for rows. An index outside the grid is ignored.
void TVXGrid::SetCol(int32_t col) {
    if (col < 0 || col >= ColCount()) return;
    col_ = col;
    ScrollToCurrent();
    viewport()->update();
}

void TVXGrid::SetRow(int32_t row) {
    if (row < 0 || row >= RowCount()) return;
    row_ = row;
    ScrollToCurrent();
    viewport()->update();
}

// Like SetRow and SetCol together, but OnSelectCell may refuse the cell. The editor stays where it
// is until NewSelection runs, so callers commit first and call NewSelection afterwards.
bool TVXGrid::SetCurrent(int32_t col, int32_t row) {
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return false;
    if (OnSelectCell) {
        bool canSelect = true;
        OnSelectCell(this, col, row, canSelect);
        if (!canSelect) return false;
    }
    SetRow(row);
    SetCol(col);
    return true;
}

void TVXGrid::SetTopRow(int32_t row) {
    // A changed bar value reaches topRow_ through scrollContentsBy as well; the next line also
    // covers a value that did not change.
    verticalScrollBar()->setValue(row);
    topRow_ = std::clamp(row, 0, std::max(0, verticalScrollBar()->maximum()));
}

QString TVXGrid::Cell(int32_t col, int32_t row) const {
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return {};
    return cells_[static_cast<size_t>(row)][col];
}

// The rectangle in viewport coordinates, empty for a cell that is outside the grid, above topRow_
// or below the viewport. Callers use the empty result as the test for "out of view". With topRow_
// 2 and a row height of 20, row 5 starts at y = 60. A last row that is partly visible still gets
// its full rectangle.
QRect TVXGrid::CellRect(int32_t col, int32_t row) const {
    if (col < 0 || col >= ColCount() || row < topRow_ || row >= RowCount()) return {};
    const int32_t y = (row - topRow_) * DefaultRowHeight;
    if (y >= viewport()->height()) return {};
    int32_t x = 0;
    for (int32_t c = 0; c < col; ++c)
        x += ColWidth(c);
    return QRect(x, y, ColWidth(col), DefaultRowHeight);
}

// Removes the row from the display model only; DeleteLine deals with the record.
void TVXGrid::DeleteRow(int32_t row) {
    if (row < 0 || row >= RowCount()) return;
    cells_.erase(cells_.begin() + row);
    // Keeps the current cell on its line: with row_ 4, deleting row 2 makes it 3. If the current
    // row itself goes, row_ stays and now names the following line, or steps up when it was the
    // last one.
    if (row_ > row || row_ >= RowCount()) row_ = std::max(0, row_ - 1);
    UpdateScrollBars();
    viewport()->update();
}

void TVXGrid::UpdateScrollBars() {
    // The row count that fits completely, at least 1. A viewport 70 high with rows of 20 gives 3,
    // so 10 rows get the scroll range 0 to 7.
    const int32_t visible = std::max(1, viewport()->height() / std::max(1, DefaultRowHeight));
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, RowCount() - visible));
    bar->setPageStep(visible);
    bar->setSingleStep(1);
    // The bar may have corrected its value to the new range, so the top row is read back from it.
    topRow_ = bar->value();
}

// Scrolls by the smallest step that shows the current row. With 3 visible rows and top row 0, row
// 5 needs the top row 5 - 3 + 1 = 3. topRow_ itself follows through scrollContentsBy.
void TVXGrid::ScrollToCurrent() {
    const int32_t visible = std::max(1, viewport()->height() / std::max(1, DefaultRowHeight));
    int32_t top = topRow_;
    if (row_ < top)
        top = row_;
    else if (row_ >= top + visible)
        top = row_ - visible + 1;
    if (top != topRow_) verticalScrollBar()->setValue(top);
}

void TVXGrid::scrollContentsBy(int, int) {
    // The deltas are not used; the bar's value is the source of the top row. The viewport is
    // repainted as a whole and TopLeftChanged brings the editor after its cell.
    topRow_ = verticalScrollBar()->value();
    viewport()->update();
    TopLeftChanged();
}

void TVXGrid::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    UpdateScrollBars();
    TopLeftChanged();
}

// ---------------------------------------------------------------------------------------------
// Columns and cell paths

void TVXGrid::Loaded() {
    // The columns must be resolved first, because without them every cell counts as static and
    // GetData would fill nothing.
    SetColumnObjects();
    GetData();
    UpdateHeight();
}

// Looks up the pattern control of each column by its name in ColControls among the owner's
// components. It runs once; a list shorter than the column count throws. An empty or unknown name
// leaves the column without a pattern, and its cells are then static text.
void TVXGrid::SetColumnObjects() {
    if (columnsBuilt_) return;
    if (ColControls.size() < ColCount())
        throw EVXException(
            Cp(QStringLiteral("Tabulka „%1“: seznam sloupců má %2 položek, tabulka má %3 sloupců.")
                   .arg(objectName())
                   .arg(ColControls.size())
                   .arg(ColCount())));
    columns_.assign(static_cast<size_t>(ColCount()), nullptr);
    TVXComponent* owner = Owner();
    for (int32_t i = 0; i < ColCount(); ++i) {
        if (!owner || ColControls[i].isEmpty()) continue;
        if (TVXComponent* c = owner->FindComponent(ColControls[i]))
            columns_[static_cast<size_t>(i)] = c->Widget();
    }
    columnsBuilt_ = true;
}

QWidget* TVXGrid::ColumnObject(int32_t col) const {
    return col >= 0 && col < static_cast<int32_t>(columns_.size()) ? columns_[static_cast<size_t>(col)].data()
                                                                   : nullptr;
}

// The kind of the column's pattern, where 0 stands for a static cell. An image list is reported
// although it has no editor, so callers test for it separately.
int32_t TVXGrid::PatternTag(int32_t col) const {
    QWidget* w = ColumnObject(col);
    if (!w) return 0;
    const int32_t tag = VXTag(w);
    if (tag == TAG_VX_IMAGELIST) return tag;
    // A kind without an editor class is a static cell.
    return TVXWinControl::Of(w) && HasEditorClass(tag) ? tag : 0;
}

QString TVXGrid::GetCellReference(int32_t col, int32_t) const {
    QWidget* w = ColumnObject(col);
    if (!w) return {};
    if (auto* il = dynamic_cast<TVXImageList*>(w)) return il->Reference;
    if (TVXWinControl* c = TVXWinControl::Of(w)) return c->Reference;
    return {};
}

// Turns a column's field name into the path of one cell. A path passed in non-empty is taken as
// the field name, otherwise the pattern's Reference is. With Reference "Items", field "Price" and
// row 3 a list grid gives "Items.#3.Price". A vector grid joins the two without a dot, so "Rec."
// and "Price" give "Rec.Price.#3". No field name gives an empty path.
void TVXGrid::ComposeCellReference(QString& path, int32_t col, int32_t row) const {
    const QString base = path.isEmpty() ? GetCellReference(col, row) : path;
    if (base.isEmpty()) {
        path.clear();
        return;
    }
    if (ReferenceType == rtVector)
        path = Reference + base + ".#" + QString::number(row);
    else
        path = Reference + ".#" + QString::number(row) + "." + base;
}

// A sequence editor shows one row more than the list has records: 3 records give rows 0 to 3, and
// row 3 is the line for a new record.
bool TVXGrid::IsNewLineRow(int32_t row) const {
    return ReferenceType == rtSeqEditor && row == RowCount() - 1;
}

TVXList* TVXGrid::BoundList() const {
    TVXDataObject* data = GetDataObject(Owner());
    if (!data || Reference.isEmpty()) return nullptr;
    return data->GetList(Cp(Reference).c_str());
}

// The cell's state as the program reports it: 0 is an enabled cell, 2 one that DrawCell leaves
// blank, and other values draw it as disabled. Without a handler the state is 0.
uint8_t TVXGrid::CellState(int32_t col, int32_t row) {
    uint8_t state = 0;
    if (OnEnableCell) OnEnableCell(this, col, row, state);
    return state;
}

// True means that the cell is blocked, contrary to what the name suggests: the navigation skips
// cells for which this answers true. Without a handler no cell is blocked.
bool TVXGrid::AllowedCell(int32_t col, int32_t row) {
    return OnEnableCell && CellState(col, row) != 0;
}

// ---------------------------------------------------------------------------------------------
// Filling

void TVXGrid::GetData() {
    TVXDataObject* data = GetDataObject(Owner());
    if (!data) return;
    int32_t n = RowCount();
    // A vector grid keeps the row count that the program gave it; the other kinds take theirs from
    // the bound list, and a missing list counts as empty.
    if (ReferenceType != rtVector) {
        if (Reference.isEmpty()) return;
        TVXList* list = data->GetList(Cp(Reference).c_str());
        n = list ? static_cast<int32_t>(list->Count()) : 0;
        SetRowCount(ReferenceType == rtSeqEditor ? n + 1 : n);
    } else if (OnGetData) {
        bool handled = false;
        OnGetData(this, handled);
        if (handled) return;
    }
    if (ReferenceType == rtSeqEditor || AutoHeight) resize(width(), RowCount() * DefaultRowHeight + 4);
    if (OnGetData) {
        bool handled = false;
        OnGetData(this, handled);
        if (handled) return;
    }
    for (int32_t c = 0; c < ColCount(); ++c) {
        const int32_t tag = PatternTag(c);
        // These cells have no text to read through a control. The index of an image cell is read
        // while it is painted.
        if (tag == 0 || tag == TAG_VX_IMAGELIST || tag == TAG_VX_BUTTON) continue;
        // Created by the first cell that needs it and reused for the rest of the column, so that a
        // long list does not build a control for each row.
        QWidget* twin = nullptr;
        for (int32_t r = 0; r < RowCount(); ++r)
            FillCellWith(c, r, twin);
        delete twin;
    }
    TopLeftChanged();
    viewport()->update();
}

void TVXGrid::FillCell(int32_t col, int32_t row) {
    QWidget* twin = nullptr;
    FillCellWith(col, row, twin);
    delete twin;
}

// Fills one cell from the data. twinWidget is passed in and out: it stays null for kinds that need
// no control, and whoever supplied the pointer deletes the widget.
void TVXGrid::FillCellWith(int32_t col, int32_t row, QWidget*& twinWidget) {
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return;
    QString& cell = cells_[static_cast<size_t>(row)][col];
    const int32_t tag = PatternTag(col);
    if (tag == 0) {
        const QString entry = col < ColControls.size() ? ColControls[col] : QString();
        // A static column takes its text from its ColControls entry without the first character,
        // so "xTotal" shows "Total". An entry of one character or none leaves the cell as it is.
        if (entry.size() > 1) cell = entry.mid(1);
        RepaintCell(col, row);
        return;
    }
    if (tag == TAG_VX_IMAGELIST || tag == TAG_VX_BUTTON) return;
    const bool newLine = IsNewLineRow(row);
    QString path;
    ComposeCellReference(path, col, row);
    if (IsGlyphKind(tag)) {
        TVXDataObject* data = GetDataObject(Owner());
        // Read straight from the data object, with no twin. The new-line row has no record behind
        // it and shows as unchecked.
        cell = !newLine && data && !path.isEmpty() && data->GetBool(Cp(path).c_str()) ? "1" : "0";
        RepaintCell(col, row);
        return;
    }
    const bool choice = tag == TAG_VX_SELECTION || tag == TAG_VX_COMBOBOX;
    // Edit and expression cells of the new-line row stay blank; selections and combo boxes go on
    // and take the text that their control shows.
    if (newLine && !choice) {
        cell.clear();
        RepaintCell(col, row);
        return;
    }
    // One hidden twin of the pattern reads the cells of a column.
    if (!twinWidget) {
        twinWidget = MakeControl(tag, this, Owner());
        twinWidget->hide();
        TVXWinControl::Of(twinWidget)->CopyFromPattern(TVXWinControl::Of(ColumnObject(col)), 0, true);
        // The twin belongs to the same owner as the visible controls. This value keeps GetDataAll
        // of an owning frame from refilling it.
        TVXWinControl::Of(twinWidget)->ControlFunction = cfGridControl;
    }
    TVXWinControl* twin = TVXWinControl::Of(twinWidget);
    const QString saved = twin->Reference;
    twin->Reference = path;
    if (tag == TAG_VX_EXPEDIT) {
        auto* e = static_cast<TVXExpEdit*>(twinWidget);
        if (!path.isEmpty() && twin->DataObject()) {
            twin->GetData();
            cell = ExpressionCell(e);
        } else {
            cell.clear();
        }
    } else {
        if (!path.isEmpty()) twin->GetData();
        cell = Capped(WindowText(twinWidget));
    }
    twin->Reference = saved;
    RepaintCell(col, row);
}

// Changes the displayed text only; nothing is written to the record. If the cell is being edited,
// its editor is loaded with the new text too.
void TVXGrid::SetCell(int32_t col, int32_t row, const QString& text) {
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return;
    cells_[static_cast<size_t>(row)][col] = text;
    if (col == col_ && row == row_ && editor_) GetData(col, row);
    RepaintCell(col, row);
}

void TVXGrid::RepaintCell(int32_t col, int32_t row) {
    // FocusEntry sets the previous cell to -1 to say that there is none, so that value has to be
    // accepted here.
    if (col == -1 || row == -1) return;
    if (col == col_ && row == row_ && editor_) editor_->update();
    const QRect r = CellRect(col, row);
    if (!r.isEmpty()) viewport()->update(r);
}

void TVXGrid::UpdateHeight() {
    if (AutoHeight) resize(width(), (RowCount() + 1) * DefaultRowHeight + 4);
}

// ---------------------------------------------------------------------------------------------
// Editors

void TVXGrid::GetData(int32_t col, int32_t row) {
    // Loads the stored cell text into the open editor; it does not read the record.
    if (!editor_) return;
    const QString text = Cell(col, row);
    const int32_t tag = VXTag(editor_);
    if (IsEditKind(tag)) {
        SetWindowText(editor_, text);
    } else if (tag == TAG_VX_EXPEDIT) {
        auto* e = static_cast<TVXExpEdit*>(editor_);
        // "2+3;5" puts 2+3 into the edit and 5 into the label. Without a semicolon the whole text
        // goes to the edit and the label is emptied.
        const int semi = text.indexOf(';');
        e->Edit()->setText(semi < 0 ? text : text.left(semi));
        e->Label()->setText(semi < 0 ? QString() : text.mid(semi + 1));
    } else if (IsGlyphKind(tag)) {
        // setChecked does not emit clicked, so loading the state does not run EditorClicked and
        // commits nothing.
        if (auto* b = qobject_cast<QAbstractButton*>(editor_)) b->setChecked(text == "1");
    } else if (tag == TAG_VX_SELECTION || tag == TAG_VX_COMBOBOX) {
        SetWindowText(editor_, text);
        if (OnComboDropDown) OnComboDropDown(this, col_, row_, editor_);
    } else if (tag == TAG_VX_BUTTON) {
        auto* b = static_cast<TVXButton*>(editor_);
        if (b->Images && b->DataButton) {
            // Image 0 is the fallback; a cell text that is a number from 0 up replaces it.
            b->SetImageIndex(0);
            bool ok = false;
            const int v = text.toInt(&ok);
            if (ok && v >= 0) b->SetImageIndex(static_cast<uint16_t>(v));
            RepaintCell(col, row);
        }
    }
}

// Both arguments are ignored: through the general control interface the grid commits its current
// cell.
bool TVXGrid::SetData(const QString&, eSetOperation) {
    return SetData(col_, row_);
}

// Commits the editor's value to the data and then copies its text into the cell. False means that
// the caller must not leave the cell, because the editor refused the value, or that there is no
// editor or no such cell.
bool TVXGrid::SetData(int32_t col, int32_t row, const QString&) {
    if (!editor_ || row >= RowCount() || col >= ColCount() || row < 0 || col < 0) return false;
    // There is no record to write to, so leaving the new-line row is allowed without a commit.
    if (IsNewLineRow(row)) return true;
    TVXWinControl* ec = TVXWinControl::Of(editor_);
    // Checking the value may move the focus, for example to a message box. The flag keeps DoExit
    // from freeing the editor while its own SetData is still running.
    committing_ = true;
    const bool accepted = ec->SetData(nullptr, soNormalSet);
    committing_ = false;
    if (!accepted) return false;
    QString& cell = cells_[static_cast<size_t>(row)][col];
    const int32_t tag = VXTag(editor_);
    bool set = false;
    // Stores the text and notes whether the change events are due. With always set they are raised
    // on each commit, even if the text is the same; otherwise only a different text counts.
    auto put = [&](const QString& t, bool always) {
        if (always || t != cell) {
            cell = t;
            set = true;
        }
    };
    if (IsEditKind(tag)) {
        put(WindowText(editor_), false);
    } else if (tag == TAG_VX_COMBOBOX) {
        put(WindowText(editor_), true);
    } else if (tag == TAG_VX_SELECTION) {
        TVXString t;
        static_cast<TVXSelection*>(editor_)->GetText(t);
        put(VXToQString(t), true);
    } else if (tag == TAG_VX_EXPEDIT) {
        auto* e = static_cast<TVXExpEdit*>(editor_);
        put(e->Edit()->text() + ";" + e->Label()->text(), true);
    } else if (IsGlyphKind(tag)) {
        put(GlyphChecked(editor_) ? "1" : "0", false);
    }
    if (set) {
        RepaintCell(col, row);
        if (OnDataChanged) OnDataChanged(this, col, row);
        if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
    }
    return true;
}

// Commits before the selection moves. A check box or radio button was already committed by its
// click, so it has nothing left to write. Callers make sure that an editor exists, since SetData
// answers false without one.
bool TVXGrid::ExecuteOldSelection(int32_t col, int32_t row) {
    if (editor_ && IsGlyphKind(VXTag(editor_))) return true;
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return true;
    return SetData(col, row);
}

// Deletion waits for the event loop, because the call may come from an event of the editor itself.
// The mark is set before hide, which can already move the focus, and the caller's pointer is
// cleared.
void TVXGrid::FreeEditor(QWidget*& editor) {
    if (!editor) return;
    editor->setProperty(kFreed, true);
    editor->hide();
    editor->deleteLater();
    editor = nullptr;
}

// Takes the editor off its cell but keeps it alive, hidden, until the next editor is retired or
// the grid is destroyed. Code still running in the old editor therefore does not lose its widget
// at once.
void TVXGrid::RetireEditor() {
    if (!editor_) return;
    FreeEditor(retired_);
    retired_ = editor_;
    // Cleared before setFocus below, so that focusInEvent finds no editor to pass the focus back
    // to.
    editor_ = nullptr;
    // Hiding the focused editor would hand the focus out of the grid.
    if (retired_->isAncestorOf(QApplication::focusWidget()) || retired_->hasFocus()) setFocus();
    retired_->hide();
}

// Makes the cell current and builds its editor. It answers false when the old value was refused,
// when the cell is outside the grid, and when the column has no editor; in the last case the
// position has still changed.
bool TVXGrid::NewSelection(int32_t col, int32_t row) {
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return false;
    if (col != col_ || row != row_) {
        // A commit happens only if the position differs from the current one. Callers that have
        // already moved col_ and row_ must have committed before that.
        if (editor_ && !ExecuteOldSelection(col_, row_)) return false;
        prevCol_ = col_;
        prevRow_ = row_;
        SetCurrent(col, row);
    }
    // From here on col_ and row_ are used instead of the arguments, because OnSelectCell may have
    // refused the move. The editor is then rebuilt over the old cell.
    const int32_t tag = PatternTag(col_);
    TVXWinControl* pattern = TVXWinControl::Of(ColumnObject(col_));
    if (!pattern || tag == 0 || tag == TAG_VX_IMAGELIST) {
        // No editor stands over a cell that is not current.
        inChange_ = true;
        RetireEditor();
        inChange_ = false;
        return false;
    }
    // An equal previous and current cell tells GridCommand that no move is waiting for its editor.
    prevCol_ = col_;
    prevRow_ = row_;
    // Set until the new editor has the focus, so that the focus changes in between neither count
    // as leaving the grid nor get redirected by focusInEvent.
    inChange_ = true;
    RetireEditor();
    QWidget* w = MakeControl(tag, viewport(), Owner());
    TVXWinControl* ec = TVXWinControl::Of(w);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        if (auto* pb = qobject_cast<QAbstractButton*>(pattern->Widget())) b->setText(pb->text());
    ec->KillFocusMode = 0;
    ec->CopyFromPattern(pattern, 0, true);
    const QRect cr = CellRect(col_, row_);
    const QSize size = pattern->Widget()->size();
    // The editor has the size of the pattern, not of the cell. The check box sits one pixel
    // further right, just as DrawCell paints it, so it does not jump when editing starts.
    w->setGeometry(cr.left() + (tag == TAG_VX_CHECKBOX ? 1 : 0), cr.top(), size.width(), size.height());
    ec->aaDown = pattern->aaDown;
    const bool newLine = IsNewLineRow(row_);
    ec->ControlFunction = newLine ? cfGridPattern : cfGridControl;
    if (!newLine && tag == TAG_VX_DOUBLEEDIT && OnGetDecimalPlaces) {
        uint8_t places = 0;
        OnGetDecimalPlaces(this, col_, row_, places);
        static_cast<TVXDoubleEdit*>(w)->SetDecimalPlaces(places);
    }
    ec->ControlMaster = this;
    if (tag == TAG_VX_EXPEDIT) {
        auto* e = static_cast<TVXExpEdit*>(w);
        e->Edit()->ControlFunction = ec->ControlFunction;
        e->Edit()->ControlMaster = this;
        if (OnGetExprLabelText) {
            // Stays null if the handler supplies nothing, and the result text then remains
            // unchanged. The text is copied at once, so the handler's string need not outlive this
            // block.
            const QString* text = nullptr;
            OnGetExprLabelText(this, col_, row_, text);
            if (text) e->SetResultText(Cp(*text));
        }
    }
    ec->Tag = tag;
    ec->NavMarks = 0;
    ec->SetActive();
    // The Reference goes in as the field name and comes out as the full path of this row. It must
    // be composed once per editor: a second pass would turn "Items.#3.Price" into
    // "Items.#3.Items.#3.Price".
    ComposeCellReference(ec->Reference, col_, row_);
    if (tag == TAG_VX_COMBOBOX) {
        auto* cb = static_cast<TVXComboBox*>(w);
        if (!cb->ReferenceInt.isEmpty()) ComposeCellReference(cb->ReferenceInt, col_, row_);
    }
    // Must be set before GetData(col_, row_) below, which loads whatever editor_ points to.
    editor_ = w;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        connect(b, &QAbstractButton::clicked, this, [this, w] {
            // A retired button can still send a click; it must not act for the cell that is
            // current now.
            if (w == editor_) EditorClicked();
        });
    // The control reads the record first, then the stored cell text is put over it. On the
    // new-line row there is no record, so just the cell text is loaded.
    if (!newLine) ec->GetData();
    GetData(col_, row_);
    // An editor for a cell scrolled out of view exists but stays hidden until TopLeftChanged finds
    // the cell in view.
    if (cr.isEmpty())
        w->hide();
    else
        w->show();
    if (!cr.isEmpty()) FocusControl(KeyTarget(w));
    inChange_ = false;
    viewport()->update();
    return true;
}

void TVXGrid::EditorClicked() {
    const int32_t tag = VXTag(editor_);
    if (tag == TAG_VX_BUTTON) {
        // A click on the new-line row first creates the record and moves row_ to it, so the
        // handler below gets a row that has data.
        if (ReferenceType == rtSeqEditor && IsNewLineRow(row_)) InsertLine(INT_MAX);
        if (OnButtonClicked) OnButtonClicked(this, col_, row_);
    } else if (IsGlyphKind(tag)) {
        // A check box or radio button is committed at its click, which is why ExecuteOldSelection
        // has nothing to do for it.
        SetData(col_, row_);
    }
}

void TVXGrid::ChangeData() {
    if (OnDataChanged) OnDataChanged(this, col_, row_);
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

// ---------------------------------------------------------------------------------------------
// Lines

bool TVXGrid::InsertLine(int32_t pos) {
    return InsertLine(nullptr, pos);
}

bool TVXGrid::InsertLine(TVXDataObject* record, int32_t pos) {
    if (ReferenceType == rtVector) return false;
    TVXDataObject* data = GetDataObject(Owner());
    TVXList* list = BoundList();
    if (!data || !list) return false;
    // INT_MAX asks for a new last line. In a sequence editor with 3 records there are 4 rows, so
    // pos becomes 3: behind the last record and before the new-line row.
    if (pos == INT_MAX) pos = RowCount() - 1;
    pos = std::clamp(pos, 0, std::max(0, RowCount()));
    pos = std::min(pos, static_cast<int32_t>(list->Count()));
    TVXDataObject* atPos = pos < static_cast<int32_t>(list->Count())
                               ? static_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(pos)))
                               : nullptr;
    // A record given by the caller goes into the list as it is, without OnInsertLine. DeleteLine
    // later deletes it, so it has to be allocated with new.
    if (!record) {
        TVXDataClass* dc = data->GetListClass(Cp(Reference).c_str());
        if (!dc) return false;
        record = new TVXDataClassObject(dc);
        // The new record starts as a copy of the one it is inserted before; at the end of the list
        // there is none to copy.
        if (atPos) record->Assign(atPos);
        if (OnInsertLine) OnInsertLine(this, atPos, record);
        // The handler can stop the insertion by clearing the record; the list and the rows are
        // still untouched at this point.
        if (!record) return false;
    }
    list->Insert(record, static_cast<uint16_t>(pos));
    // The row is not in cells_ yet, hence the + 1: 4 rows of height 20 become 5, and the grid gets
    // 5 * 20 + 4 = 104.
    if (ReferenceType == rtSeqEditor || AutoHeight) resize(width(), (RowCount() + 1) * DefaultRowHeight + 4);
    QStringList empty;
    for (int i = 0; i < ColCount(); ++i)
        empty.append(QString());
    cells_.insert(cells_.begin() + pos, empty);
    // The current row moves down along with its record when the insertion is at or above it.
    if (row_ >= pos) ++row_;
    UpdateScrollBars();
    // The list already holds the record, so the path with the row number pos leads to the new
    // line.
    for (int32_t c = 0; c < ColCount(); ++c)
        FillCell(c, pos);
    TopLeftChanged();
    viewport()->update();
    if (ReferenceType == rtSeqEditor && row_ != pos) {
        // Setting the row first makes NewSelection see no move. It then does not commit the old
        // editor, whose path still carries the row number from before the insertion.
        SetRow(pos);
        NewSelection(col_, pos);
    }
    return true;
}

bool TVXGrid::DeleteLine(int32_t row) {
    if (ReferenceType == rtVector) return false;
    // The new-line row holds no record.
    if (IsNewLineRow(row)) return false;
    // A sequence editor allows deletion unless OnCanDelete objects; other list grids forbid it
    // unless OnCanDelete permits it.
    bool canDelete = ReferenceType == rtSeqEditor;
    TVXList* list = BoundList();
    if (!list || row < 0 || row >= static_cast<int32_t>(list->Count()) || row >= RowCount()) return false;
    auto* record = static_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(row)));
    if (OnCanDelete) OnCanDelete(this, record, row, canDelete);
    if (!canDelete) return false;
    // The position is noted before the move. If there is somewhere to go below, the old numbers
    // are kept: after row 1 is deleted, the next record has moved into row 1. Otherwise the cell
    // that GoUp reached is taken.
    int32_t c = col_, r = row_;
    if (!GoDown(col_, row)) {
        GoUp(col_, row);
        c = col_;
        r = row_;
    }
    DeleteRow(row);
    // The saved cell may lie past the remaining rows.
    if (r >= RowCount()) r = RowCount() - 1;
    if (r >= 0 && c < ColCount()) {
        row_ = r;
        col_ = c;
        ScrollToCurrent();
    }
    // The record is first taken out of the list, then shown to OnDeleteLine while it still exists,
    // and only then deleted. The handler must not keep the pointer.
    list->Extract(record);
    if (OnDeleteLine) OnDeleteLine(this, record, row);
    delete record;
    if (ReferenceType == rtSeqEditor || AutoHeight) resize(width(), RowCount() * DefaultRowHeight + 4);
    TopLeftChanged();
    viewport()->update();
    const QWidget* focus = QApplication::focusWidget();
    // With the focus in the grid the next cell gets a new editor. The position passed is the
    // current one, so the old editor, which belonged to the deleted record, is not committed.
    if (RowCount() > 0 && focus && (focus == this || isAncestorOf(focus))) {
        NewSelection(col_, row_);
    } else {
        inChange_ = true;
        RetireEditor();
        inChange_ = false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Messages, keys, mouse

bool TVXGrid::event(QEvent* e) {
    if (e->type() > QEvent::User) {
        if (auto* m = dynamic_cast<TVXMessageEvent*>(e)) {
            if (m->Msg == WM_GRID_COMMAND) {
                GridCommand(static_cast<int32_t>(m->WParam), m->LParam);
                m->Handled = true;
                return true;
            }
            if (m->Msg == WM_GRID_INC) {
                GridInc(m->WParam, m->LParam);
                m->Handled = true;
                return true;
            }
        }
    }
    if (e->type() == QEvent::Wheel) {
        Wheel(static_cast<QWheelEvent*>(e));
        return true;
    }
    return QAbstractScrollArea::event(e);
}

// Carries out a command sent as a message, usually by the editor's key handling: 0 to 4 move by a
// cell, 5 deletes and 6 inserts a line, 7 only commits, 10 to 13 move by page or to the ends, and
// 14 appends a line and pastes into it.
void TVXGrid::GridCommand(int32_t code, intptr_t lParam) {
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        // The value is committed before the position changes; a refused value keeps the editor
        // where it is.
        if (!SetData(col_, row_)) return;
        if (code == 0)
            GoLeft(col_, row_);
        else if (code == 1)
            GoRight(col_, row_);
        else if (code == 2)
            GoUp(col_, row_);
        else if (code == 3)
            GoDown(col_, row_);
        else if (lParam == 0)
            GoTab(col_, row_);
        else
            GoShiftTab(col_, row_);
        break;
    case 5:
        if (ReferenceType == rtVector) break;
        // A handler replaces the deletion entirely and has to call DeleteLine itself if the line
        // is to go.
        if (OnCtrlDelete)
            OnCtrlDelete(this, col_, row_);
        else
            DeleteLine(row_);
        break;
    case 6:
        if (ReferenceType == rtSeqEditor) InsertLine(row_);
        break;
    case 7:
        if (!SetData(col_, row_)) return;
        break;
    case 10:
        GoPageUp(col_, row_);
        break;
    case 11:
        GoPageDown(col_, row_);
        break;
    case 12:
        GoHome();
        break;
    case 13:
        GoEnd();
        break;
    case 14:
        if (InsertLine(INT_MAX) && editor_) {
            // InsertLine has replaced the editor, so the paste key is posted to the new one and
            // arrives once this command has finished.
            auto* paste = new QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QCoreApplication::postEvent(KeyTarget(editor_), paste);
        }
        return;
    default:
        break;
    }
    // The Go methods called above may have moved col_ and row_ and left the old editor standing.
    // The new editor is built only while the focus is still in the grid; a move to another control
    // ends here. The value is already committed, and NewSelection does not commit it again.
    if (col_ != prevCol_ || row_ != prevRow_) {
        RepaintCell(prevCol_, prevRow_);
        if (hasFocus() || (editor_ && editor_->isAncestorOf(QApplication::focusWidget())) ||
            (editor_ && editor_->hasFocus()))
            NewSelection(col_, row_);
    }
}

// Starts a new line with a typed character: the line is appended and the character is posted to
// its editor as a key press.
void TVXGrid::GridInc(intptr_t wParam, intptr_t) {
    if (!InsertLine(INT_MAX) || !editor_) return;
    const QChar ch(static_cast<char16_t>(wParam));
    if (ch.isNull()) return;
    // Qt key codes of letters are those of the capitals, so 'a' is sent with the code of 'A' while
    // the event's text keeps the small letter.
    const int key = ch.isLetterOrNumber() ? ch.toUpper().unicode() : 0;
    QCoreApplication::postEvent(KeyTarget(editor_),
                                new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(ch)));
}

void TVXGrid::keyPressEvent(QKeyEvent* e) {
    if (editor_) {
        // The cell was scrolled out of view and the grid holds the focus for its editor. A key
        // brings the cell back before it is passed on.
        if (editor_->isHidden()) {
            ScrollToCurrent();
            TopLeftChanged();
        }
        QWidget* target = KeyTarget(editor_);
        target->setFocus(Qt::OtherFocusReason);
        // A posted event belongs to the queue, so a clone is posted rather than the event that Qt
        // is still delivering.
        QCoreApplication::postEvent(target, e->clone());
        return;
    }
    // Without an editor the arrow keys only move the current cell. SetCurrent turns down a
    // position outside the grid, so the edges need no test here.
    int32_t c = col_, r = row_;
    switch (e->key()) {
    case Qt::Key_Left:
        --c;
        break;
    case Qt::Key_Right:
        ++c;
        break;
    case Qt::Key_Up:
        --r;
        break;
    case Qt::Key_Down:
        ++r;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    SetCurrent(c, r);
}

bool TVXGrid::viewportEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::Paint: {
        QPainter p(viewport());
        p.setFont(font());
        const int32_t h = viewport()->height();
        for (int32_t r = topRow_; r < RowCount() && (r - topRow_) * DefaultRowHeight < h; ++r)
            for (int32_t c = 0; c < ColCount(); ++c) {
                const QRect rect = CellRect(c, r);
                p.save();
                p.setClipRect(rect);
                DrawCell(p, c, r, rect, c == col_ && r == row_);
                p.restore();
            }
        // The viewport does not fill its own background, so the areas below the last row and right
        // of the last column are painted here. With 3 rows of 20 in a height of 100, the lower 40
        // pixels are left to fill.
        const int32_t used = (RowCount() - topRow_) * DefaultRowHeight;
        if (used < h)
            p.fillRect(0, used, viewport()->width(), h - used, VXColor(GetSystemColor(COLOR_BTNFACE)));
        int32_t right = 0;
        for (int32_t c = 0; c < ColCount(); ++c)
            right += ColWidth(c);
        if (right < viewport()->width())
            p.fillRect(right, 0, viewport()->width() - right, h, VXColor(GetSystemColor(COLOR_BTNFACE)));
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        MouseDown(static_cast<QMouseEvent*>(e));
        return true;
    case QEvent::MouseButtonRelease:
        // MouseDown passed the press on to a widget of the editor; the release must follow to the
        // same widget, in its own coordinates, or it would stay pressed.
        if (pressTarget_) {
            auto* me = static_cast<QMouseEvent*>(e);
            const QPointF local = pressTarget_->mapFrom(viewport(), me->position());
            QMouseEvent up(QEvent::MouseButtonRelease, local, me->globalPosition(), me->button(),
                           me->buttons(), me->modifiers());
            QWidget* t = pressTarget_;
            // Cleared before the event is sent, because the release may start a click that changes
            // the editor.
            pressTarget_ = nullptr;
            QApplication::sendEvent(t, &up);
        }
        return true;
    case QEvent::Wheel:
        Wheel(static_cast<QWheelEvent*>(e));
        return true;
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(e);
}

void TVXGrid::MouseDown(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    int32_t col = -1, x = 0;
    for (int32_t c = 0; c < ColCount(); ++c) {
        if (pos.x() >= x && pos.x() < x + ColWidth(c)) {
            col = c;
            break;
        }
        x += ColWidth(c);
    }
    // topRow_ 2 and a row height of 20 put a click at y = 50 into row 2 + 2 = 4.
    const int32_t row = pos.y() < 0 ? -1 : topRow_ + pos.y() / std::max(1, DefaultRowHeight);
    if (col < 0 || row < 0 || row >= RowCount()) return;
    if (CellState(col, row) != 0) return;
    // The click has also given the grid the focus, and FocusEntry is still queued. The flag tells
    // it to leave the clicked cell alone instead of choosing an entry cell.
    if (!editor_)
        clicked_ = true;
    else if (!SetData(col_, row_))
        return;
    SetCurrent(col, row);
    // Nothing to do when the current cell was clicked, or when OnSelectCell refused the new one.
    if (col_ == prevCol_ && row_ == prevRow_ && editor_) return;
    if (!NewSelection(col_, row_) || !editor_) return;
    const QRect cr = CellRect(col_, row_);
    // The press is repeated for the new editor, so that a single click both opens the cell and
    // acts in it, for instance by placing the cursor.
    QWidget* target = editor_->childAt(pos - editor_->pos());
    if (!target) target = editor_;
    const QPointF local = target->mapFrom(viewport(), pos);
    (void)cr;
    const bool right = e->button() == Qt::RightButton;
    QMouseEvent down(QEvent::MouseButtonPress, local, e->globalPosition(),
                     right ? Qt::RightButton : Qt::LeftButton, right ? Qt::RightButton : Qt::LeftButton,
                     e->modifiers());
    QApplication::sendEvent(target, &down);
    // A button gets its release at once and so is clicked by the press alone. Other editors wait
    // for the real release, which viewportEvent passes to pressTarget_.
    if (VXTag(editor_) == TAG_VX_BUTTON && !right) {
        QMouseEvent up(QEvent::MouseButtonRelease, local, e->globalPosition(), Qt::LeftButton, Qt::NoButton,
                       e->modifiers());
        QApplication::sendEvent(target, &up);
        return;
    }
    pressTarget_ = target;
}

void TVXGrid::Wheel(QWheelEvent* e) {
    // One line of the enclosing scroll area per turn.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p)) {
            area->verticalScrollBar()->triggerAction(e->angleDelta().y() > 0
                                                         ? QAbstractSlider::SliderSingleStepSub
                                                         : QAbstractSlider::SliderSingleStepAdd);
            break;
        }
    // Accepted even if there is no enclosing scroll area; the wheel does not scroll the grid's own
    // rows.
    e->accept();
}

// Brings the editor back over its cell after scrolling, resizing or a change of rows, and hides it
// while the cell is out of view.
void TVXGrid::TopLeftChanged() {
    if (!editor_) return;
    const QRect cr = CellRect(col_, row_);
    if (cr.isEmpty()) {
        // Hiding a focused widget makes Qt move the focus elsewhere, so the grid takes it first.
        // inChange_ stops focusInEvent from giving it straight back to the editor.
        inChange_ = true;
        if (editor_->isAncestorOf(QApplication::focusWidget()) || editor_->hasFocus()) setFocus();
        editor_->hide();
        inChange_ = false;
        return;
    }
    // The grid's own focus counts too, since the grid took it over when the editor was hidden.
    const bool hadFocus =
        hasFocus() || editor_->isAncestorOf(QApplication::focusWidget()) || editor_->hasFocus();
    editor_->move(cr.left() + (VXTag(editor_) == TAG_VX_CHECKBOX ? 1 : 0), cr.top());
    editor_->show();
    if (hadFocus) KeyTarget(editor_)->setFocus(Qt::OtherFocusReason);
}

void TVXGrid::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    if (editor_ && editor_->isVisible() && !inChange_) KeyTarget(editor_)->setFocus(Qt::OtherFocusReason);
}

void TVXGrid::DoExit() {
    clicked_ = false;
    // During a commit or an exchange of editors a loss of focus is the grid's own doing, and the
    // editor must survive it.
    if (!editor_ || inChange_ || committing_) return;
    // The answer is not used: the focus has already gone, and the editor is freed whether or not
    // the value was accepted.
    ExecuteOldSelection(col_, row_);
    FreeEditor(editor_);
    viewport()->update();
}

// Chooses the cell to edit when the focus arrives by keyboard or program: the top one when coming
// from above, the bottom one when coming from below.
void TVXGrid::FocusEntry(QWidget* losing, bool losingGone) {
    if (clicked_) {
        clicked_ = false;
        return;
    }
    // The call was queued; by now the focus may have moved on or an editor may have been opened.
    if (!hasFocus() || editor_) return;
    col_ = 0;
    row_ = 0;
    prevCol_ = prevRow_ = -1;
    QRect other;
    bool compare = false;
    if (losing && !losingGone) {
        other = GlobalRect(losing);
        // The widget that lost the focus is unknown or was a freed grid editor, so the grid left
        // last stands in for it. Its column is kept if this grid has it.
        compare = true;
    } else if (TVXGrid* last = LastGridLeft(); last && last != this) {
        other = GlobalRect(last);
        compare = true;
        if (last->Col() < ColCount()) col_ = last->Col();
    }
    // A grid at screen height 100 entered from a widget at 300 is entered from below.
    const bool up = compare && GlobalRect(this).top() < other.top();
    QPoint cell;
    if (!(up ? GetBottomActiveCell(&cell) : GetTopActiveCell(&cell))) {
        // With no cell to edit, the focus goes on to the neighbour in the same direction.
        QWidget* next = up ? aaUp.data() : aaDown.data();
        if (next && CanTakeFocus(next)) FocusControl(next);
        return;
    }
    SetCurrent(cell.x(), cell.y());
    NewSelection(col_, row_);
    if (losing && !losingGone) {
        auto* sheet = reinterpret_cast<QObject*>(SendVXMessage(losing, WM_GET_SHEET_PTR));
        if (sheet) SendVXMessage(sheet, WM_SHEET_COMMAND, 12, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Navigation

bool TVXGrid::GoRight(int32_t col, int32_t row) {
    // Takes the nearest cell to the right that is not blocked. If OnSelectCell refuses that cell,
    // the search does not go on and the answer is false.
    for (int32_t c = col + 1; c < ColCount(); ++c)
        if (!AllowedCell(c, row)) return SetCurrent(c, row);
    return false;
}

bool TVXGrid::GoLeft(int32_t col, int32_t row) {
    for (int32_t c = col - 1; c >= 0; --c)
        if (!AllowedCell(c, row)) return SetCurrent(c, row);
    return false;
}

bool TVXGrid::GoDown(int32_t col, int32_t row) {
    for (int32_t r = row + 1; r < RowCount(); ++r)
        if (!AllowedCell(col, r)) return SetCurrent(col, r);
    // No free cell is left below, so the focus leaves the grid. The grid is noted first, because
    // the next grid's FocusEntry looks for it.
    LastGridLeft() = this;
    return MoveFocusDown(this, aaDown, SkipOrder);
}

bool TVXGrid::GoUp(int32_t col, int32_t row) {
    for (int32_t r = row - 1; r >= 0; --r)
        if (!AllowedCell(col, r)) return SetCurrent(col, r);
    LastGridLeft() = this;
    return MoveFocusUp(this, aaUp, SkipOrder);
}

bool TVXGrid::GoTab(int32_t col, int32_t row) {
    // The rest of the row comes first, then the first free cell of a following row. With column 0
    // blocked, GoRight(0, r) tries column 1 and onwards; a row without a free cell is passed over.
    if (GoRight(col, row)) return true;
    for (int32_t r = row + 1; r < RowCount(); ++r) {
        if (!AllowedCell(0, r))
            SetCol(0);
        else if (!GoRight(0, r))
            continue;
        SetRow(r);
        return true;
    }
    return false;
}

bool TVXGrid::GoShiftTab(int32_t col, int32_t row) {
    if (GoLeft(col, row)) return true;
    for (int32_t r = row - 1; r >= 0; --r) {
        // The mirror of GoTab: each row above is entered at its last column, or at the nearest
        // free cell to the left of it.
        if (!AllowedCell(ColCount() - 1, r))
            SetCol(ColCount() - 1);
        else if (!GoLeft(ColCount() - 1, r))
            continue;
        SetRow(r);
        return true;
    }
    return false;
}

// The nearest enclosing form or scroll box, whose height sets the length of a page. Without one
// the page moves do nothing inside the grid.
QWidget* TVXGrid::PageContainer() const {
    for (QWidget* p = NavParent(this); p; p = NavParent(p)) {
        const int32_t tag = VXTag(p);
        if (tag == TAG_VX_FORM || tag == TAG_VX_SCROLLBOX) return p;
    }
    return nullptr;
}

// The row under a point given in the container's coordinates, by the grid's row raster.
int32_t TVXGrid::HitRow(int32_t containerY, QWidget* container, bool* above, bool* below) const {
    // Counts from the top of row 0, not from the top visible row. A point at viewport y 50 with
    // topRow_ 2 and a row height of 20 gives 50 + 40 = 90, which is row 4. Above row 0 the answer
    // is -1.
    const int32_t y = viewport()->mapFrom(container, QPoint(0, containerY)).y() + topRow_ * DefaultRowHeight;
    *above = y < 0;
    const int32_t row = y < 0 ? -1 : y / std::max(1, DefaultRowHeight);
    *below = row >= RowCount();
    return row;
}

bool TVXGrid::GoPageUp(int32_t col, int32_t row) {
    // The first row with a free cell. If the current row is that one, the focus leaves the grid
    // upwards.
    int32_t top = -1;
    for (int32_t r = 0; r < RowCount() && top < 0; ++r)
        for (int32_t c = 0; c < ColCount(); ++c)
            if (!AllowedCell(c, r)) {
                top = r;
                break;
            }
    if (top == row_) {
        LastGridLeft() = this;
        return MoveFocusPageUp(this);
    }
    QWidget* container = PageContainer();
    if (!container) return false;
    // A page is the container's height less 40. With a height of 440 and rows of 20, the middle of
    // row 25 lies at 510 from the top of row 0; 510 - 400 = 110 falls into row 5.
    const int32_t page = container->height() - 40;
    const QRect cr = CellRect(col, row);
    const QPoint centre =
        viewport()->mapTo(container, QPoint(0, (row - topRow_) * DefaultRowHeight + cr.height() / 2));
    bool above = false, below = false;
    int32_t hit = HitRow(centre.y() - page, container, &above, &below);
    int32_t tc = col, tr = -1;
    if (above) {
        // The page reaches past the top of the grid, so the first free cell of the same column is
        // taken.
        for (int32_t r = 0; r < RowCount(); ++r)
            if (!AllowedCell(col, r)) {
                tr = r;
                break;
            }
        if (tr < 0 || tr == row_) return false;
    } else if (!AllowedCell(col, hit)) {
        tr = hit;
    } else {
        // The cell hit is blocked: the search goes further up for a row with any free cell, and
        // the column may change.
        for (int32_t r = hit; r >= 0 && tr < 0; --r)
            for (int32_t c = 0; c < ColCount(); ++c)
                if (!AllowedCell(c, r)) {
                    tr = r;
                    tc = c;
                    break;
                }
        if (tr < 0) return false;
    }
    RepaintCell(col_, row_);
    return NewSelection(tc, tr);
}

bool TVXGrid::GoPageDown(int32_t col, int32_t row) {
    int32_t bottom = -1;
    // The last row with a free cell, looked for no higher than the current one. If that is the
    // current row, the focus leaves the grid downwards.
    for (int32_t r = RowCount() - 1; r >= row_ && bottom < 0; --r)
        for (int32_t c = 0; c < ColCount(); ++c)
            if (!AllowedCell(c, r)) {
                bottom = r;
                break;
            }
    if (bottom == row_) {
        LastGridLeft() = this;
        return MoveFocusPageDown(this);
    }
    QWidget* container = PageContainer();
    if (!container) return false;
    const int32_t page = container->height() - 40;
    const QPoint centre =
        viewport()->mapTo(container, QPoint(0, (row - topRow_) * DefaultRowHeight + DefaultRowHeight / 2));
    bool above = false, below = false;
    int32_t hit = HitRow(centre.y() + page, container, &above, &below);
    int32_t tc = col, tr = -1;
    if (below) {
        // The page reaches past the last row, so the lowest free cell of the same column is taken.
        tr = RowCount() - 1;
        for (; tr >= 0 && AllowedCell(col, tr); --tr) {
        }
        if (tr < 0 || tr == row_) return false;
    } else if (!AllowedCell(col, hit)) {
        tr = hit;
    } else {
        for (int32_t r = hit; r < RowCount() && tr < 0; ++r)
            for (int32_t c = 0; c < ColCount(); ++c)
                if (!AllowedCell(c, r)) {
                    tr = r;
                    tc = c;
                    break;
                }
        if (tr < 0) return false;
    }
    RepaintCell(col_, row_);
    return NewSelection(tc, tr);
}

bool TVXGrid::GoHome() {
    return MoveFocusHome(this);
}

bool TVXGrid::GoEnd() {
    return MoveFocusEnd(this);
}

bool TVXGrid::SelectCellAtPosY(int32_t y, QWidget*) {
    // y is given in the coordinates of the grid's parent: 150 with the grid's top at 100 is 50
    // inside the grid.
    const int32_t target = y - geometry().top();
    int64_t best = INT32_MAX;
    int32_t bc = -1, br = -1;
    for (int32_t r = 0; r < RowCount(); ++r)
        for (int32_t c = 0; c < ColCount(); ++c) {
            if (AllowedCell(c, r)) continue;
            // Rows out of view lie on the row raster above or below.
            const int32_t top = (r - topRow_) * DefaultRowHeight;
            if (std::llabs(static_cast<int64_t>(top) - target) < best) {
                bc = c;
                br = r;
                best = std::llabs(static_cast<int64_t>(top) + DefaultRowHeight / 2 - target);
                break;
            }
        }
    // Every cell is blocked, or there are no rows; the position and the editor stay unchanged.
    if (br < 0) return false;
    RepaintCell(col_, row_);
    return NewSelection(bc, br);
}

// Searches from the current column to the right, so the column that FocusEntry has set beforehand
// limits the result; columns left of it are not tried.
bool TVXGrid::GetTopActiveCell(QPoint* cell) {
    for (int32_t r = 0; r < RowCount(); ++r)
        for (int32_t c = col_; c < ColCount(); ++c)
            if (!AllowedCell(c, r)) {
                *cell = QPoint(c, r);
                return true;
            }
    return false;
}

bool TVXGrid::GetBottomActiveCell(QPoint* cell) {
    for (int32_t r = RowCount() - 1; r >= 0; --r)
        for (int32_t c = col_; c < ColCount(); ++c)
            if (!AllowedCell(c, r)) {
                *cell = QPoint(c, r);
                return true;
            }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Painting

void TVXGrid::DrawCell(QPainter& p, int32_t col, int32_t row, const QRect& rect, bool focused) {
    // A handler takes over the whole painting of the cell, background included.
    if (OnDrawCell) {
        OnDrawCell(this, p, col, row, rect, focused);
        return;
    }
    p.fillRect(rect, VXColor(GetSystemColor(COLOR_BTNFACE)));
    // Until Loaded has resolved the patterns only the background is drawn.
    if (!columnsBuilt_) return;
    // The editor stands over this cell and shows the value itself.
    if (focused && editor_) return;
    p.setPen(Qt::black);
    const uint8_t state = CellState(col, row);
    if (state == 2) return;
    const bool enabled = state == 0;
    const QString text = Cell(col, row);
    const int32_t tag = PatternTag(col);
    QWidget* pw = ColumnObject(col);
    // Like the editor, the drawing has the size of the pattern control and not of the column, so
    // both cover the same area.
    QRect area = pw ? QRect(rect.topLeft(), pw->size()) : rect;
    const QColor editColor = VXColor(enabled ? Globals->InactiveColor : Globals->DisabledColor);
    const QColor checkColor = VXColor(enabled ? Globals->CheckCellColor : Globals->CheckCellDisabledColor);
    switch (tag) {
    case TAG_VX_STRINGEDIT:
    case TAG_VX_INTEDIT:
    case TAG_VX_DOUBLEEDIT:
        DrawEditCell(p, this, text, editColor, area, enabled, TVXWinControl::Of(pw)->Alignment);
        break;
    case TAG_VX_EXPEDIT: {
        const int32_t editWidth = static_cast<TVXExpEdit*>(pw)->GetEditWidth();
        area.setWidth(editWidth);
        const int semi = text.indexOf(';');
        const QString expr = semi < 0 ? text : text.left(semi);
        QString label = semi < 0 ? QString() : text.mid(semi + 1);
        if (!expr.isEmpty()) {
            const int pct = label.indexOf('%');
            // The first percent sign of the result text stands for the expression: with 50 and "%
            // pcs" the label reads "50 pcs".
            if (pct >= 0) label.replace(pct, 1, expr);
        }
        DrawEditCell(p, this, expr, editColor, area, enabled, almLeft);
        p.setPen(Qt::black);
        p.drawText(rect.left() + editWidth + 3, rect.top() + 3 + QFontMetrics(p.font()).ascent(), label);
        break;
    }
    case TAG_VX_BUTTON: {
        auto* b = static_cast<TVXButton*>(pw);
        QPixmap icon;
        if (b->Images) {
            int index = b->ImageIndex;
            // A button with a Reference takes its image number from the cell text, and 0 if that
            // is no number; otherwise it shows its own image.
            if (!b->Reference.isEmpty()) {
                bool ok = false;
                index = text.toInt(&ok);
                if (!ok) index = 0;
            }
            icon = b->Images->GetImage(index);
        }
        DrawButtonCell(p, this, 0, b->text(), area,
                       VXColor(enabled ? Globals->ButtonColor : Globals->ButtonCellDisabledColor), enabled,
                       icon.isNull() ? nullptr : &icon);
        break;
    }
    case TAG_VX_CHECKBOX:
        DrawCheckBoxCell(p, this, text == "1", static_cast<QAbstractButton*>(pw)->text(),
                         area.translated(1, 0), checkColor, enabled);
        break;
    case TAG_VX_RADIOBUTTONG:
        DrawRadioButtonCell(p, this, text == "1", static_cast<QAbstractButton*>(pw)->text(), area, checkColor,
                            enabled);
        break;
    case TAG_VX_SELECTION:
        DrawSelectionCell(p, this, text, editColor, area, enabled);
        break;
    case TAG_VX_COMBOBOX:
        DrawComboBoxCell(p, this, text, editColor, area, enabled);
        break;
    case TAG_VX_IMAGELIST: {
        auto* il = static_cast<TVXImageList*>(pw);
        // The image list reads its index through its Reference, which is set to the cell's path
        // just for this call. It must be restored, because the other rows compose their paths from
        // it.
        const QString saved = il->Reference;
        QString path;
        ComposeCellReference(path, col, row);
        il->Reference = path;
        const int32_t index = path.isEmpty() ? -1 : il->GetData();
        il->Reference = saved;
        // An index outside 0 to 254 leaves the cell blank.
        if (index >= 0 && index < 255) p.drawPixmap(rect.left() + 1, rect.top() + 1, il->GetImage(index));
        break;
    }
    default:
        p.drawText(rect.left() + 1, rect.top() + 1 + QFontMetrics(p.font()).ascent(), text);
        break;
    }
}
