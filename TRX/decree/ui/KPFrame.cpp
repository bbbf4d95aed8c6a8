/*
 * Edits how an object gets its Kp: taken over automatically or set by hand through column boxes,
 * with a Ki choice and a correction in per cent. SetMode stores the mode, limit class and decree,
 * then runs the three check box handlers with the flags in the record, and those handlers settle
 * which panels show. The same handlers run when the user clicks, so visibility rules belong there.
 * Ki tables come from the decree or from the window's method, and the chosen Ki value is written
 * back to the record.
 */
#include "KPFrame.h"

#include "ControlVyhlaska.h"
#include "Ki.h"
#include "Objekt4Multi.h"
#include "Review.h"
#include "VXBasic.h"
#include "VXCheckBox.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXLabel.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXUpDown.h"
#include "WindowHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The columns of the Kp table, in column order.
const char* const kColumns[13] = {
    "Výroba",      "Obchod", "Doprava a spoje",   "Školy a kultura", "Zdavotnictví", "Zemědělství",
    "Bytové domy", "Sklady", "Inženýrské stavby", "Garáže",          "Rodinné domy", "Chaty",
    "Byty"};

TVXPanel* MakePanel(TVXComponent* owner, QWidget* parent, const char* name) {
    auto* panel = new TVXPanel(parent, owner);
    panel->setObjectName(name);
    panel->BevelOuter = bvNone;
    return panel;
}

// The text is set before the width is read, since the auto width follows the text; the minimum
// then keeps the layout from squeezing the label below it.
TVXLabel* MakeLabel(TVXComponent* owner, QWidget* parent, const char* name, const char* text) {
    auto* label = new TVXLabel(parent, owner);
    if (name) label->setObjectName(name);
    label->SetAutoWidth(true);
    label->SetText(QString::fromUtf8(text));
    label->setMinimumSize(label->width(), 21);
    return label;
}

TVXCheckBox* MakeBox(TVXComponent* owner, QWidget* parent, const char* name, const char* item,
                     const char* text, bool bold) {
    auto* box = new TVXCheckBox(parent, owner);
    box->setObjectName(name);
    box->Reference = item;
    box->setText(QString::fromUtf8(text));
    if (bold) {
        QFont f = box->font();
        f.setBold(true);
        box->setFont(f);
    }
    return box;
}

// The correction's bound in per cent by limit class 1 .. 4.
constexpr double kLimits[4] = {10, 15, 20, 25};

} // namespace

// VXPanel1, VXPanel3 and KiPanel are children of VXPanel4, so hiding VXPanel4 hides them while
// each keeps its own state. KorekceKPPanel stands outside it and can show alone.
TFKPFrame::TFKPFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FKPFrame");
    Hint = "KP";
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(2);

    VXPanel5 = MakePanel(this, this, "VXPanel5");
    {
        auto* l = new QHBoxLayout(VXPanel5);
        l->addWidget(MakeLabel(this, VXPanel5, nullptr, "Koeficient inflace Ki:"));
        VXSelection2 = new TVXSelection(VXPanel5, this);
        VXSelection2->setObjectName("VXSelection2");
        VXSelection2->Reference = "Sel Ki";
        VXSelection2->IntType = TVXSelection::itDWord;
        // VXSelection2SetParams hands over a newly made table each time, so this choice must free
        // it. VXSelection1 edits the same "Sel Ki" item but gets a constant table and must not
        // have the flag.
        VXSelection2->AutoEraseData = true;
        l->addWidget(VXSelection2);
        l->addStretch(1);
    }
    VXPanel2 = MakePanel(this, this, "VXPanel2");
    {
        auto* l = new QHBoxLayout(VXPanel2);
        VXCheckBox15 = MakeBox(this, VXPanel2, "VXCheckBox15", "Is prislusenstvi",
                               "Stavba je příslušenstvím jiné stavby", true);
        l->addWidget(VXCheckBox15);
        l->addStretch(1);
    }
    VXPanel4 = MakePanel(this, this, "VXPanel4");
    auto* p4 = new QVBoxLayout(VXPanel4);
    p4->setContentsMargins(0, 0, 0, 0);
    VXPanel1 = MakePanel(this, VXPanel4, "VXPanel1");
    {
        auto* l = new QHBoxLayout(VXPanel1);
        VXCheckBox1 = MakeBox(this, VXPanel1, "VXCheckBox1", "No automaticky KP",
                              "Stanovit koeficient Kp manuálně", true);
        l->addWidget(VXCheckBox1);
        VXLabel6 = MakeLabel(this, VXPanel1, "VXLabel6", "Koeficient KP se nyní přebírá od stavby:");
        l->addWidget(VXLabel6);
        NameLabel = MakeLabel(this, VXPanel1, "NameLabel", "");
        l->addWidget(NameLabel);
        l->addStretch(1);
    }
    VXPanel3 = MakePanel(this, VXPanel4, "VXPanel3");
    {
        auto* l = new QGridLayout(VXPanel3);
        l->addWidget(
            MakeLabel(
                this, VXPanel3, nullptr,
                "Pro zjištění koeficientu Kp je nutné zadat typy objektů stojících na stejném pozemku."),
            0, 0, 1, 3);
        l->addWidget(MakeLabel(this, VXPanel3, nullptr,
                               "Program sám zajistí výběr správného koeficientu Kp pro danou obec."),
                     1, 0, 1, 3);
        // The thirteen boxes share the dword "Map KP", one bit each. For k = 0 the box is
        // VXCheckBox2 with BitNr 1, in grid row 2, column 0; for k = 12 it is VXCheckBox14 with
        // BitNr 13, in row 6, column 0. Reordering kColumns would change the meaning of stored
        // maps.
        for (int k = 0; k < 13; ++k) {
            const QByteArray name = "VXCheckBox" + QByteArray::number(k + 2);
            auto* box = MakeBox(this, VXPanel3, name.constData(), "Map KP", kColumns[k], false);
            box->IntType = TVXCheckBox::itDword;
            box->BitNr = k + 1;
            ColumnBoxes[k] = box;
            l->addWidget(box, 2 + k / 3, k % 3);
        }
        // The "Byty" box has a second name because some modes hide it alone.
        VXCheckBox14 = ColumnBoxes[12];
    }
    KiPanel = MakePanel(this, VXPanel4, "KiPanel");
    {
        auto* l = new QGridLayout(KiPanel);
        l->addWidget(MakeLabel(this, KiPanel, nullptr, "Zatřídění objektu dle SKP:"), 0, 0);
        VXSelection1 = new TVXSelection(KiPanel, this);
        VXSelection1->setObjectName("VXSelection1");
        VXSelection1->Reference = "Sel Ki";
        VXSelection1->IntType = TVXSelection::itDWord;
        l->addWidget(VXSelection1, 0, 1);
        l->addWidget(MakeLabel(this, KiPanel, nullptr, "Hodnota koeficientu Ki:"), 1, 0);
        VXDoubleEdit2 = new TVXDoubleEdit(KiPanel, this);
        VXDoubleEdit2->setObjectName("VXDoubleEdit2");
        VXDoubleEdit2->Reference = "Val Ki";
        // The value is derived: VXSelection1ChangeData writes it from the chosen row, so the user
        // cannot type here.
        VXDoubleEdit2->ReadOnly = true;
        VXDoubleEdit2->setReadOnly(true);
        VXDoubleEdit2->SetDecimalPlaces(3);
        l->addWidget(VXDoubleEdit2, 1, 1);
        l->setColumnStretch(2, 1);
    }
    p4->addWidget(VXPanel1);
    p4->addWidget(VXPanel3);
    p4->addWidget(KiPanel);

    KorekceKPPanel = MakePanel(this, this, "KorekceKPPanel");
    {
        auto* l = new QGridLayout(KorekceKPPanel);
        VXCheckBox16 =
            MakeBox(this, KorekceKPPanel, "VXCheckBox16", "Is korekce KP", "Korekce koeficientu Kp", true);
        l->addWidget(VXCheckBox16, 0, 0, 1, 3);
        VXLabel1 = MakeLabel(this, KorekceKPPanel, "VXLabel1", "Korekce koeficientu Kp:");
        l->addWidget(VXLabel1, 1, 0);
        VXDoubleEdit1 = new TVXDoubleEdit(KorekceKPPanel, this);
        VXDoubleEdit1->setObjectName("VXDoubleEdit1");
        VXDoubleEdit1->Reference = "Korekce KP";
        VXDoubleEdit1->SetDecimalPlaces(1);
        // Starting bounds, equal to those of limit class 1; SetMode replaces them for classes 1 to
        // 4.
        VXDoubleEdit1->SetMinValue(-10);
        VXDoubleEdit1->SetMaxValue(10);
        l->addWidget(VXDoubleEdit1, 1, 1);
        VXUpDown1 = new TVXUpDown(KorekceKPPanel, this);
        VXUpDown1->setObjectName("VXUpDown1");
        VXUpDown1->SetAssociate(VXDoubleEdit1);
        VXUpDown1->SetStep(1);
        l->addWidget(VXUpDown1, 1, 2);
        VXRichText1 = new TVXRichText(KorekceKPPanel, this);
        VXRichText1->setObjectName("VXRichText1");
        VXRichText1->Reference = "Zduvodneni";
        VXRichText1->setMinimumHeight(80);
        l->addWidget(VXRichText1, 2, 0, 1, 4);
        l->setColumnStretch(3, 1);
    }
    top->addWidget(VXPanel5);
    top->addWidget(VXPanel2);
    top->addWidget(VXPanel4);
    top->addWidget(KorekceKPPanel);
    top->addStretch(1);

    // Handlers are attached after the panels are built, because they reach into controls of
    // several panels.
    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool v, bool) { VXCheckBox1ChangeData(v); };
    VXCheckBox15->OnChangeData = [this](TVXCheckBox*, bool v, bool) { VXCheckBox15ChangeData(v); };
    VXCheckBox16->OnChangeData = [this](TVXCheckBox*, bool v, bool) { VXCheckBox16ChangeData(v); };
    VXSelection1->OnSetParams = [this](TVXSelection*) { VXSelection1SetParams(); };
    VXSelection1->OnChangeData = [this](TVXSelection*, uint32_t v, bool onLoad) {
        VXSelection1ChangeData(v, onLoad);
    };
    VXSelection2->OnSetParams = [this](TVXSelection*) { VXSelection2SetParams(); };
    VXSelection2->OnChangeData = [this](TVXSelection*, uint32_t v, bool) { VXSelection2ChangeData(v); };
    FinishLoading();
}

// Without a limit class the correction is not offered.
void TFKPFrame::InitFrameParams(uint8_t mode) {
    SetMode(mode, 0, 1);
}

void TFKPFrame::InitFrameParams(int32_t mode, int32_t limitClass) {
    SetMode(mode, limitClass, 1);
}

// Reads as false while the frame has no record, so SetMode can be called before one is set.
bool TFKPFrame::Flag(const char* item) const {
    return DataObject && DataObject->GetBool(item);
}

// Class 0 means that no correction is allowed.
void TFKPFrame::ShowKorekce() {
    KorekceKPPanel->setVisible(limit_ != 0);
}

// The cast holds because the constructor installs a QVBoxLayout. removeWidget takes the panel out
// of the layout without deleting it or changing its parent.
void TFKPFrame::MoveFirst(QWidget* panel) {
    auto* l = static_cast<QVBoxLayout*>(layout());
    l->removeWidget(panel);
    l->insertWidget(0, panel);
}

// The fields are set before the handlers run at the end, since these read mode_, limit_ and
// decree_.
void TFKPFrame::SetMode(int32_t mode, int32_t limitClass, uint32_t kiSwitch) {
    mode_ = mode;
    limit_ = limitClass;
    kiSwitch_ = kiSwitch;
    decree_ = GetControlVyhlaska(this);
    if (kiSwitch == 0) VXPanel5->hide();
    const QString manual = QString::fromUtf8("Stanovit koeficient Kp manuálně");
    // Modes 5 and 6 choose Ki in KiPanel together with Kp, so the separate Ki row is hidden and
    // the caption names both.
    if (mode == 5 || mode == 6) {
        VXPanel2->hide();
        VXPanel5->hide();
        VXCheckBox1->setText(QString::fromUtf8("Stanovit koeficient Kp a Ki "));
    } else {
        if (kiSwitch != 0) {
            MoveFirst(VXPanel5);
            VXPanel5->show();
        }
        VXCheckBox1->setText(manual);
        // The accessory box is offered in mode 100 from decree 617/2006 on.
        VXPanel2->setVisible(mode == 100 && VyhlaskaAtLeast(decree_, VYHLASKA_617_2006));
    }
    // Class 3, for example, allows -20 to 20 per cent. A class outside 0 to 4 leaves the bounds as
    // they were.
    if (limitClass == 0) {
        KorekceKPPanel->hide();
    } else if (limitClass >= 1 && limitClass <= 4) {
        VXDoubleEdit1->SetMinValue(-kLimits[limitClass - 1]);
        VXDoubleEdit1->SetMaxValue(kLimits[limitClass - 1]);
    }
    // The order matters: in mode 100 the first two both set VXPanel4 and KorekceKPPanel, and the
    // second has the last word. The third sets just the contents of the correction panel.
    VXCheckBox15ChangeData(Flag("Is prislusenstvi"));
    VXCheckBox1ChangeData(Flag("No automaticky KP"));
    VXCheckBox16ChangeData(Flag("Is korekce KP"));
}

// Starts by showing VXPanel4 and then hides what the mode does not need. The accessory flag comes
// from the record, the manual flag from the caller.
void TFKPFrame::VXCheckBox1ChangeData(bool manual) {
    if (mode_ == 0) {
        VXPanel4->hide();
        VXPanel2->hide();
        return;
    }
    VXPanel4->show();
    const bool accessory = Flag("Is prislusenstvi");
    if (manual) {
        switch (mode_) {
        case 100:
            // The inner panels are set below even when their parent is hidden here, so they are
            // right once VXCheckBox15ChangeData shows it again.
            if (!accessory) VXPanel4->hide();
            KiPanel->hide();
            VXCheckBox14->show();
            VXPanel3->show();
            ShowKorekce();
            break;
        case 1:
        case 2:
            KiPanel->hide();
            // Modes 1 and 2 differ just in the "Byty" box, which mode 2 offers; modes 5 and 6
            // differ in the same way but also show KiPanel.
            VXCheckBox14->setVisible(mode_ == 2);
            VXPanel3->show();
            ShowKorekce();
            break;
        case 5:
        case 6:
            VXCheckBox14->setVisible(mode_ == 6);
            VXPanel3->show();
            KiPanel->show();
            ShowKorekce();
            break;
        default:
            break;
        }
        VXLabel6->hide();
        NameLabel->hide();
        return;
    }
    VXPanel3->hide();
    KiPanel->hide();
    // With automatic Kp the correction shows in one case: mode 100 with a limit class, for an
    // object that is not an accessory.
    if (mode_ == 100 && limit_ != 0 && !accessory) {
        VXPanel4->hide();
        KorekceKPPanel->show();
    } else {
        KorekceKPPanel->hide();
    }
    // The record's "UID" names the building that Kp is taken from. If there is no appraisal,
    // record or such object, the name is cleared and both labels are hidden.
    TVXReview* review = GetControlReview(this);
    const TVXString* name =
        review && DataObject ? review->FindObjectByUID(DataObject->GetDword("UID")) : nullptr;
    NameLabel->SetText(name ? VXToQString(*name) : QString());
    VXLabel6->setVisible(name != nullptr);
    NameLabel->setVisible(name != nullptr);
}

// Other modes have no accessory case and leave the panels alone. An accessory shows the Kp panels,
// and its correction just when Kp is manual; an object that is no accessory, or an earlier decree,
// hides them and leaves the correction to the limit class.
void TFKPFrame::VXCheckBox15ChangeData(bool accessory) {
    if (mode_ != 100) return;
    if (accessory && VyhlaskaAtLeast(decree_, VYHLASKA_617_2006)) {
        VXPanel4->show();
        if (Flag("No automaticky KP"))
            ShowKorekce();
        else
            KorekceKPPanel->hide();
    } else {
        VXPanel4->hide();
        ShowKorekce();
    }
}

// The check box itself stays visible, so the correction can be switched on again; the panel then
// shrinks or grows to its contents.
void TFKPFrame::VXCheckBox16ChangeData(bool correction) {
    VXLabel1->setVisible(correction);
    VXDoubleEdit1->setVisible(correction);
    VXUpDown1->setVisible(correction);
    VXRichText1->setVisible(correction);
    KorekceKPPanel->adjustSize();
}

// Asks for the decree anew instead of using decree_, so the table does not depend on SetMode
// having run.
void TFKPFrame::VXSelection1SetParams() {
    // The decree's own table: constant, never freed (the choice does not erase it).
    VXSelection1->SetParams(const_cast<SelItem*>(KiAllItems(GetControlVyhlaska(this))));
}

// Skipped on load, so that opening a record does not replace its stored "Val Ki" with the table's
// value. The value goes to the record first and the edit then reads it from there.
void TFKPFrame::VXSelection1ChangeData(uint32_t value, bool onLoad) {
    if (onLoad || is_NaN(value) || !DataObject) return;
    DataObject->SetDouble("Val Ki", KiValue(GetControlVyhlaska(this), value));
    VXDoubleEdit2->GetData();
}

// Ki rows exist just for a method of a TFObjekt4Multi window; elsewhere no table is set. release()
// passes ownership to the choice.
void TFKPFrame::VXSelection2SetParams() {
    auto* window = dynamic_cast<TFObjekt4Multi*>(ParentFormOf(this));
    TVXMethod* method = window ? window->Method() : nullptr;
    if (method) VXSelection2->SetParams(KiItems(method).release());
}

// Runs on load as well: a record without a Ki choice gets the first row.
void TFKPFrame::VXSelection2ChangeData(uint32_t value) {
    if (is_NaN(value)) VXSelection2->SetFirst(false);
}
