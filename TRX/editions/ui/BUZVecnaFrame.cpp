/*
 * Builds and runs the editing frame for the cost value of a building or unit held in one record.
 * The constructor binds the record, builds the pages, wires the handlers and finishes loading;
 * InitFrameParams fits panels, grid columns and tabs to the property type and state mode. Controls
 * name their record item in Reference; handlers write derived items into the record and then have
 * the affected controls read them again. Choosing the RTS database thus leads from a row to a
 * variant, its price and the unit, while under ÚRS the price is the mean of a list of comparison
 * buildings.
 */
#include "BUZVecnaFrame.h"

#include "AdjustmentFrames.h"
#include "BankPropertyTypes.h"
#include "BuildingMethods.h"
#include "Catalogue.h"
#include "CostValueRecords.h"
#include "EstimateData.h"
#include "FURS.h"
#include "GridPatterns.h"
#include "KVAMainFrame.h"
#include "Method.h"
#include "ObjectFramePages.h"
#include "Review.h"
#include "SpellCheck.h"
#include "TextEditorFrame.h"
#include "Thu.h"
#include "ThuTypes.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXComboBox.h"
#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXException.h"
#include "VXForm.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXImageList.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXListView.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"
#include "WindowHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace {

// Passed to VXRichText2 through its OnGetContext handler, see
// FTextEditorFrame1VXRichText1GetContext.
constexpr uint16_t kStatementContext = 403;

// The literals hold Czech letters as UTF-8, so captions and item names with diacritics must pass
// through here and not through a Latin-1 conversion.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The label paints itself inset: room for its whole text.
void FitLabel(TVXLabel* label) {
    // The size comes from the text and font of this moment. Call it again after changing either,
    // as BuildZatrideni does when it makes VXLabel5 bold. A text 100 pixels wide gets a minimum
    // width of 108.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->text()) + 8);
    label->setMinimumHeight(label->fontMetrics().height() + 6);
}

// A table of UTF-8 captions in the records' encoding, converted once; it lives for the run.
const SelItem* Converted(std::initializer_list<std::pair<int32_t, const char*>> rows) {
    // Rows keep bare pointers into these strings. A deque leaves its elements in place when it
    // grows at the end, so pointers handed out by earlier calls stay valid; a vector would move
    // the strings.
    static std::deque<TVXString> texts;
    static std::deque<std::vector<SelItem>> tables;
    std::vector<SelItem> t;
    for (const auto& [code, caption] : rows) {
        texts.push_back(Utf8ToVX(caption));
        t.push_back({code, texts.back().c_str(), nullptr, SEL_NO_IMAGE});
    }
    // The end row lets CopyTable and other readers find the length, since the table is passed on
    // as a bare pointer.
    t.push_back({SEL_END, nullptr, nullptr, SEL_NO_IMAGE});
    tables.push_back(std::move(t));
    // The pointer holds because the stored vector is not touched again and the deque does not move
    // it.
    return tables.back().data();
}

// Code 0 is the built volume and 1 the floor area; VXSelection7ChangeData takes a nonzero code as
// the floor area. The local static makes the conversion run once, on the first call.
const SelItem* BasisTable() {
    static const SelItem* t = Converted({{0, "obestavěného prostoru"}, {1, "podlahové plochy"}});
    return t;
}

// The codes are what the record stores, the captions what SetLayoutText writes beside them. Code
// 99 stands apart: it opens an edit for free text, so a new layout must not use that number.
const SelItem* LayoutTable() {
    static const SelItem* t = Converted({{0, "garsoniéra"},
                                         {1, "1+kk"},
                                         {2, "1+1"},
                                         {3, "2+kk"},
                                         {4, "2+1"},
                                         {5, "3+kk"},
                                         {6, "3+1"},
                                         {7, "4+kk"},
                                         {8, "4+1"},
                                         {9, "5+kk"},
                                         {10, "5+1"},
                                         {11, "6+kk"},
                                         {12, "6+1"},
                                         {13, "7+kk"},
                                         {14, "7+1"},
                                         {99, "jiný"}});
    return t;
}

// The codes match the branches of VXSelection1ChangeData. BuildDatabaseChoice picks these rows by
// position and takes the end row at index 3, so adding or reordering rows means changing it too.
const SelItem* DatabaseRows() {
    static const SelItem* t = Converted({{0, "RTS"}, {1, "ÚRS"}, {2, "žádná databáze"}});
    return t;
}

// A copy of a constant table, which the choice takes over and frees.
SelItem* CopyTable(const SelItem* rows) {
    size_t n = 0;
    while (rows[n].value != SEL_END)
        ++n;
    auto* table = new SelItem[n + 1];
    for (size_t i = 0; i <= n; ++i)
        table[i] = rows[i];
    return table;
}

// The table's caption for the value, in the record's encoding; null when the table lacks it.
const char* CaptionOf(const SelItem* rows, uint32_t value) {
    const SelItem* row = FindSelItem(static_cast<int32_t>(value), rows);
    return row ? row->caption : nullptr;
}

// The owner is the component the label belongs to, the parent the widget it is drawn in. An object
// name is given just to labels that the frame keeps in a member; fixed captions go without one.
TVXLabel* Label(TVXComponent* owner, QWidget* parent, const char* text, const char* name = nullptr) {
    auto* label = new TVXLabel(parent, owner);
    if (name) label->setObjectName(name);
    label->SetText(U(text));
    FitLabel(label);
    return label;
}

// The item name ties the edit to the record: a handler that writes the same item must call Refresh
// for the edit to show the new value. Empty values are allowed, so code that reads such an item
// has to expect a NaN.
TVXDoubleEdit* Double(TVXComponent* owner, QWidget* parent, const char* name, const char* item,
                      int width = 110) {
    auto* edit = new TVXDoubleEdit(parent, owner);
    edit->setObjectName(name);
    edit->Reference = U(item);
    edit->SetDecimalPlaces(2);
    edit->allowedNaN = true;
    edit->setFixedWidth(width);
    return edit;
}

// The integer type has to agree with the way the handlers and the record read the item, for
// example itWord for the floor counts and itDWord for the garage count.
TVXIntEdit* Int(TVXComponent* owner, QWidget* parent, const char* name, const char* item, eIntType type,
                int width = 70) {
    auto* edit = new TVXIntEdit(parent, owner);
    edit->setObjectName(name);
    edit->Reference = U(item);
    edit->SetIntType(type);
    edit->allowedNaN = true;
    edit->setFixedWidth(width);
    return edit;
}

TVXStringEdit* String(TVXComponent* owner, QWidget* parent, const char* name, const char* item,
                      int width = 160) {
    auto* edit = new TVXStringEdit(parent, owner);
    edit->setObjectName(name);
    edit->Reference = U(item);
    edit->setFixedWidth(width);
    return edit;
}

// The type given must match the accessors used elsewhere: "Zpusob" is itByte and is read with
// GetByte, "rtsJKSOidx" is itDWord and is read with GetDword. The rows are not set here; they come
// from the OnSetParams handler that BindEvents attaches.
TVXSelection* Choice(TVXComponent* owner, QWidget* parent, const char* name, const char* item,
                     TVXSelection::eSelectionIntType type) {
    auto* choice = new TVXSelection(parent, owner);
    choice->setObjectName(name);
    choice->Reference = U(item);
    choice->IntType = type;
    choice->setMinimumWidth(220);
    return choice;
}

TVXPanel* MakePanel(TVXComponent* owner, QWidget* parent, const char* name) {
    auto* panel = new TVXPanel(parent, owner);
    panel->setObjectName(name);
    panel->BevelOuter = bvNone;
    return panel;
}

// Installs the grid as the panel's own layout. A Qt widget takes one layout, so call this once for
// a panel and nest further rows inside the returned grid.
QGridLayout* Rows(QWidget* panel) {
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 3, 8, 3);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    return grid;
}

TVXButton* Button(TVXComponent* owner, QWidget* parent, const char* name, const char* text) {
    auto* button = new TVXButton(parent, owner);
    button->setObjectName(name);
    button->setText(U(text));
    return button;
}

// A control with its trailing unit label in one cell.
QHBoxLayout* WithUnit(QWidget* control, QWidget* unit) {
    auto* cell = new QHBoxLayout;
    cell->setSpacing(4);
    cell->addWidget(control);
    if (unit) cell->addWidget(unit);
    cell->addStretch(1);
    return cell;
}

// The databases for the handlers: one that cannot be read counts as missing (the probe of the
// frame's setting-up has said why).
const RtsPriceDatabase* Rts() {
    try {
        return RtsDatabase();
    } catch (const EVXException&) {
        return nullptr;
    }
}

const UrsPriceDatabase* Urs() {
    try {
        return UrsDatabase();
    } catch (const EVXException&) {
        return nullptr;
    }
}

} // namespace

// Owns the rows that VXSelection2, 3, 4 and 8 point to without owning them. A table must therefore
// live as long as its choice refers to it, and replacing one here has to be followed by SetParams
// with the new rows.
struct TFBUZVecnaFrame::Tables {
    TThuSelTable rtsItems;
    TThuSelTable variants;
    TThuSelTable ursItems;
    std::unique_ptr<SelItem[]> types;
};

// Finds the property type and state mode that InitFrameParams works with. The starting values are
// the review's own type and mode 3 for the full future state, 0 otherwise; the matching interface
// item of the review may replace them. Without a review the type keeps the default of the
// structure.
TCostSectionParams CostSectionParams(TVXReview* review, bool fullFuture) {
    TCostSectionParams p;
    p.StateMode = fullFuture ? 3 : 0;
    if (!review) return p;
    p.PropertyType = review->ReviewData.GetWord("Typ nemovitosti");
    const TVXReviewInterfaceItem* section = review->FindInterfaceItem(fullFuture ? 17 : 16);
    // Both parameters are taken or neither. With 6 and 1 the result is type 6 in mode 1; with 6
    // and -1 the item is ignored and the starting values stand.
    if (section && section->FrameParam1 >= 0 && section->FrameParam2 >= 0) {
        p.PropertyType = static_cast<uint32_t>(section->FrameParam1);
        p.StateMode = static_cast<uint32_t>(section->FrameParam2);
    }
    return p;
}

// Records in the shared indicator state which databases open. The flags are raised here but not
// lowered, so a database found once stays marked. The two share one try block, hence at most one
// message appears in a run.
void ProbeDatabases() {
    TPriceIndicatorState& state = PriceIndicatorState();
    try {
        if (RtsDatabase()) state.rtsFound = true;
        if (UrsDatabase()) state.ursFound = true;
    } catch (const EVXException& e) {
        VXMessageBox(e.Message(), "Chyba"_vx, MB_OK | MB_ICONSTOP);
    }
}

// Offers the databases that can be used now, followed by the row for none, which is present in
// every case. With ÚRS alone the table reads code 1, code 2, end row. The caller owns the array;
// VXSelection1 frees it because its AutoEraseData is set.
SelItem* BuildDatabaseChoice() {
    ProbeDatabases();
    const TPriceIndicatorState& state = PriceIndicatorState();
    const SelItem* rows = DatabaseRows();
    // Room for the three rows of DatabaseRows and the end row.
    auto* table = new SelItem[4];
    size_t n = 0;
    // The flag may date from an earlier probe, so the database is asked for again before its row
    // is offered.
    if (state.rtsFound && Rts()) table[n++] = rows[0];
    if (state.ursFound && Urs()) table[n++] = rows[1];
    table[n++] = rows[2];
    table[n] = rows[3];
    return table;
}

TVXMethod* FindExistingStateMethod(TVXReview* review) {
    return FindFirstBuildingMethod(review);
}

// Copies the input of the existing state's method into the record, except for two items that
// belong to the target: its future flag and its link to the unit overview. Returns false, with
// nothing copied by this function, when either side is missing or when the record is the source's
// own input.
bool TakeOverExistingState(TVXDataObject* record, TVXMethod* source) {
    if (!record || !source || record == &source->Input) return false;
    const TVXString overview = "Přehled jednotek"_vx;
    // Both items are read before the copy, because TakeOverInput may overwrite them, and are
    // written back after it succeeds.
    const bool future = record->GetBool("IsFuture");
    TVXDataObject* link = record->GetDataObject(overview.c_str());
    if (!TakeOverInput(record, source)) return false;
    record->SetBool("IsFuture", future);
    record->SetDataObject(overview.c_str(), link);
    return true;
}

TFBUZVecnaFrame::TFBUZVecnaFrame(TVXComponent* owner, QWidget* parent)
    : TVXMainFrame(owner, parent), tables_(new Tables) {
    setObjectName("FBUZVecnaFrame");
    // Bound first, so that the sub-frames made below find their records.
    Bind(false);
    // The order of these calls is the order of the tabs. BuildZatrideni must come first, as it
    // creates VXPageControl1, to which the later pages are added.
    BuildZatrideni();
    BuildVybaveni();
    BuildJednotky();
    FTextEditorFrame1 = AddDescriptionPage(this, VXPageControl1, "Popis");
    // The page was shown while not the current one; it would shine through the other tabs.
    FTextEditorFrame1->setVisible(VXPageControl1->currentWidget() == FTextEditorFrame1);
    // TabSheet7 is a second pointer to the description frame and not a widget of its own, so it
    // must not be deleted separately.
    TabSheet7 = FTextEditorFrame1;
    TabSheet7->setObjectName("TabSheet7");
    FTextEditorFrame1->setObjectName("FTextEditorFrame1");
    // Follows the building calls because it dereferences the controls they create; loading is
    // finished after it, when the handlers are in place.
    BindEvents();
    FinishLoading();
}

TFBUZVecnaFrame::~TFBUZVecnaFrame() {
    // The choices refer into the tables: they go first.
    for (TVXSelection* s : {VXSelection2, VXSelection3, VXSelection4, VXSelection8})
        if (s) s->SetParams(nullptr);
    delete tables_;
}

// Stacks the panels of the first page from top to bottom. Visibility is decided later, by
// InitFrameParams and the change handlers. A hidden panel takes no room in the layout and comes
// back in its old place, so the order of the addWidget calls is the order on screen.
void TFBUZVecnaFrame::BuildZatrideni() {
    const TObjectFramePages pages = MakeObjectFramePages(this, "Zatřídění");
    VXPageControl1 = pages.Pages;
    VXScrollBox1 = pages.ScrollBox;
    TabSheet1 = pages.ScrollBox;
    TabSheet1->setObjectName("TabSheet1");
    QWidget* c = pages.Content;
    QVBoxLayout* stack = pages.Stack;

    VXPanel12 = MakePanel(this, c, "VXPanel12");
    {
        QGridLayout* g = Rows(VXPanel12);
        VXSelection8 = Choice(this, VXPanel12, "VXSelection8", "Typ", TVXSelection::itDWord);
        VXSelection8->setMinimumWidth(420);
        g->addWidget(Label(this, VXPanel12, "Typ stavby:"), 0, 0);
        g->addWidget(VXSelection8, 0, 1);
        g->setColumnStretch(2, 1);
    }
    stack->addWidget(VXPanel12);

    VXPanel11 = MakePanel(this, c, "VXPanel11");
    {
        QGridLayout* g = Rows(VXPanel11);
        VXSelection7 = Choice(this, VXPanel11, "VXSelection7", "Typ_vypoctuBD", TVXSelection::itDWord);
        g->addWidget(Label(this, VXPanel11, "Stanovit věcnou hodnotu na základě:"), 0, 0);
        g->addWidget(VXSelection7, 0, 1);
        VXLabel28 = Label(this, VXPanel11, "Jednotková cena:", "VXLabel28");
        VXDoubleEdit10 = Double(this, VXPanel11, "VXDoubleEdit10", "Jedn_cenaM2");
        VXLabel29 = Label(this, VXPanel11, "Kč/m2", "VXLabel29");
        g->addWidget(VXLabel28, 1, 0);
        g->addLayout(WithUnit(VXDoubleEdit10, VXLabel29), 1, 1);
        g->setColumnStretch(2, 1);
        // Shown by VXSelection7ChangeData when the value is to be based on the floor area.
        for (QWidget* w : {static_cast<QWidget*>(VXLabel28), static_cast<QWidget*>(VXDoubleEdit10),
                           static_cast<QWidget*>(VXLabel29)})
            w->hide();
    }
    // InitFrameParams opens this panel for property types 1 and 2. While it is hidden,
    // VXSelection7ChangeData does nothing.
    VXPanel11->hide();
    stack->addWidget(VXPanel11);

    VXPanel1 = MakePanel(this, c, "VXPanel1");
    {
        QGridLayout* g = Rows(VXPanel1);
        VXSelection1 = Choice(this, VXPanel1, "VXSelection1", "Zpusob", TVXSelection::itByte);
        // Each call of the handler builds a table of its own, which the choice frees.
        VXSelection1->AutoEraseData = true;
        g->addWidget(Label(this, VXPanel1, "Volba databáze:"), 0, 0);
        g->addWidget(VXSelection1, 0, 1);
        g->setColumnStretch(2, 1);
    }
    stack->addWidget(VXPanel1);

    VXPanel2 = MakePanel(this, c, "VXPanel2");
    {
        QGridLayout* g = Rows(VXPanel2);
        VXSelection2 = Choice(this, VXPanel2, "VXSelection2", "rtsJKSOidx", TVXSelection::itDWord);
        // A stored group the database does not list stays as it is when the page is shown.
        VXSelection2->ResetData4Unknown = false;
        VXSelection3 = Choice(this, VXPanel2, "VXSelection3", "KMCHidx", TVXSelection::itByte);
        g->addWidget(Label(this, VXPanel2, "JKSO:"), 0, 0);
        g->addWidget(VXSelection2, 0, 1);
        g->addWidget(Label(this, VXPanel2, "Konstrukční materiálová charakteristika:"), 1, 0);
        g->addWidget(VXSelection3, 1, 1);
        g->setColumnStretch(2, 1);
    }
    stack->addWidget(VXPanel2);

    VXPanel3 = MakePanel(this, c, "VXPanel3");
    {
        QGridLayout* g = Rows(VXPanel3);
        VXSelection4 = Choice(this, VXPanel3, "VXSelection4", "ursJKSOidx", TVXSelection::itDWord);
        g->addWidget(Label(this, VXPanel3, "JKSO:"), 0, 0);
        g->addWidget(VXSelection4, 0, 1, 1, 3);
        VXButton1 = Button(this, VXPanel3, "VXButton1", "Přidat z databáze");
        VXButton2 = Button(this, VXPanel3, "VXButton2", "Odebrat");
        // Enabled by VXListView1SelectItem once a line of the list is selected.
        VXButton2->setEnabled(false);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(Label(this, VXPanel3, "Seznam porovnávacích nemovitostí:"));
        buttons->addStretch(1);
        buttons->addWidget(VXButton1);
        buttons->addWidget(VXButton2);
        g->addLayout(buttons, 1, 0, 1, 4);
        VXListView1 = new TVXListView(VXPanel3, this);
        VXListView1->setObjectName("VXListView1");
        // The view shows the same record list that VXButton1Click hands to the ÚRS window and
        // VXButton2Click removes from. After a change to the list the view needs GetData to catch
        // up.
        VXListView1->Reference = "Urs_objekty";
        // The items stand in the order of the header captions below. "U CENA" is also the item
        // UpdateComparisonPrices averages, so renaming it here alone would part the view from the
        // sums.
        VXListView1->SetColumnReferences({"JKSO", "NAZEV", "U CENA"});
        VXListView1->setColumnCount(3);
        VXListView1->setHeaderLabels({"JKSO", U("Název"), U("Jedn. cena")});
        VXListView1->setColumnWidth(0, 110);
        VXListView1->setColumnWidth(1, 320);
        VXListView1->setColumnWidth(2, 100);
        VXListView1->AutoHeight = false;
        VXListView1->setMinimumHeight(110);
        g->addWidget(VXListView1, 2, 0, 1, 4);
        // These three labels start empty and show record items that UpdateComparisonPrices writes
        // and refreshes.
        VXLabel10 = Label(this, VXPanel3, "", "VXLabel10");
        VXLabel10->Reference = "Prum_jcena";
        VXLabel13 = Label(this, VXPanel3, "", "VXLabel13");
        VXLabel13->Reference = "Min_jcena";
        VXLabel15 = Label(this, VXPanel3, "", "VXLabel15");
        VXLabel15->Reference = "Max_jcena";
        auto* prices = new QHBoxLayout;
        prices->addWidget(Label(this, VXPanel3, "Průměrná jednotková cena:"));
        prices->addWidget(VXLabel10);
        prices->addSpacing(12);
        prices->addWidget(Label(this, VXPanel3, "Min:"));
        prices->addWidget(VXLabel13);
        prices->addSpacing(12);
        prices->addWidget(Label(this, VXPanel3, "Max:"));
        prices->addWidget(VXLabel15);
        prices->addStretch(1);
        g->addLayout(prices, 3, 0, 1, 4);
        // FitLabel measured an empty text, which gives a minimum width of just 8 pixels; the
        // prices that arrive later need more.
        for (TVXLabel* l : {VXLabel10, VXLabel13, VXLabel15})
            l->setMinimumWidth(90);
    }
    stack->addWidget(VXPanel3);

    VXPanel4 = MakePanel(this, c, "VXPanel4");
    {
        QGridLayout* g = Rows(VXPanel4);
        VXDoubleEdit1 = Double(this, VXPanel4, "VXDoubleEdit1", "Jedn_cena");
        VXLabel7 = Label(this, VXPanel4, "", "VXLabel7");
        VXLabel7->Reference = "Jednotka";
        VXLabel7->setMinimumWidth(40);
        // A layout of its own without spacing, so that the prefix and the unit read as one text,
        // such as "Kč/m2".
        auto* unit = new QHBoxLayout;
        unit->setSpacing(0);
        unit->addWidget(Label(this, VXPanel4, "Kč/"));
        unit->addWidget(VXLabel7);
        auto* cell = WithUnit(VXDoubleEdit1, nullptr);
        // Index 1 lies between the edit and the stretch, so the unit stands directly behind the
        // edit.
        cell->insertLayout(1, unit);
        g->addWidget(Label(this, VXPanel4, "Jednotková cena:"), 0, 0);
        g->addLayout(cell, 0, 1);
        VXButton3 = Button(this, VXPanel4, "VXButton3", "Převzít data ze stávajícího stavu");
        // Offered by InitFrameParams in state mode 3, where there is an existing state to take
        // data from.
        VXButton3->hide();
        g->addWidget(VXButton3, 0, 2);
        g->setColumnStretch(3, 1);
    }
    stack->addWidget(VXPanel4);

    // Called at this point so that the floors stand between the unit price and the house data.
    BuildFloorFrames(c, stack);

    VXPanel7 = MakePanel(this, c, "VXPanel7");
    {
        QGridLayout* g = Rows(VXPanel7);
        VXLabel23 = Label(this, VXPanel7, "Typ domu:", "VXLabel23");
        // The choice stores the layout's code and the edit beside it the layout's text.
        // SetLayoutText keeps the text in step with the code and shows the edit for code 99.
        VXSelection5 =
            Choice(this, VXPanel7, "VXSelection5", "AdditionalBUZ.SelTyp domku", TVXSelection::itByte);
        VXStringEdit1 = String(this, VXPanel7, "VXStringEdit1", "AdditionalBUZ.Typ domku");
        auto* type = new QHBoxLayout;
        type->addWidget(VXSelection5);
        type->addWidget(VXStringEdit1);
        type->addStretch(1);
        g->addWidget(VXLabel23, 0, 0);
        g->addLayout(type, 0, 1, 1, 3);
        VXDoubleEdit4 = Double(this, VXPanel7, "VXDoubleEdit4", "AdditionalBUZ.PP obytna", 90);
        VXDoubleEdit5 = Double(this, VXPanel7, "VXDoubleEdit5", "AdditionalBUZ.PP nebytova", 90);
        auto* areas = new QHBoxLayout;
        areas->addWidget(VXDoubleEdit4);
        areas->addWidget(Label(this, VXPanel7, "/"));
        areas->addWidget(VXDoubleEdit5);
        areas->addWidget(Label(this, VXPanel7, "m2"));
        VXButton6 = Button(this, VXPanel7, "VXButton6", "Převzít užitnou plochu ze seznamu podlaží");
        areas->addWidget(VXButton6);
        areas->addStretch(1);
        g->addWidget(Label(this, VXPanel7, "Podlahová plocha obytná / nebytová:"), 1, 0);
        g->addLayout(areas, 1, 1, 1, 3);
        VXIntEdit1 = Int(this, VXPanel7, "VXIntEdit1", "AdditionalBUZ.Garaz", itDWord);
        g->addWidget(Label(this, VXPanel7, "Garáž:"), 2, 0);
        g->addLayout(WithUnit(VXIntEdit1, Label(this, VXPanel7, "ks")), 2, 1);
        VXDoubleEdit6 = Double(this, VXPanel7, "VXDoubleEdit6", "AdditionalBUZ.Obestaveny prostor");
        // Display only: the volume, the built-up area and the two floor counts below cannot be
        // typed in this panel.
        VXDoubleEdit6->setEnabled(false);
        g->addWidget(Label(this, VXPanel7, "Obestavěný prostor:"), 3, 0);
        g->addLayout(WithUnit(VXDoubleEdit6, Label(this, VXPanel7, "m3")), 3, 1);
        VXDoubleEdit7 = Double(this, VXPanel7, "VXDoubleEdit7", "AdditionalBUZ.Zastavena plocha");
        VXDoubleEdit7->setEnabled(false);
        g->addWidget(Label(this, VXPanel7, "Zastavěná plocha:"), 4, 0);
        g->addLayout(WithUnit(VXDoubleEdit7, Label(this, VXPanel7, "m2")), 4, 1);
        VXIntEdit4 = Int(this, VXPanel7, "VXIntEdit4", "AdditionalBUZ.PP", itWord, 50);
        VXIntEdit5 = Int(this, VXPanel7, "VXIntEdit5", "AdditionalBUZ.NP", itWord, 50);
        VXIntEdit4->setEnabled(false);
        VXIntEdit5->setEnabled(false);
        auto* floors = new QHBoxLayout;
        floors->addWidget(VXIntEdit4);
        floors->addWidget(Label(this, VXPanel7, "/"));
        floors->addWidget(VXIntEdit5);
        floors->addStretch(1);
        g->addWidget(Label(this, VXPanel7, "Počet podzemních podlaží / nadzemních podlaží:"), 5, 0);
        g->addLayout(floors, 5, 1);
        g->setColumnStretch(3, 1);
    }
    stack->addWidget(VXPanel7);

    VXPanel8 = MakePanel(this, c, "VXPanel8");
    {
        QGridLayout* g = Rows(VXPanel8);
        VXIntEdit2 = Int(this, VXPanel8, "VXIntEdit2", "SPodil 1", itDWord, 90);
        VXIntEdit3 = Int(this, VXPanel8, "VXIntEdit3", "SPodil 2", itDWord, 90);
        // The share is a fraction, so neither part may be zero. The upper limit still fits a
        // signed 32-bit integer, whose largest value is 2147483647.
        for (TVXIntEdit* e : {VXIntEdit2, VXIntEdit3}) {
            e->SetMinValue(1);
            e->SetMaxValue(2000000000);
        }
        auto* share = new QHBoxLayout;
        share->addWidget(VXIntEdit2);
        share->addWidget(Label(this, VXPanel8, "/"));
        share->addWidget(VXIntEdit3);
        share->addStretch(1);
        g->addWidget(Label(this, VXPanel8, "Spoluvlastnický podíl na společných částech domu a pozemku:"), 0,
                     0);
        g->addLayout(share, 0, 1);
        VXStringEdit2 = String(this, VXPanel8, "VXStringEdit2", "CpCj");
        g->addWidget(Label(this, VXPanel8, "Číslo popisného domu/číslo jednotky:"), 1, 0);
        g->addWidget(VXStringEdit2, 1, 1);
        VXStringEdit3 = String(this, VXPanel8, "VXStringEdit3", "Podlazi txt");
        g->addWidget(Label(this, VXPanel8, "Podlaží jednotky:"), 2, 0);
        g->addWidget(VXStringEdit3, 2, 1);
        VXSelection6 = Choice(this, VXPanel8, "VXSelection6", "SelTyp txt", TVXSelection::itByte);
        VXStringEdit4 = String(this, VXPanel8, "VXStringEdit4", "Typ txt");
        auto* type = new QHBoxLayout;
        type->addWidget(VXSelection6);
        type->addWidget(VXStringEdit4);
        type->addStretch(1);
        g->addWidget(Label(this, VXPanel8, "Typ jednotky:"), 3, 0);
        g->addLayout(type, 3, 1);
        // Bound to the same item as VXIntEdit1 in VXPanel7. InitFrameParams hides one of the two
        // panels, depending on whether the property is a unit, so the item has one visible edit at
        // a time.
        VXIntEdit6 = Int(this, VXPanel8, "VXIntEdit6", "AdditionalBUZ.Garaz", itDWord);
        g->addWidget(Label(this, VXPanel8, "Garáž:"), 4, 0);
        g->addLayout(WithUnit(VXIntEdit6, Label(this, VXPanel8, "ks")), 4, 1);
        g->setColumnStretch(2, 1);
    }
    stack->addWidget(VXPanel8);

    VXPanel13 = MakePanel(this, c, "VXPanel13");
    {
        QGridLayout* g = Rows(VXPanel13);
        VXCheckBox3 = new TVXCheckBox(VXPanel13, this);
        VXCheckBox3->setObjectName("VXCheckBox3");
        VXCheckBox3->Reference = "IsVybaveni";
        VXCheckBox3->setText(U("Hodnotit vybavení stavby"));
        VXCheckBox3->SetTextAlignment(taRight);
        // InitFrameParams shows it in state mode 0, unless the property type is an external one.
        // While it is hidden, the equipment tab stays open whatever the stored value, see
        // VXCheckBox3ChangeData.
        VXCheckBox3->hide();
        g->addWidget(VXCheckBox3, 0, 0);
        g->setColumnStretch(1, 1);
    }
    stack->addWidget(VXPanel13);

    FOpotrebeniFrame1 = new TFOpotrebeniFrame(this, c);
    FOpotrebeniFrame1->setObjectName("FOpotrebeniFrame1");
    stack->addWidget(FOpotrebeniFrame1);

    VXPanel5 = MakePanel(this, c, "VXPanel5");
    {
        auto* v = new QVBoxLayout(VXPanel5);
        v->setContentsMargins(8, 3, 8, 3);
        v->setSpacing(3);
        VXLabel5 = Label(this, VXPanel5, "Posouzení nákladů a harmonogramu stavby:", "VXLabel5");
        QFont bold = VXLabel5->font();
        bold.setBold(true);
        VXLabel5->setFont(bold);
        // The bold text is wider than the one Label measured, so the minimum size is taken again.
        FitLabel(VXLabel5);
        v->addWidget(VXLabel5);
        VXCheckBox2 = new TVXCheckBox(VXPanel5, this);
        VXCheckBox2->setObjectName("VXCheckBox2");
        VXCheckBox2->Reference = "AdditionalBUZ.IsRozpocet";
        VXCheckBox2->setText(U("Poškození a nutné opravy"));
        VXCheckBox2->SetTextAlignment(taRight);
        v->addWidget(VXCheckBox2, 0, Qt::AlignLeft);
        VXLabel20 = Label(this, VXPanel5, "Náklady na odstranění závady:", "VXLabel20");
        VXDoubleEdit3 = Double(this, VXPanel5, "VXDoubleEdit3", "AdditionalBUZ.Rozpocet", 120);
        VXLabel22 = Label(this, VXPanel5, "Kč", "VXLabel22");
        auto* cost = new QHBoxLayout;
        cost->addWidget(VXLabel20);
        cost->addWidget(VXDoubleEdit3);
        cost->addWidget(VXLabel22);
        cost->addStretch(1);
        v->addLayout(cost);
        VXLabel21 = Label(this, VXPanel5, "Stanovisko k rozpočtu a harmonogramu:", "VXLabel21");
        v->addWidget(VXLabel21);
        VXRichText2 = new TVXRichText(VXPanel5, this);
        VXRichText2->setObjectName("VXRichText2");
        VXRichText2->Reference = "AdditionalBUZ.Zduvodneni";
        VXRichText2->setMinimumHeight(90);
        v->addWidget(VXRichText2);
    }
    stack->addWidget(VXPanel5);

    VXPanel6 = MakePanel(this, c, "VXPanel6");
    {
        auto* v = new QVBoxLayout(VXPanel6);
        v->setContentsMargins(8, 3, 8, 3);
        v->setSpacing(3);
        VXCheckBox1 = new TVXCheckBox(VXPanel6, this);
        VXCheckBox1->setObjectName("VXCheckBox1");
        VXCheckBox1->Reference = "Is ostatni";
        VXCheckBox1->setText(U("Ostatní stavby:"));
        VXCheckBox1->SetTextAlignment(taRight);
        v->addWidget(VXCheckBox1, 0, Qt::AlignLeft);
        VXLabel19 = Label(this, VXPanel6, "Věcná hodnota ostatních staveb:", "VXLabel19");
        v->addWidget(VXLabel19);
        v->addWidget(BuildOtherStructuresSheet(VXPanel6));
    }
    // Stays closed until InitFrameParams knows the property type; a commercial property does not
    // get it.
    VXPanel6->hide();
    stack->addWidget(VXPanel6);
    // Takes up the spare height, so the visible panels stay together at the top.
    stack->addStretch(1);
}

namespace {

// The number of entries in the width table and in the list of column controls passed to
// ConstructionsGrid. All three have to change together.
constexpr int kGridColumns = 20;
// The constructions grid; the names' column holds the longest names whole. The state mode opens
// 15 to 18 (progress and demolition).
constexpr int kGridWidths[kGridColumns] = {18, 230, 43, 11, 234, 38, 15, 17, 17, 18,
                                           19, 84,  22, 43, 15,  44, 16, 44, 15, 141};
constexpr int kGridRowHeight = 22;

// Headings are placed from the same widths that the grid receives, so changing a width in the
// table moves the heading along with its column.
int GridX(int col) {
    return GridColumnX(kGridWidths, col);
}

} // namespace

// Builds the page with the table of constructions: a hand-placed row of headings, the grid, the
// pattern controls for its columns, and the buttons below. The column index ties them together:
// the width table, the list of control names and the widths given to the patterns use the same
// numbering.
void TFBUZVecnaFrame::BuildVybaveni() {
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName("TabSheet3");
    auto* v = new QVBoxLayout(TabSheet3);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(4);

    AMOImageList1 = new TVXImageList(16, 16, TabSheet3, this);
    AMOImageList1->setObjectName("AMOImageList1");
    AMOImageList1->Reference = "Image idx";
    // Loaded before the buttons are made, because their icons are taken from this list with
    // GetImage.
    LoadAmoImageList(AMOImageList1);
    AMOImageList1->hide();

    // The headings stand over their columns; the progress and demolition ones follow the mode.
    auto* header = new QWidget(TabSheet3);
    // The headings are positioned by hand and not by a layout, so the row would have no height of
    // its own without this.
    header->setFixedHeight(30);
    const std::pair<int, const char*> headings[] = {{1, "Název konstrukce:"},
                                                    {2, "Obj. podíl"},
                                                    {4, "Popis konstrukce:"},
                                                    {5, "Podíl:"},
                                                    {7, "P"},
                                                    {8, "S"},
                                                    {9, "N"},
                                                    {10, "C"},
                                                    {11, "Cena:"},
                                                    {13, "Upr. obj .p.:"}};
    for (const auto& [col, text] : headings) {
        QLabel* l = GridHeading(header, U(text));
        // These three headings reach over the column that follows theirs as well, because their
        // text needs more than the width of the edit.
        const int span = col == 2 || col == 11 || col == 13 ? 2 : 1;
        // The letters over the four radio columns are moved 3 pixels to the right. The width
        // leaves a gap of 2 pixels to the next heading and does not fall below 12.
        l->setGeometry(GridX(col) + (col >= 7 && col <= 10 ? 3 : 0), 0,
                       std::max(GridX(col + span) - GridX(col) - 2, 12), 30);
    }
    VXLabel24 = Label(this, header, "Rozestav.:", "VXLabel24");
    VXLabel25 = Label(this, header, "Bourací p.:", "VXLabel25");
    // Aligned with the bottom of the 30 pixel row: a label with a minimum height of 20 is placed
    // at y = 10. FitLabel has set that height in Label.
    VXLabel24->move(GridX(15), 30 - VXLabel24->minimumHeight());
    VXLabel25->move(GridX(17), 30 - VXLabel25->minimumHeight());
    VXLabel24->hide();
    VXLabel25->hide();
    v->addWidget(header);

    // The entries correspond to kGridWidths by index, and an empty name is a column without a
    // control. VSDoubleEdit1, for instance, is entry 15 and is created below with kGridWidths[15].
    // Renaming a control there means renaming it in this list.
    VSGrid1 = ConstructionsGrid(TabSheet3, this, "Vybaveni",
                                {"AMOImageList1",
                                 "",
                                 "VSDoubleEdit2",
                                 "",
                                 "VSComboBox1",
                                 "VSIntEdit1",
                                 "",
                                 "VSRadioButtonG1",
                                 "VSRadioButtonG2",
                                 "VSRadioButtonG3",
                                 "VSRadioButtonG4",
                                 "VSDoubleEdit3",
                                 "",
                                 "VXDoubleEdit8",
                                 "",
                                 "VSDoubleEdit1",
                                 "",
                                 "VXDoubleEdit2",
                                 "",
                                 "VSButton1"},
                                kGridWidths, kGridRowHeight);
    v->addWidget(VSGrid1, 1);

    const int h = kGridRowHeight;
    VSDoubleEdit2 = PercentPattern(this, TabSheet3, "VSDoubleEdit2", "ZP", kGridWidths[2], h);
    VSComboBox1 = DescriptionPattern(this, TabSheet3, AMOImageList1, kGridWidths[4], h);
    VSIntEdit1 = GridPattern<TVXIntEdit>(this, TabSheet3, "VSIntEdit1", "Podil", kGridWidths[5], h);
    VSIntEdit1->SetIntType(itByte);
    // Addresses of the members themselves, so that StandardPatterns can fill them in. Their order
    // is that of the headings P, S, N and C, starting at column 7.
    TVXRadioButtonG** const radios[4] = {&VSRadioButtonG1, &VSRadioButtonG2, &VSRadioButtonG3,
                                         &VSRadioButtonG4};
    StandardPatterns(this, TabSheet3, radios, kGridWidths, 7, h);
    VSDoubleEdit3 = GridPattern<TVXDoubleEdit>(this, TabSheet3, "VSDoubleEdit3", "Cena", kGridWidths[11], h);
    VSDoubleEdit3->SetDecimalPlaces(2);
    VXDoubleEdit8 = PercentPattern(this, TabSheet3, "VXDoubleEdit8", "UP", kGridWidths[13], h);
    VSDoubleEdit1 = PercentPattern(this, TabSheet3, "VSDoubleEdit1", "Rozestavenost", kGridWidths[15], h);
    VXDoubleEdit2 = PercentPattern(this, TabSheet3, "VXDoubleEdit2", "Bouraci_prace", kGridWidths[17], h);
    VSButton1 = GridPattern<TVXButton>(this, TabSheet3, "VSButton1", "", kGridWidths[19], h);
    VSButton1->setText(U("Rozdělit konstrukci"));
    VSButton1->setIcon(AMOImageList1->GetImage(12));

    auto* below = new QHBoxLayout;
    VXLabel26 = Label(this, TabSheet3, "Celková rozestavěnost:", "VXLabel26");
    VXDoubleEdit9 = Double(this, TabSheet3, "VXDoubleEdit9", "Rozestavenost", 80);
    // The overall progress is shown here and not entered; the percentages are edited in the grid.
    VXDoubleEdit9->setEnabled(false);
    VXLabel27 = Label(this, TabSheet3, "%", "VXLabel27");
    below->addWidget(VXLabel26);
    below->addWidget(VXDoubleEdit9);
    below->addWidget(VXLabel27);
    below->addSpacing(16);
    AddConstButton = Button(this, TabSheet3, "AddConstButton", "Přidat konstrukci");
    EditConstButton = Button(this, TabSheet3, "EditConstButton", "Upravit konstrulci");
    DelConstButton = Button(this, TabSheet3, "DelConstButton", "Odstranit konstrulci");
    AddConstButton->setIcon(AMOImageList1->GetImage(14));
    EditConstButton->setIcon(AMOImageList1->GetImage(15));
    DelConstButton->setIcon(AMOImageList1->GetImage(16));
    EditConstButton->hide();
    DelConstButton->hide();
    below->addWidget(AddConstButton);
    below->addWidget(EditConstButton);
    below->addWidget(DelConstButton);
    below->addStretch(1);
    v->addLayout(below);
    // InitFrameParams shows this line in the modes that track progress.
    for (QWidget* w : {static_cast<QWidget*>(VXLabel26), static_cast<QWidget*>(VXDoubleEdit9),
                       static_cast<QWidget*>(VXLabel27)})
        w->hide();
    VXPageControl1->AddPage(TabSheet3, U("Vybavení"));
}

// Connects the controls to the frame's methods. For a choice, OnSetParams supplies the rows and
// OnChangeData reacts to the value; the last argument of the latter tells loading from a change by
// the user. Handlers that reset dependent items use it to leave stored values alone while loading.
void TFBUZVecnaFrame::BindEvents() {
    VXSelection1->OnSetParams = [this](TVXSelection* s) { VXSelection1SetParams(s); };
    VXSelection1->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection1ChangeData(v, l); };
    VXSelection2->OnSetParams = [this](TVXSelection* s) { VXSelection2SetParams(s); };
    VXSelection2->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection2ChangeData(v, l); };
    VXSelection3->OnSetParams = [this](TVXSelection* s) { VXSelection3SetParams(s); };
    VXSelection3->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection3ChangeData(v, l); };
    VXSelection4->OnSetParams = [this](TVXSelection* s) { VXSelection4SetParams(s); };
    VXSelection4->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection4ChangeData(v, l); };
    VXSelection5->OnSetParams = [this](TVXSelection* s) { DispoziceSelectionSetParams(s); };
    VXSelection5->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection5ChangeData(v, l); };
    VXSelection6->OnSetParams = [this](TVXSelection* s) { VXSelection6SetParams(s); };
    VXSelection6->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection6ChangeData(v, l); };
    VXSelection7->OnSetParams = [this](TVXSelection* s) { VXSelection7SetParams(s); };
    VXSelection7->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection7ChangeData(v, l); };
    // The handlers of these three hand over a fresh array from CopyTable on each call, which the
    // choice must free. VXSelection2, 3, 4 and 8 must not be added here, since their rows belong
    // to tables_.
    for (TVXSelection* s : {VXSelection5, VXSelection6, VXSelection7})
        s->AutoEraseData = true;
    VXSelection8->OnSetParams = [this](TVXSelection* s) { VXSelection8SetParams(s); };
    VXSelection8->OnChangeData = [this](TVXSelection*, uint32_t v, bool l) { VXSelection8ChangeData(v, l); };
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    VXButton2->OnClick = [this](TVXButton*) { VXButton2Click(); };
    // With the frame as context object, Qt drops the connection when the frame is destroyed.
    QObject::connect(VXListView1, &QTreeWidget::itemSelectionChanged, this,
                     [this] { VXListView1SelectItem(); });
    VXButton3->OnClick = [this](TVXButton*) { VXButton3Click(); };
    VXButton6->OnClick = [this](TVXButton*) { VXButton6Click(); };
    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool b, bool l) { VXCheckBox1ChangeData(b, l); };
    VXCheckBox2->OnChangeData = [this](TVXCheckBox*, bool b, bool l) { VXCheckBox2ChangeData(b, l); };
    VXCheckBox3->OnChangeData = [this](TVXCheckBox*, bool b, bool l) { VXCheckBox3ChangeData(b, l); };
    VXRichText2->OnGetContext = [](TVXRichText* s, uint16_t& context) {
        FTextEditorFrame1VXRichText1GetContext(s, context);
    };
    VXRichText2->SetOnSpellCheckWord(&TFBUZVecnaFrame::VXRichText2SpellCheckWord);

    BindSubFrameEvents();
    BindConstructionEvents();
    BindUnitEvents();
    VXPageControl1->OnChange = [this](TVXPageControl*) { VXPageControl1Change(); };
}

// Makes a control read its record item again after code has written to the record. The cast lets
// callers pass plain widget pointers; a null pointer or a widget of another kind is skipped.
void TFBUZVecnaFrame::Refresh(QWidget* control) {
    if (auto* c = dynamic_cast<TVXWinControl*>(control)) c->GetData();
}

// Has the control announce its present value, so that what depends on it is set up again.
// InitFrameParams needs this after changing the visibility that the handlers test.
void TFBUZVecnaFrame::Notify(QWidget* control) {
    if (auto* c = dynamic_cast<TVXWinControl*>(control)) c->ChangeData(false);
}

// For methods that write to the record directly. Without this call the rest of the program would
// not hear of the change from them.
void TFBUZVecnaFrame::AfterChange() {
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

void TFBUZVecnaFrame::VXSelection8SetParams(TVXSelection* sender) {
    // Comes first because ThuTypItems selects the rows by BuildingCategory.
    SetTypeCategoryFilter();
    // The table stays owned by tables_; the choice receives a bare pointer.
    tables_->types = ThuTypItems(BuildingCategory);
    sender->SetParams(tables_->types.get());
}

// Turns the review's property type into the category of building types on offer: type 6 gives 0,
// type 2 gives 2, type 12 gives 3, and types 0 and 14 give 255. A type outside 0 to 20 leaves the
// category as it was, and so does a missing review.
void TFBUZVecnaFrame::SetTypeCategoryFilter() {
    TVXReview* review = GetControlReview(this);
    if (!review) return;
    const uint16_t t = review->ReviewData.GetWord("Typ nemovitosti");
    if (t == 0 || t == 14)
        BuildingCategory = 255;
    else if (t == 1 || t == 2)
        BuildingCategory = 2;
    else if ((t >= 3 && t <= 10) || (t >= 15 && t <= 20))
        BuildingCategory = 0;
    else if (t >= 11 && t <= 13)
        BuildingCategory = 3;
}

// Fits the built frame to the property type and the state mode. The order matters: panels are
// shown or hidden before the handlers that test their visibility run, and the database panels are
// settled near the end so that nothing earlier decides them. The argument is not used; type and
// mode come from CostSectionParams.
void TFBUZVecnaFrame::InitFrameParams(uint8_t) {
    IsCommercial = false;
    SetTypeCategoryFilter();
    FOpotrebeniFrame1->InitFrameParams(3);
    TVXDataObject* in = Record();
    if (!in) return;
    TVXReview* review = GetControlReview(this);
    const bool fullFuture = in->GetBool("Is FullFuture");
    const TCostSectionParams params = CostSectionParams(review, fullFuture);
    const uint32_t t = params.PropertyType;
    const uint32_t m = params.StateMode;
    PropertyType = t;
    StateMode = m;
    const uint32_t group = GetPropertyTypeGroup(static_cast<uint16_t>(t));

    // A unit is priced by its area: floors, databases and house data are closed, and the unit of
    // measure is set by hand because no database row supplies it.
    if (group == kPropertyGroupUnits) {
        ShowFloorFrames(false);
        for (TVXPanel* p : {VXPanel1, VXPanel2, VXPanel3, VXPanel7})
            p->hide();
        VXLabel7->SetText("m2");
    } else {
        ShowFloorFrames(true);
        VXPanel8->hide();
        if (t == 1 || t == 2) {
            // Must precede Notify, since VXSelection7ChangeData returns at once while this panel
            // is hidden.
            VXPanel11->show();
            Notify(VXSelection7);
        }
        if (group == kPropertyGroupCommercial) {
            for (QWidget* w : std::initializer_list<QWidget*>{VXLabel23, VXSelection5, VXStringEdit1})
                w->hide();
            // Read by VXButton6Click, which then counts a floor without units as non-residential.
            // It is reset at the start of this method, so a second run with another type starts
            // afresh.
            IsCommercial = true;
        }
    }

    // Other structures are summed with the building: their panel is offered, except for a
    // commercial property.
    VXPanel6->setVisible(group != kPropertyGroupCommercial);

    // Modes 1 and 2 track progress, and mode 1 tracks demolition too. Mode 1 therefore opens grid
    // columns 15 to 18, mode 2 columns 15 and 16, and modes 0 and 3 neither pair.
    const bool progress = m == 1 || m == 2;
    VXCheckBox1->setVisible(m == 3);
    VXLabel19->setVisible(m != 3);
    // The widths are borrowed from columns 2 and 6, which this method leaves alone. Columns 15 to
    // 18 may have been set to zero by an earlier run and could not give their own width back.
    const int progressWidth = progress ? VSGrid1->ColWidth(2) : 0;
    const int progressUnit = progress ? VSGrid1->ColWidth(6) : 0;
    VSGrid1->SetColWidth(15, progressWidth);
    VSGrid1->SetColWidth(16, progressUnit);
    VSGrid1->SetColWidth(17, m == 1 ? VSGrid1->ColWidth(2) : 0);
    VSGrid1->SetColWidth(18, m == 1 ? VSGrid1->ColWidth(6) : 0);
    VXLabel24->setVisible(progress);
    VXLabel25->setVisible(m == 1);
    if (progress)
        for (QWidget* w : {static_cast<QWidget*>(VXLabel26), static_cast<QWidget*>(VXDoubleEdit9),
                           static_cast<QWidget*>(VXLabel27)})
            w->show();
    VXButton3->setVisible(m == 3);
    VXLabel5->setVisible(m != 0);
    // In mode 0 the check box decides whether the repair costs are shown. In the other modes it is
    // hidden, which VXCheckBox2ChangeData takes as shown; hence the notification after this line
    // and not before it.
    VXCheckBox2->setVisible(m == 0);
    Notify(VXCheckBox2);
    if (m == 3) VXPanel5->hide();
    ShowOtherStructuresProgress(m == 2);
    ShowUnitProgress(m == 1 || m == 2);
    HasProgress = progress;
    // Modes 2 and 3 use the first item, modes 0 and 1 the second.
    ReproductionItem = m >= 2 ? "Reprodukcni BS" : "Reprodukcni SS";
    if (m == 0) VXCheckBox3->setVisible(!IsExternalPropertyType(static_cast<uint16_t>(t)));
    // In the future state the sheet of other structures follows its check box.
    if (m == 3) VXCheckBox1ChangeData(in->GetBool("Is ostatni"), true);

    // The page of TabSheet2 is offered for types 6 and 106 alone.
    VXPageControl1->setTabVisible(VXPageControl1->indexOf(TabSheet2), t == 6 || t == 106);
    if (t == 31 || t == 1031) VXPanel5->hide();

    ProbeDatabases();
    const TPriceIndicatorState& found = PriceIndicatorState();
    in->SetDword("Typ_oceneni", t);
    // For the remaining property groups outside the full future state, the panel keeps the
    // visibility set earlier. Here it needs at least one database that was found.
    if (group == kPropertyGroupOther || fullFuture) VXPanel1->setVisible(found.rtsFound || found.ursFound);
    // The database panels follow the chosen database once more: this setting-up wins over the
    // load notifications.
    if (VXPanel1->isVisibleTo(this)) {
        // Passed as loading, so the panels are switched while the stored row, variant and price
        // stay untouched.
        VXSelection1ChangeData(in->GetByte("Zpusob"), true);
    } else {
        VXPanel2->hide();
        VXPanel3->hide();
    }

    // A completion date in the review replaces the year in the wear data; an empty one leaves the
    // stored year alone. The edit first reads the new value and then announces it, so its
    // dependents work with the new year.
    if (review && group != kPropertyGroupCommercial) {
        const TVXString done = review->ReviewData.GetString("Datum dokonceni");
        if (!done.IsEmpty()) {
            in->SetString("Opotrebeni.Rok", done);
            Refresh(FOpotrebeniFrame1->VXStringEdit1);
            Notify(FOpotrebeniFrame1->VXStringEdit1);
        }
    }
}

void TFBUZVecnaFrame::VXSelection1SetParams(TVXSelection* sender) {
    sender->SetParams(BuildDatabaseChoice());
}

// Switches between the RTS panel, the ÚRS panel and neither. When the user changes the database,
// the row is first reset to one that fits the record's "DBidx", because a row index of one
// database does not apply to the other. While loading, just the panels change.
void TFBUZVecnaFrame::VXSelection1ChangeData(uint32_t value, bool onLoad) {
    TVXDataObject* in = Record();
    if (!in) return;
    if (value == 0) {
        if (!onLoad) {
            if (const RtsPriceDatabase* db = Rts()) {
                const uint8_t group = in->GetByte("DBidx");
                const int32_t row = RtsFindRow(db, group);
                // The row is stored before the variant and before the handler is called, since
                // VXSelection2ChangeData reads the row back from the record.
                in->SetDword("rtsJKSOidx", static_cast<uint32_t>(row));
                in->SetByte("KMCHidx", RtsFirstVariant(db, group, static_cast<uint16_t>(row)));
                Refresh(VXSelection2);
                // Called directly with the loading flag off, so that the variant, the price and
                // the unit follow the new row. It relies on "Zpusob" being 0 in the record already
                // and returns otherwise.
                VXSelection2ChangeData(in->GetDword("rtsJKSOidx"), false);
            }
        }
        VXPanel3->hide();
        VXPanel2->show();
    } else if (value == 1) {
        if (!onLoad) {
            if (const UrsPriceDatabase* db = Urs()) {
                in->SetDword("ursJKSOidx", static_cast<uint32_t>(EmptyHandler(db, in->GetByte("DBidx"))));
                Refresh(VXSelection4);
                VXSelection4ChangeData(in->GetDword("ursJKSOidx"), false);
            }
        }
        VXPanel2->hide();
        VXPanel3->show();
    } else {
        VXPanel2->hide();
        VXPanel3->hide();
    }
}

void TFBUZVecnaFrame::VXSelection2SetParams(TVXSelection* sender) {
    const RtsPriceDatabase* db = Rts();
    TVXDataObject* in = Record();
    if (!db || !in) return;
    // Stored before it is handed over, because the choice keeps pointing into this table. The
    // const is cast away just to fit the parameter type of SetParams.
    tables_->rtsItems = RtsItems(db, in->GetByte("DBidx"));
    sender->SetParams(const_cast<SelItem*>(tables_->rtsItems.Rows()));
}

// Passes a new row on to what depends on it: the list of variants, the first variant, its price
// and the unit. It does nothing while loading, which would overwrite stored values, or when RTS is
// not the chosen database.
void TFBUZVecnaFrame::VXSelection2ChangeData(uint32_t, bool onLoad) {
    const RtsPriceDatabase* db = Rts();
    TVXDataObject* in = Record();
    if (!db || !in || onLoad || in->GetByte("Zpusob") != 0) return;
    const uint8_t group = in->GetByte("DBidx");
    const uint32_t row = in->GetDword("rtsJKSOidx");
    // The variants depend on the row, so the list is rebuilt before the new variant is stored and
    // shown; otherwise the value would be looked up among the previous row's variants.
    VXSelection3->UpdateParams();
    in->SetByte("KMCHidx", RtsFirstVariant(db, group, static_cast<uint16_t>(row)));
    Refresh(VXSelection3);
    VXSelection3ChangeData(in->GetByte("KMCHidx"), false);
    const RtsIndicator* record = RtsRecord(db, group, static_cast<uint16_t>(row));
    // Without a record for the row, the unit text is the one for unit 0.
    in->SetString("Jednotka", TVXString(RtsUnitText(record ? record->unit : 0)));
    Refresh(VXLabel7);
}

void TFBUZVecnaFrame::VXSelection3SetParams(TVXSelection* sender) {
    const RtsPriceDatabase* db = Rts();
    TVXDataObject* in = Record();
    if (!db || !in) return;
    uint32_t row = in->GetDword("rtsJKSOidx");
    // An unset row is read as the first one. The test has to come before the cast to 16 bits,
    // which would turn the marker into an ordinary row index.
    if (row == NaN_Dword) row = 0;
    tables_->variants = JksoVariantItems(db, in->GetByte("DBidx"), static_cast<uint16_t>(row));
    sender->SetParams(const_cast<SelItem*>(tables_->variants.Rows()));
}

// Looks up the price by database part, row and variant and puts it into the unit price, replacing
// one typed by hand. For that reason it stays out while loading and when another database is
// chosen.
void TFBUZVecnaFrame::VXSelection3ChangeData(uint32_t, bool onLoad) {
    const RtsPriceDatabase* db = Rts();
    TVXDataObject* in = Record();
    if (!db || !in || onLoad || in->GetByte("Zpusob") != 0) return;
    const uint32_t price = RtsValue(
        db, in->GetByte("DBidx"), static_cast<uint16_t>(in->GetDword("rtsJKSOidx")), in->GetByte("KMCHidx"));
    in->SetDouble("Jedn_cena", static_cast<double>(price));
    Refresh(VXDoubleEdit1);
}

void TFBUZVecnaFrame::VXSelection4SetParams(TVXSelection* sender) {
    const UrsPriceDatabase* db = Urs();
    TVXDataObject* in = Record();
    if (!db || !in) return;
    tables_->ursItems = UrsItems(db, in->GetByte("DBidx"));
    sender->SetParams(const_cast<SelItem*>(tables_->ursItems.Rows()));
}

// Brings the unit of measure in line with the chosen row, while loading as well. The price is left
// alone, because under ÚRS it comes from the comparison list through UpdateComparisonPrices.
void TFBUZVecnaFrame::VXSelection4ChangeData(uint32_t, bool) {
    const UrsPriceDatabase* db = Urs();
    TVXDataObject* in = Record();
    if (!db || !in || in->GetByte("Zpusob") != 1) return;
    in->SetString("Jednotka",
                  EmptyItems(db, in->GetByte("DBidx"), static_cast<int32_t>(in->GetDword("ursJKSOidx"))));
    Refresh(VXLabel7);
}

// Opens the ÚRS window on the record's own list of comparison buildings and waits until it closes.
// The view and the average prices are brought up to date afterwards, however the window was left.
void TFBUZVecnaFrame::VXButton1Click() {
    TVXDataObject* in = Record();
    if (!in || !Urs()) return;
    TFURS* window = nullptr;
    try {
        window = CreateUrsWindow(this);
    } catch (const EVXException& e) {
        VXMessageBox(e.Message(), "Chyba"_vx, MB_OK | MB_ICONSTOP);
        return;
    }
    if (!window) return;
    window->Setup(1, in->GetList("Urs_objekty"), static_cast<int32_t>(in->GetDword("ursJKSOidx")));
    window->ShowModal();
    delete window;
    VXListView1->GetData();
    UpdateComparisonPrices();
}

void TFBUZVecnaFrame::VXButton2Click() {
    TVXDataObject* in = Record();
    TVXList* list = in ? in->GetList("Urs_objekty") : nullptr;
    QTreeWidgetItem* line = VXListView1->currentItem();
    // The current line of a tree widget need not be selected, so both are checked before something
    // is removed.
    if (!list || !line || !line->isSelected()) return;
    const int32_t index = TVXListView::LineIndex(line);
    if (index < 0 || static_cast<uint32_t>(index) >= list->Count()) return;
    // Extract takes the row out of the list and leaves its deletion to the caller.
    delete list->Extract(static_cast<uint16_t>(index));
    // The view is reloaded first, then the prices follow the shorter list. The button is checked
    // last, because reloading may have changed the selection.
    VXListView1->GetData();
    UpdateComparisonPrices();
    VXListView1SelectItem();
    AfterChange();
}

void TFBUZVecnaFrame::VXListView1SelectItem() {
    QTreeWidgetItem* line = VXListView1->currentItem();
    VXButton2->setEnabled(line && line->isSelected() && TVXListView::LineIndex(line) >= 0);
}

// Derives the average, lowest and highest price from the comparison list and makes the average the
// unit price. Prices of 4000, 5000 and 6000 give 5000, 4000 and 6000. An empty list gives zero for
// all of them, the unit price included.
void TFBUZVecnaFrame::UpdateComparisonPrices() {
    TVXDataObject* in = Record();
    if (!in) return;
    TVXList* list = in->GetList("Urs_objekty");
    const uint32_t n = list ? list->Count() : 0;
    double sum = 0.0;
    double highest = 0.0;
    // Close to the largest double, so the first price read replaces it. It does not reach the
    // record, as an empty list is written as 0.
    double lowest = 1.79e308;
    for (uint32_t i = 0; i < n; ++i) {
        auto* row = dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)));
        if (!row) continue;
        const double p = row->GetDouble("U CENA");
        sum += p;
        highest = std::max(highest, p);
        lowest = std::min(lowest, p);
    }
    const double mean = n > 0 ? sum / n : 0.0;
    in->SetDouble("Prum_jcena", mean);
    in->SetDouble("Max_jcena", n > 0 ? highest : 0.0);
    in->SetDouble("Min_jcena", n > 0 ? lowest : 0.0);
    in->SetDouble("Jedn_cena", mean);
    for (QWidget* w : std::initializer_list<QWidget*>{VXLabel10, VXLabel13, VXLabel15, VXDoubleEdit1})
        Refresh(w);
}

// Keeps the layout's text in step with its code. Code 3 writes "2+kk" and hides the edit. Code 99
// opens the edit for free text, which is emptied when the user has just chosen it but kept while
// loading. A code the table lacks leaves the text as it is.
void TFBUZVecnaFrame::SetLayoutText(const char* item, TVXStringEdit* edit, uint32_t value, bool onLoad) {
    TVXDataObject* in = Record();
    if (!in) return;
    if (value != 99) {
        if (const char* caption = CaptionOf(LayoutTable(), value)) in->SetString(item, TVXString(caption));
        edit->hide();
    } else {
        if (!onLoad) in->SetString(item, TVXString());
        edit->show();
        Refresh(edit);
    }
}

void TFBUZVecnaFrame::VXSelection5ChangeData(uint32_t value, bool onLoad) {
    SetLayoutText("AdditionalBUZ.Typ domku", VXStringEdit1, value, onLoad);
}

void TFBUZVecnaFrame::VXSelection6ChangeData(uint32_t value, bool onLoad) {
    SetLayoutText("Typ txt", VXStringEdit4, value, onLoad);
}

void TFBUZVecnaFrame::DispoziceSelectionSetParams(TVXSelection* sender) {
    // A copy, because the choice frees its rows while the table itself is shared and must last.
    sender->SetParams(CopyTable(LayoutTable()));
}

void TFBUZVecnaFrame::VXSelection6SetParams(TVXSelection* sender) {
    sender->SetParams(CopyTable(LayoutTable()));
}

// Sums the floor areas from the list of floors into a residential and a non-residential total. Say
// one floor has units of 60 with type 0 and 15 with type 1, and a second has no units and an area
// of 40: a house then gets 100 and 15, a commercial property 60 and 55. Both earlier totals are
// overwritten.
void TFBUZVecnaFrame::VXButton6Click() {
    TVXDataObject* in = Record();
    if (!in) return;
    double residential = 0.0;
    double other = 0.0;
    TVXList* floors = in->GetList("Podlazi");
    for (uint32_t i = 0, n = floors ? floors->Count() : 0; i < n; ++i) {
        auto* floor = dynamic_cast<TVXDataObject*>(floors->GetItem(static_cast<uint16_t>(i)));
        if (!floor) continue;
        TVXList* units = floor->GetList("Jednotky");
        // A floor with units counts through them, each by its own kind of area, and its own total
        // is then ignored, which would count the same space twice.
        if (units && units->Count() > 0) {
            for (uint32_t j = 0; j < units->Count(); ++j) {
                auto* unit = dynamic_cast<TVXDataObject*>(units->GetItem(static_cast<uint16_t>(j)));
                if (!unit) continue;
                const double a = unit->GetDouble("Prepoctena_plocha");
                // An area not filled in is left out, because adding a NaN would make the whole
                // total NaN.
                if (is_NaN(a)) continue;
                (unit->GetByte("Typ_vymery") != 0 ? other : residential) += a;
            }
        } else {
            const double a = floor->GetDouble("UPlocha");
            if (!is_NaN(a)) (IsCommercial ? other : residential) += a;
        }
    }
    in->SetDouble("AdditionalBUZ.PP obytna", residential);
    in->SetDouble("AdditionalBUZ.PP nebytova", other);
    Refresh(VXDoubleEdit4);
    Refresh(VXDoubleEdit5);
    AfterChange();
}

void TFBUZVecnaFrame::VXSelection7SetParams(TVXSelection* sender) {
    sender->SetParams(CopyTable(BasisTable()));
}

// Moves between pricing by built volume and by floor area. The floor area needs its own price
// alone, so the database panels, the common unit price and the floors are closed and brought back
// on return.
void TFBUZVecnaFrame::VXSelection7ChangeData(uint32_t value, bool) {
    if (!VXPanel11->isVisibleTo(this)) return;
    TVXPanel* const panels[3] = {VXPanel2, VXPanel3, VXPanel4};
    const bool perArea = value != 0;
    for (QWidget* w : {static_cast<QWidget*>(VXLabel28), static_cast<QWidget*>(VXDoubleEdit10),
                       static_cast<QWidget*>(VXLabel29)})
        w->setVisible(perArea);
    if (perArea) {
        VXPanel1->hide();
        for (int i = 0; i < 3; ++i)
            if (panels[i]->isVisibleTo(this)) {
                // Set just for a panel found open. When the handler runs again with the panels
                // already closed, the memory of what was open survives.
                panelWasVisible_[i] = true;
                panels[i]->hide();
            }
        ShowFloors(false);
    } else {
        VXPanel1->show();
        // The stack keeps the panels' order: showing them places each below the previous one.
        for (int i = 0; i < 3; ++i)
            if (panelWasVisible_[i]) panels[i]->show();
        ShowFloors(true);
    }
}

void TFBUZVecnaFrame::VXCheckBox1ChangeData(bool checked, bool) {
    TVXDataObject* in = Record();
    // The check box governs the sheet in the full future state alone; in other states its value
    // has no effect here.
    if (in && in->GetBool("Is FullFuture")) ShowOtherStructuresSheet(checked);
}

void TFBUZVecnaFrame::VXCheckBox2ChangeData(bool checked, bool) {
    // A hidden check box cannot be ticked by the user, so the cost fields are then shown
    // regardless of its value.
    const bool shown = checked || !VXCheckBox2->isVisibleTo(this);
    for (QWidget* w :
         std::initializer_list<QWidget*>{VXLabel20, VXLabel21, VXLabel22, VXDoubleEdit3, VXRichText2})
        w->setVisible(shown);
}

void TFBUZVecnaFrame::VXCheckBox3ChangeData(bool checked, bool) {
    TVXReview* review = GetControlReview(this);
    // The tab obeys the check box just when there is a review of an internal object type and the
    // box is on offer. Otherwise the equipment page stays open, so a stored false cannot hide it
    // without a way back.
    const bool follows = review && IsInternalObjectType(review) && VXCheckBox3->isVisibleTo(this);
    VXPageControl1->setTabVisible(VXPageControl1->indexOf(TabSheet3), follows ? checked : true);
}

// Fills the frame from the existing state's method. The record has changed beneath the controls,
// so the visible ones, the sheets and the wear frame read it again before the change is announced.
// If nothing was taken over, the frame is left as it is.
void TFBUZVecnaFrame::VXButton3Click() {
    TVXReview* review = GetControlReview(this);
    TVXMethod* source = FindExistingStateMethod(review);
    if (!TakeOverExistingState(Record(), source)) return;
    for (QWidget* w : std::initializer_list<QWidget*>{VXSelection1, VXSelection2, VXSelection3, VXSelection4,
                                                      VXDoubleEdit1, VXStringEdit1, VXIntEdit1, VXDoubleEdit4,
                                                      VXDoubleEdit5, VXDoubleEdit6, VXDoubleEdit7, VXIntEdit2,
                                                      VXIntEdit3, VXDoubleEdit3, VXRichText2})
        if (w->isVisibleTo(this)) Refresh(w);
    if (VXListView1->isVisibleTo(this)) VXListView1->GetData();
    RefreshSheets();
    GetDataAll(FOpotrebeniFrame1);
    AfterChange();
}

void TFBUZVecnaFrame::VXPageControl1Change() {
    // The grid reads its rows again whenever its page comes to the front, so it shows what was
    // changed in the record meanwhile.
    if (VXPageControl1->currentWidget() == TabSheet3) VSGrid1->GetData();
}

void TFBUZVecnaFrame::FTextEditorFrame1VXRichText1GetContext(TVXRichText*, uint16_t& context) {
    context = kStatementContext;
}

void TFBUZVecnaFrame::VXRichText2SpellCheckWord(TVXRichText* sender, const QString& word, uint8_t& result) {
    SpellCheckWord(sender, word, result);
}

TVXFrame* CreateBUZVecnaFrame(TVXForm* objectWindow, uint8_t frameParam) {
    if (!objectWindow) return nullptr;
    // Set before the frame is created, so the parameter is already in place on the window while
    // the constructor runs. The window becomes the frame's owner; without a window no frame is
    // made.
    objectWindow->FrameParam = frameParam;
    return new TFBUZVecnaFrame(objectWindow);
}
