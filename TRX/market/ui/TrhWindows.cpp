/*
 * Builds the market-value pages and runs them afterwards. A creator finds or makes the section's
 * object in the review's bundle, picks its method by kind and leaves that method in a static slot,
 * because the window's constructor already runs header handlers that need it. Those handlers reach
 * it through TakeMethod, fill the choices and, on a variant change, set the variant and replace
 * the editing frame under the header. The order matters: records are reserved on the form before
 * the window or frame that binds them is built, and the slot is emptied before the creator
 * returns.
 */
#include "TrhWindows.h"

#include "Catalogue.h"
#include "HeaderFrame.h"
#include "Method.h"
#include "Object.h"
#include "OceneniTrhFrames.h"
#include "OceneniVecnaFrames.h"
#include "PropertyTypes.h"
#include "Review.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXFocusWalk.h"
#include "VXForm.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

constexpr uint32_t kCommercialGroup = 0xFF000003;
// The largest 16-bit value, so it fits the "Variant index" word. CreateTrhWindow treats it like 0,
// as an index still to be filled in.
constexpr uint32_t kNoVariant = 65535;

// A missing review answers false, so callers go on as for a non-commercial property.
bool IsCommercial(TVXReview* review) {
    return review && GetPropertyTypeGroup(review->ReviewData.GetWord("Typ nemovitosti")) == kCommercialGroup;
}

// The first object of the bundle whose section has the grid key.
TVXObject* FindSectionObject(TVXList* bundle, const char* gridKey) {
    // The null test sits in the loop condition, so a missing bundle ends in null as an unmatched
    // key does. Entries without a section or key are passed over before strcmp, which must not get
    // a null pointer.
    for (uint32_t i = 0; bundle && i < bundle->Count(); ++i) {
        auto* object = dynamic_cast<TVXObject*>(bundle->GetItem(static_cast<uint16_t>(i)));
        if (object && object->Section && object->Section->GridKey &&
            std::strcmp(object->Section->GridKey, gridKey) == 0)
            return object;
    }
    return nullptr;
}

// The first method of the object whose variant has the kind; none when no method has it.
TVXMethod* FindKindMethod(TVXObject* object, uint16_t kind) {
    for (uint32_t i = 0; object && i < object->MethodCount(); ++i) {
        TVXMethod* m = object->GetMethod(i);
        // A method without a variant never matches, so a non-null result has a Variant;
        // CreateTrhWindow reads its number without testing again.
        if (m && m->Variant && m->Variant->Kind == kind) return m;
    }
    return nullptr;
}

// Guards a SetBool: the flag is written only where the record already holds the item as a bool.
bool HasBool(TVXDataObject& record, const char* item) {
    return record.TestData(item) == dtBool;
}

// The variants the variant choice offers, in the descriptor's order.
const std::vector<TVXMVariant*>* ChoiceVariants(TVXMethod* method, TVXReview* review, bool costWindow) {
    // Null means there is no list at all; callers handle it like an empty one.
    TVXMethodDesc* desc = method ? method->MethodDesc : nullptr;
    if (!desc) return nullptr;
    if (costWindow && !desc->Items.empty()) {
        // The list of the appraisal's methodology, the last one when none is its own.
        const uint32_t id = review && review->Methodology ? review->Methodology->Id : 0;
        // Without a methodology the id is 0, so only an entry with key 0 can match before the
        // fallback below.
        for (TVXMethodDescItem* item : desc->Items)
            if (item->Key == id) return &item->Variants;
        return &desc->Items.back()->Variants;
    }
    return method->OfferedVariants();
}

} // namespace

// ---- the window ----------------------------------------------------------------------------

TFTrhWindow::TFTrhWindow(TVXComponent* owner, QWidget* parent, const TTrhWindowRules& rules,
                         TVXMethod*& pending, TVXObject* object, bool future)
    : TVXFrame(owner, parent), rules_(rules), pending_(pending), object_(object), future_(future) {
    // rules_ and pending_ are references. Both refer to function-local statics of the window
    // class, so they outlive every window.
    setObjectName(rules.Name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FHeaderFrame1 = new TFHeaderFrame(this, this);
    FHeaderFrame1->setObjectName("FHeaderFrame1");
    layout->addWidget(FHeaderFrame1);

    // Nothing shows the panel; its first button is the window's report run.
    VXPanel1 = new TVXPanel(this, this);
    VXPanel1->setObjectName("VXPanel1");
    auto* buttons = new QHBoxLayout(VXPanel1);
    auto button = [this, buttons](const char* name, const QString& caption) {
        auto* b = new TVXButton(VXPanel1, this);
        b->setObjectName(name);
        b->setText(caption);
        buttons->addWidget(b);
        return b;
    };
    VXButton1 = button("VXButton1", QString::fromUtf8("Ocenit objekt"));
    VXButton2 = button("VXButton2", "VXButton2");
    VXButton3 = button("VXButton3", "VXButton3");
    buttons->addStretch(1);
    VXPanel1->hide();
    layout->addWidget(VXPanel1);
    // The stretch has to stay the last item of the layout: the variant change handler addresses it
    // as count() - 1 to give it the free room or take it away.
    layout->addStretch(1);
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    VXButton2->OnClick = [this](TVXButton*) { VXButton2Click(); };
    VXButton3->OnClick = [this](TVXButton*) { VXButton3Click(); };

    TFHeaderFrame* h = FHeaderFrame1;
    h->LVSelection->OnSetParams = [this](TVXSelection* s) { FHeaderFrame1VXSelection1SetParams(s); };
    h->LVSelection->OnEraseData = [this](TVXSelection* s, SelItem* t) {
        FHeaderFrame1VXSelection1EraseData(s, t);
    };
    // The part table is made anew for each request and goes back through OnEraseData to
    // DeletePartChoiceTable, unlike the method and variant tables, whose erase handlers below do
    // nothing.
    h->LVSelection->AutoEraseData = true;
    h->MetSelection->OnSetParams = [this](TVXSelection* s) { FHeaderFrame1VXSelection3SetParams(s); };
    h->VarSelection->OnSetParams = [this](TVXSelection* s) { FHeaderFrame1VXSelection2SetParams(s); };
    h->VarSelection->OnChangeData = [this](TVXSelection* s, uint32_t v, bool onLoad) {
        FHeaderFrame1VXSelection2ChangeData(s, v, onLoad);
    };
    // The window owns the method and variant tables.
    h->MetSelection->OnEraseData = [](TVXSelection*, SelItem*) {};
    h->VarSelection->OnEraseData = [](TVXSelection*, SelItem*) {};
    // Loading the box only shows a value; without the onLoad test it would write to the method's
    // Used flag.
    h->UsedCheckBox->OnChangeData = [this](TVXCheckBox*, bool checked, bool onLoad) {
        if (!onLoad) FHeaderFrame1VXCheckBox1ChangeData(checked);
    };

    // All handlers are set by now, since the reads below fire them. method_ is still empty at this
    // point, so the first handler that needs the method takes it from the pending slot.
    FinishLoading();
    // The header bound its record only now: its choices get their tables and values, and the
    // variant read reports itself, which makes the editing frame.
    h->VXStringEdit1->GetData();
    // Each choice gets its table before its value, so that the value read has rows to be found in.
    h->LVSelection->UpdateParams();
    h->LVSelection->GetData();
    h->MetSelection->UpdateParams();
    h->MetSelection->GetData();
    h->VarSelection->UpdateParams();
    h->VarSelection->GetData();
    h->VarSelection->ChangeData(true);
    h->UsedCheckBox->GetData();
}

// The header is a child widget and outlives this destructor's body and the members, the choice
// tables included; detaching its handlers keeps it from calling into a half-destroyed window. The
// variant frame is deleted by hand while the window is still whole; if it is already gone, the
// QPointer gives null and the delete does nothing.
TFTrhWindow::~TFTrhWindow() {
    if (page_) page_->removeEventFilter(this);
    if (FHeaderFrame1) FHeaderFrame1->DetachHandlers();
    delete variantFrame_.data();
}

// Moves the method out of the slot once and empties the slot, so one method goes to one window.
// Later calls return the field and leave the slot alone. The result is null when the object has no
// method of the window's kind, so each handler tests it.
TVXMethod* TFTrhWindow::TakeMethod() {
    if (!method_ && pending_) {
        method_ = pending_;
        pending_ = nullptr;
    }
    return method_;
}

// The review found through the parent controls comes first; the object's own is the fallback when
// that search gives none.
TVXReview* TFTrhWindow::WindowReview() const {
    if (TVXReview* review = GetControlReview(this)) return review;
    return object_ ? object_->Review : nullptr;
}

bool TFTrhWindow::Commercial() const {
    return IsCommercial(WindowReview());
}

void TFTrhWindow::InitFrameParams(int32_t first, int32_t second) {
    param1_ = first;
    param2_ = second;
}

const std::vector<TVXMVariant*>* TFTrhWindow::VariantList(TVXMethod* method) const {
    return ChoiceVariants(method, WindowReview(), rules_.CostWindow);
}

void TFTrhWindow::FHeaderFrame1VXSelection1SetParams(TVXSelection* sender) {
    sender->SetParams(NewPartChoiceTable(WindowReview(), rules_.PartsByPosition, rules_.AllPartsRow));
}

void TFTrhWindow::FHeaderFrame1VXSelection1EraseData(TVXSelection*, SelItem* table) {
    DeletePartChoiceTable(table);
}

// Lists the methods of the object with their position as value. Two methods give three rows: 0, 1
// and the SEL_END row. A method without a title keeps its row with an empty text, so positions
// still match GetMethod.
void TFTrhWindow::FHeaderFrame1VXSelection3SetParams(TVXSelection* sender) {
    TVXMethod* method = TakeMethod();
    if (!method) return;
    TVXObject* object = method->Object ? method->Object : object_;
    const uint32_t count = object ? object->MethodCount() : 0;
    auto table = std::make_unique<SelItem[]>(count + 1);
    for (uint32_t i = 0; i < count; ++i) {
        TVXMethod* m = object->GetMethod(i);
        const char* title = m && m->MethodDesc && m->MethodDesc->Title ? m->MethodDesc->Title : "";
        table[i] = SelItem{static_cast<int32_t>(i), title, title, SEL_NO_IMAGE};
    }
    table[count] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
    sender->SetParams(table.get());
    // The old table is freed only here, after the choice has been given the new one, so it never
    // points at freed rows.
    metTable_ = std::move(table);
}

void TFTrhWindow::FHeaderFrame1VXSelection2SetParams(TVXSelection* sender) {
    TVXMethod* method = TakeMethod();
    if (!method || !method->MethodDesc) return;
    if (SelItem* own = method->MethodDesc->ChoiceTable) {
        // The descriptor's prepared table stays the descriptor's.
        sender->SetParams(own);
        // Dropped only after the choice has switched to the descriptor's table.
        varTable_.reset();
        return;
    }
    const std::vector<TVXMVariant*>* variants = VariantList(method);
    const size_t n = variants ? variants->size() : 0;
    TVXReview* review = method->Review ? method->Review : WindowReview();
    // Sized for the case that no variant is disabled, plus the end row; rows counts those really
    // filled.
    auto table = std::make_unique<SelItem[]>(n + 1);
    size_t rows = 0;
    for (size_t i = 0; i < n; ++i) {
        TVXMVariant* v = (*variants)[i];
        if (review && review->IsVariantDisabled(v, method->GetMethodEntry())) continue;
        // The position is the one in the full list, not the row number. With three variants and
        // the second disabled, the rows carry 0 and 2, and the change handler's lookup in the full
        // list still finds the third variant for 2.
        const int32_t value = rules_.ChoiceByCode ? v->VariantNumber : static_cast<int32_t>(i);
        table[rows++] = SelItem{value, v->Title, v->Title, SEL_NO_IMAGE};
    }
    table[rows] = SelItem{SEL_END, nullptr, nullptr, SEL_NO_IMAGE};
    sender->SetParams(table.get());
    varTable_ = std::move(table);
}

// Turns the chosen value into a variant, sets it on the method and builds the editing frame anew,
// even when the variant stays the same. The constructor calls it too, through ChangeData(true), to
// get the first frame.
void TFTrhWindow::FHeaderFrame1VXSelection2ChangeData(TVXSelection* sender, uint32_t value, bool) {
    TVXMethod* method = TakeMethod();
    if (!method) return;
    const std::vector<TVXMVariant*>* variants = VariantList(method);
    TVXMVariant* chosen = nullptr;
    if (rules_.ChoiceByCode) {
        if (variants)
            for (TVXMVariant* v : *variants)
                if (v->VariantNumber == value) {
                    chosen = v;
                    break;
                }
    } else {
        // By position, 65535 stands for no choice yet: the object's index is set to 0, the choice
        // is filled and read again to show it, and the handler goes on with the first position.
        if (value == kNoVariant && !rules_.CostWindow) {
            if (TVXObject* object = method->Object) object->Data.SetWord("Variant index", 0);
            sender->UpdateParams();
            sender->GetData();
            value = 0;
        }
        // A position past the end, such as 5 in a list of three, leaves chosen null.
        if (variants && value < variants->size()) chosen = (*variants)[value];
    }
    // A value that names no variant keeps the method's own.
    if (chosen) method->SetVariant(chosen);

    // The old frame goes before the form gets a new reservation, so two editing frames never stand
    // in the layout together.
    delete variantFrame_.data();
    variantFrame_ = nullptr;
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // Without a frame the header stays at the top.
    layout->setStretch(layout->count() - 1, 1);
    TVXForm* form = GetOwnerForm(this);
    if (!form) return;
    // Reserves the method's input and the object's data on the form for the frame that CreateFrame
    // makes next, so it has to come before that call.
    form->SetFrameData(this, &method->Input, method->Object ? &method->Object->Data : nullptr);
    // Written before the frame is created, so the frame finds the right state when it first reads
    // the input.
    if (rules_.CostWindow && HasBool(method->Input, "Is FullFuture"))
        method->Input.SetBool("Is FullFuture", future_);
    TVXFrame* frame = method->Variant && method->Variant->CreateFrame
                          ? method->Variant->CreateFrame(method, form)
                          : nullptr;
    // A reservation the frame did not take is not left for the next frame of the form.
    form->TakeMainFrameData();
    form->TakeMainFrameExtra();
    if (!frame) return;
    frame->setParent(this);
    // The layout holds header, hidden panel and stretch at 0, 1 and 2. The frame goes in at 1,
    // which moves the stretch to 3, again count() - 1.
    layout->insertWidget(layout->indexOf(FHeaderFrame1) + 1, frame, 1);
    // The frame takes the room below the header.
    layout->setStretch(layout->count() - 1, 0);
    frame->show();
    variantFrame_ = frame;
}

void TFTrhWindow::FHeaderFrame1VXCheckBox1ChangeData(bool checked) {
    TVXMethod* method = TakeMethod();
    if (!method) return;
    // The condition groups as (CostWindow || checked): a cost window's method stays used whatever
    // the box says.
    method->Used = rules_.CostWindow || checked ? 1 : 0;
}

void TFTrhWindow::VXButton1Click() {
    if (!TakeMethod()) return;
    if (auto& hook = ObjectWindowReportHook()) hook(this);
}

// The window fills its page: as large as the report window's view of it.
void TFTrhWindow::showEvent(QShowEvent* event) {
    TVXFrame::showEvent(event);
    // The search runs until a page is found, then not again. The nearest scroll area above the
    // window counts; if it is not a TVXScrollBox, box_ stays null and the margins are taken as 0.
    if (!page_) {
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* box = qobject_cast<QScrollArea*>(w)) {
                box_ = dynamic_cast<TVXScrollBox*>(box);
                page_ = box->viewport();
                page_->installEventFilter(this);
                break;
            }
    }
    FitToPage();
}

bool TFTrhWindow::eventFilter(QObject* watched, QEvent* event) {
    // The resize is only observed, never swallowed: the event goes on to the base class and to the
    // viewport.
    if (watched == page_ && event->type() == QEvent::Resize) FitToPage();
    return TVXFrame::eventFilter(watched, event);
}

// Sizes the window to the viewport less the box's margins: a page of 800 by 600 with margins of 10
// gives 790 by 590. The size never falls below 1 by 1, even while the page is smaller than its
// margins. The plain pointer box_ is read only after page_, a QPointer, has been tested.
void TFTrhWindow::FitToPage() {
    // The hosted frame scrolls on its own: the page never needs a second pair of scroll bars.
    if (!page_) return;
    // The box keeps its margins beyond what it holds.
    const int right = box_ ? box_->HorzMargin : 0, bottom = box_ ? box_->VertMargin : 0;
    resize(std::max(page_->width() - right, 1), std::max(page_->height() - bottom, 1));
}

// ---- the five classes ------------------------------------------------------------------------

const TTrhWindowRules& TFVynosTrh::WindowRules() {
    // The page's new object is used: the value the valuer sees on the page is the one the
    // recapitulation and the report take, until the valuer unticks "Použít v ocenění".
    static const TTrhWindowRules rules{"FVynosTrh", "SG_VYNOSY", 211,  false, TTrhWindowRules::ffAlways,
                                       true,        false,       true, false};
    return rules;
}

// The variant choice works by position here, so the stored "Variant index" is a place in the
// variant list and not a variant code.
const TTrhWindowRules& TFPorovTrh::WindowRules() {
    static const TTrhWindowRules rules{"FPorovTrh", "SG_POROVNANI", 212,  false, TTrhWindowRules::ffAlways,
                                       false,       false,          true, false};
    return rules;
}

void TFPorovTrh::InitFrameParams(int32_t first, int32_t second) {
    TFTrhWindow::InitFrameParams(first, second);
    TVXMethod* method = TakeMethod();
    if (!method) return;
    FHeaderFrame1->SetObject(method, true);
    if (!Commercial()) HideUsedCheckBox();
}

// Sets the used state in three places that must agree: the object's data, the method and the box.
// It reads the method_ field without taking from the slot, so the method must have been taken over
// before the call.
void TFPorovTrh::HideUsedCheckBox() {
    // The hidden box stands checked: the object it stands for is used.
    if (Object()) Object()->Data.SetBool("Is used", true);
    if (TVXMethod* method = Method()) method->Used = 1;
    FHeaderFrame1->UsedCheckBox->SetChecked(true);
    FHeaderFrame1->UsedCheckBox->hide();
}

// With ffLeft the method's "IsFuture" item is not touched, for either state.
const TTrhWindowRules& TFPozemkyTrh::WindowRules() {
    static const TTrhWindowRules rules{"FPozemkyTrh", "SG_POZEMKY", 202,   false, TTrhWindowRules::ffLeft,
                                       true,          true,         false, false};
    return rules;
}

const TTrhWindowRules& TFVecnaTrh::WindowRules() {
    static const TTrhWindowRules rules{"FVecnaTrh", "SG_OBJEKTY", 210,   false, TTrhWindowRules::ffIfBool,
                                       false,       false,        false, true};
    return rules;
}

// Same section and kind as TFVecnaTrh. Being a class of its own gives it a separate pending slot
// and object name.
const TTrhWindowRules& TFVecnaFTrh::WindowRules() {
    static const TTrhWindowRules rules{"FVecnaFTrh", "SG_OBJEKTY", 210,   false, TTrhWindowRules::ffIfBool,
                                       false,        false,        false, true};
    return rules;
}

// ---- the creators ---------------------------------------------------------------------------

namespace {

// The valuation list a commercial property gets instead of the window; null for the others.
TVXFrame* CommercialList(TVXReview* review, TVXForm* owner, QWidget* parent, const TTrhWindowRules& rules,
                         bool future) {
    // Null tells CreateTrhWindow to go on and build the window.
    if (!IsCommercial(review)) return nullptr;
    // Cost pages get their list whether or not the appraisal has parts, so this stands before the
    // test for parts.
    if (rules.CostWindow)
        return future ? CreateOceneniVecnaFFrame(owner, parent) : CreateOceneniVecnaFrame(owner, parent);
    // The income, comparison and land pages list the objects only when the appraisal has parts.
    if (review->ReviewData.GetByte("Druh casti") == 0) return nullptr;
    TVXFrame* frame = nullptr;
    if (rules.Kind == 211)
        frame = CreateOceneniVynosyFrame(owner, parent);
    else if (rules.Kind == 212)
        frame = CreateOceneniPorovTrhFrame(owner, parent);
    else
        frame = CreateOceneniPozemkyTrhFrame(owner, parent);
    // The list is bound to the objects of the page's state, present or future; a frame of another
    // type is returned as it is.
    if (auto* list = dynamic_cast<TFOceneniTrhListFrame*>(frame)) {
        if (future)
            list->AttachObjectsF(review);
        else
            list->AttachObjects(review);
    }
    return frame;
}

} // namespace

// Builds one page: the commercial list if there is one, else the object, its method, the starting
// values and the window, in that order. Null means that no page can be made: no review, owner
// form, bundle or matching section.
template <class W> TVXFrame* CreateTrhWindow(TVXForm* owner, QWidget* parent, bool future) {
    const TTrhWindowRules& rules = W::WindowRules();
    TVXReview* review = GetControlReview(parent);
    if (!review || !owner) return nullptr;
    // Comes before the object lookup, so a page that shows a list adds no object to the bundle.
    if (TVXFrame* list = CommercialList(review, owner, parent, rules, future)) return list;

    TVXList* bundle = review->GetObjects(future ? "ObjectsF" : "Objects");
    if (!bundle) return nullptr;
    TVXObject* object = FindSectionObject(bundle, rules.GridKey);
    if (!object) {
        // A methodology without the section gets no object: an object without section could not
        // be valued, nor shown again.
        TVXMSection* section =
            review->Methodology ? review->Methodology->FindSection(rules.GridKey) : nullptr;
        if (!section) return nullptr;
        // Held by the unique_ptr while it is set up, so an exception does not leak it; after the
        // release the bundle keeps the object.
        auto made = std::make_unique<TVXObject>();
        made->Review = review;
        made->SetSection(section);
        if (rules.NewObjectUnused) made->Data.SetBool("Is used", false);
        object = made.release();
        bundle->Insert(object);
        // Opening the page for the first time is thus itself a change of the review.
        review->MarkChanged();
    }

    // No method of the kind: the window shows the header alone, nothing is valued.
    TVXMethod* method = FindKindMethod(object, rules.Kind);
    if (method) {
        const uint16_t index = object->Data.GetWord("Variant index");
        // 0 is also the first position. Filling it in again is harmless, because the change
        // handler has set the chosen variant on the method and its place comes out as 0 again.
        if (index == 0 || index == kNoVariant) {
            uint16_t value = method->Variant->VariantNumber;
            if (!rules.ChoiceByCode) {
                // A choice by position shows the method's variant at its place in the list.
                const std::vector<TVXMVariant*>* variants = ChoiceVariants(method, review, rules.CostWindow);
                // If the variant is third in the list the value becomes 2, and 0 if it is not
                // there. Without a list the iterator is only a placeholder: the test of variants
                // in the next statement stops it from being compared.
                const auto at = variants ? std::find(variants->begin(), variants->end(), method->Variant)
                                         : std::vector<TVXMVariant*>::const_iterator();
                value = variants && at != variants->end() ? static_cast<uint16_t>(at - variants->begin()) : 0;
            }
            object->Data.SetWord("Variant index", value);
        }
        // Has to happen before the window is made, since its constructor already creates the
        // editing frame on this input.
        switch (rules.Future) {
        case TTrhWindowRules::ffAlways:
            method->Input.SetBool("IsFuture", future);
            break;
        case TTrhWindowRules::ffIfBool:
            if (HasBool(method->Input, "IsFuture")) method->Input.SetBool("IsFuture", future);
            break;
        case TTrhWindowRules::ffLeft:
            break;
        }
    }
    TVXMethod*& pending = W::PendingMethod();
    pending = method;
    // Reserves the object's record for the window, whose constructor binds the header to it in
    // FinishLoading.
    owner->SetFrameData(parent, &object->Data, nullptr);
    W* window = nullptr;
    try {
        window = new W(owner, parent, object, future);
    } catch (...) {
        // The slot is static: a method left in it would go to the next window of this class.
        pending = nullptr;
        throw;
    }
    // Whether a handler took it or not, a later window must never find this method.
    if (!window->method_) window->method_ = pending;
    pending = nullptr;
    // Fills the header now that method_ is settled; the handlers that ran in the constructor may
    // not have taken it.
    window->FHeaderFrame1->SetObject(window->method_, true);
    if (!window->method_) {
        window->FHeaderFrame1->VarLabel->hide();
        window->FHeaderFrame1->VarSelection->hide();
        window->FHeaderFrame1->UsedCheckBox->hide();
    }
    // HideUsedCheckBox exists only in TFPorovTrh, so a plain if would not compile for the other
    // classes.
    if constexpr (std::is_same_v<W, TFPorovTrh>) {
        TVXMethodDesc* desc = window->method_ ? window->method_->MethodDesc : nullptr;
        if ((desc && desc->AlwaysUsed) || !IsCommercial(review)) window->HideUsedCheckBox();
    }
    if constexpr (std::is_same_v<W, TFVecnaTrh>) window->FHeaderFrame1->show();
    return window;
}

// The creators fix the class and the state. With true, the object comes from the "ObjectsF"
// bundle; both states of this class share its rules and its slot, which is empty again after each
// call.
TVXFrame* CreateVynosTrhWindow(TVXForm* owner, QWidget* parent) {
    return CreateTrhWindow<TFVynosTrh>(owner, parent, false);
}
TVXFrame* CreateVynosTrhWindowF(TVXForm* owner, QWidget* parent) {
    return CreateTrhWindow<TFVynosTrh>(owner, parent, true);
}
TVXFrame* CreatePorovTrhWindow(TVXForm* owner, QWidget* parent) {
    return CreateTrhWindow<TFPorovTrh>(owner, parent, false);
}
TVXFrame* CreatePorovTrhWindowF(TVXForm* owner, QWidget* parent) {
    return CreateTrhWindow<TFPorovTrh>(owner, parent, true);
}
TVXFrame* CreatePozemkyTrhWindow(TVXForm* owner, QWidget* parent) {
    return CreateTrhWindow<TFPozemkyTrh>(owner, parent, false);
}
TVXFrame* CreatePozemkyTrhWindowF(TVXForm* owner, QWidget* parent) {
    return CreateTrhWindow<TFPozemkyTrh>(owner, parent, true);
}
TVXFrame* CreateVecnaTrhWindow(TVXForm* owner, QWidget* parent) {
    return CreateTrhWindow<TFVecnaTrh>(owner, parent, false);
}
TVXFrame* CreateVecnaFTrhWindow(TVXForm* owner, QWidget* parent) {
    return CreateTrhWindow<TFVecnaFTrh>(owner, parent, true);
}
