// TFProtokoly, the list of an appraisal's construction-progress protocols.

#include "Protokoly.h"

#include "ProtocolList.h"
#include "ProtocolRecords.h"
#include "VXAppStatus.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXDataSeq.h"
#include "VXFocusWalk.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXScrollBox.h"
#include "VXWindowHooks.h"

#include <QMdiSubWindow>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Null when the line carries no object or one that is not a data object, so callers must test the
// answer.
TVXDataObject* LineRecord(QTreeWidgetItem* item) {
    return dynamic_cast<TVXDataObject*>(TVXDataSeq::LineObject(item));
}

// Fills columns 1 to 3. Column 0, the line's number, depends on the position in the list and not
// on the record, so it is left to VXDataSeq1FillItems.
void SetLineTexts(QTreeWidgetItem* item, TVXDataObject* r) {
    item->setText(1, VXToQString(r->GetString("Datum vyhotovení P"_vx.c_str())));
    item->setText(2, ProtocolLinePrice(r->GetDouble("Obvyklá cena"_vx.c_str())));
    item->setText(3, VXToQString(r->GetString("Poznámka"_vx.c_str())));
}

} // namespace

TFProtokoly::TFProtokoly(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FProtokoly");
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    VXPanel1 = new TVXPanel(this, this);
    VXPanel1->setObjectName("VXPanel1");
    auto* head = new QHBoxLayout(VXPanel1);
    head->setContentsMargins(8, 6, 8, 6);
    VXLabel1 = new TVXLabel(VXPanel1, this);
    VXLabel1->setObjectName("VXLabel1");
    VXLabel1->SetAutoWidth(true);
    VXLabel1->SetText(U("Seznam protokolů o stavu stavby:"));
    QFont bold = VXLabel1->font();
    bold.setBold(true);
    VXLabel1->setFont(bold);
    VXLabel1->setMinimumHeight(VXLabel1->fontMetrics().height() + 4);
    head->addWidget(VXLabel1);
    head->addStretch(1);
    top->addWidget(VXPanel1);
    VXPanel2 = new TVXPanel(this, this);
    VXPanel2->setObjectName("VXPanel2");
    auto* body = new QVBoxLayout(VXPanel2);
    body->setContentsMargins(0, 0, 0, 0);
    VXDataSeq1 = new TVXDataSeq(VXPanel2, this);
    VXDataSeq1->setObjectName("VXDataSeq1");
    VXDataSeq1->LastLineText = U("Vložte další protokol ...");
    VXDataSeq1->OnSetColumns = [this](TVXDataSeq*, void*) { VXDataSeq1SetColumns(); };
    VXDataSeq1->OnFillItems = [this](TVXDataSeq*, TVXList* list, void*) { VXDataSeq1FillItems(list); };
    VXDataSeq1->OnUpdateItem = [this](TVXDataSeq*, QTreeWidgetItem* item, void*) {
        VXDataSeq1UpdateItem(item);
    };
    VXDataSeq1->OnCreateItem = [this](TVXDataSeq*, TVXList*, TVXBasic* pattern, TVXBasic*& created) {
        VXDataSeq1CreateItem(pattern, created);
    };
    VXDataSeq1->OnCreateInterface = [this](TVXDataSeq*, TVXBasic* data) { VXDataSeq1CreateInterface(data); };
    // A pasted protocol is the copied one exactly.
    VXDataSeq1->OnPasteItem = [this](TVXDataSeq*, TVXBasic* created, TVXBasic* pasted) {
        // The pasted object goes in as the pattern. The parameter created is this lambda's own
        // copy, so what reaches the list is the changed content of the record, not another
        // pointer.
        VXDataSeq1CreateItem(pasted, created);
    };
    VXDataSeq1->OnRemovingItem = [this](TVXDataSeq*, TVXBasic* data) { VXDataSeq1RemovingItem(data); };
    // The list takes the height of its lines, from the top.
    body->addWidget(VXDataSeq1);
    body->addStretch(1);
    top->addWidget(VXPanel2, 1);
    // The section area places frames at their own size.
    resize(780, 560);
    // Runs when the children and the handlers are in place.
    FinishLoading();
}

TFProtokoly::~TFProtokoly() = default;

// Neither form uses its arguments; this page has no variants.
void TFProtokoly::InitFrameParams(uint8_t) {
    InitFrameParams(0, 0);
}

void TFProtokoly::InitFrameParams(int32_t, int32_t) {
    // The data object is looked up through the owner once and then kept. Without one the sequence
    // is attached to a null list, which VXDataSeq1FillItems accepts.
    if (!DataObject) DataObject = GetDataObject(Owner());
    VXDataSeq1->AttachedData(DataObject ? DataObject->GetList("Protokoly") : nullptr, DataObject, nullptr);
}

// The order here fixes the column indexes used elsewhere: 0 number, 1 date, 2 price, 3 note. A
// column inserted or moved needs the same change in SetLineTexts and VXDataSeq1FillItems.
void TFProtokoly::VXDataSeq1SetColumns() {
    VXDataSeq1->AddColumn(U("č."), 30, false);
    VXDataSeq1->AddColumn(U("datum"), 120, false);
    VXDataSeq1->AddColumn(U("obvyklá cena"), 250, false);
    VXDataSeq1->AddColumn(U("poznámka"), 120, true);
}

void TFProtokoly::VXDataSeq1FillItems(TVXList* list) {
    for (uint32_t i = 0; list && i < list->Count(); ++i) {
        TVXBasic* object = list->GetItem(static_cast<uint16_t>(i));
        // A line is added even for an object that is not a data object, so that lines and list
        // items stay in step; such a line shows just its number. Numbers start at 1, so item 0
        // gets the caption for 1.
        QTreeWidgetItem* item = VXDataSeq1->AddLine(object);
        item->setText(0, ProtocolLineCaption(static_cast<int>(i) + 1));
        if (auto* r = dynamic_cast<TVXDataObject*>(object)) SetLineTexts(item, r);
    }
}

void TFProtokoly::VXDataSeq1UpdateItem(QTreeWidgetItem* item) {
    TVXDataObject* r = LineRecord(item);
    if (!r) return;
    for (int c = 1; c < item->columnCount(); ++c)
        item->setText(c, QString());
    SetLineTexts(item, r);
}

// Three cases: with a pattern and a record already made, that record takes the pattern's values;
// with a pattern alone, a new record is made and copies it; without a usable pattern, the new
// record is filled by FillNewProtocol.
void TFProtokoly::VXDataSeq1CreateItem(TVXBasic* pattern, TVXBasic*& created) {
    auto* source = dynamic_cast<TVXDataObject*>(pattern);
    if (source && created) {
        // Pasting: the record made for the line takes the pasted one's values.
        if (auto* record = dynamic_cast<TVXDataObject*>(created)) record->Assign(source);
        return;
    }
    auto* record = new TVXDataClassObject(DC_COJ_PROTOKOLY_ITEM());
    created = record;
    if (source) {
        record->Assign(source);
        return;
    }
    FillNewProtocol(GetControlReview(this), record);
}

void TFProtokoly::VXDataSeq1CreateInterface(TVXBasic* data) {
    auto* record = dynamic_cast<TVXDataObject*>(data);
    if (!record) return;
    // Entries of destroyed windows have turned null by themselves and are dropped here, so that
    // the vector does not grow with each opening.
    Windows.erase(std::remove(Windows.begin(), Windows.end(), nullptr), Windows.end());
    for (const QPointer<TFProtokolyItem>& open : Windows)
        if (open && open->DataObject == record) {
            // One window per protocol: a second one would edit the same record, so the open one is
            // brought to the front instead.
            if (VXLBasedApplication) VXLBasedApplication->ChangeActiveWnd(open.data());
            return;
        }
    if (!DataObject) DataObject = GetDataObject(Owner());
    // Must precede the constructor below, because the window picks up its record while it is being
    // built.
    SetNextFormData(record, nullptr);
    auto* window = new TFProtokolyItem();
    TVXForm* owner = GetOwnerForm(this);
    // The appraisal is reached through the report window.
    if (owner) window->CallerForm = owner->FormWidget();
    QTreeWidgetItem* line = nullptr;
    // Finds the tree line that shows this record, so that the window can refresh it on closing. If
    // there is none, line stays null and closing refreshes nothing.
    for (int i = 0; i < VXDataSeq1->topLevelItemCount() && !line; ++i)
        if (TVXDataSeq::LineObject(VXDataSeq1->topLevelItem(i)) == data) line = VXDataSeq1->topLevelItem(i);
    window->SetListLine(VXDataSeq1, line);
    Windows.emplace_back(window);
    if (VXLBasedApplication) {
        // The window is made a child of the report window before it is activated.
        if (owner) VXLBasedApplication->InsertChildWnd(window, owner);
        VXLBasedApplication->ChangeActiveWnd(window);
    }
    WindowHooks().ShowWindow(window);
}

void TFProtokoly::VXDataSeq1RemovingItem(TVXBasic* data) {
    for (const QPointer<TFProtokolyItem>& w : Windows) {
        if (!w || w->DataObject != data) continue;
        // CloseNow may destroy the window. The guard then turns null and the deletion below is
        // skipped.
        QPointer<TFProtokolyItem> guard(w);
        // The line is going: the window must not refresh it on closing.
        guard->SetListLine(nullptr, nullptr);
        guard->CloseBuildingWindows();
        guard->CloseNow();
        if (!guard) continue;
        // Inside an MDI area the subwindow is deleted and takes the protocol window with it;
        // otherwise the window itself is. Doing it at once matters, because the record goes right
        // after this handler.
        QWidget* holder = qobject_cast<QMdiSubWindow*>(guard->parentWidget());
        delete (holder ? holder : guard.data());
    }
    Windows.erase(std::remove(Windows.begin(), Windows.end(), nullptr), Windows.end());
}

TVXFrame* CreateProtokolySection(TVXForm* owner, QWidget* parent) {
    auto* frame = new TFProtokoly(owner, parent);
    frame->setParent(parent);
    return frame;
}
