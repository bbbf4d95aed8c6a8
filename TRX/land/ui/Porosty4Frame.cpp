/*
 * Ties the simplified valuation's controls to the record: boxes that share items, a land price and
 * growth area taken from other controls, and a forest sheet whose names follow the chosen species.
 * The kind boxes' handlers first change the record with SetItem and then call Refill, because a
 * refilled box shows what the record holds at that moment. The constructor sets its handlers
 * before it calls Finish, so that values reported during loading already reach them. Handlers that
 * only react to the user's edits return at once when onLoad is true.
 */
#include "Porosty4Frame.h"

#include "ConstructionShares.h"
#include "ForestTables.h"
#include "KPFrame.h"
#include "PorostySheet.h"
#include "VXBasic.h"
#include "VXCheckBox.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXGrid.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXSelection.h"
#include "VXSheet.h"
#include "VXString.h"
#include "VXWinControl.h"

TFPorosty4Frame::TFPorosty4Frame(TVXComponent* owner) : TFPorosty3Frame(owner, "FPorosty4Frame", true) {
    // The base makes these three boxes only when its last argument is true, so the pointers can be
    // used here.
    VXCheckBox7->OnChangeData = [this](TVXCheckBox* s, bool st, bool l) { VXCheckBox7ChangeData(s, st, l); };
    VXCheckBox8->OnChangeData = [this](TVXCheckBox* s, bool st, bool l) { VXCheckBox8ChangeData(s, st, l); };
    VXCheckBox9->OnChangeData = [this](TVXCheckBox* s, bool st, bool l) { VXCheckBox9ChangeData(s, st, l); };
    VXDoubleEdit22->OnChangeData = [this](TVXDoubleEdit* s, double v, bool l) {
        VXDoubleEdit22ChangeData(s, v, l);
    };
    VXSelection8->OnChangeData = [this](TVXSelection* s, uint32_t v, bool l) {
        VXSelection8ChangeData(s, v, l);
    };
    VXSheet1->OnSelectionSetParams = [this](void*, int32_t line, int32_t col, const QString&,
                                            SelItem** table) {
        VXSheet1SelectionSetParams(line, col, table);
    };
    Finish();
}

void TFPorosty4Frame::InitFrameParams(uint8_t) {
    Vyhlaska = static_cast<uint8_t>(FrameVyhlaska());
    // The mask drops the top bit, so 13 and 141 (13 + 128) both match.
    if ((Vyhlaska & 0x7F) == 13) FKPFrame1->SetMode(0, 0, 0);
    // With false, InitCommon puts the plot panel first but leaves its visibility alone.
    InitCommon(false);
}

// Fixed column numbers replace the layout lookup of CellState, so a change to this grid's columns
// has to be carried over here by hand.
void TFPorosty4Frame::VXGrid4EnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    switch (col) {
    case 3:
    case 5:
    case 6:
    case 8:
    case 10:
    case 11:
    case 13:
        state = 1;
        break;
    default:
        state = 0;
    }
}

void TFPorosty4Frame::SimpleFruitOrMix(TVXCheckBox* sender, bool state, bool mix) {
    const std::initializer_list<TVXCheckBox*> fruit = {VXCheckBox1, VXCheckBox7};
    const std::initializer_list<TVXCheckBox*> mixed = {VXCheckBox2, VXCheckBox4, VXCheckBox8};
    // The sender already shows its new state; only its partners need the record's value.
    for (TVXCheckBox* b : mix ? mixed : fruit)
        if (b != sender) Refill(b);
    if (!state) return;
    // Ticking VXCheckBox7, for example, refills VXCheckBox1, clears the ornamental and mixed
    // items, then refills boxes 2, 4, 8 and 3. Clearing must come first, or those boxes would show
    // their old ticks again.
    SetItem("Simple okrasne", false);
    SetItem(mix ? "Simple ovocne" : "Simple mix", false);
    for (TVXCheckBox* b : mix ? fruit : mixed)
        Refill(b);
    Refill(VXCheckBox3);
}

void TFPorosty4Frame::VXCheckBox1ChangeData(TVXCheckBox* sender, bool state, bool onLoad) {
    if (!onLoad) SimpleFruitOrMix(sender, state, false);
}
void TFPorosty4Frame::VXCheckBox7ChangeData(TVXCheckBox* sender, bool state, bool onLoad) {
    if (!onLoad) SimpleFruitOrMix(sender, state, false);
}
void TFPorosty4Frame::VXCheckBox2ChangeData(TVXCheckBox* sender, bool state, bool onLoad) {
    if (!onLoad) SimpleFruitOrMix(sender, state, true);
}
void TFPorosty4Frame::VXCheckBox4ChangeData(TVXCheckBox* sender, bool state, bool onLoad) {
    if (!onLoad) SimpleFruitOrMix(sender, state, true);
}
void TFPorosty4Frame::VXCheckBox8ChangeData(TVXCheckBox* sender, bool state, bool onLoad) {
    if (!onLoad) SimpleFruitOrMix(sender, state, true);
}

void TFPorosty4Frame::VXCheckBox3ChangeData(TVXCheckBox*, bool state, bool onLoad) {
    if (onLoad || !state) return;
    SetItem("Simple ovocne", false);
    SetItem("Simple mix", false);
    for (TVXCheckBox* b : {VXCheckBox2, VXCheckBox4, VXCheckBox8, VXCheckBox1, VXCheckBox7})
        Refill(b);
}

// Has no onLoad check, so a stored tick also locks the edits and takes the plot's price while
// loading.
void TFPorosty4Frame::VXCheckBox6ChangeData(TVXCheckBox*, bool state, bool) {
    VXDoubleEdit21->setEnabled(!state);
    VXDoubleEdit22->setEnabled(!state);
    VXLabel38->setVisible(!state);
    if (state) TakeLandPrice(DataObject && DataObject->GetBool("Auto vymera porostu"));
}

void TFPorosty4Frame::VXCheckBox9ChangeData(TVXCheckBox*, bool state, bool) {
    VXDoubleEdit23->setEnabled(!state);
    if (!state || !DataObject) return;
    double area = DataObject->GetDouble("Simple vymera poz");
    VXDoubleEdit23->SetData(&area, soNormalSet);
}

void TFPorosty4Frame::VXDoubleEdit22ChangeData(TVXDoubleEdit*, double value, bool onLoad) {
    // On loading, the stored growth area stands; it follows the land area only on later edits.
    if (onLoad || !DataObject || !DataObject->GetBool("Auto vymera porostu")) return;
    VXDoubleEdit23->SetData(&value, soNormalSet);
}

void TFPorosty4Frame::VXSelection8ChangeData(TVXSelection*, uint32_t, bool onLoad) {
    // A newly chosen plot brings its own price, so the box's handler runs again; with the box
    // clear it takes no price.
    if (!onLoad) VXCheckBox6ChangeData(VXCheckBox6, VXCheckBox6->GetChecked(), false);
}

void TFPorosty4Frame::VXSheet1SelectionSetParams(int32_t, int32_t, SelItem** table) {
    if (table) *table = const_cast<SelItem*>(LesniDreviny());
}

void TFPorosty4Frame::VXSheet1DataChanged(TVXSheet*, int32_t line, int32_t col) {
    if (col != 0 || !DataObject) return;
    TVXList* list = DataObject->GetList("Lesni simple");
    TVXDataObject* e =
        line >= 0 && line < ListCount(list) ? ListRecord(list, static_cast<uint16_t>(line)) : nullptr;
    if (!e) return;
    // The lookup uses the table the sheet's selection offers. A code missing there leaves the old
    // name in place.
    const SelItem* species = FindSelItem(e->GetByte("Typ"), LesniDreviny());
    if (!species || !species->caption) return;
    e->SetString("Jmeno", TVXString(species->caption));
    // The name went straight into the record, so its cell must be told to repaint.
    RepaintSheetCell(VXSheet1, 1, line);
}
