/*
 * Shows the switch of the income method and, while it is on, the panel with the capitalisation and
 * the yearly amounts. Two things decide what is visible: mode_, set through InitFrameParams, and
 * the state of the switch. InitFrameParams stores the mode and then makes the check box report its
 * state again, so that VXCheckBox1ChangeData applies both in one place. The mode stays 0 until the
 * host calls InitFrameParams, and in that mode the frame hides itself.
 */
#include "VynosAdminFrame.h"

#include "FrameRows.h"
#include "Income.h"
#include "RecordTables.h"
#include "VXBasic.h"
#include "VXCheckBox.h"
#include "VXDoubleEdit.h"
#include "VXSelection.h"

#include <QVBoxLayout>

TFVynosAdminFrame::TFVynosAdminFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FVynosAdminFrame");
    Hint = "Vynos";
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);

    VXPanel1 = MakeRowPanel(this, this, "VXPanel1");
    VXCheckBox1 = new TVXCheckBox(VXPanel1, this);
    VXCheckBox1->setObjectName("VXCheckBox1");
    VXCheckBox1->Reference = "Is vynos";
    VXCheckBox1->setText(QString::fromUtf8("Výnosová metoda"));
    QFont bold = VXCheckBox1->font();
    bold.setBold(true);
    VXCheckBox1->setFont(bold);
    AddToRow(VXPanel1, VXCheckBox1);
    EndRow(VXPanel1);
    top->addWidget(VXPanel1);

    VXPanel2 = new TVXPanel(this, this);
    VXPanel2->setObjectName("VXPanel2");
    VXPanel2->BevelOuter = bvNone;
    auto* grid = new QGridLayout(VXPanel2);
    grid->setContentsMargins(24, 2, 8, 2);
    grid->setHorizontalSpacing(6);
    auto label = [this](const char* text) {
        auto* l = new TVXLabel(VXPanel2, this);
        l->SetText(QString::fromUtf8(text));
        FitLabel(l);
        return l;
    };
    auto amount = [this](const char* name, const char* item) {
        auto* e = new TVXDoubleEdit(VXPanel2, this);
        e->setObjectName(name);
        e->Reference = item;
        e->DecimalPlaces = 2;
        // The edits may hold NaN, so code that reads these items must not count on an ordinary
        // number.
        e->allowedNaN = true;
        e->setFixedWidth(120);
        return e;
    };
    KapitalizaceLabel = label("Kapitalizace:");
    KapitalizaceLabel->setObjectName("KapitalizaceLabel");
    VXDoubleEdit1 = amount("VXDoubleEdit1", "Kapitalizace");
    ProcentLabel = label("%");
    ProcentLabel->setObjectName("ProcentLabel");
    grid->addWidget(KapitalizaceLabel, 0, 0);
    grid->addWidget(VXDoubleEdit1, 0, 1);
    grid->addWidget(ProcentLabel, 0, 2);
    DruhKapLabel = label("Účel užití stavby:");
    DruhKapLabel->setObjectName("DruhKapLabel");
    VXSelection1 = new TVXSelection(VXPanel2, this);
    VXSelection1->setObjectName("VXSelection1");
    VXSelection1->Reference = "Druh kap";
    // The choice is handled as a byte, so the purpose codes must fit 0 to 255.
    VXSelection1->IntType = TVXSelection::itByte;
    VXSelection1->setFixedWidth(300);
    grid->addWidget(DruhKapLabel, 1, 0);
    grid->addWidget(VXSelection1, 1, 1, 1, 3);
    // Each row ties a label and a record item to the member that receives the edit. The members
    // are null until the loop below has run, so nothing may use them earlier.
    const struct {
        const char* text;
        const char* name;
        const char* item;
        TVXDoubleEdit** edit;
    } rows[] = {
        {"Roční nájemné:", "VXDoubleEdit2", "Rocni najemne", &VXDoubleEdit2},
        {"Daň z nemovitosti:", "VXDoubleEdit3", "Dan z nemovitosti", &VXDoubleEdit3},
        {"Pojistné nemovitosti:", "VXDoubleEdit4", "Pojistne nemovitosti", &VXDoubleEdit4},
        {"Odpisy:", "VXDoubleEdit5", "Odpisy", &VXDoubleEdit5},
        {"Náklady na údržbu:", "VXDoubleEdit6", "Udrzba", &VXDoubleEdit6},
        {"Náklady na správu objektu:", "VXDoubleEdit7", "Sprava", &VXDoubleEdit7},
        {"Nájemné z pozemku:", "VXDoubleEdit8", "Najemne z pozemku", &VXDoubleEdit8},
    };
    // Grid rows 0 and 1 belong to the rate and the purpose, so the seven amounts take rows 2 to 8.
    int r = 2;
    for (const auto& row : rows) {
        *row.edit = amount(row.name, row.item);
        // The rent and the costs are never negative.
        QString field = QString::fromUtf8(row.text);
        // Drops the closing colon to get the field's name for the message: "Odpisy:" becomes
        // "Odpisy". Each text in the table therefore has to end with a colon.
        field.chop(1);
        VXRefuseNegative(*row.edit, field);
        grid->addWidget(label(row.text), r, 0);
        grid->addWidget(*row.edit, r, 1);
        grid->addWidget(label("Kč"), r, 2);
        ++r;
    }
    grid->setColumnStretch(3, 1);
    top->addWidget(VXPanel2);

    // The load flag is dropped, so the panel follows the stored switch as well as a click.
    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool checked, bool) { VXCheckBox1ChangeData(checked); };
    VXSelection1->OnSetParams = [this](TVXSelection* s) { VXSelection1SetParams(s); };
    FinishLoading();
}

void TFVynosAdminFrame::InitFrameParams(uint8_t mode) {
    // Stored first, because ShowRateRows and the switch's handler read it.
    mode_ = mode;
    if (mode == 0) hide();
    ShowRateRows();
    // Makes the handler run under the new mode. It is the handler that shows the frame again when
    // the mode goes from 0 to another value, as this method itself only hides.
    VXCheckBox1->ChangeData(false);
}

// At most one of the two is visible: the typed rate in mode 1 or the purpose in mode 2. In other
// modes both stay hidden, whatever the switch says.
void TFVynosAdminFrame::ShowRateRows() {
    const bool typed = mode_ == 1;
    KapitalizaceLabel->setVisible(typed);
    VXDoubleEdit1->setVisible(typed);
    ProcentLabel->setVisible(typed);
    DruhKapLabel->setVisible(mode_ == 2);
    VXSelection1->setVisible(mode_ == 2);
}

void TFVynosAdminFrame::VXCheckBox1ChangeData(bool checked) {
    // Mode 0 outranks the switch: the frame stays hidden even when the income method is ticked in
    // the record.
    if (mode_ == 0) {
        hide();
    } else {
        show();
        ShowRateRows();
    }
    // Only the panel with the amounts follows the switch; the check box sits in VXPanel1 and stays
    // in reach to turn the method on again. The amounts are not cleared here when the panel is
    // hidden.
    VXPanel2->setVisible(checked);
}

void TFVynosAdminFrame::VXSelection1SetParams(TVXSelection* sender) {
    // The table is constant; the choice never frees what it did not make.
    sender->SetParams(const_cast<SelItem*>(VynosPurposeItems()));
}
