/*
 * Edits an engineering structure through a chain of dependent choices and prices it from the
 * decree's tables. The kind decides which objects are on offer, and kind and object together
 * decide the constructions. A change in the chain refills the lists below it, resets the lower
 * choices unless data is being loaded, writes the price to the record and reads it back into its
 * field. The frame owns the tables behind these lists while the controls hold bare pointers into
 * them, so a table must outlive its use. InitFrameParams sets up the sub-frames from the decree
 * and the review.
 */
#include "IngFrame.h"

#include "AditionalFrame.h"
#include "AdjustmentFrames.h"
#include "BuildingFrames.h"
#include "BuildingMethods.h"
#include "Catalogue.h"
#include "ControlVyhlaska.h"
#include "EngineeringTables.h"
#include "FrameRows.h"
#include "KPFrame.h"
#include "Method.h"
#include "ObjectFramePages.h"
#include "Review.h"
#include "TextEditorFrame.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXExpEdit.h"
#include "VXForm.h"
#include "VXIntEdit.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXSelection.h"
#include "WindowHelpers.h"

#include <QVBoxLayout>

namespace {

constexpr int kLabelWidth = 175;
constexpr int kChoiceWidth = 420;
// Marks a kind that is not chosen. It is also passed to the table functions in place of a kind
// when there is no record.
constexpr uint8_t kNotGiven = 255;

// Accepts null and gives an empty string, so a missing caption can be joined to other text without
// a check.
QString Cp(const char* text) {
    return text ? VXToQString(TVXString(text)) : QString();
}

// The Kp set-up by decree code 1 to 13 for a main structure and for an accessory.
struct TKpRow {
    // Both arrays are indexed by the value of "MainTyp", 0 or 1, and the rows by decree code less
    // one. Code 11 reads row 10: mode 100 with limit 4 for value 0, mode 2 with limit 4 for value
    // 1.
    int32_t mode[2];
    int32_t limit[2];
};
constexpr TKpRow kKpByRole[13] = {
    {{0, 1}, {0, 0}},   {{0, 1}, {0, 0}},   {{0, 1}, {0, 0}},   {{0, 1}, {0, 0}}, {{0, 2}, {0, 0}},
    {{2, 2}, {1, 1}},   {{2, 2}, {1, 1}},   {{2, 2}, {2, 2}},   {{2, 2}, {2, 2}}, {{2, 2}, {3, 3}},
    {{100, 2}, {4, 4}}, {{100, 2}, {4, 4}}, {{100, 2}, {4, 4}},
};

} // namespace

TFIngFrame::TFIngFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FIngFrame");
    // The frame takes the record its window reserved before its sub-frames bind to its parts.
    Loaded();
    const TObjectFramePages pages = MakeObjectFramePages(this, "Zatřídění");
    VXPageControl1 = pages.Pages;
    VXScrollBox1 = pages.ScrollBox;
    QWidget* content = pages.Content;
    QVBoxLayout* stack = pages.Stack;

    MainPanel = AddMainPanel(this, pages);
    auto* main = static_cast<QVBoxLayout*>(MainPanel->layout());
    // Makes a row and adds it to the main panel at once, so the order of the calls is the order on
    // the page. The caller fills the row and closes it with EndRow.
    auto row = [this, main](const char* name = "") {
        TVXPanel* r = MakeRowPanel(MainPanel, this, name);
        main->addWidget(r);
        return r;
    };
    auto choice = [this](TVXPanel* r, const char* name, const char* item) {
        auto* s = new TVXSelection(r, this);
        s->setObjectName(name);
        s->Reference = item;
        // The choices are stored as bytes, matching the GetByte and SetByte calls on the record
        // elsewhere in this frame.
        s->IntType = TVXSelection::itByte;
        s->setFixedWidth(kChoiceWidth);
        return s;
    };

    TVXPanel* r = row();
    AddRowLabel(r, this, "Inženýrská stavba:")->setFixedWidth(kLabelWidth);
    IngMainSelection = choice(r, "IngMainSelection", "MainTyp");
    IngMainSelection->AlwaysChange = true;
    AddToRow(r, IngMainSelection);
    EndRow(r);
    r = row();
    AddRowLabel(r, this, "Typ stavby:")->setFixedWidth(kLabelWidth);
    IngSelection1 = choice(r, "IngSelection1", "Typ");
    AddToRow(r, IngSelection1);
    EndRow(r);

    // The object and construction choices sit beside labels whose width follows their text.
    auto autoRow = [this, main, choice](const char* labelName, TVXLabel*& label, const char* name,
                                        const char* item, TVXSelection*& sel, const char* text) {
        // This row has no layout: label and choice are placed by coordinates, because the choice
        // has to move whenever the label's text changes its width.
        auto* r = new TVXPanel(MainPanel, this);
        r->BevelOuter = bvNone;
        r->setFixedHeight(26);
        main->addWidget(r);
        label = new TVXLabel(r, this);
        label->setObjectName(labelName);
        label->move(8, 4);
        sel = choice(r, name, item);
        // A provisional place at 8 + 175 = 183. The label's width handler moves the choice next to
        // the text later.
        sel->move(8 + kLabelWidth, 2);
        label->SetAutoWidth(true);
        label->SetText(QString::fromUtf8(text));
    };
    autoRow("IngLabel1", IngLabel1, "IngSelection2", "Objekt", IngSelection2, "Objekt:");
    autoRow("IngLabel2", IngLabel2, "IngSelection3", "Konstrukce", IngSelection3,
            "Konstrukční charakteristika:");

    // The label, the field and the unit of this row are shown for pipe kinds alone;
    // IngSelection1ChangeData switches them.
    r = row("DepthPanel");
    IngLabel3 = AddRowLabel(r, this, "Hloubka uložení potrubí:", "IngLabel3");
    IngLabel3->setFixedWidth(kLabelWidth);
    IngDoubleEdit1 = new TVXDoubleEdit(r, this);
    IngDoubleEdit1->setObjectName("IngDoubleEdit1");
    IngDoubleEdit1->Reference = "Hloubka";
    IngDoubleEdit1->DecimalPlaces = 2;
    AddToRow(r, IngDoubleEdit1, 90);
    IngLabel4 = AddRowLabel(r, this, "m", "IngLabel4");
    EndRow(r);

    r = row();
    AddRowLabel(r, this, "Množství:")->setFixedWidth(kLabelWidth);
    VXExpEdit9 = new TVXExpEdit(r, this);
    VXExpEdit9->setObjectName("VXExpEdit9");
    VXExpEdit9->Reference = "Mnozstvi";
    VXExpEdit9->SetDecimalPlaces(2);
    VXExpEdit9->SetResultText("= % jedn.");
    // The depth, the quantity and the unit price are never negative.
    VXRefuseNegative(IngDoubleEdit1, QString::fromUtf8("Hloubka uložení potrubí"));
    VXRefuseNegative(VXExpEdit9, QString::fromUtf8("Množství"));
    AddToRow(r, VXExpEdit9, 300);
    EndRow(r);

    r = row();
    AddRowLabel(r, this, "Jednotková cena:")->setFixedWidth(kLabelWidth);
    IngCena = new TVXDoubleEdit(r, this);
    IngCena->setObjectName("IngCena");
    IngCena->Reference = "Jed cena";
    IngCena->DecimalPlaces = 2;
    VXRefuseNegative(IngCena, QString::fromUtf8("Jednotková cena"));
    AddToRow(r, IngCena, 110);
    IngLabel = AddRowLabel(r, this, "", "IngLabel");
    // The unit text is set later, when the kind is known, so room is kept for it while the label
    // is still empty.
    IngLabel->setMinimumWidth(260);
    EndRow(r);

    r = row();
    VXCheckBox13 = new TVXCheckBox(r, this);
    VXCheckBox13->setObjectName("VXCheckBox13");
    VXCheckBox13->Reference = "Stavba movita";
    VXCheckBox13->setText(QString::fromUtf8("Stavba bez základů"));
    AddToRow(r, VXCheckBox13);
    EndRow(r);
    r = row();
    VXButton1 = new TVXButton(r, this);
    VXButton1->setObjectName("VXButton1");
    VXButton1->setText(QString::fromUtf8("Převzít data ze stávajícího stavu"));
    AddToRow(r, VXButton1);
    EndRow(r);
    // Stays hidden until InitFrameParams finds a record marked as the full future state.
    VXButton1->hide();

    // The class to create is taken from the type of the member pointer, so add(FRadonFrame1, ...)
    // makes a TFRadonFrame. The member is passed by reference, because the call is what sets it.
    auto add = [this, content, stack](auto*& member, const char* name) {
        using F = std::remove_reference_t<decltype(*member)>;
        member = new F(this, content);
        member->setObjectName(name);
        stack->addWidget(member);
    };
    add(FKPFrame1, "FKPFrame1");
    add(FAditionalFrame1, "FAditionalFrame1");
    add(FKPamatkaFrame1, "FKPamatkaFrame1");
    add(FNedostavbaFrame1, "FNedostavbaFrame1");
    add(FOpotrebeniFrame1, "FOpotrebeniFrame1");
    add(FRadonFrame1, "FRadonFrame1");
    add(FVPodilFrame1, "FVPodilFrame1");
    stack->addStretch(1);
    // Here the structure's volume, area and floors are typed, not taken from a floors list.
    for (QWidget* edit :
         std::initializer_list<QWidget*>{FAditionalFrame1->VXDoubleEdit6, FAditionalFrame1->VXDoubleEdit7,
                                         FAditionalFrame1->VXIntEdit4, FAditionalFrame1->VXIntEdit5})
        edit->setEnabled(true);
    // Takes the handlers off the sub-frame's choice, so it neither asks for its list nor reports
    // changes through them. It must come after the sub-frame has been made.
    FAditionalFrame1->VXSelection5->OnChangeData = nullptr;
    FAditionalFrame1->VXSelection5->OnSetParams = nullptr;
    FAditionalFrame1->VXButton6->hide();

    FTextEditorFrame1 = AddDescriptionPage(this, VXPageControl1, "Popis");
    FTextEditorFrame1->VXRichText1->OnGetContext = [this](TVXRichText* s, uint16_t& c) {
        FTextEditorFrame1VXRichText1GetContext(s, c);
    };

    IngMainSelection->OnSetParams = [this](TVXSelection* s) { IngMainSelectionSetParams(s); };
    IngSelection1->OnSetParams = [this](TVXSelection* s) { IngSelection1SetParams(s); };
    IngSelection2->OnSetParams = [this](TVXSelection* s) { IngSelection2SetParams(s); };
    IngSelection3->OnSetParams = [this](TVXSelection* s) { IngSelection3SetParams(s); };
    IngMainSelection->OnChangeData = [this](TVXSelection* s, uint32_t v, bool l) {
        IngMainSelectionChangeData(s, v, l);
    };
    IngSelection1->OnChangeData = [this](TVXSelection* s, uint32_t v, bool l) {
        IngSelection1ChangeData(s, v, l);
    };
    IngSelection2->OnChangeData = [this](TVXSelection* s, uint32_t v, bool l) {
        IngSelection2ChangeData(s, v, l);
    };
    IngSelection3->OnChangeData = [this](TVXSelection* s, uint32_t v, bool l) {
        IngSelection3ChangeData(s, v, l);
    };
    IngLabel1->OnAutoWidth = [this](TVXLabel* s, uint32_t w) { IngLabel1AutoWidth(s, w); };
    IngLabel2->OnAutoWidth = [this](TVXLabel* s, uint32_t w) { IngLabel2AutoWidth(s, w); };
    // The labels got their texts before these handlers were attached, so the first placement of
    // both choices is done by hand.
    IngLabel1AutoWidth(IngLabel1, static_cast<uint32_t>(IngLabel1->width()));
    IngLabel2AutoWidth(IngLabel2, static_cast<uint32_t>(IngLabel2->width()));
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };

    // The set-up first, then the controls report their stored values.
    if (TVXForm* form = ::AsForm(Owner())) InitFrameParams(form->FrameParam);
    FinishLoading();
}

TFIngFrame::~TFIngFrame() {
    // The choices hold the tables this frame owns.
    for (TVXSelection* s : {IngSelection1, IngSelection2, IngSelection3})
        if (s) s->SetParams(nullptr);
}

// Binds on first use and returns the same record afterwards. Binding may still leave no record, so
// callers check for null.
TVXDataObject* TFIngFrame::Record() {
    if (!DataObject) Bind(true);
    return DataObject;
}

// The parameter is ignored; the decree is asked for afresh. The method uses the sub-frames and the
// description page, so the constructor calls it after making them.
void TFIngFrame::InitFrameParams(uint8_t) {
    const VyhlaskaCode d = GetControlVyhlaska(this);
    const uint8_t c = d & 0x7F;
    if (c >= 1 && c <= 13) {
        const TAdjustmentSetUp& s = AncillaryAdjustments(c);
        FKPamatkaFrame1->SetMode(s.Pamatka);
        FNedostavbaFrame1->SetMode(1);
        FKPFrame1->InitFrameParams(s.KpMode, s.KpLimit);
        FRadonFrame1->SetMode(s.Radon);
        FVPodilFrame1->InitFrameParams(0xFF);
    }
    // Comes after the table, because a bank decree overrides the Kp set-up taken from it.
    if (VyhlaskaIsBank(d)) {
        FKPFrame1->InitFrameParams(0, 0);
        FOpotrebeniFrame1->SetMode(3, d);
    } else {
        FOpotrebeniFrame1->SetMode(1, d);
    }
    const int popis = VXPageControl1->indexOf(FTextEditorFrame1);
    TVXReview* review = GetFrameReview(this);
    // Without a review of this methodology the additional data and the description page are put
    // away. The early return also leaves the take-over button as it was.
    if (!review || !review->Methodology || review->Methodology->Id != 256) {
        FAditionalFrame1->hide();
        VXPageControl1->setTabVisible(popis, false);
        return;
    }
    TVXDataObject* r = Record();
    const bool future = r && r->GetBool("Is FullFuture");
    // Item 17 describes the full future state and item 16 the other case. If the review has no
    // such item, the sub-frame is set up with zeros.
    const TVXReviewInterfaceItem* item = review->FindInterfaceItem(future ? 17 : 16);
    VXButton1->setVisible(future);
    FAditionalFrame1->InitFrameParams(item ? item->FrameParam1 : 0, item ? item->FrameParam2 : 0);
    VXPageControl1->setTabVisible(popis, true);
}

void TFIngFrame::IngMainSelectionSetParams(TVXSelection* sender) {
    // The cast is needed because SetParams takes a mutable pointer; the role table itself is not
    // kept or released here.
    sender->SetParams(const_cast<SelItem*>(IngRoleItems()));
}

void TFIngFrame::IngSelection1SetParams(TVXSelection* sender) {
    TSelItems next = IngItems(GetControlVyhlaska(this));
    // The control is given the new table before the assignment below releases the old one, so it
    // does not point at freed items in between. This order relies on a move of TSelItems leaving
    // its items at the same address.
    sender->SetParams(const_cast<SelItem*>(next.Items()));
    kinds_ = std::move(next);
}

void TFIngFrame::IngSelection2SetParams(TVXSelection* sender) {
    TVXDataObject* r = Record();
    TSelItems next = IngVolby1(GetControlVyhlaska(this), r ? r->GetByte("Typ") : kNotGiven);
    sender->SetParams(const_cast<SelItem*>(next.Items()));
    objects_ = std::move(next);
}

void TFIngFrame::IngSelection3SetParams(TVXSelection* sender) {
    TVXDataObject* r = Record();
    TSelItems next =
        IngVolby2(GetControlVyhlaska(this), r ? r->GetByte("Typ") : kNotGiven, r ? r->GetByte("Objekt") : 0);
    sender->SetParams(const_cast<SelItem*>(next.Items()));
    constructions_ = std::move(next);
}

void TFIngFrame::IngMainSelectionChangeData(TVXSelection*, uint32_t value, bool) {
    const VyhlaskaCode d = GetControlVyhlaska(this);
    const uint8_t c = d & 0x7F;
    // A value above 1 has no column in the table and keeps the current Kp mode. Codes outside 1 to
    // 13 are skipped for the same reason.
    if (c >= 1 && c <= 13 && value <= 1) {
        const TKpRow& row = kKpByRole[c - 1];
        FKPFrame1->InitFrameParams(row.mode[value], row.limit[value]);
    }
    if (VyhlaskaIsBank(d)) FKPFrame1->InitFrameParams(0, 0);
    // The Kp frame applies its table or manual state to the new set-up.
    FKPFrame1->VXCheckBox1->ChangeData(false);
}

// Writes the price to the record and not to the field, so callers follow it with
// IngCena->GetData(). The leading :: picks the global price function, because inside the class
// IngCena is the edit control.
void TFIngFrame::SetTablePrice() {
    TVXDataObject* r = Record();
    if (!r) return;
    r->SetDouble("Jed cena", ::IngCena(GetControlVyhlaska(this), r->GetByte("Typ"), r->GetByte("Objekt"),
                                       r->GetByte("Konstrukce")));
}

// The list is refreshed before SetFirst, so that the choice is made from the current items.
void TFIngFrame::RefreshKi() {
    FKPFrame1->VXSelection2->UpdateParams();
    FKPFrame1->VXSelection2->SetFirst(true);
}

void TFIngFrame::IngSelection1ChangeData(TVXSelection*, uint32_t value, bool onLoad) {
    // An unset kind would have no tables to show, so the first one is requested and nothing below
    // runs with 255.
    if (value == kNotGiven) {
        IngSelection1->SetFirst(false);
        return;
    }
    const VyhlaskaCode d = GetControlVyhlaska(this);
    const auto kind = static_cast<uint8_t>(value);
    const bool pipes = kind == 11 || kind == 12;
    IngLabel3->setVisible(pipes);
    IngLabel4->setVisible(pipes);
    IngDoubleEdit1->setVisible(pipes);
    IngLabel1->SetText(Cp(IngPopisek1(d, kind)) + ":");
    // The second caption is optional. With a text X the label reads "Konstrukční charakteristika
    // (X):", and with null just "Konstrukční charakteristika:".
    const char* second = IngPopisek2(d, kind);
    IngLabel2->SetText(QString::fromUtf8("Konstrukční charakteristika") +
                       (second ? " (" + Cp(second) + "):" : QStringLiteral(":")));
    TVXDataObject* r = Record();
    // The old object and construction numbers belong to the former kind's tables, so a new kind
    // starts from 0. On loading they are the stored choices and must be kept.
    if (!onLoad && r) {
        r->SetByte("Objekt", 0);
        r->SetByte("Konstrukce", 0);
    }
    TSelItems objects = IngVolby1(d, kind);
    IngSelection2->SetParams(const_cast<SelItem*>(objects.Items()));
    objects_ = std::move(objects);
    // On loading, the constructions are listed for the stored object; otherwise for object 0,
    // matching the reset above.
    TSelItems constructions = IngVolby2(d, kind, onLoad && r ? r->GetByte("Objekt") : 0);
    IngSelection3->SetParams(const_cast<SelItem*>(constructions.Items()));
    constructions_ = std::move(constructions);
    // The choices read their values after both tables have been replaced, so a number is looked up
    // in the table of the right kind.
    IngSelection2->GetData();
    IngSelection3->GetData();
    // The first object is set before the price is looked up, so that the price belongs to the
    // combination now in the record.
    if (!onLoad) {
        IngSelection2->SetFirst(false);
        SetTablePrice();
    }
    IngCena->GetData();
    IngLabel->SetText(VXToQString(IngJednotkaText(d, kind, true)));
    RefreshKi();
}

void TFIngFrame::IngSelection2ChangeData(TVXSelection*, uint32_t value, bool onLoad) {
    const VyhlaskaCode d = GetControlVyhlaska(this);
    TVXDataObject* r = Record();
    // A construction number means something within one object's table, so changing the object
    // drops it. During loading it is kept.
    if (!onLoad && r) r->SetByte("Konstrukce", 0);
    // The object comes from the reported value, while the kind above it in the chain is read from
    // the record.
    TSelItems constructions = IngVolby2(d, r ? r->GetByte("Typ") : kNotGiven, static_cast<int32_t>(value));
    IngSelection3->SetParams(const_cast<SelItem*>(constructions.Items()));
    constructions_ = std::move(constructions);
    IngSelection3->GetData();
    if (!onLoad) {
        IngSelection3->SetFirst(false);
        SetTablePrice();
    }
    IngCena->GetData();
    RefreshKi();
}

// The new construction is taken from the reported value, and the kind and object from the record.
// The load flag is not looked at, so a report during loading sets the price as well.
void TFIngFrame::IngSelection3ChangeData(TVXSelection*, uint32_t value, bool) {
    // The decree fixes the unit price of the combination, also over a typed one.
    if (TVXDataObject* r = Record())
        r->SetDouble("Jed cena", ::IngCena(GetControlVyhlaska(this), r->GetByte("Typ"), r->GetByte("Objekt"),
                                           static_cast<int32_t>(value)));
    IngCena->GetData();
}

// The label starts at 8, so for a text 60 wide the choice goes to 70, leaving a gap of 2. The
// vertical place is kept.
void TFIngFrame::IngLabel1AutoWidth(TVXLabel*, uint32_t width) {
    IngSelection2->move(static_cast<int>(width) + 10, IngSelection2->y());
}

void TFIngFrame::IngLabel2AutoWidth(TVXLabel*, uint32_t width) {
    IngSelection3->move(static_cast<int>(width) + 10, IngSelection3->y());
}

void TFIngFrame::FTextEditorFrame1VXRichText1GetContext(TVXRichText*, uint16_t& context) {
    context = 10;
}

void TFIngFrame::VXButton1Click() {
    TVXReview* review = GetFrameReview(this);
    // The first building method of the review is the source. Without one, Record() is not called,
    // so nothing gets bound for the sake of the copy; a false result leaves the controls as they
    // are.
    TVXMethod* source = review ? FindFirstBuildingMethod(review) : nullptr;
    if (!TakeOverInput(source ? Record() : nullptr, source)) return;
    // The object and construction tables of the copied kind first, so that refilling keeps the
    // copied choices.
    IngSelection1->GetData();
    // Passing true treats the kind as loaded. With false, the handler would reset the object and
    // construction that have just been copied.
    IngSelection1->ChangeData(true);
    GetDataAll(this);
}
