/*
 * Converts between a table's distances from the text edges, in twips, and the per cent and
 * alignment the user edits, and runs the form around that conversion. CreateForm measures the text
 * width, reads the table at the caret through TableSpan and shows it by PercentShown and
 * AlignmentShown. On OK the way runs back: SpanFor turns the two controls into distances and
 * SetTableSpan writes them to the table's format. A new table is inserted first and then takes the
 * same path. Both directions use the TextWidth stored in the form, so CreateForm has to fill it
 * before the form runs.
 */
#include "VXTableDlg.h"

#include "RichFormat.h"
#include "RichText.h"
#include "VXButton.h"
#include "VXComboBox.h"
#include "VXDoubleEdit.h"
#include "VXIntEdit.h"
#include "VXMessageBox.h"
#include "VXUpDown.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTextCursor>
#include <QTextTable>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace VXDlg;
using RichFormat::PixelsToTwips;
using RichFormat::TwipsToPixels;

namespace {

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A text that is not a whole number counts as fallback.
int64_t IntOr(const QString& text, int64_t fallback) {
    bool ok = false;
    // Empty text and "2,5" both leave ok false and so give the fallback; blanks around the digits
    // do no harm.
    const qlonglong v = text.trimmed().toLongLong(&ok);
    return ok ? v : fallback;
}

// On a landscape page the lines run along PaperHeight, so the two paper sizes swap roles. Margins
// wider than the paper give 0, not a negative width, and PercentShown has a case for that 0.
int32_t TextWidthOf(TVXRichText* rich) {
    const TRichPageLayout& p = rich->Editor().Document().Page;
    const int32_t paper = p.Landscape ? p.PaperHeight : p.PaperWidth;
    return std::max<int32_t>(paper - p.MarginLeft - p.MarginRight, 0);
}

} // namespace

namespace VXTable {

double PercentShown(int32_t w, int32_t l, int32_t r) {
    if (w <= 0) return 100;
    const double x = double(w - l - r) / w * 100;
    // Rounds at the first decimal: w 9000 with l 1000 and r 0 gives 88.88…, times ten plus a half
    // is 889.3…, floored 889, shown 88.9.
    return std::floor(x * 10 + 0.5) * 0.1;
}

// The order of the tests matters. A table over the full width has l and r both 0 and must read as
// left, so l is tested before l == r. Two unequal distances, neither of them 0, match no choice
// and also fall to 0.
int AlignmentShown(int32_t l, int32_t r) {
    if (l == 0) return 0;
    if (l == r) return 1;
    if (r == 0) return 2;
    return 0;
}

// The width left free goes to the side away from the alignment, or half to each. With w 9000 and
// 50 per cent, 4500 is free: centred gives 2250 and 2250, right gives 4500 and 0. Both halves are
// cut to whole twips in the same way, so an odd remainder still leaves them equal and
// AlignmentShown finds the table centred. More than 100 per cent makes the distances negative.
TVXTableSpan SpanFor(int32_t w, double percent, int alignment) {
    const double free = w - 0.01 * percent * w;
    switch (alignment) {
    case 1:
        return {int32_t(free / 2), int32_t(free / 2)};
    case 2:
        return {int32_t(free), 0};
    default:
        return {0, int32_t(free)};
    }
}

// Two limits hold together: the column count alone, and the number of cells. 10 columns by 10001
// rows make 100010 cells and are refused.
bool SizeAllowed(int64_t columns, int64_t rows) {
    return columns >= 1 && rows >= 1 && columns <= RichFormat::kMaxTableColumns && columns * rows <= 100000;
}

// The width is the table's fixed width, or the sum of its fixed column widths, or the rest of w.
TVXTableSpan TableSpan(const QTextTable* table, int32_t w) {
    const QTextTableFormat f = table->format();
    const int32_t l = f.intProperty(RichFormat::TableLeft);
    // Stays in force when neither the table nor its columns give a usable width: the table then
    // fills the rest of the line and its right distance is 0.
    int32_t width = w - l;
    if (f.width().type() == QTextLength::FixedLength) {
        width = PixelsToTwips(f.width().rawValue());
    } else if (f.width().type() == QTextLength::PercentageLength) {
        width = int32_t(w * f.width().rawValue() / 100);
    } else {
        // One column without a fixed width makes the sum meaningless, so the widths are added up
        // only when all are fixed.
        const QList<QTextLength> cols = f.columnWidthConstraints();
        if (!cols.isEmpty() && std::all_of(cols.begin(), cols.end(), [](const QTextLength& c) {
                return c.type() == QTextLength::FixedLength;
            })) {
            double px = 0;
            for (const QTextLength& c : cols)
                px += c.rawValue();
            width = PixelsToTwips(px);
        }
    }
    // A table reaching beyond the text width gets 0 on the right. With w 9000, l 1000 and a width
    // of 7000 the result is 1000 on each side, which reads as centred.
    return {l, std::max<int32_t>(w - l - width, 0)};
}

void SetTableSpan(QTextTable* table, int32_t w, TVXTableSpan span) {
    QTextTableFormat f = table->format();
    // At least one twip a column, so the width stays positive even when the distances use up the
    // whole of w.
    const int32_t width = std::max<int32_t>(w - span.Left - span.Right, table->columns());
    const int32_t gap = f.intProperty(RichFormat::TableGap);
    // A left distance of 0 is stored as a missing property, which intProperty in TableSpan reads
    // back as 0.
    if (span.Left)
        f.setProperty(RichFormat::TableLeft, span.Left);
    else
        f.clearProperty(RichFormat::TableLeft);
    f.setLeftMargin(TwipsToPixels(std::clamp<int32_t>(span.Left + gap, 0, 31680)));
    // The left margin alone places the table. A centred or right alignment of Qt's own would shift
    // it a second time.
    f.setAlignment(Qt::AlignLeft);
    f.setWidth(QTextLength(QTextLength::FixedLength, TwipsToPixels(width)));
    // The columns keep their shares of the new width; the file keeps the cell edges.
    QList<QTextLength> cols = f.columnWidthConstraints();
    // Only fixed widths count in the sum. If it stays 0, the loop below gives each column an equal
    // part. Columns of 100 and 300 pixels on a new width of 200 become 50 and 150.
    double old = 0;
    for (const QTextLength& c : cols)
        old += c.type() == QTextLength::FixedLength ? c.rawValue() : 0;
    QList<QTextLength> scaled;
    for (int c = 0; c < table->columns(); ++c) {
        const double share = old > 0 && c < cols.size() && cols[c].type() == QTextLength::FixedLength
                                 ? cols[c].rawValue() / old
                                 : 1.0 / table->columns();
        scaled.append(QTextLength(QTextLength::FixedLength, TwipsToPixels(width) * share));
    }
    f.setColumnWidthConstraints(scaled);
    // f is a copy, so nothing reaches the document until this call.
    table->setFormat(f);
}

} // namespace VXTable

TFTableDlg::TFTableDlg(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FTableDlg");
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    top->addLayout(g);
    // Takes the member pointers by reference and sets them, so the same steps build the columns
    // and the rows pair. The range holds for each edit alone; the limit on both together is tested
    // in Ok.
    auto intEdit = [this](const char* name, TVXIntEdit*& edit, TVXUpDown*& up) {
        edit = new TVXIntEdit(this);
        edit->setObjectName(name);
        edit->SetIntType(itInt32);
        edit->SetMinValue(1);
        edit->SetMaxValue(65535);
        edit->setMinimumWidth(70);
        up = new TVXUpDown(this);
        up->setObjectName(QString::fromLatin1(name) + "UpDown");
        up->SetAssociate(edit);
        up->setFixedSize(16, edit->sizeHint().height());
    };
    auto pair = [](QWidget* a, QWidget* b, QLabel* unit = nullptr) {
        auto* h = new QHBoxLayout;
        h->setSpacing(0);
        h->addWidget(a);
        h->addWidget(b);
        if (unit) h->addWidget(unit);
        h->addStretch();
        return h;
    };
    intEdit("ColumnsEdit", ColumnsEdit, ColumnsUpDown);
    intEdit("RowsEdit", RowsEdit, RowsUpDown);
    g->addWidget(new QLabel(Q("Počet sloupců:")), 0, 0);
    g->addLayout(pair(ColumnsEdit, ColumnsUpDown), 0, 1);
    g->addWidget(new QLabel(Q("Počet řádků:")), 1, 0);
    g->addLayout(pair(RowsEdit, RowsUpDown), 1, 1);
    g->addWidget(new QLabel(Q("Zarovnání:")), 2, 0);
    AlignmentBox = new TVXComboBox(this);
    AlignmentBox->setObjectName("AlignmentBox");
    g->addWidget(AlignmentBox, 2, 1);
    g->addWidget(new QLabel(Q("Šířka:")), 3, 0);
    WidthEdit = new TVXDoubleEdit(this);
    WidthEdit->setObjectName("WidthEdit");
    // One decimal, the same precision that PercentShown rounds to.
    WidthEdit->DecimalPlaces = 1;
    WidthEdit->allowedNaN = true;
    WidthEdit->setMinimumWidth(70);
    WidthUpDown = new TVXUpDown(this);
    WidthUpDown->setObjectName("WidthEditUpDown");
    WidthUpDown->SetStep(1);
    WidthUpDown->SetAssociate(WidthEdit);
    WidthUpDown->setFixedSize(16, WidthEdit->sizeHint().height());
    g->addLayout(pair(WidthEdit, WidthUpDown, new QLabel(" %")), 3, 1);

    VXDlg::AddOkCancelRow(this, top, "OkButton", [this] { Ok(); }, [this] { EndModal(mrCancel); });
}

// Inserts the table if there was none, then sets width and alignment for new and existing tables
// alike. A refused size returns before anything is changed and leaves the form open for another
// try.
void TFTableDlg::Ok() {
    QTextCursor& c = RichText->Editor().Cursor();
    if (NewTable) {
        const int64_t cols = IntOr(ColumnsEdit->text(), 1), rows = IntOr(RowsEdit->text(), 1);
        if (!VXTable::SizeAllowed(cols, rows)) {
            VXMessageBox("Tabulka je příliš velká."_vx, "Upozornění!"_vx, MB_OK | MB_ICONWARNING);
            return;
        }
        RichText->NewTable(QString(), int32_t(cols), int32_t(rows), TextWidth);
    }
    // c refers to the editor's own cursor, so this finds the table just inserted if the insertion
    // left the caret in it, or else the one the caret was in from the start.
    QTextTable* table = c.currentTable();
    if (table) {
        const double p = EditNumberOr(WidthEdit, 100);
        VXTable::SetTableSpan(table, TextWidth, VXTable::SpanFor(TextWidth, p, AlignmentBox->currentIndex()));
    }
    RichText->update();
    EndModal(mrOk);
}

bool TVXTableDlg::Execute() {
    return CreateForm() && VXDlg::ExecuteForm(form_);
}

bool TVXTableDlg::CreateForm() {
    if (!RichText) return false;
    // A form from an earlier call is replaced. deleteLater leaves it alive until control is back
    // in the event loop, so its pending events still find it.
    if (form_) form_->deleteLater();
    form_ = new TFTableDlg(RichText->window());
    TFTableDlg* f = form_;
    f->RichText = RichText;
    // The order gives the indices that AlignmentShown returns and SpanFor expects, and the strings
    // must be in the box before SetCurSel below.
    for (const char* a : {"Vlevo", "Na střed", "Vpravo"})
        f->AlignmentBox->AddString(Q(a));
    f->TextWidth = TextWidthOf(RichText);
    QTextTable* table = RichText->Editor().Cursor().currentTable();
    f->NewTable = !table;
    int alignment = 0;
    if (table) {
        f->setWindowTitle(Q("Vlastnosti tabulky"));
        f->ColumnsEdit->setText(QString::number(table->columns()));
        f->RowsEdit->setText(QString::number(table->rows()));
        const TVXTableSpan s = VXTable::TableSpan(table, f->TextWidth);
        f->WidthEdit->setText(
            f->WidthEdit->FormatValue(VXTable::PercentShown(f->TextWidth, s.Left, s.Right)));
        alignment = VXTable::AlignmentShown(s.Left, s.Right);
    } else {
        f->setWindowTitle(Q("Nová tabulka"));
        f->ColumnsEdit->setText("5");
        f->RowsEdit->setText("2");
        f->WidthEdit->setText(f->WidthEdit->FormatValue(100));
    }
    // The size of an existing table is for information only: Ok reads these edits just for a new
    // table.
    for (QWidget* w :
         std::initializer_list<QWidget*>{f->ColumnsEdit, f->ColumnsUpDown, f->RowsEdit, f->RowsUpDown})
        w->setEnabled(!table);
    f->AlignmentBox->SetCurSel(alignment);
    f->adjustSize();
    return true;
}
