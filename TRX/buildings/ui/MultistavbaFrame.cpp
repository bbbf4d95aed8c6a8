/*
 * Builds the page for a building made of parts and answers the events of its part list. The
 * constructor binds the record, stacks Kp settings, legal notes and list on the first page, adds
 * the description page, and only then loads the controls and takes the window's parameter. An
 * inserted row receives a new TVXObject under "Object"; opening the row reads that same entry and
 * shows it in a window.
 */
#include "MultistavbaFrame.h"

#include "Catalogue.h"
#include "ControlVyhlaska.h"
#include "KPFrame.h"
#include "Method.h"
#include "Object.h"
#include "ObjectFramePages.h"
#include "ObjectLists.h"
#include "ObjektWindow.h"
#include "Review.h"
#include "Structures.h"
#include "TextEditorFrame.h"
#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXImageList.h"
#include "VXLabel.h"
#include "VXListView.h"
#include "VXMemo.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXScrollBox.h"

#include <QVBoxLayout>

namespace {

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The memo is only parented here, not laid out, so the caller must add it to a layout. Its height
// is fixed at 34 pixels, so a longer text needs a larger value.
TVXMemo* Note(TVXComponent* owner, QWidget* parent, const char* name, const char* text) {
    auto* memo = new TVXMemo(parent, owner);
    memo->setObjectName(name);
    memo->SetAutoWrap(true);
    memo->SetParentColor(true);
    memo->SetText(Q(text));
    memo->setMinimumWidth(600);
    memo->setFixedHeight(34);
    return memo;
}

// The Kp correction's limit class by decree code: none up to 173/2000, then growing.
int32_t CorrectionLevel(uint8_t code) {
    // Expects a code with the top bit already cleared: 5 gives 0, 7 gives 1, 9 gives 2, 10 gives
    // 3. Everything else, 0 included, ends in class 4.
    if (code >= 1 && code <= 5) return 0;
    if (code == 6 || code == 7) return 1;
    if (code == 8 || code == 9) return 2;
    if (code == 10) return 3;
    return 4;
}

} // namespace

TFMultistavbaFrame::TFMultistavbaFrame(TVXComponent* owner, uint8_t mode, QWidget* parent)
    : TVXFrame(owner, parent), mode_(mode) {
    setObjectName("FMultistavbaFrame");
    // Bound first, so that the sub-frames made below find their records.
    Bind(false);
    const TObjectFramePages pages = MakeObjectFramePages(this, "Zatřídění");
    VXPageControl1 = pages.Pages;
    VXScrollBox1 = pages.ScrollBox;
    QWidget* content = pages.Content;
    QVBoxLayout* stack = pages.Stack;
    FKPFrame1 = new TFKPFrame(this, content);
    FKPFrame1->setObjectName("FKPFrame1");
    stack->addWidget(FKPFrame1);

    VXPanel2 = new TVXPanel(content, this);
    VXPanel2->setObjectName("VXPanel2");
    VXPanel2->BevelOuter = bvNone;
    auto* notes = new QVBoxLayout(VXPanel2);
    notes->setContentsMargins(4, 2, 4, 2);
    VXMemo2 =
        Note(this, VXPanel2, "VXMemo2",
             "Je-li stavba určena nebo užívána k různým účelům a nelze-li účel užití jednoznačně určit, "
             "ocení se tyto části zvlášť podle příslušných ustanovení vyhlášky.");
    VXMemo1 =
        Note(this, VXPanel2, "VXMemo1",
             "Je-li stavba provedena ze dvou nebo více podstatně odlišných konstrukčních systémů, ocení "
             "se odlišné části podle příslušných ustanovení vyhlášky.");
    // VXMemo2 stands above VXMemo1, the reverse of their numbering.
    notes->addWidget(VXMemo2);
    notes->addWidget(VXMemo1);
    stack->addWidget(VXPanel2);

    VXPanel1 = new TVXPanel(content, this);
    VXPanel1->setObjectName("VXPanel1");
    VXPanel1->BevelOuter = bvNone;
    auto* list = new QVBoxLayout(VXPanel1);
    list->setContentsMargins(4, 2, 4, 2);
    VXLabel1 = MakeBoldLabel(this, VXPanel1, "VXLabel1", Q("Seznam částí staveb:"));
    list->addWidget(VXLabel1);
    // Holds the same three pictures that SetUpObjectList gives the list view directly. It is a
    // widget on the panel, hence the hiding.
    VXImageList1 = new TVXImageList(16, 16, VXPanel1, this);
    VXImageList1->setObjectName("VXImageList1");
    VXImageList1->hide();
    for (const QPixmap& p : ObjectListImages())
        VXImageList1->Add(p);
    VXListView1 = new TVXListView(VXPanel1, this);
    VXListView1->setObjectName("VXListView1");
    SetUpObjectList(VXListView1, QStringLiteral("Seznam"), Q("Část stavby"), 700, 150,
                    Q("Přidat další část stavby"));
    list->addWidget(VXListView1);
    stack->addWidget(VXPanel1);
    stack->addStretch(1);

    FTextEditorFrame1 = AddDescriptionPage(this, VXPageControl1, "Popis");

    VXListView1->OnInsertItem = [this](TVXListView* s, TVXList* l, TVXDataObject* row) {
        VXListView1InsertItem(s, l, row);
    };
    VXListView1->OnCreateInterface = [this](TVXListView* s, TVXList* l, TVXDataObject* row) {
        VXListView1CreateInterface(s, l, row);
    };
    FinishLoading();
    // This reaches InitFrameParams, which uses FKPFrame1, so it has to follow the building of the
    // page. Being called during construction, it runs this class's InitFrameParams even if a
    // derived class overrides it.
    InitAsMainFrame(this);
    if (mode_ == 1) VXMemo2->hide();
    if (mode_ == 2) VXMemo1->hide();
}

// The decree found through the control wins; the parameter is only the fallback. With code 8, for
// example, CorrectionLevel gives 2 and the Kp frame gets SetMode(0, 2, 0).
void TFMultistavbaFrame::InitFrameParams(uint8_t param) {
    VyhlaskaCode decree = GetControlVyhlaska(this);
    // A frame not placed in its window yet has only the window's parameter.
    if (decree == VYHLASKA_NONE) decree = param;
    // The building's Kp: no Ki classification here, each part has its own.
    FKPFrame1->SetMode(0, CorrectionLevel(decree & 0x7F), 0);
    // A bank code replaces the mode just set with limit class 0, so this line must stay after the
    // general one. It tests the unmasked code; only the class lookup drops the top bit.
    if (VyhlaskaIsBank(decree)) FKPFrame1->SetMode(0, 0, 0);
}

// The null check comes before the allocation, so no part is created without a row to own it.
void TFMultistavbaFrame::VXListView1InsertItem(TVXListView*, TVXList*, TVXDataObject* row) {
    if (!row) return;
    auto* part = new TVXObject();
    // The row owns the part from here on.
    row->SetBasic("Object", part);
    // Method and review come from the window that holds this frame. Outside such a window the part
    // is still created, but without either of them.
    if (IObjektWindow* window = FindOwnerObjektWindow(this)) {
        part->HostMethod = window->Method();
        TVXObject* building = window->Object();
        part->Review = building ? building->Review : nullptr;
        // The section lives in the review's methodology, so both have to be present before it can
        // be looked up.
        if (part->Review && part->Review->Methodology)
            part->SetSection(part->Review->Methodology->FindSection("SG_OBJEKTY"));
    }
    // When the decree has no part descriptor, the row keeps its part without one.
    if (TVXMethodDesc* desc = BuildVyhlMultiDesc(GetControlVyhlaska(this)))
        part->SetMethodDesc(desc, nullptr);
    // A new object is a change of the appraisal behind the list.
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

// The list and the row go along because the opened window reports back to them. A row without an
// object opens nothing.
void TFMultistavbaFrame::VXListView1CreateInterface(TVXListView* sender, TVXList*, TVXDataObject* row) {
    OpenRowObjectWindow(this, sender, row);
}
