// TFProtokolyItem, the window of one construction-progress protocol.

#include "ConstructionGrid.h"
#include "Options.h"
#include "Prilohy.h"
#include "ProtocolCommands.h"
#include "ProtocolElements.h"
#include "ProtocolList.h"
#include "Protokoly.h"
#include "ProtokolySubItem.h"
#include "RecordTables.h"
#include "RtfStorage.h"
#include "VXButton.h"
#include "VXDataObject.h"
#include "VXDataSeq.h"
#include "VXDoubleEdit.h"
#include "VXGroupBox.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXSelection.h"
#include "VXSheet.h"
#include "VXStream.h"
#include "VXStringEdit.h"
#include "WindowHelpers.h"
#include "ZasobnikTextu.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace {

// The six rich texts of the window all report this one context and fetch their default text under
// it, so they share a single default.
constexpr uint16_t kProtocolTextContext = 408;

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The minimum height is taken from the plain font plus 4 pixels, so a font height of 16 gives 20;
// bold is applied afterwards.
TVXLabel* Label(QWidget* parent, TVXComponent* owner, const char* text, bool bold = false) {
    auto* l = new TVXLabel(parent, owner);
    l->SetAutoWidth(true);
    l->SetText(U(text));
    l->setMinimumHeight(l->fontMetrics().height() + 4);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// Reference names the record's field that the edit works on. A width of 0 or less leaves the width
// to the layout.
TVXStringEdit* Text(QWidget* parent, TVXComponent* owner, const char* name, const char* item, int width) {
    auto* e = new TVXStringEdit(parent, owner);
    e->setObjectName(name);
    e->Reference = U(item);
    if (width > 0) e->setFixedWidth(width);
    return e;
}

TVXDoubleEdit* Amount(QWidget* parent, TVXComponent* owner, const char* name, const char* item,
                      int width = 130) {
    auto* e = new TVXDoubleEdit(parent, owner);
    e->setObjectName(name);
    e->Reference = U(item);
    e->SetDecimalPlaces(2);
    e->setFixedWidth(width);
    return e;
}

TVXButton* Button(QWidget* parent, TVXComponent* owner, const char* name, const char* text) {
    auto* b = new TVXButton(parent, owner);
    b->setObjectName(name);
    b->setText(U(text));
    return b;
}

// Each radio's Index is the value that stands for it in the record, independent of its place in
// the row: in VXGroupBox9 the first radio has 1 and the second 0. The radios are named after the
// box and counted from 1, for example VXGroupBox3Radio1.
TVXGroupBox* Radios(QWidget* parent, TVXComponent* owner, const char* name, const char* title,
                    const char* item, std::initializer_list<std::pair<const char*, int32_t>> radios) {
    auto* box = new TVXGroupBox(parent, owner);
    box->setObjectName(name);
    box->setTitle(U(title));
    box->Reference = U(item);
    auto* row = new QHBoxLayout(box);
    int n = 0;
    for (const auto& [text, index] : radios) {
        auto* r = new TVXRadioButton(box, owner);
        r->setObjectName(QString::fromLatin1(name) + "Radio" + QString::number(++n));
        r->SetText(U(text));
        r->Index = index;
        row->addWidget(r);
    }
    return box;
}

// Makes the page scroll when its controls need more room than the window gives. The content widget
// is handed out through the reference, because the caller puts its own layout on it; the scroll
// area owns it.
QScrollArea* ScrollPage(QWidget* page, QWidget*& content) {
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    content = new QWidget;
    scroll->setWidget(content);
    l->addWidget(scroll);
    return scroll;
}

} // namespace

// The numbers are the stored kinds and do not follow the order offered. VXSelection1ChangeData
// depends on them: 1 and 3 mean monitoring, 2 and 3 mean a list of buildings. The table is static
// because the selection is given a pointer to it, and SEL_END closes it.
SelItem* ProtocolReportTypes() {
    // The captions in the records' code page, as the selection shows them.
    static SelItem table[] = {
        {0, VXKeptText("standardní zpráva o stavu výstavby"), nullptr, SEL_NO_IMAGE},
        {2, VXKeptText("standardní zpráva o stavu výstavby - seznam"), nullptr, SEL_NO_IMAGE},
        {1, VXKeptText("zpráva o stavu výstavby spojená se stavebním monitoringem"), nullptr, SEL_NO_IMAGE},
        {3, VXKeptText("zpráva o stavu výstavby spojená se stavebním monitoringem - seznam"), nullptr,
         SEL_NO_IMAGE},
        {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
    };
    return table;
}

// Works in a fixed order: the five pages with their controls, then the handlers, then Loaded(),
// and last the attachments frame. The handlers are in place before Loaded(), so whatever the
// controls report from there on reaches them and brings tabs, labels and prices into line with the
// record.
TFProtokolyItem::TFProtokolyItem(QWidget* parent, TVXComponent* owner) : TVXChildForm(parent, owner) {
    setObjectName("FProtokolyItem");
    HandleNeeded();
    setWindowTitle(U("Dohlídka nemovitosti"));
    resize(855, 766);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    VXPageControl1 = new TVXPageControl(this, this);
    VXPageControl1->setObjectName("VXPageControl1");
    top->addWidget(VXPageControl1);

    // 1. The report on the state of the building.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    QWidget* p1 = nullptr;
    ScrollPage(TabSheet1, p1);
    auto* v1 = new QVBoxLayout(p1);
    v1->setContentsMargins(8, 8, 8, 8);
    v1->setSpacing(4);
    auto* head = new QGridLayout;
    VXSelection1 = new TVXSelection(p1, this);
    VXSelection1->setObjectName("VXSelection1");
    VXSelection1->Reference = U("Typ zprávy");
    VXSelection1->SetParams(ProtocolReportTypes());
    VXSelection1->setMinimumWidth(420);
    head->addWidget(Label(p1, this, "Typ zprávy o stavu výstavby:"), 0, 0);
    head->addWidget(VXSelection1, 0, 1, 1, 2);
    VXStringEdit7 = Text(p1, this, "VXStringEdit7", "Číslo protokolu", 80);
    head->addWidget(Label(p1, this, "Pořadové číslo zprávy:"), 1, 0);
    head->addWidget(VXStringEdit7, 1, 1, Qt::AlignLeft);
    VXStringEdit14 = Text(p1, this, "VXStringEdit14", "Datum vyhotovení P", 100);
    head->addWidget(Label(p1, this, "Datum vyhotovení:"), 2, 0);
    head->addWidget(VXStringEdit14, 2, 1, Qt::AlignLeft);
    // Here "ne" is 2, unlike the contract check on the monitoring page, where it is 0. A stored 0
    // therefore matches neither radio, and the question shows as unanswered.
    VXGroupBox3 = Radios(p1, this, "VXGroupBox3", "Stavba je již zapsána v KN:", "Stavba zapsána v KN",
                         {{"ano", 1}, {"ne", 2}});
    head->addWidget(VXGroupBox3, 3, 0, 1, 2, Qt::AlignLeft);
    // The label is kept as a member because it is shown and hidden together with its edit,
    // according to the report kind.
    VXLabel28 = Label(p1, this, "Číslo smlouvy o stavebním monitoringu:");
    VXLabel28->setObjectName("VXLabel28");
    VXStringEdit2 = Text(p1, this, "VXStringEdit2", "Číslo smlouvy", 200);
    head->addWidget(VXLabel28, 4, 0);
    head->addWidget(VXStringEdit2, 4, 1, Qt::AlignLeft);
    VXButton3 = Button(p1, this, "VXButton3", "Převzít data z předcházející dohlídky");
    head->addWidget(VXButton3, 5, 0, 1, 2, Qt::AlignLeft);
    head->setColumnStretch(2, 1);
    v1->addLayout(head);

    auto* costs = new QGridLayout;
    VXDoubleEdit2 = Amount(p1, this, "VXDoubleEdit2", "Náklady");
    VXDoubleEdit3 = Amount(p1, this, "VXDoubleEdit3", "Prostavěno");
    costs->addWidget(Label(p1, this, "Rozpočtové náklady celkem:"), 0, 0);
    costs->addWidget(VXDoubleEdit2, 0, 1);
    costs->addWidget(Label(p1, this, "Kč"), 0, 2);
    costs->addWidget(Label(p1, this, "Prostavěno:"), 1, 0);
    costs->addWidget(VXDoubleEdit3, 1, 1);
    costs->addWidget(Label(p1, this, "Kč"), 1, 2);
    costs->setColumnStretch(3, 1);
    v1->addLayout(costs);

    v1->addWidget(Label(p1, this, "Aktualizace hodnoty zajišťovacího prostředku (NHZP):", true));
    auto* prices = new QGridLayout;
    prices->addWidget(Label(p1, this, "Stav ke dni dohlídky"), 0, 1);
    prices->addWidget(Label(p1, this, "Budoucí stav po dokončení"), 0, 3);
    // The left column holds the state at the inspection, the right one, with the fields ending in
    // B, the state after completion. Only the two left edits are wired to PriceChanged, so the
    // right column does not enter the sum below.
    VXDoubleEdit6 = Amount(p1, this, "VXDoubleEdit6", "Obvyklá cena stavby");
    VXDoubleEdit7 = Amount(p1, this, "VXDoubleEdit7", "Obvyklá cena stavby B");
    VXDoubleEdit8 = Amount(p1, this, "VXDoubleEdit8", "Obvyklá cena pozemku");
    VXDoubleEdit9 = Amount(p1, this, "VXDoubleEdit9", "Obvyklá cena pozemku B");
    VXDoubleEdit1 = Amount(p1, this, "VXDoubleEdit1", "Obvyklá cena");
    // Disabled because SumProtocolPrice computes this value; a typed one would be overwritten at
    // the next price change.
    VXDoubleEdit1->setEnabled(false);
    prices->addWidget(Label(p1, this, "Obvyklá cena hlavní stavby:"), 1, 0);
    prices->addWidget(VXDoubleEdit6, 1, 1);
    prices->addWidget(Label(p1, this, "Kč"), 1, 2);
    prices->addWidget(VXDoubleEdit7, 1, 3);
    prices->addWidget(Label(p1, this, "Kč"), 1, 4);
    prices->addWidget(Label(p1, this, "Obvyklá cena pozemku:"), 2, 0);
    prices->addWidget(VXDoubleEdit8, 2, 1);
    prices->addWidget(Label(p1, this, "Kč"), 2, 2);
    prices->addWidget(VXDoubleEdit9, 2, 3);
    prices->addWidget(Label(p1, this, "Kč"), 2, 4);
    prices->addWidget(Label(p1, this, "Aktuální obvyklá cena nemovitosti:"), 3, 0);
    prices->addWidget(VXDoubleEdit1, 3, 1);
    prices->addWidget(Label(p1, this, "Kč"), 3, 2);
    prices->setColumnStretch(5, 1);
    v1->addLayout(prices);

    auto* photos = new QGridLayout;
    photos->addWidget(Label(p1, this, "Foto č. 1"), 0, 0);
    photos->addWidget(Label(p1, this, "Foto č. 2:"), 0, 1);
    VXImage1 = MakeProtocolPhoto(p1, this, "VXImage1", "Foto 1");
    VXImage2 = MakeProtocolPhoto(p1, this, "VXImage2", "Foto 2");
    photos->addWidget(ProtocolPhotoWidget(VXImage1), 1, 0);
    photos->addWidget(ProtocolPhotoWidget(VXImage2), 1, 1);
    photos->setColumnStretch(2, 1);
    v1->addLayout(photos);

    v1->addWidget(Label(p1, this, "Celkové zhodnocení stavby a závěrečné stanovisko:"));
    VXRichText2 = new TVXRichText(p1, this);
    VXRichText2->setObjectName("VXRichText2");
    VXRichText2->Reference = "Zhodnoceni";
    VXRichText2->setMinimumHeight(120);
    v1->addWidget(VXRichText2);
    auto* commands = new QHBoxLayout;
    VXButton1 = Button(p1, this, "VXButton1", "Prohlédnout/Upravit dohlídku");
    VXButton4 = Button(p1, this, "VXButton4", "Odeslat dohlídku e-mailem");
    VXButton2 = Button(p1, this, "VXButton2", "Ok");
    commands->addWidget(VXButton1);
    commands->addWidget(VXButton4);
    commands->addStretch(1);
    commands->addWidget(VXButton2);
    v1->addLayout(commands);
    v1->addStretch(1);
    VXPageControl1->AddPage(TabSheet1, U("Zpráva o stavu stavby"));

    // 2. Building monitoring.
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    QWidget* p2 = nullptr;
    ScrollPage(TabSheet2, p2);
    auto* v2 = new QVBoxLayout(p2);
    v2->setContentsMargins(8, 8, 8, 8);
    // Creates a caption with a rich text below it and stores the control in the member passed by
    // reference. The order of the calls is the order on the page.
    const auto monitoring = [&](TVXRichText*& rich, const char* name, const char* item, const char* label) {
        v2->addWidget(Label(p2, this, label));
        rich = new TVXRichText(p2, this);
        rich->setObjectName(name);
        rich->Reference = U(item);
        rich->setMinimumHeight(90);
        v2->addWidget(rich);
    };
    monitoring(VXRichText6, "VXRichText6", "Rozpocet", "Posouzení položkového rozpočtu stavby:");
    v2->addWidget(Label(p2, this, "Kontrola smlouvy o dílo:"));
    VXGroupBox1 = Radios(p2, this, "VXGroupBox1", "", "Kontrola smlouvy", {{"ano", 1}, {"ne", 0}});
    v2->addWidget(VXGroupBox1, 0, Qt::AlignLeft);
    // Made by hand and not through the helper above, because the radios take the place of its
    // caption. VXGroupBox1ChangeData hides it when the answer is "ne".
    VXRichText5 = new TVXRichText(p2, this);
    VXRichText5->setObjectName("VXRichText5");
    VXRichText5->Reference = "Smlouva";
    VXRichText5->setMinimumHeight(90);
    v2->addWidget(VXRichText5);
    monitoring(VXRichText4, "VXRichText4", "Harmonogram",
               "Kontrola plnění stavebních prací dle harmonogramu výstavby:");
    monitoring(VXRichText3, "VXRichText3", "Faktury", "Kontrola předložených faktur:");
    monitoring(VXRichText1, "VXRichText1", "Vady",
               "Zjištěné vady/nedodělky a jiná rizika, návrh způsobu řešení:");
    VXPageControl1->AddPage(TabSheet2, U("Stavební monitoring"));

    // 3. Completion and the elements.
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName("TabSheet3");
    auto* v3 = new QVBoxLayout(TabSheet3);
    v3->setContentsMargins(8, 8, 8, 8);
    // Built before VXGroupBox9, whose handler calls into the grid. The function passed is the
    // protocol's own way of computing and storing its completion.
    Grid = std::make_unique<TConstructionGrid>(this, TabSheet3, &RecomputeProtocolCompletion);
    v3->addWidget(Grid->Panel, 1);
    auto* bottom = new QHBoxLayout;
    // The values are those SetCompletionMode expects: 0 computes the completion from the elements,
    // 1 leaves it to the user.
    VXGroupBox9 = Radios(TabSheet3, this, "VXGroupBox9", "Zadávat rozestavěnost:", "Rozestavěnost typ",
                         {{"Odhadem", 1}, {"Výpočtem:", 0}});
    bottom->addWidget(VXGroupBox9);
    VXLabel29 = Label(TabSheet3, this, "Vypočtená rozestavěnost:");
    VXLabel29->setObjectName("VXLabel29");
    // SetCompletionMode changes the label's wording, so room is reserved for the "Odhadnutá" text
    // from the start; otherwise the edit beside it could shift with each switch. A text 140 pixels
    // wide, for example, reserves 148.
    VXLabel29->setMinimumWidth(VXLabel29->fontMetrics().horizontalAdvance(U("Odhadnutá rozestavěnost:")) + 8);
    VXLabel29->setMinimumHeight(VXLabel29->fontMetrics().height() + 4);
    bottom->addWidget(VXLabel29, 0, Qt::AlignVCenter);
    VXDoubleEdit4 = Amount(TabSheet3, this, "VXDoubleEdit4", "Rozestavěnost", 80);
    bottom->addWidget(VXDoubleEdit4, 0, Qt::AlignVCenter);
    bottom->addWidget(Label(TabSheet3, this, "%"), 0, Qt::AlignVCenter);
    bottom->addStretch(1);
    v3->addLayout(bottom);
    // Joins the grid to the prices: the completion it recomputes is shown in this edit, whose
    // change handler then recalculates the price of the building and the total.
    Grid->CompletionEdit = VXDoubleEdit4;
    VXPageControl1->AddPage(TabSheet3, U("Rozestavěnost a popis konstrukcí"));

    // 4. The buildings.
    TabSheet4 = new QWidget;
    TabSheet4->setObjectName("TabSheet4");
    auto* v4 = new QVBoxLayout(TabSheet4);
    v4->setContentsMargins(8, 8, 8, 8);
    VXButton5 = Button(TabSheet4, this, "VXButton5", "Přenést údaje o stavbách z hlavního seznamu");
    v4->addWidget(VXButton5, 0, Qt::AlignLeft);
    v4->addWidget(Label(TabSheet4, this, "Seznam staveb:"));
    VXSheet1 = new TVXSheet(TabSheet4, this);
    VXSheet1->setObjectName("VXSheet1");
    VXSheet1->Reference = "Stavby";
    // Adds a static column, shown but not edited here. The field name serves as both Reference and
    // Name, and decimals matters for the numeric columns.
    const auto column4 = [&](const char* item, const char* caption, int width, int decimals) {
        TGridColumn* c = VXSheet1->Columns.Add();
        c->Reference = c->Name = U(item);
        c->Caption = U(caption);
        c->ColumnType = gctStatic;
        c->DblDecimalPlaces = decimals;
        c->SetWidth(width);
    };
    column4("Nazev", "Název", 350, 0);
    column4("OP", "Výměra", 100, 2);
    column4("JC", "Jedn. cena", 100, 2);
    column4("Rozestavěnost", "Rozestavěnost", 100, 2);
    // This column has no Reference, since it shows the same fixed text in each row. Its click
    // opens the building's own window, which is where the completion of a building is changed.
    TGridColumn* open = VXSheet1->Columns.Add();
    open->ColumnType = gctButton;
    open->StaticText = U("upravit rozestavěnost ...");
    open->SetWidth(130);
    // No empty line for a new building: the rows come from the main list through VXButton5 or from
    // the previous protocol through VXButton3.
    VXSheet1->SetShowExtraLine(false);
    VXSheet1->setMinimumHeight(300);
    v4->addWidget(VXSheet1, 1);
    VXPageControl1->AddPage(TabSheet4, U("Seznam staveb"));

    // 5. Attachments.
    TabSheet5 = new QWidget;
    TabSheet5->setObjectName("TabSheet5");
    auto* v5 = new QVBoxLayout(TabSheet5);
    v5->setContentsMargins(0, 0, 0, 0);
    FPrilohy1 = new TFPrilohy(this, TabSheet5);
    FPrilohy1->setObjectName("FPrilohy1");
    v5->addWidget(FPrilohy1);
    VXPageControl1->AddPage(TabSheet5, U("Přílohy"));

    VXSelection1->OnChangeData = [this](TVXSelection*, uint32_t v, bool) { VXSelection1ChangeData(v); };
    VXGroupBox1->OnChangeData = [this](TVXGroupBox*, int32_t v, bool) { VXGroupBox1ChangeData(v); };
    VXGroupBox9->OnChangeData = [this](TVXGroupBox*, int32_t v, bool) { VXGroupBox9ChangeData(v); };
    VXDoubleEdit4->OnChangeData = [this](TVXDoubleEdit*, double v, bool) { VXDoubleEdit4ChangeData(v); };
    // The land price and the building price at the inspection are the two parts of the current
    // price, so a change in either one sums it again.
    for (TVXDoubleEdit* e : {VXDoubleEdit6, VXDoubleEdit8})
        e->OnChangeData = [this](TVXDoubleEdit*, double, bool) { PriceChanged(); };
    VXStringEdit7->OnValidate = [this](TVXStringEdit*, const char* text, bool& valid, TVXString& message) {
        VXStringEdit7Validate(text, valid, message);
    };
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    // Ok just closes the window; there is no separate save step and nothing is undone.
    VXButton2->OnClick = [this](TVXButton*) { CloseNow(); };
    VXButton3->OnClick = [this](TVXButton*) { VXButton3Click(); };
    VXButton4->OnClick = [this](TVXButton*) { VXButton4Click(); };
    VXButton5->OnClick = [this](TVXButton*) { VXButton5Click(); };
    VXSheet1->OnButtonClick = [this](TVXSheet*, int32_t row, int32_t, const QString&) {
        VXSheet1ButtonClick(row);
    };
    for (TVXRichText* rich : {VXRichText1, VXRichText2, VXRichText3, VXRichText4, VXRichText5, VXRichText6}) {
        rich->OnGetContext = [](TVXRichText*, uint16_t& context) { context = kProtocolTextContext; };
        // Puts the stored default text into the record first and then into the editor, so that
        // both hold the same. The record is asked for when the event comes, not when the handler
        // is set, because it can be set again later.
        rich->OnSetDefaultText = [this](TVXRichText* sender) {
            TZasobnikTextu* store = ZasobnikTextu();
            TStream* text = store ? store->GetDefaultText(kProtocolTextContext) : nullptr;
            TVXDataObject* record = Record();
            if (!text || !record) return;
            // The stream belongs to the store and may have been read before, so reading starts
            // from the beginning explicitly.
            text->SetPosition(0);
            std::string rtf(static_cast<size_t>(text->GetSize()), '\0');
            if (!rtf.empty()) text->ReadBuffer(rtf.data(), static_cast<int64_t>(rtf.size()));
            // The sender's Reference selects the field, so one handler serves all six editors:
            // VXRichText2 writes to "Zhodnoceni", VXRichText5 to "Smlouva". Without a storage for
            // the field nothing is changed.
            TWPRtfStorage*& storage = record->GetRichText(VXFromQString(sender->Reference).c_str());
            if (!storage) return;
            storage->SetRtfText(rtf);
            // The editor is given the text as the storage returns it, not the raw buffer, so it
            // shows what the record really holds.
            sender->SetRtfText(storage->RtfText());
        };
    }
    OnClose = [this](TVXForm*, TCloseAction&) { FormClose(); };
    Loaded();
    // Placed after Loaded(), when the window has its record; VXButton3Click repeats the call after
    // the record's content has been replaced.
    FPrilohy1->InitFrameParams(TFPrilohy::ProtocolParam);
    // The first page is a sound start for every report kind, since VXSelection1ChangeData hides
    // just the second, third and fourth.
    VXPageControl1->setCurrentIndex(0);
}

// Defined here and not in the header, because the unique_ptr member needs the complete
// TConstructionGrid to delete it, and the header only declares that class.
TFProtokolyItem::~TFProtokolyItem() = default;

// DataSeq turns null by itself when the list is destroyed, but Line is a plain pointer that does
// not. Whoever removes the line must therefore call this with nulls before the window closes.
void TFProtokolyItem::SetListLine(TVXDataSeq* seq, QTreeWidgetItem* line) {
    DataSeq = seq;
    Line = line;
}

// Without a record the answer is 0, the plain standard report.
uint8_t TFProtokolyItem::ReportType() const {
    return Record() ? Record()->GetByte("Typ zprávy"_vx.c_str()) : 0;
}

// Needed after code has written to the record directly: the edit does not learn of that and would
// go on showing the old amount.
void TFProtokolyItem::RefreshEdit(TVXDoubleEdit* edit) {
    edit->GetData();
}

// Adapts the pages to the kind. Kind 0 shows the elements page, 1 adds monitoring, 2 shows the
// buildings instead of the elements, and 3 shows monitoring and buildings. Values above 3 are
// ignored and leave the pages as they are. The tabs are found by their widgets, so the order of
// the pages may change. Hiding a page does not clear its data.
void TFProtokolyItem::VXSelection1ChangeData(uint32_t v) {
    if (v > 3) return;
    const bool monitoring = v == 1 || v == 3;
    const bool list = v == 2 || v == 3;
    VXPageControl1->setTabVisible(VXPageControl1->indexOf(TabSheet2), monitoring);
    VXPageControl1->setTabVisible(VXPageControl1->indexOf(TabSheet3), !list);
    VXPageControl1->setTabVisible(VXPageControl1->indexOf(TabSheet4), list);
    VXLabel28->setVisible(monitoring);
    VXStringEdit2->setVisible(monitoring);
}

void TFProtokolyItem::VXGroupBox1ChangeData(int32_t v) {
    VXRichText5->setVisible(v != 0);
}

// The mode concerns just kinds 0 and 1, whose elements page is visible. For the list kinds 2 and 3
// nothing is recomputed here, so the grid cannot overwrite a completion that belongs to the
// buildings.
void TFProtokolyItem::VXGroupBox9ChangeData(int32_t v) {
    const uint8_t type = ReportType();
    if (type != 0 && type != 1) return;
    Grid->SetCompletionMode(v, VXLabel29, VXDoubleEdit4);
}

// Runs for typed and for computed completions alike. ApplyInspectionPrices changes the record, not
// the controls, so the building price and the total are fetched again afterwards.
void TFProtokolyItem::VXDoubleEdit4ChangeData(double completion) {
    TVXDataObject* record = Record();
    if (!record) return;
    ApplyInspectionPrices(record, completion);
    RefreshEdit(VXDoubleEdit6);
    RefreshEdit(VXDoubleEdit1);
}

// The sum is written to the record first, then the disabled total edit reads it from there.
void TFProtokolyItem::PriceChanged() {
    if (!Record()) return;
    SumProtocolPrice(Record());
    RefreshEdit(VXDoubleEdit1);
}

// Accepts decimal digits only: "12" passes, "12/3" fails at the slash. A null or empty text passes
// too, since the loop then finds nothing to reject.
void TFProtokolyItem::VXStringEdit7Validate(const char* text, bool& valid, TVXString& message) {
    valid = true;
    for (const char* c = text; c && *c; ++c)
        if (*c < '0' || *c > '9') valid = false;
    if (!valid)
        message =
            "Číslo odhadu musí být pouze jedna číselná hodnota označující pořadové číslo dohlídky.Do tisku "
            "bude číslo odhadu automaticky složeno v požadovaném tvaru složeného z čísla původního odhadu a "
            "pořadového čísla dohlídky."_vx;
}

void TFProtokolyItem::CloseBuildingWindows() {
    std::vector<QPointer<TFProtokolySubItem>> open;
    // The member is emptied before the first window closes, so that a change made to it during
    // closing cannot disturb the loop over the local copy.
    open.swap(BuildingWindows);
    for (const QPointer<TFProtokolySubItem>& w : open) {
        // Null for a window closed by the user in the meantime, and also for a window entered
        // twice once its first entry has been dealt with.
        if (!w) continue;
        QPointer<TFProtokolySubItem> guard(w);
        guard->CloseNow();
        // Closing may already have destroyed the window, and deleting it again would be an error.
        if (!guard) continue;
        // Gone now, not after the event: nothing of it outlives the building's record.
        QWidget* holder = qobject_cast<QMdiSubWindow*>(guard->parentWidget());
        delete (holder ? holder : guard.data());
    }
}

void TFProtokolyItem::VXButton3Click() {
    TVXDataObject* record = Record();
    TVXReview* review = GetControlReview(this);
    // Without an earlier protocol the command ends here, before any building window is closed or
    // any value replaced.
    if (!record || !PreviousProtocol(review, record)) return;
    // Must come before the take-over, which may replace the building records that these windows
    // still point to.
    CloseBuildingWindows();
    TakeOverPreviousProtocol(review, record);
    // Setting the same record again makes the controls read its new content; the attachments frame
    // is started anew separately below.
    SetDataObject(record, nullptr);
    FPrilohy1->InitFrameParams(TFPrilohy::ProtocolParam);
}

void TFProtokolyItem::VXButton5Click() {
    TVXDataObject* record = Record();
    if (!record) return;
    // As with the take-over, the windows have to go before the transfer touches the list they were
    // opened from.
    CloseBuildingWindows();
    TransferProtocolBuildings(GetControlReview(this), record);
    // The transfer works on the record, so the sheet has to be told to read its rows again.
    VXSheet1->Refresh();
}

void TFProtokolyItem::VXSheet1ButtonClick(int32_t row) {
    TVXDataObject* record = Record();
    TVXList* buildings = record ? record->GetList("Stavby") : nullptr;
    // The sheet's row is the index into "Stavby": with three buildings, rows 0 to 2 are accepted
    // and anything else is ignored.
    if (!buildings || row < 0 || row >= static_cast<int32_t>(buildings->Count())) return;
    auto* building = dynamic_cast<TVXDataObject*>(buildings->GetItem(static_cast<uint16_t>(row)));
    BuildingWindows.erase(std::remove(BuildingWindows.begin(), BuildingWindows.end(), nullptr),
                          BuildingWindows.end());
    // The window is remembered so that CloseBuildingWindows can reach it later; a null answer
    // means no window and adds nothing.
    if (TFProtokolySubItem* w = OpenProtocolBuilding(building, VXSheet1, record, this))
        BuildingWindows.emplace_back(w);
}

void TFProtokolyItem::VXButton1Click() {
    ViewProtocol(GetControlReview(this), Record());
}

void TFProtokolyItem::VXButton4Click() {
    MailProtocol(GetControlReview(this), Record());
}

void TFProtokolyItem::FormClose() {
    // Does nothing if the list is already gone or if the line has been detached because its
    // protocol is being removed; otherwise date, price and note in the list follow the edits made
    // here.
    if (DataSeq && Line) DataSeq->UpdateLine(Line);
}
