/*
 * Shows the appraisal's "Listy vlastnictvi" as rows and opens each sheet in a modal dialog,
 * numbering new and copied sheets from counters in the appraisal's data. With multi 1 the location
 * is edited once here and copied into a sheet before its dialog opens, and into the whole list
 * before verification. Closing a dialog or choosing another shared area withdraws the appraisal's
 * verified flag; the verify button checks the sheets together and sets the flag by the result. The
 * rows are then refreshed, since they show the sheets' own flags.
 */
#include "LVMultiFrame.h"

#include "LVItems.h"

#include "FrameFit.h"
#include "ILexikon.h"
#include "KatastrEval.h"
#include "LVLocationWiring.h"
#include "LVPozemky.h"
#include "LVValidation.h"
#include "OwnershipRecords.h"
#include "Review.h"
#include "VXButton.h"
#include "VXDataClassObject.h"
#include "VXDataSeq.h"
#include "VXImageList.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXSelection.h"
#include "VXStringEdit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollArea>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// All ones marks a dword that holds no value; it must not be used as a number or a code.
constexpr uint32_t kNone = 0xFFFFFFFFu;

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A counter without a value counts as 0, so the first sheet gets number 1. Taken as it stands,
// 0xFFFFFFFF plus one would wrap round to 0.
uint32_t Counter(TVXDataObject* data, const char* item) {
    const uint32_t value = data->GetDword(item);
    return value == kNone ? 0 : value;
}

TVXDataObject* At(TVXList* list, uint32_t i) {
    return dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)));
}

// Does nothing for a null record or a missing list, and passes over entries that are not data
// objects, so the callback can use its argument without a check.
template <class F> void ForEach(TVXDataObject* record, const char* list, F f) {
    TVXList* items = record ? record->GetList(list) : nullptr;
    for (uint32_t i = 0; items && i < items->Count(); ++i)
        if (TVXDataObject* item = At(items, i)) f(item);
}

// The order matters: CopySheet takes the buildings at position 1 and the parcels and units, which
// link to buildings, at 2 and 3.
constexpr const char* kItemLists[] = {"Vlastnici", "Stavby", "Pozemky", "Jednotky"};

// Converts each name once and keeps it. Adding to a std::map does not move its other entries, so
// the returned pointers stay valid while the program runs.
const char* VX(const char* utf8) {
    static std::map<std::string, TVXString> names;
    auto found = names.find(utf8);
    if (found == names.end()) found = names.emplace(utf8, Utf8ToVX(utf8)).first;
    return found->second.c_str();
}

} // namespace

// Counter 4 with sheets 3 and 7 gives 8; counter 9 with the same sheets gives 10, so a number once
// counted is not given again after its sheet is gone.
uint32_t NextSheetId(TVXDataObject* reviewData) {
    uint32_t next = Counter(reviewData, "Last LV Index");
    ForEach(reviewData, "Listy vlastnictvi",
            [&next](TVXDataObject* sheet) { next = std::max(next, sheet->GetDword("Id")); });
    return next + 1;
}

// The caller takes over the returned object. It is in no list yet, and its sheet number is left
// for the caller to set.
TVXDataObject* CopySheet(TVXDataObject* reviewData, TVXDataObject* source) {
    auto* copy = new TVXDataClassObject(DC_LV());
    copy->Assign(source);
    // New item numbers never meet one in use, whatever the counter says.
    uint32_t last = HighestLVItemIndex(reviewData);
    // Old building number to new one. With the highest number at 20, an owner and then building 7
    // become 21 and 22, and a unit whose "StavbaIdx" is 7 is changed to 22.
    std::map<uint32_t, uint32_t> buildings;
    for (const char* list : kItemLists)
        ForEach(copy, list, [&](TVXDataObject* item) {
            const uint32_t old = item->GetDword("Index");
            item->SetDword("Index", ++last);
            item->SetBool("IsValidated", false);
            // Compares pointers, not text, which works because the loop takes its names from the
            // same array.
            if (list == kItemLists[1]) buildings[old] = last;
        });
    // A second pass, once the buildings have their new numbers. A link that names no building of
    // this sheet stays as it is.
    for (const char* list : {kItemLists[2], kItemLists[3]})
        ForEach(copy, list, [&buildings](TVXDataObject* item) {
            const auto found = buildings.find(item->GetDword("StavbaIdx"));
            if (found != buildings.end()) item->SetDword("StavbaIdx", found->second);
        });
    // Stores the last number given, so that items added later are counted on from here.
    reviewData->SetDword("Last LV ID", last);
    copy->SetBool("IsValidated", false);
    return copy;
}

TFLVMultiFrame::TFLVMultiFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FLVMultiFrame");
    review_ = GetControlReview(parent);
    DataObject = review_ ? &review_->ReviewData : nullptr;
    // Read before the list is attached, because the columns and the row texts depend on it.
    multi = DataObject ? DataObject->GetByte("Multi LV") : 0;
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    top->setSpacing(8);
    // Holds the frame at its size hint, so it shrinks when the location panel is hidden.
    top->setSizeConstraint(QLayout::SetFixedSize);

    auto* caption = new TVXLabel(this, this);
    caption->SetText(U("Seznam LV:"));
    top->addWidget(caption);
    VXDataSeq2 = new TVXDataSeq(this, this);
    VXDataSeq2->setObjectName("VXDataSeq2");
    VXDataSeq2->LastLineText = U("Vložte další list vlastnictví ...");
    VXDataSeq2->setFixedWidth(680);
    VXDataSeq2->OnAttachData = [this](TVXDataSeq*) { VXDataSeq2AttachData(); };
    VXDataSeq2->OnSetColumns = [this](TVXDataSeq*, void*) { VXDataSeq2SetColumns(); };
    VXDataSeq2->OnFillItems = [this](TVXDataSeq*, TVXList* list, void*) { VXDataSeq2FillItems(list); };
    VXDataSeq2->OnUpdateItem = [this](TVXDataSeq*, QTreeWidgetItem* item, void*) {
        VXDataSeq2UpdateItem(item);
    };
    VXDataSeq2->OnCreateItem = [this](TVXDataSeq*, TVXList*, TVXBasic* pattern, TVXBasic*& created) {
        VXDataSeq2CreateItem(pattern, created);
    };
    VXDataSeq2->OnCreateInterface = [this](TVXDataSeq*, TVXBasic* data) { VXDataSeq2CreateInterface(data); };
    top->addWidget(VXDataSeq2, 1);

    VXPanel2 = new QWidget(this);
    VXPanel2->setObjectName("VXPanel2");
    location_.Build(VXPanel2, this);
    TakeLocationControls(this, location_);
    top->addWidget(VXPanel2);

    VXPanel1 = new QWidget(this);
    VXPanel1->setObjectName("VXPanel1");
    {
        auto* l = new QHBoxLayout(VXPanel1);
        l->setContentsMargins(0, 0, 0, 0);
        VXButton2 = new TVXButton(VXPanel1, this);
        VXButton2->setObjectName("VXButton2");
        VXButton2->setMinimumWidth(280);
        l->addWidget(VXButton2);
        l->addStretch(1);
    }
    top->addWidget(VXPanel1);
    VXImageList1 = MakeVerifyImages(this, this);
    VXButton2->Images = VXImageList1;

    WireLocationHandlers(this);
    VXButton2->OnClick = [this](TVXButton*) { VXButton2Click(); };
    FinishLoading();
    VXDataSeq2AttachData();
    // This frame ignores the mode, so -1 only fills the place. The call sets the panel's
    // visibility and the verify button from the data just read.
    InitFrameParams(multi, -1);
}

TVXReview* TFLVMultiFrame::Review() const {
    return review_ ? review_ : GetControlReview(this);
}

void TFLVMultiFrame::InitFrameParams(int32_t value, int32_t) {
    // A parameter not given keeps "Multi LV" as the frame took it.
    if (value >= 0) multi = value;
    // With any other value the sheets do not share a location, so there is nothing to edit here.
    VXPanel2->setVisible(multi == 1);
    // The flag is written back as it was read; what changes is the button.
    SetValidated(DataObject && DataObject->GetBool("IsValidated"));
    VXDataSeq2AttachData();
    FitFrameInScrollBox(this);
}

// This is the flag of the appraisal as a whole; each sheet has its own "IsValidated", which is not
// touched here.
void TFLVMultiFrame::SetValidated(bool flag) {
    if (DataObject) DataObject->SetBool("IsValidated", flag);
    ButtonImage = ShowVerifyButton(VXButton2, flag, "Ověřit v katastru nemovitostí.");
}

// ---- the list of sheets ----

void TFLVMultiFrame::VXDataSeq2AttachData() {
    TVXList* sheets = DataObject ? DataObject->GetList("Listy vlastnictvi") : nullptr;
    // Without data a null list is attached. The widths are fitted afterwards, as they are measured
    // from the columns and rows then present.
    VXDataSeq2->AttachedData(sheets, this, nullptr);
    FitColumns();
}

// The order must match VXDataSeq2UpdateItem, which fills the cells by position: three columns, or
// five when multi is 2.
void TFLVMultiFrame::VXDataSeq2SetColumns() {
    VXDataSeq2->AddColumn(U("Poř. č."), 50, false);
    VXDataSeq2->AddColumn(U("Číslo LV"), 100, true);
    if (multi == 2) {
        VXDataSeq2->AddColumn(U("Katastrální území"), 100, true);
        VXDataSeq2->AddColumn(U("Okres"), 100, true);
    }
    VXDataSeq2->AddColumn(U("Ověřeno v KN"), 100, true);
}

void TFLVMultiFrame::FitColumns() {
    // The columns after the first share the list's width, each at least as wide as its texts.
    const int columns = VXDataSeq2->columnCount();
    // With a single column there is nothing to share out, and the division by columns - 1 below
    // would be by zero.
    if (columns < 2) return;
    VXDataSeq2->setColumnWidth(0, 50);
    const int free = std::max(0, VXDataSeq2->viewport()->width() - 50);
    std::vector<int> wanted(static_cast<size_t>(columns), 0);
    int sum = 0;
    for (int c = 1; c < columns; ++c) {
        int w = VXDataSeq2->header()->fontMetrics().horizontalAdvance(VXDataSeq2->headerItem()->text(c)) + 16;
        // Row texts are measured for column 1, the sheet's number; the other columns go by their
        // headers.
        for (int i = 0; c == 1 && i < VXDataSeq2->topLevelItemCount(); ++i)
            w = std::max(
                w, VXDataSeq2->fontMetrics().horizontalAdvance(VXDataSeq2->topLevelItem(i)->text(c)) + 16);
        wanted[static_cast<size_t>(c)] = w;
        sum += w;
    }
    for (int c = 1; c < columns; ++c) {
        // A stretched section would ignore the width given here.
        VXDataSeq2->header()->setSectionResizeMode(c, QHeaderView::Interactive);
        // Room left over is split evenly. With 600 free and wanted widths of 100, 150 and 110, the
        // spare 240 adds 80 to each, giving 180, 230 and 190. When the wanted widths already fill
        // the room they are used unchanged.
        const int w = wanted[static_cast<size_t>(c)];
        VXDataSeq2->setColumnWidth(c, sum < free ? w + (free - sum) / (columns - 1) : w);
    }
}

void TFLVMultiFrame::VXDataSeq2FillItems(TVXList* list) {
    for (uint32_t i = 0; list && i < list->Count(); ++i) {
        QTreeWidgetItem* item = VXDataSeq2->AddLine(list->GetItem(static_cast<uint16_t>(i)));
        VXDataSeq2UpdateItem(item);
    }
}

void TFLVMultiFrame::VXDataSeq2UpdateItem(QTreeWidgetItem* item) {
    auto* sheet = dynamic_cast<TVXDataObject*>(TVXDataSeq::LineObject(item));
    if (!sheet) return;
    // The number is the line's position, not the sheet's "Id", so it can change when the rows are
    // updated again.
    item->setText(0, QString::number(VXDataSeq2->indexOfTopLevelItem(item) + 1) + '.');
    // The counter moves on past the two optional columns, so the verified mark lands in column 2
    // or, with multi 2, in column 4.
    int c = 1;
    item->setText(c++, VXToQString(sheet->GetString(VX("Název"))));
    if (multi == 2) {
        item->setText(c++, VXToQString(sheet->GetString("KU TXT")));
        item->setText(c++, VXToQString(sheet->GetString("Okres TXT")));
    }
    item->setText(c, U(sheet->GetBool("IsValidated") ? "ano" : "ne"));
}

// With a pattern the new sheet is a copy of it, otherwise an empty one. Without the appraisal's
// data nothing is created and the output is left alone.
void TFLVMultiFrame::VXDataSeq2CreateItem(TVXBasic* pattern, TVXBasic*& created) {
    if (!DataObject) return;
    auto* source = dynamic_cast<TVXDataObject*>(pattern);
    TVXDataObject* sheet = source ? CopySheet(DataObject, source) : new TVXDataClassObject(DC_LV());
    const uint32_t id = NextSheetId(DataObject);
    sheet->SetDword("Id", id);
    // Stored at once, so the next sheet gets a higher number even if this one is later removed.
    DataObject->SetDword("Last LV Index", id);
    created = sheet;
    // The new line is placed after this returns.
    QTimer::singleShot(0, this, [this] { FitColumns(); });
}

int32_t TFLVMultiFrame::SheetMode() const {
    TVXReview* review = Review();
    if (!review) return 0;
    switch (GetPropertyCategory(review, review->ReviewData.GetWord("Typ nemovitosti"))) {
    case 8:
        return 3;
    case 4:
    case 5:
        return multi != 0 ? 1 : 2;
    default:
        return 0;
    }
}

// Overwrites the sheet's own location. With any other multi the sheet keeps what it has.
void TFLVMultiFrame::TakeSharedLocation(TVXDataObject* sheet) {
    if (multi != 1 || !sheet || !DataObject) return;
    for (const char* item : {"Region", "Okres"})
        sheet->SetByte(item, DataObject->GetByte(item));
    for (const char* item : {"Obec", "KU", "Kód KU", "Kód obce"})
        sheet->SetDword(VX(item), DataObject->GetDword(VX(item)));
    for (const char* item : {"Kód okres", "Kód region", "Kraj TXT", "Okres TXT", "Obec TXT"})
        sheet->SetString(VX(item), DataObject->GetString(VX(item)));
    // The appraisal keeps no name of the area: the lexicon has it.
    TVXString area;
    // Both 0 and the empty mark mean that no area is chosen; the lexicon is then not asked and the
    // name stays empty.
    const uint32_t code = DataObject->GetDword(VX("Kód KU"));
    if (ILexikon* lex = ReviewLexicon(Review()); lex && code != 0 && code != kNone) {
        // The code has to be put first: the validity and the name read next belong to it.
        lex->put_KodKU(code);
        char valid = 0;
        lex->get_ValidData(&valid);
        const char* name = nullptr;
        if (valid) lex->get_NazevKU(&name);
        area = TVXString(name ? name : "");
    }
    // Written even when empty, so that the name of an earlier area does not stay beside a new
    // code.
    sheet->SetString("KU TXT", area);
}

void TFLVMultiFrame::VXDataSeq2CreateInterface(TVXBasic* data) {
    auto* sheet = dynamic_cast<TVXDataObject*>(data);
    TVXReview* review = Review();
    if (!sheet || !review) return;
    // Must come before the dialog is made, because its constructor builds the sheet's frame on the
    // data handed over here.
    SetNextFormData(sheet, nullptr);
    const int32_t mode = SheetMode();
    // Done before the dialog exists, so its controls load the shared location and not the sheet's
    // older one.
    TakeSharedLocation(sheet);
    auto* dialog = new TFLV(window(), review);
    dialog->SetFrameParams(multi, mode);
    dialog->ShowModal();
    delete dialog;
    RefreshRows();
    // The verification is withdrawn whenever a dialog closes, whether or not something was changed
    // in it.
    SetValidated(false);
    // Comes after the modal dialog has ended, when its edits are in the sheet.
    UpdatePozemkyFromLV(review);
}

void TFLVMultiFrame::RefreshRows() {
    VXDataSeq2->UpdateAllLines();
    FitColumns();
}

// ---- the shared location ----

void TFLVMultiFrame::VXSelection4SetParams() {
    location_.RegionParams(DataObject, ReviewLexicon(Review()));
}

void TFLVMultiFrame::VXSelection6SetParams() {
    location_.DistrictParams(DataObject, ReviewLexicon(Review()));
}

void TFLVMultiFrame::VXSelection7SetParams() {
    location_.MunicipalityParams(DataObject, ReviewLexicon(Review()));
}

void TFLVMultiFrame::VXSelection8SetParams() {
    location_.AreaParams(DataObject, ReviewLexicon(Review()));
}

void TFLVMultiFrame::VXSelection4ChangeData(uint32_t value, bool onLoad) {
    // While loading, the value comes from the data itself; only a later change is handed on to the
    // location.
    if (!onLoad && DataObject) location_.RegionChosen(DataObject, ReviewLexicon(Review()), value);
}

void TFLVMultiFrame::VXSelection6ChangeData(uint32_t value, bool onLoad) {
    if (!onLoad && DataObject) location_.DistrictChosen(DataObject, ReviewLexicon(Review()), value);
}

void TFLVMultiFrame::VXSelection7ChangeData(uint32_t value, bool onLoad) {
    if (!onLoad && DataObject) location_.MunicipalityChosen(DataObject, ReviewLexicon(Review()), value);
}

void TFLVMultiFrame::VXSelection8ChangeData(uint32_t value, bool onLoad) {
    if (onLoad || !DataObject || value == kNone) return;
    // A choice that the location does not accept leaves the verification as it was.
    if (!location_.AreaChosen(DataObject, ReviewLexicon(Review()), value, false)) return;
    SetValidated(false);
    // The sheets lose their marks at once but take the new area later, through TakeSharedLocation,
    // when one is opened or the verification runs.
    ForEach(DataObject, "Listy vlastnictvi",
            [](TVXDataObject* sheet) { sheet->SetBool("IsValidated", false); });
    RefreshRows();
}

void TFLVMultiFrame::VXIntEdit3ChangeData(uint32_t value, bool onLoad) {
    // Unlike the choices above, this is passed on during loading too, together with the flag that
    // says so.
    location_.CodeTyped(DataObject, ReviewLexicon(Review()), value, onLoad);
}

void TFLVMultiFrame::VXButton2Click() {
    TVXReview* review = Review();
    if (!review) return;
    std::vector<TVXString> problems;
    // Copies the location first, so that the sheets are checked against the area shown here and
    // not one taken earlier.
    ForEach(DataObject, "Listy vlastnictvi", [this](TVXDataObject* sheet) { TakeSharedLocation(sheet); });
    const bool ok = ValidateAllLV(review, problems);
    IKatastrEval* eval = KatastrEval();
    // Problems are shown after a failure only, while Finish is called either way and after them.
    // Without the evaluator the result is still stored.
    if (eval && !ok) eval->ShowProblems(problems);
    SetValidated(ok);
    if (eval) eval->Finish();
    RefreshRows();
}

// ---- the sheet dialog ----

TFLV::TFLV(QWidget* parent, TVXReview* review) : TVXDialogForm(parent) {
    setObjectName("FLV");
    setWindowTitle(U("List vlastnictví - LV"));
    HandleNeeded();
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // The frame keeps its own size and is scrolled, not stretched to the dialog.
    scroll->setWidgetResizable(false);
    top->addWidget(scroll);
    FLVFrame1 = new TFLVFrame(this, scroll, DataObject, review);
    FLVFrame1->setObjectName("FLVFrame1");
    scroll->setWidget(FLVFrame1);
    // Sends the frame's button through the dialog, which calls the frame's own method in turn.
    FLVFrame1->VXButton2->OnClick = [this](TVXButton*) { FLVFrame1VXButton2Click(); };
    Loaded();
    resize(FLVFrame1->sizeHint().width() + 40, 640);
    // Uses the size set just above: half of it is taken off the centre of the parent's window to
    // get the top left corner.
    if (parent) move(parent->window()->geometry().center() - rect().center());
}

// To be called after construction and before ShowModal, so that the sheet is shown in the right
// mode.
void TFLV::SetFrameParams(int32_t multi, int32_t mode) {
    FLVFrame1->InitFrameParams(multi, mode);
}

void TFLV::FLVFrame1VXButton2Click() {
    FLVFrame1->VXButton2Click();
}
