/*
 * Builds the editing page of a pond and shows the parts that its decree, kind and age call for.
 * The constructor binds the record, creates the controls with their item paths, attaches the
 * handlers, lets InitFrameParams fix the decree, and only then finishes loading, so that the
 * stored values meet a prepared page. Later the kind and the age switch panels on and off, the
 * drain grid is written from the list "Stoky", and ticking one box of an exclusive pair clears the
 * other through the record. decree_ is shared by the set-up and the choice tables. Hiding a panel
 * does not touch the values behind it.
 */
#include "RybnikFrame.h"

#include "AdjustmentFrames.h"
#include "ConstructionShares.h"
#include "ControlVyhlaska.h"
#include "FrameParts.h"
#include "KPFrame.h"
#include "PozemkyCalc.h"
#include "PozemkyFrames.h"
#include "Rybnik.h"
#include "TextEditorFrame.h"
#include "VXBasic.h"
#include "VXCheckBox.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXExpEdit.h"
#include "VXForm.h"
#include "VXGrid.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace {

constexpr uint16_t kPondContext = 18;
// Eight columns, 520 pixels together: label, kind, label, width, unit, label, length, unit. The
// order is repeated in WriteDrainRow, in VXGrid1EnableCell and in the pattern columns 1, 3 and 6,
// so a moved column has to be moved in each of them.
constexpr int32_t kGridWidths[8] = {48, 150, 58, 76, 34, 48, 76, 30};
// One minimum for the label columns of separate panels, so that their edits line up under each
// other.
constexpr int kLabelWidth = 190;
constexpr int kBoxIndent = 16;
const char* const kSurchargeHeading = "V případě velmi dobrého stavu konstrukce tuto zatrhněte";
const char* const kDeductionHeading = "V případě znehodnocení konstrukce tuto zatrhněte";

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A panel whose parts stack from the top.
QVBoxLayout* Column(QWidget* panel, int left = 0) {
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(left, 0, 0, 0);
    column->setSpacing(2);
    return column;
}

// A caption that begins with "-" continues the line above it.
QString BoxCaption(const char* utf8) {
    const QString text = U(utf8);
    // "- rekonstruován" is pushed in by six spaces under the caption it continues; a caption with
    // another first character stays as it is.
    return text.startsWith(QLatin1Char('-')) ? QStringLiteral("      ") + text : text;
}

// The name is more than a label for the box: the exclusive pairs are wired and cleared by looking
// boxes up under it. The item is the box's path in the record.
struct TBoxRow {
    const char* name;
    const char* item;
    const char* caption;
};

// Installs a layout on the panel, so the panel must not have one yet. The boxes are not stored in
// members; later code reaches them through their object names.
void AddBoxes(QWidget* panel, TVXComponent* owner, const char* heading, const TBoxRow* rows, size_t count) {
    QVBoxLayout* column = Column(panel, 8);
    // A null heading is for a panel that continues the group above it or needs no heading of its
    // own.
    if (heading) column->addWidget(FrameLabel(panel, owner, U(heading), true));
    for (size_t i = 0; i < count; ++i) {
        auto* box = new TVXCheckBox(panel, owner);
        box->setObjectName(rows[i].name);
        box->Reference = rows[i].item;
        box->setText(BoxCaption(rows[i].caption));
        box->SetTextAlignment(taRight);
        // AlignAbsolute keeps the box at the left edge even in a right-to-left layout, where Qt
        // would otherwise mirror AlignLeft.
        column->addWidget(box, 0, Qt::AlignLeft | Qt::AlignAbsolute);
    }
}

// Type 0 is an open drain, and each other type counts as a pipe. The grid's empty last row has no
// record and is treated as open, so it shows a width in metres.
bool Piped(TVXDataObject* drain) {
    return drain && drain->GetByte("Typ") != 0;
}

} // namespace

// The record must be bound before the sub-frames are made, the controls must exist before the
// handlers are attached, and the decree must be known before the values are loaded. Keep new parts
// within that order.
TFRybnikFrame::TFRybnikFrame(TVXComponent* owner) : TVXMainFrame(owner) {
    setObjectName("FRybnikFrame");
    // Bound first, so that the sub-frames made below find their records.
    Loaded();
    const TFramePages pages = MakeFramePages(this, U("Zatřídění:"));
    VXPageControl1 = pages.Pages;
    VXScrollBox1 = pages.ScrollBox;
    QWidget* content = pages.Content;
    QVBoxLayout* stack = pages.Stack;

    // Area and kind.
    VXPanel100 = FramePanel(content, this, "VXPanel100");
    {
        auto* rows = new QGridLayout(VXPanel100);
        rows->setContentsMargins(8, 4, 8, 4);
        rows->setHorizontalSpacing(6);
        rows->setVerticalSpacing(2);
        rows->setColumnMinimumWidth(0, kLabelWidth);
        // The last column takes the spare width, so labels and edits stay together at the left.
        rows->setColumnStretch(2, 1);
        rows->addWidget(FrameLabel(VXPanel100, this, U("Rozloha:")), 0, 0);
        VXExpEdit1 = new TVXExpEdit(VXPanel100, this);
        VXExpEdit1->setObjectName("VXExpEdit1");
        VXExpEdit1->Reference = "Rozloha";
        VXExpEdit1->SetDecimalPlaces(2);
        VXExpEdit1->setFixedSize(300, 22);
        VXExpEdit1->SetEditWidth(120);
        VXExpEdit1->SetResultText("= % m2");
        VXRefuseNegative(VXExpEdit1, U("Rozloha"));
        rows->addWidget(VXExpEdit1, 0, 1);
        rows->addWidget(FrameLabel(VXPanel100, this, U("Druh:")), 1, 0);
        // The kind steers the page: VXSelection2ChangeData shows or hides the structure and
        // coefficient panels by it.
        VXSelection2 = new TVXSelection(VXPanel100, this);
        VXSelection2->setObjectName("VXSelection2");
        VXSelection2->Reference = "Druh";
        VXSelection2->AutoWidth = false;
        VXSelection2->setFixedWidth(480);
        rows->addWidget(VXSelection2, 1, 1, 1, 2, Qt::AlignLeft);
    }
    stack->addWidget(VXPanel100);

    // A panel of its own because InitFrameParams hides both boxes together for rule codes 1 to 5.
    VXPanel14 = FramePanel(content, this, "VXPanel14");
    {
        QVBoxLayout* column = Column(VXPanel14, 8);
        VXCheckBox31 = new TVXCheckBox(VXPanel14, this);
        VXCheckBox31->setObjectName("VXCheckBox31");
        VXCheckBox31->Reference = "Poloha poz";
        VXCheckBox31->setText(
            U("Pozemek v zastavěné části obce nebo do vzdálenosti 200 m od souvisle zast. části obce"));
        VXCheckBox31->SetTextAlignment(taRight);
        column->addWidget(VXCheckBox31, 0, Qt::AlignLeft | Qt::AlignAbsolute);
        VXCheckBox32 = new TVXCheckBox(VXPanel14, this);
        VXCheckBox32->setObjectName("VXCheckBox32");
        VXCheckBox32->Reference = "Is bazina";
        VXCheckBox32->setText(U("Pozemek vedený v katastru nemovitostí jako močály a bažiny"));
        VXCheckBox32->SetTextAlignment(taRight);
        column->addWidget(VXCheckBox32, 0, Qt::AlignLeft | Qt::AlignAbsolute);
    }
    stack->addWidget(VXPanel14);

    // The structures: one row each of label, edit and unit.
    VXPanel1 = FramePanel(content, this, "VXPanel1");
    {
        auto* rows = new QGridLayout(VXPanel1);
        rows->setContentsMargins(8, 4, 8, 4);
        rows->setHorizontalSpacing(6);
        rows->setVerticalSpacing(2);
        rows->setColumnMinimumWidth(0, kLabelWidth);
        rows->setColumnStretch(3, 1);
        // Both helpers below work on this counter by reference. The label helper leaves it alone,
        // while the metres helper moves it on, so a row put together by hand has to advance it
        // itself.
        int row = 0;
        auto label = [&](const char* text) { rows->addWidget(FrameLabel(VXPanel1, this, U(text)), row, 0); };
        // The edit is passed as a reference to the member pointer, which is filled here; the
        // handlers and the rest of the class then find the control there.
        auto metres = [&](const char* text, TVXDoubleEdit*& edit, const char* name, const char* item) {
            label(text);
            edit = new TVXDoubleEdit(VXPanel1, this);
            edit->setObjectName(name);
            edit->Reference = item;
            edit->SetDecimalPlaces(2);
            edit->allowedNaN = true;
            edit->setFixedWidth(90);
            // Lengths and heights are never negative.
            QString field = U(text);
            // Cuts the colon, so that "Délka hráze:" names the field as "Délka hráze". The
            // captions given to this helper must therefore end in exactly one such character.
            field.chop(1);
            VXRefuseNegative(edit, field);
            rows->addWidget(edit, row, 1);
            rows->addWidget(FrameLabel(VXPanel1, this, QStringLiteral("m")), row, 2);
            ++row;
        };
        label("Stáří:");
        VXIntEdit1 = new TVXIntEdit(VXPanel1, this);
        VXIntEdit1->setObjectName("VXIntEdit1");
        VXIntEdit1->Reference = "Stari";
        // The age is held as a word, and VXSelection2ChangeData reads it back from the record with
        // GetWord.
        VXIntEdit1->SetIntType(itWord);
        VXIntEdit1->allowedNaN = true;
        VXIntEdit1->setFixedWidth(60);
        rows->addWidget(VXIntEdit1, row, 1);
        ++row;
        label("Typ hráze:");
        VXSelection3 = new TVXSelection(VXPanel1, this);
        VXSelection3->setObjectName("VXSelection3");
        VXSelection3->Reference = "Typ hraze";
        VXSelection3->AutoWidth = false;
        VXSelection3->setFixedWidth(260);
        rows->addWidget(VXSelection3, row, 1, 1, 3, Qt::AlignLeft);
        ++row;
        metres("Délka hráze:", VXDoubleEdit1, "VXDoubleEdit1", "Delka hraze");
        metres("Šířka koruny hráze:", VXDoubleEdit2, "VXDoubleEdit2", "Sirka koruny");
        metres("Normální výška hladiny:", VXDoubleEdit3, "VXDoubleEdit3", "Hloubka vody");
        metres("Převýšení koruny hráze:", VXDoubleEdit4, "VXDoubleEdit4", "Vyska hraze");
        metres("Bezpečnostní přeliv - šířka:", VXDoubleEdit5, "VXDoubleEdit5", "Preliv");
        VXCheckBox1 = new TVXCheckBox(VXPanel1, this);
        VXCheckBox1->setObjectName("VXCheckBox1");
        VXCheckBox1->Reference = "Kbel";
        VXCheckBox1->setText(U("Kbel"));
        VXCheckBox1->SetTextAlignment(taRight);
        rows->addWidget(VXCheckBox1, row, 1, 1, 3, Qt::AlignLeft | Qt::AlignAbsolute);
        ++row;
        rows->addWidget(FrameLabel(VXPanel1, this, U("Stoky:")), row, 0, Qt::AlignTop);

        VXGrid1 = MakeLineGrid(VXPanel1, this, "VXGrid1", "Stoky", kGridWidths, 8);
        rows->addWidget(VXGrid1, row, 1, 1, 3, Qt::AlignLeft);
        // The hidden patterns through which the grid edits its value cells.
        VXSelection1 = new TVXSelection(VXPanel1, this);
        // Column 1 edits the kind of drain; the two number edits below serve columns 3 and 6.
        // These are the columns that VXGrid1EnableCell gives state 0 and that WriteDrainRow fills
        // with values.
        MakeGridPattern(VXGrid1, VXSelection1, VXSelection1, 1, "Typ", QStringLiteral("VXSelection1"));
        VXDoubleEdit6 = new TVXDoubleEdit(VXPanel1, this);
        VXDoubleEdit6->SetDecimalPlaces(2);
        VXDoubleEdit6->allowedNaN = true;
        VXRefuseNegative(VXDoubleEdit6, U("Šířka"));
        MakeGridPattern(VXGrid1, VXDoubleEdit6, VXDoubleEdit6, 3, "Sirka", QStringLiteral("VXDoubleEdit6"));
        VXDoubleEdit7 = new TVXDoubleEdit(VXPanel1, this);
        VXDoubleEdit7->SetDecimalPlaces(2);
        VXDoubleEdit7->allowedNaN = true;
        VXRefuseNegative(VXDoubleEdit7, U("Délka"));
        MakeGridPattern(VXGrid1, VXDoubleEdit7, VXDoubleEdit7, 6, "Delka", QStringLiteral("VXDoubleEdit7"));
    }
    stack->addWidget(VXPanel1);

    // The state of the structures: surcharges above deductions.
    VXPanel7 = FramePanel(content, this, "VXPanel7");
    QVBoxLayout* state = Column(VXPanel7);
    // Surcharges have their own panel inside the state panel, because ApplyAge switches them by
    // age while the deductions below remain.
    VXPanel2 = FramePanel(VXPanel7, this, "VXPanel2");
    QVBoxLayout* surcharges = Column(VXPanel2);
    VXPanel12 = FramePanel(VXPanel2, this, "VXPanel12");
    // VXPanel12 and VXPanel13 are two views of the same list "Prirazky": both bind #0, #1 and #2.
    // For rule codes 1 to 13 InitFrameParams hides one of them, so an item is not offered twice.
    static const TBoxRow kOld[] = {{"VXCheckBox2", "Prirazky.#0", "hráz - kamenné zpevnění"},
                                   {"VXCheckBox3", "Prirazky.#1", "- koruna hráze a vzdušný svah"},
                                   {"VXCheckBox4", "Prirazky.#2", "- sjezd pro nákladní automobily"}};
    AddBoxes(VXPanel12, this, kSurchargeHeading, kOld, std::size(kOld));
    VXPanel13 = FramePanel(VXPanel2, this, "VXPanel13");
    // The number in the path is the item's place in the record, not on the screen: #10 stands
    // second here. Rows may be reordered, but their numbers must stay with their captions.
    static const TBoxRow kNew[] = {
        {"VXCheckBox22", "Prirazky.#0", "hráz - kamenné zpevnění nad 30 cm"},
        {"VXCheckBox23", "Prirazky.#10", "- kamenné zpevnění do 30cm"},
        {"VXCheckBox24", "Prirazky.#11", "- zpevnění asfaltovou, betonovou vozovkou"},
        {"VXCheckBox25", "Prirazky.#12", "- zpevnění štěrkovou vozovkou"},
        {"VXCheckBox26", "Prirazky.#1", "- upravený vzdušný svah a odvodnění paty"},
        {"VXCheckBox27", "Prirazky.#2", "- sjezd pro nákladní automobily"},
        {"VXCheckBox28", "Prirazky.#13", "- upravené loviště pro mechanizaci"},
        {"VXCheckBox29", "Prirazky.#14", "- přisypaná stabilizační lavice k návodnímu svahu"},
        {"VXCheckBox30", "Prirazky.#15", "- zdravé stromy z tvrdých dřevin (min 4ks/100m)"}};
    AddBoxes(VXPanel13, this, kSurchargeHeading, kNew, std::size(kNew));
    VXPanel11 = FramePanel(VXPanel2, this, "VXPanel11");
    // These surcharges do not depend on the rule code. The first two, a repaired and a rebuilt
    // spillway, exclude each other through their handlers.
    static const TBoxRow kAll[] = {{"VXCheckBox5", "Prirazky.#3", "přeliv betonový - opraven"},
                                   {"VXCheckBox6", "Prirazky.#4", "- rekonstruován"},
                                   {"VXCheckBox7", "Prirazky.#5", "dřevěný kbel nový"},
                                   {"VXCheckBox10", "Prirazky.#6", "betonový kbel"},
                                   {"VXCheckBox9", "Prirazky.#7", "výpustní potrubí"},
                                   {"VXCheckBox8", "Prirazky.#8", "elektropřípojka"},
                                   {"VXCheckBox11", "Prirazky.#9", "obtoková stoka"}};
    AddBoxes(VXPanel11, this, nullptr, kAll, std::size(kAll));
    for (QWidget* p : {VXPanel12, VXPanel13, VXPanel11})
        surcharges->addWidget(p);
    state->addWidget(VXPanel2);

    VXPanel3 = FramePanel(VXPanel7, this, "VXPanel3");
    QVBoxLayout* deductions = Column(VXPanel3);
    VXPanel10 = FramePanel(VXPanel3, this, "VXPanel10");
    // The dam deductions for rule codes 6 to 13. They share #0 and #1 with the shorter set below,
    // which serves codes 1 to 5, and add #6 and #7.
    static const TBoxRow kDamNew[] = {
        {"VXCheckBox21", "Srazky.#0", "hráz - bez nebo se silně narušeným zpevněním"},
        {"VXCheckBox33", "Srazky.#1", "- značně narušená koruna hráze"},
        {"VXCheckBox34", "Srazky.#6", "- značně narušený vzdušný svah"},
        {"VXCheckBox35", "Srazky.#7", "- měkké, nebezpečné nebo nemocné stromy na hrázi"}};
    AddBoxes(VXPanel10, this, kDeductionHeading, kDamNew, std::size(kDamNew));
    VXPanel9 = FramePanel(VXPanel3, this, "VXPanel9");
    static const TBoxRow kDamOld[] = {
        {"VXCheckBox19", "Srazky.#0", "hráz - bez nebo se silně narušeným zpevněním"},
        {"VXCheckBox20", "Srazky.#1", "- značně narušená koruna hráze"}};
    AddBoxes(VXPanel9, this, kDeductionHeading, kDamOld, std::size(kDamOld));
    VXPanel8 = FramePanel(VXPanel3, this, "VXPanel8");
    {
        QVBoxLayout* column = Column(VXPanel8);
        // The boxes need a panel of their own: AddBoxes installs a layout, and VXPanel8 already
        // has the column that also holds the water supply row.
        auto* boxes = FramePanel(VXPanel8, this, nullptr);
        static const TBoxRow kRest[] = {
            {"VXCheckBox36", "Srazky.#2", "přeliv - značně narušené betonové konstrukce"},
            {"VXCheckBox37", "Srazky.#3", "- porušené těleso hráze"},
            {"VXCheckBox38", "Srazky.#4", "výpusť - porušené konstrukční prvky kbelu"},
            {"VXCheckBox39", "Srazky.#5", "- porušené výpustní potrubí"}};
        AddBoxes(boxes, this, nullptr, kRest, std::size(kRest));
        column->addWidget(boxes);
        // Kept as a member, so that the row can be hidden for kinds other than 0 without the boxes
        // above it.
        ZasobeniRow = FramePanel(VXPanel8, this, nullptr);
        auto* line = new QHBoxLayout(ZasobeniRow);
        line->setContentsMargins(8, 4, 8, 4);
        TVXLabel* label = FrameLabel(ZasobeniRow, this, U("Zásobení vodou (Z1 nebo Z2):"));
        // Takes the common label width, but never less than the label's own minimum, so this
        // longer caption is not squeezed.
        label->setMinimumWidth(std::max(kLabelWidth, label->minimumWidth()));
        line->addWidget(label);
        VXDoubleEdit8 = new TVXDoubleEdit(ZasobeniRow, this);
        VXDoubleEdit8->setObjectName("VXDoubleEdit8");
        VXDoubleEdit8->Reference = "Zasobeni vodou";
        VXDoubleEdit8->SetDecimalPlaces(2);
        VXDoubleEdit8->allowedNaN = true;
        VXDoubleEdit8->setFixedWidth(110);
        VXRefuseNegative(VXDoubleEdit8, U("Zásobení vodou"));
        line->addWidget(VXDoubleEdit8);
        line->addWidget(FrameLabel(ZasobeniRow, this, QStringLiteral("m3/rok")));
        line->addStretch(1);
        column->addWidget(ZasobeniRow);
    }
    for (QWidget* p : {VXPanel10, VXPanel9, VXPanel8})
        deductions->addWidget(p);
    state->addWidget(VXPanel3);
    stack->addWidget(VXPanel7);

    FKPFrame1 = new TFKPFrame(this, content);
    FKPFrame1->setObjectName("FKPFrame1");
    stack->addWidget(FKPFrame1);

    // The pond coefficients.
    VXPanel4 = FramePanel(content, this, "VXPanel4");
    {
        QVBoxLayout* column = Column(VXPanel4);
        // Builds one choice per row and stores it through the matching entry of targets. The two
        // lists run in step, so they must have the same length and order.
        auto choices = [&](TVXPanel* panel, std::initializer_list<std::pair<const char*, const char*>> rows,
                           std::initializer_list<TVXSelection**> targets, int first) {
            auto* grid = new QGridLayout(panel);
            grid->setContentsMargins(8, 2, 8, 2);
            grid->setHorizontalSpacing(6);
            grid->setVerticalSpacing(2);
            grid->setColumnMinimumWidth(0, kLabelWidth);
            grid->setColumnStretch(2, 1);
            int row = 0;
            auto target = targets.begin();
            for (const auto& [text, item] : rows) {
                grid->addWidget(FrameLabel(panel, this, U(text)), row, 0);
                auto* choice = new TVXSelection(panel, this);
                // The number continues from first: with first 8, the row of index 2 becomes
                // "VXSelection10", the same name as the member it is stored in.
                choice->setObjectName(QStringLiteral("VXSelection%1").arg(first + row));
                choice->Reference = item;
                choice->AutoWidth = false;
                choice->setFixedWidth(560);
                grid->addWidget(choice, row, 1);
                **target++ = choice;
                ++row;
            }
        };
        // Two panels, because VXPanel6 is shown for kind 0 only, while VXPanel5 serves kind 1 as
        // well.
        VXPanel5 = FramePanel(VXPanel4, this, "VXPanel5");
        choices(VXPanel5,
                {{"Vodohospodářský význam:", "Vyznam rybnika"},
                 {"Průtok:", "Prutok"},
                 {"Úroveň zazemnění:", "Zazemneni"}},
                {&VXSelection5, &VXSelection6, &VXSelection7}, 5);
        VXPanel6 = FramePanel(VXPanel4, this, "VXPanel6");
        choices(VXPanel6,
                {{"Začlenění do soustav:", "Zacleneni"},
                 {"Přístupnost rybníka:", "Pristupnost"},
                 {"Vrstva bahna:", "Zabahneni"},
                 {"Kontaminace toxickými látkami:", "Kontaminace"}},
                {&VXSelection8, &VXSelection9, &VXSelection10, &VXSelection11}, 8);
        column->addWidget(VXPanel5);
        column->addWidget(VXPanel6);
    }
    stack->addWidget(VXPanel4);

    FVPodilFrame1 = new TFVPodilFrame(this, content);
    FVPodilFrame1->setObjectName("FVPodilFrame1");
    stack->addWidget(FVPodilFrame1);
    stack->addStretch(1);

    FTextEditorFrame1 = AddDescriptionPage(this, VXPageControl1, U("Popis:"));
    FTextEditorFrame1->VXRichText1->OnGetContext = [this](TVXRichText* s, uint16_t& c) {
        FTextEditorFrame1VXRichText1GetContext(s, c);
    };

    // The grid's content comes from the frame: one handler writes the whole grid, one sets the
    // state of the cells, and one rewrites a row after an edit.
    VXGrid1->OnGetData = [this](TVXGrid* s, bool& h) { VXGrid1GetData(s, h); };
    VXGrid1->OnEnableCell = [this](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
        VXGrid1EnableCell(s, c, r, st);
    };
    VXGrid1->OnDataChanged = [this](TVXGrid* s, int32_t c, int32_t r) { VXGrid1DataChanged(s, c, r); };

    // The choices ask the frame for their tables. The one for VXSelection5 depends on decree_,
    // which InitFrameParams sets further down.
    VXSelection1->OnSetParams = [this](TVXSelection* s) { VXSelection1SetParams(s); };
    VXSelection2->OnSetParams = [this](TVXSelection* s) { VXSelection2SetParams(s); };
    VXSelection3->OnSetParams = [this](TVXSelection* s) { VXSelection3SetParams(s); };
    VXSelection5->OnSetParams = [this](TVXSelection* s) { VXSelection5SetParams(s); };
    VXSelection6->OnSetParams = [this](TVXSelection* s) { VXSelection6SetParams(s); };
    VXSelection7->OnSetParams = [this](TVXSelection* s) { VXSelection7SetParams(s); };
    VXSelection8->OnSetParams = [this](TVXSelection* s) { VXSelection8SetParams(s); };
    VXSelection9->OnSetParams = [this](TVXSelection* s) { VXSelection9SetParams(s); };
    VXSelection10->OnSetParams = [this](TVXSelection* s) { VXSelection10SetParams(s); };
    VXSelection11->OnSetParams = [this](TVXSelection* s) { VXSelection11SetParams(s); };
    VXSelection2->OnChangeData = [this](TVXSelection* s, uint32_t v, bool l) {
        VXSelection2ChangeData(s, v, l);
    };
    VXIntEdit1->OnChangeData = [this](TVXIntEdit* s, int32_t v, bool l) { VXIntEdit1ChangeData(s, v, l); };

    using TBoxHandler = void (TFRybnikFrame::*)(TVXCheckBox*, bool, bool);
    // Four exclusive pairs: 5 and 6, 22 and 23, 24 and 25, 36 and 37. Each box needs its own
    // entry, since a handler clears only the partner of the box that was ticked.
    const std::pair<const char*, TBoxHandler> boxes[] = {
        {"VXCheckBox5", &TFRybnikFrame::VXCheckBox5ChangeData},
        {"VXCheckBox6", &TFRybnikFrame::VXCheckBox6ChangeData},
        {"VXCheckBox22", &TFRybnikFrame::VXCheckBox22ChangeData},
        {"VXCheckBox23", &TFRybnikFrame::VXCheckBox23ChangeData},
        {"VXCheckBox24", &TFRybnikFrame::VXCheckBox24ChangeData},
        {"VXCheckBox25", &TFRybnikFrame::VXCheckBox25ChangeData},
        {"VXCheckBox36", &TFRybnikFrame::VXCheckBox36ChangeData},
        {"VXCheckBox37", &TFRybnikFrame::VXCheckBox37ChangeData}};
    // The boxes are looked up by object name. A name without a box is passed over silently, so a
    // renamed box loses its pairing without an error. The handler is copied into h because a
    // structured binding cannot be captured directly before C++20.
    for (const auto& [name, handler] : boxes)
        if (auto* box = findChild<TVXCheckBox*>(name))
            box->OnChangeData = [this, h = handler](TVXCheckBox* b, bool st, bool l) {
                (this->*h)(b, st, l);
            };

    // The set-up first, then the controls report their stored values, as when the object window
    // fills a frame it has made.
    if (TVXComponent* o = Owner(); o && o->Tag == TAG_VX_FORM)
        if (TVXForm* form = o->AsForm()) InitFrameParams(static_cast<uint8_t>(form->FrameParam));
    TVXCustomFrame::FinishLoading();
}

// Translates the frame's decree to that of the land rules; VXSelection5SetParams picks its table
// by the result.
VyhlaskaCode TFRybnikFrame::FrameVyhlaska() const {
    return LandRulesVyhlaska(decree_);
}

// The decree found for the control comes first, and the parameter counts only when there is none.
// decree_ is stored before the code is judged, so it is set even when the code is unknown and the
// call ends early. Panels are hidden here but never shown again, which fits a single call on a
// newly built frame.
void TFRybnikFrame::InitFrameParams(uint8_t param) {
    VyhlaskaCode decree = GetControlVyhlaska(this);
    if (decree == VYHLASKA_NONE) decree = param;
    decree_ = decree;
    // Drops the top bit of the low byte, so that 0x86 and 6 choose the same panels.
    const int code = LandRulesVyhlaska(decree) & 0x7F;
    auto hide = [](std::initializer_list<QWidget*> panels) {
        for (QWidget* p : panels)
            p->hide();
    };
    if (code >= 1 && code <= 5) {
        // Codes 1 to 5 keep the shorter dam lists, VXPanel12 and VXPanel9; the later codes keep
        // VXPanel13 and VXPanel10 instead.
        hide({VXPanel10, VXPanel13, VXPanel14});
        FKPFrame1->InitFrameParams(0, 0);
    } else if (code == 6 || code == 7) {
        hide({VXPanel9, VXPanel12});
        // Codes 6 and 7 alone pass 1 as the second argument; otherwise they hide the same panels
        // as codes 8 to 13.
        FKPFrame1->InitFrameParams(0, 1);
    } else if (code >= 8 && code <= 13) {
        hide({VXPanel9, VXPanel12});
        FKPFrame1->InitFrameParams(0, 0);
    } else {
        // With a code outside 1 to 13 no panel is hidden and neither sub-frame is set up.
        return;
    }
    FVPodilFrame1->InitFrameParams(0xFF);
    // Has to follow the branches above: for codes 6 and 7 of a bank decree it replaces the second
    // argument 1 by 0. For the other codes it repeats what was already set.
    if (VyhlaskaIsBank(decree)) FKPFrame1->InitFrameParams(0, 0);
}

// Surcharges for good condition are offered from the age of 26: 25 hides them, 26 shows them.
// Ticks already stored stay in the record while the panel is hidden.
void TFRybnikFrame::ApplyAge(uint32_t stari) {
    VXPanel2->setVisible(stari >= 26);
}

// Kind 0 shows every structure part, kind 1 leaves out VXPanel6 and the water supply, and kind 2
// hides the structures and coefficients altogether. A value such as 5 is treated as 0. The load
// flag is ignored, so a stored kind sets the page up in the same way as a new choice.
void TFRybnikFrame::VXSelection2ChangeData(TVXSelection*, uint32_t value, bool) {
    // A kind beyond the table is priced as the first row, and shown so.
    const uint32_t druh = value <= 2 ? value : 0;
    const bool structures = druh != 2;
    VXPanel1->setVisible(structures);
    VXPanel7->setVisible(structures);
    VXPanel4->setVisible(structures);
    VXPanel6->setVisible(druh == 0);
    ZasobeniRow->setVisible(druh == 0);
    // The age is taken from the record, so this does not depend on whether the age edit has
    // reported its value yet. For kind 2 the step is skipped, as the panel around the surcharges
    // is hidden anyway.
    if (structures && DataObject) ApplyAge(DataObject->GetWord("Stari"));
}

// Loaded and typed ages pass through the same threshold, so the load flag is not needed.
void TFRybnikFrame::VXIntEdit1ChangeData(TVXIntEdit*, int32_t value, bool) {
    ApplyAge(static_cast<uint32_t>(value));
}

// Gives the description's editor the pond's own context number when the editor asks for it.
void TFRybnikFrame::FTextEditorFrame1VXRichText1GetContext(TVXRichText*, uint16_t& context) {
    context = kPondContext;
}

// Writes one row for each drain and one empty row for a new one: two drains give three rows, and
// an empty or missing list gives one. The record is bound on demand, since the grid may ask before
// the frame has it.
void TFRybnikFrame::VXGrid1GetData(TVXGrid* grid, bool& handled) {
    handled = true;
    if (!DataObject) Bind(false);
    TVXList* list = DataObject ? DataObject->GetList("Stoky") : nullptr;
    const int32_t n = ListCount(list);
    // The row count is set before the cells are written, so that the last, empty row exists when
    // the loop reaches it.
    grid->SetRowCount(n + 1);
    FitGridRows(grid);
    for (int32_t r = 0; r <= n; ++r)
        WriteDrainRow(grid, r, r < n ? ListRecord(list, static_cast<uint16_t>(r)) : nullptr);
}

// Writes a complete row, labels included, because the kind of drain changes the label and the unit
// as well as its own cell. It serves both the full refill and the refresh after an edit.
void TFRybnikFrame::WriteDrainRow(TVXGrid* grid, int32_t r, TVXDataObject* drain) {
    const bool piped = Piped(drain);
    grid->SetCell(0, r, U("Druh:"));
    grid->SetCell(2, r, U(piped ? "Průměr:" : "Šířka:"));
    // Only the unit changes with the kind; the number is not converted. A stored 300 reads as 300
    // mm for a pipe and as 300 m for an open drain.
    grid->SetCell(4, r, U(piped ? "mm" : "m"));
    grid->SetCell(5, r, U("Délka:"));
    grid->SetCell(7, r, U("m"));
    if (!drain) {
        // The value cells are cleared explicitly, since a row that is now the empty one may still
        // show the text of a drain it held before.
        for (int32_t c : {1, 3, 6})
            grid->SetCell(c, r, QString());
        return;
    }
    const SelItem* kind = FindSelItem(drain->GetByte("Typ"), StokaTypItems());
    // A type that the table does not know, or an entry without a caption, leaves the cell empty.
    grid->SetCell(1, r, kind && kind->caption ? VXToQString(TVXString(kind->caption)) : QString());
    // "Sirka" holds the diameter when the drain is a pipe.
    grid->SetCell(3, r, LandNumberText(drain->GetDouble("Sirka")));
    grid->SetCell(6, r, LandNumberText(drain->GetDouble("Delka")));
}

// State 0 goes to the columns that have an edit pattern (kind, width, length), and state 1 to the
// labels and units.
void TFRybnikFrame::VXGrid1EnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    state = col == 1 || col == 3 || col == 6 ? 0 : 1;
}

// Changing a drain from open to piped turns "Šířka:" and "m" into "Průměr:" and "mm", so the
// changed column alone would not be enough.
void TFRybnikFrame::VXGrid1DataChanged(TVXGrid* grid, int32_t, int32_t row) {
    if (row < 0) return;
    TVXList* list = DataObject ? DataObject->GetList("Stoky") : nullptr;
    // The empty last row has no record to show. The test also keeps the index within the list
    // before it is narrowed to 16 bits.
    if (row >= ListCount(list)) return;
    // The whole row: a drain typed into the new row gets its labels here, a new kind its unit.
    WriteDrainRow(grid, row, ListRecord(list, static_cast<uint16_t>(row)));
}

// Serves the grid's hidden pattern for column 1. WriteDrainRow looks captions up in the same
// table, so a cell reads the same whether it is being edited or not.
void TFRybnikFrame::VXSelection1SetParams(TVXSelection* sender) {
    GiveChoiceTable(sender, StokaTypItems());
}
void TFRybnikFrame::VXSelection2SetParams(TVXSelection* sender) {
    GiveChoiceTable(sender, RybnikDruhItems());
}
void TFRybnikFrame::VXSelection3SetParams(TVXSelection* sender) {
    GiveChoiceTable(sender, RybnikTypHrazeItems());
}
// The only table here that varies with the decree, so decree_ must be set before the choice asks
// for it.
void TFRybnikFrame::VXSelection5SetParams(TVXSelection* sender) {
    GiveChoiceTable(sender, RybnikVyznamItems(FrameVyhlaska()));
}
void TFRybnikFrame::VXSelection6SetParams(TVXSelection* sender) {
    GiveChoiceTable(sender, RybnikPrutokItems());
}
void TFRybnikFrame::VXSelection7SetParams(TVXSelection* sender) {
    GiveChoiceTable(sender, RybnikZazemneniItems());
}
void TFRybnikFrame::VXSelection8SetParams(TVXSelection* sender) {
    GiveChoiceTable(sender, RybnikZacleneniItems());
}
void TFRybnikFrame::VXSelection9SetParams(TVXSelection* sender) {
    GiveChoiceTable(sender, RybnikPristupnostItems());
}
void TFRybnikFrame::VXSelection10SetParams(TVXSelection* sender) {
    GiveChoiceTable(sender, RybnikZabahneniItems());
}
void TFRybnikFrame::VXSelection11SetParams(TVXSelection* sender) {
    GiveChoiceTable(sender, RybnikKontaminaceItems());
}

// Acts only when a box is ticked by an edit. Unticking leaves the partner alone, so both may be
// clear, and loading never changes the record.
void TFRybnikFrame::ClearPartner(const char* partner, bool state, bool onLoad) {
    if (!state || onLoad) return;
    auto* box = findChild<TVXCheckBox*>(partner);
    if (!box) return;
    if (TVXDataObject* data = box->DataObject()) {
        // The value is cleared in the record under the partner's own path, for example
        // "Prirazky.#4", and the box then reads it back, so the two agree. If the box reports this
        // change, its state is false and the first test above stops the exchange.
        data->SetBool(VXFromQString(box->Reference).c_str(), false);
        box->GetData();
    }
}
// Repaired or rebuilt: the spillway surcharges #3 and #4 are not given together.
void TFRybnikFrame::VXCheckBox5ChangeData(TVXCheckBox*, bool state, bool onLoad) {
    ClearPartner("VXCheckBox6", state, onLoad);
}
void TFRybnikFrame::VXCheckBox6ChangeData(TVXCheckBox*, bool state, bool onLoad) {
    ClearPartner("VXCheckBox5", state, onLoad);
}
// Stone facing above 30 cm (#0) and up to 30 cm (#10) are two grades of one surcharge, so the
// later tick wins.
void TFRybnikFrame::VXCheckBox22ChangeData(TVXCheckBox*, bool state, bool onLoad) {
    ClearPartner("VXCheckBox23", state, onLoad);
}
void TFRybnikFrame::VXCheckBox23ChangeData(TVXCheckBox*, bool state, bool onLoad) {
    ClearPartner("VXCheckBox22", state, onLoad);
}
// The roadway on the dam is either asphalt or concrete (#11) or gravel (#12).
void TFRybnikFrame::VXCheckBox24ChangeData(TVXCheckBox*, bool state, bool onLoad) {
    ClearPartner("VXCheckBox25", state, onLoad);
}
void TFRybnikFrame::VXCheckBox25ChangeData(TVXCheckBox*, bool state, bool onLoad) {
    ClearPartner("VXCheckBox24", state, onLoad);
}
// Here the pair lies in the deductions: badly damaged spillway concrete (#2) against a damaged dam
// body (#3).
void TFRybnikFrame::VXCheckBox36ChangeData(TVXCheckBox*, bool state, bool onLoad) {
    ClearPartner("VXCheckBox37", state, onLoad);
}
void TFRybnikFrame::VXCheckBox37ChangeData(TVXCheckBox*, bool state, bool onLoad) {
    ClearPartner("VXCheckBox36", state, onLoad);
}
