/*
 * Fills one part's record from the appraisal's lexicon, which stands on one cadastral area at a
 * time and is shared with other frames. A new location, whether picked down the chain from region
 * to area, typed as an area code or found by a municipality part, ends in SetCadastralArea, which
 * moves the lexicon and copies its answers into DataObject and the controls. The dialog around the
 * frame notes the lexicon's area before the controls load, puts the lexicon on the part's area
 * when first shown, and on closing stores the area's name and restores the noted area.
 */
#include "BUZCast.h"

#include "AdresaFrame.h"
#include "ILexikon.h"
#include "K5.h"
#include "LocationTables.h"
#include "Review.h"
#include "SharedRecords.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXMessageBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"
#include "WindowHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// Serves both as the code of "Nezařazeno" in the area table and as the start value before
// get_KodKU, so a getter that writes nothing leaves a code that SetCadastralArea ignores.
constexpr uint32_t kNoArea = 0xFFFFFFFFu;
// The bank part's K5 classes are worded as in decree 3/2008.
constexpr VyhlaskaCode kK5Decree = 13;

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Items of the part's record with diacritics, converted once.
const char* KodKU() {
    // The static keeps the converted text alive after the return, so the bare pointer can be
    // passed straight to the data object's calls.
    static const TVXString name = Utf8ToVX("Kód KU");
    return name.c_str();
}
const char* PocetObyvatel() {
    static const TVXString name = Utf8ToVX("Počet obyvatel");
    return name.c_str();
}

TVXLabel* Label(QWidget* parent, TVXComponent* owner, const char* text, const char* name) {
    auto* l = new TVXLabel(parent, owner);
    l->setObjectName(name);
    l->SetAutoWidth(true);
    l->SetText(U(text));
    l->setMinimumHeight(l->fontMetrics().height() + 4);
    return l;
}

// The type has to match how the item is read and written elsewhere: itByte for "Region", "Okres"
// and "Index K5", which go through GetByte and SetByte, itDWord for "Obec" and "KU", which go
// through SetDword.
TVXSelection* Selection(QWidget* parent, TVXComponent* owner, const char* name, const char* item,
                        TVXSelection::eSelectionIntType type) {
    auto* s = new TVXSelection(parent, owner);
    s->setObjectName(name);
    s->Reference = U(item);
    s->IntType = type;
    return s;
}

TVXStringEdit* Edit(QWidget* parent, TVXComponent* owner, const char* name, const char* item) {
    auto* e = new TVXStringEdit(parent, owner);
    e->setObjectName(name);
    e->Reference = U(item);
    return e;
}

TVXIntEdit* Number(QWidget* parent, TVXComponent* owner, const char* name, const char* item, bool grouped) {
    auto* e = new TVXIntEdit(parent, owner);
    e->setObjectName(name);
    e->Reference = U(item);
    e->IntType = itDWord;
    e->UseNrSeparator = grouped;
    e->allowedNaN = true;
    e->setFixedWidth(100);
    return e;
}

// A lexicon list by the two-call protocol; an empty list (its end entry only) when there is none.
template <class Fill> std::vector<TStrCode> LexiconList(Fill fill) {
    std::vector<TStrCode> list;
    // The call with null asks for the number of entries, the second one fills the buffer and
    // reports success with 0.
    const int32_t n = fill(nullptr);
    if (n >= 1) {
        list.resize(static_cast<size_t>(n));
        // After a failed second call the buffer's content means nothing, so the whole list is
        // dropped and the choice comes up empty.
        if (fill(list.data()) != 0) list.clear();
    }
    // Readers walk to the entry without a text, so one must be there whether or not the server
    // counted it: three entries ending in a null text stay three, three named entries get a
    // fourth.
    if (list.empty() || list.back().Text) list.push_back({nullptr, 0});
    return list;
}

// The list as a choice table; its captions are the server's texts.
template <class Fill> SelItem* ChoiceOf(Fill fill) {
    // The pairs borrow the text pointers of this list, so it has to outlive the call to
    // MakeSelectionItems.
    const std::vector<TStrCode> list = LexiconList(fill);
    std::vector<TSelPair> pairs;
    for (const TStrCode& e : list) {
        if (!e.Text) break;
        pairs.push_back({e.Text, static_cast<int32_t>(e.Kod)});
    }
    pairs.push_back({nullptr, 0});
    // Ownership leaves here with release(): the selection that receives the table frees it, which
    // is why the location choices have AutoEraseData set.
    return MakeSelectionItems(pairs.data()).release();
}

// Areas come with "Nezařazeno" first.
template <class Fill> SelItem* AreasOf(Fill fill) {
    // LexiconList returns at least the end entry, so data() is a proper list even without a
    // lexicon.
    const std::vector<TStrCode> list = LexiconList(fill);
    return StrCodeToSelectionItems(list.data());
}

// The first code of a table that names an entry ("Nezařazeno" does not).
bool FirstCode(const SelItem* table, uint32_t& code) {
    // An area table of kNoArea, 1001 and 1002 yields 1001. One with kNoArea alone yields false and
    // leaves code untouched, so callers use the code just on true and the cascade stops there.
    for (const SelItem* row = table; row && row->value != SEL_END; ++row)
        if (row->value != SEL_GROUP_BEGIN && row->value != SEL_GROUP_END &&
            static_cast<uint32_t>(row->value) != kNoArea) {
            code = static_cast<uint32_t>(row->value);
            return true;
        }
    return false;
}

} // namespace

// ---- TFBUZCastFrame ----

TFBUZCastFrame::TFBUZCastFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FBUZCastFrame");
    auto* g = new QGridLayout(this);
    g->setContentsMargins(8, 8, 8, 8);
    g->setVerticalSpacing(4);
    int row = 0;
    // Each call takes the next grid row, so the order of the calls below is the order on the page.
    auto add = [&](TVXLabel* label, QWidget* control) {
        g->addWidget(label, row, 0);
        g->addWidget(control, row, 1, Qt::AlignLeft);
        ++row;
    };
    NazevLabel = Label(this, this, "Název části:", "NazevLabel");
    VXStringEdit2 = Edit(this, this, "VXStringEdit2", "Název");
    VXStringEdit2->setMinimumWidth(300);
    add(NazevLabel, VXStringEdit2);
    KrajLabel = Label(this, this, "Kraj:", "KrajLabel");
    VXSelection4 = Selection(this, this, "VXSelection4", "Region", TVXSelection::itByte);
    add(KrajLabel, VXSelection4);
    OkresLabel = Label(this, this, "Okres:", "OkresLabel");
    VXSelection6 = Selection(this, this, "VXSelection6", "Okres", TVXSelection::itByte);
    add(OkresLabel, VXSelection6);
    ObecLabel = Label(this, this, "Obec:", "ObecLabel");
    VXSelection7 = Selection(this, this, "VXSelection7", "Obec", TVXSelection::itDWord);
    add(ObecLabel, VXSelection7);
    CastLabel = Label(this, this, "Část obce:", "CastLabel");
    VXStringEdit10 = Edit(this, this, "VXStringEdit10", "Část obce");
    VXStringEdit10->setMinimumWidth(300);
    add(CastLabel, VXStringEdit10);
    KULabel = Label(this, this, "Katastrální území:", "KULabel");
    VXSelection8 = Selection(this, this, "VXSelection8", "KU", TVXSelection::itDWord);
    add(KULabel, VXSelection8);
    KodKULabel = Label(this, this, "Kód kú:", "KodKULabel");
    VXIntEdit3 = Number(this, this, "VXIntEdit3", "Kód KU", false);
    add(KodKULabel, VXIntEdit3);
    ObyvatelLabel = Label(this, this, "Počet obyvatel:", "ObyvatelLabel");
    VXIntEdit4 = Number(this, this, "VXIntEdit4", "Počet obyvatel", true);
    add(ObyvatelLabel, VXIntEdit4);
    LVLabel = Label(this, this, "LV:", "LVLabel");
    VXStringEdit1 = Edit(this, this, "VXStringEdit1", "LV");
    VXStringEdit1->setFixedWidth(100);
    add(LVLabel, VXStringEdit1);
    K5Label = Label(this, this, "Polohový koeficient:", "K5Label");
    // The number sits beside the choice, wherever the choice's width puts its right edge.
    auto* k5 = new QWidget(this);
    k5->setObjectName("K5Row");
    // This row has no layout, so its size is set by hand: a choice 300 pixels wide puts the number
    // at 302, its 70 pixels end at 372, and 420 holds both.
    k5->setMinimumSize(420, 24);
    VXSelection2 = Selection(k5, this, "VXSelection2", "Index K5", TVXSelection::itByte);
    VXSelection2->move(0, 0);
    VXDoubleEdit1 = new TVXDoubleEdit(k5, this);
    VXDoubleEdit1->setObjectName("VXDoubleEdit1");
    VXDoubleEdit1->Reference = "Koeficient K5";
    VXDoubleEdit1->SetDecimalPlaces(3);
    VXDoubleEdit1->setFixedWidth(70);
    add(K5Label, k5);
    g->setColumnStretch(1, 1);

    // The tables of these four are built anew for the region, district and municipality in the
    // record and handed over, hence AutoEraseData. VXSelection2 stays out of the loop because its
    // table is a constant.
    for (TVXSelection* s : {VXSelection4, VXSelection6, VXSelection7, VXSelection8}) {
        s->setMinimumWidth(300);
        s->AutoEraseData = true;
        s->AlwaysSetParams = true;
    }
    VXSelection2->setMinimumWidth(300);
    VXSelection4->OnSetParams = [this](TVXSelection*) { VXSelection4SetParams(); };
    VXSelection6->OnSetParams = [this](TVXSelection*) { VXSelection6SetParams(); };
    VXSelection7->OnSetParams = [this](TVXSelection*) { VXSelection7SetParams(); };
    VXSelection8->OnSetParams = [this](TVXSelection*) { VXSelection8SetParams(); };
    VXSelection2->OnSetParams = [this](TVXSelection*) { VXSelection2SetParams(); };
    VXSelection4->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection4ChangeData(v, l); };
    VXSelection6->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection6ChangeData(v, l); };
    VXSelection7->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection7ChangeData(v, l); };
    VXSelection8->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection8ChangeData(v, l); };
    VXSelection2->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection2ChangeData(v, l); };
    VXSelection2->OnResize = [this](TVXSelection*) { VXSelection2Resize(); };
    // The edit reports a signed number. A -1 becomes 0xFFFFFFFF, equal to kNoArea, and the handler
    // ignores it.
    VXIntEdit3->OnChangeData = [this](TVXIntEdit*, int32_t v, bool l) {
        VXIntEdit3ChangeData(static_cast<uint32_t>(v), l);
    };
    VXStringEdit10->OnChangeData = [this](TVXStringEdit*, const char* t, bool l) {
        VXStringEdit10ChangeData(t, l);
    };
    FinishLoading();
    // Places the K5 number once by hand, so that its position does not depend on a resize coming
    // after the handler was set.
    VXSelection2Resize();
}

ILexikon* TFBUZCastFrame::Lexicon() const {
    return LexiconOf(this);
}

void TFBUZCastFrame::FrameNotify(TVXCustomFrame* sender, int a, int b) {
    TVXFrame::FrameNotify(sender, a, b);
    if (a != 0) return;
    ILexikon* lex = Lexicon();
    if (!lex) return;
    // If the lexicon gives no code this stays kNoArea and SetCadastralArea returns at once. The
    // new area may lie in another region, so the lists above it are rebuilt as well (false).
    uint32_t code = kNoArea;
    lex->get_KodKU(&code);
    SetCadastralArea(code, false);
}

// ---- choice lists ----

void TFBUZCastFrame::VXSelection4SetParams() {
    ILexikon* lex = Lexicon();
    // Without a lexicon the callback returns 0, LexiconList makes that an end entry alone, and the
    // choice is empty instead of failing.
    VXSelection4->SetParams(ChoiceOf([lex](TStrCode* l) { return lex ? lex->GetKraje(l) : 0; }));
}

void TFBUZCastFrame::VXSelection6SetParams() {
    ILexikon* lex = Lexicon();
    // Comes from the record and not from VXSelection4, so "Region" must be stored before the
    // district list is built. The municipality and area lists depend on the items above them in
    // the same way.
    const uint8_t region = DataObject ? DataObject->GetByte("Region") : 0;
    VXSelection6->SetParams(
        ChoiceOf([lex, region](TStrCode* l) { return lex ? lex->GetOkresy(region, l) : 0; }));
}

void TFBUZCastFrame::VXSelection7SetParams() {
    ILexikon* lex = Lexicon();
    const uint8_t region = DataObject ? DataObject->GetByte("Region") : 0;
    const uint8_t okres = DataObject ? DataObject->GetByte("Okres") : 0;
    VXSelection7->SetParams(
        ChoiceOf([lex, region, okres](TStrCode* l) { return lex ? lex->GetObce(region, okres, l) : 0; }));
}

void TFBUZCastFrame::VXSelection8SetParams() {
    ILexikon* lex = Lexicon();
    const uint32_t obec = DataObject ? DataObject->GetDword("Obec") : 0;
    VXSelection8->SetParams(
        AreasOf([lex, obec](TStrCode* l) { return lex ? lex->GetKUForObec(obec, l) : 0; }));
}

void TFBUZCastFrame::VXSelection2SetParams() {
    // The decree module's constant table: the choice must not free it.
    VXSelection2->AutoEraseData = false;
    VXSelection2->SetParams(const_cast<SelItem*>(GetK5Items(kK5Decree)));
}

// ---- the cascade of the user's choices ----

void TFBUZCastFrame::VXSelection4ChangeData(uint32_t, bool onLoad) {
    // A load has to stop here: going on would replace the part's stored district with the first
    // one of the list.
    if (onLoad || !DataObject) return;
    // Rebuilt before the first entry is looked up, since ChoiceTable() would otherwise still hold
    // the districts of the former region.
    VXSelection6SetParams();
    uint32_t first = 0;
    // The cascade goes on from here when the selection reports the new district to
    // VXSelection6ChangeData. With an empty list the district is left as it is.
    if (FirstCode(VXSelection6->ChoiceTable(), first)) VXSelection6->SetData(&first, soNormalSet);
}

void TFBUZCastFrame::VXSelection6ChangeData(uint32_t, bool onLoad) {
    if (onLoad || !DataObject) return;
    VXSelection7SetParams();
    uint32_t first = 0;
    if (FirstCode(VXSelection7->ChoiceTable(), first)) VXSelection7->SetData(&first, soNormalSet);
}

void TFBUZCastFrame::VXSelection7ChangeData(uint32_t, bool onLoad) {
    if (onLoad || !DataObject) return;
    VXSelection8SetParams();
    uint32_t first = 0;
    // The last link: the area set here reaches SetCadastralArea through VXSelection8ChangeData,
    // and that is where the code, population and K5 class are filled in.
    if (FirstCode(VXSelection8->ChoiceTable(), first)) VXSelection8->SetData(&first, soNormalSet);
}

void TFBUZCastFrame::VXSelection8ChangeData(uint32_t value, bool onLoad) {
    // Choosing "Nezařazeno" leaves the part's code, population and K5 class as they were.
    if (onLoad || value == kNoArea) return;
    SetCadastralArea(value, true);
}

void TFBUZCastFrame::VXIntEdit3ChangeData(uint32_t value, bool onLoad) {
    if (value == 0 || value == kNoArea) return;
    if (onLoad) {
        // A load just brings the lexicon to the part's area. Going through SetCadastralArea would
        // overwrite the stored population and K5 class with the lexicon's.
        if (ILexikon* lex = Lexicon()) lex->put_KodKU(value);
        return;
    }
    SetCadastralArea(value, false);
}

void TFBUZCastFrame::VXStringEdit10ChangeData(const char* text, bool onLoad) {
    if (onLoad || !text || !*text) return;
    ILexikon* lex = Lexicon();
    uint32_t part = 0;
    if (!lex || !ChooseObecPart(lex, text, window(), part)) return;
    // The lexicon is moved to the area of the chosen municipality part and then asked where it
    // stands; kNoArea from that question ends the change in SetCadastralArea.
    lex->put_KodKU(lex->GetKUForCast(part));
    uint32_t code = kNoArea;
    lex->get_KodKU(&code);
    SetCadastralArea(code, false);
}

// ---- the area ----

void TFBUZCastFrame::SetCadastralArea(uint32_t code, bool fromAreaList) {
    if (code == kNoArea) return;
    ILexikon* lex = Lexicon();
    TVXDataObject* d = DataObject;
    if (!lex || !d) return;
    // Has to come before get_ValidData and the getters below, which answer for the area the
    // lexicon stands on.
    lex->put_KodKU(code);
    char valid = 0;
    lex->get_ValidData(&valid);
    // A code the lexicon rejects leaves record and controls untouched, and FormClose later moves
    // the lexicon by the code still in the record.
    if (!valid) {
        const char* message = nullptr;
        lex->get_ErrorMessage(&message);
        VXMessageBox(TVXString(message ? message : ""), "Upozornění"_vx, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!fromAreaList) {
        uint8_t region = 0, okres = 0;
        uint32_t obec = 0;
        lex->get_KodKraje(&region);
        lex->get_KodOkresu(&okres);
        lex->get_KodObce(&obec);
        // Works from the top down: each list is rebuilt for its new parent before the item is
        // written and shown, so that GetData meets a table containing the value. The region list
        // depends on nothing above it and stays.
        d->SetByte("Region", region);
        VXSelection4->GetData();
        VXSelection6->SetParams(ChoiceOf([lex, region](TStrCode* l) { return lex->GetOkresy(region, l); }));
        d->SetByte("Okres", okres);
        VXSelection6->GetData();
        VXSelection7->SetParams(
            ChoiceOf([lex, region, okres](TStrCode* l) { return lex->GetObce(region, okres, l); }));
        d->SetDword("Obec", obec);
        VXSelection7->GetData();
        VXSelection8->SetParams(AreasOf([lex, obec](TStrCode* l) { return lex->GetKUForObec(obec, l); }));
        d->SetDword("KU", code);
        VXSelection8->GetData();
    }
    uint32_t kodKU = 0, population = 0;
    lex->get_KodKU(&kodKU);
    lex->get_PocetObyvatel(&population);
    d->SetDword(KodKU(), kodKU);
    VXIntEdit3->GetData();
    // 0 is the lexicon's "no population known": the item stays not given and shows empty.
    d->SetDword(PocetObyvatel(), population ? population : 0xFFFFFFFFu);
    VXIntEdit4->GetData();
    const uint8_t k5 = GetK5Category(lex, kK5Decree);
    d->SetByte("Index K5", k5);
    VXSelection2->GetData();
    // Called by hand so that the coefficient's limits and value follow the new class, whatever
    // GetData reports to the handler.
    VXSelection2ChangeData(k5, false);
    const char* kraj = nullptr;
    const char* okresName = nullptr;
    const char* obecName = nullptr;
    lex->get_NazevKraje(&kraj);
    lex->get_NazevOkresu(&okresName);
    lex->get_NazevObce(&obecName);
    // A missing name is stored as an empty text, so the name of the former area does not linger in
    // the record.
    d->SetString("Kraj TXT", kraj ? kraj : "");
    d->SetString("Okres TXT", okresName ? okresName : "");
    d->SetString("Obec TXT", obecName ? obecName : "");
}

void TFBUZCastFrame::VXSelection2ChangeData(uint32_t value, bool) {
    TVXDataObject* d = DataObject;
    // Classes run from 0 to 4: a 3 stays 3, while 5 or 255 becomes 0xFF, meaning no class.
    const uint8_t k5 = value > 4 ? 0xFF : static_cast<uint8_t>(value);
    double min = 0.0, max = 0.0;
    const bool typed = K5CoefficientRange(k5, min, max);
    // The number appears for a class that has a range, unless the location is hidden; without that
    // second test a change of class would bring it back into the reduced dialog.
    VXDoubleEdit1->setVisible(typed && !LocationHidden);
    if (typed) {
        VXDoubleEdit1->SetMinValue(min);
        VXDoubleEdit1->SetMaxValue(max);
    }
    // Without a valid class the stored coefficient is left alone.
    if (!d || value > 4) return;
    // The present coefficient is passed in so that a number already within the class's range can
    // stay.
    d->SetDouble("Koeficient K5", K5CoefficientForClass(k5, d->GetDouble("Koeficient K5")));
    VXDoubleEdit1->GetData();
}

void TFBUZCastFrame::VXSelection2Resize() {
    VXDoubleEdit1->move(VXSelection2->x() + VXSelection2->width() + 2, 0);
}

// ---- TFBUZCast ----

TFBUZCast::TFBUZCast(QWidget* parent, TVXComponent* owner) : TVXDialogForm(parent, owner) {
    setObjectName("FBUZCast");
    setWindowTitle(U("Údaje o části:"));
    // Where the lexicon stands before the part's controls load (the area code's load moves it).
    if (ILexikon* lex = Lexicon()) haveSavedArea_ = lex->get_KodKU(&savedArea_) == S_OK;
    auto* top = new QVBoxLayout(this);
    // Ties the window to its layout's size hint, so it shrinks when SetLocationVisible hides rows.
    top->setSizeConstraint(QLayout::SetFixedSize);
    FBUZCastFrame1 = new TFBUZCastFrame(this, this);
    FBUZCastFrame1->setObjectName("FBUZCastFrame1");
    top->addWidget(FBUZCastFrame1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OkButton = new TVXButton(this, this);
    OkButton->setObjectName("OkButton");
    OkButton->setText(U("OK"));
    OkButton->OnClick = [this](TVXButton*) { done(mrOk); };
    buttons->addWidget(OkButton);
    top->addLayout(buttons);
    Loaded();
}

ILexikon* TFBUZCast::Lexicon() const {
    return LexiconOf(this);
}

void TFBUZCast::SetLocationVisible(bool full) {
    // Works one way: once hidden, the controls are not shown again by a later call with true.
    if (full) return;
    TFBUZCastFrame* f = FBUZCastFrame1;
    f->LocationHidden = true;
    for (QWidget* w : std::initializer_list<QWidget*>{
             f->VXSelection4, f->VXSelection6, f->VXSelection7, f->VXSelection8, f->VXStringEdit10,
             f->VXIntEdit3, f->VXIntEdit4, f->VXStringEdit1, f->VXDoubleEdit1, f->ObecLabel, f->KULabel,
             f->CastLabel, f->KrajLabel, f->KodKULabel, f->OkresLabel, f->ObyvatelLabel, f->LVLabel,
             f->K5Label})
        w->hide();
    f->update();
}

void TFBUZCast::showEvent(QShowEvent* e) {
    TVXDialogForm::showEvent(e);
    // Qt also sends show events when a window is restored, and those must not reset the lexicon or
    // the focus while the user is at work.
    if (activated_) return;
    activated_ = true;
    FormActivate();
    FBUZCastFrame1->VXStringEdit2->setFocus();
}

void TFBUZCast::FormActivate() {
    ILexikon* lex = Lexicon();
    if (lex && DataObject) lex->put_KodKU(DataObject->GetDword(KodKU()));
}

void TFBUZCast::FormClose() {
    // Must come first: a value still in an open editor would otherwise miss the record whose code
    // is read next.
    CommitActiveEditor(this);
    ILexikon* lex = Lexicon();
    if (lex && DataObject) {
        // Set again although FormActivate did so, because choices or a rejected code may have
        // moved the lexicon since.
        lex->put_KodKU(DataObject->GetDword(KodKU()));
        char valid = 0;
        lex->get_ValidData(&valid);
        // An area the lexicon does not know has no name to write over the part's.
        if (valid) {
            const char* name = nullptr;
            lex->get_NazevKU(&name);
            DataObject->SetString("KU TXT", name ? name : "");
        }
    }
    // Row is empty unless SetRow was called, and then there is no list line to refresh.
    if (Row.Item()) Row.UpdateLine();
    // The title page and every later frame read the appraisal's own area again.
    if (lex && haveSavedArea_) lex->put_KodKU(savedArea_);
}

void TFBUZCast::done(int result) {
    // The result is not looked at: the name is stored and the lexicon restored however the dialog
    // ends. The flag keeps a second call from restoring an area that is out of date by then.
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    TVXDialogForm::done(result);
}
