/*
 * Lets the user move plots between two lists of one record in a modeless window with a sheet for
 * each list. The row buttons and the two picture buttons all end in Move, which takes an entry out
 * of one list and puts it into the other, after which both sheets are refreshed. OpenSubItemsList
 * hands over the record before it constructs the window and enters the pair in a shared table,
 * where CloseSubItemsList finds it again. Dismiss unbinds the window and defers its deletion, and
 * the destructor clears its entry from the table.
 */
#include "SubItemsList.h"

#include "FrameParts.h"
#include "SheetParts.h"
#include "VXAppStatus.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXDataObject.h"
#include "VXFiles.h"
#include "VXImageList.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMemo.h"
#include "VXSheet.h"
#include "VXString.h"

#include <QGridLayout>
#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// These names serve twice, as the sheets' references and as the keys Move passes to GetList, so
// sheet and move stay on the same list.
constexpr const char* kTmp = "Pozemky tmp";
constexpr const char* kPlots = "Pozemky";

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// One window per record: a second opening closes the first.
std::vector<std::pair<TVXDataObject*, QPointer<TFSubItemsList>>>& OpenWindows() {
    // The record pointer serves only as a key to compare and is not dereferenced through this
    // table. The QPointer turns null once its window is destroyed, which marks the entry as stale.
    static std::vector<std::pair<TVXDataObject*, QPointer<TFSubItemsList>>> windows;
    return windows;
}

void AddNameColumn(TVXSheet* sheet) {
    AddSheetColumn(sheet, "Název", "Název", gctStatic, 170);
}

// "PČ" over stem "/" subdivision, then the area under "Výměra".
void AddPlotColumns(TVXSheet* sheet) {
    TGridColumn* stem = AddSheetColumn(sheet, "Parcelní číslo.Kmen", "PČ", gctAuto, 60);
    stem->HeaderColSpan = 2;
    stem->CaptionAlignment = taCenter;
    // This column is bound to no item: it shows the same fixed slash in its rows and gets its name
    // by hand.
    TGridColumn* slash = AddSheetColumn(sheet, "", "", gctStatic, 10);
    slash->Name = QStringLiteral("Lomitko");
    slash->StaticText = QStringLiteral("/");
    slash->ContentAlignment = taCenter;
    AddSheetColumn(sheet, "Parcelní číslo.PozDíl", "", gctAuto, 45);
    TGridColumn* area = AddSheetColumn(sheet, "Rozloha", "Výměra", gctAuto, 80);
    area->CaptionAlignment = taCenter;
    area->DblDecimalPlaces = 2;
    area->DblDecimalPlacesFixed = true;
}

// The item is empty because the button shows fixed text, so the name has to be set here.
void AddButtonColumn(TVXSheet* sheet, const char* name, const char* text) {
    TGridColumn* c = AddSheetColumn(sheet, "", "", gctButton, 45);
    c->Name = U(name);
    c->StaticText = U(text);
    c->ContentAlignment = taCenter;
}

// The sheet in a scrolled box of a fixed width, so that a long list scrolls and a short one
// leaves the box empty below it.
QScrollArea* SheetBox(TVXSheet* sheet, QWidget* parent) {
    // Call this only after the columns are added, since the fixed width is summed from them.
    auto* box = new QScrollArea(parent);
    box->setWidget(sheet);
    box->setWidgetResizable(false);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setBackgroundRole(QPalette::Base);
    // Each column counts its width plus 1, on top of a base of 3. For either sheet here that is
    // 170 + 60 + 10 + 45 + 80 + 45 = 410, plus 6 for six columns, plus 3, giving 419.
    int32_t width = 3;
    for (int32_t k = 0; k < sheet->Columns.Count(); ++k)
        width += sheet->Columns.GetItem(k)->Width + 1;
    // Room for the vertical bar is kept even while it is hidden; with the horizontal bar switched
    // off, columns under it could not be scrolled into view.
    box->setFixedWidth(width + box->verticalScrollBar()->sizeHint().width() + 2 * box->frameWidth());
    box->setMinimumHeight(180);
    return box;
}

// The two pictures of the window: 0 all to the auxiliary list, 1 all to the valuation.
void LoadImages(TVXImageList* list) {
    // The strip holds 16 by 16 pictures side by side, so picture 1 starts at x = 16. If the file
    // can't be read, two empty pixmaps are still added, which keeps indexes 0 and 1 valid and lets
    // PictureButton fall back to text.
    const QImage strip(VXToQString(GetExeDir() + "Graphics/SubItemsList.png"));
    for (int i = 0; i < 2; ++i)
        list->Add(strip.isNull() ? QPixmap() : QPixmap::fromImage(strip.copy(i * 16, 0, 16, 16)));
}

TVXButton* PictureButton(QWidget* parent, TVXComponent* owner, const char* name, TVXImageList* images,
                         uint16_t index, const char* hint, const char* fallback) {
    auto* b = new TVXButton(parent, owner);
    b->setObjectName(name);
    b->Images = images;
    b->SetImageIndex(index);
    // Without the picture file the button still says what it does.
    if (images->GetImage(index).isNull()) b->setText(U(fallback));
    b->setToolTip(U(hint));
    b->setFixedSize(30, 26);
    return b;
}

} // namespace

TFSubItemsList::TFSubItemsList(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FSubItemsList");
    setWindowTitle(U("Manažer objektů"));
    // The rest of the program stays usable while the window is open, so its opener can go away
    // first; OpenSubItemsList provides for that.
    setModal(false);
    auto* top = new QVBoxLayout(this);

    VXImageList1 = new TVXImageList(16, 16, this, this);
    VXImageList1->setObjectName("VXImageList1");
    LoadImages(VXImageList1);

    auto* panel1 = new QWidget(this);
    panel1->setObjectName("Panel1");
    auto* grid = new QGridLayout(panel1);
    grid->setContentsMargins(0, 0, 0, 0);
    Label1 = FrameLabel(panel1, this, U("Pozemky"), true);
    grid->addWidget(Label1, 0, 0, 1, 3);
    Label2 = FrameLabel(panel1, this, U("Pomocný seznam pozemků"));
    grid->addWidget(Label2, 1, 0);
    Label3 = FrameLabel(panel1, this, U("Seznam pozemků v posudku"));
    grid->addWidget(Label3, 1, 2);

    // The two sheets mirror each other: the button column comes last on the left and first on the
    // right, so both face the middle.
    VXSheet2 = MakeListSheet(panel1, this, "VXSheet2", kTmp, false);
    AddNameColumn(VXSheet2);
    AddPlotColumns(VXSheet2);
    AddButtonColumn(VXSheet2, "Presun", ">>>");
    VXSheet5 = MakeListSheet(panel1, this, "VXSheet5", kPlots, false);
    AddButtonColumn(VXSheet5, "Presun", "<<<");
    AddNameColumn(VXSheet5);
    AddPlotColumns(VXSheet5);
    grid->addWidget(SheetBox(VXSheet2, panel1), 2, 0);
    grid->addWidget(SheetBox(VXSheet5, panel1), 2, 2);

    auto* buttons = new QVBoxLayout();
    buttons->addStretch(1);
    // Despite its name this button deletes nothing; it moves the whole auxiliary list into the
    // valuation, and ButtonPozAdd does the reverse.
    ButtonPozDel = PictureButton(panel1, this, "ButtonPozDel", VXImageList1, 1,
                                 "Přesunout všechny pozemky do posudku", ">>");
    ButtonPozAdd = PictureButton(panel1, this, "ButtonPozAdd", VXImageList1, 0,
                                 "Přesunout všechny pozemky do pomocného seznamu", "<<");
    buttons->addWidget(ButtonPozDel);
    buttons->addWidget(ButtonPozAdd);
    buttons->addStretch(1);
    grid->addLayout(buttons, 2, 1);
    grid->setRowStretch(2, 1);
    top->addWidget(panel1, 1);

    VXMemo1 = new TVXMemo(this, this);
    VXMemo1->setObjectName("VXMemo1");
    VXMemo1->SetLines(QStringList{
        // The wrapped memo joins its lines: the heading keeps a line of its own.
        U("Legenda:\n"),
        U("Na tomto formuláři je možné přesouvat jednotlivé objekty (stavby, pozemky či porosty) ze "
          "seznamu objektů v posudku či odhadu (hlavní seznam oceňovaných objektů) do seznamu staveb "
          "oceněné nákladovým způsobem pro výpočet výnosové hodnoty. Samozřejmě je možné přesouvat "
          "objekty ze seznamu pro nákladového ocenění do hlavního seznamu staveb v posudku či odhadu.")});
    VXMemo1->SetAutoWrap(true);
    VXMemo1->setMinimumHeight(5 * VXMemo1->fontMetrics().lineSpacing() + 8);
    top->addWidget(VXMemo1);

    ButtonPozDel->OnClick = [this](TVXButton*) { ButtonPozDelClick(); };
    ButtonPozAdd->OnClick = [this](TVXButton*) { ButtonPozAddClick(); };
    // Each sheet has a single button column, so the row alone tells which plot to move.
    VXSheet2->OnButtonClick = [this](TVXSheet*, int32_t r, int32_t, const QString&) {
        VXSheet2ButtonClick(r);
    };
    VXSheet5->OnButtonClick = [this](TVXSheet*, int32_t r, int32_t, const QString&) {
        VXSheet5ButtonClick(r);
    };
    VXSheet2->OnEditControlEnable = [this](void*, int32_t, int32_t c, const QString&, eEnableCell& s) {
        VXSheet2EditControlEnable(c, s);
    };
    VXSheet5->OnEditControlEnable = [this](void*, int32_t, int32_t c, const QString&, eEnableCell& s) {
        VXSheet5EditControlEnable(c, s);
    };
    // Rows may come and go only through moves, so both sheets refuse typed insertions and
    // deletions.
    for (TVXSheet* s : {VXSheet2, VXSheet5}) {
        s->OnCanInsertLine = [this](TVXSheet*, int32_t, bool& can) { VXSheetCanDeleteInsertLine(can); };
        s->OnCanDeleteLine = [this](TVXSheet*, int32_t, bool& can) { VXSheetCanDeleteInsertLine(can); };
    }
    // Runs once the controls, their names and their handlers are all in place.
    Loaded();
    resize(sizeHint().width(), std::max(sizeHint().height(), 420));
}

TFSubItemsList::~TFSubItemsList() {
    auto& windows = OpenWindows();
    // The QPointer still refers to this window while the destructor body runs, hence the
    // comparison with this besides the null test. After CloseSubItemsList the entry is already
    // gone and nothing matches.
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [this](const auto& w) { return w.second.isNull() || w.second == this; }),
                  windows.end());
}

void TFSubItemsList::RefreshSheets() {
    VXSheet2->Refresh();
    VXSheet5->Refresh();
}

void TFSubItemsList::Move(const char* from, const char* to, int32_t row) {
    TVXList* source = DataObject ? DataObject->GetList(from) : nullptr;
    TVXList* target = DataObject ? DataObject->GetList(to) : nullptr;
    // The range is checked before the cast to 16 bits, where a row of -1 would turn into 65535. A
    // bad row or a missing list leaves both lists as they were.
    if (!source || !target || row < 0 || row >= static_cast<int32_t>(source->Count())) return;
    target->Insert(source->Extract(static_cast<uint16_t>(row)), VX_NO_INDEX);
}

void TFSubItemsList::MoveAll(const char* from, const char* to) {
    TVXList* source = DataObject ? DataObject->GetList(from) : nullptr;
    // Index 0 is right on every turn, because taking an entry out brings the next one to the
    // front: three plots go in three turns.
    while (source && source->Count() > 0)
        Move(from, to, 0);
    RefreshSheets();
}

void TFSubItemsList::ButtonPozDelClick() {
    MoveAll(kTmp, kPlots);
}

void TFSubItemsList::ButtonPozAddClick() {
    MoveAll(kPlots, kTmp);
}

// Both sheets need the refresh, as one list has lost an entry and the other gained it. The focus
// then returns to the sheet whose button was pressed.
void TFSubItemsList::VXSheet2ButtonClick(int32_t row) {
    Move(kTmp, kPlots, row);
    RefreshSheets();
    if (VXSheet2->isEnabled()) VXSheet2->setFocus();
}

void TFSubItemsList::VXSheet5ButtonClick(int32_t row) {
    Move(kPlots, kTmp, row);
    RefreshSheets();
    if (VXSheet5->isEnabled()) VXSheet5->setFocus();
}

// The plot columns are open; the button column is no edit, and it stays open so that it can be
// pressed (a closed cell's button could not be).
void TFSubItemsList::VXSheet2EditControlEnable(int32_t col, eEnableCell& state) {
    (void)col;
    state = ecEnabled;
}

void TFSubItemsList::VXSheet5EditControlEnable(int32_t col, eEnableCell& state) {
    (void)col;
    state = ecEnabled;
}

void TFSubItemsList::VXSheetCanDeleteInsertLine(bool& allowed) {
    allowed = false;
}

// The record is let go first, because deleteLater leaves the object alive until the event loop
// gets to it. Deleting at once would be risky, as this can run inside the opener's destroyed
// signal.
void TFSubItemsList::Dismiss() {
    SetDataObject(nullptr, nullptr);
    if (VXLBasedApplication) VXLBasedApplication->DeleteWnd(this);
    hide();
    deleteLater();
}

TFSubItemsList* OpenSubItemsList(TVXDataObject* input, QWidget* opener) {
    if (!input) return nullptr;
    CloseSubItemsList(input);
    // This has to come before the construction, as the constructor is given no record.
    SetNextFormData(input, nullptr);
    // The window has no parent to delete it; Dismiss does that, so the caller must not delete the
    // returned pointer.
    auto* window = new TFSubItemsList();
    OpenWindows().emplace_back(input, window);
    // With the window as context object, Qt drops the connection when the window is destroyed, so
    // the lambda can't run on a dead pointer.
    if (opener) QObject::connect(opener, &QObject::destroyed, window, [window] { window->Dismiss(); });
    if (VXLBasedApplication) VXLBasedApplication->InsertPopupWnd(window);
    window->show();
    return window;
}

void CloseSubItemsList(TVXDataObject* input) {
    auto& windows = OpenWindows();
    std::vector<QPointer<TFSubItemsList>> closing;
    // The step is made in the body, since erase already returns the next entry. Stale entries of
    // other records are swept out on the same pass.
    for (auto it = windows.begin(); it != windows.end();) {
        if (it->first == input || it->second.isNull()) {
            if (it->second) closing.push_back(it->second);
            it = windows.erase(it);
        } else {
            ++it;
        }
    }
    // Dismissing waits until the walk is over, so nothing it sets off can alter the table under
    // the iterator. The pointer is tested again in case an earlier turn destroyed that window.
    for (const QPointer<TFSubItemsList>& w : closing)
        if (w) w->Dismiss();
}
