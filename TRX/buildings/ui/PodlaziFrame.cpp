/*
 * Shows the floors of a record and the volume lines made from them in two stacked sheets, in two
 * variants that share one base class. The base creates the controls; each derived constructor then
 * adds its columns, binds the events and finishes loading. From there the sheets' events reach
 * same-named members, which pass the sheet and position on to helpers. Helpers that read the
 * record or a bound list call Record() first, so that the frame is bound by then. Handlers know
 * columns by the position in which the constructor added them, so the two must change together.
 * Edits are reported through Globals->OnDataChanged, and FrameNotify refreshes both sheets when
 * the extensions change.
 */
#include "PodlaziFrame.h"

#include "ConstructionShares.h"
#include "FloorLines.h"
#include "MistnostiForm.h"
#include "SheetColumns.h"
#include "VXButton.h"
#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXForm.h"
#include "VXImageList.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXSheet.h"
#include "VXValueEdit.h"

#include <QLocale>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string_view>

namespace {

// These two positions hold for both sheets of both frames, because each constructor adds the type
// and the name first. The other positions differ and stand as plain numbers in the handlers.
constexpr int32_t kTypeCol = 0;
constexpr int32_t kNameCol = 1;

// Pictures of the line types: above ground, other, underground.
QPixmap TypePicture(int type) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(Qt::black);
    const QColor fill[] = {QColor(80, 160, 80), QColor(200, 170, 60), QColor(120, 90, 60)};
    // The type indexes the array directly, so it must be 0, 1 or 2, as in the loop of the
    // constructor.
    g.setBrush(fill[type]);
    if (type == 0)
        g.drawRect(3, 2, 10, 8);
    else if (type == 1)
        g.drawRect(3, 5, 10, 6);
    else
        g.drawRect(3, 7, 10, 8);
    // The ground line lies at height 10 in all three pictures, and the box moves against it: type
    // 0 spans 2 to 10 and rests on it, type 1 spans 5 to 11, type 2 spans 7 to 15 and lies mostly
    // below.
    g.drawLine(0, 10, 15, 10);
    return p;
}

} // namespace

// ---- shared

TFPodlaziFrameBase::TFPodlaziFrameBase(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    VXImageList1 = new TVXImageList(16, 16, this, this);
    // Pictures are added in the order of the types, so a picture's index equals the value of
    // "Typ". TypeClick and CarryToGroup pass the type as the image index and rely on this.
    for (int t = 0; t < 3; ++t)
        VXImageList1->Add(TypePicture(t));

    VXLabel1 = new TVXLabel(this, this);
    VXLabel1->setObjectName("VXLabel1");
    VXLabel1->SetAutoWidth(true);
    VXLabel1->SetText(QString::fromUtf8("Seznam podlaží:"));

    VXSheet1 = new TVXSheet(this, this);
    VXSheet1->setObjectName("VXSheet1");
    VXSheet1->Reference = "Podlazi";
    VXSheet1->Images = VXImageList1;

    VXButton3 = new TVXButton(this, this);
    VXButton3->setObjectName("VXButton3");

    VXLabel2 = new TVXLabel(this, this);
    VXLabel2->setObjectName("VXLabel2");
    VXLabel2->SetAutoWidth(true);

    VXSheet2 = new TVXSheet(this, this);
    VXSheet2->setObjectName("VXSheet2");
    VXSheet2->Reference = "OP";
    VXSheet2->Images = VXImageList1;
}

TFPodlaziFrameBase::~TFPodlaziFrameBase() = default;

// Needs both sheets to exist already, and the derived constructors call it before they finish
// loading.
void TFPodlaziFrameBase::BindCommonEvents() {
    // One handler serves both sheets, since their "Pristavba" columns offer the same extensions.
    auto choice = [this](void*, int32_t, int32_t, const QString&, SelItem** t) {
        VXSheet1SelectionSetParams(t);
    };
    VXSheet1->OnSelectionSetParams = choice;
    VXSheet2->OnSelectionSetParams = choice;
    // Both sheets start with the grid style; LineInserted changes a sheet to elsTable when it gets
    // a line.
    VXSheet1->SetExtraLineStyle(elsGrid);
    VXSheet2->SetExtraLineStyle(elsGrid);
    // The sheets take the height of their lines; the controls below them follow.
    VXSheet1->OnResize = [this](TVXSheet*) { Arrange(); };
    VXSheet2->OnResize = [this](TVXSheet*) { Arrange(); };
}

// Stacks the controls from top to bottom with gaps of 6 pixels: a label 18 high at y = 2 puts the
// first sheet at 2 + 18 + 6 = 26. Sheets are only moved here, not sized, so their own resize event
// can call this without setting off another resize.
void TFPodlaziFrameBase::Arrange() {
    int y = 2;
    for (QWidget* w : std::initializer_list<QWidget*>{VXLabel1, VXSheet1, VXButton3, VXLabel2, VXSheet2}) {
        // Only the button gets a size: its caption decides the width, with 360 as the minimum.
        if (w == VXButton3)
            VXButton3->setGeometry(2, y, std::max(VXButton3->sizeHint().width(), 360), 25);
        else
            w->move(2, y);
        y += w->height() + 6;
    }
}

void TFPodlaziFrameBase::resizeEvent(QResizeEvent* e) {
    TVXFrame::resizeEvent(e);
    Arrange();
}

// Returns the record and binds the frame on first need, since an event may come before the
// binding. Some callers use it for that effect alone; those that read the record still test the
// result for null.
TVXDataObject* TFPodlaziFrameBase::Record() {
    if (!DataObject) Bind(false);
    return DataObject;
}

// Accepts rows that have a record behind them: with three floors 0 to 2 pass, while -1 and 3 are
// refused. The binding comes first because the count is taken from the bound list.
bool TFPodlaziFrameBase::ValidRow(TVXSheet* sheet, int32_t row) {
    Record();
    return row >= 0 && row < static_cast<int32_t>(ListCount(sheet->BoundList()));
}

// Remakes the lines in the record and lets the second sheet read them again. It does not report
// the change; the button handlers do that afterwards.
void TFPodlaziFrameBase::BuildVolumes() {
    TVXDataObject* record = Record();
    if (!record) return;
    const QString point = QLocale().decimalPoint();
    // The decimal sign follows the default locale and is passed as a single Latin-1 character,
    // with a comma if the locale gives none.
    BuildVolumeLines(*record, point.isEmpty() ? ',' : point.at(0).toLatin1());
    VXSheet2->GetData();
}

// Moves one line on to its next type and sets the cell's picture to match, as the stored value
// alone would leave the old picture. Other lines of the same floor are not touched here;
// TFPodlaziFrame carries the type to them in a second step.
void TFPodlaziFrameBase::TypeClick(TVXSheet* sheet, int32_t row, int32_t col) {
    TVXDataObject* line = sheet->GetRowDataObject(row);
    if (!line) return;
    const uint8_t type = NextLineType(line->GetByte("Typ"));
    line->SetByte("Typ", type);
    sheet->SetCellImageIndex(row, col, type);
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

void TFPodlaziFrameBase::SplitClick(TVXSheet* sheet, int32_t row) {
    // The target comes first, then the source: splitting row 2 puts its copy at row 3. A change is
    // reported only if the insertion succeeded.
    if (sheet->InsertCopyOfDataLine(row + 1, row) && Globals && Globals->OnDataChanged)
        Globals->OnDataChanged(this);
}

// Runs for new lines and for copies alike; src is handed on so that the numbering can tell which
// line the new one was made from.
void TFPodlaziFrameBase::LineInserted(TVXSheet* sheet, TVXDataObject* line, TVXDataObject* src, int32_t pos) {
    Record();
    sheet->SetExtraLineStyle(elsTable);
    NumberInsertedLine(sheet->BoundList(), line, static_cast<uint16_t>(pos), src);
}

void TFPodlaziFrameBase::CarryToGroup(TVXSheet* sheet, int32_t row, const char* item) {
    Record();
    // A negative row has to stop here, because the cast below would turn -1 into 65535.
    if (row < 0) return;
    // The :: selects the free function, which this member of the same name would otherwise hide.
    // It returns how many lines after this one were changed.
    const uint16_t n = ::CarryToGroup(sheet->BoundList(), static_cast<uint16_t>(row), item);
    // Compares the text; a plain == on the two pointers would compare addresses.
    const bool type = std::string_view(item) == "Typ";
    // The changed lines directly follow the first one: row 2 with n = 2 refreshes rows 3 and 4. A
    // changed type also needs its picture set, taken from the first line.
    for (uint16_t i = 1; i <= n; ++i) {
        if (type) sheet->SetCellImageIndex(row + i, kTypeCol, sheet->GetRowDataObject(row)->GetByte("Typ"));
        sheet->RepaintLine(row + i);
    }
}

// Overwrites visible for every column: only the extension column depends on the record, and it
// stays hidden when there is no record or "Is pristavba" is off.
void TFPodlaziFrameBase::ColumnShow(int32_t col, int32_t extensionCol, bool& visible) {
    TVXDataObject* record = Record();
    visible = col != extensionCol || (record && record->GetBool("Is pristavba"));
}

void TFPodlaziFrameBase::VXSheet1SelectionSetParams(SelItem** table) {
    Record();
    // Before the list is first built the caller's table is left as it was. The pointer leads into
    // the vector, so it holds only until RebuildPristavbaItems runs again.
    if (!FPristavbaItems.empty()) *table = FPristavbaItems.data();
}

// Remakes the choices from the record's extensions. The items hold bare pointers to the texts, so
// captions_ must live and stay unchanged as long as they do.
void TFPodlaziFrameBase::RebuildPristavbaItems() {
    FPristavbaItems.clear();
    captions_.clear();
    TVXDataObject* record = Record();
    TVXList* extensions = record ? record->GetList("Pristavba") : nullptr;
    const uint16_t n = ListCount(extensions);
    captions_.reserve(n);
    // All captions are stored before the first c_str() is taken, since a growing vector may move
    // its strings. An extension without a record gets an empty caption, so that the positions
    // still match the extension numbers.
    for (uint16_t i = 0; i < n; ++i) {
        TVXDataObject* e = ListRecord(extensions, i);
        captions_.push_back(e ? e->GetString("Nazev") : TVXString());
    }
    // Static, because the item keeps a pointer to the characters after this method returns.
    static const TVXString main = "Původní část"_vx;
    // The original part comes first under its own value, then the extensions by index: two
    // extensions give kPuvodniCast, 0, 1 and the end mark.
    FPristavbaItems.push_back({kPuvodniCast, main.c_str(), nullptr, SEL_NO_IMAGE});
    for (uint16_t i = 0; i < n; ++i)
        FPristavbaItems.push_back({i, captions_[i].c_str(), nullptr, SEL_NO_IMAGE});
    // The table is handed over without a length, so this entry has to close it.
    FPristavbaItems.push_back({SEL_END, nullptr, nullptr, SEL_NO_IMAGE});
}

// Reacts to two codes sent by the extensions frame: 2 for a change and 3 for a deletion, with the
// deleted row in value. Other codes end here and are not passed to the base class.
void TFPodlaziFrameBase::FrameNotify(TVXCustomFrame* sender, int code, int value) {
    TVXDataObject* record = Record();
    if (code != 2 && code != 3) return;
    // The record is adjusted before the choices are rebuilt and the sheets reread, so that both
    // show the result. The index must lie below kPuvodniCast, which is taken by the original part.
    if (code == 3 && record && value >= 0 && value < kPuvodniCast)
        ExtensionDeleted(*record, static_cast<uint8_t>(value));
    RebuildPristavbaItems();
    VXSheet1->GetData();
    VXSheet2->GetData();
    TVXFrame::FrameNotify(sender, code, value);
}

namespace {

// Both floors frames handle the button's and the sheets' events in members of the same names.
template <class Frame> void BindFrameEvents(Frame* f) {
    // The handlers are not virtual, so the binding needs the concrete class and cannot sit in the
    // base constructor. A frame used here must have all of these members, and they must be public.
    f->VXButton3->OnClick = [f](TVXButton*) { f->VXButton3Click(); };
    f->VXSheet1->OnButtonClick = [f](TVXSheet*, int32_t r, int32_t c, const QString&) {
        f->VXSheet1ButtonClick(r, c);
    };
    f->VXSheet2->OnButtonClick = [f](TVXSheet*, int32_t r, int32_t c, const QString&) {
        f->VXSheet2ButtonClick(r, c);
    };
    f->VXSheet1->OnColumnShow = [f](TVXSheet*, int32_t c, const QString&, bool& v) {
        f->VXSheet1ColumnShow(c, v);
    };
    f->VXSheet2->OnColumnShow = [f](TVXSheet*, int32_t c, const QString&, bool& v) {
        f->VXSheet2ColumnShow(c, v);
    };
    f->VXSheet1->OnLineInserted = [f](TVXSheet*, TVXDataObject* l, TVXDataObject* s, int32_t p) {
        f->VXSheet1LineInserted(l, s, p);
    };
    f->VXSheet2->OnLineInserted = [f](TVXSheet*, TVXDataObject* l, TVXDataObject* s, int32_t p) {
        f->VXSheet2LineInserted(l, s, p);
    };
    f->VXSheet1->OnEditControlEnable = [f](void*, int32_t r, int32_t c, const QString&, eEnableCell& s) {
        f->VXSheet1EditControlEnable(r, c, s);
    };
    f->VXSheet2->OnEditControlEnable = [f](void*, int32_t r, int32_t c, const QString&, eEnableCell& s) {
        f->VXSheet2EditControlEnable(r, c, s);
    };
    f->VXSheet1->OnDataChanged = [f](TVXSheet*, int32_t r, int32_t c, const QString&) {
        f->VXSheet1DataChanged(r, c);
    };
    f->VXSheet2->OnDataChanged = [f](TVXSheet*, int32_t r, int32_t c, const QString&) {
        f->VXSheet2DataChanged(r, c);
    };
}

// Heights, areas and volumes of the floors cannot be negative: their cells refuse it, naming the
// column (without its unit).
void RefuseNegativeFloorFigures(TVXSheet* sheet) {
    // Comes before the loop, which reads the type and the edit control of the columns.
    sheet->TypeColumns();
    for (int32_t k = 0; k < sheet->Columns.Count(); ++k) {
        TGridColumn* c = sheet->Columns.GetItem(k);
        const bool figure = c->Reference == QLatin1String("Vyska") ||
                            c->Reference == QLatin1String("Plocha") ||
                            c->Reference == QLatin1String("UPlocha") || c->Reference == QLatin1String("OP");
        // An expression column and its result column share one reference, so the type must be
        // tested as well; the result is not typed in.
        if (!figure || !c->EditControl || c->ColumnType == gctExprResult) continue;
        QString field = c->Caption;
        // "Výška [m]" becomes "Výška". A caption without a unit gives -1 and stays whole.
        if (const qsizetype unit = field.indexOf(QLatin1String(" [")); unit > 0) field.truncate(unit);
        VXRefuseNegative(c->EditControl->Widget(), field);
    }
}

} // namespace

// ---- floors and enclosed volume

TFPodlaziFrameVecna::TFPodlaziFrameVecna(TVXComponent* owner, QWidget* parent)
    : TFPodlaziFrameBase(owner, parent) {
    setObjectName("FPodlaziFrameVecna");
    // The order fixes the numbers used by the handlers: height 2, area 3, its result 4, usable
    // area 5, rooms button 6, split button 7, extension 8.
    AddSheetColumn(VXSheet1, "Typ", "Typ", 30, gctButton);
    AddSheetColumn(VXSheet1, "Nazev", "Název", 110);
    AddSheetColumn(VXSheet1, "Vyska", "Výška [m]", 60)->DblDecimalPlaces = 2;
    AddSheetColumn(VXSheet1, "Plocha", "Zastavěná plocha [m2]", 120, gctExpression);
    // Shares the reference of the column before it: that one takes the expression, this one shows
    // its value.
    AddSheetColumn(VXSheet1, "Plocha", "=", 100, gctExprResult)->StaticText = "= % m2";
    AddSheetColumn(VXSheet1, "UPlocha", "Užitná plocha [m2]", 80)->DblDecimalPlaces = 2;
    AddSheetButton(VXSheet1, "Výčet místností", 115);
    AddSheetButton(VXSheet1, "Rozdělit podlaží", 115);
    AddSheetColumn(VXSheet1, "Pristavba", "Příst. a nást.", 100, gctSelection);
    VXButton3->setText(QString::fromUtf8("(zastavěná plocha) X (výška) => (obestavěný prostor)"));
    VXLabel2->SetText(QString::fromUtf8("Obestavěný prostor:"));
    // In this sheet the volume is column 2, its result 3, the split button 4 and the extension 5.
    AddSheetColumn(VXSheet2, "Typ", "Typ", 30, gctButton);
    AddSheetColumn(VXSheet2, "Nazev", "Název", 110);
    AddSheetColumn(VXSheet2, "OP", "Obestavěný prostor", 160, gctExpression);
    AddSheetColumn(VXSheet2, "OP", "=", 90, gctExprResult)->StaticText = "= % m3";
    AddSheetButton(VXSheet2, "Rozdělit podlaží", 115);
    AddSheetColumn(VXSheet2, "Pristavba", "Příst. a nást.", 100, gctSelection);
    BindCommonEvents();

    // Handlers are bound before loading finishes, so an event raised by the loading already finds
    // them.
    BindFrameEvents(this);
    FinishLoading();
    RefuseNegativeFloorFigures(VXSheet1);
    RefuseNegativeFloorFigures(VXSheet2);
    Arrange();
}

void TFPodlaziFrameVecna::VXButton3Click() {
    if (!Record()) return;
    BuildVolumes();
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

void TFPodlaziFrameVecna::VXSheet1ButtonClick(int32_t row, int32_t col) {
    if (!ValidRow(VXSheet1, row)) return;
    if (col == kTypeCol) {
        TypeClick(VXSheet1, row, col);
    } else if (col == 6) {
        TVXDataObject* floor = VXSheet1->GetRowDataObject(row);
        if (!floor) return;
        // The floor must be set before the form is constructed, as it is meant for the next form
        // created.
        SetNextFormData(floor, nullptr);
        auto rooms = std::make_unique<TFMistnostiForm>(window());
        rooms->ShowModal();
        rooms.reset();
        // Column 5 is the usable area, which depends on the rooms just edited:
        // VXSheet1EditControlEnable locks it once the floor has any.
        VXSheet1->ClearAndRepaintCell(5, row);
    } else if (col == 7) {
        SplitClick(VXSheet1, row);
    }
}

void TFPodlaziFrameVecna::VXSheet2ButtonClick(int32_t row, int32_t col) {
    if (!ValidRow(VXSheet2, row)) return;
    if (col == kTypeCol)
        TypeClick(VXSheet2, row, col);
    else if (col == 4)
        SplitClick(VXSheet2, row);
}

void TFPodlaziFrameVecna::VXSheet1ColumnShow(int32_t col, bool& visible) {
    ColumnShow(col, 8, visible);
}

void TFPodlaziFrameVecna::VXSheet2ColumnShow(int32_t col, bool& visible) {
    ColumnShow(col, 5, visible);
}

void TFPodlaziFrameVecna::VXSheet1LineInserted(TVXDataObject* line, TVXDataObject* src, int32_t pos) {
    LineInserted(VXSheet1, line, src, pos);
}

void TFPodlaziFrameVecna::VXSheet2LineInserted(TVXDataObject* line, TVXDataObject* src, int32_t pos) {
    LineInserted(VXSheet2, line, src, pos);
}

// Only ever disables a cell; in all other cases state keeps the value it came with.
void TFPodlaziFrameVecna::VXSheet1EditControlEnable(int32_t row, int32_t col, eEnableCell& state) {
    Record();
    // The name of a continuation line follows the first line of its group through CarryToGroup, so
    // it cannot be edited on its own.
    if (col == kNameCol && IsContinuationLine(VXSheet1->BoundList(), static_cast<uint16_t>(row)))
        state = ecDisabled;
    if (col == 5) {
        TVXDataObject* floor = VXSheet1->GetRowDataObject(row);
        // With rooms entered, the usable area is no longer typed by hand.
        if (floor && ListCount(floor->GetList("Jednotky")) > 0) state = ecDisabled;
    }
}

void TFPodlaziFrameVecna::VXSheet2EditControlEnable(int32_t row, int32_t col, eEnableCell& state) {
    Record();
    if (col == kNameCol && IsContinuationLine(VXSheet2->BoundList(), static_cast<uint16_t>(row)))
        state = ecDisabled;
}

void TFPodlaziFrameVecna::VXSheet1DataChanged(int32_t row, int32_t col) {
    // This frame carries only the name through the group; the type stays a matter of each line.
    if (col == kNameCol) CarryToGroup(VXSheet1, row, "Nazev");
}

void TFPodlaziFrameVecna::VXSheet2DataChanged(int32_t row, int32_t col) {
    if (col == kNameCol) CarryToGroup(VXSheet2, row, "Nazev");
}

// ---- floors and unit quantities

TFPodlaziFrame::TFPodlaziFrame(TVXComponent* owner, QWidget* parent) : TFPodlaziFrameBase(owner, parent) {
    setObjectName("FPodlaziFrame");
    AddSheetColumn(VXSheet1, "Typ", "Typ", 30, gctButton);
    AddSheetColumn(VXSheet1, "Nazev", "Název", 110);
    AddSheetColumn(VXSheet1, "Vyska", "Výška [m]", 60)->DblDecimalPlaces = 2;
    // This unit text takes a position of its own and shifts the rest: area 4, its result 5, split
    // button 6, extension 7.
    AddSheetColumn(VXSheet1, "", "", 16, gctStatic)->StaticText = "m";
    AddSheetColumn(VXSheet1, "Plocha", "Plocha [m2]", 120, gctExpression);
    AddSheetColumn(VXSheet1, "Plocha", "=", 100, gctExprResult)->StaticText = "= % m2";
    AddSheetButton(VXSheet1, "Rozdělit podlaží", 115);
    AddSheetColumn(VXSheet1, "Pristavba", "Příst. a nást.", 100, gctSelection);
    VXButton3->setText(QString::fromUtf8("(zastavěná plocha) X (výška) => (jednotkové množství)"));
    VXLabel2->SetText(QString::fromUtf8("Jednotková množství:"));
    AddSheetColumn(VXSheet2, "Typ", "Typ", 30, gctButton);
    AddSheetColumn(VXSheet2, "Nazev", "Název", 110);
    AddSheetColumn(VXSheet2, "OP", "Obestavěný prostor", 160, gctExpression);
    AddSheetColumn(VXSheet2, "OP", "=", 90, gctExprResult)->StaticText = "= % m2";
    AddSheetButton(VXSheet2, "Rozdělit podlaží", 115);
    AddSheetColumn(VXSheet2, "Pristavba", "Příst. a nást.", 100, gctSelection);
    BindCommonEvents();

    BindFrameEvents(this);
    // Bound here and not in BindFrameEvents, because the other frame has no members for deleted
    // lines.
    VXSheet1->OnLineDeleted = [this](TVXSheet*, int32_t, TVXBasic* l) { VXSheet1LineDeleted(l); };
    VXSheet2->OnLineDeleted = [this](TVXSheet*, int32_t, TVXBasic* l) { VXSheet2LineDeleted(l); };
    FinishLoading();
    RefuseNegativeFloorFigures(VXSheet1);
    RefuseNegativeFloorFigures(VXSheet2);
    Arrange();
}

void TFPodlaziFrame::VXButton3Click() {
    TVXDataObject* record = Record();
    if (!record) return;
    BuildVolumes();
    // The lines were made in the record, not inserted one by one, so the style is set here.
    // Without floors it stays as it is.
    if (ListCount(record->GetList("Podlazi")) > 0) VXSheet2->SetExtraLineStyle(elsTable);
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

void TFPodlaziFrame::VXSheet1ButtonClick(int32_t row, int32_t col) {
    if (!ValidRow(VXSheet1, row)) return;
    if (col == kTypeCol) {
        TypeClick(VXSheet1, row, col);
        // The continuation lines' type cells are locked: they follow the first line.
        DataChanged(VXSheet1, row, col);
    } else {
        // The sheet has just two button columns, so any button other than the type is the split
        // button.
        SplitClick(VXSheet1, row);
    }
}

void TFPodlaziFrame::VXSheet2ButtonClick(int32_t row, int32_t col) {
    if (!ValidRow(VXSheet2, row)) return;
    if (col == kTypeCol) {
        TypeClick(VXSheet2, row, col);
        DataChanged(VXSheet2, row, col);
    } else if (col == 4) {
        SplitClick(VXSheet2, row);
    }
}

void TFPodlaziFrame::VXSheet1ColumnShow(int32_t col, bool& visible) {
    ColumnShow(col, 7, visible);
}

void TFPodlaziFrame::VXSheet2ColumnShow(int32_t col, bool& visible) {
    ColumnShow(col, 5, visible);
}

void TFPodlaziFrame::VXSheet1LineInserted(TVXDataObject* line, TVXDataObject* src, int32_t pos) {
    LineInserted(VXSheet1, line, src, pos);
}

void TFPodlaziFrame::VXSheet2LineInserted(TVXDataObject* line, TVXDataObject* src, int32_t pos) {
    LineInserted(VXSheet2, line, src, pos);
}

// Runs after the line has left the list, so the count below is already the new one.
void TFPodlaziFrame::LineDeleted(TVXSheet* sheet, TVXBasic* line) {
    Record();
    TVXList* list = sheet->BoundList();
    // Only the line for a new entry is left.
    if (ListCount(list) == 0) sheet->SetExtraLineStyle(elsGrid);
    // The cast gives null for anything but a data record, and then no renumbering takes place.
    // Otherwise the deleted line's "Idx" tells which of the remaining lines are affected.
    if (auto* deleted = dynamic_cast<TVXDataObject*>(line))
        RenumberAfterDelete(list, deleted->GetByte("Idx"));
    // Renumbering changes the records only; the sheet has to read them again.
    sheet->GetData();
}

void TFPodlaziFrame::VXSheet1LineDeleted(TVXBasic* line) {
    LineDeleted(VXSheet1, line);
}

void TFPodlaziFrame::VXSheet2LineDeleted(TVXBasic* line) {
    LineDeleted(VXSheet2, line);
}

void TFPodlaziFrame::EditControlEnable(TVXSheet* sheet, int32_t row, int32_t col, eEnableCell& state) {
    Record();
    if (col != kTypeCol && col != kNameCol) return;
    if (row > 0 && VXSheet2->ExtraLineStyle != elsTable) VXSheet2->SetExtraLineStyle(elsTable);
    // Both the type and the name of a continuation line are locked, as DataChanged carries both
    // from the first line.
    if (IsContinuationLine(sheet->BoundList(), static_cast<uint16_t>(row))) state = ecDisabled;
}

void TFPodlaziFrame::VXSheet1EditControlEnable(int32_t row, int32_t col, eEnableCell& state) {
    EditControlEnable(VXSheet1, row, col, state);
}

void TFPodlaziFrame::VXSheet2EditControlEnable(int32_t row, int32_t col, eEnableCell& state) {
    EditControlEnable(VXSheet2, row, col, state);
}

// Called by the sheets' change events and, after a click on the type, directly by the button
// handlers. Heights, areas and volumes are not carried, so the parts of a split floor can differ
// in them.
void TFPodlaziFrame::DataChanged(TVXSheet* sheet, int32_t row, int32_t col) {
    if (col == kNameCol) CarryToGroup(sheet, row, "Nazev");
    if (col == kTypeCol) CarryToGroup(sheet, row, "Typ");
}

void TFPodlaziFrame::VXSheet1DataChanged(int32_t row, int32_t col) {
    DataChanged(VXSheet1, row, col);
}

void TFPodlaziFrame::VXSheet2DataChanged(int32_t row, int32_t col) {
    DataChanged(VXSheet2, row, col);
}
