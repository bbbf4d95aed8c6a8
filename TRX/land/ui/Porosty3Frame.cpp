/*
 * Builds the growth frame that adds simplified valuation to the detailed grids, and keeps its
 * widgets, labels and record in step. Build creates the widgets in one of two layouts chosen by
 * member4, Finish then replaces the common grid handlers and loads the frame, and InitFrameParams
 * shows what the decree code needs. Grid handlers refresh the shared member Vyhlaska before they
 * choose units by kind, and the cell-state handlers read the value left there. The simplified
 * check boxes exclude one another through the record: a handler clears the competing items, then
 * makes the other boxes read them again.
 */
#include "Porosty3Frame.h"

#include "ConstructionShares.h"
#include "ControlVyhlaska.h"
#include "ForestTables.h"
#include "FrameParts.h"
#include "KPFrame.h"
#include "LandTables.h"
#include "Object.h"
#include "ObjectWindows.h"
#include "Okrasne.h"
#include "PorostyCalc.h"
#include "PorostySheet.h"
#include "PozemkyLookups.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXString.h"
#include "WindowHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QString>
#include <QVBoxLayout>

#include <iterator>

#include <memory>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The numbers identify the options and do not follow the order of the lines: the option on
// family-house greenery is sixth but has number 3.
const TPlantingOption kOptions540[] = {
    {"Historické, botanické a dendr. zahrady, zeleň památkově chráněných objektů a jiná obdobně významná "
     "zeleň",
     0},
    {"Městské parky, stromořadí, zeleň ve zpevněných polohách v zastavěných částech obce a areálech "
     "komerčního "
     "charakteru",
     1},
    {"Ostatní veřejná zeleň v zastavěných částech měst a v ostatních obcí", 2},
    {"Rozptýlená zeleň v zemědělské krajině", 4},
    {"Stromořadí a doprovodná zeleň vodních toků, komunikací apod. ve volné krajině", 6},
    {"Zeleň u rodinných domů, v sídelních útvarech venkovského typu a u objektů pro individuální rekreaci",
     3},
    {"Porosty vzniklé přirozeným způsobem, pokud nebyly lesnicky upraveny  ", 5},
    {"Zeleň v průmyslových, výrobních, skladových a jiných obdobných areálech hospodářského charakteru", 7},
    {"Zeleň ve školských, zdravotnických, sociálních a jiných obdobných areálech nevýrobního a nekomerčního "
     "charakteru",
     8}};

// The same number can mean something else than in kOptions540: 5 is spontaneous growth there and
// waterside or roadside greenery here, and 6 changes from such greenery to sports grounds and
// cemeteries. A number therefore has to be read together with the decree. It also differs from the
// number printed in the text, as the option printed "8." has number 4.
const TPlantingOption kOptions617[] = {
    {"1. Historicky význ. zahrady, botanické a dendr. zahrady, zeleň památkově chráněných objektů a jiná "
     "obdobně významná zeleň",
     0},
    {"2. Veřejně přístupné parky, stomořadí v ulicích, zeleň na náměstích a v jiných zpevněných plochách "
     "zastavěného území obce",
     1},
    {"3. Menší veřejně přístupné parkové úpravy, zeleň u objektů občanské vybavenosti", 2},
    {"8. Pruhy a pásy stromů a keřů, remízy, skupiny a solitéry dřevin ve volné krajině mimo zastavěné území "
     "obce",
     4},
    {"7. Stromořadí, břehová a doprovodná zeleň vodních toků a nádrží, doprovodná zeleň poz. komunikací mimo "
     "zast. území obce",
     5},
    {"4. zeleň v obytné zástavbě - na sídlištích, ve vnitroblocích, u rodinných domů, rekreačních domků a "
     "chalup apod.",
     3},
    {"5. Zeleň ve sportovních areálech, zologisckých zahradách, na pohřebištích a v jiných obdobných "
     "areálech "
     "nekomerčního char.",
     6},
    {"6. Zeleň ve výrobních, skladových a jiných obdobných areálech hospodářského charakteru", 7}};

// Neighbouring literals join into one text, and a comma ends an entry. The nine entries, c) to k),
// must agree with the count of 9 given to TextPanel; a lost comma would merge two of them and make
// the loop there read past the end.
const char* const kUpravy2[] = {
    "písm. c) přirážka do 200 % u listnatých stromů (stáří 5 až 20 let)  vysázených do zpevněných ploch "
    "např. "
    "na ulicích a náměstích s podzemním kotvícím systémem",
    "písm. d) přirážka do 100 % u dvojřadých a víceřadých stříhaných živých plotů a stěn",
    "písm. e) srážkou do 50 % u stromů v částečném zápoji, u stromů s částečním odvěvením, poškozením či "
    "jiným "
    "narušením koruny, bez houbovitých a jiných chorob",
    "písm. f) srážkou do 98 % u stromů v plném zápoji s výrazně deformovaným habitem, poškozením které nelze "
    "konzervovat, napadené houbovou či jinou chorobou",
    "písm. g) srážkou do 50 % u keřů a vřesovištních dřevin v zapojených dobře udržovaných výsadbách, volně "
    "rostoucích živých plotů",
    "písm. h) srážkou do 98 % u keřů v zapojených neudržovaných výsadbách či u silně poškozených soliterních "
    "keřů, růží apod.",
    "písm. i) srážkou do 50 % u dřevin vzniklých spontáně, avšak udržovaných, stanovištně perspektivních",
    "písm. j) srážkou do 80% u dřevin vzniklých spontáně, rostoucí soliterně i v zápoji, na svém stanovišti "
    "nefunkční a neperspektivní",
    "písm. k) srážkou do 98% u dřevin vzniklých spontáně, rostoucí soliterně i v zápoji, na svém stanovišti "
    "nefunkční a neperspektivní"};

// The plain layout shows 4 % for mixed growth, the member4 layout 5.5 % through the two texts
// below. The percentage here is wording for the user; changing it changes no calculation in this
// code.
const char* const kMix3 =
    "Ocenění smíšených trvalých porostů ovocných dřevin a okrasných rostlin zjednodušeným "
    "způsobem ( 4 % z ceny pozemku ):";
const char* const kMix4 =
    "Ocenění smíšených trvalých porostů ovocných dřevin, okrasných dřevin a vininé révy "
    "zjednodušeným způsobem ( 5.5 % z ceny popozemku ):";
const char* const kMix4b =
    "Ocenění smíšených trvalých porostů ovocných dřevin, okrasných dřevin a vinné révy "
    "zjednodušeným způsobem ( 5.5 % z ceny pozemku ):";

// Stacks a bold caption and count lines of guidance in a new panel. The array comes in as a
// pointer, so count must not exceed its real length.
TVXPanel* TextPanel(QWidget* parent, TVXComponent* owner, const char* name, const char* const* lines,
                    size_t count) {
    TVXPanel* panel = FramePanel(parent, owner, name);
    auto* stack = new QVBoxLayout(panel);
    stack->setContentsMargins(8, 8, 8, 4);
    stack->setSpacing(2);
    stack->addWidget(FrameLabel(panel, owner, U("Úprava cen okrasných rostlin:"), true));
    for (size_t i = 0; i < count; ++i) {
        TVXLabel* label = FrameLabel(panel, owner, U(lines[i]));
        // The lines are whole sentences, and without wrapping the longest would set the minimum
        // width of the panel.
        label->setWordWrap(true);
        stack->addWidget(label);
    }
    return panel;
}

// The fruit, vineyard and hop-field grids with the surcharge (13 columns) and the ornamental grid
// with the species button before the kind (14).
const TGrowthColumn* HopSurchargeColumns() {
    // A static local is set up once and lives to the end of the program, so the returned pointer
    // stays valid for grids that keep it.
    static const TGrowthColumn columns[13] = {
        {gcKind, "Typ", 190},       {gcText, "Jiny popis", 120}, {gcLabel, "Výměra:", 58},
        {gcNumber, "Mnozstvi", 76}, {gcLabel, "m2", 28},         {gcLabel, "Stáří:", 42},
        {gcWord, "Stari", 42},      {gcLabel, "Srážka:", 54},    {gcPercent, "Srazka", 36},
        {gcLabel, "%", 20},         {gcLabel, "Přirážka:", 64},  {gcPercent, "Prirazka", 36},
        {gcLabel, "%", 20}};
    return columns;
}

// The button column in front moves everything one place to the right compared with the other
// grids: the kind is column 1, the description 2, the quantity label 3, its unit 5 and the
// surcharge 11 to 13. The handlers of VXGrid4 depend on these positions.
const TGrowthColumn* OrnamentalColumns() {
    static const TGrowthColumn columns[14] = {
        {gcLabel, "", 48},           {gcKind, "Typ", 190},       {gcText, "Jiny popis", 120},
        {gcLabel, "Počet:", 58},     {gcAmount, "Mnozstvi", 76}, {gcLabel, "ks", 28},
        {gcLabel, "Stáří:", 42},     {gcWord, "Stari", 42},      {gcLabel, "Srážka:", 54},
        {gcPercent, "Srazka", 36},   {gcLabel, "%", 20},         {gcLabel, "Přirážka:", 64},
        {gcPercent, "Prirazka", 36}, {gcLabel, "%", 20}};
    return columns;
}

// The two texts that surround a quantity, kept as a pair so that caption and unit cannot be chosen
// separately.
struct TLabels {
    const char* Quantity;
    const char* Unit;
};
constexpr TLabels kArea{"Výměra:", "m2"};
constexpr TLabels kLength{"Délka:", "m"};
constexpr TLabels kPieces{"Počet:", "ks"};

// Chooses area, length or pieces for an ornamental kind, with a different division from decree
// code 11 on. Kinds 13 and 22 are lengths and 20 is an area on both sides, but 14 and 15 are areas
// only before code 11, and 25 and 30 to 37 have a measure of their own only from it. Kind 14, for
// example, gives m2 under code 10 and ks under code 11. Kinds not listed are counted in pieces.
TLabels OrnamentalKindLabels(int kind, uint8_t decree) {
    if (VyhlaskaAtLeast(decree, 11)) {
        if (kind == 20 || kind == 25 || (kind >= 30 && kind <= 33)) return kArea;
        if (kind == 13 || kind == 22 || (kind >= 34 && kind <= 37)) return kLength;
        return kPieces;
    }
    if (kind == 14 || kind == 15 || kind == 20) return kArea;
    if (kind == 13 || kind == 22) return kLength;
    return kPieces;
}

// The limit below which a vineyard kind is an area falls from 5 to 3 at code 11, so kinds 3 and 4
// are measured in m2 before it and counted in pieces from it on.
TLabels VineyardKindLabels(int kind, uint8_t decree) {
    return kind < (VyhlaskaAtLeast(decree, 11) ? 3 : 5) ? kArea : kPieces;
}

} // namespace

// Completes the plain layout: the delegated constructor only builds the widgets, and Finish
// attaches the handlers and loads.
TFPorosty3Frame::TFPorosty3Frame(TVXComponent* owner) : TFPorosty3Frame(owner, "FPorosty3Frame", false) {
    Finish();
}

// Does not call Finish, so whoever constructs the frame through it has to do so once its own
// widgets are ready; until then the grids lack the handlers set there.
TFPorosty3Frame::TFPorosty3Frame(TVXComponent* owner, const char* name, bool member4)
    : TFPorostyFrameBase(
          owner, name,
          {tgZatrideni, tgOvocne, tgOkrasne, tgVinice, tgChmelnice, tgLesni, tgMaleLesni, tgPopis}) {
    Build(member4);
}

// Makes a panel with one check box per entry of boxes and stores each new box through its pointer.
// The three lists are read in parallel: the first text and the first item belong to the first box.
TVXPanel* TFPorosty3Frame::NewSimplePanel(TGrowthTab tab, const char* name,
                                          std::initializer_list<TVXCheckBox**> boxes,
                                          std::initializer_list<const char*> texts,
                                          std::initializer_list<const char*> items) {
    TVXPanel* panel = FramePanel(Content(tab), this, name);
    auto* stack = new QVBoxLayout(panel);
    stack->setContentsMargins(8, 4, 8, 4);
    stack->setSpacing(2);
    // Neither iterator is checked against its end, so texts and items must each be at least as
    // long as boxes.
    auto text = texts.begin();
    auto item = items.begin();
    for (TVXCheckBox** box : boxes) {
        auto* b = new TVXCheckBox(panel, this);
        b->setText(U(*text++));
        b->Reference = QString::fromLatin1(*item++);
        // Absolute: a box that draws its text before the square lays out right to left, and a plain
        // left alignment would follow it to the right edge.
        stack->addWidget(b, 0, Qt::AlignLeft | Qt::AlignAbsolute);
        *box = b;
    }
    Stack(tab)->addWidget(panel);
    return panel;
}

// Creates the widgets of either layout. With member4 the growth area gets the extra box
// VXCheckBox9 and the vineyard tab a simplified panel; without it the ornamental tab gets
// VXPanelUpravy and VXGroupBox2. Code that touches these optional widgets has to allow for their
// absence, as InitFrameParams does for the latter two.
void TFPorosty3Frame::Build(bool member4) {
    // The plot and the land price of the simplified valuation.
    VXPanelPozemek = FramePanel(Content(tgZatrideni), this, "VXPanelPozemek");
    auto* plot = new QGridLayout(VXPanelPozemek);
    plot->setContentsMargins(8, 4, 8, 4);
    plot->setHorizontalSpacing(8);
    plot->setVerticalSpacing(3);
    VXLabel16 = FrameLabel(VXPanelPozemek, this, U("Porost je na pozemku:"), true);
    VXLabel16->setObjectName("VXLabel16");
    plot->addWidget(VXLabel16, 0, 0);
    // In this frame VXSelection8 chooses the plot. Its value goes to "ID Pozemku" as a double
    // word, the type in which TakeLandPrice reads it back.
    VXSelection8 = new TVXSelection(VXPanelPozemek, this);
    VXSelection8->setObjectName("VXSelection8");
    VXSelection8->Reference = "ID Pozemku";
    VXSelection8->IntType = TVXSelection::itDWord;
    VXSelection8->AutoEraseData = true;
    VXSelection8->AutoWidth = false;
    VXSelection8->setFixedWidth(360);
    VXSelection8->OnSetParams = [this](TVXSelection* s) { VXSelection8SetParams(s); };
    // A static method, so it is assigned directly and needs no captured frame, unlike the handler
    // above it.
    VXSelection8->OnEraseData = &TFPorosty3Frame::VXSelection8EraseData;
    plot->addWidget(VXSelection8, 0, 1, 1, 3, Qt::AlignLeft);
    VXCheckBox6 = new TVXCheckBox(VXPanelPozemek, this);
    VXCheckBox6->setObjectName("VXCheckBox6");
    VXCheckBox6->setText(U("Automaticky zjišťovat cenu pozemku pro zjednodušený způsob ocenění porostů"));
    VXCheckBox6->Reference = "Is auto cena poz";
    plot->addWidget(VXCheckBox6, 1, 0, 1, 4);
    // Adds one row of label, number field and unit to the plot panel. The two output pointers may
    // be null; they serve the row whose label and unit are hidden later.
    auto edit = [&](int row, const char* label, const char* item, const char* unit, const char* name,
                    TVXLabel** labelOut, TVXLabel** unitOut) {
        TVXLabel* l = FrameLabel(VXPanelPozemek, this, U(label));
        plot->addWidget(l, row, 0);
        auto* e = new TVXDoubleEdit(VXPanelPozemek, this);
        e->setObjectName(name);
        e->Reference = item;
        e->SetDecimalPlaces(2);
        e->allowedNaN = true;
        e->setFixedWidth(120);
        // The plot's price and areas price the growth: none can be negative.
        QString field = U(label);
        // Removes the colon, so "Cena pozemku:" becomes the field name "Cena pozemku". Every label
        // passed here must therefore end in exactly one such character.
        field.chop(1);
        VXRefuseNegative(e, field);
        plot->addWidget(e, row, 1);
        TVXLabel* u = FrameLabel(VXPanelPozemek, this, U(unit));
        plot->addWidget(u, row, 2);
        if (labelOut) *labelOut = l;
        if (unitOut) *unitOut = u;
        return e;
    };
    VXDoubleEdit21 = edit(2, "Cena pozemku:", "Simple cena poz", "Kč", "VXDoubleEdit21", nullptr, nullptr);
    VXDoubleEdit22 =
        edit(3, "Výměra pozemku:", "Simple vymera poz", "m2", "VXDoubleEdit22", nullptr, nullptr);
    // Keeps the label and the unit as well as the field, because VXCheckBox6ChangeData hides all
    // three together.
    VXDoubleEdit23 =
        edit(4, member4 ? "Pokryvná plocha porostů:" : "Skutečná výměra porostu:", "Simple vymera porostu",
             "m2", "VXDoubleEdit23", &VXLabel35, &VXLabel38);
    VXLabel35->setObjectName("VXLabel35");
    VXLabel38->setObjectName("VXLabel38");
    if (member4) {
        VXCheckBox9 = new TVXCheckBox(VXPanelPozemek, this);
        VXCheckBox9->setObjectName("VXCheckBox9");
        VXCheckBox9->setText(U("stejná s výměrou pozemku"));
        VXCheckBox9->Reference = "Auto vymera porostu";
        plot->addWidget(VXCheckBox9, 4, 3);
    }
    plot->setColumnStretch(4, 1);
    // Index 0 puts the plot panel above whatever the tab already holds, while the widgets that
    // follow are appended below.
    Stack(tgZatrideni)->insertWidget(0, VXPanelPozemek);

    FKPFrame1 = new TFKPFrame(this, Content(tgZatrideni));
    FKPFrame1->setObjectName("FKPFrame1");
    Stack(tgZatrideni)->addWidget(FKPFrame1);
    AddPodilFrame();
    const char* const card = "se provádí na kartě:  Ovocné a okrasné dřeviny, vinice a chmelnice";
    // Joins the subject with the shared ending, so row("Ocenění vinic", 3) names the card in the
    // same words as its neighbours. The joined string lives until the lambda returns, which covers
    // the call that uses it.
    auto row = [&](const char* what, int number) {
        const std::string text = std::string(what) + " " + card;
        AddClassRow(text.c_str(), number);
    };
    row("Ocenění ovocných dřevin plantážového typu", 1);
    row("Ocenění ovocných dřevin zahrádkového typu", 7);
    row("Ocenění okrasných dřevin", 2);
    row("Ocenění vinic", 3);
    row("Ocenění chmelnic", 4);
    AddClassRow(member4 ? "Ocenění lesních porostů dle § 35 až § 38 se provádí na kartě:  Lesní porosty"
                        : "Ocenění lesních porostů dle § 33 až 36 se provádí na kartě:  Lesní porosty",
                5);
    AddClassRow(member4 ? "Ocenění lesních porostů dle § 39 se provádí na kartě:  Lesní porosty"
                        : "Ocenění lesních porostů dle § 37 se provádí na kartě:  Lesní porosty",
                6);

    // Fruit.
    OvocneSimplePanel =
        NewSimplePanel(tgOvocne, "OvocneSimplePanel", {&VXCheckBox1, &VXCheckBox2},
                       {member4 ? "Ocenění ovocných dřevin zjednodušeným způsobem ( 3.5 % z ceny pozemku ):"
                                : "Ocenění ovocných dřevin zjednodušeným způsobem ( 1.5 % z ceny pozemku ):",
                        member4 ? kMix4 : kMix3},
                       {"Simple ovocne", "Simple mix"});
    AddCaption(tgOvocne, "Ovocné dřeviny - intenzivní plantážové ovocné sady:");
    // Both fruit grids use the 13 surcharge columns, with the kind in column 0 and the quantity
    // label and unit in columns 2 and 4, as WriteLabels expects.
    VXGrid1 = AddGrid(Content(tgOvocne), Stack(tgOvocne), "VXGrid1", "Ovocne", SurchargeColumns(), 13,
                      "VXSelection1", &VXSelection1);
    Stack(tgOvocne)->addSpacing(8);
    AddCaption(tgOvocne, "Ovocné dřeviny - extenzivní výsadba:");
    VXGrid7 = AddGrid(Content(tgOvocne), Stack(tgOvocne), "VXGrid7", "Ovocne2", SurchargeColumns(), 13,
                      "VXSelection7", &VXSelection7);

    // Ornamental.
    OkrasneSimplePanel =
        NewSimplePanel(tgOkrasne, "OkrasneSimplePanel", {&VXCheckBox3, &VXCheckBox4},
                       {member4 ? "Ocenění okrasných dřevin zjednodušeným způsobem ( 7,5 % z ceny pozemku ):"
                                : "Ocenění okrasných rostlin zjednodušeným způsobem ( 5 % z ceny pozemku ):",
                        member4 ? kMix4b : kMix3},
                       {"Simple okrasne", "Simple mix"});
    AddCaption(tgOkrasne, "Okrasné dřeviny:");
    VXGrid4 = AddGrid(Content(tgOkrasne), Stack(tgOkrasne), "VXGrid4", "Okrasne", OrnamentalColumns(), 14,
                      "VXSelection4", &VXSelection4);
    {
        // Column 0 of the ornamental grid shows this button in its cells; a click arrives in
        // VXGrid4ButtonClicked with its row.
        auto* button = new TVXButton(Content(tgOkrasne), this);
        button->setText(U("Název"));
        MakeGridPattern(VXGrid4, button, button, 0, "", QStringLiteral("VXButton8"));
    }
    // The older guidance and planting group belong to decree codes 8 to 10, and the member4 layout
    // does without them.
    if (!member4) {
        static const char* const upravy[] = {
            "3.1. Stromy v částečném zápoji: až do - 50%",
            "3.2. Stromy v plném zápoji s výrazně deformovaným vzhledem: až do 90 %",
            "3.3. Keře v zapojených, udržovaných výsadbách: až - 50%",
            "3.4. Keře v zapojených, neudržovaných výsadbách: až do - 90%",
            "3.5. Neudržované dřeviny vzniklé přirozeným způsobem: až do - 90%"};
        VXPanelUpravy = TextPanel(Content(tgOkrasne), this, "VXPanelUpravy", upravy, 5);
        Stack(tgOkrasne)->addWidget(VXPanelUpravy);
        VXGroupBox2 =
            KindOfPlanting(Content(tgOkrasne), this, "VXGroupBox2", kOptions540, std::size(kOptions540), 9);
        Stack(tgOkrasne)->addWidget(VXGroupBox2);
    }
    // Built in both layouts; InitFrameParams hides this panel and VXGroupBox1 again for codes 8 to
    // 10.
    VXPanelUpravy2 = TextPanel(Content(tgOkrasne), this, "VXPanelUpravy2", kUpravy2, 9);
    Stack(tgOkrasne)->addWidget(VXPanelUpravy2);
    VXGroupBox1 =
        KindOfPlanting(Content(tgOkrasne), this, "VXGroupBox1", kOptions617, std::size(kOptions617), 1);
    Stack(tgOkrasne)->addWidget(VXGroupBox1);

    // Vineyards and hop fields.
    if (member4)
        VinniceSimplePanel = NewSimplePanel(
            tgVinice, "VinniceSimplePanel", {&VXCheckBox7, &VXCheckBox8},
            {"Ocenění ostatní vinné révy dle části 4 přílohy č. 35 zjednodušeným způsobem ( 3.5 % z ceny "
             "pozemku ):",
             kMix4},
            {"Simple ovocne", "Simple mix"});
    AddCaption(tgVinice, "Vinice:");
    VXGrid2 = AddGrid(Content(tgVinice), Stack(tgVinice), "VXGrid2", "Vinice", SurchargeColumns(), 13,
                      "VXSelection2", &VXSelection2);
    AddCaption(tgChmelnice, "Chmelnice:");
    VXGrid3 = AddGrid(Content(tgChmelnice), Stack(tgChmelnice), "VXGrid3", "Chmelnice", HopSurchargeColumns(),
                      13, "VXSelection3", &VXSelection3);

    // Forests: the simplified sheet heads the forest tab.
    LesSimplePanel = FramePanel(Content(tgLesni), this, "LesSimplePanel");
    {
        auto* stack = new QVBoxLayout(LesSimplePanel);
        stack->setContentsMargins(8, 4, 8, 4);
        stack->setSpacing(2);
        VXCheckBox5 = new TVXCheckBox(LesSimplePanel, this);
        VXCheckBox5->setText(U("Ocenění lesních porostů zjednodušeným způsobem:"));
        VXCheckBox5->Reference = "Simple les";
        stack->addWidget(VXCheckBox5, 0, Qt::AlignLeft | Qt::AlignAbsolute);
        // The sheet is created before the handlers below, since VXCheckBox5ChangeData shows or
        // hides it without a null check.
        VXSheet1 = MakeSimpleForestSheet(LesSimplePanel, this, member4);
        stack->addWidget(SheetWidget(VXSheet1), 0, Qt::AlignLeft);
    }
    Stack(tgLesni)->addWidget(LesSimplePanel);
    BuildForestTabs(member4 ? "Lesní porosty dle § 35 - § 38:" : "Lesní porosty dle § 33 - § 36:",
                    member4 ? "Lesní porosty dle § 39:" : "Lesní porosty dle § 37:");
    BuildDescription();

    const std::pair<TVXCheckBox*, const char*> names[] = {
        {VXCheckBox1, "VXCheckBox1"}, {VXCheckBox2, "VXCheckBox2"}, {VXCheckBox3, "VXCheckBox3"},
        {VXCheckBox4, "VXCheckBox4"}, {VXCheckBox5, "VXCheckBox5"}, {VXCheckBox7, "VXCheckBox7"},
        {VXCheckBox8, "VXCheckBox8"}};
    // VXCheckBox7 and VXCheckBox8 are made with member4 only, which is why a null box is passed
    // over.
    for (const auto& [box, n] : names)
        if (box) box->setObjectName(n);
    // The boxes get their handlers during Build, ahead of LoadFrame in Finish, so boxes 5 and 6
    // can set the visibility of their dependent widgets while the record loads.
    VXCheckBox1->OnChangeData = [this](TVXCheckBox* s, bool st, bool l) { VXCheckBox1ChangeData(s, st, l); };
    VXCheckBox2->OnChangeData = [this](TVXCheckBox* s, bool st, bool l) { VXCheckBox2ChangeData(s, st, l); };
    VXCheckBox3->OnChangeData = [this](TVXCheckBox* s, bool st, bool l) { VXCheckBox3ChangeData(s, st, l); };
    VXCheckBox4->OnChangeData = [this](TVXCheckBox* s, bool st, bool l) { VXCheckBox4ChangeData(s, st, l); };
    VXCheckBox5->OnChangeData = [this](TVXCheckBox* s, bool st, bool l) { VXCheckBox5ChangeData(s, st, l); };
    VXCheckBox6->OnChangeData = [this](TVXCheckBox* s, bool st, bool l) { VXCheckBox6ChangeData(s, st, l); };
    OnSheetChanged(VXSheet1, [this](int32_t line, int32_t col) { VXSheet1DataChanged(VXSheet1, line, col); });
    VXSelection7->OnSetParams = [this](TVXSelection* s) { VXSelection7SetParams(s); };
}

// Attaches the grid handlers and then loads. The order matters: each event holds one handler, so
// the common ones must come first to be replaced, and loading comes last so that the grids are
// filled through the handlers set here.
void TFPorosty3Frame::Finish() {
    SetCommonHandlers();

    // The member's own grid handlers in place of the common ones.
    for (TVXGrid* g : {VXGrid1, VXGrid7}) {
        g->OnDataChanged = [this](TVXGrid* s, int32_t c, int32_t r) { VXOvocneGridDataChanged(s, c, r); };
        g->OnEnableCell = [this](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
            VXOvocneGridEnableCell(s, c, r, st);
        };
    }
    // The decree is read again before the rows are written, because LabelCell takes the units from
    // Vyhlaska and a stale value would label the rows by the wrong decree. Grids 2, 3 and 4 do the
    // same, and VXGrid7GetData does it inside.
    VXGrid1->OnGetData = [this](TVXGrid* s, bool& h) {
        RefreshVyhlaska();
        VXGrid1GetData(s, h);
    };
    VXGrid7->OnGetData = [this](TVXGrid* s, bool& h) { VXGrid7GetData(s, h); };
    VXGrid2->OnGetData = [this](TVXGrid* s, bool& h) {
        RefreshVyhlaska();
        VXGrid2GetData(s, h);
    };
    VXGrid3->OnGetData = [this](TVXGrid* s, bool& h) {
        RefreshVyhlaska();
        VXGrid3GetData(s, h);
    };
    VXGrid4->OnGetData = [this](TVXGrid* s, bool& h) {
        RefreshVyhlaska();
        VXGrid4GetData(s, h);
    };
    VXGrid2->OnDataChanged = [this](TVXGrid* s, int32_t c, int32_t r) { VXGrid2DataChanged(s, c, r); };
    VXGrid2->OnEnableCell = [this](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
        VXGrid2EnableCell(s, c, r, st);
    };
    VXGrid3->OnEnableCell = [this](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
        VXGrid3EnableCell(s, c, r, st);
    };
    VXGrid4->OnEnableCell = [this](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
        VXGrid4EnableCell(s, c, r, st);
    };
    VXGrid4->OnDataChanged = [this](TVXGrid* s, int32_t c, int32_t r) { VXGrid4DataChanged(s, c, r); };
    VXGrid4->OnButtonClicked = [this](TVXGrid* s, int32_t c, int32_t r) { VXGrid4ButtonClicked(s, c, r); };
    // The two forest grids have separate change handlers, as each writes to its own grid and
    // record.
    VXGrid5->OnDataChanged = [this](TVXGrid* s, int32_t c, int32_t r) { VXGrid5DataChanged(s, c, r); };
    VXGrid6->OnDataChanged = [this](TVXGrid* s, int32_t c, int32_t r) { VXGrid6DataChanged(s, c, r); };
    VXGrid5->OnEnableCell = [this](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
        VXGridLesEnableCell(s, c, r, st);
    };
    VXGrid6->OnEnableCell = [this](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
        VXGrid6EnableCell(s, c, r, st);
    };
    LoadFrame();
}

// Shows the parts that belong to the decree. Vyhlaska keeps the whole byte, while the branches
// compare its low seven bits. For a code outside 8 to 12 neither branch runs and the panels stay
// as Build left them.
void TFPorosty3Frame::InitFrameParams(uint8_t) {
    Vyhlaska = static_cast<uint8_t>(FrameVyhlaska());
    const int code = Vyhlaska & 0x7F;
    // Codes 8 to 10 have no simplified valuation, so its three panels go, together with the
    // guidance and the planting group meant for codes 11 and 12.
    if (code >= 8 && code <= 10) {
        OvocneSimplePanel->hide();
        OkrasneSimplePanel->hide();
        LesSimplePanel->hide();
        if (code == 8)
            FKPFrame1->InitFrameParams(0, 2);
        else
            FKPFrame1->SetMode(0, 0, 0);
        VXPanelUpravy2->hide();
        VXGroupBox1->hide();
    } else if (code == 11 || code == 12) {
        // Moves each simplified panel to the top of its tab. removeWidget takes the panel out of
        // the layout without deleting it, so the same widget can be inserted again at index 0.
        for (auto [panel, tab] :
             {std::pair{OvocneSimplePanel, tgOvocne}, std::pair{OkrasneSimplePanel, tgOkrasne},
              std::pair{LesSimplePanel, tgLesni}}) {
            panel->show();
            Stack(tab)->removeWidget(panel);
            Stack(tab)->insertWidget(0, panel);
        }
        FKPFrame1->SetMode(0, 0, 0);
        // Both pointers are tested because the member4 layout does not create these widgets.
        if (VXPanelUpravy) VXPanelUpravy->hide();
        if (VXGroupBox2) VXGroupBox2->hide();
    }
    InitCommon(false);
}

// Asks for the decree that applies to this control now, so a change made after InitFrameParams
// reaches the labels and the cell states at the next refresh.
void TFPorosty3Frame::RefreshVyhlaska() {
    Vyhlaska = static_cast<uint8_t>(GetControlVyhlaska(this));
}

// Passes the result of FrameVyhlaska to the fruit tables and not the member Vyhlaska, so it does
// not depend on an earlier refresh.
TGrowthKinds TFPorosty3Frame::KindTable(TVXGrid* grid) const {
    TGrowthKinds kinds;
    if (grid == VXGrid1)
        kinds.Owned = OvocneSadyItems(FrameVyhlaska());
    else if (grid == VXGrid7)
        kinds.Owned = OvocneDrevinyItems(FrameVyhlaska());
    else
        return TFPorostyFrameBase::KindTable(grid);
    return kinds;
}

// Gives the caption or unit around the quantity by kind; other label columns and the whole
// hop-field grid are left to the base. With kind 20, VXGrid4 answers "Výměra:" for column 3 and
// "m2" for column 5.
QString TFPorosty3Frame::LabelCell(TVXGrid* grid, int32_t col, TVXDataObject* entry) const {
    const bool quantity = grid == VXGrid4 ? col == 3 || col == 5 : col == 2 || col == 4;
    if (!quantity || grid == VXGrid3) return TFPorostyFrameBase::LabelCell(grid, col, entry);
    TLabels labels = kPieces;
    // A row without a record gets -1, which no byte can equal, so it matches no kind. Its defaults
    // are pieces in the fruit and ornamental grids and an area in the vineyard grid.
    const int kind = entry ? entry->GetByte("Typ") : -1;
    if (grid == VXGrid7) {
        // Two kinds of the extensive grid are measured in m2 under the caption "Množství:", a pair
        // that none of the three constants offers.
        if (kind == 55 || kind == 56) labels = {"Množství:", "m2"};
    } else if (grid == VXGrid2) {
        labels = entry ? VineyardKindLabels(kind, Vyhlaska) : kArea;
    } else if (grid == VXGrid4) {
        if (entry) labels = OrnamentalKindLabels(kind, Vyhlaska);
    }
    const bool first = grid == VXGrid4 ? col == 3 : col == 2;
    return U(first ? labels.Quantity : labels.Unit);
}

// Rewrites caption and unit of one row after its kind has changed. The unit lies two columns after
// the caption because the quantity stands between them: columns 2 and 4, or 3 and 5 in VXGrid4. A
// row without a record is left as it is.
void TFPorosty3Frame::WriteLabels(TVXGrid* grid, int32_t row) {
    TVXDataObject* e = Entry(grid, row);
    if (!e) return;
    const int32_t first = grid == VXGrid4 ? 3 : 2;
    grid->SetCell(first, row, LabelCell(grid, first, e));
    grid->SetCell(first + 2, row, LabelCell(grid, first + 2, e));
}

// Serves both fruit grids, so it needs the sender; the decree is refreshed before the shared code
// looks at the new kind.
void TFPorosty3Frame::VXOvocneGridDataChanged(TVXGrid* sender, int32_t col, int32_t row) {
    if (!sender) return;
    RefreshVyhlaska();
    FruitKindChanged(sender, col, row);
}

void TFPorosty3Frame::VXOvocneGridEnableCell(TVXGrid* sender, int32_t col, int32_t, uint8_t& state) {
    state = CellState(sender, col);
}

void TFPorosty3Frame::VXGrid2DataChanged(TVXGrid*, int32_t col, int32_t row) {
    // Column 0 holds the kind, the one value on which the caption and unit depend. Changing kind 2
    // to 3 under code 11 turns m2 into ks.
    if (col != 0) return;
    RefreshVyhlaska();
    WriteLabels(VXGrid2, row);
}

void TFPorosty3Frame::VXGrid2EnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    state = CellState(VXGrid2, col);
}

// Vyhlaska is used as last refreshed by the fill or change handlers; the query itself does not
// look up the decree.
void TFPorosty3Frame::VXGrid3EnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    state = CellState(VXGrid3, col);
    // The hop-field surcharge exists from 617/2006; before it the cells are not drawn.
    if (col >= 10 && !VyhlaskaAtLeast(Vyhlaska, 11)) state = 2;
}

void TFPorosty3Frame::VXGrid4EnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    // OrnamentalColumns declares column 0 as a label, but it holds the species button, so its
    // state is set to open here without asking CellState.
    state = col == 0 ? 0 : CellState(VXGrid4, col);
    // The surcharge begins at column 11, one later than in the hop-field grid, because of the
    // button column; state 2 leaves its three cells undrawn before code 11.
    if (col >= 11 && !VyhlaskaAtLeast(Vyhlaska, 11)) state = 2;
}

void TFPorosty3Frame::VXGrid4DataChanged(TVXGrid*, int32_t col, int32_t row) {
    RefreshVyhlaska();
    if (col == 1) {
        WriteLabels(VXGrid4, row);
    } else if (col == 2) {
        TVXDataObject* e = Entry(VXGrid4, row);
        if (!e) return;
        // A typed description gives the labels by the kind alone.
        const uint8_t kind = e->GetByte("Typ");
        const TLabels labels = kind == 13 ? kLength : kind == 14 || kind == 15 ? kArea : kPieces;
        VXGrid4->SetCell(3, row, U(labels.Quantity));
        VXGrid4->SetCell(5, row, U(labels.Unit));
    }
}

// Lets the user pick a species from a dialog and writes its name and category to the row's record
// and cells. The table is held by reference and not copied, Druhy if it is set and otherwise the
// table of the current decree, and the same one fills the dialog and translates its result.
void TFPorosty3Frame::VXGrid4ButtonClicked(TVXGrid*, int32_t, int32_t row) {
    RefreshVyhlaska();
    const TDecreeTable<TOkrasnyDruhRow>& table = Druhy ? *Druhy : OkrasneDruhy(Vyhlaska);
    int result = TFOkrasne::NoChoice;
    {
        // The inner block ends the dialog's life before the record and the grid are changed; only
        // the number survives it.
        TFOkrasne list(this);
        list.FillList(table, Vyhlaska);
        result = list.ShowModal();
    }
    // Rows are reported from FirstRow upwards, so a smaller result names no row and leaves
    // everything unchanged. FirstRow itself becomes index 0 in the lookup below.
    if (result < TFOkrasne::FirstRow) return;
    // A result beyond the table (another dialog's, or a table replaced meanwhile) chooses nothing.
    const TOkrasnyDruhRow* species = OkrasnyDruh(table, result - TFOkrasne::FirstRow);
    TVXDataObject* e = Entry(VXGrid4, row);
    if (!species || !e) return;
    // The name follows the column by which the list is sorted: 1 gives the Latin name, anything
    // else the Czech one. A species without that name stores an empty description.
    const char* name = OkrasneSortColumn() == 1 ? species->Latin : species->Czech;
    e->SetString("Jiny popis", TVXString(name ? name : ""));
    // The cell is filled from what the record returns, so grid and record show the same text.
    VXGrid4->SetCell(2, row, VXToQString(e->GetString("Jiny popis")));
    // The category has to be in the record before WriteLabels runs at the end, since the units are
    // chosen from "Typ".
    e->SetByte("Typ", species->Category);
    // Kept in a named local because category points to one of its items until the text has been
    // made.
    const TSelItems categories = OkrasneItems(Vyhlaska);
    const SelItem* category = FindSelItem(species->Category, categories.Items());
    QString text;
    // The short text is preferred and the caption stands in for it. A category missing from the
    // list leaves the kind cell empty, although its number has been stored.
    if (category) {
        const char* t = category->shortText ? category->shortText : category->caption;
        if (t) text = VXToQString(TVXString(t));
    }
    VXGrid4->SetCell(1, row, text);
    WriteLabels(VXGrid4, row);
}

// Copies the name of the chosen forest species to the record and to column 1, replacing what was
// there. An unknown kind or one without a caption leaves the name alone, as does a change in any
// other column.
void TFPorosty3Frame::VXGrid5DataChanged(TVXGrid* sender, int32_t col, int32_t row) {
    (void)sender;
    if (col != 0) return;
    TVXDataObject* e = Entry(VXGrid5, row);
    if (!e) return;
    const SelItem* s = FindSelItem(e->GetByte("Typ"), LesniDreviny());
    if (s && s->caption) {
        e->SetString("Jmeno", TVXString(s->caption));
        VXGrid5->SetCell(1, row, VXToQString(TVXString(s->caption)));
    }
}

// The counterpart for VXGrid6, with the same species table but its own list; a change in how names
// are copied has to be made in both methods.
void TFPorosty3Frame::VXGrid6DataChanged(TVXGrid* sender, int32_t col, int32_t row) {
    (void)sender;
    if (col != 0) return;
    TVXDataObject* e = Entry(VXGrid6, row);
    if (!e) return;
    const SelItem* s = FindSelItem(e->GetByte("Typ"), LesniDreviny());
    if (s && s->caption) {
        e->SetString("Jmeno", TVXString(s->caption));
        VXGrid6->SetCell(1, row, VXToQString(TVXString(s->caption)));
    }
}

// Serves VXGrid5 and asks for that grid by name, while VXGrid6 has a handler of its own below.
void TFPorosty3Frame::VXGridLesEnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    state = CellState(VXGrid5, col);
}

void TFPorosty3Frame::VXGrid6EnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    state = CellState(VXGrid6, col);
}

// Refreshes the decree itself, where the other grids do it in the handlers attached by Finish.
void TFPorosty3Frame::VXGrid7GetData(TVXGrid*, bool& handled) {
    RefreshVyhlaska();
    handled = true;
    FillGrid(VXGrid7);
}

void TFPorosty3Frame::VXSelection7SetParams(TVXSelection* sender) {
    GiveKinds(sender, VXGrid7);
}

// The plot choice uses the inherited handlers of VXSelection9 for filling and erasing. The two
// must stay a pair, so that the table made by the one is released by the matching other.
void TFPorosty3Frame::VXSelection8SetParams(TVXSelection* sender) {
    VXSelection9SetParams(sender);
}

void TFPorosty3Frame::VXSelection8EraseData(TVXSelection* sender, SelItem* table) {
    VXSelection9EraseData(sender, table);
}

// Writes a flag straight to the record. The box on screen does not follow by itself, so Refill has
// to come after it.
void TFPorosty3Frame::SetItem(const char* item, bool value) {
    if (DataObject) DataObject->SetBool(item, value);
}

// Boxes 2 and 4 refill each other, so an active handler could answer one refill with another. A
// null box is ignored.
void TFPorosty3Frame::Refill(TVXCheckBox* box) {
    if (!box) return;
    // The box shows the record again without reporting it as a change of its own.
    auto handler = std::move(box->OnChangeData);
    // A moved-from function object may still hold something, so it is emptied explicitly before
    // GetData runs.
    box->OnChangeData = nullptr;
    box->GetData();
    box->OnChangeData = std::move(handler);
}

// Ticking the simplified fruit box switches off the ornamental and the mixed way. If "Simple mix"
// was on, it becomes false in the record, and boxes 2 and 4 lose their ticks when they read it
// again. Clearing the box changes no other item, so all ways may be off at once.
void TFPorosty3Frame::VXCheckBox1ChangeData(TVXCheckBox*, bool state, bool onLoad) {
    if (onLoad || !state) return;
    SetItem("Simple okrasne", false);
    SetItem("Simple mix", false);
    for (TVXCheckBox* b : {VXCheckBox3, VXCheckBox2, VXCheckBox4})
        Refill(b);
}

// The mirror of VXCheckBox1ChangeData: the ornamental way excludes the fruit and the mixed one.
// The items must be cleared before the refills, which would otherwise read the old values back.
void TFPorosty3Frame::VXCheckBox3ChangeData(TVXCheckBox*, bool state, bool onLoad) {
    if (onLoad || !state) return;
    SetItem("Simple ovocne", false);
    SetItem("Simple mix", false);
    for (TVXCheckBox* b : {VXCheckBox1, VXCheckBox2, VXCheckBox4})
        Refill(b);
}

void TFPorosty3Frame::VXCheckBox2ChangeData(TVXCheckBox*, bool state, bool onLoad) {
    if (onLoad) return;
    // VXCheckBox2 and VXCheckBox4 show the same item, "Simple mix", on two tabs. The twin must
    // follow ticking and clearing alike, so this stands before the test of state.
    Refill(VXCheckBox4);
    if (!state) return;
    SetItem("Simple ovocne", false);
    SetItem("Simple okrasne", false);
    Refill(VXCheckBox1);
    Refill(VXCheckBox3);
}

void TFPorosty3Frame::VXCheckBox4ChangeData(TVXCheckBox*, bool state, bool onLoad) {
    if (onLoad) return;
    // The same pairing from the ornamental tab: box 2 follows box 4 in both directions, and the
    // single ways are cleared on ticking alone.
    Refill(VXCheckBox2);
    if (!state) return;
    SetItem("Simple ovocne", false);
    SetItem("Simple okrasne", false);
    Refill(VXCheckBox1);
    Refill(VXCheckBox3);
}

void TFPorosty3Frame::VXCheckBox5ChangeData(TVXCheckBox*, bool state, bool) {
    // Runs during loading too, so the sheet matches the record from the start.
    SheetWidget(VXSheet1)->setVisible(state);
}

// Fetches price and area of the chosen plot and puts them in the fields; growthArea also copies
// the plot's area to the growth's area. A plot of 800 m2 thus gives 800 in both area fields.
void TFPorosty3Frame::TakeLandPrice(bool growthArea) {
    TVXReview* review = GetControlReview(this);
    // If the control yields no review, the object held by the owner window is tried.
    if (!review)
        if (auto* holder = dynamic_cast<IObjectHoldingWindow*>(Owner()))
            if (TVXObject* o = holder->HeldObject()) review = o->Review;
    double area = 0;
    const uint32_t plot = DataObject ? DataObject->GetDword("ID Pozemku") : 0;
    // The lookup returns the price and hands the area back through its last argument. Without a
    // review both are 0, and those zeros are still written to the fields.
    double price = review ? GetCenaPozemkuForPorosty(review, plot, area) : 0.0;
    VXDoubleEdit21->SetData(&price, soNormalSet);
    VXDoubleEdit22->SetData(&area, soNormalSet);
    if (growthArea) VXDoubleEdit23->SetData(&area, soNormalSet);
}

// With the automatic price on, the user cannot edit price and plot area, and the growth area
// disappears with its label and unit because it is taken from the plot. Switching it off opens the
// fields again and keeps the values last fetched. Loading is not excluded, so a record with the
// box ticked gets fresh values when it is shown.
void TFPorosty3Frame::VXCheckBox6ChangeData(TVXCheckBox*, bool state, bool) {
    VXDoubleEdit21->setEnabled(!state);
    VXDoubleEdit22->setEnabled(!state);
    VXLabel35->setVisible(!state);
    VXDoubleEdit23->setVisible(!state);
    VXLabel38->setVisible(!state);
    if (state) TakeLandPrice(true);
}

void TFPorosty3Frame::VXSheet1DataChanged(TVXSheet*, int32_t line, int32_t col) {
    // Only an edit in column 12 starts the price lookup; the other columns leave the unit price as
    // it is.
    if (col != 12 || !DataObject) return;
    TVXList* list = DataObject->GetList("Lesni simple");
    // The line is checked against both ends of the list before it is narrowed to 16 bits, so a
    // line without a record ends the method quietly.
    TVXDataObject* e =
        line >= 0 && line < ListCount(list) ? ListRecord(list, static_cast<uint16_t>(line)) : nullptr;
    if (!e) return;
    // The lookup starts from the stored price and works on a local copy. A returned message means
    // failure: it is shown, and the record keeps its old price.
    double price = e->GetDouble("Jedn cena");
    if (const char* message = GetCenaSLT(e->GetString("SLT"), price, FrameVyhlaska())) {
        VXMessageBox(TVXString(message), Utf8ToVX("Upozornění"), MB_OK | MB_ICONWARNING);
        return;
    }
    e->SetDouble("Jedn cena", price);
    // The price went into the record and not through the sheet, so the sheet has to be told to
    // draw that cell again.
    RepaintSheetCell(VXSheet1, 14, line);
}
