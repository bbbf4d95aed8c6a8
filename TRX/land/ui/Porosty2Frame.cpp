/*
 * Builds a growth frame with two fruit grids and with both variants of the vineyard grid and of
 * the planting-kind group, then hides the variants that the decree code does not use. The
 * constructor creates everything and attaches the handlers before FinishFrame; InitFrameParams
 * does the hiding and ends in InitCommon. Both vineyard grids edit the same list, "Vinice", so
 * hiding one changes the columns offered and not the data. The fruit grids share their handlers
 * and are told apart by the sender, and KindTable gives each its own kinds by decree.
 */
#include "Porosty2Frame.h"

#include "FrameParts.h"
#include "LandTables.h"
#include "VXBasic.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXLabel.h"
#include "VXScrollBox.h"
#include "VXSelection.h"

#include <QLabel>
#include <QString>
#include <QVBoxLayout>

#include <iterator>

#include <utility>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// These three texts occur in both option tables below, each time with the same number: 0 for this
// one, 3 for kRural and 5 for kNatural.
const char* const kHistoric = "Historické, botanické a dendr. zahrady, zeleň památkově chráněných objektů a "
                              "jiná obdobně významná zeleň";
const char* const kRural = "Zeleň u rodinných domů, v sídelních útvarech venkovského typu a u objektů pro "
                           "individuální rekreaci";
const char* const kNatural = "Porosty vzniklé přirozeným způsobem, pokud nebyly lesnicky upraveny  ";

// The number beside a text is not its position: kRural stands last here, at index 5, yet has
// number 3. Reordering the lines must leave each number with its text.
const TPlantingOption kOptions173[] = {
    {kHistoric, 0},
    {"Městské parky, stromořadí, zeleň ve zpevněných polohách", 1},
    {"Ostatní veřejná zeleň v zastavěném území měst a ostatních obcích", 2},
    {"Rozptýlená zeleň v zemědělské krajině", 4},
    {kNatural, 5},
    {kRural, 3}};
// Has one option more than kOptions173, the avenues along water and roads with number 6; the
// numbers 0 to 5 keep their meaning.
const TPlantingOption kOptions338[] = {
    {kHistoric, 0},
    {"Městské parky, stromořadí, zeleň ve zpevněných polohách v zastavěných částech obce", 1},
    {"Ostatní veřejná zeleň v zastavěných částech měst a ostatních obcí", 2},
    {"Rozptýlená zeleň v zemědělské krajině", 4},
    {"Stromořadí a doprovodná zeleň vodních toků, komunikací apod. ve volné krajině", 6},
    {kRural, 3},
    {kNatural, 5}};

} // namespace

TFPorosty2Frame::TFPorosty2Frame(TVXComponent* owner)
    : TFPorostyFrameBase(
          owner, "FPorosty2Frame",
          {tgZatrideni, tgOvocne, tgOkrasne, tgChmelnice, tgVinice, tgLesni, tgMaleLesni, tgPopis}) {
    BuildPlotChoice();
    AddPodilFrame();
    AddClassRow("Ocenění ovocných dřevin plantážového typu se provádí na kartě:  Ovocné dřeviny", 1);
    // Number 7 goes to the garden-type fruit row although it is the second fruit row added; the
    // numbers do not follow the order of the calls.
    AddClassRow("Ocenění ovocných dřevin zahrádkového typu se provádí na kartě:  Ovocné dřeviny", 7);
    AddClassRow("Ocenění okrasných dřevin se provádí na kartě:  Okrasné dřeviny", 2);
    AddClassRow("Ocenění vinic se provádí na kartě:  Vinice", 3);
    AddClassRow("Ocenění chmelnic se provádí na kartě:  Chmelnice", 4);
    AddClassRow("Ocenění lesních porostů dle § 29 až 32 se provádí na kartě:  Lesní porosty", 5);
    AddClassRow("Ocenění lesních porostů dle § 33 se provádí na kartě:  Malé lesní porosty", 6);

    AddCaption(tgOvocne, "Ovocné dřeviny - intenzivní plantážové ovocné sady:");
    VXGrid1 = AddGrid(Content(tgOvocne), Stack(tgOvocne), "VXGrid1", "Ovocne", FruitColumns(), 13,
                      "VXSelection1", &VXSelection1);
    Stack(tgOvocne)->addSpacing(8);
    AddCaption(tgOvocne, "Ovocné dřeviny - extenzivní výsadba:");
    // Same columns as VXGrid1 but a list of its own, "Ovocne2", so the extensive planting never
    // mixes with the plantation rows.
    VXGrid7 = AddGrid(Content(tgOvocne), Stack(tgOvocne), "VXGrid7", "Ovocne2", FruitColumns(), 13,
                      "VXSelection7", &VXSelection7);

    AddCaption(tgOkrasne, "Okrasné dřeviny:");
    VXGrid4 = AddGrid(Content(tgOkrasne), Stack(tgOkrasne), "VXGrid4", "Okrasne", PieceColumns(), 10,
                      "VXSelection4", &VXSelection4);
    {
        TVXPanel* texts = FramePanel(Content(tgOkrasne), this, "VXPanelUpravy");
        auto* lines = new QVBoxLayout(texts);
        lines->setContentsMargins(8, 8, 8, 4);
        lines->setSpacing(2);
        lines->addWidget(FrameLabel(texts, this, U("Úprava cen okrasných rostlin:"), true));
        // Fixed guidance for the user: these percentages are label text and are not tied to the
        // deduction column of the grid.
        for (const char* t : {"3.1. Stromy v částečném zápoji: až do - 50%",
                              "3.2. Stromy v plném zápoji s výrazně deformovaným vzhledem: až do 90 %",
                              "3.3. Keře v zapojených, udržovaných výsadbách: až - 50%",
                              "3.4. Keře v zapojených, neudržovaných výsadbách: až do - 90%",
                              "3.5. Neudržované dřeviny vzniklé přirozeným způsobem: až do - 90%"})
            lines->addWidget(FrameLabel(texts, this, U(t)));
        Stack(tgOkrasne)->addWidget(texts);
    }
    VXGroupBox1 =
        KindOfPlanting(Content(tgOkrasne), this, "VXGroupBox1", kOptions173, std::size(kOptions173), 1);
    VXGroupBox2 =
        KindOfPlanting(Content(tgOkrasne), this, "VXGroupBox2", kOptions338, std::size(kOptions338), 7);
    Stack(tgOkrasne)->addWidget(VXGroupBox1);
    Stack(tgOkrasne)->addWidget(VXGroupBox2);

    AddCaption(tgChmelnice, "Chmelnice:");
    VXGrid3 = AddGrid(Content(tgChmelnice), Stack(tgChmelnice), "VXGrid3", "Chmelnice", HopColumns(), 10,
                      "VXSelection3", &VXSelection3);

    // Makes one vineyard variant as a panel holding its own caption and grid, so that
    // InitFrameParams can hide both with a single call. The panel is returned, while the grid and
    // its kind selection come back through the last two parameters.
    auto vineyard = [this](const char* panelName, const char* name, const TGrowthColumn* columns,
                           int32_t count, const char* kindName, TVXSelection** kind, TVXGrid*& grid) {
        TVXPanel* panel = FramePanel(Content(tgVinice), this, panelName);
        auto* stack = new QVBoxLayout(panel);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(2);
        stack->addWidget(FrameLabel(panel, this, U("Vinice:"), true));
        grid = AddGrid(panel, stack, name, "Vinice", columns, count, kindName, kind);
        Stack(tgVinice)->addWidget(panel);
        return panel;
    };
    VXPanelVinice8 =
        vineyard("VXPanelVinice8", "VXGrid8", PieceColumns(), 10, "VXSelection8", &VXSelection8, VXGrid8);
    // The 13 columns here against the 10 of VXGrid8 are what separates the variants; list and
    // caption are the same.
    VXPanelVinice2 =
        vineyard("VXPanelVinice2", "VXGrid2", SurchargeColumns(), 13, "VXSelection2", &VXSelection2, VXGrid2);

    BuildForestTabs("Lesní porosty dle § 29 - § 32:", "Lesní porosty dle § 33:");
    BuildDescription();

    // Both fruit grids use one pair of handlers, which work on the sender and therefore must not
    // name a grid themselves.
    for (TVXGrid* g : {VXGrid1, VXGrid7}) {
        g->OnDataChanged = [this](TVXGrid* s, int32_t c, int32_t r) { VXOvoceGridDataChanged(s, c, r); };
        g->OnEnableCell = [this](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
            VXOvocneGridEnableCell(s, c, r, st);
        };
    }
    VXGrid1->OnGetData = [this](TVXGrid* s, bool& h) { VXGrid1GetData(s, h); };
    VXGrid7->OnGetData = [this](TVXGrid* s, bool& h) { VXGrid7GetData(s, h); };
    VXGrid8->OnGetData = [this](TVXGrid* s, bool& h) { VXGrid8GetData(s, h); };
    VXGrid8->OnEnableCell = [this](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
        VXGrid8EnableCell(s, c, r, st);
    };
    // AddGrid has stored the kind selections of these grids through the addresses passed to it, so
    // they can be used from here on.
    VXSelection7->OnSetParams = [this](TVXSelection* s) { VXSelection7SetParams(s); };
    VXSelection8->OnSetParams = [this](TVXSelection* s) { VXSelection8SetParams(s); };
    FinishFrame();
}

// Code 5 keeps the plain vineyard grid and the first planting group, codes 6 and 7 the surcharge
// grid and the second group. With any other code nothing is hidden here. Neither branch shows a
// panel again, so a second call with another code would not bring back what the first one hid.
void TFPorosty2Frame::InitFrameParams(uint8_t) {
    const int code = FrameVyhlaska() & 0x7F;
    if (code == 5) {
        VXPanelVinice2->hide();
        VXGroupBox2->hide();
    } else if (code == 6 || code == 7) {
        VXPanelVinice8->hide();
        VXGroupBox1->hide();
    }
    InitCommon(true);
}

// The plantation grid and the extensive grid take different tables, both chosen by the current
// decree; the remaining grids, the two vineyard ones included, get theirs from the base.
TGrowthKinds TFPorosty2Frame::KindTable(TVXGrid* grid) const {
    TGrowthKinds kinds;
    if (grid == VXGrid1)
        kinds.Owned = OvocneSadyItems(FrameVyhlaska());
    else if (grid == VXGrid7)
        kinds.Owned = OvocneDrevinyItems(FrameVyhlaska());
    else
        return TFPorostyFrameBase::KindTable(grid);
    return kinds;
}

// Without a sender there is no telling which of the two fruit grids changed, so the event is
// dropped.
void TFPorosty2Frame::VXOvoceGridDataChanged(TVXGrid* sender, int32_t col, int32_t row) {
    if (sender) FruitKindChanged(sender, col, row);
}

void TFPorosty2Frame::VXOvocneGridEnableCell(TVXGrid* sender, int32_t col, int32_t, uint8_t& state) {
    state = CellState(sender, col);
}

void TFPorosty2Frame::VXGrid8EnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    state = CellState(VXGrid8, col);
}

// Marks the event as handled and fills the grid itself, so the grid's rows come from FillGrid.
void TFPorosty2Frame::VXGrid7GetData(TVXGrid*, bool& handled) {
    handled = true;
    FillGrid(VXGrid7);
}

void TFPorosty2Frame::VXGrid8GetData(TVXGrid*, bool& handled) {
    handled = true;
    FillGrid(VXGrid8);
}

// Pairs the selection with VXGrid7, for which KindTable gives the OvocneDrevinyItems of the
// decree; VXSelection8 below is paired with VXGrid8 in the same way.
void TFPorosty2Frame::VXSelection7SetParams(TVXSelection* sender) {
    GiveKinds(sender, VXGrid7);
}

void TFPorosty2Frame::VXSelection8SetParams(TVXSelection* sender) {
    GiveKinds(sender, VXGrid8);
}
