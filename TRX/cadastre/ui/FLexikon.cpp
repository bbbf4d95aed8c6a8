/*
 * Lets the user browse a dated lexicon of municipalities and cadastral areas and, if the opener
 * allows it, hands the chosen area's code back. ShowLexikonBrowser sets the date, runs the window
 * modally and returns the code or nothing. SetDatum loads the list of parts; picking a row there
 * loads the municipality's change days and areas, and ShowArea fills the fields on the right. The
 * lexicon object holds the current day and area, so both are set before anything is read from it.
 * The arrow buttons step through the periods between change days.
 */
#include "FLexikon.h"

#include "ILexikon.h"
#include "LocationTables.h"
#include "Review.h"
#include "ToolWindowHooks.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXException.h"
#include "VXLabel.h"
#include "VXListBox.h"
#include "VXPageControl.h"
#include "VXStringEdit.h"
#include "VXTreeView.h"
#include "VyhlaskaCode.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A null text from the lexicon becomes an empty string, so callers can pass on a getter's result
// without checking it.
QString FromLexikon(const char* text) {
    return text ? VXToQString(TVXString(text)) : QString();
}

// A day number of the class library's date (and of the lexicon).
const QDate& DayZero() {
    // Day 0 is 30 December 1899, which makes 1 January 1900 day 2 and 1 January 2000 day 36526.
    static const QDate zero(1899, 12, 30);
    return zero;
}

// Day numbers from this one on are the lexicon's open end ("1.1.2100"), not a change.
constexpr uint32_t kOpenEnd = 73051;
// A price map's end that counts as not set.
constexpr uint32_t kPriceMapOpenEnd = 72051;

TVXLabel* Label(QWidget* parent, TVXComponent* owner, const char* text, const char* name = nullptr) {
    auto* l = new TVXLabel(parent, owner);
    if (name) l->setObjectName(name);
    l->SetText(U(text));
    return l;
}

// The field is read-only because it only displays lexicon data. A width of 0 leaves the sizing to
// the layout.
QLineEdit* Field(QWidget* parent, const char* name, int width = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    if (width) e->setFixedWidth(width);
    return e;
}

// Reads a list in two calls: fill(nullptr) returns the number of entries, then fill is called with
// a buffer of that size and returns 0 on success. A count below 1 or a failed second call gives an
// empty list, so callers cannot tell a failure from a list without entries. An entry with a null
// text ends the list early, even if the count promised more.
template <class Fill> std::vector<TLexEntry> ReadList(Fill fill) {
    std::vector<TLexEntry> out;
    const int32_t n = fill(nullptr);
    if (n < 1) return out;
    std::vector<TStrCode> list(static_cast<size_t>(n));
    if (fill(list.data()) != 0) return out;
    for (const TStrCode& e : list) {
        if (!e.Text) break;
        out.push_back({e.Text, e.Kod});
    }
    return out;
}

// "Prům. cena zem. poz." by the decrees in force at the date.
QString ZemPozText(uint32_t day) {
    // Each year is an exclusive upper limit: a row applies to dates before 1 January of that year.
    // The rows must stay in ascending order, because the first match wins. A day in 2006 fails the
    // test for 2006, passes the one for 2007 and gets the text with 456/05. Dates before 2002 all
    // get the first row, dates from 2012 on the text after the loop.
    static const struct {
        int year;
        const char* text;
    } rows[] = {
        {2002, "Prům. cena zem. poz. dle vyhl. 215/95 ve znění pozdějších předpisů:"},
        {2003, "Prům. cena zem. poz. dle vyhl. 380/01 Sb. :"},
        {2004, "Prům. cena zem. poz. dle vyhl. 463/02 Sb. :"},
        {2005, "Prům. cena zem. poz. dle vyhl. 463/02 a 387/03 Sb. :"},
        {2006, "Prům. cena zem. poz. dle vyhl. 463/02, 387/03 a 570/04 Sb. :"},
        {2007, "Prům. cena zem. poz. dle vyhl. 456/05:"},
        {2008, "Prům. cena zem. poz. dle vyhl. 456/05 a 468/06 Sb. :"},
        {2009, "Prům. cena zem. poz. dle vyhl. 287/07 Sb. :"},
        {2010, "Prům. cena zem. poz. dle vyhl. 412/08 Sb. :"},
        {2011, "Prům. cena zem. poz. dle vyhl. 412/08 a 427/09 Sb. :"},
        {2012, "Prům. cena zem. poz. dle vyhl. 412/08, 427/09 a 340/2010 Sb.:"},
    };
    const QDate date = DayZero().addDays(day);
    for (const auto& r : rows)
        if (date < QDate(r.year, 1, 1)) return U(r.text);
    return U("Prům. cena zem. poz. dle vyhl. 412/08, 427/09, 340/10 Sb. a 358/11 Sb.:");
}

} // namespace

uint32_t TodayDayNumber() {
    return static_cast<uint32_t>(DayZero().daysTo(QDate::currentDate()));
}

QString DayNumberText(uint32_t day) {
    return QLocale().toString(DayZero().addDays(day), QLocale::ShortFormat);
}

// Returns a reference to the single shared pointer, so callers can assign through it as well as
// read it. It is null until a browser is created and again after a transfer or after the browser's
// destruction.
TFLexikon*& WLexikon() {
    static TFLexikon* browser = nullptr;
    return browser;
}

TFLexikon::TFLexikon(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FLexikon");
    // Before any control: no window exists without its lexicon.
    Lexikon = CreateLexiconObject();
    setWindowTitle(U("Lexikon měst a obcí"));

    auto* top = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    menu->setObjectName("MainMenu1");
    Seznamkdatu1 = menu->addAction(U("Seznam k datu"));
    Prenest1 = menu->addAction(U("Přenést data do posudku"));
    Konec1 = menu->addAction(U("Konec"));
    top->setMenuBar(menu);
    connect(Seznamkdatu1, &QAction::triggered, this, [this] { Seznamkdatu1Click(); });
    connect(Prenest1, &QAction::triggered, this, [this] { PrenestClick(); });
    connect(Konec1, &QAction::triggered, this, [this] { Konec1Click(); });

    auto* body = new QHBoxLayout;
    top->addLayout(body, 1);

    VXPageControl1 = new TVXPageControl(this, this);
    VXPageControl1->setObjectName("VXPageControl1");
    VXPageControl1->setFixedWidth(260);
    auto* obce = new QWidget;
    auto* obceLayout = new QVBoxLayout(obce);
    auto* search = new QHBoxLayout;
    search->addWidget(Label(obce, this, "hledej:"));
    VXStringEdit1 = new TVXStringEdit(obce, this);
    VXStringEdit1->setObjectName("VXStringEdit1");
    VXStringEdit1->setMaxLength(255);
    search->addWidget(VXStringEdit1, 1);
    obceLayout->addLayout(search);
    VXListBox1 = new TVXListBox(obce, this);
    VXListBox1->setObjectName("VXListBox1");
    VXListBox1->SetType(TVXListBox::tStrings);
    obceLayout->addWidget(VXListBox1, 1);
    VXPageControl1->AddPage(obce, U("Obce"));
    auto* katastry = new QWidget;
    auto* katastryLayout = new QVBoxLayout(katastry);
    VXTreeView1 = new TVXTreeView(katastry, this);
    VXTreeView1->setObjectName("VXTreeView1");
    VXTreeView1->Tree()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    katastryLayout->addWidget(VXTreeView1, 1);
    VXPageControl1->AddPage(katastry, U("Katastry"));
    body->addWidget(VXPageControl1);

    auto* data = new QWidget(this);
    data->setObjectName("DataPanel");
    auto* grid = new QGridLayout(data);
    grid->setContentsMargins(4, 0, 4, 0);
    int r = 0;
    VersionLabel = Label(data, this, "", "VersionLabel");
    grid->addWidget(VersionLabel, r++, 0, 1, 4);
    auto* period = new QHBoxLayout;
    period->addWidget(Label(data, this, "platnost od:"));
    OdLabel = Label(data, this, "", "OdLabel");
    OdLabel->setMinimumWidth(80);
    period->addWidget(OdLabel);
    period->addWidget(Label(data, this, "do:"));
    DoLabel = Label(data, this, "", "DoLabel");
    DoLabel->setMinimumWidth(80);
    period->addWidget(DoLabel);
    PreviousButton = new TVXButton(data, this);
    PreviousButton->setObjectName("PreviousButton");
    PreviousButton->setText("<<");
    PreviousButton->setFixedWidth(40);
    period->addWidget(PreviousButton);
    NextButton = new TVXButton(data, this);
    NextButton->setObjectName("NextButton");
    NextButton->setText(">>");
    NextButton->setFixedWidth(40);
    period->addWidget(NextButton);
    period->addStretch(1);
    grid->addLayout(period, r++, 0, 1, 4);

    // Places a label and its field in the current grid row without advancing r, so two pairs can
    // share a row; the caller increments r afterwards. Column 0 takes columns 0 and 1, column 2
    // takes 2 and 3, which leaves column 4 for a unit such as "ha".
    auto pair = [&](const char* label, QLineEdit* field, int column) {
        grid->addWidget(Label(data, this, label), r, column);
        grid->addWidget(field, r, column + 1);
    };
    VXStringEdit2 = Field(data, "VXStringEdit2");
    pair("část obce:", VXStringEdit2, 0);
    VXIntEdit2 = Field(data, "VXIntEdit2", 90);
    pair("kód obce:", VXIntEdit2, 2);
    ++r;
    VXStringEdit3 = Field(data, "VXStringEdit3");
    pair("obec:", VXStringEdit3, 0);
    VXStringEdit8 = Field(data, "VXStringEdit8", 90);
    pair("PSČ:", VXStringEdit8, 2);
    ++r;
    VXStringEdit4 = Field(data, "VXStringEdit4");
    pair("Kraj:", VXStringEdit4, 0);
    VXIntEdit3 = Field(data, "VXIntEdit3", 90);
    pair("Výměra:", VXIntEdit3, 2);
    grid->addWidget(Label(data, this, "ha"), r, 4);
    ++r;
    VXStringEdit5 = Field(data, "VXStringEdit5");
    pair("Okres:", VXStringEdit5, 0);
    VXIntEdit4 = Field(data, "VXIntEdit4", 90);
    pair("Počet obyvatel:", VXIntEdit4, 2);
    ++r;
    VXStringEdit7 = Field(data, "VXStringEdit7");
    pair("statut obce:", VXStringEdit7, 0);
    VXIntEdit5 = Field(data, "VXIntEdit5", 90);
    pair("Počet obyv. v produkt. věku:", VXIntEdit5, 2);
    ++r;

    auto* map = new QGroupBox(U("Cenová mapa stavebních pozemků:"), data);
    auto* mapLayout = new QVBoxLayout(map);
    CMNeniLabel = Label(map, this, "Pro tuto obec není platná cenová mapa stavebních pozemků", "CMNeniLabel");
    CMNazevLabel = Label(map, this, "", "CMNazevLabel");
    CMVyhlaskaLabel = Label(map, this, "", "CMVyhlaskaLabel");
    CMVestnikLabel = Label(map, this, "", "CMVestnikLabel");
    CMPlatnostLabel = Label(map, this, "", "CMPlatnostLabel");
    for (TVXLabel* l : {CMNeniLabel, CMNazevLabel, CMVyhlaskaLabel, CMVestnikLabel, CMPlatnostLabel})
        mapLayout->addWidget(l);
    // The row is not advanced here, because the amenities box goes beside the map in the same row.
    grid->addWidget(map, r, 0, 1, 2);

    auto* amenities = new QGroupBox(U("Vybavení obce:"), data);
    auto* amenitiesLayout = new QGridLayout(amenities);
    static const char* const kAmenities[8] = {"Pošta",          "Škola (pouze 1. stupeň)",
                                              "Základní škola", "Zdravotnické zařízení",
                                              "Policie",        "Kanalizace",
                                              "Vodovod",        "Plynofikace"};
    // The boxes fill two columns of four from top to bottom: index 5 lands in row 1, column 1.
    // They are disabled because they only display. Their order must match the ticks array in
    // ShowArea, which is applied by index.
    for (int i = 0; i < 8; ++i) {
        Vybaveni[i] = new QCheckBox(U(kAmenities[i]), amenities);
        Vybaveni[i]->setObjectName(QStringLiteral("VXCheckBox%1").arg(i + 1));
        Vybaveni[i]->setEnabled(false);
        amenitiesLayout->addWidget(Vybaveni[i], i % 4, i / 4);
    }
    grid->addWidget(amenities, r++, 2, 1, 3);

    grid->addWidget(Label(data, this, "Katastrální území obce"), r, 0, 1, 2);
    grid->addWidget(Label(data, this, "Seznam částí obce"), r++, 2, 1, 3);
    VXListView2 = new QTreeWidget(data);
    VXListView2->setObjectName("VXListView2");
    VXListView2->setRootIsDecorated(false);
    VXListView2->setHeaderHidden(true);
    VXListView2->setFixedHeight(110);
    grid->addWidget(VXListView2, r, 0, 1, 2);
    VXListView1 = new QTreeWidget(data);
    VXListView1->setObjectName("VXListView1");
    VXListView1->setRootIsDecorated(false);
    VXListView1->setHeaderLabels({U("Název"), U("Kód")});
    VXListView1->setFixedHeight(110);
    grid->addWidget(VXListView1, r++, 2, 1, 3);

    VXStringEdit6 = Field(data, "VXStringEdit6");
    pair("název:", VXStringEdit6, 0);
    VXIntEdit7 = Field(data, "VXIntEdit7", 90);
    pair("kód:", VXIntEdit7, 2);
    ++r;
    grid->addWidget(Label(data, this, "Poloha stav. poz.:"), r, 0);
    VXLabel24 = Label(data, this, "", "VXLabel24");
    VXLabel24->setWordWrap(true);
    grid->addWidget(VXLabel24, r++, 1, 1, 4);
    grid->addWidget(Label(data, this, "Poloha zem. poz.:"), r, 0);
    VXLabel25 = Label(data, this, "", "VXLabel25");
    VXLabel25->setWordWrap(true);
    grid->addWidget(VXLabel25, r++, 1, 1, 4);
    ZemPozLabel = Label(data, this, "", "ZemPozLabel");
    grid->addWidget(ZemPozLabel, r, 0, 1, 3);
    VXDoubleEdit1 = Field(data, "VXDoubleEdit1", 90);
    grid->addWidget(VXDoubleEdit1, r, 3);
    grid->addWidget(Label(data, this, "Kč/m2"), r++, 4);
    SatelitLabel = Label(data, this, "", "SatelitLabel");
    grid->addWidget(SatelitLabel, r++, 0, 1, 5);
    SidloLabel = Label(data, this, "", "SidloLabel");
    grid->addWidget(SidloLabel, r++, 0, 1, 5);

    auto* office = new QGroupBox(U("Katastrální pracoviště:"), data);
    auto* officeLayout = new QVBoxLayout(office);
    KPNazevLabel = Label(office, this, "", "KPNazevLabel");
    KPAdresaLabel = Label(office, this, "", "KPAdresaLabel");
    KPTelFaxEmailLabel = Label(office, this, "", "KPTelFaxEmailLabel");
    for (TVXLabel* l : {KPNazevLabel, KPAdresaLabel, KPTelFaxEmailLabel})
        officeLayout->addWidget(l);
    grid->addWidget(office, r++, 0, 1, 5);

    PrenestButton = new TVXButton(data, this);
    PrenestButton->setObjectName("PrenestButton");
    PrenestButton->setText(U("Přenést údaje do posudku"));
    grid->addWidget(PrenestButton, r++, 3, 1, 2);
    grid->setColumnStretch(1, 1);
    // After the last increment r is the first unused row. It takes the spare height, so the rows
    // above stay together at the top.
    grid->setRowStretch(r, 1);
    body->addWidget(data, 1);

    connect(VXStringEdit1, &QLineEdit::textEdited, this, [this] { VXStringEdit1Change(); });
    VXListBox1->OnSelect = [this](TVXWinControl*) { VXListBox1Select(); };
    VXPageControl1->OnChange = [this](TVXPageControl*) { VXPageControl1Change(); };
    connect(VXListView2, &QTreeWidget::itemSelectionChanged, this, [this] { VXListView2SelectItem(); });
    PreviousButton->OnClick = [this](TVXButton*) { PreviousButtonClick(); };
    NextButton->OnClick = [this](TVXButton*) { NextButtonClick(); };
    PrenestButton->OnClick = [this](TVXButton*) { PrenestClick(); };
    // Both this signal and OnChange lead to the same handler. A second call for one page change
    // does no harm, since treeBuilt_ stops the tree from being filled again.
    connect(VXPageControl1, &QTabWidget::currentChanged, this, [this] { VXPageControl1Change(); });
    FormCreate();
    Loaded();
}

TFLexikon::~TFLexikon() {
    // The tree and its table are cleared first, while the lexicon they were filled from still
    // exists.
    FormDestroy();
    if (Lexikon) Lexikon->Release();
}

void TFLexikon::FormCreate() {
    resize(1000, 620);
}

void TFLexikon::FormDestroy() {
    // The tree view was given a bare pointer to treeTable_, so it has to let go of the table
    // before the table is freed. The shared pointer is cleared only if it still refers to this
    // window: after a transfer it may already be null or belong to a newer browser.
    VXTreeView1->SetParams(nullptr);
    VXTreeView1->Tree()->clear();
    treeTable_.reset();
    if (WLexikon() == this) WLexikon() = nullptr;
    if (VXLBasedApplication) VXLBasedApplication->DeletePopupWnd(this);
}

uint32_t TFLexikon::Datum() const {
    uint32_t day = 0;
    Lexikon->get_Datum(&day);
    return day;
}

// Date 0 opens the browser for looking up only: today's date is used and both transfer commands
// are disabled. Any other date enables them. The lexicon gets the day before the lists and the
// validity are read, because SetValidity asks the lexicon for it again. Clearing transferred_
// matters for a browser that is reused, as the caller checks it after closing.
void TFLexikon::SetDatum(uint32_t date) {
    transferred_ = false;
    const bool transfer = date != 0;
    if (!transfer) date = TodayDayNumber();
    Prenest1->setEnabled(transfer);
    PrenestButton->setEnabled(transfer);
    Lexikon->put_Datum(date);
    setWindowTitle(U("Lexikon měst a obcí (ke dni ") + DayNumberText(date) + ")");
    const char* com = nullptr;
    const char* data = nullptr;
    Lexikon->get_ComVersion(&com);
    Lexikon->get_DataVersion(&data);
    VersionLabel->SetText(U("verze COM: ") + FromLexikon(com) + U(", verze dat: ") + FromLexikon(data));
    FillCasti();
    SetValidity();
}

// Rows are added in the order of Casti, so a row number in the list box is also an index into
// Casti; the search and the selection handler depend on that. With no parts the list stays empty
// and KodObce keeps its earlier value.
void TFLexikon::FillCasti() {
    Casti = ReadList([this](TStrCode* list) { return Lexikon->GetCasti(list); });
    VXListBox1->Clear();
    for (const TLexEntry& e : Casti)
        VXListBox1->AddString(FromLexikon(e.Text));
    if (Casti.empty()) return;
    KodObce = Casti[0].Kod;
    VXListBox1->SetCurSel(0);
}

// Moves the selection to the typed name by binary search, which needs Casti sorted in the order of
// the lexicon's StrCmp. Without an exact match the last probed row is selected, a neighbour of the
// place where the text would stand. With 5 rows and a text between rows 2 and 3, it probes 2, then
// 3, and selects 3.
void TFLexikon::VXStringEdit1Change() {
    const int32_t n = VXListBox1->GetCount();
    // Nothing to compare with: nothing is selected.
    if (n <= 0 || n > static_cast<int32_t>(Casti.size())) return;
    const TVXString text = VXFromQString(VXStringEdit1->text().left(255));
    int32_t lo = 0, hi = n, probe = -1, found = -1;
    // The range runs from lo up to but not including hi and is halved until one row is left. With
    // a single row the loop does not run at all, probe stays -1 and row 0 is selected.
    for (int32_t half = (hi - lo) / 2; half > 0; half = (hi - lo) / 2) {
        probe = lo + half;
        const int32_t c = Lexikon->StrCmp(Casti[static_cast<size_t>(probe)].Text, text.c_str());
        if (c == 0) {
            found = probe;
            break;
        }
        if (c < 0)
            lo = probe;
        else
            hi = probe;
    }
    // A probe is lo plus at least 1, so row 0 is never compared inside the loop and needs its own
    // test.
    if (found < 0 && lo == 0 && Lexikon->StrCmp(Casti[0].Text, text.c_str()) == 0) found = 0;
    const int32_t row = found >= 0 ? found : (probe >= 0 ? probe : 0);
    VXListBox1->SetCurSel(row);
}

void TFLexikon::VXPageControl1Change() {
    // Page 1 is "Katastry". Its tree reads every region, district and area, so it is built only
    // when the page is first opened.
    if (VXPageControl1->currentIndex() == 1 && !treeBuilt_) FillTree();
}

// Loads what depends on the chosen municipality. KodObce must be set first, since the change days,
// the areas and the parts are all requested by it. Then the first area is made current and shown.
// A row outside Casti counts as row 0. If the municipality has no areas, the detail fields keep
// their previous content.
void TFLexikon::VXListBox1Select() {
    if (Casti.empty()) return;
    int32_t row = VXListBox1->GetCurSel();
    if (row < 0 || row >= static_cast<int32_t>(Casti.size())) row = 0;
    KodObce = Casti[static_cast<size_t>(row)].Kod;
    Zmeny = ReadList([this](TStrCode* list) { return Lexikon->GetZmenyList(KodObce, list); });
    FillAreas();
    if (VXListView2->topLevelItemCount() > 0) {
        Lexikon->put_KodKU(VXListView2->topLevelItem(0)->data(0, Qt::UserRole).toUInt());
        VXStringEdit2->setText(FromLexikon(Casti[static_cast<size_t>(row)].Text));
        VXListView2->setCurrentItem(VXListView2->topLevelItem(0));
        ShowArea();
    }
    VXListView1->clear();
    int32_t count = 0;
    // This call reports its count through a parameter and success through an HRESULT, so ReadList
    // does not fit. The first call, without a buffer, only asks for the count.
    if (SUCCEEDED(Lexikon->GetCastiForObec(KodObce, &count, nullptr)) && count > 0) {
        std::vector<TStrCode> parts(static_cast<size_t>(count));
        if (SUCCEEDED(Lexikon->GetCastiForObec(KodObce, &count, parts.data())))
            for (int32_t i = 0; i < count && parts[static_cast<size_t>(i)].Text; ++i) {
                const TStrCode& p = parts[static_cast<size_t>(i)];
                auto* item = new QTreeWidgetItem(VXListView1, {FromLexikon(p.Text), QString::number(p.Kod)});
                item->setData(0, Qt::UserRole, p.Kod);
            }
    }
    // The municipality's own period at the lexicon's date.
    SetValidity();
}

void TFLexikon::FillAreas() {
    // Clearing and refilling must not reach VXListView2SelectItem, which would set an area in the
    // lexicon halfway through. The callers choose the area themselves afterwards.
    const QSignalBlocker quiet(VXListView2);
    VXListView2->clear();
    for (const TLexEntry& e :
         ReadList([this](TStrCode* list) { return Lexikon->GetKUForObec(KodObce, list); })) {
        auto* item = new QTreeWidgetItem(VXListView2, {FromLexikon(e.Text)});
        item->setData(0, Qt::UserRole, e.Kod);
    }
}

void TFLexikon::VXListView2SelectItem() {
    QTreeWidgetItem* item = VXListView2->currentItem();
    // The signal also comes when a selection is removed. The current item can then be unselected,
    // and the area shown stays as it is.
    if (!item || !item->isSelected()) return;
    Lexikon->put_KodKU(item->data(0, Qt::UserRole).toUInt());
    ShowArea();
}

// Fills the fields from the lexicon's current area, so put_KodKU has to come before it. KodKU is
// read back from the lexicon and is the code a transfer returns. If the lexicon reports no valid
// data, the method ends before touching any field.
void TFLexikon::ShowArea() {
    Lexikon->get_KodKU(&KodKU);
    char valid = 0;
    Lexikon->get_ValidData(&valid);
    if (!valid) return;
    auto text = [this](HRESULT (ILexikon::*get)(const char**)) {
        const char* value = nullptr;
        (Lexikon->*get)(&value);
        return FromLexikon(value);
    };
    auto number = [this](HRESULT (ILexikon::*get)(uint32_t*)) {
        uint32_t value = 0;
        (Lexikon->*get)(&value);
        return value;
    };
    auto flag = [this](HRESULT (ILexikon::*get)(char*)) {
        char value = 0;
        (Lexikon->*get)(&value);
        // A plain char may be signed; the cast keeps a value with the top bit set, such as 0x80,
        // in the range 0 to 255.
        return static_cast<uint8_t>(value);
    };
    VXStringEdit3->setText(text(&ILexikon::get_NazevObce));
    VXStringEdit4->setText(text(&ILexikon::get_NazevKraje));
    VXStringEdit5->setText(text(&ILexikon::get_NazevOkresu));
    VXStringEdit7->setText(text(&ILexikon::get_StatutText));
    // A figure the lexicon does not hold (0) shows empty.
    const auto known = [](uint32_t value) { return value ? QString::number(value) : QString(); };
    VXStringEdit8->setText(known(number(&ILexikon::get_PSC)));
    VXIntEdit2->setText(QString::number(number(&ILexikon::get_KodObce)));
    VXIntEdit3->setText(known(number(&ILexikon::get_Vymera)));
    VXIntEdit4->setText(known(number(&ILexikon::get_PocetObyvatel)));
    VXIntEdit5->setText(known(number(&ILexikon::get_PocetPracujicich)));
    VXStringEdit6->setText(text(&ILexikon::get_NazevKU));
    VXIntEdit7->setText(QString::number(KodKU));

    const QString mapName = text(&ILexikon::get_CMNazev);
    CMNazevLabel->SetText(mapName);
    CMNeniLabel->setVisible(mapName.isEmpty());
    CMVyhlaskaLabel->SetText(text(&ILexikon::get_CMVyhlaska));
    CMVestnikLabel->SetText(text(&ILexikon::get_CMVestnik));
    const uint32_t from = number(&ILexikon::get_CMPlatnostOd);
    const uint32_t to = number(&ILexikon::get_CMPlatnostDo);
    // Day 1 and the lexicon's last day are the ends of a price map that has none.
    QString validity;
    if (from > 1) {
        validity = U("od ") + DayNumberText(from);
        if (to != 0 && to != kPriceMapOpenEnd && to < kOpenEnd) validity += U(" do ") + DayNumberText(to);
    }
    CMPlatnostLabel->SetText(validity);

    KPNazevLabel->SetText(text(&ILexikon::get_KPNazev));
    KPAdresaLabel->SetText(text(&ILexikon::get_KPAdresa));
    KPTelFaxEmailLabel->SetText(text(&ILexikon::get_KPTelefon) + " / " + text(&ILexikon::get_KPFax) + " / " +
                                text(&ILexikon::get_KPEmail));

    const uint8_t amenities = flag(&ILexikon::get_Vybaveni);
    // Each box tests one bit except the second, which is ticked by bit 2 or bit 4, so a full
    // primary school also ticks the first-stage one. The value 0x25 ticks boxes 1, 2, 3 and 6:
    // post office, both schools and sewerage.
    const bool ticks[8] = {(amenities & 1) != 0,    (amenities & 6) != 0,    (amenities & 4) != 0,
                           (amenities & 8) != 0,    (amenities & 0x10) != 0, (amenities & 0x20) != 0,
                           (amenities & 0x40) != 0, (amenities & 0x80) != 0};
    for (int i = 0; i < 8; ++i)
        Vybaveni[i]->setChecked(ticks[i]);

    double price = 0.0;
    Lexikon->get_PrumCenaZem(&price);
    VXDoubleEdit1->setText(FormatLocationNumber(price, QLocale().decimalPoint().at(0)));
    const uint32_t day = Datum();
    const char* plot = Lexikon->GetTextCenySP(flag(&ILexikon::get_KodCenySP), VyhlaskaFromDate(day));
    VXLabel24->SetText(FromLexikon(plot));
    VXLabel25->SetText(text(&ILexikon::get_TextPrirazkyZP));
    SatelitLabel->SetText(flag(&ILexikon::get_IsSatelit)
                              ? U("k.ú. územně odděleno od sídelní části obce územím jiné obce")
                              : QString());
    SidloLabel->SetText(flag(&ILexikon::get_IsSidlo) ? U("k.ú. je sídelní částí obce") : QString());
    ZemPozLabel->SetText(ZemPozText(day));
}

// Zero stands for an open side: its label is empty and the arrow button for that direction does
// nothing. A start of day 1 or less counts as open.
void TFLexikon::SetPeriod(uint32_t start, uint32_t end) {
    odDay_ = start > 1 ? start : 0;
    doDay_ = end;
    OdLabel->SetText(odDay_ ? DayNumberText(odDay_) : QString());
    DoLabel->SetText(doDay_ ? DayNumberText(doDay_) : QString());
}

// Returns the earliest change after the day, or 0 if there is none. The entries may be in any
// order, and the code of each is a day number. With changes on 36526, 38000 and 73051, day 37000
// gives 38000, while day 38000 gives 0 because the open end is skipped.
uint32_t TFLexikon::NextChangeAfter(uint32_t day) const {
    uint32_t next = 0;
    for (const TLexEntry& z : Zmeny)
        if (z.Kod > day && z.Kod < kOpenEnd && (next == 0 || z.Kod < next)) next = z.Kod;
    return next;
}

// The period starts at the latest change not after the lexicon's day and ends on the day before
// the next one. With changes on 36526 and 38000, day 37000 gives 36526 to 37999, and day 38000
// gives 38000 with an open end.
void TFLexikon::SetValidity() {
    const uint32_t day = Datum();
    uint32_t start = 0;
    for (const TLexEntry& z : Zmeny)
        if (z.Kod <= day && z.Kod > start) start = z.Kod;
    const uint32_t next = NextChangeAfter(day);
    SetPeriod(start, next ? next - 1 : 0);
}

// Shows the same area at another day. KodKU survives the refilling of the list, is looked up among
// the new rows and is sent to the lexicon again. Signals are blocked while the row is selected, so
// ShowArea runs once, at the end. If the municipality has no areas on that day, the fields are
// left alone.
void TFLexikon::ShowAtDate(uint32_t day) {
    Lexikon->put_Datum(day);
    FillAreas();
    if (VXListView2->topLevelItemCount() == 0) return;
    int32_t row = VXListBox1->GetCurSel();
    if (row < 0 || row >= static_cast<int32_t>(Casti.size())) row = 0;
    VXStringEdit2->setText(FromLexikon(Casti[static_cast<size_t>(row)].Text));
    for (int i = 0; i < VXListView2->topLevelItemCount(); ++i)
        if (VXListView2->topLevelItem(i)->data(0, Qt::UserRole).toUInt() == KodKU) {
            const QSignalBlocker quiet(VXListView2);
            VXListView2->setCurrentItem(VXListView2->topLevelItem(i));
        }
    Lexikon->put_KodKU(KodKU);
    ShowArea();
}

void TFLexikon::PreviousButtonClick() {
    if (odDay_ == 0) return;
    // The copy is needed because SetPeriod overwrites odDay_. With changes on 36526 and 38000 and
    // a start of 38000, the first click gives 36526 to 37999 and shows day 37999. The second shows
    // day 36525 with an open start, and a third does nothing.
    const uint32_t from = odDay_;
    uint32_t start = 0;
    for (const TLexEntry& z : Zmeny)
        if (z.Kod < from && z.Kod > start) start = z.Kod;
    SetPeriod(start, from - 1);
    ShowAtDate(from - 1);
}

void TFLexikon::NextButtonClick() {
    if (doDay_ == 0) return;
    // Going forward shows the first day of the next period, whereas going back shows the last day
    // of the previous one.
    const uint32_t start = doDay_ + 1;
    const uint32_t next = NextChangeAfter(start);
    SetPeriod(start, next ? next - 1 : 0);
    ShowAtDate(start);
}

// Flattens regions, districts and areas into one table in which begin and end rows mark the
// nesting and SEL_END closes the whole. Every begin needs its end. Only area rows carry a code.
// One region with one district and two areas makes seven rows: two begins, two areas, two ends and
// the final row.
void TFLexikon::FillTree() {
    std::vector<SelItem> rows;
    auto row = [&rows](int32_t value, const char* caption) {
        rows.push_back(SelItem{value, caption, nullptr, SEL_NO_IMAGE});
    };
    for (const TLexEntry& kraj : ReadList([this](TStrCode* l) { return Lexikon->GetKraje(l); })) {
        const auto k = static_cast<uint8_t>(kraj.Kod);
        row(SEL_GROUP_BEGIN, kraj.Text);
        for (const TLexEntry& okres : ReadList([&](TStrCode* l) { return Lexikon->GetOkresy(k, l); })) {
            const auto o = static_cast<uint8_t>(okres.Kod);
            row(SEL_GROUP_BEGIN, okres.Text);
            for (const TLexEntry& ku : ReadList([&](TStrCode* l) { return Lexikon->GetKUForOkres(k, o, l); }))
                row(static_cast<int32_t>(ku.Kod), ku.Text);
            row(SEL_GROUP_END, nullptr);
        }
        row(SEL_GROUP_END, nullptr);
    }
    row(SEL_END, nullptr);
    auto table = std::make_unique<SelItem[]>(rows.size());
    std::copy(rows.begin(), rows.end(), table.get());
    // The tree gets the new table before the move into treeTable_ frees the old one, so on a
    // refill it never keeps a pointer to freed memory.
    VXTreeView1->SetParams(table.get());
    VXTreeView1->FillByParams();
    treeTable_ = std::move(table);
    treeBuilt_ = true;
}

void TFLexikon::PrenestClick() {
    // The button's state is the permission to transfer, and this check covers the menu command
    // too. Giving up the shared pointer tells ShowLexikonBrowser to delete this window, so the
    // next opening creates a new one.
    if (!PrenestButton->isEnabled()) return;
    if (WLexikon() == this) WLexikon() = nullptr;
    transferred_ = true;
    EndModal(static_cast<int>(KodKU));
}

void TFLexikon::Seznamkdatu1Click() {
    const auto& show = ToolWindowHooks().ShowCalendar;
    if (!show) return;
    const int day = show();
    // Days below 100 are not taken as a date, and everything stays as it was.
    if (day < 100) return;
    // A new date keeps what the opener allowed: a look-up never starts transferring.
    const bool transfer = PrenestButton->isEnabled();
    SetDatum(static_cast<uint32_t>(day));
    Prenest1->setEnabled(transfer);
    PrenestButton->setEnabled(transfer);
    VXPageControl1->setCurrentIndex(0);
    // A tree already built holds the areas of the earlier date. One not yet built is left until
    // its page is opened.
    if (treeBuilt_) FillTree();
}

void TFLexikon::Konec1Click() {
    CloseNow();
}

void TFLexikon::reject() {
    Konec1Click();
}

// Returns the chosen area's code only after a transfer; closing the window any other way, or
// failing to create it, gives no value. The parent counts only when a new browser is created, as a
// reused one keeps its first.
std::optional<uint32_t> ShowLexikonBrowser(uint32_t date, QWidget* parent) {
    if (!WLexikon()) {
        try {
            // If the constructor throws, the assignment does not happen. The shared pointer stays
            // null and the next call tries again.
            WLexikon() = new TFLexikon(parent);
        } catch (const EVXException&) {
            // The user has been told; no window.
            return std::nullopt;
        }
    }
    TFLexikon* browser = WLexikon();
    browser->SetDatum(date);
    if (VXLBasedApplication) {
        VXLBasedApplication->InsertPopupWnd(browser);
        VXLBasedApplication->ChangeActiveWnd(browser);
    }
    // Qt applies a change of modality only when a window is shown anew, so a browser that is still
    // visible is hidden first.
    browser->hide();
    browser->ShowModal();
    const bool transferred = browser->Transferred();
    const uint32_t area = browser->KodKU;
    // A browser closed without a transfer is still the shared one and is kept for the next call.
    // After a transfer it is no longer shared and is deleted; the results were copied out
    // beforehand.
    if (WLexikon() != browser) browser->deleteLater();
    if (!transferred) return std::nullopt;
    return area;
}
