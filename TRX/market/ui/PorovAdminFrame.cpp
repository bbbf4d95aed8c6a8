/*
 * Edits the comparison valuation of one method on three pages: classification, comparison and
 * description. InitFrameParams receives the decree, takes the kind of object from the host method
 * and from both decides which panels show and how many criteria the Porovnani list of the record
 * holds. Changing the type sizes that list again. The comparison grid is filled from the list, and
 * its button opens a modal dialog that edits one criterion and can step to its neighbours. Grid
 * and dialog work on the same records, so the grid is refilled once the dialog has closed.
 */
#include "PorovAdminFrame.h"

#include "AdjustmentFrames.h"
#include "BytPodlaziFrame.h"
#include "ComparisonRecords.h"
#include "ControlVyhlaska.h"
#include "DecreeFrameCreator.h"
#include "FrameRows.h"
#include "Method.h"
#include "ObjektWindow.h"
#include "PorovAdmin.h"
#include "TextEditorFrame.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataClassObject.h"
#include "VXDoubleEdit.h"
#include "VXExpEdit.h"
#include "VXExpression.h"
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
#include "VXUpDown.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// For the UTF-8 literals of this file. Table texts are cp1250 and must go through Q, or their
// accented letters come out wrong.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A cp1250 text of the tables, or empty for none.
QString Q(const char* cp) {
    return cp ? VXToQString(TVXString(cp)) : QString();
}

// Gives null for a missing list, a negative row, a row past the end or an item of another class,
// so callers need only one test. The index is narrowed to 16 bits, which is why the grid fills cap
// their row counts.
TVXDataObject* Record(TVXList* list, int32_t row) {
    return list && row >= 0 && row < static_cast<int32_t>(list->Count())
               ? dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(row)))
               : nullptr;
}

// Makes a hidden control that a grid uses as the editor of a column. The grid's ColControls refers
// to it by the object name given here, so the two strings must stay equal.
template <typename E> E* Pattern(TVXComponent* owner, QWidget* parent, const char* name, const char* item) {
    auto* e = new E(parent, owner);
    e->setObjectName(name);
    e->Reference = item;
    e->ControlFunction = cfGridPattern;
    e->hide();
    return e;
}

// The edit is also added to the row of its parent, so parent has to be a panel from MakeRowPanel,
// and the order of calls is the order in the row.
TVXIntEdit* IntEdit(QWidget* parent, TVXComponent* owner, const char* name, const char* item, eIntType type,
                    int width) {
    auto* e = new TVXIntEdit(parent, owner);
    e->setObjectName(name);
    e->Reference = item;
    e->IntType = type;
    AddToRow(parent, e, width);
    return e;
}

TVXFrame* CreateFrame(TVXMethod* method, TVXForm* objectWindow, VyhlaskaCode decree) {
    return CreateDecreeFrame<TFPorovAdminFrame>(method, objectWindow, decree);
}

} // namespace

// Stores the creator in the hook, so code that calls through the hook can make this frame without
// knowing its class. It has to run before the hook is used.
void InstallPorovAdminFrame() {
    PorovAdminFrameHook() = &CreateFrame;
}

TFPorovAdminFrame::TFPorovAdminFrame(TVXComponent* owner, QWidget* parent) : TVXMainFrame(owner, parent) {
    setObjectName("FPorovAdminFrame");
    // Bound first, so that the sub-frames made below find their records.
    Loaded();
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    VXPageControl1 = new TVXPageControl(this, this);
    VXPageControl1->setObjectName("VXPageControl1");
    top->addWidget(VXPageControl1);

    // "Zatřídění": the panels stack from the top.
    VXScrollBox2 = new TVXScrollBox(this, VXPageControl1);
    VXScrollBox2->setObjectName("VXScrollBox2");
    VXScrollBox2->setWidgetResizable(true);
    VXPageControl1->AddPage(VXScrollBox2, U("Zatřídění"));
    QWidget* c = VXScrollBox2->Content();
    auto* stack = new QVBoxLayout(c);
    // Keeps the content at least as tall as its panels need, so a small window makes the scroll
    // box scroll instead of squeezing them.
    stack->setSizeConstraint(QLayout::SetMinimumSize);
    stack->setContentsMargins(4, 4, 4, 4);
    stack->setSpacing(2);

    VXPanel6 = MakeRowPanel(c, this, "VXPanel6");
    AddRowLabel(VXPanel6, this, "Typ:");
    VXSelection1 = new TVXSelection(VXPanel6, this);
    VXSelection1->setObjectName("VXSelection1");
    VXSelection1->Reference = "Typ porov";
    AddToRow(VXPanel6, VXSelection1);
    EndRow(VXPanel6);
    stack->addWidget(VXPanel6);

    // VXPanel4 takes the wear as a percentage with ages and lifetimes, VXPanel5 as one of four
    // bands. Both are built here, and InitFrameParams shows just one of them, depending on the
    // decree.
    VXPanel4 = new TVXPanel(c, this);
    VXPanel4->setObjectName("VXPanel4");
    VXPanel4->BevelOuter = bvNone;
    {
        auto* rows = new QVBoxLayout(VXPanel4);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(2);
        QWidget* wear = MakeRowPanel(VXPanel4, this, "VXPanel4Wear");
        // Collects the caption labels of all four rows, so that they can be given a common width
        // once the last one exists.
        std::vector<TVXLabel*> captions{AddRowLabel(wear, this, "Opotřebení:")};
        VXDoubleEdit1 = new TVXDoubleEdit(wear, this);
        VXDoubleEdit1->setObjectName("VXDoubleEdit1");
        VXDoubleEdit1->Reference = "Opotrebeni";
        VXDoubleEdit1->SetDecimalPlaces(2);
        AddToRow(wear, VXDoubleEdit1, 90);
        AddRowLabel(wear, this, "%");
        EndRow(wear);
        rows->addWidget(wear);
        // The three rows differ only in these values; edit points at the member that receives the
        // control made in the loop.
        const struct {
            const char* text;
            const char* name;
            const char* item;
            TVXIntEdit** edit;
        } lives[] = {{"Stáří objektu:", "VXIntEdit1", "Stari", &VXIntEdit1},
                     {"Předpokládaná další životnost:", "VXIntEdit2", "Zivotnost", &VXIntEdit2},
                     {"Celková životnost:", "VXIntEdit3", "Celkova zivotnost", &VXIntEdit3}};
        for (const auto& l : lives) {
            QWidget* row = MakeRowPanel(VXPanel4, this, "");
            captions.push_back(AddRowLabel(row, this, l.text));
            *l.edit = IntEdit(row, this, l.name, l.item, itWord, 70);
            (*l.edit)->allowedNaN = true;
            AddRowLabel(row, this, "let");
            EndRow(row);
            rows->addWidget(row);
        }
        // The edits stand in one column.
        int width = 0;
        for (TVXLabel* label : captions)
            width = std::max(width, label->minimumWidth());
        // For example, minimum widths of 70, 80, 190 and 110 all become 190, so the edits after
        // them start at the same x.
        for (TVXLabel* label : captions)
            label->setFixedWidth(width);
    }
    stack->addWidget(VXPanel4);

    VXPanel5 = new TVXPanel(c, this);
    VXPanel5->setObjectName("VXPanel5");
    VXPanel5->BevelOuter = bvNone;
    {
        auto* l = new QVBoxLayout(VXPanel5);
        l->setContentsMargins(8, 2, 8, 2);
        VXGroupBox1 = new TVXGroupBox(VXPanel5, this);
        VXGroupBox1->setObjectName("VXGroupBox1");
        VXGroupBox1->Reference = "Opotrebeni ID";
        VXGroupBox1->IntType = TVXGroupBox::itByte;
        VXGroupBox1->setTitle(U(" Technické a morální opotřebení: "));
        auto* options = new QVBoxLayout(VXGroupBox1);
        const char* const captions[4] = {
            "neovlivňující cenu", "částečně snižující cenu (zpravidla 10 % - 25 %)",
            "středně snižující cenu (zpravidla 25 % - 50 %)", "výrazně snižující cenu (zpravidla nad 50 %)"};
        for (int k = 0; k < 4; ++k) {
            auto* b = new TVXRadioButton(VXGroupBox1, this);
            b->setObjectName(QStringLiteral("VXRadioButton%1").arg(k + 1));
            // The bands are numbered from 1 to 4, unlike the level buttons of TFPorovAdminItem,
            // which start at 0. WearButton itself is indexed from 0, so band 1 is WearButton[0].
            b->Index = k + 1;
            b->SetText(U(captions[k]));
            options->addWidget(b);
            WearButton[k] = b;
        }
        l->addWidget(VXGroupBox1);
        VXGroupBox1->setFixedWidth(420);
    }
    stack->addWidget(VXPanel5);

    VXPanel1 = MakeRowPanel(c, this, "VXPanel1");
    VXCheckBox1 = new TVXCheckBox(VXPanel1, this);
    VXCheckBox1->setObjectName("VXCheckBox1");
    VXCheckBox1->Reference = "Take zatrideni";
    VXCheckBox1->setText(U("Převzít zatřídění automaticky"));
    AddToRow(VXPanel1, VXCheckBox1);
    EndRow(VXPanel1);
    stack->addWidget(VXPanel1);

    VXPanel2 = MakeRowPanel(c, this, "VXPanel2");
    AddRowLabel(VXPanel2, this, "Zatřídění:");
    VXSelection7 = new TVXSelection(VXPanel2, this);
    VXSelection7->setObjectName("VXSelection7");
    VXSelection7->Reference = "Zatrideni";
    VXSelection7->IntType = TVXSelection::itWord;
    AddToRow(VXPanel2, VXSelection7);
    // Stands in for VXSelection7 while the classification is taken over automatically;
    // VXCheckBox1ChangeData shows one of the two and hides the other.
    PorZatrideniLabel = new TVXLabel(VXPanel2, this);
    PorZatrideniLabel->setObjectName("PorZatrideniLabel");
    AddToRow(VXPanel2, PorZatrideniLabel);
    PorZatrideniLabel->hide();
    EndRow(VXPanel2);
    stack->addWidget(VXPanel2);

    FBytPodlaziFrame1 = new TFBytPodlaziFrame(this, c);
    FBytPodlaziFrame1->setObjectName("FBytPodlaziFrame1");
    stack->addWidget(FBytPodlaziFrame1);

    VXPanel3 = new TVXPanel(c, this);
    VXPanel3->setObjectName("VXPanel3");
    VXPanel3->BevelOuter = bvNone;
    {
        auto* l = new QVBoxLayout(VXPanel3);
        l->setContentsMargins(4, 2, 4, 2);
        l->setSpacing(1);
        auto* caption = new TVXLabel(VXPanel3, this);
        caption->SetText(U("Obestavěný prostor:"));
        FitLabel(caption);
        l->addWidget(caption);
        VXGrid3 = new TVXGrid(VXPanel3, this);
        VXGrid3->setObjectName("VXGrid3");
        VXGrid3->Reference = "OP";
        VXGrid3->ReferenceType = rtSeqEditor;
        VXGrid3->SetColCount(4);
        // An empty name leaves a column without an editor: columns 0 and 2 hold fixed captions,
        // columns 1 and 3 the name and the volume. VXGrid3EnableCell has to agree with this split.
        VXGrid3->ColControls = {"", "VXStringEdit2", "", "VXExpEdit2"};
        const int32_t widths[4] = {42, 304, 58, 327};
        for (int32_t col = 0; col < 4; ++col)
            VXGrid3->SetColWidth(col, widths[col]);
        VXGrid3->setFrameShape(QFrame::NoFrame);
        VXGrid3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        VXGrid3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The four column widths plus 4 pixels, 735 in all. With the scroll bars off the grid
        // cannot scroll to hidden cells, so its width is set here and its height on each fill.
        VXGrid3->setFixedWidth(42 + 304 + 58 + 327 + 4);
        l->addWidget(VXGrid3);
        VXStringEdit2 = Pattern<TVXStringEdit>(this, VXPanel3, "VXStringEdit2", "Nazev");
        // Each editor is 4 pixels narrower than its column: 300 of 304 here and 323 of 327 for the
        // expression.
        VXStringEdit2->setFixedWidth(widths[1] - 4);
        VXExpEdit2 = Pattern<TVXExpEdit>(this, VXPanel3, "VXExpEdit2", "OP");
        // VXGrid3GetData passes the same "= % m3" pattern and two decimals for the cell text.
        // Change both together, or a cell will read differently while it is edited.
        VXExpEdit2->SetResultText("= % m3"_vx);
        VXRefuseNegative(VXExpEdit2, U("Obestavěný prostor"));
        VXExpEdit2->SetDecimalPlaces(2);
        VXExpEdit2->SetEditWidth(120);
        VXExpEdit2->setFixedWidth(widths[3] - 4);
    }
    stack->addWidget(VXPanel3);

    SPPanel = MakeRowPanel(c, this, "SPPanel");
    VXCheckBox2 = new TVXCheckBox(SPPanel, this);
    VXCheckBox2->setObjectName("VXCheckBox2");
    VXCheckBox2->Reference = "SPodil.Is vpodil";
    VXCheckBox2->setText(U("Spoluvlastnický podíl na pozemku"));
    QFont bold = VXCheckBox2->font();
    bold.setBold(true);
    VXCheckBox2->setFont(bold);
    AddToRow(SPPanel, VXCheckBox2);
    SPodilLabel = AddRowLabel(SPPanel, this, "Spoluvlastnický podíl:", "SPodilLabel");
    VXIntEdit6 = IntEdit(SPPanel, this, "VXIntEdit6", "SPodil.Podil 1", itDWord, 80);
    SlashLabel = AddRowLabel(SPPanel, this, "/", "SlashLabel");
    VXIntEdit7 = IntEdit(SPPanel, this, "VXIntEdit7", "SPodil.Podil 2", itDWord, 80);
    // This is the number below the slash, so it starts at 1 and can never be zero.
    // VXIntEdit7Validate reads the upper bound back for its own check.
    VXIntEdit7->SetMinValue(1);
    VXIntEdit7->SetMaxValue(10000000);
    EndRow(SPPanel);
    stack->addWidget(SPPanel);

    FNedostavbaFrame1 = new TFNedostavbaFrame(this, c);
    FNedostavbaFrame1->setObjectName("FNedostavbaFrame1");
    stack->addWidget(FNedostavbaFrame1);
    FVPodilFrame1 = new TFVPodilFrame(this, c);
    FVPodilFrame1->setObjectName("FVPodilFrame1");
    stack->addWidget(FVPodilFrame1);
    // Takes up the spare height, so the visible panels stay together at the top when others are
    // hidden.
    stack->addStretch(1);

    // "Porovnání": the criteria with their level, weight and correction.
    auto* compare = new QWidget(VXPageControl1);
    compare->setObjectName("TabPorovnani");
    VXPageControl1->AddPage(compare, U("Porovnání"));
    {
        auto* l = new QVBoxLayout(compare);
        l->setContentsMargins(4, 4, 4, 4);
        l->setSpacing(1);
        // Starting widths only: a longer heading widens its column below, and the grid then uses
        // the same final numbers, which keeps headings and cells aligned.
        int32_t widths[5] = {234, 90, 54, 51, 61};
        auto* header = new QHBoxLayout();
        header->setSpacing(0);
        const char* const captions[5] = {"Znak:", "", "Hodnota:", "Váha:", "Korekce:"};
        for (int i = 0; i < 5; ++i) {
            auto* label = new TVXLabel(compare, this);
            label->SetText(U(captions[i]));
            // A column is at least as wide as its heading.
            widths[i] = std::max(widths[i], label->fontMetrics().horizontalAdvance(label->text()) + 10);
            label->setFixedWidth(widths[i]);
            header->addWidget(label);
        }
        header->addStretch(1);
        l->addLayout(header);
        VXGrid1 = new TVXGrid(compare, this);
        VXGrid1->setObjectName("VXGrid1");
        VXGrid1->Reference = "Porovnani";
        VXGrid1->ReferenceType = rtSeq;
        VXGrid1->SetColCount(5);
        // Only the second column has a control, the button that opens the criterion dialog. The
        // other columns are display only and change through that dialog.
        VXGrid1->ColControls = {"", "VXButton2", "", "", ""};
        for (int32_t col = 0; col < 5; ++col)
            VXGrid1->SetColWidth(col, widths[col]);
        // With no column widened the sum is 4 + 234 + 90 + 54 + 51 + 61 = 494.
        int32_t total = 4;
        for (int32_t w : widths)
            total += w;
        VXGrid1->setFixedWidth(total);
        VXGrid1->setFrameShape(QFrame::NoFrame);
        VXGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->addWidget(VXGrid1);
        l->addStretch(1);
        VXButton2 = new TVXButton(compare, this);
        VXButton2->setObjectName("VXButton2");
        VXButton2->setText(U("Nastav"));
        // The button serves as the grid's pattern, so it gets no OnClick; clicks arrive with their
        // row through VXGrid1->OnButtonClicked.
        VXButton2->ControlFunction = cfGridPattern;
        VXButton2->hide();
    }

    FTextEditorFrame1 = new TFTextEditorFrame(this, VXPageControl1);
    FTextEditorFrame1->setObjectName("FTextEditorFrame1");
    FTextEditorFrame1->VXRichText1->Reference = "Description";
    FTextEditorFrame1->VXRichText1->DataObjectType = dotExtra;
    VXPageControl1->AddPage(FTextEditorFrame1, U("Popis"));
    FTextEditorFrame1->VXRichText1->OnGetContext = [this](TVXRichText* s, uint16_t& context) {
        FTextEditorFrame1VXRichText1GetContext(s, context);
    };

    // The handlers are attached after all controls exist, because several of them touch controls
    // of other panels, and before FinishLoading().
    VXSelection1->OnSetParams = [this](TVXSelection* s) { VXSelection1SetParams(s); };
    VXSelection1->OnChangeData = [this](TVXSelection*, uint32_t v, bool onLoad) {
        VXSelection1ChangeData(v, onLoad);
    };
    VXSelection7->OnSetParams = [this](TVXSelection* s) { VXSelection7SetParams(s); };
    VXCheckBox1->OnChangeData = [this](TVXCheckBox*, bool checked, bool) { VXCheckBox1ChangeData(checked); };
    VXCheckBox2->OnChangeData = [this](TVXCheckBox*, bool checked, bool) { VXCheckBox2ChangeData(checked); };
    VXIntEdit6->OnValidate = [this](TVXIntEdit*, int32_t v, TVXString& m, bool& ok) {
        VXIntEdit6Validate(v, m, ok);
    };
    VXIntEdit7->OnValidate = [this](TVXIntEdit*, int32_t v, TVXString& m, bool& ok) {
        VXIntEdit7Validate(v, m, ok);
    };
    VXGrid1->OnGetData = [this](TVXGrid*, bool& handled) { VXGrid1GetData(handled); };
    VXGrid1->OnEnableCell = [this](TVXGrid*, int32_t col, int32_t row, uint8_t& s) {
        VXGrid1EnableCell(col, row, s);
    };
    VXGrid1->OnButtonClicked = [this](TVXGrid*, int32_t col, int32_t row) { VXGrid1ButtonClicked(col, row); };
    VXGrid3->OnGetData = [this](TVXGrid*, bool& handled) { VXGrid3GetData(handled); };
    VXGrid3->OnEnableCell = [this](TVXGrid*, int32_t col, int32_t row, uint8_t& s) {
        VXGrid3EnableCell(col, row, s);
    };
    FinishLoading();
}

// Null when the frame has no object window above it, so callers must test the result. The
// const_cast is needed because the lookup takes a non-const control.
TVXMethod* TFPorovAdminFrame::HostMethod() const {
    IObjektWindow* window = FindOwnerObjektWindow(const_cast<TFPorovAdminFrame*>(this));
    return window ? window->Method() : nullptr;
}

// Adapts the built frame to a decree and to the kind of the host method. The order matters: decree
// and kind first, then the criteria list sized from them, then the grid, and last the handlers
// that show or hide controls by the loaded values.
void TFPorovAdminFrame::InitFrameParams(uint8_t decree) {
    // Only the low seven bits are kept as the decree code; 0x85, for example, is stored as 5.
    decree_ = static_cast<VyhlaskaCode>(decree & 0x7F);
    FVPodilFrame1->InitFrameParams(0xFF);
    const bool wearPercent = VyhlaskaEqual(decree_, VYHLASKA_540_2002);
    FNedostavbaFrame1->InitFrameParams(wearPercent ? 1 : 0);
    VXPanel5->setVisible(!wearPercent);
    VXPanel4->setVisible(wearPercent);
    // The captions of the floor areas follow the decree; the rooms counted at a reduced rate are
    // not priced by this method.
    FBytPodlaziFrame1->InitFrameParams(decree_);
    FBytPodlaziFrame1->VXPanel[3]->hide();

    TVXMethod* method = HostMethod();
    VyhlaskaCode d = decree_;
    // Without a host method the kind is 0, and the frame is laid out as for a garage.
    kind_ = method ? GetPorovKind(method, d) : 0;
    const uint8_t n = GetPorovZnakCount(kind_, decree_);
    const bool garage = kind_ == 0, flat = kind_ == 1;
    // Garages and flats have a fixed type, so the type selection shows for the other kinds only.
    // Flats are measured by floor areas and may have a share in the land; the rest use the volume
    // grid.
    VXPanel6->setVisible(!garage && !flat);
    SPPanel->setVisible(flat);
    FBytPodlaziFrame1->setVisible(flat);
    VXPanel3->setVisible(!flat);
    RebuildCriteria(n);
    RefreshComparison();
    // The loaded values decide what shows, as a change by the user would.
    ShowWearBands(DataObject ? DataObject->GetByte("Typ porov") : kind_);
    VXCheckBox1->ChangeData(true);
    VXCheckBox2->ChangeData(true);
}

// Kind 3 has no first band: its button is disabled and the second band's text then covers
// everything up to 25 %. For other kinds both are restored, so this can be called again after each
// change of type.
void TFPorovAdminFrame::ShowWearBands(uint32_t kind) {
    const bool noFirstBand = kind == 3;
    WearButton[0]->setEnabled(!noFirstBand);
    WearButton[1]->SetText(U(noFirstBand ? "částečně snižující cenu (zpravidla do 25 %)"
                                         : "částečně snižující cenu (zpravidla 10 % - 25 %)"));
}

// Makes the Porovnani list hold exactly count rows. A list that already has that many is left
// alone, which keeps the levels and corrections entered. Otherwise all rows are dropped and
// created anew: going from 10 criteria to 12 clears the 10 and inserts 12 fresh ones.
void TFPorovAdminFrame::RebuildCriteria(uint8_t count) {
    TVXDataObject* in = DataObject;
    TVXMethod* method = HostMethod();
    if (!in || !method) return;
    TVXList* list = in->GetList("Porovnani");
    if (!list || list->Count() == count) return;
    list->Clear(true);
    for (uint8_t i = 0; i < count; ++i) {
        // The row is created with the class the list declares for its items, then handed to the
        // list and not deleted here.
        auto* row = new TVXDataClassObject(in->GetListClass("Porovnani"));
        const char* text = GetPorovZnakLevelText(method, i, 2);
        row->SetString("Popis", TVXString(text ? text : ""));
        row->SetByte("Vaha", GetPorovZnakVaha(method, i));
        list->Insert(row);
    }
}

void TFPorovAdminFrame::RefreshComparison() {
    TVXMethod* method = HostMethod();
    TVXList* list = DataObject ? DataObject->GetList("Porovnani") : nullptr;
    if (method && list) {
        // The bound of 256 keeps i within the uint8_t that the criteria tables are asked with; a
        // larger index would wrap to the first criteria.
        for (uint32_t i = 0; i < list->Count() && i < 256; ++i) {
            TVXDataObject* row = Record(list, static_cast<int32_t>(i));
            if (!row) continue;
            const uint8_t r = static_cast<uint8_t>(i);
            // A level without text in the current set (another decree's or out of range) falls
            // back to the first.
            if (!GetPorovZnakLevelText(method, r, row->GetByte("Hodnota"))) {
                row->SetByte("Hodnota", 0);
                const char* text = GetPorovZnakLevelText(method, r, 0);
                row->SetString("Popis", TVXString(text ? text : ""));
            }
        }
    }
    // Refilling comes after the levels are corrected, because VXGrid1GetData reads the marks
    // straight from the records.
    VXGrid1->GetData();
    VXGrid1->viewport()->update();
}

void TFPorovAdminFrame::VXGrid1GetData(bool& handled) {
    handled = true;
    TVXMethod* method = HostMethod();
    TVXList* list = DataObject ? DataObject->GetList("Porovnani") : nullptr;
    // At most 255 rows are shown, so the last row index is 254 and fits the 8-bit index of the
    // tables and of the dialog.
    const int32_t n = list ? static_cast<int32_t>(std::min<uint32_t>(list->Count(), 255)) : 0;
    VXGrid1->SetRowCount(n);
    // An empty list still gets the height of one row, so the grid does not collapse.
    VXGrid1->setFixedHeight(std::max(1, n) * VXGrid1->DefaultRowHeight + 4);
    for (int32_t r = 0; r < n; ++r) {
        TVXDataObject* row = Record(list, r);
        const uint8_t r8 = static_cast<uint8_t>(r);
        VXGrid1->SetCell(0, r, Q(method ? GetPorovZnakName(method, r8) : nullptr));
        VXGrid1->SetCell(1, r, QString());
        VXGrid1->SetCell(2, r, row ? Q(GetPorovLevelMark(row->GetByte("Hodnota"))) : QString());
        VXGrid1->SetCell(3, r, row ? QString::number(row->GetByte("Vaha")) : QString());
        VXGrid1->SetCell(4, r, row ? QString::number(row->GetInt8("Korekce")) : QString());
    }
}

// State 0 goes to the button column and 1 to the rest; it must follow the "VXButton2" entry in
// ColControls.
void TFPorovAdminFrame::VXGrid1EnableCell(int32_t col, int32_t, uint8_t& state) {
    state = col == 1 ? 0 : 1;
}

void TFPorovAdminFrame::VXGrid1ButtonClicked(int32_t, int32_t row) {
    TVXList* list = DataObject ? DataObject->GetList("Porovnani") : nullptr;
    // The entry row and a row past the list have no record: nothing to set.
    TVXDataObject* record = Record(list, row);
    if (!record || row > 254) return;
    // The record is handed over before the dialog is constructed, because the dialog's constructor
    // already calls Loaded().
    SetNextFormData(record, nullptr);
    auto dialog = std::make_unique<TFPorovAdminItem>(window());
    // Method, List and Index must be set before ShowItem, which takes the texts, the number of
    // criteria and the correction rule from them.
    dialog->Method = HostMethod();
    dialog->List = list;
    dialog->Index = static_cast<uint8_t>(row);
    dialog->ShowItem(dialog->Index);
    dialog->ShowModal();
    dialog.reset();
    // Refilled however the dialog was closed, since the dialog writes to the records while it is
    // open and may have moved through several criteria.
    VXGrid1->GetData();
}

void TFPorovAdminFrame::VXGrid3GetData(bool& handled) {
    handled = true;
    TVXList* list = DataObject ? DataObject->GetList("OP") : nullptr;
    // The cap keeps the highest record row at 65534, within the 16-bit index used by Record.
    const int32_t n = list ? static_cast<int32_t>(std::min<uint32_t>(list->Count(), 65535)) : 0;
    // One row more than the list has: the last is the empty entry row, so a list of 3 shows 4 rows
    // and an empty or missing list shows 1.
    VXGrid3->SetRowCount(n + 1);
    VXGrid3->setFixedHeight(VXGrid3->RowCount() * VXGrid3->DefaultRowHeight + 4);
    for (int32_t r = 0; r < n; ++r) {
        TVXDataObject* row = Record(list, r);
        const TVXExpression expression = row ? row->GetExpression("OP") : TVXExpression();
        VXGrid3->SetCell(0, r, U("název"));
        VXGrid3->SetCell(1, r, row ? VXToQString(row->GetString("Nazev")) : QString());
        VXGrid3->SetCell(2, r, U("výměra:"));
        VXGrid3->SetCell(3, r,
                         VXToQString(expression) + ";" +
                             VXToQString(ExpressionResultText(expression.c_str(), "= % m3", 2)));
    }
    VXGrid3->SetCell(0, n, U("název:"));
    VXGrid3->SetCell(1, n, QString());
    VXGrid3->SetCell(2, n, U("výměra:"));
    VXGrid3->SetCell(3, n, U(";= ??? m3"));
}

void TFPorovAdminFrame::VXGrid3EnableCell(int32_t col, int32_t, uint8_t& state) {
    state = col == 0 || col == 2 ? 1 : 0;
}

void TFPorovAdminFrame::VXSelection7SetParams(TVXSelection* sender) {
    sender->SetParams(const_cast<SelItem*>(GetPorovZatrideniItems(GetControlVyhlaska(sender))));
}

// Kinds 0 and 1 share one table that does not depend on the decree, while higher kinds get the
// decree's own table. Without a record the kind counts as 0.
void TFPorovAdminFrame::VXSelection1SetParams(TVXSelection* sender) {
    const uint8_t kind = DataObject ? DataObject->GetByte("Typ porov") : 0;
    const SelItem* table =
        kind <= 1 ? PorovBytGarazItems() : GetPorovChataTypItems(GetControlVyhlaska(sender));
    sender->SetParams(const_cast<SelItem*>(table));
}

// Runs for loading and for user changes alike. The list is resized before RefreshComparison, which
// then replaces levels that the new kind has no text for.
void TFPorovAdminFrame::VXSelection1ChangeData(uint32_t kind, bool) {
    ShowWearBands(kind);
    kind_ = static_cast<uint8_t>(kind);
    // The decree is looked up from the control instead of decree_, which is set by
    // InitFrameParams.
    const VyhlaskaCode d = GetControlVyhlaska(VXSelection1);
    RebuildCriteria(GetPorovZnakCount(kind_, d));
    RefreshComparison();
}

void TFPorovAdminFrame::VXCheckBox1ChangeData(bool checked) {
    VXSelection7->setVisible(!checked);
    PorZatrideniLabel->setVisible(checked);
    if (!checked) return;
    // The automatic class is set first, then the hidden selection rereads it and supplies the text
    // for the label. Reversing these steps would show the previous class.
    if (TVXMethod* method = HostMethod()) SetPorovZatrideniAuto(method);
    VXSelection7->GetData();
    TVXString text;
    VXSelection7->GetText(text);
    PorZatrideniLabel->SetText(VXToQString(text));
    FitLabel(PorZatrideniLabel);
}

void TFPorovAdminFrame::VXCheckBox2ChangeData(bool checked) {
    for (QWidget* w : {static_cast<QWidget*>(SPodilLabel), static_cast<QWidget*>(VXIntEdit6),
                       static_cast<QWidget*>(SlashLabel), static_cast<QWidget*>(VXIntEdit7)})
        w->setVisible(checked);
}

void TFPorovAdminFrame::FTextEditorFrame1VXRichText1GetContext(TVXRichText*, uint16_t& context) {
    const uint8_t kind = DataObject ? DataObject->GetByte("Typ porov") : 255;
    // Kind 0 gives 9, kind 1 gives 3, and 2 to 6 give 8. Higher values give 0, including the 255
    // used when there is no record.
    context = kind == 0 ? 9 : kind == 1 ? 3 : kind <= 6 ? 8 : 0;
}

void TFPorovAdminFrame::VXIntEdit6Validate(int32_t value, TVXString& message, bool& valid) {
    // Zero is accepted here, as this is the number above the slash.
    valid = value >= 0;
    if (!valid) message = "Podíl nemůže být záporný"_vx;
}

void TFPorovAdminFrame::VXIntEdit7Validate(int32_t value, TVXString& message, bool& valid) {
    // Zero and negative values get a message of their own. A value of 10000001 passes this test
    // and fails at the upper bound, where the message quotes the range from 1 to 10000000.
    valid = value >= 1;
    if (!valid) {
        message = "Podíl musí být větší než 0"_vx;
        return;
    }
    // The edit's own range is not checked while this handler decides, so its bound is kept here.
    valid = value <= VXIntEdit7->MaxValue;
    if (!valid)
        message.PrintF(
            "Zadaná hodnota je mimo povolené meze!\nSprávná hodnota musí být v rozsahu od %d do %d."_vx
                .c_str(),
            VXIntEdit7->MinValue, VXIntEdit7->MaxValue);
}

TFPorovAdminItem::TFPorovAdminItem(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FPorovAdminItem");
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(6, 4, 6, 4);
    top->setSpacing(2);

    Panel1 = new TVXPanel(this, this);
    Panel1->setObjectName("Panel1");
    Panel1->BevelOuter = bvNone;
    auto* p1 = new QVBoxLayout(Panel1);
    p1->setContentsMargins(0, 0, 0, 0);
    VXGroupBox1 = new TVXGroupBox(Panel1, this);
    VXGroupBox1->setObjectName("VXGroupBox1");
    VXGroupBox1->Reference = "Hodnota";
    VXGroupBox1->IntType = TVXGroupBox::itByte;
    auto* levels = new QVBoxLayout(VXGroupBox1);
    levels->setContentsMargins(6, 2, 6, 2);
    levels->setSpacing(0);
    for (int k = 0; k < 5; ++k) {
        auto* b = new TVXRadioButton(VXGroupBox1, this);
        b->setObjectName(QStringLiteral("VXRadioButton%1").arg(k + 1));
        // The index is the level itself, 0 to 4, as stored in Hodnota and as passed to
        // GetPorovZnakLevelText.
        b->Index = k;
        b->setFixedWidth(580);
        // Room for two lines of text plus 4 pixels, because the level texts can be long and the
        // button's width is fixed.
        b->setFixedHeight(2 * b->fontMetrics().height() + 4);
        levels->addWidget(b);
        VXRadioButton[k] = b;
    }
    p1->addWidget(VXGroupBox1);
    top->addWidget(Panel1);

    Panel2 = MakeRowPanel(this, this, "Panel2");
    VXLabel1 = AddRowLabel(Panel2, this, "Úprava hodnocení znaku až +10 %:", "VXLabel1");
    VXIntEdit1 = IntEdit(Panel2, this, "VXIntEdit1", "Korekce", itInt8, 60);
    // The widest range for a correction; FollowLevel narrows it to one side of zero according to
    // the level.
    VXIntEdit1->SetMinValue(-10);
    VXIntEdit1->SetMaxValue(10);
    VXUpDown1 = new TVXUpDown(Panel2, this);
    VXUpDown1->setObjectName("VXUpDown1");
    VXUpDown1->SetStep(1);
    VXUpDown1->setFixedSize(14, VXIntEdit1->sizeHint().height());
    AddToRow(Panel2, VXUpDown1);
    VXUpDown1->SetAssociate(VXIntEdit1);
    EndRow(Panel2);
    top->addWidget(Panel2);

    Panel3 = new TVXPanel(this, this);
    Panel3->setObjectName("Panel3");
    Panel3->BevelOuter = bvNone;
    auto* p3 = new QVBoxLayout(Panel3);
    p3->setContentsMargins(0, 0, 0, 0);
    VXStringEdit1 = new TVXStringEdit(Panel3, this);
    VXStringEdit1->setObjectName("VXStringEdit1");
    VXStringEdit1->Reference = "Popis";
    VXStringEdit1->setFixedSize(599, 60);
    p3->addWidget(VXStringEdit1);
    auto* buttons = new QHBoxLayout();
    const struct {
        const char* text;
        const char* name;
        TVXButton** button;
    } defs[] = {{"Ok", "VXButton1", &VXButton1},
                {"<< Předcházející", "VXButton2", &VXButton2},
                {"Následující >>", "VXButton3", &VXButton3}};
    for (const auto& d : defs) {
        auto* b = new TVXButton(Panel3, this);
        b->setObjectName(d.name);
        b->setText(U(d.text));
        b->setMinimumWidth(std::max(110, b->fontMetrics().horizontalAdvance(b->text()) + 24));
        // Lets ShowItem colour the captions, which is how the two step buttons look dimmed at the
        // ends of the list.
        b->SetUseFontColor(true);
        b->SetUserColor(0);
        buttons->addWidget(b);
        *d.button = b;
    }
    buttons->addStretch(1);
    p3->addLayout(buttons);
    top->addWidget(Panel3);
    top->addStretch(1);

    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    VXButton2->OnClick = [this](TVXButton*) { VXButton2Click(); };
    VXButton3->OnClick = [this](TVXButton*) { VXButton3Click(); };
    VXStringEdit1->OnChangeData = [this](TVXStringEdit*, const char*, bool onLoad) {
        VXStringEdit1ChangeData(onLoad);
    };
    VXGroupBox1->OnChangeData = [this](TVXGroupBox*, int32_t v, bool onLoad) {
        VXGroupBox1ChangeData(v, onLoad);
    };
    Loaded();
    resize(618, 350);
    // Centres the dialog over the parent's window, or over the active window if there is no
    // parent; with neither, the position is not set. The resize has to come first because rect()
    // supplies half of the dialog's size.
    if (QWidget* main = parent ? parent->window() : QApplication::activeWindow())
        move(main->geometry().center() - rect().center());
}

// Ties the correction to the level. Only criteria that allow a correction offer it, and only at
// the two extreme levels: 0 may be lowered further by up to 10 % and 4 raised by up to 10 %. In
// other cases the row is hidden and the stored correction is not touched.
void TFPorovAdminItem::FollowLevel(uint8_t level, bool refill) {
    TVXDataObject* r = DataObject;
    if (!r || !List || Index >= List->Count()) return;
    if (!IsPorovZnakKorekce(Method, Index) || (level != 0 && level != 4)) {
        Panel2->hide();
        return;
    }
    const bool low = level == 0;
    Panel2->show();
    VXIntEdit1->SetMinValue(low ? -10 : 0);
    VXIntEdit1->SetMaxValue(low ? 0 : 10);
    VXLabel1->SetText(U(low ? "Úprava hodnocení znaku až -10 %:" : "Úprava hodnocení znaku až +10 %:"));
    FitLabel(VXLabel1);
    const int8_t k = r->GetInt8("Korekce");
    // A correction of the wrong sign for the level is reset: 7 entered at level 4 becomes 0 when
    // the level changes to 0, while -5 at level 0 stays. With refill set the edit also rereads the
    // record.
    if ((low && k > 0) || (!low && k < 0)) {
        r->SetInt8("Korekce", 0);
        if (refill) VXIntEdit1->GetData();
    }
}

// Shows the criterion at index, which has to match DataObject, as the texts come from the index
// and the values from the record.
void TFPorovAdminItem::ShowItem(uint8_t index) {
    TVXDataObject* r = DataObject;
    if (!List || !r) return;
    // While "Default popis" is set the description follows the table, so it is renewed here for
    // the present method and level. A description typed by the user has cleared the flag and is
    // kept.
    if (r->GetBool("Default popis") && Method) {
        const char* text = GetPorovZnakLevelText(Method, index, r->GetByte("Hodnota"));
        r->SetString("Popis", TVXString(text ? text : ""));
        VXStringEdit1->GetData();
    }
    if (index >= List->Count()) return;
    FollowLevel(r->GetByte("Hodnota"), true);
    const uint32_t dimmed =
        VXColorRef(QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
    // Only the colour changes and the buttons can still be clicked, since Move stops at the ends.
    // In a list of 10, index 9 gives 10 >= 10 and dims the next button.
    VXButton2->SetUserColor(index == 0 ? dimmed : 0);
    VXButton3->SetUserColor(index + 1u >= List->Count() ? dimmed : 0);
    VXButton2->update();
    VXButton3->update();
    const QString name = Q(GetPorovZnakName(Method, index));
    setWindowTitle(name);
    VXGroupBox1->setTitle(name);
    for (uint8_t k = 0; k < 5; ++k) {
        const char* text = GetPorovZnakLevelText(Method, index, k);
        VXRadioButton[k]->SetText(Q(text));
        // A level without a text does not exist for this criterion and cannot be chosen;
        // RefreshComparison resets such levels in the records for the same reason.
        VXRadioButton[k]->setEnabled(text != nullptr);
    }
}

void TFPorovAdminItem::VXGroupBox1ChangeData(int32_t level, bool onLoad) {
    // Filling the group from a record must not rewrite the description; after a step ShowItem
    // takes care of the text and the correction.
    if (onLoad) return;
    TVXDataObject* r = DataObject;
    if (!r) return;
    if (r->GetBool("Default popis")) {
        const char* text = GetPorovZnakLevelText(Method, Index, static_cast<uint8_t>(level));
        r->SetString("Popis", TVXString(text ? text : ""));
        VXStringEdit1->GetData();
    }
    FollowLevel(static_cast<uint8_t>(level), false);
}

// Text typed by the user stops the description from following the level. Loads are skipped, or
// filling in the standard text would itself clear the flag.
void TFPorovAdminItem::VXStringEdit1ChangeData(bool onLoad) {
    if (onLoad || !DataObject) return;
    DataObject->SetBool("Default popis", false);
}

void TFPorovAdminItem::Move(int step) {
    // An empty list has to be left here, as the clamping below would turn the index into -1.
    if (!List || List->Count() == 0) return;
    int next = static_cast<int>(Index) + step;
    // At the ends the step is held: from index 0 a step of -1 gives 0, and the same criterion is
    // loaded again.
    if (next < 0) next = 0;
    if (next >= static_cast<int>(List->Count())) next = static_cast<int>(List->Count()) - 1;
    // Keeps the position within the 8-bit Index and within the 255 rows that the grid shows.
    if (next > 254) return;
    TVXDataObject* row = Record(List, next);
    if (!row) return;
    Index = static_cast<uint8_t>(next);
    // Record and Index change together before the controls reread their values. ShowItem comes
    // last because it may adjust the description, the correction and its range for the new record.
    SetDataObject(row, nullptr);
    VXGroupBox1->GetData();
    VXIntEdit1->GetData();
    VXStringEdit1->GetData();
    ShowItem(Index);
}

void TFPorovAdminItem::VXButton1Click() {
    EndModal(mrOk);
}

void TFPorovAdminItem::VXButton2Click() {
    Move(-1);
}

void TFPorovAdminItem::VXButton3Click() {
    Move(1);
}
