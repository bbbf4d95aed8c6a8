/*
 * Runs a small dialog for one construction: its name, its price and its volume share, which is
 * typed or computed from the price. A new price or a ticked switch leads to
 * VXDoubleEdit2ChangeData, which asks the current method of OwnerObjekt for the share and stores
 * it. The caller has to set OwnerObjekt after construction, or the computed share is 0. The share
 * goes to "ZP" and, where the record has it as a double, to "K4" too.
 */
#include "VlozKonstr.h"

#include "BuildingData.h"
#include "ObjektWindow.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataClass.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXLabel.h"
#include "VXStringEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TVXLabel* Label(QWidget* parent, TVXComponent* owner, const char* text) {
    auto* l = new TVXLabel(parent, owner);
    l->SetAutoWidth(true);
    l->SetText(U(text));
    return l;
}

// Not every record has "K4" as a double, so the type is tested first; other records are left as
// they are.
void SetK4(TVXDataObject* record, double value) {
    if (record && record->TestData("K4") == dtDouble) record->SetDouble("K4", value);
}

} // namespace

TFVlozKonstr::TFVlozKonstr(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FVlozKonstr");
    setWindowTitle(U("Další konstrukce"));
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(Label(this, this, "Název konstrukce:"), 0, 0);
    VXStringEdit1 = new TVXStringEdit(this, this);
    VXStringEdit1->setObjectName("VXStringEdit1");
    VXStringEdit1->Reference = U("Název konstrukce");
    grid->addWidget(VXStringEdit1, 0, 1, 1, 2);
    grid->addWidget(Label(this, this, "Cena konstrukce:"), 1, 0);
    VXDoubleEdit2 = new TVXDoubleEdit(this, this);
    VXDoubleEdit2->setObjectName("VXDoubleEdit2");
    VXDoubleEdit2->Reference = "Cena konstrukce";
    VXDoubleEdit2->SetDecimalPlaces(2);
    grid->addWidget(VXDoubleEdit2, 1, 1);
    grid->addWidget(Label(this, this, "Kč"), 1, 2);
    VXCheckBox1 = new TVXCheckBox(this, this);
    VXCheckBox1->setObjectName("VXCheckBox1");
    VXCheckBox1->Reference = U("Přepočíst podíl");
    VXCheckBox1->setText(U("Vypočítat objemový podíl konstrukce automaticky"));
    grid->addWidget(VXCheckBox1, 2, 0, 1, 3);
    grid->addWidget(Label(this, this, "Objemový podíl konstrukce:"), 3, 0);
    VXDoubleEdit1 = new TVXDoubleEdit(this, this);
    VXDoubleEdit1->setObjectName("VXDoubleEdit1");
    VXDoubleEdit1->Reference = "ZP";
    VXDoubleEdit1->SetDecimalPlaces(2);
    grid->addWidget(VXDoubleEdit1, 3, 1);
    grid->addWidget(Label(this, this, "%"), 3, 2);
    grid->setColumnStretch(1, 1);
    top->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    VXButton1 = new TVXButton(this, this);
    VXButton1->setObjectName("VXButton1");
    VXButton1->setText(U("Ok"));
    VXButton2 = new TVXButton(this, this);
    VXButton2->setObjectName("VXButton2");
    VXButton2->setText(U("Zrušit"));
    buttons->addWidget(VXButton1);
    buttons->addWidget(VXButton2);
    top->addLayout(buttons);
    // The size is fixed, so another row in the grid needs a larger height here.
    setFixedSize(457, 158);

    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    VXButton2->OnClick = [this](TVXButton*) { VXButton2Click(); };
    VXDoubleEdit2->OnChangeData = [this](TVXDoubleEdit*, double v, bool onLoad) {
        VXDoubleEdit2ChangeData(v, onLoad);
    };
    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool c, bool onLoad) {
        VXCheckBox1ChangeData(c, onLoad);
    };
    VXDoubleEdit1->OnChangeData = [this](TVXDoubleEdit*, double v, bool onLoad) {
        VXDoubleEdit1ChangeData(v, onLoad);
    };
    // Comes after the handlers are attached, so changes reported from here on reach them.
    Loaded();
    VXStringEdit1->setFocus();
}

void TFVlozKonstr::VXButton1Click() {
    done(mrOk);
}

void TFVlozKonstr::VXButton2Click() {
    // This handler restores nothing in the record; the caller learns of the refusal only from the
    // modal result.
    done(mrCancel);
}

void TFVlozKonstr::VXDoubleEdit2ChangeData(double price, bool onLoad) {
    // OwnerObjekt is still null while the constructor runs, so computing during loading would put
    // 0 over a stored share. The switch is read from the record, not from the check box, under the
    // same name as the box's Reference.
    if (onLoad || !DataObject || !DataObject->GetBool("Přepočíst podíl"_vx.c_str())) return;
    TVXMethod* method = OwnerObjekt ? OwnerObjekt->Method() : nullptr;
    const double share = method ? AddedConstructionShare(method, price) : 0.0;
    // "K4" is written here directly, so it does not depend on whether refreshing the edit reports
    // a change.
    SetK4(DataObject, share);
    DataObject->SetDouble("ZP", share);
    VXDoubleEdit1->GetData();
}

void TFVlozKonstr::VXCheckBox1ChangeData(bool checked, bool onLoad) {
    // The share can be typed only while it is not computed. This runs on loading as well, so the
    // edit opens in the right state.
    VXDoubleEdit1->setEnabled(!checked);
    // Passes the stored price through the price handler, so ticking the box computes the share at
    // once. Unticking leaves the last share in place to be edited. It relies on the record already
    // having the new state of the switch.
    if (DataObject) VXDoubleEdit2ChangeData(DataObject->GetDouble("Cena konstrukce"), onLoad);
}

void TFVlozKonstr::VXDoubleEdit1ChangeData(double share, bool) {
    // Keeps "K4" equal to the share shown, on loading too, since the flag is ignored.
    SetK4(DataObject, share);
}
