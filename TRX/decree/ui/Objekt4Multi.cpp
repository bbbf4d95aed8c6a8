/*
 * Runs a simpler object window that works on the object's first method and offers no method
 * choice. The constructor takes the object from a static slot, loads the header and builds the
 * editing frame itself; later a user's variant switch replaces the frame through the same
 * CreateVariantFrame. When the window was opened from a list row, the close query writes name,
 * price and status back into that row, provided the list still holds it. SetOpenerRow must
 * therefore be called before closing if the row is to be updated.
 */
#include "Objekt4Multi.h"

#include "Catalogue.h"
#include "HeaderFrame.h"
#include "Method.h"
#include "Object.h"
#include "ObjektSideBar.h"
#include "Part.h"
#include "Review.h"
#include "ReviewVyhlaska.h"
#include "VXConsistList.h"
#include "VXFrame.h"
#include "VXImageList.h"
#include "VXList.h"
#include "VXListView.h"
#include "VXMessageBox.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QVBoxLayout>

#include <cstring>
#include <vector>

namespace {

constexpr const char* kCloseFile = "ObjektZavrit.png";

// This slot is separate from the one behind TFObjekt, since each is local to its own source file.
// An object placed in one is not seen by the other kind of window.
TVXObject*& CreatingSlot() {
    static TVXObject* slot = nullptr;
    return slot;
}

} // namespace

void TFObjekt4Multi::SetCreatingObject(TVXObject* object) {
    CreatingSlot() = object;
    SetNextFormData(object ? &object->Data : nullptr, nullptr);
}

TVXObject* TFObjekt4Multi::CreatingObject() {
    return CreatingSlot();
}

TFObjekt4Multi::TFObjekt4Multi(QWidget* parent, TVXComponent* owner) : TVXChildForm(parent, owner) {
    setObjectName("FObjekt4Multi");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName("Splitter1");
    layout->addWidget(Splitter1);

    dxSideBar1 = CreateObjektSideBar(Splitter1, 140, [this](int32_t tag) { dxSideBar1ItemClick(tag); });
    dxSideBar1->setObjectName("dxSideBar1");
    AddObjektSideBarItem(dxSideBar1, QString::fromUtf8("OK-Zavřít"), ObjektSideBarPicture(kCloseFile), 0);

    VXPanel1 = new TVXPanel(Splitter1, this);
    VXPanel1->setObjectName("VXPanel1");
    VXPanel1->BevelOuter = bvNone;
    auto* panelLayout = new QVBoxLayout(VXPanel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    FrameHost = VXPanel1;

    VXImageList1 = new TVXImageList(16, 16, this, this);
    VXImageList1->setObjectName("VXImageList1");
    VXImageList1->hide();

    FHeaderFrame1 = new TFHeaderFrame(this, VXPanel1);
    FHeaderFrame1->setObjectName("FHeaderFrame1");
    panelLayout->addWidget(FHeaderFrame1);
    panelLayout->addStretch(1);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({120, 640});

    FHeaderFrame1->VarSelection->OnSetParams = [this](TVXSelection* s) {
        FHeaderFrame1VarSelectionSetParams(s);
    };
    FHeaderFrame1->VarSelection->OnChangeData = [this](TVXSelection* s, uint32_t v, bool onLoad) {
        FHeaderFrame1VarSelectionChangeData(s, v, onLoad);
    };
    FHeaderFrame1->LVSelection->OnSetParams = [this](TVXSelection* s) {
        FHeaderFrame1VXSelection1SetParams(s);
    };
    FHeaderFrame1->LVSelection->OnEraseData = [this](TVXSelection* s, SelItem* t) {
        FHeaderFrame1VXSelection1EraseData(s, t);
    };
    // The choice returns a part table it no longer needs through OnEraseData, which matches the
    // block allocated for it in SetParams.
    FHeaderFrame1->LVSelection->AutoEraseData = true;
    FHeaderFrame1->VXStringEdit1->OnChangeData = [this](TVXStringEdit*, const char*, bool) {
        FHeaderFrame1VXStringEdit1ChangeData();
    };
    OnClose = [this](TVXForm* sender, TCloseAction& action) { FormClose(sender, action); };
    OnCloseQuery = [this](TVXForm* sender, bool& canClose) { FormCloseQuery(sender, canClose); };

    // The window takes the object and empties the slot, so that a later window binds no stale one.
    object_ = CreatingSlot();
    CreatingSlot() = nullptr;
    RegisterObjectWindow(this);
    // method_ is chosen once here and is not changed later. It stays null for a missing object or
    // one without methods, and the handlers check for that.
    method_ = object_ && object_->MethodCount() > 0 ? object_->GetMethod(0) : nullptr;
    Loaded();
    if (DataObject != (object_ ? &object_->Data : nullptr)) {
        // The pending record went to another window: bind the object's own record.
        SetDataObject(object_ ? &object_->Data : nullptr, nullptr);
    }
    InitHeader();
    FHeaderFrame1->LVSelection->UpdateParams();
    FHeaderFrame1->LVSelection->GetData();
    FHeaderFrame1->VarSelection->UpdateParams();
    // Filling the variant choice selects the current row with its change handler taken off, so no
    // frame comes from there and the first one has to be made here.
    CreateVariantFrame();
    resize(760, 520);
}

TFObjekt4Multi::~TFObjekt4Multi() {
    UnregisterObjectWindow(this);
    // The header's choices free their tables through this window's handlers.
    if (FHeaderFrame1) {
        FHeaderFrame1->LVSelection->SetParams(nullptr);
        // Cut only after the table has been released through it. The handler captures this window,
        // while the header is destroyed later by the base class.
        FHeaderFrame1->LVSelection->OnEraseData = nullptr;
    }
}

void TFObjekt4Multi::DropObject() {
    UnregisterObjectWindow(this);
    // Nothing is asked or written back: the object and the row it came from are going.
    OnClose = nullptr;
    OnCloseQuery = nullptr;
    // Clearing the row leaves FormCloseQuery nothing to write to, should it still be called
    // directly.
    openerView_ = nullptr;
    openerRow_ = nullptr;
    // The sub-window, where there is one, is the parent and takes this widget with it. No member
    // may be used after the delete.
    QWidget* doomed = this;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) doomed = sub;
    delete doomed;
}

void TFObjekt4Multi::InitHeader() {
    FHeaderFrame1->SetObject(method_, true);
}

// Both pointers are borrowed. The row may disappear while the window is open, which is why
// FormCloseQuery looks it up in the list before writing.
void TFObjekt4Multi::SetOpenerRow(TVXListView* view, TVXDataObject* row) {
    openerView_ = view;
    openerRow_ = row;
}

std::optional<VyhlaskaCode> TFObjekt4Multi::CurrentMethodVyhlaska() const {
    // 0xFFFF stands for no fixed code. Any other value outranks the code of the method's
    // descriptor.
    if (Vyhlaska != 0xFFFF) return static_cast<VyhlaskaCode>(Vyhlaska);
    if (!method_ || !method_->MethodDesc) return std::nullopt;
    return method_->MethodDesc->Vyhlaska;
}

VyhlaskaCode TFObjekt4Multi::ReviewVyhlaska() const {
    TVXReview* review = GetControlReview(this);
    return review ? GetReviewVyhlaska(review) : VYHLASKA_NONE;
}

void TFObjekt4Multi::FormClose(TVXForm*, TCloseAction&) {
    CommitActiveEditor(this);
}

void TFObjekt4Multi::FormCloseQuery(TVXForm*, bool& canClose) {
    canClose = true;
    double price = 0;
    // Status is -1 when nothing was found, 0 with an error and 1 with warnings alone. The price is
    // computed only for a consistent object: one with two warnings that the user leaves as they
    // are gets Cena 0 and Status 1. A Yes returns early and leaves the row unchanged.
    int8_t status = -1;
    if (object_) {
        TVXConsistList list;
        object_->IsConsistent(list);
        if (list.Count() == 0) {
            price = object_->GetPrice();
        } else {
            TVXString text = list.AsText();
            text += "\n";
            text += "Chcete chybu hned napravit?"_vx;
            if (VXMessageBox(text, "Upozornění"_vx, MB_YESNO | MB_ICONWARNING) == IDYES) {
                canClose = false;
                return;
            }
            // An error outweighs any warnings that come with it.
            status = list.IsError() ? 0 : 1;
        }
    }
    if (!openerView_ || !openerRow_) return;
    // The row may have been removed or moved while the window was open: only its own record is
    // written, and only while the list still holds it.
    TVXList* rows = openerView_->FindList();
    // openerRow_ is only compared, not dereferenced, until the list is found to hold it. A missing
    // list counts as not holding it.
    bool present = false;
    for (uint32_t i = 0; rows && i < rows->Count() && !present; ++i)
        present = dynamic_cast<TVXDataObject*>(rows->GetItem(static_cast<uint16_t>(i))) == openerRow_;
    if (!present) return;
    openerRow_->SetString("Name", object_ ? object_->Data.GetString("Name") : TVXString());
    openerRow_->SetDouble("Cena", price);
    openerRow_->SetInt8("Status", status);
    // The view is reloaded after all three values are stored, so it shows them together.
    openerView_->GetData();
}

void TFObjekt4Multi::FHeaderFrame1VarSelectionSetParams(TVXSelection* sender) {
    if (!method_ || !method_->MethodDesc) {
        sender->SetParams(nullptr);
        return;
    }
    const std::vector<TVXMVariant*>& variants = method_->MethodDesc->Variants;
    TVXReview* review = method_->Review ? method_->Review : GetControlReview(this);
    auto* table = new SelItem[variants.size() + 1];
    size_t n = 0;
    // This value marks that the current variant has no row, because it is disabled or not among
    // the descriptor's variants. Nothing is selected then.
    uint32_t current = 0xFFFFFFFF;
    for (size_t i = 0; i < variants.size(); ++i) {
        TVXMVariant* v = variants[i];
        if (review && review->IsVariantDisabled(v, method_->GetMethodEntry())) continue;
        // The value is the index in the descriptor's list, not the row number: if the first of
        // three variants is disabled, the rows carry 1 and 2. The change handler relies on this
        // when it indexes Variants.
        table[n++] = SelItem{static_cast<int32_t>(i), v->Title, v->Title, SEL_NO_IMAGE};
        if (v == method_->Variant) current = static_cast<uint32_t>(i);
    }
    table[n] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
    sender->SetParams(table);
    if (current != 0xFFFFFFFF) {
        // Selecting the current row is a load, not the user's switch.
        auto handler = std::move(sender->OnChangeData);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly before
        // SetData could call it.
        sender->OnChangeData = nullptr;
        sender->SetData(&current, soNormalSet);
        sender->OnChangeData = std::move(handler);
    }
}

void TFObjekt4Multi::FHeaderFrame1VarSelectionChangeData(TVXSelection*, uint32_t value, bool onLoad) {
    // Loading leaves the variant alone, as does a value beyond the descriptor's list. In both
    // cases the existing frame stays.
    if (onLoad || !method_ || !method_->MethodDesc) return;
    const std::vector<TVXMVariant*>& variants = method_->MethodDesc->Variants;
    if (value >= variants.size()) return;
    method_->SetVariant(variants[value]);
    CreateVariantFrame();
}

// The old frame goes first in every case, so a method without a variant or a frame creator leaves
// the space below the header empty.
void TFObjekt4Multi::CreateVariantFrame() {
    delete variantFrame_.data();
    variantFrame_ = nullptr;
    if (!method_ || !method_->Variant || !method_->Variant->CreateFrame) return;
    // The records are reserved for the next frame made, so nothing that creates a frame may come
    // between this call and CreateFrame.
    SetFrameData(this, &method_->Input, object_ ? &object_->Data : nullptr);
    TVXFrame* frame = method_->Variant->CreateFrame(method_, this);
    // A reservation the creator did not take is not left for the next frame.
    TakeMainFrameData();
    TakeMainFrameExtra();
    if (!frame) return;
    frame->setParent(VXPanel1);
    auto* layout = static_cast<QVBoxLayout*>(VXPanel1->layout());
    layout->insertWidget(layout->indexOf(FHeaderFrame1) + 1, frame, 1);
    frame->show();
    variantFrame_ = frame;
}

void TFObjekt4Multi::FHeaderFrame1VXSelection1SetParams(TVXSelection* sender) {
    TVXReview* review = GetControlReview(this);
    if (!review && object_) review = object_->Review;
    const uint32_t count = review ? review->Parts.Count() : 0;
    std::vector<TVXString> names;
    // Works in two passes: the first collects the names and adds up their bytes, the second copies
    // them behind the rows. "Byt" and "Sklep" need 4 + 6 = 10 text bytes after three rows, the
    // third being the terminator.
    size_t textBytes = 0;
    for (uint32_t i = 0; i < count; ++i) {
        auto* part = dynamic_cast<TVXPart*>(review->Parts.GetItem(static_cast<uint16_t>(i)));
        // An entry that is not a part gets an empty caption instead of being skipped, so row
        // values stay equal to the positions in Parts.
        names.push_back(part ? TVXString(part->Data.GetString("Název"_vx.c_str())) : TVXString());
        textBytes += names.back().Length() + 1;
    }
    // One block holds the rows and the copies of the captions, so releasing it frees both.
    const size_t rowBytes = sizeof(SelItem) * (count + 1);
    char* block = new char[rowBytes + textBytes];
    // The rows stand at the start of the block, where the alignment suits them; the characters
    // behind them need none.
    auto* table = reinterpret_cast<SelItem*>(block);
    char* text = block + rowBytes;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t n = names[i].Length();
        std::memcpy(text, names[i].c_str(), n + 1);
        table[i] = SelItem{static_cast<int32_t>(i), text, nullptr, SEL_NO_IMAGE};
        text += n + 1;
    }
    table[count] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
    sender->SetParams(table);
}

void TFObjekt4Multi::FHeaderFrame1VXSelection1EraseData(TVXSelection*, SelItem* table) {
    // The block was allocated as a char array, so it has to be released as one. The captions
    // inside it go with the rows.
    delete[] reinterpret_cast<char*>(table);
}

void TFObjekt4Multi::dxSideBar1ItemClick(int32_t index) {
    if (index != 0) return;
    QWidget* focused = QApplication::focusWidget();
    // The focused editor is set before Close, because FormCloseQuery already reads the name, price
    // and findings, while the commit in FormClose comes only afterwards. Focus outside this window
    // is left alone.
    if (focused && (focused == this || isAncestorOf(focused)))
        if (TVXWinControl* control = TVXWinControl::Of(focused)) control->SetData(nullptr, soNormalSet);
    Close();
}
