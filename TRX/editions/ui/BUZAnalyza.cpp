/*
 * Shows and edits the rents of a building in six lists, one for each kind of space, with the mean
 * unit rent under each list and a commentary on a second page. An edit in a sheet goes through
 * that sheet's handler to KindChanged, which first derives the row's other rent figures and then
 * stores and shows the new mean. Deleting a line renews only the mean. One index, the kind's
 * position on the page, ties together the table of kinds, the handler tables, the sheets and the
 * edits, so their orders must agree.
 */
#include "BUZAnalyza.h"

#include "Rounding.h"
#include "TextEditorFrame.h"
#include "VXBasic.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXForm.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXSheet.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr uint16_t kCommentContext = 407;
constexpr double kTwelfth = 1.0 / 12.0;

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// One kind of space: its heading, the object names of its sheet and edit, the data list the sheet
// shows, and the data item that receives the mean.
struct TKind {
    const char* label;
    const char* sheet;
    const char* list;
    const char* edit;
    const char* usual;
};
// The order is that of the page, not of the control numbers: index 0 is VXSheet3 with
// VXDoubleEdit16. Moving an entry means moving it in the handler tables, in the constructor's
// assignments and in the numbers the handlers pass as well.
const TKind kKindsTable[TFBUZAnalyza::kKinds] = {
    {"Výnosy z obytných prostor:", "VXSheet3", "Vynosy obytne", "VXDoubleEdit16", "Obvykle najemne obytne"},
    {"Výnosy z kancelářských prostor:", "VXSheet1", "Vynosy kancelar", "VXDoubleEdit1",
     "Obvykle najemne kancelar"},
    {"Výnosy ze skladovacích prostor:", "VXSheet2", "Vynosy sklady", "VXDoubleEdit2",
     "Obvykle najemne sklady"},
    {"Výnosy z provozních prostor:", "VXSheet4", "Vynosy provoz", "VXDoubleEdit3", "Obvykle najemne provoz"},
    {"Výnosy z výrobních prostor:", "VXSheet5", "Vynosy vyroba", "VXDoubleEdit4", "Obvykle najemne vyroba"},
    {"Výnosy z ostatních prostor:", "VXSheet6", "Vynosy ostatni", "VXDoubleEdit5", "Obvykle najemne ostatni"},
};

// Column positions as the sheets report them. They must follow the order of the AddColumn calls in
// the constructor, or an edit would recompute from the wrong figure.
enum : int32_t { kNazev, kVymera, kNajem, kHodnota, kJCena };

// The item name serves both as the data reference and as the column's name. The width given is a
// minimum, and allowNaN decides whether the cell may be left without a value.
void AddColumn(TVXSheet* sheet, const char* item, const char* caption, int width, bool number,
               bool allowNaN) {
    TGridColumn* c = sheet->Columns.Add();
    c->Reference = U(item);
    c->Name = c->Reference;
    c->Caption = U(caption);
    c->ColumnType = gctEdit;
    // At least as wide as its caption, so that the units of the header are read whole.
    const int fit = QFontMetrics(sheet->HeaderFont).horizontalAdvance(c->Caption) + 10;
    c->SetWidth(std::max(width, fit));
    c->AllowedNaN = allowNaN;
    if (number) {
        c->ContentAlignment = taRightJustify;
        c->DblDecimalPlaces = 2;
        c->DblDecimalPlacesFixed = true;
        // Areas and rents are never negative.
        VXNonNegativeColumn(c);
    }
}

// NaN marks a figure that was not given; 0 counts as given.
bool Given(double v) {
    return !is_NaN(v);
}

// Gives null for a missing list, a row outside it or an item that is not a data object. The range
// is checked before the narrowing cast, which would turn -1 into 65535.
TVXDataObject* RowOf(TVXList* list, int32_t row) {
    if (!list || row < 0 || static_cast<uint32_t>(row) >= list->Count()) return nullptr;
    return dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(row)));
}

} // namespace

// Keeps the edited figure and derives the others from it. With an area of 50, a unit rent of 2400
// gives 120000 a year and 10000 a month; entering 10000 a month leads back to the same year and
// unit rent. Editing the name changes nothing. The sheet may be null, and then only the data are
// updated.
void RecomputeRentRow(TVXSheet* sheet, TVXList* list, int32_t row, int32_t column) {
    TVXDataObject* r = RowOf(list, row);
    if (!r) return;
    // The value is stored before the cell is repainted, so that the repainted cell can show the
    // new one.
    auto put = [&](const char* item, int32_t col, double value, bool repaint = true) {
        r->SetDouble(item, value);
        if (sheet && repaint) sheet->ClearAndRepaintCell(col, row);
    };
    // These are the values before any change below. Where a step needs the new yearly rent, it
    // reads "Hodnota" from the row again.
    const double vymera = r->GetDouble("Vymera");
    const double jcena = r->GetDouble("JCena");
    const double najem = r->GetDouble("Najem");
    const double hodnota = r->GetDouble("Hodnota");
    // Guards the divisions: an area of 0 or one not given has no unit rent.
    const bool area = Given(vymera) && vymera > 0;
    switch (column) {
    case kVymera:
    case kJCena:
        // An area of 0 passes this check and gives a rent of 0. If either figure is missing, the
        // rents already in the row stay as they are.
        if (!Given(vymera) || !Given(jcena)) return;
        put("Hodnota", kHodnota, RoundTo2(jcena * vymera));
        // The month comes from the rounded year: 3 m2 at 100.333 make 300.999, stored as 301.00,
        // and a twelfth of that is 25.08.
        put("Najem", kNajem, RoundTo2(r->GetDouble("Hodnota") * kTwelfth));
        break;
    case kNajem:
        if (!Given(najem)) return;
        put("Hodnota", kHodnota, RoundTo2(najem * 12));
        // The unit rent is stored unrounded: 1000 a month on 35 m2 is 12000 / 35 = 342.857...
        // Without a usable area it becomes NaN, which keeps the row out of the mean.
        if (area)
            put("JCena", kJCena, r->GetDouble("Hodnota") / vymera);
        else
            put("JCena", kJCena, NaN_Double(), false);
        break;
    case kHodnota:
        if (!Given(hodnota)) return;
        if (area)
            put("JCena", kJCena, hodnota / vymera);
        else
            put("JCena", kJCena, NaN_Double(), false);
        // Not rounded here, unlike after a change of area or unit rent: 100000 a year is stored as
        // 8333.333... a month.
        put("Najem", kNajem, hodnota * kTwelfth);
        break;
    default:
        break;
    }
}

// A plain mean over the rows, not weighted by area: 2400 and 3000 give 2700 whatever the areas
// are. A unit rent of 0 does count, so 2400 and 0 give 1200.
double AverageUnitRent(TVXList* list) {
    double sum = 0.0;
    uint32_t given = 0;
    for (uint32_t i = 0; list && i < list->Count(); ++i) {
        TVXDataObject* r = RowOf(list, static_cast<int32_t>(i));
        if (!r) continue;
        const double v = r->GetDouble("JCena");
        // A row still being filled in (no unit rent yet) does not pull the mean down.
        if (!Given(v)) continue;
        sum += v;
        ++given;
    }
    // With no list, no rows or no unit rent given the result is 0, not NaN.
    return given ? sum / given : 0.0;
}

namespace {
using TChanged = void (TFBUZAnalyza::*)(int32_t, int32_t);
using TDeleted = void (TFBUZAnalyza::*)();
// The sheets' handlers in the page's order.
const TChanged kChanged[TFBUZAnalyza::kKinds] = {
    &TFBUZAnalyza::VXSheet3DataChanged, &TFBUZAnalyza::VXSheet1DataChanged,
    &TFBUZAnalyza::VXSheet2DataChanged, &TFBUZAnalyza::VXSheet4DataChanged,
    &TFBUZAnalyza::VXSheet5DataChanged, &TFBUZAnalyza::VXSheet6DataChanged};
// Must keep the order of kChanged; otherwise deleting a line would renew the mean of another kind.
const TDeleted kDeleted[TFBUZAnalyza::kKinds] = {
    &TFBUZAnalyza::VXSheet3LineDeleted, &TFBUZAnalyza::VXSheet1LineDeleted,
    &TFBUZAnalyza::VXSheet2LineDeleted, &TFBUZAnalyza::VXSheet4LineDeleted,
    &TFBUZAnalyza::VXSheet5LineDeleted, &TFBUZAnalyza::VXSheet6LineDeleted};
} // namespace

// Controls get a Qt parent for their place on the page and this frame as their owner. The handlers
// are connected after the columns exist, and FinishLoading runs last, when all controls and
// references are in place.
TFBUZAnalyza::TFBUZAnalyza(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FBUZAnalyza");
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new TVXPageControl(this, this);
    PageControl1->setObjectName("PageControl1");
    top->addWidget(PageControl1);

    ScrollBox1 = new QScrollArea(PageControl1);
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(ScrollBox1);
    content->setObjectName("ScrollContent");
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(6, 6, 6, 6);
    stack->setSpacing(3);
    // Each turn adds one kind: heading, sheet, then the line with its mean.
    for (int k = 0; k < kKinds; ++k) {
        const TKind& kind = kKindsTable[k];
        auto* label = new TVXLabel(content, this);
        label->SetText(U(kind.label));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        stack->addWidget(label);

        auto* sheet = new TVXSheet(content, this);
        sheet->setObjectName(kind.sheet);
        sheet->Reference = U(kind.list);
        // These five calls fix the column numbers 0 to 4 that RecomputeRentRow relies on.
        AddColumn(sheet, "Nazev", "Název (popis)", 300, false, false);
        AddColumn(sheet, "Vymera", "Plocha [m2]", 100, true, true);
        AddColumn(sheet, "Najem", "Nájem [Kč/měsíc]", 100, true, true);
        AddColumn(sheet, "Hodnota", "Nájemné [Kč/rok]", 100, true, false);
        AddColumn(sheet, "JCena", "Nájem [Kč/(m2*rok)]", 100, true, true);
        // The sheet sizes itself; its holder passes that size on to the layout.
        auto* holder = new QWidget(content);
        sheet->setParent(holder);
        sheet->move(0, 0);
        sheet->OnResize = [holder](TVXSheet* s) { holder->setFixedSize(s->width(), s->height() + 4); };
        // Sets the starting size, since the handler above acts only when the sheet reports a
        // resize.
        holder->setFixedSize(sheet->size());
        stack->addWidget(holder);
        Sheets[k] = sheet;

        auto* row = new QHBoxLayout;
        auto* caption = new TVXLabel(content, this);
        caption->SetText(U("Obvyklé tržní nájemné:"));
        row->addWidget(caption);
        auto* edit = new TVXDoubleEdit(content, this);
        edit->setObjectName(kind.edit);
        edit->Reference = U(kind.usual);
        edit->SetDecimalPlaces(2);
        edit->setFixedWidth(100);
        // The mean is a computed result, so the user cannot type into it; UpdateUsualRent fills
        // it.
        edit->setEnabled(false);
        row->addWidget(edit);
        auto* unit = new TVXLabel(content, this);
        unit->SetText(U("Kč/(m2*rok)"));
        row->addWidget(unit);
        row->addStretch(1);
        stack->addLayout(row);
        UsualRents[k] = edit;
        // A separator goes between kinds, with none after the last.
        if (k + 1 < kKinds) {
            auto* line = new QFrame(content);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            stack->addWidget(line);
        }
        // k is captured by value because the handler runs long after the loop has ended.
        sheet->OnDataChanged = [this, k](TVXSheet*, int32_t r, int32_t c, const QString&) {
            (this->*kChanged[k])(r, c);
        };
        sheet->OnLineDeleted = [this, k](TVXSheet*, int32_t, TVXBasic*) { (this->*kDeleted[k])(); };
    }
    // Takes up the spare height, so that the lists stay together at the top.
    stack->addStretch(1);
    ScrollBox1->setWidget(content);
    PageControl1->AddPage(ScrollBox1, U("Seznamy výnosů"));
    // The named members point to the same controls as the arrays; they are not further sheets.
    VXSheet3 = Sheets[0];
    VXSheet1 = Sheets[1];
    VXSheet2 = Sheets[2];
    VXSheet4 = Sheets[3];
    VXSheet5 = Sheets[4];
    VXSheet6 = Sheets[5];
    VXDoubleEdit16 = UsualRents[0];
    VXDoubleEdit1 = UsualRents[1];
    VXDoubleEdit2 = UsualRents[2];
    VXDoubleEdit3 = UsualRents[3];
    VXDoubleEdit4 = UsualRents[4];
    VXDoubleEdit5 = UsualRents[5];

    auto* popis = new QWidget(PageControl1);
    popis->setObjectName("PopisPage");
    auto* popisLayout = new QVBoxLayout(popis);
    popisLayout->setContentsMargins(0, 0, 0, 0);
    FTextEditorFrame1 = new TFTextEditorFrame(this, popis);
    FTextEditorFrame1->setObjectName("FTextEditorFrame1");
    FTextEditorFrame1->VXRichText1->Reference = "Komentar analyza";
    FTextEditorFrame1->VXRichText1->DataObjectType = dotBasic;
    FTextEditorFrame1->VXRichText1->OnGetContext = &FTextEditorFrame1VXRichText1GetContext;
    // Loading the default text needs this frame's editor, hence the lambda; the context handler
    // above uses no frame and is assigned directly.
    FTextEditorFrame1->VXRichText1->OnSetDefaultText = [this](TVXRichText* sender) {
        FTextEditorFrame1VXRichText1SetDefaultText(sender);
    };
    popisLayout->addWidget(FTextEditorFrame1);
    FTextEditorFrame1->show();
    PageControl1->AddPage(popis, U("Popis"));
    resize(780, 560);
    FinishLoading();
}

// The row comes first, because the mean reads the "JCena" that the recomputation may just have
// changed. A sheet without a bound list is harmless to both steps: no row is found and the mean is
// 0.
void TFBUZAnalyza::KindChanged(int kind, int32_t row, int32_t column) {
    TVXSheet* sheet = Sheets[kind];
    RecomputeRentRow(sheet, sheet->BoundList(), row, column);
    UpdateUsualRent(kind);
}

// Without a data object there is nowhere to store the mean, so nothing happens. Otherwise GetData
// must follow SetDouble, or the edit would read the former value.
void TFBUZAnalyza::UpdateUsualRent(int kind) {
    TVXDataObject* d = DataObject;
    if (!d) return;
    // Stored as computed; the edit only shows it.
    d->SetDouble(kKindsTable[kind].usual, AverageUnitRent(Sheets[kind]->BoundList()));
    UsualRents[kind]->GetData();
}

// The numbers passed by these handlers are positions on the page, which differ from those in the
// sheets' names.
void TFBUZAnalyza::VXSheet3DataChanged(int32_t row, int32_t column) {
    KindChanged(0, row, column);
}
void TFBUZAnalyza::VXSheet1DataChanged(int32_t row, int32_t column) {
    KindChanged(1, row, column);
}
void TFBUZAnalyza::VXSheet2DataChanged(int32_t row, int32_t column) {
    KindChanged(2, row, column);
}
void TFBUZAnalyza::VXSheet4DataChanged(int32_t row, int32_t column) {
    KindChanged(3, row, column);
}
void TFBUZAnalyza::VXSheet5DataChanged(int32_t row, int32_t column) {
    KindChanged(4, row, column);
}
void TFBUZAnalyza::VXSheet6DataChanged(int32_t row, int32_t column) {
    KindChanged(5, row, column);
}
// The remaining rows do not depend on the deleted one, so only the mean is renewed; after the last
// row it falls to 0.
void TFBUZAnalyza::VXSheet3LineDeleted() {
    UpdateUsualRent(0);
}
void TFBUZAnalyza::VXSheet1LineDeleted() {
    UpdateUsualRent(1);
}
void TFBUZAnalyza::VXSheet2LineDeleted() {
    UpdateUsualRent(2);
}
void TFBUZAnalyza::VXSheet4LineDeleted() {
    UpdateUsualRent(3);
}
void TFBUZAnalyza::VXSheet5LineDeleted() {
    UpdateUsualRent(4);
}
void TFBUZAnalyza::VXSheet6LineDeleted() {
    UpdateUsualRent(5);
}

// The context goes back through the reference parameter; the sender is not needed, as the answer
// is the same each time.
void TFBUZAnalyza::FTextEditorFrame1VXRichText1GetContext(TVXRichText*, uint16_t& context) {
    context = kCommentContext;
}

void TFBUZAnalyza::FTextEditorFrame1VXRichText1SetDefaultText(TVXRichText* sender) {
    TFTextEditorFrame::LoadDefaultText(FTextEditorFrame1, sender);
}

// The caller receives the general frame type and needs no knowledge of this class. A non-null
// parent deletes the frame with its other Qt children.
TVXFrame* CreateRentAnalysisFrame(TVXForm* owner, QWidget* parent) {
    auto* frame = new TFBUZAnalyza(owner, parent);
    frame->setParent(parent);
    return frame;
}
