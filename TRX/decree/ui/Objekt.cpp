/*
 * Runs the window that edits one object with its methods. The constructor takes the object from a
 * static slot, builds the side bar and the header, binds the handlers and only then loads the
 * choices. Control passes from the method choice to the variant choice, whose handler is the one
 * place that creates an editing frame. The window owns the method and variant tables, while the
 * part table is released through a handler. Closing first asks about inconsistencies, then commits
 * the active editor and updates the list line.
 */
#include "Objekt.h"

#include "Catalogue.h"
#include "HeaderFrame.h"
#include "Method.h"
#include "Object.h"
#include "ObjektSideBar.h"
#include "Part.h"
#include "Review.h"
#include "ReviewVyhlaska.h"
#include "VXAppStatus.h"
#include "VXConsistList.h"
#include "VXFrame.h"
#include "VXImageList.h"
#include "VXList.h"
#include "VXMdiChild.h"
#include "VXMessageBox.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"
#include "WindowHelpers.h"

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kCloseFile = "ObjektZavrit.png";
constexpr const char* kComputeFile = "ObjektOcenit.png";

// The slot carries the object into a constructor that has no parameter for it. It holds a borrowed
// pointer between SetCreatingObject and the next construction.
TVXObject*& CreatingSlot() {
    static TVXObject* slot = nullptr;
    return slot;
}

} // namespace

// Must run directly before the window is constructed: the slot and the reserved record belong
// together, and the next TFObjekt takes whatever the slot holds.
void TFObjekt::SetCreatingObject(TVXObject* object) {
    CreatingSlot() = object;
    SetNextFormData(object ? &object->Data : nullptr, nullptr);
}

TVXObject* TFObjekt::CreatingObject() {
    return CreatingSlot();
}

std::function<void(TFObjekt*)>& TFObjekt::ComputeObjectHook() {
    static std::function<void(TFObjekt*)> hook;
    return hook;
}

TFObjekt::TFObjekt(QWidget* parent, TVXComponent* owner) : TVXChildForm(parent, owner) {
    setObjectName("FObjekt");
    // The window takes the object and empties the slot: a window made later by another way must
    // not find an object that may be gone by then.
    object_ = CreatingSlot();
    CreatingSlot() = nullptr;
    RegisterObjectWindow(this);
    // The first method is the one shown at opening. Without an object or methods this stays null,
    // and the later steps then make no editing frame.
    method_ = object_ && object_->MethodCount() > 0 ? object_->GetMethod(0) : nullptr;

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setHandleWidth(3);
    layout->addWidget(Splitter1);

    VXImageList1 = new TVXImageList(32, 32, this, this);
    VXImageList1->setObjectName("VXImageList1");
    VXImageList1->hide();
    // The order of the two Add calls fixes the picture indices 0 and 1 that the side bar items
    // fetch below.
    VXImageList1->Add(ObjektSideBarPicture(kCloseFile));
    VXImageList1->Add(ObjektSideBarPicture(kComputeFile));

    dxSideBar1 = CreateObjektSideBar(Splitter1, 150, [this](int32_t tag) { dxSideBar1ItemClick(tag); });
    dxSideBar1->setObjectName("dxSideBar1");
    AddObjektSideBarItem(dxSideBar1, QString::fromUtf8("OK-Zavřít"), VXImageList1->GetImage(0), 0);
    AddObjektSideBarItem(dxSideBar1, QString::fromUtf8("Ocenit objekt"), VXImageList1->GetImage(1), 1);

    VXPanel1 = new TVXPanel(Splitter1, this);
    VXPanel1->setObjectName("VXPanel1");
    VXPanel1->BevelOuter = bvNone;
    auto* panelLayout = new QVBoxLayout(VXPanel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    FrameHost = VXPanel1;

    FHeaderFrame1 = new TFHeaderFrame(this, VXPanel1);
    FHeaderFrame1->setObjectName("FHeaderFrame1");
    panelLayout->addWidget(FHeaderFrame1);
    // The stretch item holds the header at the top while there is no frame. It must stay the last
    // item, because the variant handler finds it by that position.
    panelLayout->addStretch(1);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({150, 890});

    TFHeaderFrame* h = FHeaderFrame1;
    h->LVSelection->OnSetParams = [this](TVXSelection* s) { FHeaderFrameLVSelectionSetParams(s); };
    h->LVSelection->OnEraseData = [this](TVXSelection* s, SelItem* t) {
        FHeaderFrameLVSelectionEraseData(s, t);
    };
    // The part table is allocated anew for each SetParams call, so the choice has to give it back
    // through OnEraseData, where DeletePartChoiceTable frees it.
    h->LVSelection->AutoEraseData = true;
    h->MetSelection->OnSetParams = [this](TVXSelection* s) { FHeaderFrame1MetSelectionSetParams(s); };
    h->MetSelection->OnChangeData = [this](TVXSelection* s, uint32_t v, bool onLoad) {
        FHeaderFrame1MetSelectionChangeData(s, v, onLoad);
    };
    h->VarSelection->OnSetParams = [this](TVXSelection* s) { FHeaderFrame1VarSelectionSetParams(s); };
    h->VarSelection->OnChangeData = [this](TVXSelection* s, uint32_t v, bool onLoad) {
        FHeaderFrame1VarSelectionChangeData(s, v, onLoad);
    };
    // The window owns the method and variant tables.
    h->MetSelection->OnEraseData = [](TVXSelection*, SelItem*) {};
    h->VarSelection->OnEraseData = [](TVXSelection*, SelItem*) {};
    h->VXStringEdit1->OnChangeData = [this](TVXStringEdit*, const char* text, bool) {
        FHeaderFrame1VXStringEdit1ChangeData(text);
    };
    OnClose = [this](TVXForm* sender, TCloseAction& action) { FormClose(sender, action); };
    OnCloseQuery = [this](TVXForm* sender, bool& canClose) { FormCloseQuery(sender, canClose); };

    Loaded();
    if (DataObject != (object_ ? &object_->Data : nullptr)) {
        // The pending record went to another window: bind the object's own record, or none.
        SetDataObject(object_ ? &object_->Data : nullptr, nullptr);
    }
    resize(1043, 568);
    if (!object_) {
        // No object: no header and no editing frame.
        FHeaderFrame1->hide();
        return;
    }
    InitHeader();
    // The header loaded before its handlers were bound: the choices get their tables now, and the
    // method loaded reports itself, which makes the editing frame.
    h->LVSelection->UpdateParams();
    h->LVSelection->GetData();
    h->MetSelection->UpdateParams();
    h->MetSelection->GetData();
    h->MetSelection->ChangeData(true);
    // Reporting the name here sets the window title. FListItem is still default at this point,
    // because OpenObjektWindow assigns it after the constructor has returned.
    h->VXStringEdit1->ChangeData(true);
    // The name edit takes the focus first once the window shows.
    QTimer::singleShot(0, h->VXStringEdit1, [edit = h->VXStringEdit1] {
        // The edit is also the timer's context object, so Qt drops the call if the window is
        // destroyed before the event loop reaches it.
        if (edit->isVisible()) edit->setFocus(Qt::OtherFocusReason);
    });
}

// Leaving the registry comes first, so that the object's destruction finds no half-destroyed
// window. The handlers capture this window, and the child widgets go only in the base class after
// this class's members, so they are detached here. The editing frame is deleted while method_ and
// the tables still exist.
TFObjekt::~TFObjekt() {
    UnregisterObjectWindow(this);
    if (FHeaderFrame1) FHeaderFrame1->DetachHandlers();
    delete variantFrame_.data();
}

void TFObjekt::DropObject() {
    UnregisterObjectWindow(this);
    // Nothing is asked, committed or refreshed: the object and its line are going.
    OnClose = nullptr;
    OnCloseQuery = nullptr;
    FListItem = {};
    QWidget* doomed = this;
    // Inside an MDI area the sub-window is the parent of this widget, so deleting it takes both.
    // Nothing may touch a member after the delete.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) doomed = sub;
    delete doomed;
}

void TFObjekt::InitHeader() {
    if (object_) FHeaderFrame1->SetObject(method_, true);
}

std::optional<VyhlaskaCode> TFObjekt::CurrentMethodVyhlaska() const {
    if (!method_ || !method_->MethodDesc) return std::nullopt;
    return method_->MethodDesc->Vyhlaska;
}

// The review found through the window comes first and the object's own is the fallback. The part
// choice below asks in the opposite order.
VyhlaskaCode TFObjekt::ReviewVyhlaska() const {
    TVXReview* review = GetControlReview(this);
    if (!review && object_) review = object_->Review;
    return review ? GetReviewVyhlaska(review) : VYHLASKA_NONE;
}

const std::vector<TVXMVariant*>* TFObjekt::OfferedVariants() const {
    return method_ ? method_->OfferedVariants() : nullptr;
}

void TFObjekt::FHeaderFrameLVSelectionSetParams(TVXSelection* sender) {
    TVXReview* review = object_ && object_->Review ? object_->Review : GetControlReview(this);
    sender->SetParams(NewPartChoiceTable(review, false, true));
}

void TFObjekt::FHeaderFrameLVSelectionEraseData(TVXSelection*, SelItem* table) {
    DeletePartChoiceTable(table);
}

// Each row's value is the method's index in the object: two methods give the rows 0 and 1 followed
// by SEL_END. A method without an entry or a name still gets a row with an empty caption, which
// keeps values and indices equal.
void TFObjekt::FHeaderFrame1MetSelectionSetParams(TVXSelection* sender) {
    const uint32_t count = object_ ? object_->MethodCount() : 0;
    auto table = std::make_unique<SelItem[]>(count + 1);
    for (uint32_t i = 0; i < count; ++i) {
        TVXMethod* m = object_->GetMethod(i);
        TVXMMethod* entry = m ? m->GetMethodEntry() : nullptr;
        const char* name = entry && entry->Name ? entry->Name : "";
        table[i] = SelItem{static_cast<int32_t>(i), name, name, SEL_NO_IMAGE};
    }
    table[count] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
    sender->SetParams(table.get());
    // The previous table is freed by this assignment, after the choice has received the new one,
    // so the choice is not left with freed rows in between.
    metTable_ = std::move(table);
}

void TFObjekt::FHeaderFrame1MetSelectionChangeData(TVXSelection* sender, uint32_t index, bool onLoad) {
    // On load method_ is already the current method, so only a user's choice looks it up again and
    // gives it to the header. An index past the end clears it.
    if (!onLoad && object_) {
        method_ = index < object_->MethodCount() ? object_->GetMethod(index) : nullptr;
        FHeaderFrame1->SetObject(method_, true);
    }
    (void)sender;
    if (!method_) {
        // Without a method nothing is edited below the header.
        delete variantFrame_.data();
        variantFrame_ = nullptr;
        return;
    }
    const std::vector<TVXMVariant*>* offered = OfferedVariants();
    // Finds the current variant's position among the offered ones: with A, B, C offered and C
    // current, p becomes 2. A variant that is not offered leaves p at 0, and the variant handler
    // then switches the method to the first offered one.
    uint32_t p = 0;
    if (offered) {
        const auto it = std::find(offered->begin(), offered->end(), method_->Variant);
        if (it != offered->end()) p = static_cast<uint32_t>(it - offered->begin());
    }
    FHeaderFrame1->MetSelectionChangeData(onLoad);
    // As a user's choice would: the variant handler makes the editing frame.
    FHeaderFrame1->VarSelection->SetData(&p, soNormalSet);
}

// The rows come from one of three sources: none without a method descriptor, the descriptor's
// ready table if it has one, otherwise a table built from the offered variants. varTable_ is
// non-null only in the last case, and the old one is released after SetParams each time.
void TFObjekt::FHeaderFrame1VarSelectionSetParams(TVXSelection* sender) {
    if (!method_ || !method_->MethodDesc) {
        sender->SetParams(nullptr);
        varTable_.reset();
        return;
    }
    if (SelItem* own = method_->MethodDesc->ChoiceTable) {
        // The descriptor's own table stays the descriptor's.
        sender->SetParams(own);
        varTable_.reset();
        return;
    }
    const std::vector<TVXMVariant*>* offered = OfferedVariants();
    const size_t n = offered ? offered->size() : 0;
    TVXReview* review = method_->Review ? method_->Review : GetControlReview(this);
    auto table = std::make_unique<SelItem[]>(n + 1);
    size_t rows = 0;
    for (size_t i = 0; i < n; ++i) {
        TVXMVariant* v = (*offered)[i];
        // Disabled variants get no row, but the others keep their index among the offered ones. If
        // the second of three is disabled, the rows carry 0 and 2, so the change handler can index
        // the offered list directly.
        if (review && review->IsVariantDisabled(v, method_->GetMethodEntry())) continue;
        table[rows++] = SelItem{static_cast<int32_t>(i), v->Name, v->Name, SEL_NO_IMAGE};
    }
    table[rows] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
    sender->SetParams(table.get());
    varTable_ = std::move(table);
}

void TFObjekt::FHeaderFrame1VarSelectionChangeData(TVXSelection*, uint32_t value, bool onLoad) {
    if (onLoad || !method_) return;
    const std::vector<TVXMVariant*>* offered = OfferedVariants();
    // A value outside the offered list leaves the variant as it is, yet the frame is still rebuilt
    // below.
    if (offered && value < offered->size()) method_->SetVariant((*offered)[value]);
    // The frame is made afresh also for the same variant.
    delete variantFrame_.data();
    variantFrame_ = nullptr;
    // Reserves the method's input record and the object's record for the frame that CreateFrame
    // makes, so it has to come directly before that call.
    SetFrameData(this, &method_->Input, object_ ? &object_->Data : nullptr);
    TVXFrame* frame = method_->Variant && method_->Variant->CreateFrame
                          ? method_->Variant->CreateFrame(method_, this)
                          : nullptr;
    // A reservation the creator did not take is not left for the next frame.
    TakeMainFrameData();
    TakeMainFrameExtra();
    if (frame) {
        frame->setParent(VXPanel1);
        auto* layout = static_cast<QVBoxLayout*>(VXPanel1->layout());
        // The frame goes between the header and the stretch item: header at 0, frame at 1, stretch
        // at 2. This works on every switch because the deleted frame has already left the layout.
        layout->insertWidget(layout->indexOf(FHeaderFrame1) + 1, frame, 1);
        // The frame takes all the room below the header.
        layout->setStretch(layout->count() - 1, 0);
        frame->show();
        variantFrame_ = frame;
    }
    FHeaderFrame1->MetSelectionChangeData(false);
}

void TFObjekt::FHeaderFrame1VXStringEdit1ChangeData(const char* text) {
    const QString name = VXToQString(TVXString(text ? text : ""));
    FListItem.UpdateName(name);
    setWindowTitle(name);
}

// Errors and warnings are asked about separately, and a Yes to either keeps the window open. A No
// to the error question goes on to the warnings, so a list with both can show two messages.
// Without an object the window closes unasked.
void TFObjekt::FormCloseQuery(TVXForm*, bool& canClose) {
    canClose = true;
    if (!object_) return;
    TVXConsistList list;
    object_->IsConsistent(list);
    TVXString text = list.AsText();
    if (list.IsError()) {
        text += "\r\n";
        text += "Chcete chybu hned napravit?"_vx;
        if (VXMessageBox(text, "Chyba"_vx, MB_YESNO | MB_ICONWARNING) == IDYES) {
            canClose = false;
            return;
        }
    }
    if (list.IsWarning()) {
        // Appended to what was shown, so that after an error both questions stand.
        text += "\r\n";
        text += "Chcete toto upravit?"_vx;
        if (VXMessageBox(text, "Upozornění"_vx, MB_YESNO | MB_ICONINFORMATION) == IDYES) canClose = false;
    }
}

// The commit has to precede the line update, otherwise the list would show the value from before
// the last edit.
void TFObjekt::FormClose(TVXForm*, TCloseAction&) {
    CommitActiveEditor(this);
    FListItem.UpdateLine();
}

void TFObjekt::dxSideBar1ItemClick(int32_t tag) {
    if (tag == 0) {
        Close();
    } else if (tag == 1) {
        if (auto& hook = ComputeObjectHook()) hook(this);
    }
}

TFObjekt* OpenObjektWindow(TVXObject* object, TVXForm* listForm, const TVXDataSeqLine& line,
                           bool futureState) {
    // The constructor reads the slot, so it must be filled before the window is made. The form
    // fields are set afterwards and cannot be used inside the constructor.
    TFObjekt::SetCreatingObject(object);
    auto* window = new TFObjekt();
    window->FListItem = line;
    window->FutureState = futureState;
    if (listForm) window->CallerForm = listForm->FormWidget();
    if (VXLBasedApplication) {
        if (listForm) VXLBasedApplication->InsertChildWnd(window, listForm);
        VXLBasedApplication->ChangeActiveWnd(window);
    }
    QMdiArea* area = nullptr;
    // Climbs from the list form through its parents to the nearest MDI area. No list form or no
    // area on the way gives a window of its own.
    for (QWidget* w = listForm ? listForm->FormWidget() : nullptr; w && !area; w = w->parentWidget())
        area = qobject_cast<QMdiArea*>(w);
    if (area) {
        // The size is taken before the window is wrapped, since the sub-window may resize it.
        // expandedTo takes the larger value in each direction: 1043x568 against 800x600 gives
        // 1043x600.
        const QSize size = window->size();
        QMdiSubWindow* sub = area->addSubWindow(window);
        // Qt sets this attribute on the sub-window it creates in addSubWindow. With it cleared,
        // closing the sub-window does not by itself delete the form.
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        sub->resize(sub->size().expandedTo(size));
        sub->show();
        KeepInsideMdiArea(sub);
    } else {
        window->show();
    }
    // The constructor laid out the header before the window had its final place and size, so this
    // is repeated once it is shown.
    window->InitHeader();
    return window;
}

TFObjekt* ActivateObjektWindow(TVXObject* object) {
    // The registry is shared with TFObjekt4Multi windows, hence the cast. If the first window
    // found for the object is of another kind, the result is null.
    auto* window = dynamic_cast<TFObjekt*>(FindObjectWindow(object));
    if (!window) return nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        // A minimized sub-window is restored before it is activated, so that the user sees its
        // content.
        if (sub->isMinimized()) sub->showNormal();
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    } else {
        window->show();
        window->raise();
        window->activateWindow();
    }
    if (VXLBasedApplication) VXLBasedApplication->ChangeActiveWnd(window);
    return window;
}
