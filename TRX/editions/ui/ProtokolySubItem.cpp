/*
 * Builds the window for one building of a protocol and carries its result back when it closes.
 * OpenProtocolBuilding queues the building record, constructs the window and tells it who opened
 * it. Controls name their record fields through Reference, and the group box sets the grid's
 * completion mode, which works on the label and percentage beside it. On closing, FormClose
 * updates the protocol first and the opener's display after.
 */
#include "ProtokolySubItem.h"

#include "ConstructionGrid.h"
#include "ProtocolElements.h"
#include "VXAppStatus.h"
#include "VXDoubleEdit.h"
#include "VXGroupBox.h"
#include "VXLabel.h"
#include "VXScrollBox.h"
#include "VXStringEdit.h"
#include "VXWinControl.h"
#include "VXWindowHooks.h"

#include <QFormLayout>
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

} // namespace

TFProtokolySubItem::TFProtokolySubItem(QWidget* parent, TVXComponent* owner) : TVXChildForm(parent, owner) {
    setObjectName("FProtokolySubItem");
    HandleNeeded();
    setWindowTitle(U("Dohlídka nemovitosti"));
    resize(1029, 770);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    VXScrollBox1 = new TVXScrollBox(this, this);
    VXScrollBox1->setObjectName("VXScrollBox1");
    VXScrollBox1->setWidgetResizable(true);
    outer->addWidget(VXScrollBox1);
    // Has no parent until setWidget hands it to the scroll box, which is done once its layout is
    // filled.
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(6);

    auto* top = new QFormLayout;
    top->setLabelAlignment(Qt::AlignLeft);
    VXStringEdit2 = new TVXStringEdit(content, this);
    VXStringEdit2->setObjectName("VXStringEdit2");
    VXStringEdit2->Reference = "Nazev";
    VXStringEdit2->setFixedWidth(550);
    top->addRow(Label(content, this, "Název:"), VXStringEdit2);
    VXStringEdit3 = new TVXStringEdit(content, this);
    VXStringEdit3->setObjectName("VXStringEdit3");
    VXStringEdit3->Reference = "Popis";
    VXStringEdit3->setFixedWidth(550);
    top->addRow(Label(content, this, "Popis:"), VXStringEdit3);
    v->addLayout(top);

    // The grid is created before the percentage edit exists, to keep the layout order;
    // CompletionEdit is therefore attached at the end. RecomputeBuildingCompletion is handed over
    // as the grid's recompute function.
    Grid = std::make_unique<TConstructionGrid>(this, content, &RecomputeBuildingCompletion);
    v->addWidget(Grid->Panel, 1);

    auto* bottom = new QHBoxLayout;
    VXGroupBox9 = new TVXGroupBox(content, this);
    VXGroupBox9->setObjectName("VXGroupBox9");
    VXGroupBox9->setTitle(U("Zadávat rozestavěnost:"));
    VXGroupBox9->Reference = U("Rozestavěnost typ");
    auto* radios = new QHBoxLayout(VXGroupBox9);
    ComputedRadio = new TVXRadioButton(VXGroupBox9, this);
    ComputedRadio->setObjectName("VXRadioButton1");
    ComputedRadio->SetText(U("Výpočtem"));
    ComputedRadio->Index = 0;
    EstimatedRadio = new TVXRadioButton(VXGroupBox9, this);
    EstimatedRadio->setObjectName("VXRadioButton2");
    EstimatedRadio->SetText(U("Odhadem"));
    EstimatedRadio->Index = 1;
    radios->addWidget(ComputedRadio);
    radios->addWidget(EstimatedRadio);
    bottom->addWidget(VXGroupBox9);
    bottom->addSpacing(12);
    VXLabel29 = Label(content, this, "Vypočtená rozestavěnost:");
    VXLabel29->setObjectName("VXLabel29");
    // Room for the longer of the two texts the mode gives it.
    VXLabel29->setMinimumWidth(VXLabel29->fontMetrics().horizontalAdvance(U("Odhadnutá rozestavěnost:")) + 8);
    VXLabel29->setMinimumHeight(VXLabel29->fontMetrics().height() + 4);
    bottom->addWidget(VXLabel29, 0, Qt::AlignVCenter);
    VXDoubleEdit4 = new TVXDoubleEdit(content, this);
    VXDoubleEdit4->setObjectName("VXDoubleEdit4");
    VXDoubleEdit4->Reference = U("Rozestavěnost");
    VXDoubleEdit4->SetDecimalPlaces(2);
    VXDoubleEdit4->setFixedWidth(80);
    bottom->addWidget(VXDoubleEdit4, 0, Qt::AlignVCenter);
    bottom->addWidget(Label(content, this, "%"), 0, Qt::AlignVCenter);
    bottom->addStretch(1);
    v->addLayout(bottom);
    VXScrollBox1->setWidget(content);
    Grid->CompletionEdit = VXDoubleEdit4;

    // Both handlers are set, and the grid, label and edit they rely on exist, before Loaded()
    // runs, so a change raised from there finds nothing null.
    VXGroupBox9->OnChangeData = [this](TVXGroupBox*, int32_t value, bool) { VXGroupBox9ChangeData(value); };
    OnClose = [this](TVXForm*, TCloseAction&) { FormClose(); };
    Loaded();
}

// Defined here because the unique_ptr must see the full TConstructionGrid to delete it, and the
// header only forward-declares that type.
TFProtokolySubItem::~TFProtokolySubItem() = default;

// Sheet and ProtocolWindow become null by themselves if their widgets are destroyed. Protocol is a
// plain pointer, so its record must stay alive until FormClose has run.
void TFProtokolySubItem::SetOpener(QWidget* sheet, TVXDataObject* protocol, TVXForm* protocolWindow) {
    Sheet = sheet;
    Protocol = protocol;
    ProtocolWindow = protocolWindow ? protocolWindow->FormWidget() : nullptr;
}

void TFProtokolySubItem::VXGroupBox9ChangeData(int32_t value) {
    Grid->SetCompletionMode(value, VXLabel29, VXDoubleEdit4);
}

// Without a protocol there is nothing to update. If the sheet or protocol window is already gone,
// the completions are still folded into the protocol and only the display refresh is skipped.
// Folding comes first so that the controls reload the new figures.
void TFProtokolySubItem::FormClose() {
    if (!Protocol) return;
    FoldBuildingCompletions(Protocol);
    if (!Sheet || !ProtocolWindow) return;
    // The sheet's lines anew from its list.
    if (auto* sheet = dynamic_cast<TVXWinControl*>(Sheet.data())) sheet->GetData();
    Sheet->update();
    // This is the protocol window's own edit, found by name; it merely shares the name
    // VXDoubleEdit4 with this window's member.
    if (auto* edit = ProtocolWindow->findChild<TVXDoubleEdit*>("VXDoubleEdit4")) {
        edit->GetData();
        edit->ChangeData(false);
    }
}

TFProtokolySubItem* OpenProtocolBuilding(TVXDataObject* building, QWidget* sheet, TVXDataObject* protocol,
                                         TVXForm* protocolWindow) {
    if (!building) return nullptr;
    // Must precede the constructor, since the new form picks its record up from here. The null
    // check above comes earlier still, so a refused call leaves no record queued.
    SetNextFormData(building, nullptr);
    auto* window = new TFProtokolySubItem();
    // The appraisal is reached through the window that holds the list.
    if (protocolWindow) window->CallerForm = protocolWindow->FormWidget();
    window->SetOpener(sheet, protocol, protocolWindow);
    // With no application object the window is still shown, but is not registered as a child of
    // the protocol window or made active through the application.
    if (VXLBasedApplication) {
        if (protocolWindow) VXLBasedApplication->InsertChildWnd(window, protocolWindow);
        VXLBasedApplication->ChangeActiveWnd(window);
    }
    WindowHooks().ShowWindow(window);
    return window;
}
