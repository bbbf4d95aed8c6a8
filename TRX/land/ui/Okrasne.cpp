/*
 * Lists the ornamental species of a decree in three sortable columns and ends the dialog with the
 * position of the chosen one. FillList sorts a vector of row indexes, never the constant table,
 * and stores each position in its list line. Double click, Enter and the Ok button all lead to
 * VXListView1DblClick, which turns the position into the modal result. OkrasnyDruh maps a position
 * back to a species through the same vector. That vector and the sort column are shared by all
 * openings, so a later sort changes what a kept position means.
 */
#include "Okrasne.h"

#include "ControlVyhlaska.h"
#include "LandTables.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXImageList.h"
#include "VXListView.h"
#include "VXScrollBox.h"
#include "VXString.h"
#include "VXWinControl.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <map>
#include <numeric>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The tick of the "Ok" button.
QPixmap OkPicture() {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF tick[] = {{3, 8.5}, {6.5, 12}, {13, 4}};
    painter.drawPolyline(tick, 3);
    return p;
}

// Gives a negative, zero or positive result like str_cmp. Any key other than 0 and 1 compares the
// categories.
int CompareDruhy(const TOkrasnyDruhRow& a, const TOkrasnyDruhRow& b, uint8_t key) {
    switch (key) {
    case 0:
        return str_cmp(a.Czech, b.Czech);
    case 1:
        return str_cmp(a.Latin, b.Latin);
    default:
        return a.Category < b.Category ? -1 : a.Category > b.Category ? 1 : 0;
    }
}

} // namespace

uint8_t& OkrasneSortColumn() {
    static uint8_t column = 0;
    return column;
}

std::vector<uint32_t>& OkrasneOrder(const TDecreeTable<TOkrasnyDruhRow>& table) {
    // Keyed by the address of the row array, so each table keeps its own order. A std::map leaves
    // the returned references valid when further tables are added.
    static std::map<const TOkrasnyDruhRow*, std::vector<uint32_t>> orders;
    std::vector<uint32_t>& order = orders[table.Rows];
    // On first use the sizes differ and a table of three rows starts as 0, 1, 2; afterwards the
    // order of the last sort is kept.
    if (order.size() != table.Count) {
        order.resize(table.Count);
        std::iota(order.begin(), order.end(), 0u);
    }
    return order;
}

void SwapOkrasneDruhy(std::vector<uint32_t>& order, size_t a, size_t b) {
    std::swap(order[a], order[b]);
}

void SortOkrasneDruhy(const TDecreeTable<TOkrasnyDruhRow>& table, std::vector<uint32_t>& order, uint8_t key) {
    // Also guards the subtraction below, since size() - 1 would wrap around for an empty order.
    if (order.size() < 2) return;
    auto greater = [&](size_t i) {
        return CompareDruhy(table.Rows[order[i]], table.Rows[order[i + 1]], key) > 0;
    };
    // A shaker sort: only strictly greater neighbours are swapped, so equal keys keep their order.
    size_t low = 0;
    size_t high = order.size() - 1;
    // A forward pass carries the largest key to high and a backward pass the smallest to low, so
    // each bound moves in by one; a pass without a swap proves the rest sorted. Keys 3, 1, 2
    // become 1, 2, 3 in the first forward pass, and the backward pass then ends the loop.
    while (low < high) {
        bool swapped = false;
        for (size_t i = low; i < high; ++i)
            if (greater(i)) {
                SwapOkrasneDruhy(order, i, i + 1);
                swapped = true;
            }
        if (!swapped) break;
        --high;
        swapped = false;
        for (size_t i = high; i > low; --i)
            if (greater(i - 1)) {
                SwapOkrasneDruhy(order, i - 1, i);
                swapped = true;
            }
        if (!swapped) break;
        ++low;
    }
}

const TOkrasnyDruhRow* OkrasnyDruh(const TDecreeTable<TOkrasnyDruhRow>& table, int64_t index) {
    // The index is signed so that a result without a choice is refused too: NoChoice - FirstRow is
    // 2 - 8 = -6 and gives null.
    if (!table.Rows || index < 0 || index >= int64_t(table.Count)) return nullptr;
    const std::vector<uint32_t>& order = OkrasneOrder(table);
    return &table.Rows[order[static_cast<size_t>(index)]];
}

TFOkrasne::TFOkrasne(QWidget* parent, TVXComponent* owner) : TVXDialogForm(parent, owner) {
    setObjectName("FOkrasne");
    setWindowTitle(U("Specifikace druhů a kultivarů okrasných dřevin"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    VXImageList1 = new TVXImageList(16, 16, this, this);
    VXImageList1->setObjectName("VXImageList1");
    VXImageList1->hide();
    VXImageList1->Add(OkPicture());

    VXListView1 = new TVXListView(this, this);
    VXListView1->setObjectName("VXListView1");
    VXSetReportLook(VXListView1);
    VXListView1->setColumnCount(3);
    VXListView1->setHeaderLabels({U("Český název"), U("Latinský název"), U("Kategorie")});
    for (int c = 0; c < 3; ++c)
        VXListView1->setColumnWidth(c, 200);
    VXListView1->header()->setSectionsClickable(true);
    connect(VXListView1->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { VXListView1ColumnClick(c); });
    // Key presses reach the list itself but mouse events reach its viewport, so the filter has to
    // watch both.
    VXListView1->installEventFilter(this);
    VXListView1->viewport()->installEventFilter(this);
    column->addWidget(VXListView1, 1);

    VXPanel1 = new TVXPanel(this, this);
    VXPanel1->setObjectName("VXPanel1");
    auto* bottom = new QHBoxLayout(VXPanel1);
    bottom->setContentsMargins(6, 6, 6, 6);
    bottom->addStretch(1);
    VXButton1 = new TVXButton(VXPanel1, this);
    VXButton1->setObjectName("VXButton1");
    VXButton1->setText(U("Ok"));
    VXButton1->Images = VXImageList1;
    VXButton1->SetImageIndex(0);
    VXButton1->setMinimumWidth(90);
    VXButton1->OnClick = [this](TVXButton*) { VXListView1DblClick(); };
    bottom->addWidget(VXButton1);
    column->addWidget(VXPanel1);
    resize(640, 420);
    Loaded();
}

void TFOkrasne::FillList() {
    const VyhlaskaCode decree = GetControlVyhlaska(parentWidget());
    FillList(OkrasneDruhy(decree), decree);
}

void TFOkrasne::FillList(const TDecreeTable<TOkrasnyDruhRow>& table, VyhlaskaCode decree) {
    // Kept by address so that a click on a header can refill the list; the table must therefore
    // outlive the dialog.
    table_ = &table;
    decree_ = decree;
    VXListView1->setUpdatesEnabled(false);
    VXListView1->clear();
    std::vector<uint32_t>& order = OkrasneOrder(table);
    // Starts from the order left by the previous sort, so sorting by Latin name and then by
    // category leaves the Latin order within each category.
    SortOkrasneDruhy(table, order, OkrasneSortColumn());
    const TSelItems categories = OkrasneItems(decree);
    for (size_t i = 0; i < order.size(); ++i) {
        const TOkrasnyDruhRow& row = table.Rows[order[i]];
        auto* item = new QTreeWidgetItem(VXListView1);
        // Stores the position in the order, not the table's row. With the order 4, 0, 2 the first
        // line shows table row 4 but carries 0.
        item->setData(0, VXLineIndexRole, static_cast<int>(i));
        item->setText(0, VXToQString(TVXString(row.Czech)));
        item->setText(1, VXToQString(TVXString(row.Latin)));
        // The short text is preferred to the caption; an unknown category leaves the cell empty.
        const SelItem* category = FindSelItem(row.Category, categories.Items());
        if (category) {
            const char* text = category->shortText ? category->shortText : category->caption;
            if (text) item->setText(2, VXToQString(TVXString(text)));
        }
    }
    VXListView1->setUpdatesEnabled(true);
}

void TFOkrasne::VXListView1ColumnClick(int column) {
    // A click before the first fill has no table to sort. The sort is ascending, and a second
    // click on the same column does not reverse it.
    if (column < 0 || column > 2 || !table_) return;
    OkrasneSortColumn() = static_cast<uint8_t>(column);
    VXListView1->clearSelection();
    FillList(*table_, decree_);
}

void TFOkrasne::VXListView1DblClick() {
    const QList<QTreeWidgetItem*> selected = VXListView1->selectedItems();
    if (selected.isEmpty())
        EndModal(NoChoice);
    else
        EndModal(TVXListView::LineIndex(selected.front()) + FirstRow);
}

void TFOkrasne::VXListView1KeyDown(int key) {
    if (key == 13) VXListView1DblClick();
}

bool TFOkrasne::eventFilter(QObject* watched, QEvent* event) {
    if (watched == VXListView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both Enter keys are passed on as 13 and consumed, so that neither the list nor the
        // dialog acts on them again.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            VXListView1KeyDown(13);
            return true;
        }
    } else if (watched == VXListView1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The list's own double click would open a record; here it chooses the line under the mouse.
        QTreeWidgetItem* line = VXListView1->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // Below the last line there is nothing to choose, yet the double click is still consumed.
        if (line) {
            VXListView1->setCurrentItem(line);
            line->setSelected(true);
            VXListView1DblClick();
        }
        return true;
    }
    return TVXDialogForm::eventFilter(watched, event);
}
