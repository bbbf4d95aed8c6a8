/*
 * Builds the dialog for one comparable plot and recalculates its record while values are typed.
 * The edits are bound to record fields by Reference; a change handler writes derived fields into
 * DataObject, refreshes the affected edits with GetData and ends in ShowFigures or passes through
 * it for the two unbound labels. Calls made while data is loading leave the record alone. OK
 * checks the record and hands it to the list or copies it into the plot being changed; OwnsRecord
 * then tells FormClose whether the record still has to be deleted.
 */
#include "PorovPozemekPM2.h"

#include "FrameParts.h"
#include "Rounding.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXImageList.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXListView.h"
#include "VXMessageBox.h"
#include "VXRichText.h"
#include "VXString.h"
#include "VXStringEdit.h"
#include "VXValueEdit.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Returns a reference to the static pointer itself, so that the constructor can register the
// dialog and FormClose can clear it through the same function.
TFPorovPozemekPM2*& OpenDialog() {
    static TFPorovPozemekPM2* dialog = nullptr;
    return dialog;
}

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// -3 and NaN both become 0 and 12.5 stays 12.5, so a missing number cannot spread into the
// adjusted price.
double Clamped(double v) {
    return v > 0.0 ? v : 0.0; // NaN compares false
}

// The two button pictures: a tick for OK, a cross for cancel.
QPixmap ButtonPicture(bool ok) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(ok ? QColor(0, 130, 40) : QColor(190, 20, 20), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    if (ok) {
        painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    } else {
        painter.drawLine(QPointF(4, 4), QPointF(12, 12));
        painter.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    return p;
}

TVXLabel* Caption(QWidget* parent, TVXComponent* owner, const char* text, const char* hint = nullptr) {
    TVXLabel* l = FrameLabel(parent, owner, U(text));
    if (hint) l->setToolTip(U(hint));
    return l;
}

// notGiven lets the edit hold NaN as an empty value, which the price and area edits need; with
// decimals above zero their number is fixed as well.
TVXDoubleEdit* Number(QWidget* parent, TVXComponent* owner, const char* name, const char* item, int decimals,
                      bool notGiven, const char* hint = nullptr) {
    auto* e = new TVXDoubleEdit(parent, owner);
    e->setObjectName(name);
    e->Reference = item;
    e->SetDecimalPlaces(decimals);
    e->DecimalPlacesFixed = decimals > 0;
    e->allowedNaN = notGiven;
    e->setFixedWidth(110);
    if (hint) e->setToolTip(U(hint));
    return e;
}

// One row of the coefficient block: the edit's object name, the record field it is bound to, and
// the texts. The order of kCoefficients must match the array edits in the constructor, which
// stores the created controls by index.
struct TCoefficient {
    const char* name;
    const char* item;
    const char* caption;
    const char* labelHint;
    const char* editHint;
};

// Left column first, then the right one.
constexpr TCoefficient kCoefficients[] = {
    {"VXDoubleEdit1", "KRC", "Koeficient redukce pramene ceny:",
     "Zahrnuje vliv situace na trhu s nemovitostmi, typu vlastnictví, věrohodnosti zdroje.",
     "Rozpětí zpravidla 0,7 až 1,0"},
    {"VXDoubleEdit6", "KMP", "Koeficient velikosti pozemku:",
     "Zahrnuje vliv skutečnosti, že u pozemku s nižší výměrou je zpravidla o něco vzšší jednotková cena než "
     "u pozemku většího.",
     "Rozpětí zpravidla 0,8 až 1,2"},
    {"VXDoubleEdit7", "KPP", "Koeficient polohy pozemku:", "Zahrnuje vliv polohy konkrétního pozemku.",
     "Rozpětí zpravidla 0,8 až 1,9"},
    {"VXDoubleEdit8", "KDD", "Koeficient dopravní dostupnosti:",
     "Zahrnuje vliv přístupu k pozemku, možnosti parkování v blízkém okolí.", "Rozpětí zpravidla 0,8 až 1,3"},
    {"VXDoubleEdit9", "KIV", "Koeficient intenzity využití pozemku:",
     "Zahrnuje vliv možnosti ev. vyššího využití pozemku v souladu s územně plánovací dokumnetací.",
     "Rozpětí zpravidla 1,0 až 1,5"},
    {"VXDoubleEdit11", "KUV", "Názor odhadce:",
     "Zahrnuje vliv inženýrských sítí přivedených na pozemek resp. k pozemku s možností napojení.",
     "Rozpětí zpravidla 0,4 až 2,0"},
};

} // namespace

TFPorovPozemekPM2* TFPorovPozemekPM2::Open() {
    return OpenDialog();
}

TFPorovPozemekPM2::TFPorovPozemekPM2(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FPorovPozemekPM2");
    setWindowTitle(U("Srovnatelný pozemek"));
    // Registered at once, so Open() finds the dialog from here until FormClose. A later instance
    // would take the place over, which is why FormClose compares before clearing.
    OpenDialog() = this;
    auto* top = new QVBoxLayout(this);

    VXImageList1 = new TVXImageList(16, 16, this, this);
    VXImageList1->setObjectName("VXImageList1");
    // The order of the two Add calls gives the image indexes the buttons use below: 0 the tick, 1
    // the cross.
    VXImageList1->Add(ButtonPicture(true));
    VXImageList1->Add(ButtonPicture(false));

    auto* name = new QHBoxLayout();
    name->addWidget(Caption(this, this, "Název / Lokalita:"));
    VXStringEdit1 = new TVXStringEdit(this, this);
    VXStringEdit1->setObjectName("VXStringEdit1");
    VXStringEdit1->Reference = "Nazev";
    name->addWidget(VXStringEdit1, 1);
    top->addLayout(name);

    top->addWidget(Caption(this, this, "Popis pozemku, jeho zasíťování (zhodnocení kladů a záporů)"));
    VXRichText1 = new TVXRichText(this, this);
    VXRichText1->setObjectName("VXRichText1");
    VXRichText1->Reference = "Popis";
    VXRichText1->setMinimumHeight(90);
    top->addWidget(VXRichText1, 1);

    auto* grid = new QGridLayout();
    int row = 0;
    auto unit = [this](const char* text) { return Caption(this, this, text); };
    grid->addWidget(Caption(this, this, "Parcelní číslo:"), row, 0);
    VXStringEdit2 = new TVXStringEdit(this, this);
    VXStringEdit2->setObjectName("VXStringEdit2");
    VXStringEdit2->Reference = "PC";
    VXStringEdit2->setFixedWidth(110);
    grid->addWidget(VXStringEdit2, row, 1);
    grid->addWidget(Caption(this, this, "Výměra:"), row, 3);
    VXDoubleEdit3 = Number(this, this, "VXDoubleEdit3", "Vymera", 0, true);
    grid->addWidget(VXDoubleEdit3, row, 4);
    grid->addWidget(unit("m2"), row, 5);
    ++row;
    grid->addWidget(Caption(this, this, "Realizovaná cena:"), row, 0);
    VXDoubleEdit2 = Number(this, this, "VXDoubleEdit2", "Realiz_cena", 0, true);
    grid->addWidget(VXDoubleEdit2, row, 1);
    grid->addWidget(unit("Kč"), row, 2);
    grid->addWidget(Caption(this, this, "Jednotková realizovaná cena:"), row, 3);
    VXDoubleEdit4 = Number(this, this, "VXDoubleEdit4", "Realiz_jedn_cena", 2, false);
    grid->addWidget(VXDoubleEdit4, row, 4);
    grid->addWidget(unit("Kč/m2"), row, 5);
    ++row;
    TVXLabel* heading = Caption(this, this,
                                "Koeficienty vyjadřující předpokládaný cenový vztah mezi srovnávacím a "
                                "oceňovaným pozemkem");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(heading, row++, 0, 1, 6);
    auto* explain =
        new QLabel(U("Jeví-li se v daném kritériu oceňovaný pozemek cenově lepší než tento srovnatelný, "
                     "je koeficient větší než 1, jeví-li se horší, je menší než 1."),
                   this);
    explain->setWordWrap(true);
    grid->addWidget(explain, row++, 0, 1, 6);
    // Pointers to the member pointers, because the controls are not made until the loop below
    // fills them in.
    TVXDoubleEdit** edits[] = {&VXDoubleEdit1, &VXDoubleEdit6, &VXDoubleEdit7,
                               &VXDoubleEdit8, &VXDoubleEdit9, &VXDoubleEdit11};
    for (int i = 0; i < 6; ++i) {
        const TCoefficient& c = kCoefficients[i];
        // Three rows in two column blocks: i = 1 lands in row + 1, column 0, and i = 4 in the same
        // row, column 3.
        const int r = row + i % 3, col = i < 3 ? 0 : 3;
        grid->addWidget(Caption(this, this, c.caption, c.labelHint), r, col);
        *edits[i] = Number(this, this, c.name, c.item, 2, false, c.editHint);
        grid->addWidget(*edits[i], r, col + 1);
    }
    VXDoubleEdit1->SetMaxValue(1.0);
    row += 3;
    grid->addWidget(Caption(this, this, "Koeficient Kc:"), row, 0);
    // Has no Reference, so ShowFigures must set its text; the same holds for VXLabel11.
    VXLabel24 = new TVXLabel(this, this);
    VXLabel24->setObjectName("VXLabel24");
    grid->addWidget(VXLabel24, row, 1);
    grid->addWidget(Caption(this, this, "Upravená jednotková cena:"), row, 3);
    VXLabel11 = new TVXLabel(this, this);
    VXLabel11->setObjectName("VXLabel11");
    grid->addWidget(VXLabel11, row, 4);
    grid->addWidget(unit("Kč/m2"), row, 5);
    grid->setColumnMinimumWidth(2, 40);
    grid->setColumnStretch(6, 1);
    top->addLayout(grid);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    VXButton1 = new TVXButton(this, this);
    VXButton1->setObjectName("VXButton1");
    VXButton1->setText("OK");
    VXButton1->Images = VXImageList1;
    VXButton1->SetImageIndex(0);
    VXButton2 = new TVXButton(this, this);
    VXButton2->setObjectName("VXButton2");
    VXButton2->setText(U("Zrušit"));
    VXButton2->Images = VXImageList1;
    VXButton2->SetImageIndex(1);
    for (TVXButton* b : {VXButton1, VXButton2}) {
        b->setMinimumSize(90, 26);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);

    VXDoubleEdit2->OnChangeData = [this](TVXDoubleEdit*, double v, bool l) { VXDoubleEdit2ChangeData(v, l); };
    VXDoubleEdit3->OnChangeData = [this](TVXDoubleEdit*, double v, bool l) { VXDoubleEdit3ChangeData(v, l); };
    VXDoubleEdit4->OnChangeData = [this](TVXDoubleEdit*, double v, bool l) { VXDoubleEdit4ChangeData(v, l); };
    for (TVXDoubleEdit** e : edits)
        (*e)->OnChangeData = [this](TVXDoubleEdit*, double, bool l) { VXDoubleEdit1ChangeData(l); };
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    VXButton2->OnClick = [this](TVXButton*) { VXButton2Click(); };
    OnClose = [this](TVXForm*, TCloseAction&) { FormClose(); };
    Loaded();
    ShowFigures();
    resize(std::max(sizeHint().width(), 640), sizeHint().height());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Covers a dialog destroyed without being closed; after a normal close closed_ makes the second
// call do nothing more.
TFPorovPozemekPM2::~TFPorovPozemekPM2() {
    FormClose();
}

void TFPorovPozemekPM2::FormClose() {
    if (OpenDialog() == this) OpenDialog() = nullptr;
    if (closed_) return;
    closed_ = true;
    if (OwnsRecord) {
        // The dialog lets go of the record before it is deleted, so that no bound control is left
        // with freed memory; the local pointer keeps the address across SetDataObject.
        TVXDataObject* record = DataObject;
        SetDataObject(nullptr, nullptr);
        delete record;
        OwnsRecord = false;
    }
}

// The two figures in the user's number format (the library's label prints a point).
void TFPorovPozemekPM2::ShowFigures() {
    auto text = [this](const char* item) {
        const double v = DataObject ? DataObject->GetDouble(item) : NaN_Double();
        return std::isnan(v) ? QString() : VXFormatNumber(v, 2, true);
    };
    VXLabel24->SetText(text("Kp"));
    VXLabel11->SetText(text("Uprav_jedn_cena"));
}

// Rounds the unit price first and then multiplies: 625.004 with a "Kp" of 0.9 gives 625.00 * 0.9 =
// 562.5. Negative or missing factors count as 0.
void TFPorovPozemekPM2::UpdateAdjusted(double unitPrice) {
    if (!DataObject) return;
    DataObject->SetDouble("Uprav_jedn_cena",
                          RoundTo2(Clamped(unitPrice)) * Clamped(DataObject->GetDouble("Kp")));
    ShowFigures();
}

// A price of 500000 for an area of 800 gives a unit price of 625. Without a positive area or with
// a missing price the old unit price stays, which also avoids dividing by zero.
void TFPorovPozemekPM2::VXDoubleEdit2ChangeData(double price, bool onLoad) {
    if (onLoad || !DataObject) return;
    const double area = DataObject->GetDouble("Vymera");
    if (std::isnan(price) || std::isnan(area) || !(area > 0.0)) return;
    const double u = RoundTo2(price / area);
    DataObject->SetDouble("Realiz_jedn_cena", u);
    VXDoubleEdit4->GetData();
    UpdateAdjusted(u);
}

// The counterpart of the price handler: the area comes from the argument and the price from the
// record, and the same conditions leave the unit price untouched.
void TFPorovPozemekPM2::VXDoubleEdit3ChangeData(double area, bool onLoad) {
    if (onLoad || !DataObject) return;
    const double price = DataObject->GetDouble("Realiz_cena");
    if (std::isnan(price) || std::isnan(area) || !(area > 0.0)) return;
    const double u = RoundTo2(price / area);
    DataObject->SetDouble("Realiz_jedn_cena", u);
    VXDoubleEdit4->GetData();
    UpdateAdjusted(u);
}

// Works against the flow of the two handlers above: with 500000 and 800 stored, typing 650 sets
// the adjusted price from 650 and empties price and area, whose edits were made to accept NaN.
void TFPorovPozemekPM2::VXDoubleEdit4ChangeData(double unitPrice, bool onLoad) {
    if (onLoad || !DataObject) return;
    UpdateAdjusted(unitPrice);
    // The typed unit price replaces the price and area it was derived from.
    DataObject->SetDouble("Realiz_cena", NaN_Double());
    DataObject->SetDouble("Vymera", NaN_Double());
    VXDoubleEdit2->GetData();
    VXDoubleEdit3->GetData();
}

// 0.9 and 1.1 with four coefficients of 1 give 0.99, and a unit price of 625 becomes 618.75. One
// missing coefficient makes the whole product NaN, which fails the test k > 0 and is stored as 0.
void TFPorovPozemekPM2::VXDoubleEdit1ChangeData(bool onLoad) {
    if (onLoad || !DataObject) return;
    double k = 1.0;
    for (const char* item : {"KRC", "KMP", "KPP", "KDD", "KIV", "KUV"})
        k *= DataObject->GetDouble(item);
    if (!(k > 0.0)) k = 0.0;
    DataObject->SetDouble("Kp", k);
    DataObject->SetDouble("Uprav_jedn_cena", RoundTo2(DataObject->GetDouble("Realiz_jedn_cena") * k));
    ShowFigures();
}

// The checks run in a fixed order and the first failure is shown, leaving the dialog open. The
// number tests are written as !(x > 0) so that NaN is refused along with zero and negative
// numbers.
void TFPorovPozemekPM2::VXButton1Click() {
    if (!DataObject) return;
    const TVXString prefix =
        PlotToChange ? "Nelze upravit porovnávací pozemek. "_vx : "Nelze přidat porovnávací pozemek. "_vx;
    const char* rule = nullptr;
    if (DataObject->GetString("Nazev").IsEmpty())
        rule = "Musí být zadána položka Název / Lokalita.";
    else if (!(DataObject->GetDouble("Realiz_jedn_cena") > 0.0))
        rule = "Musí být zadána jednotková realizovaná cena";
    else if (!(DataObject->GetDouble("Kp") > 0.0))
        rule = "Musí být zadán koeficient prodejnosti.";
    if (rule) {
        VXMessageBox(prefix + Utf8ToVX(rule), "Chyba"_vx, MB_OK | MB_ICONSTOP);
        return;
    }
    if (PlotToChange) {
        // The plot gets the values and the dialog keeps its own copy, so OwnsRecord stays true and
        // FormClose deletes that copy.
        PlotToChange->Assign(DataObject);
    } else if (TargetList) {
        auto* record = dynamic_cast<TVXDataClassObject*>(DataObject);
        if (!record) return;
        // From here the list holds the record; without clearing OwnsRecord, FormClose would delete
        // it under the list. A record of another class does not get this far, and the dialog stays
        // open.
        TargetList->Insert(record);
        OwnsRecord = false;
    } else {
        return;
    }
    if (ListControl) ListControl->GetData();
    EndModal(mrOk);
}

// Writes nothing back: OwnsRecord is still true, so FormClose deletes the record with the typed
// values, at the latest from the destructor.
void TFPorovPozemekPM2::VXButton2Click() {
    CloseNow();
}
