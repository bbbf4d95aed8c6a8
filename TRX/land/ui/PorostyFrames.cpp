/*
 * Builds the tabs, grids and plot choice that the growth frames share, and fills the grids from
 * the record's lists. An array of TGrowthColumn describes each grid: AddGrid makes widths, labels
 * and cell editors from it and files it in layouts_, where FillGrid, LabelCell and CellState look
 * it up again by grid. KindTable supplies both the choices in a kind cell and the captions
 * FillGrid shows, so the two agree. The grids and panels have to exist before FinishFrame, which
 * sets the handlers and then loads. The deductions on the forest tab are built only when that tab
 * is first opened.
 */
#include "PorostyFrames.h"

#include "AdjustmentFrames.h"
#include "ConstructionShares.h"
#include "ControlVyhlaska.h"
#include "ForestTables.h"
#include "FrameParts.h"
#include "LandTables.h"
#include "Object.h"
#include "ObjectWindows.h"
#include "PorostyCalc.h"
#include "PozemkyFrames.h"
#include "TextEditorFrame.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXDynamicPanel.h"
#include "VXForm.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"
#include "WindowHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

constexpr uint16_t kGrowthContext = 19;
// The highest value of each type marks an entry that was not given, which leaves 0 free as a real
// age or deduction. FillGrid shows such an entry as a blank cell.
constexpr uint16_t kWordNotGiven = 0xFFFF;
constexpr uint8_t kByteNotGiven = 0xFF;

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

const char* TabCaption(TGrowthTab tab) {
    switch (tab) {
    case tgZatrideni:
        return "Zatřídění";
    case tgOvocne:
        return "Ovocné dřeviny";
    case tgOkrasne:
        return "Okrasné rostliny";
    case tgVinice:
        return "Vinice";
    case tgChmelnice:
        return "Chmelnice";
    case tgLesni:
        return "Lesní porosty";
    case tgMaleLesni:
        return "Malé lesní porosty";
    case tgPopis:
        return "Popis";
    }
    // Without a default label a compiler can warn when a tab is added to the enum but gets no
    // caption here; the return covers values outside the enum.
    return "";
}

// A table that a choice owns: it lives as a child of the choice (an editor the grid made from a
// pattern included) until the choice lets it go or is destroyed.
class TOwnedKinds : public QObject {
public:
    TOwnedKinds(QObject* parent, TSelItems items) : QObject(parent), Items(std::move(items)) {}
    TSelItems Items;
};

// Finds the holder by the address of its table. A table that no holder of this choice owns, such
// as a shared one, matches nothing and is left alone.
void ReleaseOwned(TVXSelection* sender, SelItem* table) {
    if (!sender || !table) return;
    // Not a QObject subclass of its own (no meta-object): findChildren would take every child for one.
    for (QObject* child : sender->children())
        if (auto* k = dynamic_cast<TOwnedKinds*>(child); k && k->Items.Items() == table) {
            // Deleting a child changes the very list the loop walks, so the method must return
            // straight after it.
            delete k;
            return;
        }
}

void GiveOwned(TVXSelection* sender, TSelItems items) {
    // An empty table changes nothing: the choice keeps what it had before.
    if (!sender || !items) return;
    sender->AutoEraseData = true;
    // A handler already set stays, as on the plot choice, whose own one leads to ReleaseOwned as
    // well.
    if (!sender->OnEraseData) sender->OnEraseData = &ReleaseOwned;
    // The pointer for the choice is taken from the holder after the move, since the holder is what
    // keeps the array alive from here on.
    auto* kept = new TOwnedKinds(sender, std::move(items));
    sender->SetParams(const_cast<SelItem*>(kept->Items.Items()));
}

} // namespace

TVXGroupBox* KindOfPlanting(QWidget* parent, TVXComponent* owner, const char* name,
                            const TPlantingOption* options, size_t count, int first) {
    auto* box = new TVXGroupBox(parent, owner);
    box->setObjectName(name);
    box->setTitle(U("Druh výsadby okrasných rostlin:"));
    box->Reference = "Druh okr";
    box->IntType = TVXGroupBox::itByte;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(2);
    for (size_t i = 0; i < count; ++i) {
        auto* b = new TVXRadioButton(box, owner);
        // Name and stored value are independent: with first = 3 the second option is called
        // VXRadioButton4, while the record gets whatever options[1].Value says. Reordering the
        // options therefore changes the names but not the meaning of stored records.
        b->setObjectName(QStringLiteral("VXRadioButton%1").arg(first + static_cast<int>(i)));
        b->Index = options[i].Value;
        b->SetText(U(options[i].Text));
        column->addWidget(b);
    }
    return box;
}

// In these arrays the text of a gcLabel entry is the caption on screen, while in the other entries
// it is the record's item name and must be spelled exactly as stored. Positions matter too:
// FruitKindChanged writes to columns 2, 4 and 11, here the quantity label, the unit and the
// minimum price. The returned pointer carries no length, so the caller has to pass 13 along with
// it.
const TGrowthColumn* FruitColumns() {
    static const TGrowthColumn columns[13] = {
        {gcKind, "Typ", 190},       {gcText, "Jiny popis", 120}, {gcLabel, "Počet:", 58},
        {gcAmount, "Mnozstvi", 76}, {gcLabel, "ks", 28},         {gcLabel, "Stáří:", 42},
        {gcWord, "Stari", 42},      {gcLabel, "Srážka:", 54},    {gcPercent, "Srazka", 36},
        {gcLabel, "%", 20},         {gcLabel, "Min. cena:", 70}, {gcPrice, "Min cena", 64},
        {gcLabel, "Kč", 24}};
    return columns;
}

// The same ten columns that open the fruit layout, except that the quantity is gcNumber, whose
// editor is not set to two decimals. The length to pass is 10.
const TGrowthColumn* PieceColumns() {
    static const TGrowthColumn columns[10] = {{gcKind, "Typ", 190},      {gcText, "Jiny popis", 120},
                                              {gcLabel, "Počet:", 58},   {gcNumber, "Mnozstvi", 76},
                                              {gcLabel, "ks", 28},       {gcLabel, "Stáří:", 42},
                                              {gcWord, "Stari", 42},     {gcLabel, "Srážka:", 54},
                                              {gcPercent, "Srazka", 36}, {gcLabel, "%", 20}};
    return columns;
}

// The piece layout with a surcharge added. Column 11 is a percentage here, not the price it is in
// the fruit layout, so code that addresses columns by number has to know which layout a grid has.
// The length to pass is 13.
const TGrowthColumn* SurchargeColumns() {
    static const TGrowthColumn columns[13] = {
        {gcKind, "Typ", 190},       {gcText, "Jiny popis", 120}, {gcLabel, "Počet:", 58},
        {gcNumber, "Mnozstvi", 76}, {gcLabel, "ks", 28},         {gcLabel, "Stáří:", 42},
        {gcWord, "Stari", 42},      {gcLabel, "Srážka:", 54},    {gcPercent, "Srazka", 36},
        {gcLabel, "%", 20},         {gcLabel, "Přirážka:", 64},  {gcPercent, "Prirazka", 36},
        {gcLabel, "%", 20}};
    return columns;
}

// The quantity is an area here, so its label and unit differ from the piece layout; the positions
// and item names are the same. The length to pass is 10.
const TGrowthColumn* HopColumns() {
    static const TGrowthColumn columns[10] = {{gcKind, "Typ", 190},      {gcText, "Jiny popis", 120},
                                              {gcLabel, "Výměra:", 58},  {gcNumber, "Mnozstvi", 76},
                                              {gcLabel, "m2", 28},       {gcLabel, "Stáří:", 42},
                                              {gcWord, "Stari", 42},     {gcLabel, "Srážka:", 54},
                                              {gcPercent, "Srazka", 36}, {gcLabel, "%", 20}};
    return columns;
}

TFPorostyFrameBase::TFPorostyFrameBase(TVXComponent* owner, const char* name,
                                       std::initializer_list<TGrowthTab> tabs)
    : TVXMainFrame(owner) {
    setObjectName(name);
    // Bound first, so that the sub-frames made below find their records.
    Loaded();
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    VXPageControl1 = new TVXPageControl(this, this);
    VXPageControl1->setObjectName("VXPageControl1");
    top->addWidget(VXPageControl1);
    int number = 0;
    for (TGrowthTab tab : tabs) {
        // The skipped tab uses up no number either, so the scroll boxes are numbered without a
        // gap.
        if (tab == tgPopis) continue; // the description editor is made last, in its place
        auto* box = new TVXScrollBox(this, VXPageControl1);
        box->setObjectName(QStringLiteral("VXScrollBox%1").arg(++number));
        box->setWidgetResizable(true);
        VXPageControl1->AddPage(box, U(TabCaption(tab)));
        auto* stack = new QVBoxLayout(box->Content());
        stack->setSizeConstraint(QLayout::SetMinimumSize);
        stack->setContentsMargins(4, 4, 4, 4);
        stack->setSpacing(2);
        pages_[tab] = box;
    }
    // Set after the pages are added, so that adding them cannot call the handler while the frame
    // is half built.
    VXPageControl1->OnChange = [this](TVXPageControl* s) { VXPageControl1Change(s); };
}

// The decree is looked up at each call and not kept here, so tables and labels made later use the
// decree valid at that time.
VyhlaskaCode TFPorostyFrameBase::FrameVyhlaska() const {
    return GetControlVyhlaska(this);
}

// The description page is not in pages_ because it has no scroll box. A tab that the frame was not
// built with gives null, which Jump takes as nothing to open.
QWidget* TFPorostyFrameBase::TabPage(TGrowthTab tab) const {
    if (tab == tgPopis) return FTextEditorFrame1;
    const auto it = pages_.find(tab);
    return it == pages_.end() ? nullptr : it->second;
}

// The tab must be one that the constructor made a scroll box for. The cast is unchecked, so
// tgPopis or a tab left out of the list must not be passed; the same holds for Stack and
// AddCaption, which go through here.
QWidget* TFPorostyFrameBase::Content(TGrowthTab tab) const {
    auto* box = static_cast<TVXScrollBox*>(TabPage(tab));
    return box->Content();
}

QVBoxLayout* TFPorostyFrameBase::Stack(TGrowthTab tab) const {
    // The cast holds because the constructor gives the content of each scroll box a QVBoxLayout.
    return static_cast<QVBoxLayout*>(Content(tab)->layout());
}

TVXLabel* TFPorostyFrameBase::AddCaption(TGrowthTab tab, const char* text, const char* name) {
    TVXLabel* label = FrameLabel(Content(tab), this, U(text), true);
    if (name) label->setObjectName(name);
    Stack(tab)->addWidget(label);
    return label;
}

// Goes over the columns three times: for the widths, for the fixed labels and for the cell
// editors. The editors are patterns tied to a column and a record item. Where kind is given, the
// caller gets the choice back through it and can then set its OnSetParams.
TVXGrid* TFPorostyFrameBase::AddGrid(QWidget* parent, QVBoxLayout* stack, const char* name, const char* list,
                                     const TGrowthColumn* columns, int32_t count, const char* kindName,
                                     TVXSelection** kind) {
    std::vector<int32_t> widths;
    for (int32_t c = 0; c < count; ++c)
        widths.push_back(columns[c].Width);
    TVXGrid* grid = MakeLineGrid(parent, this, name, list, widths.data(), count);
    // Only the pointer is kept, so the array must live as long as the grid; the layouts in this
    // file are static for that reason.
    layouts_[grid] = {columns, count};
    // Label columns carry their text, so that a line the grid adds has its labels at once.
    QStringList labels = grid->ColControls;
    for (int32_t c = 0; c < count; ++c)
        if (columns[c].Cell == gcLabel) labels[c] = QLatin1Char('*') + U(columns[c].Text);
    grid->ColControls = labels;
    const QString prefix = QString::fromLatin1(name);
    QString caption; // the label before the cell names its field
    for (int32_t c = 0; c < count; ++c) {
        const TGrowthColumn& col = columns[c];
        if (col.Cell == gcLabel) {
            caption = U(col.Text).trimmed();
            // For the fruit quantity, "Počet:" becomes "Počet", the name handed to
            // VXRefuseNegative. The next label, "ks", replaces it, so an editor must directly
            // follow the label that describes it.
            if (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
        }
        const QString item = QString::fromLatin1(col.Text);
        // The item name without its spaces is appended to the grid's name: "Min cena" in VXGrid1
        // gives VXGrid1Mincena. Kind cells take kindName instead.
        const QString id = prefix + QString(item).remove(QLatin1Char(' '));
        switch (col.Cell) {
        case gcLabel:
            break;
        case gcKind: {
            auto* choice = new TVXSelection(parent, this);
            // The cell's editor keeps the column's width instead of growing over the next label.
            choice->AutoWidth = false;
            MakeGridPattern(grid, choice, choice, c, col.Text, QString::fromLatin1(kindName));
            if (kind) *kind = choice;
            break;
        }
        case gcText: {
            auto* e = new TVXStringEdit(parent, this);
            MakeGridPattern(grid, e, e, c, col.Text, id);
            break;
        }
        case gcAmount:
        case gcNumber:
        case gcPrice:
        case gcStocking:
        case gcShare: {
            auto* e = new TVXDoubleEdit(parent, this);
            if (col.Cell == gcAmount) e->SetDecimalPlaces(2);
            if (col.Cell == gcStocking) e->SetDecimalPlaces(1);
            // NaN stands for a number that was not entered, so the field may be left empty.
            e->allowedNaN = true;
            // The count, the area and the price priced: none can be negative.
            if (col.Cell == gcAmount || col.Cell == gcNumber || col.Cell == gcPrice) VXRefuseNegative(e, caption);
            MakeGridPattern(grid, e, e, c, col.Text, id);
            break;
        }
        case gcWord:
        case gcPercent:
        case gcByte: {
            auto* e = new TVXIntEdit(parent, this);
            e->SetIntType(col.Cell == gcWord ? itWord : itByte);
            // Of the whole-number cells only the word ones may be empty; percentages and plain
            // bytes may not.
            e->allowedNaN = col.Cell == gcWord;
            MakeGridPattern(grid, e, e, c, col.Text, id);
            break;
        }
        }
    }
    // The alignment keeps the grid at its own width instead of stretching it across the tab.
    stack->addWidget(grid, 0, Qt::AlignLeft);
    return grid;
}

// Makes the choice that links the growth to a plot by storing the plot object's number as a double
// word. Its table is built anew whenever the choice asks for it, so each one has to be released
// through the erase handler set below.
void TFPorostyFrameBase::BuildPlotChoice() {
    VXPanelPozemek = FramePanel(Content(tgZatrideni), this, "VXPanelPozemek");
    auto* line = new QHBoxLayout(VXPanelPozemek);
    line->setContentsMargins(8, 4, 8, 4);
    VXLabel16 = FrameLabel(VXPanelPozemek, this, U("Porost je na pozemku:"), true);
    VXLabel16->setObjectName("VXLabel16");
    line->addWidget(VXLabel16);
    VXSelection9 = new TVXSelection(VXPanelPozemek, this);
    VXSelection9->setObjectName("VXSelection9");
    VXSelection9->Reference = "ID Pozemku";
    VXSelection9->IntType = TVXSelection::itDWord;
    VXSelection9->AutoEraseData = true;
    // The choice stays 360 pixels wide however long the plot captions are.
    VXSelection9->AutoWidth = false;
    VXSelection9->setFixedWidth(360);
    VXSelection9->OnSetParams = [this](TVXSelection* s) { VXSelection9SetParams(s); };
    VXSelection9->OnEraseData = &TFPorostyFrameBase::VXSelection9EraseData;
    line->addWidget(VXSelection9);
    line->addStretch(1);
    Stack(tgZatrideni)->insertWidget(0, VXPanelPozemek);
}

void TFPorostyFrameBase::AddPodilFrame() {
    FVPodilFrame1 = new TFVPodilFrame(this, Content(tgZatrideni));
    FVPodilFrame1->setObjectName("FVPodilFrame1");
    Stack(tgZatrideni)->addWidget(FVPodilFrame1);
}

// Adds a caption and, beneath it, the button that opens the matching tab. The panel is made by the
// first call, so a frame without such rows has no panel.
TVXLabel* TFPorostyFrameBase::AddClassRow(const char* text, int number, const char* labelName) {
    if (!VXPanelZatrideni) {
        VXPanelZatrideni = FramePanel(Content(tgZatrideni), this, "VXPanelZatrideni");
        classRows_ = new QGridLayout(VXPanelZatrideni);
        classRows_->setContentsMargins(8, 4, 8, 4);
        classRows_->setHorizontalSpacing(8);
        classRows_->setVerticalSpacing(2);
        classRows_->setColumnStretch(1, 1);
        Stack(tgZatrideni)->addWidget(VXPanelZatrideni);
    }
    // Qt counts one row even in an empty grid layout, so the first caption lands in row 1 with its
    // button in row 2, and the next pair in rows 3 and 4.
    const int row = classRows_->rowCount();
    TVXLabel* label = FrameLabel(VXPanelZatrideni, this, U(text));
    label->setObjectName(labelName ? QString::fromLatin1(labelName)
                                   : QStringLiteral("VXLabelZatrideni%1").arg(number));
    classRows_->addWidget(label, row, 0, 1, 2);
    auto* button = new TVXButton(VXPanelZatrideni, this);
    button->setObjectName(QStringLiteral("VXButton%1").arg(number));
    button->setText(U("Zobrazit"));
    button->setMinimumWidth(120);
    using TClick = void (TFPorostyFrameBase::*)(TVXButton*);
    static const TClick clicks[7] = {&TFPorostyFrameBase::VXButton1Click, &TFPorostyFrameBase::VXButton2Click,
                                     &TFPorostyFrameBase::VXButton3Click, &TFPorostyFrameBase::VXButton4Click,
                                     &TFPorostyFrameBase::VXButton5Click, &TFPorostyFrameBase::VXButton6Click,
                                     &TFPorostyFrameBase::VXButton7Click};
    // The button number selects the handler: 1 gives index 0, 7 gives index 6, and 8 would wrap
    // round to index 0. The number must be at least 1. Because the handlers have fixed targets, it
    // also decides which tab opens, whatever the caption says.
    const TClick click = clicks[(number - 1) % 7];
    button->OnClick = [this, click](TVXButton* b) { (this->*click)(b); };
    classRows_->addWidget(button, row + 1, 0, Qt::AlignLeft);
    // Six pixels more than the button needs set it apart from the next caption, as the layout's
    // own spacing is only 2.
    classRows_->setRowMinimumHeight(row + 1, button->sizeHint().height() + 6);
    // Both lists grow together, so the same index gives the caption and the button of one row.
    ClassLabels.push_back(label);
    ClassButtons.push_back(button);
    return label;
}

// Builds both forest tabs from two layouts that differ only in column 10: the large forests hold a
// whole-number byte "Zastoupeni" there, the small ones a fractional "Podil". The column numbers
// are otherwise the same in both grids.
void TFPorostyFrameBase::BuildForestTabs(const char* lesCaption, const char* maleCaption) {
    static const TGrowthColumn kForest[16] = {
        {gcKind, "Typ", 110},         {gcText, "Jmeno", 100},     {gcLabel, "Výměra:", 52},
        {gcNumber, "Mnozstvi", 66},   {gcLabel, "m2", 24},        {gcLabel, "Stáří:", 38},
        {gcWord, "Stari", 36},        {gcLabel, "Obmýtí:", 50},   {gcWord, "Obmyti", 36},
        {gcLabel, "Zastoupení:", 74}, {gcByte, "Zastoupeni", 32}, {gcLabel, "%", 16},
        {gcLabel, "Bonita:", 46},     {gcByte, "Bonita", 28},     {gcLabel, "Zakmenění:", 72},
        {gcStocking, "Zakmeneni", 36}};
    // The small forests give the share of the stand in place of the species' share.
    static const TGrowthColumn kSmall[16] = {kForest[0],
                                             kForest[1],
                                             kForest[2],
                                             kForest[3],
                                             kForest[4],
                                             kForest[5],
                                             kForest[6],
                                             kForest[7],
                                             kForest[8],
                                             kForest[9],
                                             {gcShare, "Podil", 32},
                                             kForest[11],
                                             kForest[12],
                                             kForest[13],
                                             kForest[14],
                                             kForest[15]};
    VXLabel11 = AddCaption(tgLesni, lesCaption, "VXLabel11");
    VXGrid5 = AddGrid(Content(tgLesni), Stack(tgLesni), "VXGrid5", "Lesni", kForest, 16, "VXSelection5",
                      &VXSelection5);
    // Left empty here; BuildForestSheet fills it when the tab is first opened.
    VXDynamicPanel1 = new TVXDynamicPanel(Content(tgLesni), this);
    VXDynamicPanel1->setObjectName("VXDynamicPanel1");
    Stack(tgLesni)->addWidget(VXDynamicPanel1);
    Stack(tgLesni)->addStretch(1);
    VXLabel12 = AddCaption(tgMaleLesni, maleCaption, "VXLabel12");
    VXGrid6 = AddGrid(Content(tgMaleLesni), Stack(tgMaleLesni), "VXGrid6", "Male lesni", kSmall, 16,
                      "VXSelection6", &VXSelection6);
    Stack(tgMaleLesni)->addStretch(1);
    // The forest grids get their handlers here and SetCommonHandlers leaves them out, so a frame
    // without forest tabs can still call that method.
    VXGrid5->OnGetData = [this](TVXGrid* s, bool& h) { VXGridLesGetData(s, h); };
    VXGrid6->OnGetData = [this](TVXGrid* s, bool& h) { VXGrid6GetData(s, h); };
    VXGrid5->OnEnableCell = [this](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
        VXGridLesEnableCell(s, c, r, st);
    };
    VXGrid6->OnEnableCell = [this](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
        VXGrid6EnableCell(s, c, r, st);
    };
    VXSelection5->OnSetParams = [this](TVXSelection* s) { VXSelection5SetParams(s); };
    VXSelection6->OnSetParams = [this](TVXSelection* s) { VXSelection6SetParams(s); };
}

// Has to run after the last grid or panel is added to the tabs, because it closes them with a
// stretch, and a widget added after that would be pushed to the bottom.
void TFPorostyFrameBase::BuildDescription() {
    FTextEditorFrame1 = AddDescriptionPage(this, VXPageControl1, U(TabCaption(tgPopis)));
    FTextEditorFrame1->VXRichText1->OnGetContext = [this](TVXRichText* s, uint16_t& c) {
        FTextEditorFrame1VXRichText1GetContext(s, c);
    };
    for (const auto& [tab, page] : pages_)
        if (tab != tgZatrideni && tab != tgLesni && tab != tgMaleLesni) Stack(tab)->addStretch(1);
    Stack(tgZatrideni)->addStretch(1);
}

// The handlers must be in place before loading, since loading makes the controls report their
// values and the grids may ask for their rows.
void TFPorostyFrameBase::FinishFrame() {
    SetCommonHandlers();
    LoadFrame();
}

// Uses VXGrid2 to VXGrid4 and VXSelection1 to VXSelection4 without a null check, so all of them
// must have been made. VXGrid1 gets no grid handler here, only the one for its choice.
void TFPorostyFrameBase::SetCommonHandlers() {
    // The handlers that every member gives its grids of the same names.
    VXGrid2->OnGetData = [this](TVXGrid* s, bool& h) { VXGrid2GetData(s, h); };
    VXGrid2->OnEnableCell = [this](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
        VXGrid2EnableCell(s, c, r, st);
    };
    VXGrid3->OnGetData = [this](TVXGrid* s, bool& h) { VXGrid3GetData(s, h); };
    VXGrid3->OnEnableCell = [this](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
        VXGrid3EnableCell(s, c, r, st);
    };
    VXGrid4->OnGetData = [this](TVXGrid* s, bool& h) { VXGrid4GetData(s, h); };
    VXGrid4->OnEnableCell = [this](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
        VXGrid4EnableCell(s, c, r, st);
    };
    VXGrid4->OnDataChanged = [this](TVXGrid* s, int32_t c, int32_t r) { VXGrid4DataChanged(s, c, r); };
    VXSelection1->OnSetParams = [this](TVXSelection* s) { VXSelection1SetParams(s); };
    VXSelection2->OnSetParams = [this](TVXSelection* s) { VXSelection2SetParams(s); };
    VXSelection3->OnSetParams = [this](TVXSelection* s) { VXSelection3SetParams(s); };
    VXSelection4->OnSetParams = [this](TVXSelection* s) { VXSelection4SetParams(s); };
}

void TFPorostyFrameBase::LoadFrame() {
    // The set-up first, then the controls report their stored values, as when the object window
    // fills a frame it has made.
    if (TVXComponent* o = Owner(); o && o->Tag == TAG_VX_FORM)
        if (TVXForm* form = o->AsForm()) InitFrameParams(static_cast<uint8_t>(form->FrameParam));
    TVXCustomFrame::FinishLoading();
}

void TFPorostyFrameBase::InitCommon(bool plotChoiceByCount) {
    FVPodilFrame1->InitFrameParams(0xFF);
    // The plot choice heads the first tab.
    QVBoxLayout* stack = Stack(tgZatrideni);
    // Widgets inserted at the top after BuildPlotChoice would have pushed the panel down. Taking
    // it out of the layout keeps the widget itself, so it can simply be put back first.
    stack->removeWidget(VXPanelPozemek);
    stack->insertWidget(0, VXPanelPozemek);
    if (!plotChoiceByCount) return;
    TVXReview* review = GetControlReview(this);
    // A frame that finds no appraisal through its controls takes the one of the object held by its
    // window.
    if (!review)
        if (auto* holder = dynamic_cast<IObjectHoldingWindow*>(Owner()))
            if (TVXObject* o = holder->HeldObject()) review = o->Review;
    // With one plot or none there is nothing to choose between, so the panel appears only from the
    // second plot on.
    VXPanelPozemek->setVisible(CountPozemkyObjects(review) >= 2);
}

// Owned holds a list built for the decree on this call, while Shared points to a table kept
// elsewhere. The result must therefore outlive any use of its items. A grid not named here,
// VXGrid1 among them, gets an empty result, so a frame that offers kinds in it has to override
// this method.
TGrowthKinds TFPorostyFrameBase::KindTable(TVXGrid* grid) const {
    TGrowthKinds kinds;
    const VyhlaskaCode decree = FrameVyhlaska();
    if (grid == VXGrid2 || grid == VXGrid8)
        kinds.Owned = VinniceItems(decree);
    else if (grid == VXGrid3)
        kinds.Shared = ChmelniceItems(decree);
    else if (grid == VXGrid4)
        kinds.Owned = OkrasneItems(decree);
    else if (grid == VXGrid5 || grid == VXGrid6)
        kinds.Shared = LesniDreviny();
    return kinds;
}

// Gives the fixed text of the layout and ignores the entry; an override can use the entry to fit
// the label to its kind. For a column that is not a label the text is an item name, so ask only
// for label columns, as FillGrid does.
QString TFPorostyFrameBase::LabelCell(TVXGrid* grid, int32_t col, TVXDataObject*) const {
    const auto it = layouts_.find(grid);
    if (it == layouts_.end() || col < 0 || col >= it->second.Count) return {};
    return U(it->second.Columns[col].Text);
}

// Returns null without a record, for a negative row and for the blank row after the last entry:
// with three entries, rows 0 to 2 give a record and row 3 gives null. Callers must check for that.
TVXDataObject* TFPorostyFrameBase::Entry(TVXGrid* grid, int32_t row) const {
    if (!DataObject || !grid || row < 0) return nullptr;
    TVXList* list = DataObject->GetList(VXFromQString(grid->Reference).c_str());
    if (row >= ListCount(list)) return nullptr;
    return ListRecord(list, static_cast<uint16_t>(row));
}

// Writes the whole grid from the record, one line per entry, using the column kinds of its layout.
// Cells changed directly by other methods are overwritten here, so whatever they show must also
// follow from the record or from LabelCell.
void TFPorostyFrameBase::FillGrid(TVXGrid* grid) {
    // A grid can ask for its rows before the frame has its record, so binding is tried here first.
    if (!DataObject) Bind(false);
    const auto it = layouts_.find(grid);
    if (it == layouts_.end()) return;
    const TLayout& layout = it->second;
    TVXList* list = DataObject ? DataObject->GetList(VXFromQString(grid->Reference).c_str()) : nullptr;
    const int32_t n = ListCount(list);
    // One row more than there are entries: two entries give three rows, and the last has its
    // labels but no values.
    grid->SetRowCount(n + 1);
    FitGridRows(grid);
    // Fetched once for all rows and kept in a local until the loop ends, because the captions are
    // read from the table it may own.
    const TGrowthKinds kinds = KindTable(grid);
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    for (int32_t r = 0; r <= n; ++r) {
        TVXDataObject* e = r < n ? ListRecord(list, static_cast<uint16_t>(r)) : nullptr;
        for (int32_t c = 0; c < layout.Count; ++c) {
            const TGrowthColumn& col = layout.Columns[c];
            if (col.Cell == gcLabel) {
                // Asked for row by row, since an override may word the label by the entry. The
                // entry is null for the last row, so overrides must accept that.
                grid->SetCell(c, r, LabelCell(grid, c, e));
                continue;
            }
            QString text;
            if (e) {
                switch (col.Cell) {
                case gcLabel:
                    break;
                case gcKind: {
                    const SelItem* kind = FindSelItem(e->GetByte(col.Text), kinds.Items());
                    // A code missing from the decree's table shows a blank cell, but the record
                    // keeps it.
                    if (kind && kind->caption) text = VXToQString(TVXString(kind->caption));
                    break;
                }
                case gcText:
                    text = VXToQString(e->GetString(col.Text));
                    break;
                case gcAmount:
                case gcNumber:
                    // The number of decimals here affects only the text shown: two for quantities,
                    // none for prices, one for the stocking. The record keeps the full value.
                    text = LandNumberText(e->GetDouble(col.Text), 2);
                    break;
                case gcPrice:
                    text = LandNumberText(e->GetDouble(col.Text), 0);
                    break;
                case gcStocking:
                    text = LandNumberText(e->GetDouble(col.Text), 1);
                    break;
                case gcShare: {
                    const double v = e->GetDouble(col.Text);
                    // Fifteen significant digits show a share as it was typed, 0.1 as 0.1, without
                    // the binary remainder that 17 digits would bring out. NaN leaves the cell
                    // blank.
                    if (!std::isnan(v)) text = locale.toString(v, 'g', 15);
                    break;
                }
                case gcWord: {
                    const uint16_t v = e->GetWord(col.Text);
                    if (v != kWordNotGiven) text = QString::number(v);
                    break;
                }
                case gcPercent: {
                    const uint8_t v = e->GetByte(col.Text);
                    if (v != kByteNotGiven) text = QString::number(v);
                    break;
                }
                case gcByte:
                    // This kind has no value for "not given": 0 is shown as 0 and 255 as 255,
                    // unlike in a percentage cell.
                    text = QString::number(e->GetByte(col.Text));
                    break;
                }
            }
            grid->SetCell(c, r, text);
        }
    }
}

// Labels answer 1 and cells with an editor 0. An unknown grid or a column outside the layout
// answers as a label does.
uint8_t TFPorostyFrameBase::CellState(TVXGrid* grid, int32_t col) const {
    const auto it = layouts_.find(grid);
    if (it == layouts_.end() || col < 0 || col >= it->second.Count) return 1;
    return it->second.Columns[col].Cell == gcLabel ? 1 : 0;
}

// A list made for this call would vanish with the local variable, so it is moved into a holder
// that belongs to the choice. A shared table is handed over by pointer alone and must not end up
// in such a holder, which would delete it.
void TFPorostyFrameBase::GiveKinds(TVXSelection* sender, TVXGrid* grid) {
    if (!sender) return;
    TGrowthKinds kinds = KindTable(grid);
    if (kinds.Owned)
        GiveOwned(sender, std::move(kinds.Owned));
    else
        GiveChoiceTable(sender, kinds.Shared);
}

// Reacts to a new kind in column 0 by adapting the labels and setting the decree's minimum price.
// The labels are written to the cells only, so a later FillGrid shows whatever LabelCell returns
// for the entry.
void TFPorostyFrameBase::FruitKindChanged(TVXGrid* grid, int32_t col, int32_t row) {
    if (col != 0) return;
    TVXDataObject* e = Entry(grid, row);
    if (!e) return;
    const uint8_t kind = e->GetByte("Typ");
    // Kinds 55 and 56 are measured by area, the rest are counted in pieces. Both labels are
    // written in either case, so changing from 55 to a counted kind turns "m2" back into "ks".
    const bool area = kind == 55 || kind == 56;
    grid->SetCell(2, row, U(area ? "Výměra:" : "Počet:"));
    grid->SetCell(4, row, U(area ? "m2" : "ks"));
    const double minimum = OvocneMaxCena(FrameVyhlaska(), kind);
    // Replaces a price the user typed before, because that one belonged to the former kind.
    e->SetDouble("Min cena", minimum);
    // Ten-column layouts have no price cell; with them the price goes to the record alone.
    if (grid->ColCount() > 11) grid->SetCell(11, row, LandNumberText(minimum, 0));
}

void TFPorostyFrameBase::OrnamentalLabels(TVXGrid* grid, int32_t col, int32_t row) {
    if (col != 1) return;
    TVXDataObject* e = Entry(grid, row);
    if (!e) return;
    const uint8_t kind = e->GetByte("Typ");
    // Kind 13 is measured by length in m, 14 and 15 by area in m2, and other kinds are counted in
    // ks. The unit below must follow the same split.
    const char* quantity = kind == 13 ? "Délka:" : kind == 14 || kind == 15 ? "Výměra:" : "Počet:";
    const char* unit = kind == 13 ? "m" : kind == 14 || kind == 15 ? "m2" : "ks";
    grid->SetCell(2, row, U(quantity));
    grid->SetCell(4, row, U(unit));
}

// Opens a tab and moves the keyboard focus to its grid. The page has to be switched first, since
// the grids of a page that is not current do not count as visible and would be passed over.
void TFPorostyFrameBase::Jump(TGrowthTab tab, std::initializer_list<TVXGrid*> grids) {
    QWidget* page = TabPage(tab);
    if (!page) return;
    VXPageControl1->setCurrentWidget(page);
    // The page control reports no change for a page set here: the sheet is built now, so that the
    // valuer finds the deductions on the tab the button opened.
    if (tab == tgLesni) BuildForestSheet();
    // Each grid that fits takes the focus in turn, so the last one in the list ends up with it:
    // given VXGrid2 and VXGrid8, that is VXGrid8 if it exists and is visible. Null grids are
    // skipped.
    for (TVXGrid* g : grids)
        if (g && g->isVisibleTo(this) && g->isEnabled() && g->focusPolicy() != Qt::NoFocus)
            g->setFocus(Qt::OtherFocusReason);
}

// Fills the panel once. Both Jump and a change of tab call this, and the check for an empty panel
// makes later calls do nothing. The texts therefore stay those of the decree valid at the first
// opening.
void TFPorostyFrameBase::BuildForestSheet() {
    if (!VXDynamicPanel1 || !VXDynamicPanel1->IsEmpty()) return;
    VXDynamicPanel1->Fill(LesniParagrafTexts(FrameVyhlaska()));
    // The panel places its rows itself: the tab's layout gives it their extent.
    const QRect rows = VXDynamicPanel1->childrenRect();
    // QRect::right() is one less than left plus width, so rows 100 pixels wide from 0 give 99 + 8
    // = 107.
    VXDynamicPanel1->setMinimumSize(rows.right() + 8, rows.bottom() + 8);
}

void TFPorostyFrameBase::VXButton1Click(TVXButton*) {
    Jump(tgOvocne, {VXGrid1});
}
void TFPorostyFrameBase::VXButton2Click(TVXButton*) {
    Jump(tgOkrasne, {VXGrid4});
}
void TFPorostyFrameBase::VXButton3Click(TVXButton*) {
    Jump(tgVinice, {VXGrid2, VXGrid8});
}
void TFPorostyFrameBase::VXButton4Click(TVXButton*) {
    Jump(tgChmelnice, {VXGrid3});
}
void TFPorostyFrameBase::VXButton5Click(TVXButton*) {
    Jump(tgLesni, {VXGrid5});
}
void TFPorostyFrameBase::VXButton6Click(TVXButton*) {
    Jump(tgMaleLesni, {VXGrid6});
}
// Opens the same tab as the first button but aims at VXGrid7; where that grid is null, only the
// tab changes.
void TFPorostyFrameBase::VXButton7Click(TVXButton*) {
    Jump(tgOvocne, {VXGrid7});
}

// Setting handled tells the grid that its rows were supplied here. This handler alone fills the
// grid that called it, so several grids can share it; the others fill one fixed grid whatever the
// sender.
void TFPorostyFrameBase::VXGrid1GetData(TVXGrid* sender, bool& handled) {
    handled = true;
    FillGrid(sender ? sender : VXGrid1);
}
void TFPorostyFrameBase::VXGrid2GetData(TVXGrid*, bool& handled) {
    handled = true;
    FillGrid(VXGrid2);
}
void TFPorostyFrameBase::VXGrid3GetData(TVXGrid*, bool& handled) {
    handled = true;
    FillGrid(VXGrid3);
}
void TFPorostyFrameBase::VXGrid4GetData(TVXGrid*, bool& handled) {
    handled = true;
    FillGrid(VXGrid4);
}
void TFPorostyFrameBase::VXGridLesGetData(TVXGrid*, bool& handled) {
    handled = true;
    FillGrid(VXGrid5);
}
void TFPorostyFrameBase::VXGrid6GetData(TVXGrid*, bool& handled) {
    handled = true;
    FillGrid(VXGrid6);
}

// The sender may be an editor that the grid made from the pattern and not VXSelection1 itself. The
// table therefore goes to the sender, while the grid decides which kinds it holds. The five
// handlers below work the same way.
void TFPorostyFrameBase::VXSelection1SetParams(TVXSelection* sender) {
    GiveKinds(sender, VXGrid1);
}
void TFPorostyFrameBase::VXSelection2SetParams(TVXSelection* sender) {
    GiveKinds(sender, VXGrid2);
}
void TFPorostyFrameBase::VXSelection3SetParams(TVXSelection* sender) {
    GiveKinds(sender, VXGrid3);
}
void TFPorostyFrameBase::VXSelection4SetParams(TVXSelection* sender) {
    GiveKinds(sender, VXGrid4);
}
void TFPorostyFrameBase::VXSelection5SetParams(TVXSelection* sender) {
    GiveKinds(sender, VXGrid5);
}
void TFPorostyFrameBase::VXSelection6SetParams(TVXSelection* sender) {
    GiveKinds(sender, VXGrid6);
}

void TFPorostyFrameBase::VXSelection9SetParams(TVXSelection* sender) {
    if (!sender) return;
    TVXObject* object = nullptr;
    if (auto* holder = dynamic_cast<IObjectHoldingWindow*>(Owner())) object = holder->HeldObject();
    TVXReview* review = GetControlReview(this);
    // An object window opened on its own still belongs to the object's appraisal.
    if (!review && object) review = object->Review;
    // Part 0 is used when the window holds no object.
    const uint32_t part = object ? object->Data.GetDword("Part index") : 0;
    // Built again at each request, so the choice offers the plots the appraisal has at that
    // moment.
    GiveOwned(sender, GetPozemkyObjectItems(review, part));
}

// Set by BuildPlotChoice in place of the default eraser of GiveOwned; it frees the holder the same
// way.
void TFPorostyFrameBase::VXSelection9EraseData(TVXSelection* sender, SelItem* table) {
    ReleaseOwned(sender, table);
}

// The state comes from the grid's layout and not from the row, so the blank last row can be edited
// like the others.
void TFPorostyFrameBase::VXGrid2EnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    state = CellState(VXGrid2, col);
}
void TFPorostyFrameBase::VXGrid3EnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    state = CellState(VXGrid3, col);
}
void TFPorostyFrameBase::VXGrid4EnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    state = CellState(VXGrid4, col);
}
void TFPorostyFrameBase::VXGridLesEnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    state = CellState(VXGrid5, col);
}
void TFPorostyFrameBase::VXGrid6EnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    state = CellState(VXGrid6, col);
}

void TFPorostyFrameBase::VXGrid4DataChanged(TVXGrid*, int32_t col, int32_t row) {
    OrnamentalLabels(VXGrid4, col, row);
}

void TFPorostyFrameBase::VXPageControl1Change(TVXPageControl* sender) {
    // A frame without a forest tab has no panel either, so BuildForestSheet would return at once
    // even if both sides were null.
    if (sender && sender->currentWidget() == TabPage(tgLesni)) BuildForestSheet();
}

void TFPorostyFrameBase::FTextEditorFrame1VXRichText1GetContext(TVXRichText*, uint16_t& context) {
    context = kGrowthContext;
}
