/*
 * Builds a growth frame with one fruit grid, ornamental, vineyard and hop-field grids and the
 * forest tabs, out of parts inherited from TFPorostyFrameBase. The constructor makes the
 * classification rows and grids first, then attaches the handlers of VXGrid1 and calls
 * FinishFrame. InitFrameParams relies on the labels made there and rewrites their paragraph
 * numbers by decree code. Events of VXGrid1 are passed on to the shared fruit and cell-state
 * helpers, while KindTable supplies the kinds for that grid and leaves the other grids to the
 * base.
 */
#include "Porosty1Frame.h"

#include "LandTables.h"
#include "VXGrid.h"
#include "VXLabel.h"
#include "VXSelection.h"

#include <QString>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The hop fields: the age of the growth, then the age of the structure and the deduction.
const TGrowthColumn kHopColumns[12] = {{gcKind, "Typ", 190},
                                       {gcText, "Jiny popis", 120},
                                       {gcLabel, "Výměra:", 58},
                                       {gcNumber, "Mnozstvi", 76},
                                       {gcLabel, "m2", 28},
                                       {gcLabel, "Stáří porostu:", 92},
                                       {gcWord, "Stari", 42},
                                       {gcLabel, "Stáří konstrukce:", 110},
                                       {gcWord, "Stari konstrukce", 42},
                                       {gcLabel, "Srážka:", 54},
                                       {gcPercent, "Srazka", 36},
                                       {gcLabel, "%", 20}};

} // namespace

TFPorosty1Frame::TFPorosty1Frame(TVXComponent* owner)
    : TFPorostyFrameBase(
          owner, "FPorosty1Frame",
          {tgZatrideni, tgOvocne, tgOkrasne, tgVinice, tgChmelnice, tgLesni, tgMaleLesni, tgPopis}) {
    BuildPlotChoice();
    AddClassRow("Ocenění ovocných dřevin se provádí na kartě:  Ovocné dřeviny", 1);
    AddClassRow("Ocenění okrasných dřevin se provádí na kartě:  Okrasné dřeviny", 2);
    AddClassRow("Ocenění vinic se provádí na kartě:  Vinice", 3);
    AddClassRow("Ocenění chmelnic se provádí na kartě:  Chmelnice", 4);
    // The two forest rows are kept in members because InitFrameParams replaces their texts; the
    // rows above them stay as written here.
    VXLabel7 = AddClassRow("Ocenění lesních porostů dle § 29 až 32 se provádí na kartě:  Lesní porosty", 5,
                           "VXLabel7");
    VXLabel8 = AddClassRow("Ocenění lesních porostů dle § 33 se provádí na kartě:  Malé lesní porosty", 6,
                           "VXLabel8");
    AddPodilFrame();

    AddCaption(tgOvocne, "Ovocné dřeviny:");
    VXGrid1 = AddGrid(Content(tgOvocne), Stack(tgOvocne), "VXGrid1", "Ovocne", FruitColumns(), 13,
                      "VXSelection1", &VXSelection1);
    AddCaption(tgOkrasne, "Okrasné dřeviny:");
    VXGrid4 = AddGrid(Content(tgOkrasne), Stack(tgOkrasne), "VXGrid4", "Okrasne", PieceColumns(), 10,
                      "VXSelection4", &VXSelection4);
    AddCaption(tgVinice, "Vinice:");
    VXGrid2 = AddGrid(Content(tgVinice), Stack(tgVinice), "VXGrid2", "Vinice", PieceColumns(), 10,
                      "VXSelection2", &VXSelection2);
    AddCaption(tgChmelnice, "Chmelnice:");
    // The count must match the table, since the pointer carries no length: kHopColumns has 12
    // entries, two more than the 10 passed with PieceColumns.
    VXGrid3 = AddGrid(Content(tgChmelnice), Stack(tgChmelnice), "VXGrid3", "Chmelnice", kHopColumns, 12,
                      "VXSelection3", &VXSelection3);
    BuildForestTabs("Lesní porosty dle § 29 - § 32:", "Lesní porosty dle § 33:");
    BuildDescription();

    // VXGrid1 gets its value from AddGrid, so its handlers can be attached no earlier than this.
    VXGrid1->OnGetData = [this](TVXGrid* s, bool& h) { VXGrid1GetData(s, h); };
    VXGrid1->OnEnableCell = [this](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
        VXGrid1EnableCell(s, c, r, st);
    };
    VXGrid1->OnDataChanged = [this](TVXGrid* s, int32_t c, int32_t r) { VXGrid1DataChanged(s, c, r); };
    FinishFrame();
}

void TFPorosty1Frame::InitFrameParams(uint8_t) {
    // Drops the top bit of the decree byte before comparing, so 0x83 and 0x03 both count as code
    // 3.
    const int code = FrameVyhlaska() & 0x7F;
    if (code == 3 || code == 4) {
        // Code 3 names § 29 to 32 and § 33 in the classification rows, code 4 the numbers one
        // lower, § 28 to 31 and § 32. Other codes keep the constructor's texts.
        const bool p279 = code == 3;
        VXLabel7->SetText(
            U(p279 ? "Ocenění lesních porostů dle § 29 až 32 se provádí na kartě:  Lesní porosty"
                   : "Ocenění lesních porostů dle § 28 až 31 se provádí na kartě:  Lesní porosty"));
        VXLabel8->SetText(U(p279 ? "Ocenění lesních porostů dle § 33 se provádí na kartě:  Lesní porosty"
                                 : "Ocenění lesních porostů dle § 32 se provádí na kartě:  Lesní porosty"));
        VXLabel11->SetText(U(" Lesní porosty dle § 28 -  § 31:"));
        VXLabel12->SetText(U(" Lesní porosty dle § 32 :"));
    }
    InitCommon(true);
}

// The fruit kinds come from one table that takes no decree, so the choice is the same for every
// decree this frame serves.
TGrowthKinds TFPorosty1Frame::KindTable(TVXGrid* grid) const {
    if (grid != VXGrid1) return TFPorostyFrameBase::KindTable(grid);
    TGrowthKinds kinds;
    kinds.Owned = OvocneDrevinyItemsOld();
    return kinds;
}

void TFPorosty1Frame::VXGrid1DataChanged(TVXGrid*, int32_t col, int32_t row) {
    FruitKindChanged(VXGrid1, col, row);
}

// The row is ignored: whether a cell is open depends on its column alone.
void TFPorosty1Frame::VXGrid1EnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    state = CellState(VXGrid1, col);
}
