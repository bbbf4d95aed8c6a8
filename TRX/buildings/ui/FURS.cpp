/*
 * Shows one price database as a tree of indicators, with up to six quantities and unit prices, the
 * indices, an adjusted unit price and the element shares of the one picked. A tree pick replaces
 * the form's record, then the totals, the quantity rows and the status bar are renewed from it.
 * RecalcTotals must run before UpdateStatusBar, which prints the sums kept in the window rather
 * than the record's shares. Editing an index or the secondary costs recomputes only the adjusted
 * price. ShowUrsDatabase reuses the window held by UrsWindow, or else creates one, sets it up and
 * shows it.
 */
#include "FURS.h"

#include "CostValueRecords.h"
#include "ThuAdjust.h"
#include "VXAppStatus.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXException.h"
#include "VXLabel.h"
#include "VXMemo.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "VXStatusBar.h"
#include "VXTreeView.h"

#include <QGridLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

const char* const kQuestion = "Nemovitost byla přidána do seznamu porovnatelných nemovitostí.\n"
                              "Chcete přidat další nemovitost ze seznamu URS Praha?";

} // namespace

// Destroying the window nulls this pointer by itself, so a closed and deleted window is never
// handed out.
QPointer<TFURS>& UrsWindow() {
    static QPointer<TFURS> window;
    return window;
}

TFURS::TFURS(QWidget* parent) : TFThuWindow(parent, "FURS", "Databáze dat THU - ÚRS Praha", kQuestion) {
    UrsWindow() = this;
    VXTreeViewObjekty = new TVXTreeView(TreeHost, this);
    VXTreeViewObjekty->setObjectName("VXTreeViewObjekty");

    // Made without a parent; it holds the description memo and is passed to Finish at the end of
    // the constructor.
    auto* above = new QWidget;
    auto* aboveLayout = new QVBoxLayout(above);
    aboveLayout->setContentsMargins(0, 0, 0, 0);
    VXMemo1 = new TVXMemo(above, this);
    VXMemo1->setObjectName("VXMemo1");
    VXMemo1->SetAutoWrap(true);
    VXMemo1->setFixedHeight(56);
    aboveLayout->addWidget(VXMemo1);

    auto* g = new QGridLayout(TabSheet1);
    g->setContentsMargins(8, 8, 8, 8);
    // Each pass builds one row for element i of the record's arrays. For i = 2 the edits are bound
    // to "MN.#2" and "JC.#2" and the two labels are named VXLabel6 and VXLabel19. The references
    // carry the row number, so they are set after AmountEdit, which gets none.
    for (int i = 0; i < 6; ++i) {
        const QString n = QString::number(i);
        VXLabelMN[i] = CaptionLabel(TabSheet1, this, "Množství:");
        VXLabelMN[i]->setObjectName("VXLabelMN" + n);
        VXDoubleEditMN[i] = AmountEdit(TabSheet1, this, "VXDoubleEditMN" + n, nullptr, 2);
        VXDoubleEditMN[i]->Reference = "MN.#" + n;
        VXLabelUnit[i] = CaptionLabel(TabSheet1, this, "");
        VXLabelUnit[i]->setObjectName("VXLabel" + QString::number(4 + i));
        VXDoubleEditJC[i] = AmountEdit(TabSheet1, this, "VXDoubleEditJC" + n, nullptr, 2, true);
        VXDoubleEditJC[i]->Reference = "JC.#" + n;
        VXLabelPriceUnit[i] = CaptionLabel(TabSheet1, this, "");
        VXLabelPriceUnit[i]->setObjectName("VXLabel" + QString::number(17 + i));
        VXLabelUnit[i]->setMinimumWidth(50);
        VXLabelPriceUnit[i]->setMinimumWidth(80);
        g->addWidget(VXLabelMN[i], i, 0);
        g->addWidget(VXDoubleEditMN[i], i, 1);
        g->addWidget(VXLabelUnit[i], i, 2);
        g->addWidget(VXDoubleEditJC[i], i, 3);
        g->addWidget(VXLabelPriceUnit[i], i, 4);
    }
    // Starts below the six quantity rows. Row 6 becomes a 10-pixel gap, the five lines take rows 7
    // to 11, and row 12 absorbs the spare height.
    int row = 6;
    auto line = [&](const char* caption, TVXDoubleEdit* edit, QWidget* after) {
        g->addWidget(CaptionLabel(TabSheet1, this, caption), row, 0);
        g->addWidget(edit, row, 1);
        if (after) g->addWidget(after, row, 2);
        ++row;
    };
    VXDoubleEditCIndex = AmountEdit(TabSheet1, this, "VXDoubleEditCIndex", "C INDEX", 3);
    VXDoubleEditPIndex = AmountEdit(TabSheet1, this, "VXDoubleEditPIndex", "P INDEX", 3);
    VXDoubleEditVRN = AmountEdit(TabSheet1, this, "VXDoubleEditVRN", "VRN", 2);
    VXDoubleEditVaha = AmountEdit(TabSheet1, this, "VXDoubleEditVaha", "VAHA", 2);
    VXDoubleEditUCena = AmountEdit(TabSheet1, this, "VXDoubleEditUCena", "U CENA", 2);
    VXLabel24 = CaptionLabel(TabSheet1, this, "", "VXLabel24");
    VXLabel24->setMinimumWidth(80);
    g->setRowMinimumHeight(row++, 10);
    line("Cenový index:", VXDoubleEditCIndex, nullptr);
    line("Index polohy:", VXDoubleEditPIndex, nullptr);
    line("Vedlejší rozpočtové náklady:", VXDoubleEditVRN, CaptionLabel(TabSheet1, this, "%"));
    line("Váha:", VXDoubleEditVaha, nullptr);
    line("Upravená jednotková cena:", VXDoubleEditUCena, VXLabel24);
    g->setColumnStretch(5, 1);
    g->setRowStretch(row, 1);
    PageControl1->AddPage(TabSheet1, U("Jednotkové ceny"));
    PageControl1->AddPage(TabSheet2, U("Objemové podíly"));

    // These three edits are the inputs whose change triggers a new adjusted price; the weight
    // "VAHA" is left out and does not affect it here.
    for (TVXDoubleEdit* e : {VXDoubleEditCIndex, VXDoubleEditPIndex, VXDoubleEditVRN})
        e->OnChangeData = [this](TVXDoubleEdit*, double, bool onLoad) { IndexChangeData(onLoad); };

    // UpdateStatusBar addresses the panels by position: 0 the level title, 1 the sum of shares, 2
    // the total price.
    VXStatusBar1->AddPanel(260);
    VXStatusBar1->AddPanel(260);
    VXStatusBar1->AddPanel(260);
    Finish(VXTreeViewObjekty, above);
}

TFURS::~TFURS() {
    // The test keeps a newer window registered if this one is destroyed after that one was
    // constructed.
    if (UrsWindow() == this) UrsWindow() = nullptr;
    if (VXLBasedApplication) VXLBasedApplication->DeletePopupWnd(this);
}

bool TFURS::LevelExists(uint8_t level) const {
    const UrsPriceDatabase* db = UrsDatabase();
    // The level is an index into the list, so the highest valid one is size - 1.
    return db && level < db->levels.size();
}

TThuSelTable TFURS::LevelTable() const {
    return UrsLevelItems(UrsDatabase());
}

TThuSelTable TFURS::TreeTable(uint8_t level) const {
    return UrsIndicatorTree(UrsDatabase(), level);
}

void TFURS::Setup(int8_t mode, TVXList* target, int32_t select) {
    SetupCommon(mode, target);
    // The sums are taken from the record SetupCommon leaves, and must be ready before the status
    // bar prints them.
    RecalcTotals();
    UpdateQuantityRows();
    UpdateStatusBar();
    // Selection comes last, when the window already shows a consistent record. 0 is a valid
    // indicator; only negative values select none.
    if (select >= 0) SelectNode(select);
}

void TFURS::TreeChange(int32_t data) {
    // -1 changes nothing: record, description and totals stay.
    if (data == -1) return;
    const UrsPriceDatabase* db = UrsDatabase();
    // A level or indicator the database no longer holds, or an unreadable detail, gives none.
    std::unique_ptr<TVXDataObject> looked(db ? UrsItemToData(db, Record()->GetByte("ROCNIK"), data)
                                             : nullptr);
    // The unique_ptr keeps ownership, so the looked-up record is freed when this method returns.
    // From here on the code reads Record(), never the looked-up object.
    TakeRecord(looked.get());
    // The memo is given no Reference in this class, so its text is copied from the record by hand.
    VXMemo1->SetText(VXToQString(Record()->GetString("POPIS")));
    RecalcTotals();
    UpdateQuantityRows();
    UpdateStatusBar();
}

// Captions, units and the level title depend on the level and are renewed; the totals are not, and
// keep the sums last computed.
void TFURS::LevelChanged() {
    UpdateQuantityRows();
    UpdateStatusBar();
}

void TFURS::UpdateQuantityRows() {
    TVXDataObject* r = Record();
    const UrsPriceDatabase* db = UrsDatabase();
    if (!r) return;
    const uint8_t level = r->GetByte("ROCNIK");
    for (int i = 0; i < 6; ++i) {
        const auto e = uint16_t(i);
        // A quantity counts as present from 0.001 in absolute value: 0.01, the smallest step of
        // the two-decimal edit, shows the row, 0.0004 hides it, and -0.5 still shows it.
        const bool shown = std::fabs(r->GetDouble("MN.%", e)) >= 0.001;
        // The list type is spelled out because labels and edits share only a base class, from
        // which the compiler could not deduce it.
        for (QWidget* w : std::initializer_list<QWidget*>{VXLabelMN[i], VXDoubleEditMN[i], VXLabelUnit[i],
                                                          VXDoubleEditJC[i], VXLabelPriceUnit[i]})
            w->setVisible(shown);
        // A hidden row keeps its former texts and figures; they are renewed once its quantity
        // makes it visible again.
        if (!shown) continue;
        // The unit code is looked up per row and level, so the same code can give other texts on
        // another level. Without the database the labels keep what they had.
        const uint8_t code = r->GetByte("MJ.%", e);
        if (db) {
            VXLabelMN[i]->SetText(VXToQString(UrsQuantityCaption(db, level, code)));
            VXLabelUnit[i]->SetText(VXToQString(UrsUnitText(db, level, code)));
            VXLabelPriceUnit[i]->SetText(VXToQString(UrsPriceUnitText(db, level, code)));
        }
        // The adjusted price belongs to the first quantity: it borrows that row's price unit, so
        // the label is copied only after row 0 got its text. The price is recomputed in the record
        // first, then read into the edit.
        if (i == 0) {
            VXLabel24->SetText(VXLabelPriceUnit[0]->text());
            UrsUpdateAdjustedPrice(r);
            VXDoubleEditUCena->GetData();
        }
        VXDoubleEditMN[i]->GetData();
        VXDoubleEditJC[i]->GetData();
    }
}

void TFURS::IndexChangeData(bool onLoad) {
    // Loading a record also reports changes; those are skipped so that filling the edits does not
    // start a recalculation for each of them.
    if (onLoad || !Record()) return;
    UrsUpdateAdjustedPrice(Record());
    VXDoubleEditUCena->GetData();
}

void TFURS::RecalcTotals() {
    TVXDataObject* r = Record();
    if (!r) return;
    // Summed as doubles, since 32-bit prices could overflow their own type: two of 3,000,000,000
    // already make 6,000,000,000. The members are set only after the loop, and without a record
    // they keep their former values.
    double shares = 0.0, prices = 0.0;
    for (uint16_t j = 0; j < kThuElementCount; ++j) {
        shares += r->GetDouble("OP.%", j);
        prices += r->GetDword("PC.%", j);
    }
    sumShares_ = shares;
    totalPrice_ = prices;
}

// With a database open this needs a record, whose level gives the title; without one the first
// panel is emptied.
void TFURS::UpdateStatusBar() {
    const QLocale locale;
    const UrsPriceDatabase* db = UrsDatabase();
    VXStatusBar1->SetPanelText(0,
                               db ? VXToQString(UrsLevelTitle(db, Record()->GetByte("ROCNIK"))) : QString());
    VXStatusBar1->SetPanelText(1,
                               U(" Součet objemových podílů: ") + locale.toString(sumShares_, 'g', 5) + " %");
    // Precision 0 rounds the total to whole currency units for display; the kept figure is
    // unchanged.
    VXStatusBar1->SetPanelText(2, U(" Celková cena: ") + locale.toCurrencyString(totalPrice_, QString(), 0));
}

QString TFURS::PriceCell(uint32_t price) const {
    // Prices appear as whole numbers with the default locale's digit grouping and no decimals.
    return QLocale().toString(price);
}

TFURS* CreateUrsWindow(QWidget* parent) {
    UrsPriceDatabase* db = UrsDatabase();
    if (!db) return nullptr;
    TVXDataObject* record = UrsItemToData(db, kThuLastLevel, -1);
    // The last level's first detail unreadable: the window still gets a record of its own.
    if (!record) record = new TVXDataClassObject(DC_THU_ITEM());
    // The record has to be set before the window is constructed, as it is meant for the next form
    // made.
    SetNextFormData(record, nullptr);
    auto* window = new TFURS(parent);
    if (VXLBasedApplication) {
        VXLBasedApplication->InsertPopupWnd(window);
        VXLBasedApplication->ChangeActiveWnd(window);
    }
    return window;
}

TFURS* ShowUrsDatabase(QWidget* parent) {
    try {
        if (!UrsDatabase()) return nullptr;
        // A window already open keeps its mode, target and selected indicator; only a new one goes
        // through Setup.
        if (TFURS* open = UrsWindow()) {
            open->show();
            open->raise();
            open->activateWindow();
            return open;
        }
        TFURS* window = CreateUrsWindow(parent);
        // Mode 0 without a target list and with no indicator selected. Setup precedes show, so the
        // window first appears with its rows and status bar filled.
        window->Setup(0, nullptr, -1);
        window->show();
        return window;
    } catch (const EVXException& e) {
        // The try block covers opening the database as well as building the window, so a read
        // error in either ends in this message and a null result.
        VXMessageBox(e.Message(), "Chyba"_vx, MB_OK | MB_ICONSTOP);
        return nullptr;
    }
}
