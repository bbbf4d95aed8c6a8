/*
 * Builds and serves a grid over the "Konstrukce" list of the owner's record, together with the
 * fields for demolition work. The constructor creates the controls and binds the events; the
 * handlers then look up the record on each call. Filling goes through VSGrid1GetData and FillRow,
 * while splits and deletions change the list and rewrite only the rows concerned. Changes that
 * affect the completion end in Recompute, which calls the sum passed to the constructor and
 * refreshes the edit showing the result, if one is set.
 */
#include "ConstructionGrid.h"

#include "ConstructionShares.h"
#include "EditorVybaveni.h"
#include "GridPatterns.h"
#include "KVAMainFrame.h"
#include "ProtocolElements.h"
#include "VXButton.h"
#include "VXComboBox.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXFocusWalk.h"
#include "VXGrid.h"
#include "VXImageList.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXStringEdit.h"
#include "VybaveniCombo.h"
#include "VyhlaskaCode.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <iterator>

namespace {

// One width per column, in column order; the headings, the grid and the edit controls all use
// them, so they stay aligned.
constexpr int32_t kWidths[kElementColumns] = {18, 178, 43, 11, 234, 38, 15, 44, 16, 46, 16, 149};
constexpr int kRowHeight = 22;

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

int ColumnX(int col) {
    return GridColumnX(kWidths, col);
}

TVXLabel* Label(QWidget* parent, TVXComponent* owner, const char* text) {
    auto* l = new TVXLabel(parent, owner);
    l->SetAutoWidth(true);
    l->SetText(U(text));
    return l;
}

} // namespace

// The image list is created and loaded first, because the description control and the button's
// icon take pictures from it.
TConstructionGrid::TConstructionGrid(TVXComponent* owner, QWidget* parent, TCompletionSum sum)
    : owner_(owner), sum_(sum) {
    Panel = new QWidget(parent);
    Panel->setObjectName("ConstructionPanel");
    auto* v = new QVBoxLayout(Panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);

    AMOImageList1 = new TVXImageList(16, 16, Panel, owner);
    AMOImageList1->setObjectName("AMOImageList1");
    AMOImageList1->Reference = "Image idx";
    LoadAmoImageList(AMOImageList1);

    auto* header = new QWidget(Panel);
    header->setFixedHeight(30);
    const std::pair<int, const char*> headings[] = {{1, "Název konstrukce:"}, {2, "Obj. podíl"},
                                                    {4, "Popis konstrukce:"}, {5, "Podíl:"},
                                                    {7, "Upr. obj .p.:"},     {9, "Rozestav.:"}};
    for (size_t i = 0; i < std::size(headings); ++i) {
        const auto& [col, text] = headings[i];
        // A heading is as wide as its columns up to the next heading.
        const int end = i + 1 < std::size(headings) ? headings[i + 1].first : kElementColSplit;
        QLabel* l = GridHeading(header, U(text));
        // The heading at column 2 ends where the one at column 4 begins, so it spans columns 2 and
        // 3; 2 pixels are left free before the next.
        l->setGeometry(ColumnX(col), 0, ColumnX(end) - ColumnX(col) - 2, 30);
    }
    v->addWidget(header);

    // The strings name one control per column, empty where there is none. They must equal the
    // object names given to the controls created below.
    VSGrid1 = ConstructionsGrid(Panel, owner, "Konstrukce",
                                {"AMOImageList1", "", "VSDoubleEdit2", "", "VSComboBox1", "VSIntEdit1", "",
                                 "VSDoubleEdit3", "", "VSDoubleEdit1", "", "VSButton1"},
                                kWidths, kRowHeight);
    v->addWidget(VSGrid1, 1);

    VSDoubleEdit2 = PercentPattern(owner, Panel, "VSDoubleEdit2", "Podíl", kWidths[2], kRowHeight);
    VSComboBox1 = DescriptionPattern(owner, Panel, AMOImageList1, kWidths[4], kRowHeight);
    VSIntEdit1 = GridPattern<TVXIntEdit>(owner, Panel, "VSIntEdit1", "Podil100", kWidths[5], kRowHeight);
    VSIntEdit1->SetIntType(itByte);
    VSDoubleEdit3 = PercentPattern(owner, Panel, "VSDoubleEdit3", "UP", kWidths[7], kRowHeight);
    VSDoubleEdit1 = PercentPattern(owner, Panel, "VSDoubleEdit1", "Rozestavěnost", kWidths[9], kRowHeight);
    VSButton1 = GridPattern<TVXButton>(owner, Panel, "VSButton1", "", kWidths[11], kRowHeight);
    VSButton1->setText(U("Rozdělit konstrukci"));
    VSButton1->setIcon(AMOImageList1->GetImage(12));

    auto* demolition = new QHBoxLayout;
    demolition->setSpacing(6);
    demolition->addWidget(Label(Panel, owner, "Bourací práce:"));
    DemolitionEdit = new TVXStringEdit(Panel, owner);
    DemolitionEdit->setObjectName("VXStringEdit1");
    DemolitionEdit->Reference = U("Bourani popis");
    demolition->addWidget(DemolitionEdit, 1);
    DemolitionDoneEdit = new TVXDoubleEdit(Panel, owner);
    DemolitionDoneEdit->setObjectName("VXDoubleEdit5");
    DemolitionDoneEdit->Reference = U("Bourani dokonceno");
    DemolitionDoneEdit->SetDecimalPlaces(2);
    DemolitionDoneEdit->setFixedWidth(70);
    demolition->addWidget(DemolitionDoneEdit);
    demolition->addWidget(Label(Panel, owner, "%"));
    demolition->addStretch(1);
    v->addLayout(demolition);

    // The handlers capture this object, so it must stay at its address for as long as the grid can
    // raise events.
    VSGrid1->OnGetData = [this](TVXGrid*, bool& handled) { VSGrid1GetData(handled); };
    VSGrid1->OnEnableCell = [this](TVXGrid*, int32_t c, int32_t r, uint8_t& s) {
        VSGrid1EnableCell(c, r, s);
    };
    VSGrid1->OnComboDropDown = [this](TVXGrid*, int32_t, int32_t r, QWidget* e) {
        VSGrid1ComboDropDown(e, r);
    };
    VSGrid1->OnButtonClicked = [this](TVXGrid*, int32_t c, int32_t r) { VSGrid1ButtonClicked(c, r); };
    VSGrid1->OnCanDelete = [this](TVXGrid*, TVXDataObject* rec, int32_t, bool& ok) {
        VSGrid1CanDelete(rec, ok);
    };
    VSGrid1->OnDeleteLine = [this](TVXGrid*, TVXDataObject* rec, int32_t) { VSGrid1DeleteLine(rec); };
    VSGrid1->OnDataChanged = [this](TVXGrid*, int32_t c, int32_t r) { VSGrid1DataChanged(c, r); };
}

// Looked up on every call and never stored, so a record exchanged in the owner is followed at
// once.
TVXDataObject* TConstructionGrid::Record() const {
    return GetDataObject(owner_);
}

// Type 0 means that the completion is computed from the rows. Without a record the answer is
// false.
bool TConstructionGrid::Computed() const {
    TVXDataObject* rec = Record();
    return rec && rec->GetByte("Rozestavěnost typ"_vx.c_str()) == 0;
}

// Rewrites the text cells of a single row. It stops before the split column, which holds the
// button, and a negative or unknown row is ignored.
void TConstructionGrid::FillRow(int32_t row) {
    TVXDataObject* rec = Record();
    TVXDataObject* r =
        rec && row >= 0 ? ListRecord(rec->GetList("Konstrukce"), static_cast<uint16_t>(row)) : nullptr;
    if (!r) return;
    for (int32_t c = kElementColName; c < kElementColSplit; ++c)
        VSGrid1->SetCell(c, row, ElementCellText(r, c));
}

void TConstructionGrid::VSGrid1GetData(bool& handled) {
    handled = true;
    TVXDataObject* rec = Record();
    const int32_t n = ListCount(rec ? rec->GetList("Konstrukce") : nullptr);
    // The row count is set first so that each row exists when FillRow writes to it.
    VSGrid1->SetRowCount(n);
    for (int32_t j = 0; j < n; ++j)
        FillRow(j);
    VSGrid1->viewport()->update();
}

void TConstructionGrid::VSGrid1EnableCell(int32_t col, int32_t row, uint8_t& state) {
    TVXDataObject* rec = Record();
    TVXDataObject* r = rec ? ListRecord(rec->GetList("Konstrukce"), static_cast<uint16_t>(row)) : nullptr;
    if (!r) return;
    // 1 makes the grid skip the cell; which cells are skipped depends on whether the completion is
    // computed.
    state = ElementCellSkipped(r, col, Computed()) ? 1 : 0;
    // A row without a share may still show text that its record no longer has. Such a cell is
    // cleared here, except for the name, and only if it really differs.
    if (IsSharelessElementRow(r) && col != kElementColName && !VSGrid1->Cell(col, row).isEmpty() &&
        ElementCellText(r, col).isEmpty())
        VSGrid1->SetCell(col, row, QString());
}

void TConstructionGrid::VSGrid1ComboDropDown(QWidget* combo, int32_t row) {
    TVXDataObject* rec = Record();
    TVXDataObject* r = rec ? ListRecord(rec->GetList("Konstrukce"), static_cast<uint16_t>(row)) : nullptr;
    auto* box = dynamic_cast<TVXComboBox*>(combo);
    if (!r || !box) return;
    // Category and share index are both 0, so the offers here do not depend on a building type.
    // The construction's number is raised by one, as the store counts from 1.
    FillVybaveniCombo(EditorVybaveniStore(), box, VYHLASKA_3_2008, 0,
                      static_cast<uint8_t>(r->GetByte("Konstrukce") + 1), 0);
    // The row's own text stays shown; the offer of that text is the chosen one.
    const QString shown = ElementCellText(r, kElementColDescription);
    // A text that is not among the offers gives -1 and clears the selection, so the edit text has
    // to be set after this.
    box->SetCurSel(box->findText(shown));
    if (box->isEditable()) box->setEditText(shown);
}

// Reacts to the button column only, and ends early if the row could not be split.
void TConstructionGrid::VSGrid1ButtonClicked(int32_t col, int32_t row) {
    TVXDataObject* rec = Record();
    TVXList* rows = rec ? rec->GetList("Konstrukce") : nullptr;
    if (col != kElementColSplit || !rows) return;
    TVXDataObject* copy = SplitElementRow(rows, row);
    if (!copy) return;
    const int32_t position = SplitCopyPosition(row, ListCount(rows));
    VSGrid1->InsertLine(copy, position);
    // The copy may land before or after the original. With row 4, position 5 leaves the original
    // at 4, whereas position 4 pushes it down to 5. Both rows are then rewritten, as the split
    // concerns both.
    const int32_t split = position > row ? row : row + 1;
    FillRow(position);
    FillRow(split);
    VSGrid1->viewport()->update();
}

void TConstructionGrid::VSGrid1CanDelete(TVXDataObject* row, bool& canDelete) {
    TVXDataObject* rec = Record();
    // A missing record passes a null list to the check, whose answer also decides whether the
    // message appears.
    canDelete = CanDeleteElementRow(rec ? rec->GetList("Konstrukce") : nullptr, row);
    if (!canDelete) VXMessageBox("Poslední položku dané konstrukce nelze odstranit."_vx, "Chyba!!"_vx, MB_OK);
}

void TConstructionGrid::VSGrid1DeleteLine(TVXDataObject* row) {
    TVXDataObject* rec = Record();
    if (!rec) return;
    // Returns the row that inherits the deleted part, or a negative number if there is none; only
    // that row needs new texts.
    const int32_t heir = JoinDeletedElementRow(rec->GetList("Konstrukce"), row);
    if (heir >= 0) FillRow(heir);
    // The element's parts moved, and the computed sum weighs them.
    if (Computed()) Recompute();
}

void TConstructionGrid::VSGrid1DataChanged(int32_t col, int32_t) {
    // An edited completion leads to a new sum in either mode, an edited part only while the sum is
    // computed, where the parts act as weights.
    if (col == kElementColCompletion || (col == kElementColPart && Computed())) Recompute();
}

// Without a record or a sum function nothing happens. The edit reads the new value first, so that
// ChangeData works with it and not with the old one.
void TConstructionGrid::Recompute() {
    TVXDataObject* rec = Record();
    if (!rec || !sum_) return;
    sum_(rec);
    if (CompletionEdit) {
        CompletionEdit->GetData();
        CompletionEdit->ChangeData(false);
    }
}

// Goes through the grid's own GetData, so the rows are filled by the handler bound in the
// constructor.
void TConstructionGrid::Refill() {
    VSGrid1->GetData();
}

// Switches between an estimate typed by the user and a computed value that is locked against
// typing. The mode is not stored here: Computed reads it from the record, so the caller has to
// keep the two in step. Label and edit may both be null.
void TConstructionGrid::SetCompletionMode(int32_t mode, TVXLabel* label, TVXDoubleEdit* edit) {
    if (mode != 0) {
        if (label) label->SetText(U("Odhadnutá rozestavěnost:"));
        if (edit) edit->setEnabled(true);
    } else {
        if (label) label->SetText(U("Vypočtená rozestavěnost:"));
        Recompute();
        if (edit) edit->setEnabled(false);
    }
    // Filled again in both modes, so the cells match the record after the switch.
    Refill();
}
