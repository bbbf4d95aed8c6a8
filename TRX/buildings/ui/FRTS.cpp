/*
 * Shows one price database as a tree of records, with ten material variants, prices and element
 * shares for the record picked. Nearly everything works on the form's record: a tree pick replaces
 * it through TakeRecord, and UpdateVariants then derives the options and unit texts from it.
 * Picking an option lets RtsApplyVariant change that record, after which the dependent edits and
 * the grid read it again. The record must be handed over before the constructor runs, and Setup
 * follows before the window is shown. RtsWindow keeps the open window so that the command reuses
 * it.
 */
#include "FRTS.h"

#include "CostValueRecords.h"
#include "ThuAdjust.h"
#include "VXAppStatus.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXException.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXLabel.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "VXTreeView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <memory>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

const char* const kQuestion = "Nemovitost byla přidána do seznamu porovnatelných nemovitostí.\n"
                              "Chcete přidat další nemovitost ze seznamu RTS Brno?";

} // namespace

// The pointer clears itself when the window is destroyed, so callers can test it for null at any
// time. Being a local static, it exists from the first call on.
QPointer<TFRTS>& RtsWindow() {
    static QPointer<TFRTS> window;
    return window;
}

TFRTS::TFRTS(QWidget* parent) : TFThuWindow(parent, "FRTS", "Databáze dat THU - RTS Brno", kQuestion) {
    RtsWindow() = this;
    VXTV = new TVXTreeView(TreeHost, this);
    VXTV->setObjectName("VXTV");

    VXGroupBox1 = new TVXGroupBox(nullptr, this);
    VXGroupBox1->setObjectName("VXGroupBox1");
    VXGroupBox1->setTitle(U("Konstrukční materiálová charakteristika"));
    VXGroupBox1->Reference = "KMCH";
    VXGroupBox1->IntType = TVXGroupBox::itByte;
    auto* options = new QGridLayout(VXGroupBox1);
    // Options fill the grid downwards in two columns of five: k = 7 lands in row 2, column 1.
    // Index is the variant number that UpdateVariants passes to RtsValue, so it must stay equal to
    // the array position, while the object names count from 1.
    for (int k = 0; k < 10; ++k) {
        auto* b = new TVXRadioButton(VXGroupBox1, this);
        b->setObjectName("VXRadioButton" + QString::number(k + 1));
        b->Index = k;
        b->SetText(k == 9 ? U("Neuvedeno") : U("Nepoužito"));
        VXRadioButton[k] = b;
        options->addWidget(b, k % 5, k / 5);
    }
    // Assigned before the first UpdateVariants; loads are told apart from user picks by onLoad.
    VXGroupBox1->OnChangeData = [this](TVXGroupBox*, int32_t v, bool onLoad) {
        VXGroupBox1ChangeData(v, onLoad);
    };

    auto* g = new QGridLayout(TabSheet1);
    g->setContentsMargins(8, 8, 8, 8);
    VXDoubleEditJC = AmountEdit(TabSheet1, this, "VXDoubleEditJC", "JC.#0", 2, true);
    VXDoubleEditUCena = AmountEdit(TabSheet1, this, "VXDoubleEditUCena", "U CENA", 2, true);
    VXDoubleEditKoeficient = AmountEdit(TabSheet1, this, "VXDoubleEditKoeficient", "KOEFICIENT", 4, false);
    VXDoubleEditVRN = AmountEdit(TabSheet1, this, "VXDoubleEditVRN", "VRN", 2, false);
    VXDoubleEditVaha = AmountEdit(TabSheet1, this, "VXDoubleEditVaha", "VAHA", 2, false);
    VXLabel4 = CaptionLabel(TabSheet1, this, "");
    VXLabel4->setObjectName("VXLabel4");
    VXLabel6 = CaptionLabel(TabSheet1, this, "");
    VXLabel6->setObjectName("VXLabel6");
    VXLabel4->setMinimumWidth(80);
    VXLabel6->setMinimumWidth(80);
    int row = 0;
    // Captures row by reference, so each call takes the next grid row. The five calls below use
    // rows 0 to 4 and leave row at 5, which then takes the spare height.
    auto line = [&](const char* caption, TVXDoubleEdit* edit, QWidget* after) {
        g->addWidget(CaptionLabel(TabSheet1, this, caption), row, 0);
        g->addWidget(edit, row, 1);
        if (after) g->addWidget(after, row, 2);
        ++row;
    };
    line("Jednotková cena:", VXDoubleEditJC, VXLabel4);
    line("Upravená jednotková cena:", VXDoubleEditUCena, VXLabel6);
    line("Koeficient úpravy ceny:", VXDoubleEditKoeficient, nullptr);
    line("Vedlejší rozpočtové náklady:", VXDoubleEditVRN, CaptionLabel(TabSheet1, this, "%"));
    line("Váha:", VXDoubleEditVaha, nullptr);
    g->setColumnStretch(3, 1);
    g->setRowStretch(row, 1);

    // The grid's column captions.
    auto* captions = new QWidget(TabSheet2);
    auto* c = new QHBoxLayout(captions);
    c->setContentsMargins(2, 0, 0, 0);
    auto* name = CaptionLabel(captions, this, "Název konstrukce:");
    // The caption widths are taken from the grid once, here, so the headings line up with the
    // column widths set by then. The second heading spans columns 1 and 2.
    name->setFixedWidth(VXGrid1->ColWidth(0));
    auto* share = CaptionLabel(captions, this, "Obj. podíl:");
    share->setFixedWidth(VXGrid1->ColWidth(1) + VXGrid1->ColWidth(2));
    c->addWidget(name);
    c->addWidget(share);
    c->addWidget(CaptionLabel(captions, this, "Cena:"));
    c->addStretch(1);
    // The cast relies on TabSheet2 having a QVBoxLayout; index 0 puts the captions above what the
    // layout already holds.
    static_cast<QVBoxLayout*>(TabSheet2->layout())->insertWidget(0, captions);

    PageControl1->AddPage(TabSheet1, U("Jednotková cena"));
    PageControl1->AddPage(TabSheet2, U("Objemové podíly"));
    // The variants come last because UpdateVariants writes to the radio buttons and the two unit
    // labels, which must all exist by then.
    Finish(VXTV, VXGroupBox1);
    UpdateVariants();
}

TFRTS::~TFRTS() {
    // Clears the slot only if it still names this window, so a window constructed later is not
    // forgotten when an older one goes.
    if (RtsWindow() == this) RtsWindow() = nullptr;
    if (VXLBasedApplication) VXLBasedApplication->DeletePopupWnd(this);
}

bool TFRTS::LevelExists(uint8_t level) const {
    const RtsPriceDatabase* db = RtsDatabase();
    // Levels are counted from 0: with four levels, 3 exists and 4 does not. Without the database
    // no level does.
    return db && level < db->levels.size();
}

TThuSelTable TFRTS::LevelTable() const {
    return RtsLevelItems(RtsDatabase());
}

TThuSelTable TFRTS::TreeTable(uint8_t level) const {
    return RtsItems(RtsDatabase(), level);
}

// SetupCommon goes first, as the options must reflect the record and level it leaves behind.
void TFRTS::Setup(int8_t mode, TVXList* target) {
    SetupCommon(mode, target);
    UpdateVariants();
}

void TFRTS::TreeChange(int32_t data) {
    // -1 leaves the record and the options as they are.
    if (data == -1) return;
    const RtsPriceDatabase* db = RtsDatabase();
    // A record the database does not hold gives none; the record then starts anew.
    std::unique_ptr<TVXDataObject> looked(db && data >= 0 && data < 0xFFFF
                                              ? RtsItemToData(db, Record()->GetByte("ROCNIK"), uint16_t(data))
                                              : nullptr);
    TakeRecord(looked.get());
    UpdateVariants();
}

void TFRTS::UpdateVariants() {
    TVXDataObject* r = Record();
    const RtsPriceDatabase* db = RtsDatabase();
    if (!r) return;
    const uint8_t level = r->GetByte("ROCNIK");
    const uint32_t stored = r->GetDword("INDEX");
    // Anything above 0xFFFE becomes 0xFFFF instead of being cut to 16 bits: a stored 70000 would
    // otherwise address item 4464.
    const uint16_t index = stored > 0xFFFEu ? uint16_t(0xFFFF) : uint16_t(stored);
    const auto captions = RtsVariantCaptions(db, level, index);
    for (int k = 0; k < 9; ++k) {
        const char* caption = db ? captions[k] : nullptr;
        // An option can be picked only if it has a non-empty caption and a price other than zero.
        // The rest are disabled and read "Nepoužito", also when there is no database.
        const bool on = caption && *caption && db && RtsValue(db, level, index, uint8_t(k)) != 0;
        VXRadioButton[k]->setEnabled(on);
        VXRadioButton[k]->SetText(on ? VXToQString(TVXString(caption)) : U("Nepoužito"));
    }
    // The tenth option has no caption in the database, so it keeps the constructor's "Neuvedeno"
    // and its price alone decides whether it is enabled.
    VXRadioButton[9]->setEnabled(db && RtsValue(db, level, index, 9) != 0);
    // Both price labels show the unit of element 0, as the record's unit price and its adjusted
    // form share it.
    const QString unit = VXToQString(TVXString(RtsPriceUnitText(r->GetByte("MJ.%", 0))));
    VXLabel4->SetText(unit);
    VXLabel6->SetText(unit);
}

void TFRTS::VXGroupBox1ChangeData(int32_t, bool onLoad) {
    // While a record is being loaded its values are taken as stored; applying the variant then
    // would overwrite them.
    if (onLoad || !Record()) return;
    // The picked number is not passed on: the variant is applied from the record alone. The
    // controls below show the old figures until they read the record again.
    RtsApplyVariant(RtsDatabase(), Record());
    VXDoubleEditJC->GetData();
    VXDoubleEditUCena->GetData();
    VXGrid1->GetData();
}

QString TFRTS::PriceCell(uint32_t price) const {
    // Shows whole prices with two decimals in the default locale, so 1234 reads "1,234.00" in an
    // English one.
    return QLocale().toString(double(price), 'f', 2);
}

TFRTS* CreateRtsWindow(QWidget* parent) {
    RtsPriceDatabase* db = RtsDatabase();
    if (!db) return nullptr;
    TVXDataObject* record = RtsItemToData(db, kThuLastLevel, 0xFFFF);
    // A last level without records: the window still gets a record of its own.
    if (!record) record = new TVXDataClassObject(DC_THU_ITEM());
    // Must come before the construction, because the constructor already reads the record through
    // UpdateVariants.
    SetNextFormData(record, nullptr);
    auto* window = new TFRTS(parent);
    if (VXLBasedApplication) {
        VXLBasedApplication->InsertPopupWnd(window);
        VXLBasedApplication->ChangeActiveWnd(window);
    }
    return window;
}

TFRTS* ShowRtsDatabase(QWidget* parent) {
    try {
        if (!RtsDatabase()) return nullptr;
        // An open window is only brought forward, without a new Setup, so its mode, target and
        // record stay as they are.
        if (TFRTS* open = RtsWindow()) {
            open->show();
            open->raise();
            open->activateWindow();
            return open;
        }
        // The creation gives null only without a database, which is ruled out above, hence no
        // second test.
        TFRTS* window = CreateRtsWindow(parent);
        window->Setup(0, nullptr);
        window->show();
        return window;
    } catch (const EVXException& e) {
        // Only EVXException is turned into a message; other exceptions pass on to the caller.
        VXMessageBox(e.Message(), "Chyba"_vx, MB_OK | MB_ICONSTOP);
        return nullptr;
    }
}
