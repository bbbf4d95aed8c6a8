/*
 * Builds a tabbed editor for a building's constructions and their wear, and keeps its two grids in
 * step with the record's lists "Vybaveni" and "Opotrebeni.Items". Rows of the two lists belong
 * together when their "Konstrukce" and "Index" agree. The handlers fetch the record through
 * Record(), pass the work to free functions that change it, and then reload the affected grid.
 * FConstCount divides the fixed constructions from the added ones, and FAmoMode (1 linked, 2
 * manual) decides how wear rows are shown and locked. Both must be current before a grid is
 * refilled.
 */
#include "KVAMainFrame.h"

#include "BuildingTables.h"
#include "ConstructionShares.h"
#include "ControlVyhlaska.h"
#include "EditorVybaveni.h"
#include "GridPatterns.h"
#include "HouseTables.h"
#include "KonstrukceTable.h"
#include "ObjektWindow.h"
#include "SharedRecords.h"
#include "TextEditorFrame.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXComboBox.h"
#include "VXConfig.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXFiles.h"
#include "VXForm.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXImageList.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMemo.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "VXPopupMenu.h"
#include "VXScrollBox.h"
#include "VlozKonstr.h"
#include "VybaveniCombo.h"
#include "Wear.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>

namespace {

// One width per column of the constructions grid. The header labels, the grid and the cell editors
// read the same array, so a changed width moves all three together. The entry count has to stay
// equal to the number of names in the grid's control list, which is 14.
constexpr int32_t kVybaveniWidths[14] = {18, 178, 43, 11, 234, 38, 15, 17, 17, 17, 15, 48, 16, 137};
// One width per column of the wear grid, 13 in all. Columns 2 and 3 have the same widths as 4 and
// 5 (44 and 16), and LayoutAmoColumns relies on that when it brings the hidden pair back.
constexpr int32_t kAmoWidths[13] = {21, 270, 44, 16, 44, 16, 40, 39, 56, 44, 11, 64, 90};

// NaN stands for "no value" and becomes an empty cell. Other numbers get two decimals with the
// default locale's separator, so 12.5 reads 12.50 or 12,50.
QString Fixed2(double v) {
    return std::isnan(v) ? QString() : QLocale().toString(v, 'f', 2);
}

// NaN_Word marks an unset word field. It must be caught here, or the cell would show the marker as
// an ordinary number.
QString WordText(uint16_t v) {
    return v == NaN_Word ? QString() : QString::number(v);
}

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The position matters only for labels in a header strip, which has no layout. Labels that are
// handed to a layout pass x as 0, because the layout then places them itself.
TVXLabel* HeaderLabel(QWidget* parent, TVXComponent* owner, const char* text, int x, bool bold = true) {
    auto* l = new TVXLabel(parent, owner);
    l->SetAutoWidth(true);
    l->SetText(U(text));
    if (bold) {
        // The column headers are bold and a little smaller, to sit over the narrow columns.
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 0.8);
        l->setFont(f);
    }
    l->move(x, 2);
    return l;
}

int ColumnX(const int32_t* widths, int col) {
    return GridColumnX(widths, col);
}

// The grid's column widths, and room for all its columns and eight rows.
void SizeGrid(TVXGrid* grid, const int32_t* widths, int count, int rowHeight) {
    for (int c = 0; c < count; ++c)
        grid->SetColWidth(c, widths[c]);
    grid->setMinimumWidth(ColumnX(widths, count) + 20);
    grid->setMinimumHeight(rowHeight * 8);
}

TVXButton* Button(QWidget* parent, TVXComponent* owner, const char* name, const char* text) {
    auto* b = new TVXButton(parent, owner);
    b->setObjectName(name);
    b->setText(U(text));
    return b;
}

// The range is tested before the narrowing cast. Without the test, row -1 would turn into 65535
// and row 65536 into 0, which would pick the wrong record. Callers must handle the null returned
// for such rows, for instance when the grid has no current row.
TVXDataObject* Item(TVXList* list, int32_t row) {
    return row < 0 || row > 65535 ? nullptr : ListRecord(list, static_cast<uint16_t>(row));
}

// Both the global object and its callback may be unset, so each is tested before the call.
void DataChanged(QWidget* w) {
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(w);
}

} // namespace

// Cuts a horizontal strip into 17 icons of 16 by 16 pixels, so icon 14 starts at x = 224. The
// second path repeats the first with a forward slash, for platforms where a backslash is not a
// separator. If neither file loads, 17 empty pixmaps are added instead, so that the fixed indexes
// used for the buttons still exist.
void LoadAmoImageList(TVXImageList* list) {
    QImage strip(VXToQString(GetExeDir() + "Graphics\\AMOImageList.png"));
    if (strip.isNull()) strip = QImage(VXToQString(GetExeDir() + "Graphics/AMOImageList.png"));
    for (int i = 0; i < 17; ++i)
        list->Add(strip.isNull() ? QPixmap() : QPixmap::fromImage(strip.copy(i * 16, 0, 16, 16)));
}

// Creates the image list first because both tab builders take icons from it. Each tab's page
// widget must also exist before its Build method runs, since that method parents its controls to
// the page.
TFKVAMainFrame::TFKVAMainFrame(TVXComponent* owner, QWidget* parent) : TVXMainFrame(owner, parent) {
    setObjectName("FKVAMainFrame");
    AMOImageList1 = new TVXImageList(16, 16, this, this);
    AMOImageList1->setObjectName("AMOImageList1");
    AMOImageList1->Reference = "Image idx";
    LoadAmoImageList(AMOImageList1);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    VXPageControl1 = new TVXPageControl(this, this);
    VXPageControl1->setObjectName("VXPageControl1");
    top->addWidget(VXPageControl1);

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    auto* l1 = new QVBoxLayout(TabSheet1);
    l1->setContentsMargins(0, 0, 0, 0);
    VXScrollBox1 = new TVXScrollBox(this, TabSheet1);
    VXScrollBox1->setObjectName("VXScrollBox1");
    l1->addWidget(VXScrollBox1);
    VXPageControl1->AddPage(TabSheet1, U("Zatřídění"));

    TabSheet3 = new QWidget;
    TabSheet3->setObjectName("TabSheet3");
    VXPageControl1->AddPage(TabSheet3, U("Vybavení"));
    BuildVybaveniTab();

    TabSheet4 = new QWidget;
    TabSheet4->setObjectName("TabSheet4");
    VXPageControl1->AddPage(TabSheet4, U("Analytická metoda opotřebení"));
    BuildAmoTab();

    TabSheet5 = new QWidget;
    TabSheet5->setObjectName("TabSheet5");
    auto* l5 = new QVBoxLayout(TabSheet5);
    l5->setContentsMargins(0, 0, 0, 0);
    FTextEditorFrame1 = new TFTextEditorFrame(this, TabSheet5);
    FTextEditorFrame1->setObjectName("FTextEditorFrame1");
    l5->addWidget(FTextEditorFrame1);
    VXPageControl1->AddPage(TabSheet5, U("Popis"));
}

TFKVAMainFrame::~TFKVAMainFrame() = default;

// Lays out the constructions tab in two stages: the controls first, then the callbacks, so that no
// callback of this frame can run while the members it uses are still null.
void TFKVAMainFrame::BuildVybaveniTab() {
    auto* v = new QVBoxLayout(TabSheet3);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(4);
    auto* resetLine = new QHBoxLayout;
    ResetButton = Button(TabSheet3, this, "ResetButton", "Nastavit tabulku vybavení na výchozí hodnoty");
    ResetButton->SetUseFontColor(true);
    ResetButton->SetUserColor(0x0000FF); // red, as a colour reference
    resetLine->addWidget(ResetButton);
    resetLine->addStretch(1);
    v->addLayout(resetLine);

    const int32_t* w = kVybaveniWidths;
    auto* header = new QWidget(TabSheet3);
    header->setFixedHeight(18);
    HeaderLabel(header, this, "Název konstrukce:", ColumnX(w, 1));
    VXLabel1 = HeaderLabel(header, this, "K4", ColumnX(w, 2) + 8);
    VXLabel1->setObjectName("VXLabel1");
    HeaderLabel(header, this, "Popis konstrukce:", ColumnX(w, 4));
    HeaderLabel(header, this, "Podíl:", ColumnX(w, 5));
    const char* marks[4] = {"P", "S", "N", "C"};
    for (int m = 0; m < 4; ++m)
        HeaderLabel(header, this, marks[m], ColumnX(w, 7 + m) + 4);
    HeaderLabel(header, this, "Rozestav.:", ColumnX(w, 11));
    v->addWidget(header);

    // The list has one entry per column, and an empty string marks a column without a control. The
    // names repeat the object names given to the patterns created below, so renaming a pattern
    // means changing its entry here too.
    VSGrid1 = ConstructionsGrid(TabSheet3, this, "Vybaveni",
                                {"AMOImageList1", "", "VSDoubleEdit2", "", "VSComboBox1", "VSIntEdit1", "",
                                 "VSRadioButtonG1", "VSRadioButtonG2", "VSRadioButtonG3", "VSRadioButtonG4",
                                 "VSDoubleEdit1", "", "VSButton1"},
                                w, 22);
    v->addWidget(VSGrid1, 1);

    const int h = 22;
    VSDoubleEdit2 = PercentPattern(this, TabSheet3, "VSDoubleEdit2", "ZP", w[2], h);
    VSComboBox1 = DescriptionPattern(this, TabSheet3, AMOImageList1, w[4], h);
    VSIntEdit1 = GridPattern<TVXIntEdit>(this, TabSheet3, "VSIntEdit1", "Podil", w[5], h);
    VSIntEdit1->SetIntType(itByte);
    // The array holds the addresses of the four members, so StandardPatterns can store the radio
    // buttons it creates directly in them. They serve columns 7 to 10, in the order P, S, N, C.
    TVXRadioButtonG** const radios[4] = {&VSRadioButtonG1, &VSRadioButtonG2, &VSRadioButtonG3,
                                         &VSRadioButtonG4};
    StandardPatterns(this, TabSheet3, radios, w, 7, h);
    VSDoubleEdit1 = PercentPattern(this, TabSheet3, "VSDoubleEdit1", "Rozestavenost", w[11], h);
    VSButton1 = GridPattern<TVXButton>(this, TabSheet3, "VSButton1", "", w[13], h);
    VSButton1->setText(U("Rozdělit konstrukci"));

    auto* buttons = new QHBoxLayout;
    AddConstButton = Button(TabSheet3, this, "AddConstButton", "Přidat konstrukci");
    EditConstButton = Button(TabSheet3, this, "EditConstButton", "Upravit konstrukci");
    DelConstButton = Button(TabSheet3, this, "DelConstButton", "Odstranit konstrulci");
    AddConstButton->setIcon(AMOImageList1->GetImage(14));
    EditConstButton->setIcon(AMOImageList1->GetImage(15));
    DelConstButton->setIcon(AMOImageList1->GetImage(16));
    // Editing and deleting apply only to added constructions. Both buttons stay hidden until
    // VSGrid1SelectCell finds such a row.
    EditConstButton->hide();
    DelConstButton->hide();
    buttons->addWidget(AddConstButton);
    buttons->addWidget(EditConstButton);
    buttons->addWidget(DelConstButton);
    buttons->addStretch(1);
    VXCheckBox1 = new TVXCheckBox(TabSheet3, this);
    VXCheckBox1->setObjectName("VXCheckBox1");
    VXCheckBox1->Reference = "Is nedostavba";
    VXCheckBox1->setText(U("Ocenění nedokončené stavby"));
    buttons->addWidget(VXCheckBox1);
    buttons->addSpacing(12);
    buttons->addWidget(HeaderLabel(TabSheet3, this, "Rozestavěnost:", 0, false));
    VXDoubleEdit3 = new TVXDoubleEdit(TabSheet3, this);
    VXDoubleEdit3->setObjectName("VXDoubleEdit3");
    VXDoubleEdit3->Reference = "Rozestavenost";
    VXDoubleEdit3->SetDecimalPlaces(2);
    // Disabled because the user does not type this total. VSGrid1DataChanged reads it again from
    // the record after a change in the grid.
    VXDoubleEdit3->setEnabled(false);
    VXDoubleEdit3->setFixedWidth(70);
    buttons->addWidget(VXDoubleEdit3);
    buttons->addWidget(HeaderLabel(TabSheet3, this, "%", 0, false));
    v->addLayout(buttons);

    v->addWidget(HeaderLabel(TabSheet3, this, "Popis standardu:", 0, false));
    VSMemo1 = new TVXMemo(TabSheet3, this);
    VSMemo1->setObjectName("VSMemo1");
    VSMemo1->SetAutoWrap(true);
    VSMemo1->setFixedHeight(60);
    v->addWidget(VSMemo1);
    VXButton9 = Button(TabSheet3, this, "VXButton9", "!!  Nastavení výchozích hodnot tabulek  !!");
    VXButton9->hide();

    VSGrid1->OnGetData = [this](TVXGrid*, bool& handled) { VSGrid1GetData(handled); };
    VSGrid1->OnEnableCell = [this](TVXGrid*, int32_t c, int32_t r, uint8_t& s) {
        VSGrid1EnableCell(c, r, s);
    };
    VSGrid1->OnSelectCell = [this](TVXGrid*, int32_t c, int32_t r, bool& ok) { VSGrid1SelectCell(c, r, ok); };
    // The grid passes the row before the editor widget, while the handler takes the widget before
    // the row. The lambda swaps them, and the OnCanDelete lambda below reorders its arguments in a
    // similar way.
    VSGrid1->OnComboDropDown = [this](TVXGrid*, int32_t c, int32_t r, QWidget* e) {
        VSGrid1ComboDropDown(c, e, r);
    };
    VSGrid1->OnDataChanged = [this](TVXGrid*, int32_t c, int32_t r) { VSGrid1DataChanged(c, r); };
    VSGrid1->OnButtonClicked = [this](TVXGrid*, int32_t c, int32_t r) { VSGrid1ButtonClicked(c, r); };
    VSGrid1->OnCanDelete = [this](TVXGrid*, TVXDataObject* rec, int32_t r, bool& ok) {
        VSGrid1CanDelete(rec, ok, r);
    };
    VSGrid1->OnDeleteLine = [this](TVXGrid*, TVXDataObject* rec, int32_t r) { VSGrid1DeleteLine(rec, r); };
    AddConstButton->OnClick = [this](TVXButton*) { AddConstButtonClick(); };
    EditConstButton->OnClick = [this](TVXButton*) { EditConstButtonClick(); };
    DelConstButton->OnClick = [this](TVXButton*) { DelConstButtonClick(); };
    ResetButton->OnClick = [this](TVXButton*) { ResetButtonClick(); };
    VXButton9->OnClick = [this](TVXButton*) { ResetButtonClick(); };
    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool v, bool onLoad) {
        VXCheckBox1ChangeData(v, onLoad);
    };
}

// Lays out the wear tab: mode switch, bulk setters, header strip, grid, cell editors and context
// menu, with the grid and button callbacks attached last. The header labels are placed by the same
// width array as the grid columns.
void TFKVAMainFrame::BuildAmoTab() {
    auto* v = new QVBoxLayout(TabSheet4);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(4);
    auto* panel = new QHBoxLayout;
    VXGroupBox1 = new TVXGroupBox(TabSheet4, this);
    VXGroupBox1->setObjectName("VXGroupBox1");
    VXGroupBox1->setTitle(U("Upravovat objemové podíly pro AMO"));
    VXGroupBox1->Reference = "Manual";
    auto* g = new QVBoxLayout(VXGroupBox1);
    K4RadioButton1 = new TVXRadioButton(VXGroupBox1, this);
    K4RadioButton1->setObjectName("K4RadioButton1");
    K4RadioButton1->SetText(U("V návaznosti na K4"));
    // The Index values are the mode numbers that reach VXGroupBox1ChangeData and end up in
    // FAmoMode: 1 follows K4, 2 is manual. They are also what the record keeps under "Manual", so
    // renumbering them would change the meaning of stored data.
    K4RadioButton1->Index = 1;
    K4RadioButton2 = new TVXRadioButton(VXGroupBox1, this);
    K4RadioButton2->setObjectName("K4RadioButton2");
    K4RadioButton2->SetText(U("Manuálně"));
    K4RadioButton2->Index = 2;
    g->addWidget(K4RadioButton1);
    g->addWidget(K4RadioButton2);
    panel->addWidget(VXGroupBox1);

    auto* life = new QVBoxLayout;
    life->addWidget(HeaderLabel(TabSheet4, this, "Nastavit celkovou životnost", 0, false));
    auto* lifeButtons = new QHBoxLayout;
    MinButton = Button(TabSheet4, this, "MinButton", "Minimální");
    PrumerButton = Button(TabSheet4, this, "PrumerButton", "Průměrnou");
    MaxButton = Button(TabSheet4, this, "MaxButton", "Maximální");
    MinButton->setIcon(AMOImageList1->GetImage(9));
    PrumerButton->setIcon(AMOImageList1->GetImage(10));
    MaxButton->setIcon(AMOImageList1->GetImage(11));
    lifeButtons->addWidget(MinButton);
    lifeButtons->addWidget(PrumerButton);
    lifeButtons->addWidget(MaxButton);
    life->addLayout(lifeButtons);
    panel->addLayout(life);
    panel->addSpacing(16);

    auto* age = new QVBoxLayout;
    age->addWidget(HeaderLabel(TabSheet4, this, "Nastavit výchozí stáří na", 0, false));
    auto* ageLine = new QHBoxLayout;
    VXIntEdit1 = new TVXIntEdit(TabSheet4, this);
    VXIntEdit1->setObjectName("VXIntEdit1");
    VXIntEdit1->SetIntType(itWord);
    VXIntEdit1->setFixedWidth(60);
    ageLine->addWidget(VXIntEdit1);
    ageLine->addWidget(HeaderLabel(TabSheet4, this, "let", 0, false));
    SetStariButton = Button(TabSheet4, this, "SetStariButton", "Nastavit");
    SetStariButton->setIcon(AMOImageList1->GetImage(13));
    ageLine->addWidget(SetStariButton);
    age->addLayout(ageLine);
    panel->addLayout(age);
    panel->addStretch(1);
    v->addLayout(panel);

    const int32_t* w = kAmoWidths;
    auto* header = new QWidget(TabSheet4);
    header->setFixedHeight(18);
    HeaderLabel(header, this, "Název konstrukce:", ColumnX(w, 1));
    VXLabel2 = HeaderLabel(header, this, "Obj. podíl:", ColumnX(w, 2));
    VXLabel2->setObjectName("VXLabel2");
    // These six labels stand to the right of the volume share column and are kept together so that
    // LayoutAmoColumns can slide them when that column is hidden or shown. The share's own label
    // is VXLabel2, which is hidden rather than moved.
    amoHeaderAfterShare_ = {HeaderLabel(header, this, "Podíl:", ColumnX(w, 4)),
                            HeaderLabel(header, this, "Stáří:", ColumnX(w, 6)),
                            HeaderLabel(header, this, "Další ž.:", ColumnX(w, 7)),
                            HeaderLabel(header, this, "Celk. ž.:", ColumnX(w, 8)),
                            HeaderLabel(header, this, "Opotř.:", ColumnX(w, 9)),
                            HeaderLabel(header, this, "Dop. životnost:", ColumnX(w, 11))};
    v->addWidget(header);

    AMOGrid1 = new TVXGrid(TabSheet4, this);
    AMOGrid1->setObjectName("AMOGrid1");
    AMOGrid1->Reference = "Opotrebeni.Items";
    AMOGrid1->ReferenceType = rtSeq;
    AMOGrid1->DefaultRowHeight = 20;
    AMOGrid1->SetColCount(13);
    // As in the constructions grid, the names must match the object names of the patterns created
    // below, one entry per column, with an empty string where the column has no control.
    AMOGrid1->ColControls = {"AMOImageList1",
                             "",
                             "AMODoubleEdit3",
                             "",
                             "AMODoubleEdit1",
                             "",
                             "AMOIntEdit1",
                             "AMOIntEdit2",
                             "AMOIntEdit3",
                             "AMODoubleEdit2",
                             "",
                             "",
                             "AMOButton1"};
    SizeGrid(AMOGrid1, w, 13, 20);
    v->addWidget(AMOGrid1, 1);
    const int h = 20;
    AMODoubleEdit3 = GridPattern<TVXDoubleEdit>(this, TabSheet4, "AMODoubleEdit3", "OP", w[2], h);
    AMODoubleEdit3->SetDecimalPlaces(2);
    AMODoubleEdit1 = GridPattern<TVXDoubleEdit>(this, TabSheet4, "AMODoubleEdit1", "Podil", w[4], h);
    AMODoubleEdit1->SetDecimalPlaces(2);
    AMOIntEdit1 = GridPattern<TVXIntEdit>(this, TabSheet4, "AMOIntEdit1", "Stari", w[6], h);
    AMOIntEdit2 = GridPattern<TVXIntEdit>(this, TabSheet4, "AMOIntEdit2", "Ziv", w[7], h);
    AMOIntEdit3 = GridPattern<TVXIntEdit>(this, TabSheet4, "AMOIntEdit3", "Celk ziv", w[8], h);
    for (TVXIntEdit* e : {AMOIntEdit1, AMOIntEdit2, AMOIntEdit3}) {
        e->SetIntType(itWord);
        // Ages and lifetimes may be unset, which the record stores as NaN_Word and the grid shows
        // as an empty cell. The editors therefore have to accept an empty value.
        e->allowedNaN = true;
    }
    AMODoubleEdit2 = GridPattern<TVXDoubleEdit>(this, TabSheet4, "AMODoubleEdit2", "Opot", w[9], h);
    AMODoubleEdit2->SetDecimalPlaces(2);
    // The limit lies half of the last displayed decimal above 100, the same 0.005 margin that the
    // zero tests in this file use.
    AMODoubleEdit2->SetMaxValue(100.005);
    AMOButton1 = GridPattern<TVXButton>(this, TabSheet4, "AMOButton1", "", w[12], h);
    AMOButton1->setText(U("Rozdělit"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(HeaderLabel(TabSheet4, this, "Popis konstrukce:", 0, false));
    AMOPopisLabel = new TVXLabel(TabSheet4, this);
    AMOPopisLabel->setObjectName("AMOPopisLabel");
    AMOPopisLabel->SetAutoWidth(true);
    bottom->addWidget(AMOPopisLabel);
    bottom->addStretch(1);
    v->addLayout(bottom);

    // The split commands of a wear row are its context menu.
    VXPopupMenu1 = new TVXPopupMenu(this, this);
    VXPopupMenu1->setObjectName("VXPopupMenu1");
    VXPopupMenu1->addAction(U("Rozdělit konstrukci"))->setEnabled(false);
    VXPopupMenu1->addSeparator();
    Rozdelit_OP = VXPopupMenu1->addAction(U("Rozdělit podle obest. prostoru"));
    Rozdelit_OP->setObjectName("Rozdelit_OP");
    Rozdelit_ZP = VXPopupMenu1->addAction(U("Rozdělit podle zastavěné plochy"));
    Rozdelit_ZP->setObjectName("Rozdelit_ZP");
    VXPopupMenu1->addSeparator();
    Odstranit_konstr = VXPopupMenu1->addAction(U("Odstranit konstrukci"));
    Odstranit_konstr->setObjectName("Odstranit_konstr");
    connect(Rozdelit_OP, &QAction::triggered, this, [this] { Rozdelit_OPClick(); });
    connect(Rozdelit_ZP, &QAction::triggered, this, [this] { Rozdelit_ZPClick(); });
    connect(Odstranit_konstr, &QAction::triggered, this, [this] { Odstranit_konstrClick(); });
    // In a Qt scrolling view the mouse and context menu events arrive at the viewport, not at the
    // grid itself, so the filter has to be installed there.
    AMOGrid1->viewport()->installEventFilter(this);

    AMOGrid1->OnGetData = [this](TVXGrid*, bool& handled) { AMOGrid1GetData(handled); };
    AMOGrid1->OnEnableCell = [this](TVXGrid*, int32_t c, int32_t r, uint8_t& s) {
        AMOGrid1EnableCell(c, r, s);
    };
    AMOGrid1->OnSelectCell = [this](TVXGrid*, int32_t c, int32_t r, bool&) { AMOGrid1SelectCell(c, r); };
    AMOGrid1->OnDataChanged = [this](TVXGrid*, int32_t c, int32_t r) { AMOGrid1DataChanged(c, r); };
    AMOGrid1->OnButtonClicked = [this](TVXGrid*, int32_t c, int32_t r) {
        if (c == 12) RozdelitAMOClicked(r);
    };
    AMOGrid1->OnCanDelete = [this](TVXGrid*, TVXDataObject* rec, int32_t r, bool& ok) {
        AMOGrid1CanDelete(rec, r, ok);
    };
    AMOGrid1->OnDeleteLine = [this](TVXGrid*, TVXDataObject* rec, int32_t) { AMOGrid1DeleteLine(rec); };
    MinButton->OnClick = [this](TVXButton*) { MinButtonClick(); };
    PrumerButton->OnClick = [this](TVXButton*) { PrumerButtonClick(); };
    MaxButton->OnClick = [this](TVXButton*) { MaxButtonClick(); };
    SetStariButton->OnClick = [this](TVXButton*) { SetStariButtonClick(); };
    VXGroupBox1->OnChangeData = [this](TVXGroupBox*, int32_t value, bool onLoad) {
        VXGroupBox1ChangeData(value, onLoad);
    };
}

// Opens the split menu for the row under the pointer. The row is selected first because the menu
// commands act on the grid's current row. Returning true stops the event here, so the grid does
// not handle it as well.
bool TFKVAMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == AMOGrid1->viewport() && event->type() == QEvent::ContextMenu) {
        auto* e = static_cast<QContextMenuEvent*>(event);
        // The division assumes that rows have the default height. With top row 5, height 20 and y
        // = 47 it gives 5 + 2 = row 7. The lower bound of 1 prevents a division by zero.
        const int32_t row = AMOGrid1->TopRow() + e->pos().y() / std::max(1, AMOGrid1->DefaultRowHeight);
        // A click below the last row leaves the selection as it was, and the menu then applies to
        // the row that was already current.
        if (row >= 0 && row < AMOGrid1->RowCount()) AMOGrid1->SetRow(row);
        if (AMOGrid1->RowCount() > 0) VXPopupMenu1->popup(e->globalPos());
        return true;
    }
    return TVXMainFrame::eventFilter(watched, event);
}

// Binds on first use, so handlers can run before the frame has been given its data. The result can
// still be null after Bind, and that is why callers test it.
TVXDataObject* TFKVAMainFrame::Record() {
    if (!DataObject) Bind(false);
    return DataObject;
}

// The decree is asked for on each call and not stored in this class, so a change takes effect at
// the next refill.
VyhlaskaCode TFKVAMainFrame::Vyhlaska() const {
    return GetControlVyhlaska(this);
}

// Reloads both grids, because adding, splitting or removing a construction can change the parts
// list and the wear list together.
void TFKVAMainFrame::Refill() {
    VSGrid1->GetData();
    AMOGrid1->GetData();
}

// ---------------------------------------------------------------------------------------------
// Operations on the two lists

TVXString TFKVAMainFrame::GetKonstrukceName(uint8_t k) {
    TVXDataObject* r = Record();
    return r ? ::GetKonstrukceName(*r, k) : TVXString();
}

// FConstCount goes along with the category, so it must already match that category when a grid is
// refilled.
int8_t TFKVAMainFrame::GetImageIdx(VyhlaskaCode decree, uint8_t k) {
    return ::GetImageIdx(InitCategory(), FConstCount, decree, k);
}

// Takes ownership of the item. Without a record there is no list to receive it, so it is deleted
// here; otherwise it passes to the record. The caller must not delete it afterwards in either
// case.
void TFKVAMainFrame::AddKonstrukce(TVXDataObject* item) {
    TVXDataObject* r = Record();
    if (!r) {
        delete item;
        return;
    }
    ::AddKonstrukce(*r, item);
    Refill();
}

void TFKVAMainFrame::RemoveKonstrukce(uint8_t k) {
    if (TVXDataObject* r = Record()) ::RemoveKonstrukce(*r, k);
    Refill();
}

// Reloads only the wear grid. The caller, VSGrid1DataChanged, has already written the marks into
// the constructions grid, so a full refill is not needed.
void TFKVAMainFrame::SetAmoTyp(uint8_t k, uint8_t i, uint8_t kind) {
    if (TVXDataObject* r = Record()) ::SetAmoTyp(*r, k, i, kind);
    AMOGrid1->GetData();
}

void TFKVAMainFrame::InsertAmoPart(uint8_t k, uint8_t n, uint8_t i, uint8_t kind) {
    if (TVXDataObject* r = Record()) ::InsertAmoPart(*r, k, n, i, kind);
    AMOGrid1->GetData();
}

double TFKVAMainFrame::GetPodilFactor(uint8_t k) {
    TVXDataObject* r = Record();
    return r ? ::GetPodilFactor(*r, k) : 0.0;
}

double TFKVAMainFrame::GetDokoncenostSum(uint8_t k) {
    TVXDataObject* r = Record();
    return r ? ::GetDokoncenostSum(*r, k) : 0.0;
}

double TFKVAMainFrame::GetDokoncenost(uint8_t k, uint8_t i) {
    TVXDataObject* r = Record();
    return r ? ::GetDokoncenost(*r, k, i) : 0.0;
}

uint8_t TFKVAMainFrame::GetPodil(uint8_t k, uint8_t i) {
    TVXDataObject* r = Record();
    return r ? ::GetPodil(*r, k, i) : 0;
}

// The sum is preset to 100 so that the caller gets a defined value even without a record. The
// absent record then counts as 100 in both results, whereas the neighbouring getters return 0.
double TFKVAMainFrame::GetRozestavenost(uint8_t k, uint8_t i, double& sum) {
    TVXDataObject* r = Record();
    sum = 100.0;
    return r ? ::GetRozestavenost(*r, k, i, sum) : 100.0;
}

bool TFKVAMainFrame::IsAmoInconsistent() {
    TVXDataObject* r = Record();
    return r && ::IsAmoInconsistent(*r);
}

// FConstCount is set before the lists are rebuilt and shown, because the refill uses it to choose
// icons and the cell states use it to tell fixed constructions from added ones. The record may be
// missing; the count is updated all the same.
void TFKVAMainFrame::RebuildKonstrukce() {
    const uint8_t category = InitCategory();
    FConstCount = KonstrukceCount(category);
    if (TVXDataObject* r = Record()) ::RebuildKonstrukce(*r, category, Vyhlaska());
    Refill();
}

void TFKVAMainFrame::ConvertKonstrukce(uint8_t oldCategory, uint8_t newCategory) {
    if (TVXDataObject* r = Record()) ::ConvertKonstrukce(*r, oldCategory, newCategory, Vyhlaska());
    Refill();
}

uint8_t TFKVAMainFrame::MapKonstrukce(uint8_t oldCategory, uint8_t newCategory, uint8_t n) {
    return ::MapKonstrukce(oldCategory, newCategory, n);
}

// Does nothing when the free function reports no change. In manual mode the shares were the user's
// own, so a message asks the user to check them, unless quiet is set. The grids are refilled in
// either mode.
void TFKVAMainFrame::UpdatePodily(bool quiet) {
    TVXDataObject* r = Record();
    if (!r || !::UpdatePodily(*r, InitCategory(), Vyhlaska(), FAmoMode)) return;
    if (FAmoMode == 2 && !quiet)
        VXMessageBox(
            "Změnil se typ stavby a tím i objemové podíly.\nU objektu máte nastaveno manuální nastavení "
            "podílů\nZkontrolujte zda objemové podíly odpovídají skutečnosti."_vx,
            "Upozornění"_vx, MB_OK | MB_ICONINFORMATION);
    Refill();
}

// ---------------------------------------------------------------------------------------------
// The constructions table

void TFKVAMainFrame::VSGrid1GetData(bool& handled) {
    handled = true;
    TVXDataObject* rec = Record();
    TVXList* parts = rec ? rec->GetList("Vybaveni") : nullptr;
    const int32_t n = ListCount(parts);
    VSGrid1->SetRowCount(n);
    const VyhlaskaCode decree = Vyhlaska();
    for (int32_t j = 0; j < n; ++j) {
        TVXDataObject* r = Item(parts, j);
        if (!r) continue;
        const uint8_t k = r->GetByte("Konstrukce");
        // The icon index is stored in the record rather than only shown, because VSGrid1EnableCell
        // reads it later to decide whether the four standard columns may be changed. It therefore
        // has to be refreshed whenever the table is loaded.
        r->SetInt8("Image idx", GetImageIdx(decree, k));
        VSGrid1->SetCell(1, j, VXToQString(GetKonstrukceName(k)));
        VSGrid1->SetCell(2, j, Fixed2(r->GetDouble("ZP")));
        VSGrid1->SetCell(11, j, Fixed2(r->GetDouble("Rozestavenost")));
        for (int c : {3, 6, 12})
            VSGrid1->SetCell(c, j, "%");
        VSGrid1->SetCell(4, j, VXToQString(r->GetString("Popis")));
        VSGrid1->SetCell(5, j, QString::number(r->GetByte("Podil")));
        const char* marks[4] = {"S1", "S2", "S3", "S4"};
        for (int m = 0; m < 4; ++m)
            VSGrid1->SetCell(7 + m, j, r->GetBool(marks[m]) ? "1" : "0");
    }
    VSGrid1->viewport()->update();
}

// Sets the state of one cell: 0 leaves it open for editing and 1 locks it. Without a record for
// the row, the state passed in is left unchanged.
void TFKVAMainFrame::VSGrid1EnableCell(int32_t col, int32_t row, uint8_t& state) {
    TVXDataObject* rec = Record();
    TVXDataObject* r = rec ? Item(rec->GetList("Vybaveni"), row) : nullptr;
    if (!r) return;
    const uint8_t k = r->GetByte("Konstrukce");
    // A fixed construction whose "ZP" would print as 0.00 does not take part, so its row is locked
    // and its values are blanked. An added construction is exempt: its percentage is typed in
    // column 2, and locking the row at zero would make that impossible. With FConstCount 13 and ZP
    // 0, part 4 is locked while part 13 stays open.
    if (std::fabs(r->GetDouble("ZP")) < 0.005 && k < FConstCount) {
        state = 1;
        // Names and percent signs are kept, and only value cells are cleared. The emptiness test
        // avoids writing the same cell again each time its state is asked for. Only the display is
        // blanked; the record keeps its values.
        if (col != 0 && col != 1 && col != 3 && col != 6 && col != 12 && !VSGrid1->Cell(col, row).isEmpty())
            VSGrid1->SetCell(col, row, QString());
        return;
    }
    switch (col) {
    case 0:
    case 1:
    case 3:
    case 6:
    case 12:
        state = 1;
        break;
    case 2:
        // The percentage of a fixed construction is not the user's to set. Only added ones,
        // numbered from FConstCount upwards, have this column open.
        state = k < FConstCount ? 1 : 0;
        break;
    case 7:
    case 8:
    case 9:
    case 10:
        // Icon index 4 closes the choice of standard, so this test depends on the value that
        // VSGrid1GetData stored.
        state = r->GetInt8("Image idx") == 4 ? 1 : 0;
        break;
    case 11:
        // The degree of completion can be edited only while the building is marked as unfinished.
        state = rec->GetBool("Is nedostavba") ? 0 : 1;
        break;
    default:
        state = 0;
        break;
    }
}

// Shows the standard's description for the selected part and offers the edit and delete buttons
// for added constructions only. Each group of categories has its own text source, and a category
// without one leaves the text empty, which clears the memo.
void TFKVAMainFrame::VSGrid1SelectCell(int32_t, int32_t row, bool&) {
    TVXDataObject* rec = Record();
    TVXDataObject* r = rec ? Item(rec->GetList("Vybaveni"), row) : nullptr;
    if (!r) return;
    const uint8_t k = r->GetByte("Konstrukce");
    const VyhlaskaCode decree = Vyhlaska();
    const auto b = [&](const char* item) { return rec->GetByte(item); };
    // The house kinds' descriptions go by the construction's number, the building's by its index.
    const int32_t number = k + 1;
    TVXString text;
    switch (InitCategory()) {
    case 0:
    case 101:
        // Here the stored "Typ" is translated to a construction code before the description is
        // looked up. The house kinds below pass their small property bytes as they are.
        BudovaKonstrukcePopis(
            text, decree,
            static_cast<uint32_t>(LookupConstructionCode(static_cast<int32_t>(rec->GetDword("Typ")))), k);
        break;
    case 1:
    case 102:
        HalaKonstrukcePopis(
            text, decree,
            static_cast<uint32_t>(LookupConstructionCode(static_cast<int32_t>(rec->GetDword("Typ")))), k);
        break;
    case 2:
    case 103:
        DomekKonstrukcePopis(text, decree, number, b("D konstrukce"), b("Podsklepena"), b("Patrovy"));
        break;
    case 3:
        ChataKonstrukcePopis(text, decree, number, b("D konstrukce"), b("Krov"));
        break;
    case 4:
        GarazKonstrukcePopis(text, decree, number, b("D konstrukce"), b("Krov"));
        break;
    case 9:
        VedlejsiKonstrukcePopis(text, decree, number, b("D konstrukce"), b("Krov"));
        break;
    default:
        break;
    }
    VSMemo1->SetText(VXToQString(text));
    const bool added = k >= FConstCount;
    EditConstButton->setVisible(added);
    DelConstButton->setVisible(added);
}

// Packs the properties that select a set of offers into one number. VSGrid1ComboDropDown and
// VSGrid1DataChanged both use this key, so the check for an offered text searches the same set
// that the user was shown. Without a record the key is 0.
uint32_t TFKVAMainFrame::VybaveniTypeKey(uint8_t category) {
    TVXDataObject* rec = Record();
    if (!rec) return 0;
    const auto b = [&](const char* item) { return static_cast<uint32_t>(rec->GetByte(item)); };
    switch (category) {
    case 0:
    case 1:
    case 101:
    case 102:
        return rec->GetDword("Typ");
    case 2:
    case 9:
    case 103:
        // Works like binary digits as long as the last two fields are 0 or 1. Values 1, 1 and 0
        // give 4 + 2 + 0 = 6.
        return 4 * b("D konstrukce") + 2 * b("Podsklepena") + b("Patrovy");
    case 3:
        return 2 * b("D konstrukce") + b("Krov");
    case 4:
        // "Krov" counts only when "D konstrukce" is 0. The pair 0, 0 gives 1, the pair 0, 1 gives
        // 0, and "D konstrukce" 1 gives 2 whatever "Krov" holds.
        return 2 * b("D konstrukce") + (b("Krov") == 0 && b("D konstrukce") == 0 ? 1 : 0);
    default:
        return 0;
    }
}

void TFKVAMainFrame::VSGrid1ComboDropDown(int32_t, QWidget* combo, int32_t row) {
    TVXDataObject* rec = Record();
    TVXDataObject* r = rec ? Item(rec->GetList("Vybaveni"), row) : nullptr;
    if (!r) return;
    const uint8_t category = InitCategory();
    auto* box = dynamic_cast<TVXComboBox*>(combo);
    if (!box) return;
    // The record counts constructions from 0 and the store of offers counts from 1, hence the
    // added 1. The same shift appears in VSGrid1DataChanged, and both places must keep it.
    FillVybaveniCombo(EditorVybaveniStore(), box, Vyhlaska(), category,
                      static_cast<uint8_t>(r->GetByte("Konstrukce") + 1), VybaveniTypeKey(category));
    // The part's own text stays shown; the offer of that text is the chosen one.
    const QString shown = VXToQString(r->GetString("Popis"));
    // findText returns -1 when the part's text is not among the offers, so nothing is selected
    // then. The edit text is set afterwards, so that a text typed earlier still shows.
    box->SetCurSel(box->findText(shown));
    if (box->isEditable()) box->setEditText(shown);
}

// Reacts to an edited cell after the record has received the new value. A chosen description or a
// clicked standard both end in setKind, which keeps the marks, the cells and the wear rows in
// agreement.
void TFKVAMainFrame::VSGrid1DataChanged(int32_t col, int32_t row) {
    TVXDataObject* rec = Record();
    TVXDataObject* r = rec ? Item(rec->GetList("Vybaveni"), row) : nullptr;
    if (!r) return;
    const uint8_t k = r->GetByte("Konstrukce");
    const uint8_t i = r->GetByte("Index");
    const char* marks[4] = {"S1", "S2", "S3", "S4"};
    // Sets exactly one of the four marks and clears the rest, in the record and in the grid, then
    // passes the kind to the wear rows of the same part. Kind 2, for example, sets S3 and column
    // 9.
    auto setKind = [&](uint8_t kind) {
        for (uint8_t m = 0; m < 4; ++m) {
            r->SetBool(marks[m], m == kind);
            VSGrid1->SetCell(7 + m, row, m == kind ? "1" : "0");
        }
        SetAmoTyp(k, i, kind);
    };
    if (col == 4) {
        const uint8_t category = InitCategory();
        // "Select" names the chosen offer, and NaN_Word means that the text was typed by hand.
        uint16_t select = r->GetWord("Select");
        // A list item edited afterwards is a typed text: the value names an offer only while the
        // text is the offer's own.
        if (select != NaN_Word) {
            bool offered = false;
            for (const VybaveniOffer& o :
                 VybaveniOffers(EditorVybaveniStore(), Vyhlaska(), category, static_cast<uint8_t>(k + 1),
                                VybaveniTypeKey(category)))
                offered = offered || o.text == r->GetString("Popis");
            if (!offered) {
                select = NaN_Word;
                r->SetWord("Select", NaN_Word);
            }
        }
        // A typed text says nothing about the standard, so it is stored for later offers and the
        // marks stay as they are.
        if (select == NaN_Word) {
            StoreVybaveniItem(EditorVybaveniStore(), r->GetString("Popis"), category,
                              static_cast<uint8_t>(k + 1));
            return;
        }
        UpdateVybaveniCounter(EditorVybaveniStore(), r->GetString("Popis"), category,
                              static_cast<uint8_t>(k + 1));
        // Values 0 to 3 name a standard directly. A larger one falls back to kind 1, which is the
        // mark S2.
        setKind(select <= 3 ? static_cast<uint8_t>(select) : 1);
    } else if (col >= 7 && col <= 10) {
        // Columns 7 to 10 map to kinds 0 to 3, so a click in column 8 gives kind 1.
        setKind(static_cast<uint8_t>(col - 7));
    }
    DataChanged(this);
    VXDoubleEdit3->GetData();
}

// Only column 13 holds the split button. A negative result means that nothing was split, and the
// grids are then left alone.
void TFKVAMainFrame::VSGrid1ButtonClicked(int32_t col, int32_t row) {
    TVXDataObject* rec = Record();
    if (!rec || col != 13 || row < 0) return;
    if (SplitKonstrukcePart(*rec, static_cast<uint16_t>(row), FAmoMode) < 0) return;
    Refill();
}

// Protects the last part of a construction from deletion. The Shift key is tested first and skips
// that check, message included, so this is the one way in which the last part can go from here.
void TFKVAMainFrame::VSGrid1CanDelete(TVXDataObject* record, bool& canDelete, int32_t) {
    TVXDataObject* rec = Record();
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) {
        canDelete = true;
        return;
    }
    if (!rec || !record || !CanDeleteKonstrukcePart(*rec, *record)) {
        VXMessageBox("Poslední položku dané konstrukce nelze odstranit."_vx, "Chyba!!"_vx,
                     MB_OK | MB_ICONSTOP);
        canDelete = false;
        return;
    }
    canDelete = true;
}

void TFKVAMainFrame::VSGrid1DeleteLine(TVXDataObject* record, int32_t) {
    TVXDataObject* rec = Record();
    if (!rec || !record) return;
    // The free function reports whether wear rows were removed too. The wear grid is reloaded only
    // in that case, while the constructions grid is reloaded either way.
    const bool wearRemoved = KonstrukcePartDeleted(*rec, *record, FAmoMode);
    VSGrid1->GetData();
    if (wearRemoved) AMOGrid1->GetData();
}

// Runs the dialog for a new or an existing part. The item is announced through SetNextFormData
// before the dialog is constructed, and that order has to stay. Ownership depends on adding: a new
// item goes to AddKonstrukce after OK and is deleted on any other result, while an existing one
// belongs to the list and is never deleted here.
void TFKVAMainFrame::EditKonstrukce(TVXDataObject* item, bool adding) {
    SetNextFormData(item, nullptr);
    TFVlozKonstr dialog(window());
    dialog.OwnerObjekt = FindOwnerObjektWindow(this);
    const int result = dialog.ShowModal();
    if (adding) {
        if (result == mrOk)
            AddKonstrukce(item);
        else
            delete item;
    } else if (result == mrOk) {
        VSGrid1->GetData();
    }
}

void TFKVAMainFrame::AddConstButtonClick() {
    TVXDataObject* rec = Record();
    if (!rec) return;
    TVXDataClass* dc = rec->GetListClass("Vybaveni");
    if (!dc) return;
    // The new record is built from the list's own class, so its fields match the other parts. From
    // here EditKonstrukce is responsible for it.
    EditKonstrukce(new TVXDataClassObject(dc), true);
}

void TFKVAMainFrame::EditConstButtonClick() {
    TVXDataObject* rec = Record();
    TVXDataObject* r = rec ? Item(rec->GetList("Vybaveni"), VSGrid1->Row()) : nullptr;
    if (r && r->GetByte("Konstrukce") >= FConstCount) EditKonstrukce(r, false);
}

void TFKVAMainFrame::DelConstButtonClick() {
    TVXDataObject* rec = Record();
    TVXList* parts = rec ? rec->GetList("Vybaveni") : nullptr;
    TVXDataObject* r = Item(parts, VSGrid1->Row());
    // Only the valuer's own constructions can be removed whole.
    if (!r || r->GetByte("Konstrukce") < FConstCount) return;
    // The number is copied before the record is deleted, because r points to the very object that
    // is extracted and freed on the next line. RemoveKonstrukce then needs only the number.
    const uint8_t k = r->GetByte("Konstrukce");
    delete parts->Extract(static_cast<uint16_t>(VSGrid1->Row()));
    RemoveKonstrukce(k);
    // The removed row was the reason for showing these buttons, so they stay hidden until another
    // added construction is selected.
    EditConstButton->hide();
    DelConstButton->hide();
}

void TFKVAMainFrame::VXCheckBox1ChangeData(bool checked, bool onLoad) {
    // Loading the checkbox must not change data. Without this exit, opening a record with the box
    // unchecked would reset its stored degrees of completion.
    if (onLoad) return;
    TVXDataObject* rec = Record();
    if (!checked && rec) {
        // Clearing the flag resets the record and writes 100 into column 11 of each row, so the
        // table need not be reloaded. The repaint below is needed for checking as well, because
        // the flag decides whether that column is locked.
        ResetRozestavenost(*rec);
        for (int32_t j = 0; j < VSGrid1->RowCount(); ++j)
            VSGrid1->SetCell(11, j, Fixed2(100.0));
    }
    VSGrid1->viewport()->update();
}

// Rebuilds both tables from scratch after the user confirms. The lists are emptied before
// RebuildKonstrukce runs, so it starts without old parts. The mode, the flags and the controls
// that show them follow, and the last step draws both grids again.
void TFKVAMainFrame::ResetButtonClick() {
    if (VXMessageBox(
            "Chcete opravdu provést snulování tabulek\ns Vybavením, Korekcí podílu a Analytické metody?"_vx,
            "Varování!"_vx, MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    TVXDataObject* rec = Record();
    if (!rec) return;
    if (TVXList* l = rec->GetList("Vybaveni")) l->Clear(true);
    if (TVXList* l = rec->GetList("Opotrebeni.Items")) l->Clear(true);
    rec->SetByte("Typ stavby", 255);
    RebuildKonstrukce();
    // The mode is set before the group box reloads, so a reported value of 1 equals the current
    // mode and triggers no conversion of the fresh rows. The final Refill is needed because
    // RebuildKonstrukce drew the wear icons while the old mode still applied.
    FAmoMode = 1;
    rec->SetByte("Manual", 1);
    rec->SetBool("Is nedostavba", false);
    VXGroupBox1->GetData();
    VXCheckBox1->GetData();
    LayoutAmoColumns(1);
    Refill();
}

// ---------------------------------------------------------------------------------------------
// The analytic wear tab

void TFKVAMainFrame::FillAmoRow(int32_t j) {
    TVXDataObject* rec = Record();
    TVXDataObject* r = rec ? Item(rec->GetList("Opotrebeni.Items"), j) : nullptr;
    if (!r) return;
    AMOGrid1->SetCell(2, j, Fixed2(r->GetDouble("OP")));
    AMOGrid1->SetCell(4, j, Fixed2(r->GetDouble("Podil")));
    AMOGrid1->SetCell(6, j, WordText(r->GetWord("Stari")));
    AMOGrid1->SetCell(7, j, WordText(r->GetWord("Ziv")));
    AMOGrid1->SetCell(8, j, WordText(r->GetWord("Celk ziv")));
    AMOGrid1->SetCell(9, j, Fixed2(r->GetDouble("Opot")));
}

void TFKVAMainFrame::AMOGrid1GetData(bool& handled) {
    handled = true;
    TVXDataObject* rec = Record();
    TVXList* rows = rec ? rec->GetList("Opotrebeni.Items") : nullptr;
    const int32_t n = ListCount(rows);
    AMOGrid1->SetRowCount(n);
    const uint8_t category = InitCategory();
    for (int32_t j = 0; j < n; ++j) {
        TVXDataObject* r = Item(rows, j);
        if (!r) continue;
        const uint8_t typ = r->GetByte("Typ");
        // Icons 0 to 4 show the part's standard in linked mode, and a larger "Typ" gives -1. In
        // manual mode the standard plays no role, so each row gets icon 5.
        r->SetInt8("Image idx", FAmoMode != 1 ? 5 : typ > 4 ? -1 : static_cast<int8_t>(typ));
        AMOGrid1->SetCell(1, j, VXToQString(GetKonstrukceName(r->GetByte("Konstrukce"))));
        FillAmoRow(j);
        for (int c : {3, 5, 10})
            AMOGrid1->SetCell(c, j, "%");
        // The recommended lifetime is derived from the category and the construction each time. It
        // is shown as text and not stored in the record.
        int32_t lo = 0, hi = 0;
        AmoZivotnost(category, r->GetByte("Konstrukce"), lo, hi);
        AMOGrid1->SetCell(11, j, VXToQString(AmoZivotnostText(lo, hi)));
    }
    AMOGrid1->viewport()->update();
}

// Sets a wear cell's state: 0 open, 1 locked, 2 for the share columns that linked mode hides. The
// row as a whole is judged first, and the column only if the row takes part in the calculation.
void TFKVAMainFrame::AMOGrid1EnableCell(int32_t col, int32_t row, uint8_t& state) {
    TVXDataObject* rec = Record();
    TVXList* rows = rec ? rec->GetList("Opotrebeni.Items") : nullptr;
    TVXDataObject* r = Item(rows, row);
    if (!r) return;
    // Blanks a value cell but keeps the name, the percent signs and the recommended lifetime. The
    // record is not touched, so FillAmoRow can restore the text later.
    const auto clearText = [&] {
        if (col != 0 && col != 1 && col != 3 && col != 5 && col != 10 && col != 11 &&
            !AMOGrid1->Cell(col, row).isEmpty())
            AMOGrid1->SetCell(col, row, QString());
    };
    const uint8_t typ = r->GetByte("Typ");
    // In linked mode "Typ" 3 and values above 4 take the row out of the calculation. Types 0, 1, 2
    // and 4 go on to the checks below.
    if (FAmoMode == 1 && typ >= 3 && typ != 4) {
        state = 1;
        clearText();
        return;
    }
    const uint8_t k = r->GetByte("Konstrukce");
    const uint8_t i = r->GetByte("Index");
    // In linked mode each part is judged by its own value. In manual mode the sum over the
    // construction counts, so a row stays open while any part leaves that sum different from zero.
    const double a = FAmoMode == 1 ? GetDokoncenost(k, i) : GetDokoncenostSum(k);
    double s = 0.0;
    double b = GetRozestavenost(k, i, s);
    // For an unfinished building in manual mode the construction's sum replaces the single part's
    // value, reduced to 1 or 0 because only the zero test below uses it.
    if (rec->GetBool("Is nedostavba") && FAmoMode != 1) b = std::fabs(s) >= 0.005 ? 1 : 0;
    // Written as a negated condition so that NaN locks the row too, since a comparison with NaN is
    // false.
    if (!(std::fabs(a) >= 0.005 && std::fabs(b) >= 0.005)) {
        state = 1;
        clearText();
        return;
    }
    switch (col) {
    case 0:
    case 1:
    case 5:
    case 10:
    case 11:
        state = 1;
        break;
    case 2:
        // An empty share in an open row means that the row was blanked while locked, so the whole
        // row is written again from the record.
        if (AMOGrid1->Cell(2, row).isEmpty()) FillAmoRow(row);
        if (FAmoMode == 1) {
            state = 2;
        } else if (row == 0) {
            state = 0;
        } else {
            // In manual mode the share is entered once per construction, in its first row. With
            // constructions 0, 0, 1 in three rows, the states are 0, 1, 0. This relies on rows of
            // one construction standing next to each other.
            TVXDataObject* above = Item(rows, row - 1);
            state = above && above->GetByte("Konstrukce") == k ? 1 : 0;
        }
        break;
    case 3:
        state = FAmoMode == 1 ? 2 : row == 0 ? 0 : 1;
        break;
    default:
        state = 0;
        break;
    }
}

// Carries an edited wear cell over to related data and recalculates the row's wear.
void TFKVAMainFrame::AMOGrid1DataChanged(int32_t col, int32_t row) {
    TVXDataObject* rec = Record();
    TVXList* rows = rec ? rec->GetList("Opotrebeni.Items") : nullptr;
    TVXDataObject* r = Item(rows, row);
    if (!r) return;
    // Rows that share construction and index describe the same part, so a changed share is copied
    // to each of them. Otherwise rows of one part would hold different shares.
    if (col == 2) {
        for (int32_t j = 0; j < ListCount(rows); ++j) {
            TVXDataObject* o = Item(rows, j);
            if (!o || o == r || o->GetByte("Konstrukce") != r->GetByte("Konstrukce") ||
                o->GetByte("Index") != r->GetByte("Index"))
                continue;
            o->SetDouble("OP", r->GetDouble("OP"));
            AMOGrid1->SetCell(2, j, Fixed2(o->GetDouble("OP")));
        }
    }
    // Tells the recalculation which field the user has just changed: age, remaining lifetime,
    // total lifetime or the wear itself. Other columns pass OZ_NONE.
    uint8_t code = OZ_NONE;
    if (col == 6) code = OZ_STARI;
    if (col == 7) code = OZ_DALSI_ZIVOTNOST;
    if (col == 8) code = OZ_CELKOVA_ZIVOTNOST;
    if (col == 9) code = OZ_RESET_PRVKU;
    double wear = 0.0;
    if (RecalcOpotrebeniItems(r, OM_PRVEK, code, wear, 0)) {
        r->SetDouble("Opot", wear);
        // The whole row is drawn again, not just the wear cell, so the grid shows whatever the
        // record holds after the calculation.
        FillAmoRow(row);
    }
}

void TFKVAMainFrame::AMOGrid1SelectCell(int32_t, int32_t row) {
    TVXDataObject* rec = Record();
    TVXDataObject* r = rec ? Item(rec->GetList("Opotrebeni.Items"), row) : nullptr;
    if (!r) return;
    TVXList* parts = rec->GetList("Vybaveni");
    // The wear row holds no description, so the matching part is searched for in the constructions
    // list by number and index. The first match is shown.
    for (int32_t j = 0; j < ListCount(parts); ++j)
        if (TVXDataObject* p = Item(parts, j); p && p->GetByte("Konstrukce") == r->GetByte("Konstrukce") &&
                                               p->GetByte("Index") == r->GetByte("Index")) {
            AMOPopisLabel->SetText(VXToQString(p->GetString("Popis")));
            return;
        }
}

void TFKVAMainFrame::AMOGrid1CanDelete(TVXDataObject* record, int32_t, bool& canDelete) {
    TVXDataObject* rec = Record();
    // Refusal is set first, so the early exits below leave the row in place. A null result from
    // AmoDeleteRefusal means there is no objection; otherwise it is the text to show.
    canDelete = false;
    if (!rec || !record) return;
    if (const char* refusal = AmoDeleteRefusal(*rec, *record, FAmoMode)) {
        VXMessageBox(Utf8ToVX(refusal), "Chyba!!"_vx, MB_OK | MB_ICONSTOP);
        return;
    }
    canDelete = true;
}

void TFKVAMainFrame::AMOGrid1DeleteLine(TVXDataObject* record) {
    TVXDataObject* rec = Record();
    if (!rec || !record) return;
    // The result is the index of a remaining row whose display must be updated, or a negative
    // number when there is none.
    const int32_t j = AmoRowDeleted(*rec, *record, FAmoMode);
    if (j >= 0) FillAmoRow(j);
}

void TFKVAMainFrame::RozdelitAMOClicked(int32_t row) {
    TVXDataObject* rec = Record();
    if (!rec || row < 0) return;
    if (SplitAmoRow(*rec, static_cast<uint16_t>(row)) >= 0) AMOGrid1->GetData();
}

// Sets the total lifetime of the wear rows: which is 0 for the minimum, 1 for the average and 2
// for the maximum, as the three button handlers pass it.
void TFKVAMainFrame::LifetimeButton(int which) {
    TVXDataObject* rec = Record();
    if (!rec) return;
    SetAmoCelkZiv(*rec, InitCategory(), which);
    AMOGrid1->GetData();
    DataChanged(this);
}

void TFKVAMainFrame::MinButtonClick() {
    LifetimeButton(0);
}

void TFKVAMainFrame::PrumerButtonClick() {
    LifetimeButton(1);
}

void TFKVAMainFrame::MaxButtonClick() {
    LifetimeButton(2);
}

void TFKVAMainFrame::SetStariButtonClick() {
    TVXDataObject* rec = Record();
    if (!rec) return;
    uint16_t age = 0;
    // The age is read from the edit's text and used only if parsing succeeds. On failure a message
    // appears and no row is changed.
    if (!ParseAmoStari(VXIntEdit1->text().toUtf8().constData(), age)) {
        VXMessageBox("Chybni zadané výchozí stáří."_vx, "Chyba!!"_vx, MB_OK | MB_ICONSTOP);
        return;
    }
    SetAmoStari(*rec, age);
    AMOGrid1->GetData();
    DataChanged(this);
}

// Hides the volume share columns in mode 1 and shows them in mode 2, sliding the later header
// labels by the width of the hidden label. With a width of 60, a label at x = 400 moves to 340 and
// later back to 400. Other modes change nothing.
void TFKVAMainFrame::LayoutAmoColumns(int32_t mode) {
    const int shift = VXLabel2->width();
    if (mode == 1) {
        // The label's hidden flag records which layout is in force, so repeated calls do not shift
        // the headers twice. isHidden is used because isVisible is also false while the tab itself
        // is not on screen.
        if (!VXLabel2->isHidden()) {
            VXLabel2->hide();
            AMOGrid1->SetColWidth(2, 0);
            AMOGrid1->SetColWidth(3, 0);
            for (QLabel* l : amoHeaderAfterShare_)
                l->move(l->x() - shift, l->y());
        }
    } else if (mode == 2) {
        if (VXLabel2->isHidden()) {
            for (QLabel* l : amoHeaderAfterShare_)
                l->move(l->x() + shift, l->y());
            // The original widths are not remembered. They are taken from the neighbouring share
            // and percent columns, which have equal widths in kAmoWidths.
            AMOGrid1->SetColWidth(2, AMOGrid1->ColWidth(4));
            AMOGrid1->SetColWidth(3, AMOGrid1->ColWidth(5));
            VXLabel2->show();
        }
    }
}

void TFKVAMainFrame::VXGroupBox1ChangeData(int32_t value, bool onLoad) {
    // Before its window exists the box checks no button; the loaded value is what it read.
    if (onLoad) value = VXGroupBox1->CurrentValue();
    LayoutAmoColumns(value);
    // A loaded value already describes the stored rows, so it only sets the mode. Converting here
    // would alter data that is in the right form.
    if (onLoad) {
        FAmoMode = static_cast<uint8_t>(value);
        return;
    }
    if (value == FAmoMode) return;
    // The conversion needs both the old and the new mode, so FAmoMode is assigned only afterwards.
    // The grid is loaded last because its icons and locks depend on the new mode.
    if (TVXDataObject* rec = Record()) ConvertAmoMode(*rec, FAmoMode, static_cast<uint8_t>(value));
    FAmoMode = static_cast<uint8_t>(value);
    AMOGrid1->GetData();
}

// Splits the current wear row by sections; the last argument is false here and true in
// Rozdelit_ZPClick. The row count is tested before the row number is cast, since an empty grid has
// no row to split. The grid is reloaded only if a split took place.
void TFKVAMainFrame::Rozdelit_OPClick() {
    TVXDataObject* rec = Record();
    if (rec && AMOGrid1->RowCount() > 0 &&
        SplitAmoBySections(*rec, static_cast<uint16_t>(AMOGrid1->Row()), false))
        AMOGrid1->GetData();
}

void TFKVAMainFrame::Rozdelit_ZPClick() {
    TVXDataObject* rec = Record();
    if (rec && AMOGrid1->RowCount() > 0 &&
        SplitAmoBySections(*rec, static_cast<uint16_t>(AMOGrid1->Row()), true))
        AMOGrid1->GetData();
}

void TFKVAMainFrame::Odstranit_konstrClick() {
    // Deletion is requested from the grid instead of changing the list here, as the check and the
    // follow-up work are attached to the grid's OnCanDelete and OnDeleteLine.
    if (AMOGrid1->RowCount() > 0) AMOGrid1->DeleteLine(AMOGrid1->Row());
}
