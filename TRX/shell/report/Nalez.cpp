/*
 * Builds the two input frames for a property's findings and for its risks. The constructors create
 * the controls and tie them to items of the record by name; InitFrameParams then shows, hides and
 * relabels them for the property type and mode. Where one choice rules out others, a change
 * handler overwrites the shared item in DataObject and lets the affected controls read it again.
 * Both InitFrameParams methods and the risk handler end in FitHeight, because the frame's size
 * follows what is visible. Three choice tables are shared for the whole run, so that other code
 * can look up the same captions.
 */
#include "Nalez.h"

#include "BUZStavNemovitostiFrame.h"
#include "BankPropertyTypes.h"
#include "Catalogue.h"
#include "ChoiceTable.h"
#include "DefaultText.h"
#include "Options.h"
#include "Review.h"
#include "RtfStorage.h"
#include "TextEditorFrame.h"
#include "VXCheckBox.h"
#include "VXDataObject.h"
#include "VXForm.h"
#include "VXGroupBox.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXStream.h"
#include "VXStringEdit.h"
#include "WPRichText.h"
#include "ZasobnikTextu.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Id of the methodology for which InitFrameParams hides the whole risks panel.
constexpr uint32_t kChamberMethodology = 2816;
// Context numbers that the rich texts answer to the text stack. They must not be 0, since
// VXRichText1SetDefaultText takes 0 as "no context" and gives up.
constexpr uint16_t kSiteContext = 400;
constexpr uint16_t kBuildingsContext = 401;
constexpr uint16_t kRiskContext = 402;
// Fixed height of the area under the label of each text row; the total height of a frame therefore
// depends on how many rows are visible, not on how long their texts are.
constexpr int kTextHeight = 90;

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TVXLabel* Label(QWidget* parent, TVXComponent* owner, const char* text, const char* name = nullptr) {
    auto* l = new TVXLabel(parent, owner);
    if (name) l->setObjectName(name);
    l->SetAutoWidth(true);
    l->SetText(U(text));
    return l;
}

TVXLabel* Header(QWidget* parent, TVXComponent* owner, const char* text, const char* name) {
    TVXLabel* l = Label(parent, owner, text, name);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
}

// Binds a check box to a whole item, or to one bit of it when bit is 0 or more. Boxes for bits of
// one item share the same Reference and differ in BitNr and object name: item "Rekonstrukce" with
// bit 2 gets the name "Rekonstrukce.2", while its Reference stays "Rekonstrukce".
TVXCheckBox* MakeBox(QWidget* parent, TVXComponent* owner, const QString& item, const char* text,
                     TVXCheckBox::eIntType type = TVXCheckBox::itBool, int32_t bit = -1) {
    auto* b = new TVXCheckBox(parent, owner);
    b->setObjectName(bit >= 0 ? item + "." + QString::number(bit) : item);
    b->Reference = item;
    b->IntType = type;
    b->BitNr = bit;
    b->setText(U(text));
    // The box before its text, only as wide as both.
    b->SetTextAlignment(taRight);
    b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return b;
}

// The choices whose texts the estimate result prints too: one table each for the whole run.
TChoiceTable& LocationTable() {
    // Static, so the rows and the captions they point to stay valid until the program ends;
    // NalezLocationItems hands them out. The tens digit of a value follows its group: 11 and 12
    // the narrow centre, 21 to 25 the wider centre, 31 to 36 the outskirts. A group's begin row
    // needs its matching end row.
    static TChoiceTable table(std::initializer_list<TChoiceRow>{{SEL_GROUP_BEGIN, "úzké centrum"},
                                                                {11, "úzké centrum - historická část"},
                                                                {12, "úzké centrum - jiný typ zástavby"},
                                                                {SEL_GROUP_END, nullptr},
                                                                {SEL_GROUP_BEGIN, "širší centrum"},
                                                                {21, "širší centrum - bytové domy zděné"},
                                                                {22, "širší centrum - sidlištní zástavba"},
                                                                {23, "širší centrum - zástavba RD"},
                                                                {24, "širší centrum - smíšená zástavba"},
                                                                {25, "širší centrum - ostatní"},
                                                                {SEL_GROUP_END, nullptr},
                                                                {SEL_GROUP_BEGIN, "okrajová část"},
                                                                {31, "okrajová část - bytové domy zděné"},
                                                                {32, "okrajová část - sidlištní zástavba"},
                                                                {33, "okrajová část - zástavba RD"},
                                                                {34, "okrajová část - smíšená zástavba"},
                                                                {35, "okrajová část - ostatní"},
                                                                {36, "okrajová část - samota"},
                                                                {SEL_GROUP_END, nullptr}});
    return table;
}

TChoiceTable& TechnicalStateTable() {
    static TChoiceTable table(std::initializer_list<TChoiceRow>{{0, "novostavba (do 5 let stáří)"},
                                                                {1, "výborně udržovaná"},
                                                                {2, "dobře udržovaná"},
                                                                {3, "neudržovaná - k částečné rekonstrukci"},
                                                                {4, "k celkové rekonstrukci"}});
    return table;
}

TChoiceTable& HeatingTable() {
    // Captions repeat here: "plyn" is 2 under central heading and 5 under local heading. Whoever
    // prints a choice must therefore look it up by value, and needs the group header to tell the
    // two apart. Values 1 and 8 stand outside the groups.
    static TChoiceTable table(std::initializer_list<TChoiceRow>{{1, "dálkové (zdroj mimo budovu)"},
                                                                {SEL_GROUP_BEGIN, "ústřední / etážové"},
                                                                {2, "plyn"},
                                                                {3, "elektřina"},
                                                                {4, "tuhá paliva"},
                                                                {SEL_GROUP_END, nullptr},
                                                                {SEL_GROUP_BEGIN, "lokální"},
                                                                {5, "plyn"},
                                                                {6, "elektřina"},
                                                                {7, "tuhá paliva"},
                                                                {SEL_GROUP_END, nullptr},
                                                                {8, "bez vytápění"}});
    return table;
}

TVXSelection* Choice(QWidget* parent, TVXComponent* owner, const char* name, const QString& item,
                     TVXSelection::eSelectionIntType type) {
    // Leaves the selection without rows. They come through SetParams, either from an OnSetParams
    // handler or, for the flood insurance, directly after the call.
    auto* s = new TVXSelection(parent, owner);
    s->setObjectName(name);
    s->Reference = item;
    s->IntType = type;
    return s;
}

TVXStringEdit* Edit(QWidget* parent, TVXComponent* owner, const char* item) {
    auto* e = new TVXStringEdit(parent, owner);
    e->setObjectName(U(item));
    e->Reference = U(item);
    e->setMaximumWidth(120);
    return e;
}

// A labelled rich text of the record's item, answering its context to the text stack.
TTextRow TextRow(QWidget* parent, TVXComponent* owner, const char* item, const char* label,
                 void (*context)(TVXRichText*, uint16_t&)) {
    // Nests a row widget, a holder of fixed height and the editor frame. Hiding Row takes the
    // label and the editor away together, which is how InitFrameParams uses it. The item and label
    // texts are copied into QStrings, so a caller may pass a pointer into a short-lived string, as
    // the loops over the numbered items do.
    TTextRow t;
    t.Row = new QWidget(parent);
    t.Row->setObjectName(U(item) + " row");
    auto* layout = new QVBoxLayout(t.Row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(1);
    t.Label = Label(t.Row, owner, label);
    t.Label->setObjectName(U(item) + " label");
    layout->addWidget(t.Label);
    auto* holder = new QWidget(t.Row);
    holder->setFixedHeight(kTextHeight);
    layout->addWidget(holder);
    t.Editor = new TFTextEditorFrame(owner, holder);
    t.Editor->setObjectName(U(item));
    // The editor is tied to the item of the record by this name; VXRichText1SetDefaultText reads
    // the same Reference to find the storage that it fills.
    t.Editor->VXRichText1->Reference = U(item);
    t.Editor->VXRichText1->DataObjectType = dotBasic;
    t.Editor->VXRichText1->OnGetContext = context;
    // Needed because TFTextEditorFrame hides itself in its constructor.
    t.Editor->show();
    return t;
}

// Puts one box per bit side by side in a grid row, all bound to the same item. Columns start at 1
// because column 0 is for the row's label. An item with many bits is split over several calls:
// bits 0 to 2 of "Typ pozemku" fill row 0 and bits 3 to 5 row 1, where bit 3 is again in column 1.
// With out given, the boxes are also collected so that they can be hidden later.
void Boxes(QWidget* parent, TVXComponent* owner, QGridLayout* grid, int row, const QString& item,
           TVXCheckBox::eIntType type, std::initializer_list<std::pair<int32_t, const char*>> bits,
           std::vector<TVXCheckBox*>* out = nullptr) {
    int column = 1;
    for (const auto& [bit, text] : bits) {
        TVXCheckBox* b = MakeBox(parent, owner, item, text, type, bit);
        grid->addWidget(b, row, column++);
        if (out) out->push_back(b);
    }
}

// Shrinks or grows the frame to its layout, then tells the nearest scroll box above it to refit
// its content. The frame has to be resized first, as the box is asked to fit the new size. The
// walk stops at the first box found, and without one nothing more happens.
void FitFrame(QWidget* frame) {
    frame->adjustSize();
    for (QWidget* w = frame->parentWidget(); w; w = w->parentWidget())
        if (auto* box = dynamic_cast<TVXScrollBox*>(w)) {
            box->FitContent();
            break;
        }
}

TVXReview* ReviewOf(const QWidget* w) {
    return GetControlReview(w);
}

} // namespace

// Answers null until TextRow has filled the row.
TVXRichText* TTextRow::Rich() const {
    return Editor ? Editor->VXRichText1 : nullptr;
}

TFNalez::TFNalez(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FNalez");
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    // The layout holds the frame at its size hint, so hiding a row makes the frame smaller instead
    // of leaving a gap.
    top->setSizeConstraint(QLayout::SetFixedSize);

    // Building state
    StavPanel = new QWidget(this);
    StavPanel->setObjectName("StavPanel");
    auto* stav = new QVBoxLayout(StavPanel);
    stav->setContentsMargins(0, 0, 0, 0);
    StavHeader = Header(StavPanel, this, "Stav posuzované nemovitosti", "StavHeader");
    stav->addWidget(StavHeader);

    DatesPanel = new QWidget(StavPanel);
    DatesPanel->setObjectName("DatesPanel");
    auto* dates = new QGridLayout(DatesPanel);
    dates->setContentsMargins(0, 0, 0, 0);
    DokonceniLabel = Label(DatesPanel, this, "Stavba dokončena v roce:", "DokonceniLabel");
    dates->addWidget(DokonceniLabel, 0, 0);
    DokonceniEdit = Edit(DatesPanel, this, "Datum dokonceni");
    dates->addWidget(DokonceniEdit, 0, 1);
    // The label and the edit share a widget of their own, so that InitFrameParams can hide both
    // with one call in mode 1. The reconstruction year below is built the same way.
    ZmenaRow = new QWidget(DatesPanel);
    ZmenaRow->setObjectName("ZmenaRow");
    auto* zmena = new QHBoxLayout(ZmenaRow);
    zmena->setContentsMargins(0, 0, 0, 0);
    zmena->addWidget(Label(ZmenaRow, this, "Zásadní změna stavby v roce:"));
    ZmenaEdit = Edit(ZmenaRow, this, "Datum zmeny");
    zmena->addWidget(ZmenaEdit);
    dates->addWidget(ZmenaRow, 1, 0, 1, 2);
    RekonstrukceRow = new QWidget(DatesPanel);
    RekonstrukceRow->setObjectName("RekonstrukceRow");
    auto* rek = new QHBoxLayout(RekonstrukceRow);
    rek->setContentsMargins(0, 0, 0, 0);
    rek->addWidget(Label(RekonstrukceRow, this, "Dílčí rekonstrukce v roce:"));
    RekonstrukceEdit = Edit(RekonstrukceRow, this, "Datum rekonstrukce");
    rek->addWidget(RekonstrukceEdit);
    dates->addWidget(RekonstrukceRow, 2, 0, 1, 2);
    dates->addWidget(Label(DatesPanel, this, "Stavebně technický stav stavby:"), 3, 0);
    VXSelection3 = Choice(DatesPanel, this, "VXSelection3", "Technicky stav", TVXSelection::itByte);
    dates->addWidget(VXSelection3, 3, 1, 1, 3);
    dates->addWidget(Label(DatesPanel, this, "Konstrukce stavby:"), 4, 0);
    VXSelection4 = Choice(DatesPanel, this, "VXSelection4", "Konstrukce", TVXSelection::itByte);
    dates->addWidget(VXSelection4, 4, 1, 1, 3);
    dates->addWidget(Label(DatesPanel, this, "Vytápění:"), 5, 0);
    VXSelection5 = Choice(DatesPanel, this, "VXSelection5", "Vytapeni", TVXSelection::itByte);
    dates->addWidget(VXSelection5, 5, 1, 1, 3);
    dates->addWidget(Label(DatesPanel, this, "Rekonstrukce:"), 6, 0);
    const char* const rekTexts[6] = {"celková",           "dílčí",       "střecha",
                                     "fasáda, zateplení", "okna, dveře", "interiér"};
    TVXCheckBox* rekBoxes[6];
    // Six bits of one item, three to a grid row: bit 4 goes to row 6 + 4 / 3 = 7 and column 1 + 4
    // % 3 = 2. The index in rekTexts is the bit number, so the order of the texts must not change.
    for (int bit = 0; bit < 6; ++bit) {
        rekBoxes[bit] = MakeBox(DatesPanel, this, "Rekonstrukce", rekTexts[bit], TVXCheckBox::itDword, bit);
        dates->addWidget(rekBoxes[bit], 6 + bit / 3, 1 + bit % 3);
    }
    // Bits 0 (complete) and 1 (partial) exclude each other through their change handlers. Bits 2
    // to 5 are details of a partial reconstruction, so they start disabled and are enabled once
    // bit 1 is set; RekonstrukceDetail[i] stands for bit i + 2.
    VXCheckBox47 = rekBoxes[0];
    VXCheckBox42 = rekBoxes[1];
    for (int i = 0; i < 4; ++i) {
        RekonstrukceDetail[i] = rekBoxes[i + 2];
        RekonstrukceDetail[i]->setEnabled(false);
    }
    stav->addWidget(DatesPanel);

    CountsPanel = new QWidget(StavPanel);
    CountsPanel->setObjectName("CountsPanel");
    auto* counts = new QGridLayout(CountsPanel);
    counts->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char* item;
        const char* label;
    } countRows[] = {{"Pocet PP", "Počet PP:"},
                     {"Pocet NP", "Počet NP:"},
                     {"Pocet bytu", "Počet bytů:"},
                     {"Pocet nebytu", "Počet nebytových jednotek:"}};
    int c = 0;
    // Two label and edit pairs to a grid row: for c = 3 the row is 3 / 2 = 1, the label goes to
    // column 2 and the edit to column 3.
    for (const auto& row : countRows) {
        counts->addWidget(Label(CountsPanel, this, row.label), c / 2, (c % 2) * 2);
        auto* e = new TVXIntEdit(CountsPanel, this);
        e->setObjectName(row.item);
        e->Reference = row.item;
        e->IntType = itWord;
        e->allowedNaN = true;
        e->setMaximumWidth(80);
        counts->addWidget(e, c / 2, (c % 2) * 2 + 1);
        ++c;
    }
    stav->addWidget(CountsPanel);

    LandPanel = new QWidget(StavPanel);
    LandPanel->setObjectName("LandPanel");
    auto* land = new QGridLayout(LandPanel);
    land->setContentsMargins(0, 0, 0, 0);
    land->addWidget(Label(LandPanel, this, "Typ pozemků:"), 0, 0);
    Boxes(LandPanel, this, land, 0, "Typ pozemku", TVXCheckBox::itByte,
          {{0, "zastavěná plocha"}, {1, "ostatní plocha"}, {2, "orná půda"}});
    Boxes(LandPanel, this, land, 1, "Typ pozemku", TVXCheckBox::itByte,
          {{3, "trvalé travní por."}, {4, "zahrada"}, {5, "jiný"}});
    land->addWidget(Label(LandPanel, this, "Přístup k pozemku:"), 2, 0);
    Boxes(LandPanel, this, land, 2, "Pristup k pozemkum", TVXCheckBox::itByte,
          {{0, "z veřejné komunikace"}, {1, "přes vlastní pozemky"}, {2, "zajištěn věcným břemenem"}});
    Boxes(LandPanel, this, land, 3, "Pristup k pozemkum", TVXCheckBox::itByte,
          {{3, "jiné zajištění přístupu k pozemkům"}, {4, "právně nezajištěn"}});
    // This label, the next one, their boxes and the closing line are kept in members because farm
    // land hides them while the rest of the panel stays.
    VyuzitiLabel = Label(LandPanel, this, "Využití pozemků:", "VyuzitiLabel");
    land->addWidget(VyuzitiLabel, 4, 0);
    Boxes(LandPanel, this, land, 4, "Vyuziti pozemku", TVXCheckBox::itByte,
          {{0, "RD"}, {1, "byty"}, {2, "rekreační objekt"}, {3, "výstavba individuální garáže"}},
          &VyuzitiBoxes);
    OkoliLabel = Label(LandPanel, this, "Okolí:", "OkoliLabel");
    land->addWidget(OkoliLabel, 5, 0);
    // Bits 0 and 1 ("centrum", "kraj obce") are never offered.
    Boxes(LandPanel, this, land, 5, "Druh polohy", TVXCheckBox::itByte,
          {{2, "bytová zóna"}, {3, "průmyslová zóna"}, {4, "nákupní zóna"}, {5, "ostatní"}}, &OkoliBoxes);
    auto* line = new QFrame(LandPanel);
    line->setObjectName("LandClosingLine");
    line->setFrameShape(QFrame::HLine);
    LandClosingLine = line;
    land->addWidget(line, 6, 0, 1, 5);
    stav->addWidget(LandPanel);
    top->addWidget(StavPanel);

    // State of the property, current and future
    SoucasnyHeader = Header(this, this, "Současný stav", "SoucasnyHeader");
    top->addWidget(SoucasnyHeader);
    FStavSS = new TFBUZStavNemovitostiFrame(this, this);
    FStavSS->setObjectName("FStavSS");
    top->addWidget(FStavSS);
    BudouciHeader = Header(this, this, "Budoucí stav", "BudouciHeader");
    top->addWidget(BudouciHeader);
    FStavBS = new TFBUZStavNemovitostiFrame(this, this);
    FStavBS->setObjectName("FStavBS");
    top->addWidget(FStavBS);
    // The two frames are of the same class and differ in the items they are bound to; those of the
    // future state end in "BS". The current state uses "Druh polohy", the same item as the
    // surroundings boxes of the land panel above.
    FStavSS->BindItems("Druh polohy", "Druh pripojky", TVXCheckBox::itDword);
    FStavBS->BindItems("Druh polohy BS", "Druh pripojky BS", TVXCheckBox::itDword);
    // The findings name the surroundings; the centre and the edge of the town are not asked here.
    for (TFBUZStavNemovitostiFrame* f : {FStavSS, FStavBS}) {
        f->PolohaLabel->SetText(U("Okolí:"));
        f->VXCheckBox17->hide();
        f->VXCheckBox18->hide();
    }

    // Transport
    DopravaPanel = new QWidget(this);
    DopravaPanel->setObjectName("DopravaPanel");
    auto* doprava = new QGridLayout(DopravaPanel);
    doprava->setContentsMargins(0, 0, 0, 0);
    doprava->addWidget(Header(DopravaPanel, this, "Dopravní dostupnost (do 10 minut pěšky)", "DopravaHeader"),
                       0, 0, 1, 6);
    Boxes(DopravaPanel, this, doprava, 1, "Druh dopravy", TVXCheckBox::itByte,
          {{0, "MHD"},
           {1, "železnice"},
           {2, "autobus"},
           {3, "dálnice/silnice I. tř"},
           {4, "silnice II., III. tř."}});
    doprava->addWidget(Label(DopravaPanel, this, "Dopravní dostupnost (do 10 minut autem)"), 2, 1, 1, 5);
    doprava->addWidget(Label(DopravaPanel, this, "Poloha v obci:"), 3, 0);
    VXSelection1 = Choice(DopravaPanel, this, "VXSelection1", "Poloha v obci", TVXSelection::itDWord);
    doprava->addWidget(VXSelection1, 3, 1, 1, 5);
    top->addWidget(DopravaPanel);

    // Site
    SiteHeader = Header(this, this, "Situace", "SiteHeader");
    top->addWidget(SiteHeader);
    const char* const siteLabels[3] = {"Přehled podkladů:", "Charakteristika obce:", "Poloha nemovitosti:"};
    for (int i = 0; i < 3; ++i) {
        // Item numbers start at 1 and the array at 0, so Situace[2], which InitFrameParams
        // relabels, edits "Situace 3". The building texts below are numbered the same way.
        const std::string item = "Situace " + std::to_string(i + 1);
        Situace[i] = TextRow(this, this, item.c_str(), siteLabels[i], &VXRichText2GetContext);
        top->addWidget(Situace[i].Row);
    }

    // Buildings
    BuildingsHeader = Header(this, this, "Popis jednotlivých staveb", "BuildingsHeader");
    top->addWidget(BuildingsHeader);
    const char* const buildingLabels[5] = {
        "Základní popis:", "Druh stavby - účel využití:", "Dispoziční řešení:", "Popis tech. stavu stavby:",
        "Příslušenství stavby:"};
    for (int i = 0; i < 5; ++i) {
        const std::string item = "Popis staveb " + std::to_string(i + 1);
        PopisStaveb[i] = TextRow(this, this, item.c_str(), buildingLabels[i], &VXRichText9GetContext);
        top->addWidget(PopisStaveb[i].Row);
    }
    // A second editor on the item that PopisStaveb[0] also edits. InitFrameParams leaves one of
    // the two visible: this one for farm land and internal property types, the numbered rows
    // otherwise, or neither for land that is not internal.
    PopisStavebAlone = TextRow(this, this, "Popis staveb 1", "Základní popis:", &VXRichText9GetContext);
    // Without the new name this row would be called "Popis staveb 1 row", just like that of
    // PopisStaveb[0], and a search by object name could find the wrong one.
    PopisStavebAlone.Row->setObjectName("PopisStavebAlone");
    top->addWidget(PopisStavebAlone.Row);

    // Risks
    RisksPanel = new QWidget(this);
    RisksPanel->setObjectName("RisksPanel");
    auto* risks = new QVBoxLayout(RisksPanel);
    risks->setContentsMargins(0, 0, 0, 0);
    risks->addWidget(Header(RisksPanel, this, "Rizika", "RisksHeader"));
    const struct {
        const char* check;
        const char* caption;
        const char* text;
    } riskRows[9] = {
        {"Check socialni riziko", "Sociální riziko", "Socialni riziko"},
        {"Check negativni vlivy", "Negativní vlivy okolní zástavby", "Negativni vlivy"},
        {"Check zaplavova oblast", "Záplavová a zátopová oblast", "Zaplavova oblast"},
        {"Check zanik stavby", "Právní zánik stavby", "Zanik stavby"},
        {"Check riziko pristupu", "Riziko přístupu a příjezdu", "Riziko pristupu"},
        {"Check vecna bremena", "Věcná břemena", "Vecna bremena"},
        {"Check predkupni pravo", "Předkupní právo", "Predkupni pravo"},
        {"Check evidence KN", "Evidence v KN", "Evidence KN"},
        {"Check ostatni", "Ostatní omezení", "Ostatni omezeni"},
    };
    // Each row has a check box, optional extra controls and a text that shows while the box is
    // ticked. The tests on i below depend on the order of riskRows, as do the indexes of Risks, so
    // a row inserted in the middle shifts the extras and ZanikRow to the wrong risk.
    for (size_t i = 0; i < 9; ++i) {
        TRisk& risk = Risks[i];
        auto* row = new QWidget(RisksPanel);
        row->setObjectName(U(riskRows[i].check) + " row");
        auto* rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto* line = new QHBoxLayout;
        risk.Box = MakeBox(row, this, U(riskRows[i].check), riskRows[i].caption);
        line->addWidget(risk.Box);
        // Adds a box to the current line and enters it in Extras, so that RiskChangeData shows and
        // hides it together with the risk's text.
        auto extraBox = [&](const char* item, const char* text) {
            TVXCheckBox* b = MakeBox(row, this, U(item), text);
            line->addWidget(b);
            risk.Extras.push_back(b);
        };
        if (i == 0) {
            // The rating and its label are not entered in Extras, so unlike the extras of the
            // other risks they stay visible when the box is not ticked.
            line->addWidget(Label(row, this, "Rating rizika:"));
            VXSelection2 = Choice(row, this, "VXSelection2", "Rating rizika", TVXSelection::itByte);
            line->addWidget(VXSelection2);
        } else if (i == 1) {
            extraBox("RZ Hluk", "Hluk / vibrace");
            extraBox("RZ Znecisteni", "Znečištění");
            extraBox("RZ Priroda", "Přírodní rizika");
        } else if (i == 2) {
            TVXLabel* label = Label(row, this, "Pojištění proti zaplavení:", "PojisteniLabel");
            line->addWidget(label);
            TVXSelection* insurance =
                Choice(row, this, "PojisteniSelection", "Pojisteni zaplava", TVXSelection::itByte);
            // Kept in a member so that the rows outlive this constructor. Slots 1 and 3 of tables_
            // are filled on first use by the SetParams handlers, while this one is filled at once
            // because the selection has no handler.
            tables_[5] =
                std::make_unique<TChoiceTable>(std::initializer_list<TChoiceRow>{{1, "ano"}, {0, "ne"}});
            insurance->SetParams(tables_[5]->Rows());
            line->addWidget(insurance);
            risk.Extras.push_back(label);
            risk.Extras.push_back(insurance);
        } else if (i == 8) {
            extraBox("RZ Najemnik", "Regulovaný nájemník");
            extraBox("RZ Zastava", "Zástava");
            extraBox("RZ Exekuce", "Exekuce");
        }
        line->addStretch(1);
        rowLayout->addLayout(line);
        risk.Text = TextRow(row, this, riskRows[i].text, "", &VXRichTextGetContext);
        // The check box above already names the risk, so the empty label would just take up
        // height.
        risk.Text.Label->hide();
        rowLayout->addWidget(risk.Text.Row);
        risks->addWidget(row);
        // Remembered because InitFrameParams hides this risk for units and for land, which have no
        // building of their own to lose.
        if (i == 3) ZanikRow = row;
        risk.Text.Rich()->OnSetDefaultText = [this](TVXRichText* sender) {
            VXRichText1SetDefaultText(sender);
        };
        // The index is captured by value, since the loop variable is gone when the handler runs.
        // The handler looks the risk up in Risks by this index.
        risk.Box->OnChangeData = [this, i](TVXCheckBox*, bool state, bool) { RiskChangeData(i, state); };
        // Sets the starting look, with the text and the extras hidden. It must come after TextRow
        // and after the extras are added, because RiskChangeData uses Text.Row without a test and
        // reaches just those extras already in the list.
        RiskChangeData(i, false);
    }
    top->addWidget(RisksPanel);

    Analyza = TextRow(this, this, "Analýza ocenění", "Analýza způsobu ocenění:", &VXRichText2GetContext);
    top->addWidget(Analyza.Row);

    // Connected after all boxes exist, as the two handlers reach across to each other's box and to
    // the detail boxes.
    VXCheckBox47->OnChangeData = [this](TVXCheckBox*, bool state, bool onLoad) {
        VXCheckBox47ChangeData(state, onLoad);
    };
    VXCheckBox42->OnChangeData = [this](TVXCheckBox*, bool state, bool onLoad) {
        VXCheckBox42ChangeData(state, onLoad);
    };
    VXSelection1->OnSetParams = [this](TVXSelection*) { VXSelection1SetParams(); };
    VXSelection2->OnSetParams = [this](TVXSelection*) { VXSelection2SetParams(); };
    VXSelection3->OnSetParams = [this](TVXSelection*) { VXSelection3SetParams(); };
    VXSelection4->OnSetParams = [this](TVXSelection*) { VXSelection4SetParams(); };
    VXSelection5->OnSetParams = [this](TVXSelection*) { VXSelection5SetParams(); };

    FinishLoading();
    FitHeight();
}

TFNalez::~TFNalez() = default;

void TFNalez::FitHeight() {
    FitFrame(this);
}

void TFNalez::VXRichText2GetContext(TVXRichText*, uint16_t& context) {
    context = kSiteContext;
}

void TFNalez::VXRichText9GetContext(TVXRichText*, uint16_t& context) {
    context = kBuildingsContext;
}

void TFNalez::VXRichTextGetContext(TVXRichText*, uint16_t& context) {
    context = kRiskContext;
}

// Fills a risk text with the default text that the store holds for its context. The editor's own
// OnGetContext gives the number, which is 402 for the risk texts. Nothing is changed, and nothing
// reported, when the store, the context, the stored text, the item name, the record or the item's
// storage is missing.
void TFNalez::VXRichText1SetDefaultText(TVXRichText* sender) {
    TZasobnikTextu* store = ZasobnikTextu();
    if (!sender || !store) return;
    uint16_t context = 0;
    if (sender->OnGetContext) sender->OnGetContext(sender, context);
    if (context == 0) return;
    TStream* text = store->GetDefaultText(context);
    if (!text || sender->Reference.isEmpty() || !DataObject) return;
    const TVXString path = VXFromQString(sender->Reference);
    // A reference to the record's own storage pointer; the default text is loaded into that
    // object, and one that is null is left so.
    TWPRtfStorage*& storage = DataObject->GetRichText(path.c_str());
    if (!storage) return;
    LoadDefaultText(*text, *storage, *sender);
}

// The risk is an index into Risks, from 0 to 8, and is not checked. Hiding does not touch the
// record: a text that was typed before stays stored when its box is unticked.
void TFNalez::RiskChangeData(size_t risk, bool state) {
    TRisk& r = Risks[risk];
    r.Text.Row->setVisible(state);
    for (QWidget* w : r.Extras)
        w->setVisible(state);
    FitHeight();
}

// A complete reconstruction rules out the partial one and its details. The write is skipped while
// data are being loaded, so that showing a record does not alter it; unticking the box writes
// nothing here either.
void TFNalez::VXCheckBox47ChangeData(bool state, bool onLoad) {
    if (state && !onLoad && DataObject) {
        // Replaces the whole item instead of setting a bit. A value of 22 (bits 1, 2 and 4:
        // partial, roof, windows) becomes 1, so the other boxes have to read the item again to
        // lose their ticks.
        DataObject->SetDword("Rekonstrukce", 1);
        VXCheckBox42->GetData();
        for (TVXCheckBox* b : RekonstrukceDetail)
            b->GetData();
    }
    // Bit 1, the partial reconstruction, decides whether the details can be ticked. It is read
    // after the write above, so choosing "complete" disables them; without a record they are
    // disabled too.
    const bool partial = DataObject && (DataObject->GetDword("Rekonstrukce") & 2u);
    for (TVXCheckBox* b : RekonstrukceDetail)
        b->setEnabled(partial);
}

// The counterpart for the partial reconstruction: a tick by the user sets the item to 2, which
// clears bit 0 and the details. The onLoad test matters here, because a stored 22 would otherwise
// be cut down to 2 as soon as it is shown and its details would be lost.
void TFNalez::VXCheckBox42ChangeData(bool state, bool onLoad) {
    if (state && !onLoad && DataObject) {
        DataObject->SetDword("Rekonstrukce", 2);
        VXCheckBox47->GetData();
    }
    // Here the box itself decides, not the record as in VXCheckBox47ChangeData, so the details
    // also follow it when it is unticked or when no record is attached.
    for (TVXCheckBox* b : RekonstrukceDetail) {
        b->setEnabled(VXCheckBox42->GetChecked());
        b->update();
    }
}

// Gives other code the rows that the selection shows, so that a printed caption matches the one on
// screen. The array ends with a SEL_END row and contains group rows, which a search by value has
// to pass over. The pointer stays valid for the whole run; the same holds for the two functions
// below.
const SelItem* NalezLocationItems() {
    return LocationTable().Rows();
}
const SelItem* NalezHeatingItems() {
    return HeatingTable().Rows();
}
const SelItem* NalezTechnicalStateItems() {
    return TechnicalStateTable().Rows();
}

void TFNalez::VXSelection1SetParams() {
    VXSelection1->SetParams(LocationTable().Rows());
}

// The table is made on the first call and kept by the frame, so later calls pass the same rows.
// Value 0 is a real rating, A, and therefore cannot mean "nothing entered"; 255 is the row for
// that.
void TFNalez::VXSelection2SetParams() {
    if (!tables_[1])
        tables_[1] = std::make_unique<TChoiceTable>(
            std::initializer_list<TChoiceRow>{{255, "Neuvedeno"},
                                              {0, "A - dopad na snížení OC do 15 %"},
                                              {1, "B - dopad na snížení OC do 15-30 %"},
                                              {2, "C - dopad na snížení OC nad 30 %"}});
    VXSelection2->SetParams(tables_[1]->Rows());
}

void TFNalez::VXSelection3SetParams() {
    VXSelection3->SetParams(TechnicalStateTable().Rows());
}

// Made once per frame like the rating table, but its values start at 1, so 0 matches no row.
void TFNalez::VXSelection4SetParams() {
    if (!tables_[3])
        tables_[3] = std::make_unique<TChoiceTable>(std::initializer_list<TChoiceRow>{
            {1, "zděná (cihlová, sklelet s masivní cihlovou vyzdívkou)"},
            {2, "betonová (železobetonový monolit, systém ztraceného bednění)"},
            {3, "montovaná (panelová, betonová)"},
            {4, "kovová"},
            {5, "dřevěná (srub, montovaná na bázi dřeva a lehkých hmot)"},
            {6, "jiná"}});
    VXSelection4->SetParams(tables_[3]->Rows());
}

void TFNalez::VXSelection5SetParams() {
    VXSelection5->SetParams(HeatingTable().Rows());
}

// Adapts the frame in three steps: by property group, by internal or other type, and by mode. Many
// controls hidden here are not shown again by a later call; after farm land, for example,
// DopravaPanel and FStavSS stay hidden for any other group. A frame should therefore be set up for
// one property type, and a new one made for another.
void TFNalez::InitFrameParams(int32_t propertyType, int32_t mode) {
    Group = GetPropertyTypeGroup(static_cast<uint16_t>(propertyType));
    Mode = mode;
    FStavSS->InitFrameParams(Group, mode);
    FStavBS->InitFrameParams(Group, mode);
    // Farm land is finished in this branch. Of the site texts just Situace[1] remains, and the
    // land panel keeps the plot type and the access. The early return also skips the methodology
    // test and the mode step, so the risks panel stays visible and no dates are cleared in the
    // record.
    if (Group == kPropertyGroupFarmLand) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 SoucasnyHeader, FStavSS, BudouciHeader, FStavBS, DopravaPanel, DatesPanel, CountsPanel,
                 Situace[0].Row, Situace[2].Row, VyuzitiLabel, OkoliLabel, LandClosingLine})
            w->hide();
        for (const TTextRow& t : PopisStaveb)
            t.Row->hide();
        for (TVXCheckBox* b : VyuzitiBoxes)
            b->hide();
        for (TVXCheckBox* b : OkoliBoxes)
            b->hide();
        // The header now stands above PopisStavebAlone, the one description left visible after the
        // numbered rows are hidden.
        BuildingsHeader->SetText(U("Základní popis pozemků"));
        FitHeight();
        return;
    }
    // Without a review or a methodology the test is false, and the risks stay visible.
    TVXReview* review = ReviewOf(this);
    const bool chamber = review && review->Methodology && review->Methodology->Id == kChamberMethodology;
    RisksPanel->setVisible(!chamber);
    if (Group == kPropertyGroupUnits) {
        // Units keep the dates and add the counts of floors and flats. The second building text
        // becomes the description of the unit, and the accessories row is dropped.
        DatesPanel->show();
        CountsPanel->show();
        LandPanel->hide();
        ZanikRow->hide();
        Situace[2].Label->SetText(U("Poloha nemovitosti:"));
        PopisStaveb[1].Label->SetText(U("Popis bytové/nebyt. jedn.:"));
        PopisStaveb[4].Row->hide();
    } else if (Group == kPropertyGroupLand) {
        // For land the building data give way to the land panel. The third site text takes over
        // the description of the plots, which is why it gets another label and the building texts
        // can go.
        DatesPanel->hide();
        CountsPanel->hide();
        LandPanel->show();
        ZanikRow->hide();
        Situace[2].Label->SetText(U("Základní popis pozemků:"));
        BuildingsHeader->hide();
        for (const TTextRow& t : PopisStaveb)
            t.Row->hide();
    } else {
        DatesPanel->show();
        CountsPanel->hide();
        LandPanel->hide();
        ZanikRow->show();
        Situace[2].Label->SetText(U("Poloha nemovitosti:"));
        PopisStaveb[1].Label->SetText(U("Druh stavby - účel využití:"));
    }
    // Runs after the group step because it overrides it: an internal type loses the site texts and
    // the numbered building texts whatever its group, and PopisStavebAlone remains. Other types
    // hide that editor instead, so that "Popis staveb 1" is not offered twice.
    if (IsInternalPropertyType(static_cast<uint16_t>(propertyType))) {
        SiteHeader->hide();
        for (const TTextRow& t : Situace)
            t.Row->hide();
        for (const TTextRow& t : PopisStaveb)
            t.Row->hide();
    } else {
        PopisStavebAlone.Row->hide();
        TVXDataObject* program = GetOptions(OPT_PROGRAM);
        // The program option "Auto podklady" takes the list of source documents off the form;
        // without program options the row stays.
        if (program && program->GetBool("Auto podklady")) Situace[0].Row->hide();
    }
    // In mode 0 there is no future state. FStavSS stays visible, but without its header, as there
    // is nothing to tell it apart from.
    const bool states = mode != 0;
    SoucasnyHeader->setVisible(states);
    BudouciHeader->setVisible(states);
    FStavBS->setVisible(states);
    // In this mode the building is yet to be finished, so years of a change or a reconstruction
    // make no sense. They are erased in the record as well as hidden, so calling this with a
    // record attached loses what was entered there.
    if (mode == 1) {
        DokonceniLabel->SetText(U("Stavba bude dokončena v roce:"));
        ZmenaRow->hide();
        RekonstrukceRow->hide();
        if (DataObject) {
            DataObject->SetString("Datum zmeny", TVXString());
            DataObject->SetString("Datum rekonstrukce", TVXString());
        }
        // Must follow the two writes: the edits read the emptied items, otherwise they would still
        // hold the old years.
        ZmenaEdit->GetData();
        RekonstrukceEdit->GetData();
    }
    // Last, so that the new size takes in all the changes of visibility above.
    FitHeight();
}

TFRizikaFrame::TFRizikaFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FRizikaFrame");
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    top->setSizeConstraint(QLayout::SetFixedSize);
    // Makes a group of radio buttons bound to one item. The Index of a button is given explicitly
    // and does not depend on its place in the list; SetRadioTexts relies on it later.
    auto group = [&](const QString& item, const char* name,
                     std::initializer_list<std::pair<int32_t, const char*>> rows) {
        auto* g = new TVXGroupBox(this, this);
        g->setObjectName(name);
        g->Reference = item;
        g->SetHideBorder(true);
        auto* layout = new QVBoxLayout(g);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (const auto& [index, text] : rows) {
            auto* b = new TVXRadioButton(g, this);
            b->setObjectName(QString::fromLatin1(name) + "_" + QString::number(index));
            b->Index = index;
            b->SetText(U(text));
            layout->addWidget(b);
        }
        top->addWidget(g);
        return g;
    };
    // Unlike MakeBox the default type is a byte with no bit number, so such a box takes a whole
    // item for itself. The easement boxes pass a bit because four of them share one item.
    auto box = [&](const QString& item, const char* text, TVXCheckBox::eIntType type = TVXCheckBox::itByte,
                   int32_t bit = -1) {
        TVXCheckBox* b = MakeBox(this, this, item, text, type, bit);
        top->addWidget(b);
        return b;
    };
    const QString pravo = U("Rizika právo.#");
    top->addWidget(Header(this, this, "Rizika spojená s právním stavem nemovitosti", "PravoHeader"));
    // The first three groups have no texts yet, as their wording depends on the property type;
    // InitFrameParams fills them in through SetRadioTexts and must run before the frame is used.
    PravoGroups[0] = group(pravo + "0", "PravoGroup0", {{1, ""}, {2, ""}});
    PravoGroups[1] = group(pravo + "1", "PravoGroup1", {{1, ""}, {2, ""}});
    PravoGroups[2] = group(pravo + "2", "PravoGroup2", {{1, ""}, {2, ""}});
    PravoGroups[3] = group(pravo + "3", "PravoGroup3",
                           {{1, "Průběh výstavby neodpovídá projektové dokumentaci"},
                            {2, "Průběh výstavby odpovídá projektové dokumentaci"}});
    PravoGroups[4] = group(pravo + "4", "PravoGroup4",
                           {{1, "Není zajištěn přístup k nemovitosti přímo z veřejné komunikace"},
                            {2, "Přístup k nemovitosti přímo z veřejné komunikace je zajištěn"}});
    // Items 0 to 4 belong to the radio groups above, so the boxes go on from 5: PravoBoxes[0] is
    // bound to "#5".
    PravoBoxes[0] = box(pravo + "5", "Právní zánik stavby");
    PravoBoxes[1] = box(pravo + "6", "Stavba je na pozemcích jiného vlastníka");
    PravoBoxes[2] = box(pravo + "7", "Stavba je kolaudována jako dočasná");
    // Borrows the context handler of the findings, so the comments answer the same number, 402, as
    // the risk texts there.
    Comments[0] = TextRow(this, this, "Popis rizik právo",
                          "Komentář k uvedeným rizikům:", &TFNalez::VXRichTextGetContext);
    top->addWidget(Comments[0].Row);

    const QString misto = U("Rizika místo.#");
    top->addWidget(Header(this, this, "Rizika spojená s umístěním nemovitosti", "MistoHeader"));
    MistoGroup = group(misto + "0", "MistoGroup",
                       {{1, "Nemovitost situována v záplavovém území"},
                        {2, "Nemovitost není situována v záplavovém území"}});
    const char* const mistoTexts[6] = {
        "Nemovitost v území s ekologickým zatížením (voda, ovzduší, půda, jiné zdroje)",
        "Nemovitost v území se zhoršeným životním prostředím (hluk / vibrace - doprava, výroba, jiné zdroje)",
        "Nemovitost v území s ostatními přírodními riziky (radon, zápach, hmyz, vítr, sesuvy půdy, jiné "
        "zdroje)",
        "Obtížný přístup k nemovitosti v odlehlých končinách",
        "Poloha nemovitosti v chráněném území",
        "Demograficky negativně zatížená lokalita"};
    // Item 0 is the flood group, so box i is bound to item i + 1.
    for (int i = 0; i < 6; ++i)
        MistoBoxes.push_back(box(misto + QString::number(i + 1), mistoTexts[i]));
    Comments[1] = TextRow(this, this, "Popis rizik místo",
                          "Komentář k uvedeným rizikům:", &TFNalez::VXRichTextGetContext);
    top->addWidget(Comments[1].Row);

    const QString bremeno = U("Rizika břemeno.#");
    top->addWidget(Header(this, this, "Věcná břemena nebo obdobná zatížení", "BremenoHeader"));
    // The four texts are bits 0 to 3 of item "#0", in this order. Bit 3 means "no easements" and
    // contradicts the other three; VXCheckBox14ChangeData keeps it apart from them when it is
    // ticked.
    const char* const setTexts[4] = {
        "Věcné břemeno doživotního užívání", "Věcná břemena ovlivňující obvyklou cenu",
        "Věcná břemena neovlivňující obvyklou cenu (např přípojky inženýrských sítí)", "Bez věcných břemen"};
    for (int bit = 0; bit < 4; ++bit)
        BremenoSet[bit] = box(bremeno + "0", setTexts[bit], TVXCheckBox::itByte, bit);
    VXCheckBox14 = BremenoSet[3];
    const char* const bremenoTexts[5] = {"Předkupní právo", "Zástavní právo", "Exekuce",
                                         "Riziko spojené s napojením na inženýrské sítě a energetické zdroje",
                                         "Ostatní finanční a právní omezení"};
    for (int i = 0; i < 5; ++i)
        BremenoBoxes.push_back(box(bremeno + QString::number(i + 1), bremenoTexts[i]));
    Comments[2] = TextRow(this, this, "Popis rizik břemena",
                          "Komentář k uvedeným rizikům:", &TFNalez::VXRichTextGetContext);
    top->addWidget(Comments[2].Row);

    const QString stav = U("Rizika stav.#");
    top->addWidget(Header(this, this, "Rizika spojená se stavem nemovitosti", "StavHeader"));
    StavBoxes[0] = box(stav + "1", "Stavby s výrazně zhoršeným technickým stavem");
    StavBoxes[1] = box(stav + "2", "Stavby dlouhou dobu neužívané");
    StavBoxes[2] = box(stav + "3", "Stavby dlouhou dobu rozestavěné");
    // The item number does not follow the array index: StavBoxes[3] is bound to "#5", and "#4" has
    // no box here. Renumbering it would tie the box to a different item of the record.
    StavBoxes[3] = box(stav + "5", "Stavby kapacitně předimenzované");
    Comments[3] = TextRow(this, this, "Popis rizik stav",
                          "Komentář k uvedeným rizikům:", &TFNalez::VXRichTextGetContext);
    top->addWidget(Comments[3].Row);

    top->addWidget(Header(this, this, "Ostatní rizika", "OstatniHeader"));
    const std::pair<int32_t, const char*> leases[5] = {
        {0, "Nemovitost není pronajímána"},
        {1, "Nájemní smlouvy uzavřené na dobu určitou za tržních podmínek"},
        {2, "Nájemní smlouvy uzavřené na dobu neurčitou za tržních podmínek"},
        {3,
         "Nájemní smlouvy uzavřené na dobu určitou nebo neurčitou za nevýhodných podmínek pro pronajímatele"},
        {4, "Nájemní smlouvy k bytům uzavřené na doby neurčitou (chráněné nájemné)"}};
    // Two groups on the same item "#0", with the same meaning for indexes 0 to 3; the second adds
    // index 4, the protected lease of flats. InitFrameParams shows the short list for units and
    // the long one otherwise.
    StavGroup4 = group(stav + "0", "StavGroup4", {leases[0], leases[1], leases[2], leases[3]});
    StavGroup5 = group(stav + "0", "StavGroup5", {leases[0], leases[1], leases[2], leases[3], leases[4]});
    // Keeps the two lists from showing together before InitFrameParams has chosen one.
    StavGroup4->hide();

    VXCheckBox14->OnChangeData = [this](TVXCheckBox*, bool state, bool onLoad) {
        VXCheckBox14ChangeData(state, onLoad);
    };
    FinishLoading();
    FitHeight();
}

TFRizikaFrame::~TFRizikaFrame() = default;

void TFRizikaFrame::FitHeight() {
    FitFrame(this);
}

// Acts when the user ticks "no easements". Unticking the box, loading a record or having no record
// leaves the item as it is.
void TFRizikaFrame::VXCheckBox14ChangeData(bool state, bool onLoad) {
    if (!state || onLoad || !DataObject) return;
    // 8 is bit 3 alone, so the write clears bits 0 to 2: with bits 0 and 2 also set, the item goes
    // from 13 to 8. The three other boxes then read it again and lose their ticks.
    DataObject->SetByte("Rizika břemeno.#0"_vx.c_str(), 8);
    for (int bit = 0; bit < 3; ++bit)
        BremenoSet[bit]->GetData();
}

namespace {

// The button with Index 1 gets the first text and any other button the second, so this suits
// groups whose buttons have the indexes 1 and 2. The buttons are found as children of the group,
// and their order does not matter.
void SetRadioTexts(TVXGroupBox* group, const char* first, const char* second) {
    const QList<TVXRadioButton*> buttons = group->findChildren<TVXRadioButton*>();
    for (TVXRadioButton* b : buttons)
        b->SetText(U(b->Index == 1 ? first : second));
}

} // namespace

// Sets the wording and visibility of the risks for the property type and mode. Visibility is set
// both ways each time, so the method can be called again with other values, unlike the one of
// TFNalez. The record is not touched: answers to questions that are now hidden stay stored.
void TFRizikaFrame::InitFrameParams(int32_t propertyType, int32_t mode) {
    Group = GetPropertyTypeGroup(static_cast<uint16_t>(propertyType));
    Mode = mode;
    const bool units = Group == kPropertyGroupUnits;
    const bool land = Group == kPropertyGroupLand;
    if (units)
        SetRadioTexts(PravoGroups[0], "Jednotka není řádně zapsána v katastru nemovitostí",
                      "Jednotka je řádně zapsána v katastru nemovitostí");
    else if (land)
        SetRadioTexts(PravoGroups[0], "Pozemek není řádně zapsán v katastru nemovitostí",
                      "Pozemek je řádně zapsán v katastru nemovitostí");
    else
        SetRadioTexts(PravoGroups[0], "Nemovitost není řádně zapsána v katastru nemovitostí",
                      "Nemovitost je řádně zapsána v katastru nemovitostí");
    PravoGroups[1]->setVisible(!land);
    if (units)
        SetRadioTexts(PravoGroups[1],
                      "Stav jednotky umožňuje z právního hlediska podpis zástavní smlouvy (vznikla věc)",
                      "Stav jednotky neumožňuje z právního hlediska podpis zástavní smlouvy (nevznikla věc)");
    else
        SetRadioTexts(PravoGroups[1],
                      "Stav stavby umožňuje z právního hlediska podpis zástavní smlouvy (vznikla věc)",
                      "Stav stavby neumožňuje z právního hlediska podpis zástavní smlouvy (nevznikla věc)");
    // Use against the approved purpose is asked in modes 0 and 2, and the course of construction
    // below in modes 1 and 2. Mode 2 thus shows both questions, and mode 1 just the second. Land
    // is excluded from the first question alone.
    PravoGroups[2]->setVisible(!land && (mode == 0 || mode == 2));
    if (units)
        SetRadioTexts(PravoGroups[2], "Skutečné užívání jednotky je v rozporu s její kolaudací",
                      "Skutečné užívání jednotky není v rozporu s její kolaudací");
    else
        SetRadioTexts(PravoGroups[2], "Skutečné užívání stavby je v rozporu s její kolaudací",
                      "Skutečné užívání stavby není v rozporu s její kolaudací");
    const bool building = mode == 1 || mode == 2;
    PravoGroups[3]->setVisible(building);
    PravoBoxes[0]->setVisible(building);
    PravoBoxes[0]->setText(U(units ? "Právní zánik jednotky" : "Právní zánik stavby"));
    // Both groups edit the same item, so exactly one of them is shown.
    StavGroup4->setVisible(units);
    StavGroup5->setVisible(!units);
    for (TVXCheckBox* b : StavBoxes)
        b->setVisible(!land);
    FitHeight();
}

// Returns the frame as its constructor left it. The caller still has to run InitFrameParams, which
// needs the property type and mode; in mode 1 it clears dates only if DataObject is already set.
// The risks frame below is made the same way.
TVXFrame* CreateNalezFrame(TVXForm* owner, QWidget* parent) {
    auto* frame = new TFNalez(owner, parent);
    frame->setParent(parent);
    return frame;
}

TVXFrame* CreateRizikaFrame(TVXForm* owner, QWidget* parent) {
    auto* frame = new TFRizikaFrame(owner, parent);
    frame->setParent(parent);
    return frame;
}
