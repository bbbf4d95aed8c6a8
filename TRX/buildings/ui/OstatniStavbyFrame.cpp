/*
 * Shows a heading and the list of further structures, and gives each inserted row an object of its
 * own. The constructor sets up the list and its two handlers before FinishLoading loads the
 * controls. The insert handler fills a new TVXObject and stores it under "Object", the entry that
 * the opening handler later has shown in a window.
 */
#include "OstatniStavbyFrame.h"

#include "Budova.h"
#include "ControlVyhlaska.h"
#include "Object.h"
#include "ObjectLists.h"
#include "ObjektWindow.h"
#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXLabel.h"
#include "VXListView.h"

#include <QVBoxLayout>

TFOstatniStavbyFrame::TFOstatniStavbyFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FOstatniStavbyFrame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(1);
    VXLabel1 = MakeBoldLabel(this, this, "VXLabel1", QString::fromUtf8("Ocenění ostatních staveb:"));
    layout->addWidget(VXLabel1);
    VXListView1 = new TVXListView(this, this);
    VXListView1->setObjectName("VXListView1");
    // The first text is the reference the list is bound by, not a caption, so it must not be
    // translated or reworded.
    SetUpObjectList(VXListView1, QStringLiteral("Prislusenstvi objekty"), QString::fromUtf8("Název"), 500,
                    150, QString::fromUtf8("Přidat objekt"));
    layout->addWidget(VXListView1);
    VXListView1->OnInsertItem = [this](TVXListView* s, TVXList* l, TVXDataObject* row) {
        VXListView1InsertItem(s, l, row);
    };
    VXListView1->OnCreateInterface = [this](TVXListView* s, TVXList* l, TVXDataObject* row) {
        VXListView1CreateInterface(s, l, row);
    };
    FinishLoading();
}

void TFOstatniStavbyFrame::VXListView1InsertItem(TVXListView*, TVXList*, TVXDataObject* row) {
    if (!row) return;
    auto* object = new TVXObject();
    // Review and method are taken over from the building's window. Without such a window the
    // object stays without them but is still added to the row.
    if (IObjektWindow* window = FindOwnerObjektWindow(this)) {
        TVXObject* building = window->Object();
        object->Review = building ? building->Review : nullptr;
        object->HostMethod = window->Method();
    }
    // The row owns the object from here on.
    row->SetBasic("Object", object);
    // The descriptor is looked up by the plain decree number, so the top bit is cleared: 0x8A and
    // 0x0A both ask for 0x0A. Without a descriptor the object is kept as it is.
    const VyhlaskaCode decree = GetControlVyhlaska(this) & 0x7F;
    if (TVXMethodDesc* desc = GetBytPrislusenstviMD(TPrislusenstvi::Objekty, decree))
        object->SetMethodDesc(desc, nullptr);
    // A new object is a change of the appraisal behind the list.
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

void TFOstatniStavbyFrame::VXListView1CreateInterface(TVXListView* sender, TVXList*, TVXDataObject* row) {
    OpenRowObjectWindow(this, sender, row);
}
