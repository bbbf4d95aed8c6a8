/*
 * Builds and runs the land editing page for four members that share a base class and differ by a
 * TLandFrameSpec. The base constructor binds the record, then makes tabs, grids with hidden cell
 * editors, deduction panels and handlers from the spec; FinishFrame, called by the derived
 * constructors, applies the decree's parameters and loads the stored values. Grids get their cells
 * through FillTyped or FillLand, which show the lists of DataObject plus one blank line. Cell
 * states and price reactions reach the same records through Entry.
 */
#include "PozemkyFrames.h"

#include "AdjustmentFrames.h"
#include "ConstructionShares.h"
#include "ControlVyhlaska.h"
#include "KPFrame.h"
#include "LandTables.h"
#include "PozemkyCalc.h"
#include "PozemkyLookups.h"
#include "PozemkyTables.h"
#include "RecordTables.h"
#include "TextEditorFrame.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXDynamicPanel.h"
#include "VXForm.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXMemo.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXStringEdit.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr uint16_t kLandContext = 17;
constexpr int32_t kRowHeight = 20;

// kTyped grids have a type choice in column 1 and take widths and labels from the typed tables;
// kZem and kLes have no type and share the land layout, differing in the code column.
enum GridKind { kTyped, kZem, kLes };

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Column widths of the three layouts; the typed grids' extra columns after 11.
constexpr int32_t kTypedWidths[16] = {36, 140, 48, 116, 34, 64, 52, 72, 28, 40, 64, 42, 82, 64, 26, 100};
// A grid uses the first cols widths of its table. These twelve add up to 680, so MakeGrid fixes
// the width of a 12-column land grid at 684.
constexpr int32_t kLandWidths[12] = {48, 130, 34, 64, 52, 72, 34, 40, 60, 40, 64, 42};

// Null marks a value column: with labels in 0, 2, 4, 6, 8, 9 and 11, the values stand in 1, 3, 5,
// 7 and 10. MakeGrid and FillTyped both rely on this and supply the labels of the columns from 12
// on themselves.
const char* TypedLabel(int32_t col) {
    switch (col) {
    case 0:
        return "Typ:";
    case 2:
        return "Název:";
    case 4:
        return "P.č.:";
    case 6:
        return "Výměra:";
    case 8:
        return "m2";
    case 9:
        return "Cena:";
    case 11:
        return "Kč/m2";
    default:
        return nullptr;
    }
}

// Same contract as TypedLabel, but the values stand in 1, 3, 5, 8 and 10, and forest decides
// between the two code labels.
const char* LandLabel(int32_t col, bool forest) {
    switch (col) {
    case 0:
        return "Název:";
    case 2:
        return "P.č.:";
    case 4:
        return "Výměra:";
    case 6:
        return "m2";
    case 7:
        return forest ? "SLT:" : "BPEJ:";
    case 9:
        return "Cena:";
    case 11:
        return "Kč/m2";
    default:
        return nullptr;
    }
}

// Column 10, the unit price, is left out, so it stays closed unless a caller handles it before
// asking, as VXGrid3EnableCell does.
bool IsTypedOpen(int32_t col) {
    return col == 1 || col == 3 || col == 5 || col == 7;
}

TVXLabel* Label(QWidget* parent, TVXComponent* owner, const QString& text, bool bold = false) {
    auto* label = new TVXLabel(parent, owner);
    label->SetText(text);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    // Measured after the font is set: bold text is usually wider, and a width taken from the plain
    // font could cut it off.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 8);
    label->setMinimumHeight(label->fontMetrics().height() + 4);
    return label;
}

// A static text of one or more lines.
QLabel* TextLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    // Plain text keeps the line breaks written into the captions and stops Qt from guessing rich
    // text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The text broken into lines that fit the width, its own line breaks kept.
QStringList WrapLines(const QString& text, const QFontMetrics& fm, int width) {
    // Fills a line greedily: if "aa bb" fits the width but "aa bb cc" does not, the result is "aa
    // bb" and "cc". A single word wider than the width is kept whole on its own line, and an empty
    // paragraph gives an empty line.
    QStringList out;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && fm.horizontalAdvance(longer) > width) {
                out << line;
                line = word;
            } else {
                line = longer;
            }
        }
        out << line;
    }
    return out;
}

// A row of a deduction panel: text lines, "-", the edit, "%".
TVXIntEdit* DeductionRow(QGridLayout* grid, int row, QWidget* parent, TVXComponent* owner, const char* text,
                         const QString& item, eIntType type, int32_t max, const QString& name) {
    // The edit holds the deduction as a positive number from 0 to max; the minus and percent signs
    // are separate labels. item names the record field or element the edit is bound to.
    grid->addWidget(TextLabel(parent, U(text)), row, 0);
    grid->addWidget(TextLabel(parent, QStringLiteral("-")), row, 1);
    auto* edit = new TVXIntEdit(parent, owner);
    edit->setObjectName(name);
    edit->Reference = item;
    edit->SetIntType(type);
    edit->SetMinValue(0);
    edit->SetMaxValue(max);
    edit->setFixedWidth(48);
    grid->addWidget(edit, row, 2);
    grid->addWidget(TextLabel(parent, QStringLiteral("%")), row, 3);
    return edit;
}

QGridLayout* DeductionGrid(QWidget* panel) {
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    // Column 4 stays empty and takes the spare width, so the text, sign and edit columns do not
    // drift apart.
    grid->setColumnStretch(4, 1);
    // The panels of a tab line up their edits.
    grid->setColumnMinimumWidth(0, 700);
    return grid;
}

TVXPanel* MakePanel(QWidget* parent, TVXComponent* owner, const char* name) {
    auto* panel = new TVXPanel(parent, owner);
    panel->setObjectName(name);
    panel->BevelOuter = bvNone;
    return panel;
}

// The location of the land ("Near pozemek").
SelItem* NearItems() {
    // Static, so a pointer given to SetParams stays valid for the life of the program. The SEL_END
    // row ends the table.
    static SelItem rows[] = {
        {1,
         VXKeptText(
             "Pozemek je umístěn v zastavěné části obce nebo je vzdálen do 200 m od souvisle zastavěné "
             "části obce"),
         nullptr, SEL_NO_IMAGE},
        {0, VXKeptText("Pozemek je umístěn nad 200 m od souvisle zastavěné části obce"), nullptr,
         SEL_NO_IMAGE},
        {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
    };
    return rows;
}

// The library's tables are constant; a choice never frees what it did not make.
void GiveTable(TVXSelection* sender, const SelItem* table) {
    if (sender && table) sender->SetParams(const_cast<SelItem*>(table));
}

} // namespace

// An unset soil code shows as an empty cell.
QString BpejCodeText(uint32_t code) {
    return code == 0xFFFFFFFFu ? QString() : QString::number(code);
}

// Shows up to five significant digits and switches to exponent form for larger numbers. NaN gives
// an empty text. With decimals 2, 1234.567 becomes 1234.60 and 123456 becomes 1.2346E+05, with the
// locale's decimal sign and no group separators.
QString LandNumberText(double value, int decimals) {
    if (std::isnan(value)) return {};
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const double a = std::fabs(value);
    // Counts the digits before the decimal sign: 1234.5 has a log10 of about 3.09, floor 3, plus 1
    // gives 4. Below 1 the count is 0, which also keeps log10 away from zero.
    const int digits = a >= 1.0 ? static_cast<int>(std::floor(std::log10(a))) + 1 : 0;
    if (digits <= 5) {
        // Four leading digits leave room for one decimal, so 1234.567 is rounded to 1234.6 and
        // then printed with the full number of decimals. A count of 0 to 3 leaves room for at
        // least two.
        const int kept = std::clamp(5 - digits, 0, decimals);
        const double scale = std::pow(10.0, kept);
        const double rounded = std::round(value * scale) / scale;
        // Rounding can add a digit: 99999.6 becomes 100000, fails this test and goes on to the
        // exponent form as 1.0000E+05.
        if (std::fabs(rounded) < 100000.0) return locale.toString(rounded, 'f', decimals);
    }
    QString text = QString::asprintf("%.4E", value);
    // asprintf writes a point whatever the user's locale is, so the decimal sign has to be put in
    // afterwards.
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

// ---- construction

TFPozemkyFrame::TFPozemkyFrame(TVXComponent* owner, const TLandFrameSpec& spec)
    : TVXMainFrame(owner), spec_(spec) {
    setObjectName(QStringLiteral("FPozemky%1Frame").arg(spec.Member));
    // Bound first, so that the sub-frames made below find their records.
    Loaded();
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    VXPageControl1 = new TVXPageControl(this, this);
    VXPageControl1->setObjectName("VXPageControl1");
    top->addWidget(VXPageControl1);

    // Every tab but the description holds a scroll box whose sections stack from the top.
    int tabNo = 0;
    // Adds one scrolling tab and points stack at its layout, so the code after a call fills the
    // newest tab. The order of the calls is the order of the tabs, and tabNo numbers the boxes
    // from VXScrollBox1.
    auto addTab = [&](const char* caption, QVBoxLayout*& stack) {
        auto* box = new TVXScrollBox(this, VXPageControl1);
        box->setObjectName(QStringLiteral("VXScrollBox%1").arg(++tabNo));
        box->setWidgetResizable(true);
        VXPageControl1->AddPage(box, U(caption));
        QWidget* content = box->Content();
        stack = new QVBoxLayout(content);
        // Keeps the content at least as large as its sections need, so the box scrolls instead of
        // squeezing them.
        stack->setSizeConstraint(QLayout::SetMinimumSize);
        stack->setContentsMargins(4, 4, 4, 4);
        stack->setSpacing(2);
        return box;
    };
    auto content = [](QWidget* box) { return static_cast<TVXScrollBox*>(box)->Content(); };

    QVBoxLayout* stack = nullptr;
    QWidget* page = addTab("Zatřídění", stack);
    // Made just where the spec asks for it; SetUpKp therefore tests the pointer before using the
    // frame.
    if (spec.Kp) {
        FKPFrame1 = new TFKPFrame(this, content(page));
        FKPFrame1->setObjectName("FKPFrame1");
        stack->addWidget(FKPFrame1);
    }
    FVPodilFrame1 = new TFVPodilFrame(this, content(page));
    FVPodilFrame1->setObjectName("FVPodilFrame1");
    stack->addWidget(FVPodilFrame1);
    BuildClassification(content(page), stack);
    stack->addStretch(1);

    pageStav1_ = addTab("Stavební poz. I.", stack);
    stack->addWidget(Label(content(pageStav1_), this, U(spec.Stav1Heading), true));
    VXGrid2 = MakeGrid(content(pageStav1_), stack, "VXGrid2", "Stav1", kTyped, spec.Stav1Cols, &VXSelection1,
                       "VXSelection1");
    VXDynamicPanel2 = new TVXDynamicPanel(content(pageStav1_), this);
    VXDynamicPanel2->setObjectName("VXDynamicPanel2");
    stack->addWidget(VXDynamicPanel2);
    stack->addStretch(1);

    // Without this tab VXGrid4 and pageStav2_ stay null; the handler setup and Jump allow for
    // that.
    if (spec.Stav2Tab) {
        pageStav2_ = addTab("Stavební poz. II.", stack);
        stack->addWidget(Label(content(pageStav2_), this, U(spec.Stav2Heading), true));
        VXGrid4 = MakeGrid(content(pageStav2_), stack, "VXGrid4", "Stav2", kTyped, spec.Stav2Cols,
                           &VXSelection2, "VXSelection2");
        BuildStav2Deductions(content(pageStav2_), stack);
        stack->addStretch(1);
    }

    pageStav3_ = addTab("Ostatní st. poz.", stack);
    stack->addWidget(Label(content(pageStav3_), this, U("Ostatní stavební pozemky"), true));
    VXGrid3 = MakeGrid(content(pageStav3_), stack, "VXGrid3", "Stav3", kTyped, spec.Stav3Cols, &VXSelection3,
                       "VXSelection3");
    // An empty heading means no minimum price section; the pointer is dereferenced, so it must not
    // be null.
    if (*spec.MinCenaHeading) BuildMinCena(content(pageStav3_), stack);
    stack->addStretch(1);

    pageZem_ = addTab("Zemědělské poz.", stack);
    stack->addWidget(Label(content(pageZem_), this, U(spec.ZemHeading), true));
    VXGrid1 = MakeGrid(content(pageZem_), stack, "VXGrid1", "Zem", kZem, 12, nullptr, nullptr);
    BuildZemDeductions(content(pageZem_), stack);
    stack->addStretch(1);

    pageLes_ = addTab("Lesní poz.", stack);
    stack->addWidget(Label(content(pageLes_), this, U(spec.LesHeading), true));
    VXGrid15 = MakeGrid(content(pageLes_), stack, "VXGrid15", "Les", kLes, 12, nullptr, nullptr);
    VXDynamicPanel1 = new TVXDynamicPanel(content(pageLes_), this);
    VXDynamicPanel1->setObjectName("VXDynamicPanel1");
    stack->addWidget(VXDynamicPanel1);
    stack->addStretch(1);

    pageOstatni_ = addTab("Ostatní poz.", stack);
    stack->addWidget(Label(content(pageOstatni_), this, U("Jiné pozemky"), true));
    VXGrid5 = MakeGrid(content(pageOstatni_), stack, "VXGrid5", "Jine", kTyped, spec.JineCols, &VXSelection4,
                       "VXSelection4");
    stack->addSpacing(8);
    stack->addWidget(Label(content(pageOstatni_), this, U(spec.VodniHeading), true));
    VXGrid6 = MakeGrid(content(pageOstatni_), stack, "VXGrid6", "Vodni", kTyped, spec.VodniCols,
                       &VXSelection5, "VXSelection5");
    stack->addStretch(1);

    FTextEditorFrame1 = new TFTextEditorFrame(this, VXPageControl1);
    FTextEditorFrame1->setObjectName("FTextEditorFrame1");
    FTextEditorFrame1->VXRichText1->Reference = "Description";
    FTextEditorFrame1->VXRichText1->DataObjectType = dotExtra;
    FTextEditorFrame1->VXRichText1->OnGetContext = [this](TVXRichText* s, uint16_t& c) {
        FTextEditorFrame1VXRichText1GetContext(s, c);
    };
    VXPageControl1->AddPage(FTextEditorFrame1, U("Popis"));
    FTextEditorFrame1->FinishLoading();
    FTextEditorFrame1->show();

    // One control name per tab, in tab order. "VXGrid4" is inserted just when its tab exists,
    // otherwise the names behind it would belong to the wrong tabs.
    QStringList top5 = {"TKPFrame1->VXCheckBox1", "VXGrid2"};
    if (spec.Stav2Tab) top5 << "VXGrid4";
    top5 << "VXGrid3"
         << "VXGrid1"
         << "VXGrid15"
         << "VXGrid5"
         << "VXRichText1";
    VXPageControl1->SetTopControlsNames(top5);
    VXPageControl1->OnChange = [this](TVXPageControl* s) { VXPageControl1Change(s); };

    // The handlers of the grids and their type choices.
    auto typed = [this](TVXGrid* g, void (TFPozemkyFrame::*fill)(TVXGrid*, bool&),
                        void (TFPozemkyFrame::*enable)(TVXGrid*, int32_t, int32_t, uint8_t&),
                        void (TFPozemkyFrame::*changed)(TVXGrid*, int32_t, int32_t)) {
        // The member pointers are captured by value, since the parameters of typed are gone by the
        // time the grid calls a handler. A null changed means the grid needs no reaction, as for
        // VXGrid6.
        g->OnGetData = [this, fill](TVXGrid* s, bool& h) { (this->*fill)(s, h); };
        g->OnEnableCell = [this, enable](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
            (this->*enable)(s, c, r, st);
        };
        if (changed)
            g->OnDataChanged = [this, changed](TVXGrid* s, int32_t c, int32_t r) {
                (this->*changed)(s, c, r);
            };
    };
    typed(VXGrid2, &TFPozemkyFrame::VXGridS1GetData, &TFPozemkyFrame::VXGridS1a2EnableCell,
          &TFPozemkyFrame::VXGridS1a2DataChanged);
    if (VXGrid4)
        typed(VXGrid4, &TFPozemkyFrame::VXGridS2GetData, &TFPozemkyFrame::VXGridS1a2EnableCell,
              &TFPozemkyFrame::VXGridS1a2DataChanged);
    typed(VXGrid3, &TFPozemkyFrame::VXGridS3GetData, &TFPozemkyFrame::VXGrid3EnableCell,
          &TFPozemkyFrame::VXGridS3DataChanged);
    typed(VXGrid1, &TFPozemkyFrame::VXGrid1GetData, &TFPozemkyFrame::VXGrid1EnableCell,
          &TFPozemkyFrame::VXGrid1DataChanged);
    typed(VXGrid15, &TFPozemkyFrame::VXGrid15GetData, &TFPozemkyFrame::VXGrid15EnableCell,
          &TFPozemkyFrame::VXGrid15DataChanged);
    typed(VXGrid5, &TFPozemkyFrame::VXGridJineGetData, &TFPozemkyFrame::VXGrid5EnableCell,
          &TFPozemkyFrame::VXGrid5DataChanged);
    // With at most 12 columns VXGrid5EnableCell leaves through its first branch, so it serves a
    // water grid without deductions; the wider grid needs the wetland rule of VXGrid6EnableCell.
    typed(VXGrid6, &TFPozemkyFrame::VXGridVodniGetData,
          spec.VodniCols > 12 ? &TFPozemkyFrame::VXGrid6EnableCell : &TFPozemkyFrame::VXGrid5EnableCell,
          nullptr);
    VXSelection1->OnSetParams = [this](TVXSelection* s) { VXSelection1SetParams(s); };
    // VXSelection2 belongs to the grid of list II or to the minimum price section, and
    // VXSelection6 to the location row; a member without them has null here.
    if (VXSelection2) VXSelection2->OnSetParams = [this](TVXSelection* s) { VXSelection2SetParams(s); };
    VXSelection3->OnSetParams = [this](TVXSelection* s) { VXSelection3SetParams(s); };
    VXSelection4->OnSetParams = [this](TVXSelection* s) { VXSelection4SetParams(s); };
    VXSelection5->OnSetParams = [this](TVXSelection* s) { VXSelection5SetParams(s); };
    if (VXSelection6) VXSelection6->OnSetParams = [this](TVXSelection* s) { VXSelection6SetParams(s); };
}

// Must be called from the derived constructors: a virtual InitFrameParams called while the base is
// still being constructed would not reach the derived version. A frame whose owner is no form
// skips the set-up, and the values are loaded in both cases.
void TFPozemkyFrame::FinishFrame() {
    // The set-up first, then the controls report their stored values, as when the object window
    // fills a frame it has made.
    if (TVXComponent* owner = Owner(); owner && owner->Tag == TAG_VX_FORM)
        if (TVXForm* form = owner->AsForm()) InitFrameParams(form->FrameParam);
    TVXCustomFrame::FinishLoading();
}

void TFPozemkyFrame::SetUpKp(int32_t mode, int32_t limit) {
    if (FKPFrame1) FKPFrame1->InitFrameParams(mode, limit);
    // The ownership share takes no parameters.
    FVPodilFrame1->InitFrameParams(0xFF);
}

TVXGrid* TFPozemkyFrame::MakeGrid(QWidget* content, QVBoxLayout* stack, const char* name, const char* list,
                                  int kind, int32_t cols, TVXSelection** typeChoice, const char* typeName) {
    // typeChoice receives the type editor of a kTyped grid and must not be null for that kind; the
    // land grids pass null. list is both the record list the grid edits and the key by which later
    // code tells the grids apart.
    auto* grid = new TVXGrid(content, this);
    grid->setObjectName(name);
    grid->Reference = list;
    grid->ReferenceType = rtSeqEditor;
    grid->DefaultRowHeight = kRowHeight;
    grid->SetColCount(cols);
    if (kind != kTyped) grid->SkipOrder = soFirstManual;
    const int32_t* widths = kind == kTyped ? kTypedWidths : kLandWidths;
    int32_t total = 0;
    for (int32_t c = 0; c < cols; ++c) {
        grid->SetColWidth(c, widths[c]);
        total += widths[c];
    }
    grid->setFrameShape(QFrame::NoFrame);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both scroll bars are off, so the grid has to be as large as its content: 12 typed columns
    // add up to 736 and give 740. The height starts at one row and FitGrid follows the number of
    // lines.
    grid->setFixedWidth(total + 4);
    grid->setFixedHeight(kRowHeight + 4);
    stack->addWidget(grid);

    // The hidden patterns through which the grid edits its value cells.
    const QString prefix = QString::fromLatin1(name);
    // Label columns are marked "*" with their text, so that a line the grid adds has its labels.
    const bool built =
        QLatin1String(list) == QLatin1String("Stav1") || QLatin1String(list) == QLatin1String("Stav2");
    QStringList columns;
    for (int32_t c = 0; c < cols; ++c) {
        // Columns from 12 on have no entry in TypedLabel: 12 and 14 hold the built-up area's label
        // and unit for "Stav1" and "Stav2", the deduction's for the other lists. In a 13-column
        // grid the check box pattern later takes over the entry of column 12.
        const char* label = kind != kTyped ? LandLabel(c, kind == kLes)
                            : c < 12       ? TypedLabel(c)
                            : c == 12      ? (built ? "Zastavěnost:" : "Srážka:")
                            : c == 14      ? (built ? "m2" : "%")
                                           : nullptr;
        columns << (label ? QLatin1Char('*') + U(label) : QString());
    }
    auto pattern = [&](QWidget* w, TVXWinControl* control, int32_t col, const QString& ref,
                       const QString& id) {
        // The object name and the column's entry must be the same id, because the grid is given
        // just the names through ColControls. The control starts hidden and is two pixels narrower
        // than its column.
        w->setObjectName(id);
        control->Reference = ref;
        control->ControlFunction = cfGridPattern;
        w->setFixedWidth(widths[col] - 2);
        w->hide();
        columns[col] = id;
    };
    auto text = [&](int32_t col, const char* ref) {
        auto* e = new TVXStringEdit(content, this);
        // Spaces are dropped for the object name while the reference keeps them: a "Jedn cena" in
        // VXGrid2 gives "VXGrid2Jedncena".
        pattern(e, e, col, QString::fromLatin1(ref), prefix + QString::fromLatin1(ref).remove(' '));
    };
    auto number = [&](int32_t col, const char* ref, bool decimals = true) {
        auto* e = new TVXDoubleEdit(content, this);
        if (decimals) e->SetDecimalPlaces(2);
        e->allowedNaN = true;
        // The plot's area and its unit price price the land: neither can be negative.
        const QString field =
            QLatin1String(ref) == QLatin1String("Rozloha") ? U("Výměra") : U("Jednotková cena");
        if (QLatin1String(ref) != QLatin1String("Zastavenost")) VXRefuseNegative(e, field);
        pattern(e, e, col, QString::fromLatin1(ref), prefix + QString::fromLatin1(ref).remove(' '));
    };
    if (kind == kTyped) {
        auto* choice = new TVXSelection(content, this);
        // The cell's editor keeps the column's width instead of growing over the next label.
        choice->AutoWidth = false;
        pattern(choice, choice, 1, QStringLiteral("Typ"), QString::fromLatin1(typeName));
        *typeChoice = choice;
        text(3, "Jmeno");
        text(5, "Parcela");
        number(7, "Rozloha");
        number(10, "Jedn cena");
        // Fifteen or more columns bring a value in column 13: an area for the built-up lists,
        // otherwise a whole percentage from 0 to 50. FillTyped must choose between "Zastavenost"
        // and "Srazka" by the same test.
        if (cols >= 15 && built) {
            number(13, "Zastavenost");
        } else if (cols >= 15) {
            auto* e = new TVXIntEdit(content, this);
            e->SetIntType(itByte);
            e->SetMinValue(0);
            e->SetMaxValue(50);
            e->allowedNaN = true;
            pattern(e, e, 13, QStringLiteral("Srazka"), prefix + QStringLiteral("Srazka"));
        }
        // The check box is the last column: index 15 of 16 or 12 of 13; other column counts have
        // none. FillTyped repeats this rule and both must change together.
        const int32_t minCol = cols == 16 ? 15 : cols == 13 ? 12 : -1;
        if (minCol >= 0) {
            auto* box = new TVXCheckBox(content, this);
            box->setText(U(minCol == 15 ? "skutečná zast." : spec_.Stav3MinCaption));
            const QString id = minCol == 12 && spec_.Stav3MinName ? QString::fromLatin1(spec_.Stav3MinName)
                                                                  : prefix + QStringLiteral("Min");
            pattern(box, box, minCol, QStringLiteral("Min"), id);
            // The column takes the whole caption of its check box.
            const int32_t need = box->sizeHint().width() + 4;
            // If the caption needs 130 and the column has 100, the column becomes 130, the box 128
            // and the whole grid 30 wider; without the last step the fixed grid width would cut
            // the column off.
            if (need > widths[minCol]) {
                grid->SetColWidth(minCol, need);
                box->setFixedWidth(need - 2);
                total += need - widths[minCol];
                grid->setFixedWidth(total + 4);
            }
        }
    } else {
        text(1, "Jmeno");
        text(3, "Parcela");
        // Forest areas have two decimals; farm areas have them where the spec says so.
        number(5, "Rozloha", kind != kZem || spec_.ZemAreaDecimals);
        if (kind == kZem) {
            auto* e = new TVXIntEdit(content, this);
            // A 32-bit number, whose value 0xFFFFFFFF BpejCodeText shows as empty; the editor
            // works with five fixed digits.
            e->SetIntType(itDWord);
            e->allowedNaN = true;
            e->FixedDigits = 5;
            pattern(e, e, 8, QStringLiteral("Kod BPEJ"), prefix + QStringLiteral("KodBPEJ"));
        } else {
            text(8, "Kod SLT");
        }
        number(10, "Jedn cena");
    }
    // Handed over last, because the patterns above have been replacing entries of columns by their
    // ids.
    grid->ColControls = columns;
    // The grid asks before it adds the line: the height takes it in already.
    grid->OnInsertLine = [this, grid](TVXGrid*, TVXDataObject*, TVXDataObject*&) { FitGrid(grid, 1); };
    grid->OnDeleteLine = [this, grid](TVXGrid*, TVXDataObject*, int32_t) { FitGrid(grid); };
    return grid;
}

void TFPozemkyFrame::BuildClassification(QWidget* content, QVBoxLayout* stack) {
    if (spec_.Location) {
        TVXPanel* row = MakePanel(content, this, "VXPanelPoloha");
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(8, 4, 8, 4);
        line->addWidget(Label(row, this, U("Poloha pozemku:")));
        VXSelection6 = new TVXSelection(row, this);
        VXSelection6->setObjectName("VXSelection6");
        VXSelection6->Reference = "Near pozemek";
        VXSelection6->AutoWidth = false;
        VXSelection6->setFixedWidth(620);
        line->addWidget(VXSelection6);
        line->addStretch(1);
        stack->addWidget(row);
    }
    TVXPanel* panel = MakePanel(content, this, "VXPanelZatrideni");
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    constexpr int kMemoWidth = 620;
    // Row i of the spec gives a memo and a button; both vectors are filled in the same order, so
    // equal indexes belong together in them.
    for (int32_t i = 0; i < spec_.RowCount; ++i) {
        const TLandClassRow& r = spec_.Rows[i];
        auto* memo = new TVXMemo(panel, this);
        memo->setObjectName(QStringLiteral("VXMemo%1").arg(i + 1));
        // The memo breaks no lines itself: the text is broken to its width here.
        const QStringList lines = WrapLines(U(r.Text), QFontMetrics(memo->font()), kMemoWidth - 10);
        memo->SetLines(lines);
        // The height follows the wrapped lines: three lines of 15 pixels give 3 * 15 + 6 = 51.
        memo->setFixedSize(kMemoWidth,
                           static_cast<int>(lines.size()) * QFontMetrics(memo->font()).height() + 6);
        grid->addWidget(memo, i, 0);
        auto* button = new TVXButton(panel, this);
        button->setObjectName(QStringLiteral("VXButton%1").arg(i + 1));
        button->setText(U(r.Button));
        button->setMinimumWidth(170);
        // Copied for the handler, since r is a reference that ends with this pass of the loop.
        const TLandJump jump = r.Jump;
        button->OnClick = [this, jump](TVXButton*) { Jump(jump); };
        grid->addWidget(button, i, 1, Qt::AlignTop);
        ClassMemos.push_back(memo);
        ClassButtons.push_back(button);
    }
    grid->setColumnStretch(2, 1);
    stack->addWidget(panel);
}

// Elements 0 to 3 are percentages with a maximum and 8 to 13 are yes/no boxes; the element is the
// index used in "Stav2 srazky", so renumbering a row would bind it to another stored value. The
// zeros in heading rows are not used as an element.
std::vector<TLandDeduction> LandStav2Rows() {
    return {
        {kDeductEdit, 0, "Přístup po nezpevněné komunikaci: až do -7%", 7},
        {kDeductEdit, 1,
         "Není možnost napojení na rozvod elektřiny nebo vzdálenost ke zdroji je více než 200m: až do -5%",
         5},
        {kDeductEdit, 2,
         "Nepříznivé účinky okolí (škodlivé exhalace, hluk, otřesy, prach, radon aj.): až do -4%", 4},
        {kDeductEdit, 3,
         "Svažitý pozemek přez 15% v převažující části pozemku orientovaný na SV, S, SZ: až do -3%", 3},
        {kDeductHeading, 0, "Ztížené základové podmínky:", 0},
        {kDeductBox, 8, "Svažitost terénu přez 15% v převažující části pozemku:", 0},
        {kDeductBox, 9, "Hladina spodní vody méně než 1 m pod úrovní výchozího terénu:", 0},
        {kDeductHeading, 0, "Omezení užívání pozemku:", 0},
        {kDeductBox, 10, "Ochranné pásmo:", 0},
        {kDeductBox, 11, "Chráněnná krajinná oblast:", 0},
        {kDeductBox, 12, "Stavba pod povrchem pozemku:", 0},
        {kDeductBox, 13, "Národní park:", 0},
    };
}

// The default rows of farm land, used when the spec brings none. Elements 0 to 5 index "Zem
// srazky", and the last number is the largest percentage the edit accepts, the same as in the
// caption.
std::vector<TLandDeduction> LandZemRows() {
    return {
        {kDeductEdit, 0,
         "zvýšenou balvanitostí (např 6 a více výčnělků mateční horniny nad povrch pozemku\nna 1 ha z. p.) "
         "nebo jinými pevnými překážkami (např. šachet kanalizačních sběračů\napod.): až do -15%",
         15},
        {kDeductEdit, 1,
         "zvýšeným výskytem stožárů elektrovodných zařízení\n(6 a více sloupů nebo stožárů na 1 ha z. p.): "
         "až "
         "do -25%",
         25},
        {kDeductEdit, 2, "potřebou odvodnění: až do -35%", 35},
        {kDeductEdit, 3,
         "lokalizací ve zvláště chráněných územích se zvýšenou ochranou životního\nprostředí: až do -30%",
         30},
        {kDeductEdit, 4, "vlivem imisního zatížení při středním znečištění: až do -15%", 15},
        {kDeductEdit, 5, "vlivem imisního zatížení při silném znečištění: až do -20%", 20},
    };
}

void TFPozemkyFrame::BuildStav2Deductions(QWidget* content, QVBoxLayout* stack) {
    // Rows in the spec replace the whole default set, including the extra panels below.
    if (!spec_.Stav2Rows.empty()) {
        BuildDeductionRows(content, stack, spec_.Stav2Rows);
        return;
    }
    // From 540/2002 the building ban and the chalet settlements stand in panels of their own.
    std::vector<TLandDeduction> rows = LandStav2Rows();
    // Adds elements 6, 14, 4 and 5, which the common rows leave free. The two kDeductPanel entries
    // start new panels, so with the one opened at the start there are three.
    rows.insert(
        rows.end(),
        {
            {kDeductPanel, 0, nullptr, 0},
            {kDeductEdit, 6, "Stavební uzávěra: až do -5%", 5},
            {kDeductPanel, 0, nullptr, 0},
            {kDeductBox, 14, "Vzdálenost k zastávce veřejné dopravy je více než 2.5 km:", 0},
            {kDeductEdit, 4,
             "Pozemek zastavěný i příslušející k rekreační chatě v osadě, kromě zahrádkářských\nosad: až "
             "do - 15 %",
             15},
            {kDeductEdit, 5,
             "Pozemek zastavěný i příslušející k rekreační chatě s výměrou menší než 400 m2 v\nosadě, "
             "kromě: zahrádkářských osad: až do -10%",
             10},
        });
    // Appended last, so it falls into the third panel, below element 5.
    if (spec_.Stav2Element7)
        rows.push_back(
            {kDeductEdit, 7,
             "Pozemek zastavěný i příslušející k zahrádkářské chatě v osadě, kromě chatových\nosad: až "
             "do -35 %",
             35});
    BuildDeductionRows(content, stack, rows);
}

void TFPozemkyFrame::BuildDeductionRows(QWidget* content, QVBoxLayout* stack,
                                        const std::vector<TLandDeduction>& rows) {
    // Indexed by element 0 to 14, not by row. A position stays null where the element has the
    // other kind of control or no row, and at() throws on an element beyond the range.
    Stav2SrazkyEdits.assign(15, nullptr);
    Stav2SrazkyBoxes.assign(15, nullptr);
    int panels = 0;
    TVXPanel* p = nullptr;
    QGridLayout* g = nullptr;
    int r = 0;
    // Starts a new panel and sets p, g and r for the rows that follow; the call before the loop
    // makes sure a row has a panel even if the list does not start with kDeductPanel.
    auto next = [&] {
        p = MakePanel(content, this, QStringLiteral("VXPanelSrazky%1").arg(++panels).toLatin1().constData());
        g = DeductionGrid(p);
        r = 0;
        stack->addWidget(p);
    };
    next();
    for (const TLandDeduction& d : rows) {
        // The part after # selects an element: 8 gives "Stav2 srazky.#8".
        const QString item = QStringLiteral("Stav2 srazky.#%1").arg(d.Element);
        const QString name = QStringLiteral("Stav2Srazka%1").arg(d.Element);
        switch (d.Kind) {
        case kDeductPanel:
            next();
            break;
        case kDeductHeading:
            g->addWidget(Label(p, this, U(d.Text), true), r++, 0);
            break;
        case kDeductEdit:
            Stav2SrazkyEdits.at(d.Element) = DeductionRow(g, r++, p, this, d.Text, item, itWord, d.Max, name);
            break;
        case kDeductBox: {
            auto* b = new TVXCheckBox(p, this);
            b->setObjectName(name);
            b->Reference = item;
            b->IntType = TVXCheckBox::itWord;
            g->addWidget(TextLabel(p, U(d.Text)), r, 0);
            g->addWidget(b, r++, 2, Qt::AlignCenter);
            Stav2SrazkyBoxes.at(d.Element) = b;
            break;
        }
        }
    }
}

void TFPozemkyFrame::BuildZemDeductions(QWidget* content, QVBoxLayout* stack) {
    TVXPanel* p = MakePanel(content, this, "VXPanelZemSrazky");
    auto* lines = new QVBoxLayout(p);
    lines->setContentsMargins(8, 4, 8, 4);
    lines->setSpacing(2);
    lines->addWidget(Label(p, this, U(spec_.ZemDistance)));
    VXGroupBox1 = new TVXGroupBox(p, this);
    VXGroupBox1->setObjectName("VXGroupBox1");
    VXGroupBox1->Reference = "Zem srazky B2";
    VXGroupBox1->IntType = TVXGroupBox::itByte;
    // Lets the user clear the choice again, for land with none of the four distances.
    VXGroupBox1->AllowUncheck = true;
    auto* options = new QHBoxLayout(VXGroupBox1);
    const char* const captions[4] = {"2 - 3 km:", "3 - 4 km:", "4 - 5 km:", "nad 5 km:"};
    for (int k = 0; k < 4; ++k) {
        auto* b = new TVXRadioButton(VXGroupBox1, this);
        b->setObjectName(QStringLiteral("VXRadioButton%1").arg(k + 1));
        // Indexes run from 1 to 4, which leaves 0 unused by the buttons.
        b->Index = k + 1;
        b->SetText(U(captions[k]));
        options->addWidget(b);
    }
    options->addStretch(1);
    lines->addWidget(VXGroupBox1);
    lines->addWidget(Label(p, this, U("Pozemky, jejichž zemědělské využití je prokazatelně sníženo:"), true));
    auto* rows = new TVXPanel(p, this);
    rows->setObjectName("VXPanelZemRows");
    rows->BevelOuter = bvNone;
    QGridLayout* g = DeductionGrid(rows);
    g->setContentsMargins(0, 0, 0, 0);
    const std::vector<TLandDeduction> zem = spec_.ZemRows.empty() ? LandZemRows() : spec_.ZemRows;
    // Unlike the list II vectors, ZemSrazky is filled in row order: position i is row i, whatever
    // its element.
    for (int i = 0; i < static_cast<int>(zem.size()); ++i)
        ZemSrazky.push_back(DeductionRow(g, i, rows, this, zem[i].Text,
                                         QStringLiteral("Zem srazky.#%1").arg(zem[i].Element), itByte,
                                         zem[i].Max, QStringLiteral("ZemSrazka%1").arg(zem[i].Element)));
    lines->addWidget(rows);
    stack->addWidget(p);
}

void TFPozemkyFrame::BuildMinCena(QWidget* content, QVBoxLayout* stack) {
    TVXPanel* p = MakePanel(content, this, "VXPanelMinCena");
    auto* lines = new QVBoxLayout(p);
    lines->setContentsMargins(8, 8, 8, 4);
    lines->setSpacing(4);
    lines->addWidget(Label(p, this, U(spec_.MinCenaHeading), true));
    auto* row = new QHBoxLayout();
    row->addWidget(Label(p, this, U("Způsob využití pozemku:")));
    // Uses the member that otherwise belongs to the grid of list II; the spec that sets a heading
    // for this section switches that tab off. VXSelection2SetParams decides by Stav2Tab which
    // table to give.
    VXSelection2 = new TVXSelection(p, this);
    VXSelection2->setObjectName("VXSelection2");
    VXSelection2->Reference = "Druh min cena";
    VXSelection2->AutoWidth = false;
    VXSelection2->setFixedWidth(300);
    row->addWidget(VXSelection2);
    row->addStretch(1);
    lines->addLayout(row);
    lines->addWidget(
        Label(p, this, U("Srážky pro pozemek oceňovaný podle odstavce 7 (pozemní komunikace):"), true));
    stack->addWidget(p);
    // Member 8 has check boxes with fixed percentages instead of the two edits made below.
    if (spec_.Member == 8) {
        BuildRoadLand8(content, stack);
        return;
    }
    TVXPanel* q = MakePanel(content, this, "VXPanelStav3Srazky");
    QGridLayout* g = DeductionGrid(q);
    VXIntEdit1 = DeductionRow(g, 0, q, this, "S polohou mimo sídelní část obce\nsrážka až do - 30 %",
                              QStringLiteral("Stav3 srazka 1"), itWord, 30, QStringLiteral("VXIntEdit1"));
    g->addItem(new QSpacerItem(1, 10), 1, 0);
    VXIntEdit2 = DeductionRow(
        g, 2, q, this,
        "S polohou mimo zastavěné území obce a zastavitelnou plochu obce obce\nsrážka až do - 25 %",
        QStringLiteral("Stav3 srazka 2"), itWord, 25, QStringLiteral("VXIntEdit2"));
    stack->addWidget(q);
}

void TFPozemkyFrame::BuildRoadLand8(QWidget* content, QVBoxLayout* stack) {
    // Each line of the text; a check box stands beside the last line of its group or block.
    struct Line {
        const char* text;
        bool indented;
        int box; // element of "Stav3 srazky", -1 none
        const char* percent;
    };
    // The town lists are shared by the three uses of groups; each constant is one display line,
    // because the rows are laid out line by line.
    const char* const b1 = "- v Brně, Českých Budějovicích, Františkových Lázních, Hradci Králové, Jihlavě,";
    const char* const b2 = "Karlových Varech, Liberci, Mariánských Lázních, Olomouci, Opavě, Ostravě,";
    const char* const b3 = "Pardubicích, Plzni, Ústí nad Labem a Zlíně";
    const char* const c1 = "- v Českém Krumlově, Děčíně, Frýdku-Místku, Havířově, Chomutově, Jáchymově,";
    const char* const c2 = "Karviné, Kladně, Luhačovicích,  Mladé Boleslavi, Mostě, Poděbradech, Přerově,";
    const char* const c3 = "Teplicích a ve vyjmenovaných městech";
    std::vector<Line> text;
    // The four numbers are the elements for the capital, the first and second town group and the
    // remaining municipalities, followed by their percentages. groups(6, 7, 8, 9, ...) puts box 7
    // beside the third line of the first town list; -1 leaves a line without a box.
    auto groups = [&](int a, int b, int c, int d, const char* pa, const char* pb, const char* pc,
                      const char* pd) {
        text.push_back({"- v hlavním městě Praze", true, a, pa});
        text.push_back({b1, true, -1, nullptr});
        text.push_back({b2, true, -1, nullptr});
        text.push_back({b3, true, b, pb});
        text.push_back({c1, true, -1, nullptr});
        text.push_back({c2, true, -1, nullptr});
        text.push_back({c3, true, c, pc});
        text.push_back({"- v ostatních obcích", true, d, pd});
    };
    text.push_back({"3.1. pozemek oceňovaný podle odstavce 7 (pozemní komunikace) v zastavěném území", false,
                    -1, nullptr});
    text.push_back(
        {"katastrálního území (dále jen k.ú.) mimo sídelní část obce (v případě měst", true, -1, nullptr});
    text.push_back({"vyjmenovaných v příloze č. 39 jejich oblast č. 1, s výjimkou Ostravy, kde jde o k.ú.",
                    true, -1, nullptr});
    text.push_back({"Moravská Ostrava), ale stavebně a dopravně na ni navazující (pozn.: s centrální,", true,
                    -1, nullptr});
    text.push_back({"historickou částí obce katastrální území stavebně srostlá - sousední, popř. i další)",
                    true, -1, nullptr});
    groups(0, 1, 2, -1, "- 15%", "- 10%", "-   5%", nullptr);
    text.push_back({"3.2. pozemek oceňovaný podle odstavce 7 (pozemní komunikace)  v zastavěném území", false,
                    -1, nullptr});
    text.push_back(
        {"katastrálního území mimo sídelní část obce, avšak stavebně a dopravně na ni", true, -1, nullptr});
    text.push_back({"nenavazující (s prolukou vzdušnou čarou 200 m a více)", true, -1, nullptr});
    groups(3, 4, 5, -1, "- 20%", "- 10%", "-   5%", nullptr);
    text.push_back({"3.3. pozemek oceňovaný podle odstavce 7 (pozemní komunikace) v nezastavěném území",
                    false, -1, nullptr});
    text.push_back({"obce", true, -1, nullptr});
    groups(6, 7, 8, 9, "- 25%", "- 15%", "- 10%", "-   5%");
    text.push_back({"3.4. pozemek oceňovaný podle odstavce 7 (pozemní komunikace) se zpevněným, avšak", false,
                    -1, nullptr});
    text.push_back({"prašným povrchem", true, 10, "- 25%"});
    text.push_back({"3.5. pozemek oceňovaný podle odstavce 7 (pozemní komunikace) s nezpevněným, prašným",
                    false, -1, nullptr});
    text.push_back({"povrchem", true, 11, "- 55%"});

    TVXPanel* p = MakePanel(content, this, "VXPanelStav3Srazky");
    auto* g = new QGridLayout(p);
    g->setContentsMargins(8, 2, 8, 4);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(0);
    // The blocks use elements 0 to 2, 3 to 5, 6 to 9, 10 and 11, once each, so the twelve
    // positions are all filled.
    Stav3SrazkyBoxes.assign(12, nullptr);
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        const Line& l = text[i];
        QLabel* label = TextLabel(p, U(l.text));
        label->setContentsMargins(l.indented ? 16 : 0, 0, 0, 0);
        g->addWidget(label, i, 0);
        // Leaves before percent is read, which is null on these lines.
        if (l.box < 0) continue;
        g->addWidget(TextLabel(p, U(l.percent)), i, 1);
        auto* box = new TVXCheckBox(p, this);
        box->setObjectName(QStringLiteral("Stav3Srazka%1").arg(l.box));
        box->Reference = QStringLiteral("Stav3 srazky.#%1").arg(l.box);
        box->IntType = TVXCheckBox::itBool;
        g->addWidget(box, i, 2);
        Stav3SrazkyBoxes[l.box] = box;
    }
    g->setColumnStretch(3, 1);
    stack->addWidget(p);
}

// ---- the decree, the pages and the jump buttons

VyhlaskaCode TFPozemkyFrame::FrameVyhlaska() const {
    // Asked for at each call and not stored, so tables and prices follow a decree that changes
    // while the frame exists.
    return LandRulesVyhlaska(GetControlVyhlaska(this));
}

QWidget* TFPozemkyFrame::JumpPage(TLandJump jump) const {
    switch (jump) {
    case kJumpStav1:
        return pageStav1_;
    case kJumpStav2:
        return pageStav2_;
    case kJumpStav3:
        return pageStav3_;
    case kJumpZem:
        return pageZem_;
    case kJumpLes:
        return pageLes_;
    case kJumpOstatni:
        return pageOstatni_;
    }
    return nullptr;
}

void TFPozemkyFrame::Jump(TLandJump jump) {
    QWidget* page = JumpPage(jump);
    if (!page) return;
    VXPageControl1->setCurrentWidget(page);
    // The page control reports no change for a page set here: the sheet is built now, so that the
    // valuer finds the deductions on the tab the button opened.
    FillSheet(page);
    // Indexed by the jump itself, so the order must follow the values of TLandJump. The "Ostatní
    // poz." tab has two grids and the focus goes to the first.
    TVXGrid* const grids[6] = {VXGrid2, VXGrid4, VXGrid3, VXGrid1, VXGrid15, VXGrid5};
    if (TVXGrid* g = grids[jump]) g->setFocus(Qt::OtherFocusReason);
}

void TFPozemkyFrame::Stav1Click() {
    Jump(kJumpStav1);
}
void TFPozemkyFrame::Stav2Click() {
    Jump(kJumpStav2);
}
void TFPozemkyFrame::Stav3Click() {
    Jump(kJumpStav3);
}
void TFPozemkyFrame::ZemClick() {
    Jump(kJumpZem);
}
void TFPozemkyFrame::LesClick() {
    Jump(kJumpLes);
}
void TFPozemkyFrame::OstatniClick() {
    Jump(kJumpOstatni);
}

// Serves the forest tab and the first building land tab; other pages have no dynamic panel and
// return at once. The test IsEmpty keeps later visits from filling the panel again.
void TFPozemkyFrame::FillSheet(QWidget* page) {
    // Each sheet is built once, for the decree of that moment.
    TVXDynamicPanel* panel = page == pageLes_     ? VXDynamicPanel1
                             : page == pageStav1_ ? VXDynamicPanel2
                                                  : nullptr;
    if (!panel || !panel->IsEmpty()) return;
    panel->Fill(page == pageLes_ ? GetLesSrazkyDef(FrameVyhlaska())
                                 : GetStavPozemkySrazkyDef(FrameVyhlaska()));
    // The panel places its rows itself: the tab's layout gives it their extent.
    const QRect rows = panel->childrenRect();
    // Without a minimum size the tab's layout could leave rows out of reach; a small margin is
    // kept at the right and bottom.
    panel->setMinimumSize(rows.right() + 8, rows.bottom() + 8);
}

void TFPozemkyFrame::VXPageControl1Change(TVXPageControl* sender) {
    if (sender) FillSheet(sender->currentWidget());
}

void TFPozemkyFrame::FTextEditorFrame1VXRichText1GetContext(TVXRichText*, uint16_t& context) {
    context = kLandContext;
}

// ---- filling the grids

TVXDataObject* TFPozemkyFrame::Entry(TVXGrid* grid, int32_t row) {
    // Returns null for the blank last line, whose row equals the list's count, for a negative row
    // and when no record can be bound, so callers must test the result. The list is found by the
    // grid's Reference.
    if (!grid || row < 0) return nullptr;
    if (!DataObject) Bind(false);
    if (!DataObject) return nullptr;
    TVXList* list = DataObject->GetList(grid->Reference.toLatin1().constData());
    if (row >= ListCount(list)) return nullptr;
    return ListRecord(list, static_cast<uint16_t>(row));
}

void TFPozemkyFrame::FitGrid(TVXGrid* grid, int32_t adding) {
    // Three rows with one being added give (3 + 1) * 20 + 4 = 84. An empty grid still gets the
    // height of one row.
    grid->setFixedHeight((std::max<int32_t>(grid->RowCount(), 1) + adding) * grid->DefaultRowHeight + 4);
}

void TFPozemkyFrame::FillTyped(TVXGrid* grid, const SelItem* table, bool& handled) {
    handled = true;
    if (!grid) return;
    if (!DataObject) Bind(false);
    TVXList* list = DataObject ? DataObject->GetList(grid->Reference.toLatin1().constData()) : nullptr;
    const int32_t n = ListCount(list);
    const int32_t cols = grid->ColCount();
    const bool built = grid->Reference == QLatin1String("Stav1") || grid->Reference == QLatin1String("Stav2");
    // One line more than there are records: two plots give three rows, and the third is the blank
    // line for a new plot. FitGrid comes after this call because it reads RowCount.
    grid->SetRowCount(n + 1);
    FitGrid(grid);
    for (int32_t r = 0; r <= n; ++r) {
        TVXDataObject* item = r < n ? ListRecord(list, static_cast<uint16_t>(r)) : nullptr;
        for (int32_t c = 0; c < 12; ++c)
            if (const char* label = TypedLabel(c)) grid->SetCell(c, r, U(label));
        if (cols >= 15) {
            grid->SetCell(12, r, U(built ? "Zastavěnost:" : "Srážka:"));
            grid->SetCell(14, r, U(built ? "m2" : "%"));
        }
        const int32_t minCol = cols == 16 ? 15 : cols == 13 ? 12 : -1;
        // The cells are cleared explicitly, so that nothing is left in this line from a plot that
        // stood there before a deletion.
        if (!item) {
            for (int32_t c : {1, 3, 5, 7, 10})
                grid->SetCell(c, r, QString());
            if (cols >= 15) grid->SetCell(13, r, QString());
            if (minCol >= 0) grid->SetCell(minCol, r, QStringLiteral("0"));
            continue;
        }
        // The record stores the number of the type; the table of the current decree turns it into
        // the short text.
        grid->SetCell(1, r, VXToQString(TypShortText(table, item->GetByte("Typ"))));
        grid->SetCell(3, r, VXToQString(item->GetString("Jmeno")));
        grid->SetCell(5, r, VXToQString(item->GetString("Parcela")));
        grid->SetCell(7, r, LandNumberText(item->GetDouble("Rozloha")));
        grid->SetCell(10, r, LandNumberText(item->GetDouble("Jedn cena")));
        if (cols >= 15) {
            if (built) {
                grid->SetCell(13, r, LandNumberText(item->GetDouble("Zastavenost")));
            } else {
                // 255 stands for a deduction not given and shows as an empty cell, while 0 is
                // shown as a number.
                const uint8_t srazka = item->GetByte("Srazka");
                grid->SetCell(13, r, srazka == 255 ? QString() : QString::number(srazka));
            }
        }
        if (minCol >= 0)
            grid->SetCell(minCol, r, item->GetBool("Min") ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void TFPozemkyFrame::VXGridS1GetData(TVXGrid* sender, bool& handled) {
    FillTyped(sender, Stav1TypItems(FrameVyhlaska()), handled);
}
void TFPozemkyFrame::VXGridS2GetData(TVXGrid* sender, bool& handled) {
    FillTyped(sender, Stav2TypItems(FrameVyhlaska()), handled);
}
void TFPozemkyFrame::VXGridS3GetData(TVXGrid* sender, bool& handled) {
    FillTyped(sender, Stav3TypItems(FrameVyhlaska()), handled);
}
void TFPozemkyFrame::VXGridJineGetData(TVXGrid* sender, bool& handled) {
    FillTyped(sender, JineTypItems(FrameVyhlaska()), handled);
}
void TFPozemkyFrame::VXGridVodniGetData(TVXGrid* sender, bool& handled) {
    FillTyped(sender, VodniTypItems(FrameVyhlaska()), handled);
}

// The plain lists of farm and forest land differ only in their code column.
void TFPozemkyFrame::FillLand(TVXGrid* grid, const char* listName, bool forest,
                              QString (*code)(TVXDataObject*), bool& handled) {
    // code is a plain function pointer, so the callers pass lambdas without captures; it is called
    // for real records, not for the blank line.
    handled = true;
    if (!DataObject) Bind(false);
    TVXList* list = DataObject ? DataObject->GetList(listName) : nullptr;
    const int32_t n = ListCount(list);
    grid->SetRowCount(n + 1);
    FitGrid(grid);
    for (int32_t r = 0; r <= n; ++r) {
        TVXDataObject* item = r < n ? ListRecord(list, static_cast<uint16_t>(r)) : nullptr;
        for (int32_t c = 0; c < 12; ++c)
            if (const char* label = LandLabel(c, forest)) grid->SetCell(c, r, U(label));
        if (!item) {
            for (int32_t c : {1, 3, 5, 8, 10})
                grid->SetCell(c, r, QString());
            continue;
        }
        grid->SetCell(1, r, VXToQString(item->GetString("Jmeno")));
        grid->SetCell(3, r, VXToQString(item->GetString("Parcela")));
        grid->SetCell(5, r, LandNumberText(item->GetDouble("Rozloha")));
        grid->SetCell(8, r, code(item));
        grid->SetCell(10, r, LandNumberText(item->GetDouble("Jedn cena")));
    }
}

void TFPozemkyFrame::VXGrid1GetData(TVXGrid*, bool& handled) {
    FillLand(
        VXGrid1, "Zem", false, [](TVXDataObject* item) { return BpejCodeText(item->GetDword("Kod BPEJ")); },
        handled);
}

void TFPozemkyFrame::VXGrid15GetData(TVXGrid*, bool& handled) {
    FillLand(
        VXGrid15, "Les", true, [](TVXDataObject* item) { return VXToQString(item->GetString("Kod SLT")); },
        handled);
}

// ---- cell states: 0 open, 1 closed, 2 blank

void TFPozemkyFrame::VXGridS1a2EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state) {
    // The columns behind 11 concern type 1 and are blank for other types and for the line without
    // a record. For type 1 the label and unit are closed, the area and the check box open.
    if (col < 12) {
        state = IsTypedOpen(col) ? 0 : 1;
        return;
    }
    TVXDataObject* item = Entry(sender, row);
    if (!item || item->GetByte("Typ") != 1) {
        state = 2;
        return;
    }
    state = col == 12 || col == 14 ? 1 : 0;
}

void TFPozemkyFrame::VXGrid3EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state) {
    TVXDataObject* item = Entry(sender, row);
    // The 0 for a missing record is also a real kind, so the tests below ask for item as well.
    const uint8_t kind = item ? item->GetByte("Typ") : 0;
    if (col == 10) {
        // The price can be typed for kind 3; for other kinds it is shown but closed.
        state = item && kind == 3 ? 0 : 1;
    } else if (col == 12) {
        // Land bought by the state: the road and railway kinds.
        const bool open = item && (kind == 0 || (spec_.Member == 8 && kind == 4));
        state = open ? 0 : 2;
    } else {
        state = IsTypedOpen(col) ? 0 : 1;
    }
}

void TFPozemkyFrame::VXGrid1EnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    // The farm price in column 10 stays closed: VXGrid1DataChanged sets it from the code.
    state = col == 1 || col == 3 || col == 5 || col == 8 ? 0 : 1;
}

void TFPozemkyFrame::VXGrid15EnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    // Unlike farm land, the price in column 10 is open: a looked-up price can be overwritten by
    // hand.
    state = col == 1 || col == 3 || col == 5 || col == 8 || col == 10 ? 0 : 1;
}

void TFPozemkyFrame::VXGrid5EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state) {
    if (col < 12) {
        state = IsTypedOpen(col) ? 0 : 1;
        return;
    }
    const uint8_t open = col == 13 ? 0 : 1;
    // Member 8 opens the deduction before looking at the record, so the blank line has it too; the
    // other members show nothing there.
    if (spec_.Member == 8) {
        state = open;
        return;
    }
    TVXDataObject* item = Entry(sender, row);
    if (!item) {
        state = 2;
        return;
    }
    // Under 540/2002 the unusable land of type 0 takes no deduction.
    if (spec_.Member <= 6 && item->GetByte("Typ") == 0 &&
        VyhlaskaAtMost(FrameVyhlaska(), VYHLASKA_540_2002)) {
        state = 2;
        return;
    }
    state = open;
}

void TFPozemkyFrame::VXGrid6EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state) {
    if (col < 12) {
        state = IsTypedOpen(col) ? 0 : 1;
        return;
    }
    // Only wetlands take a deduction.
    TVXDataObject* item = Entry(sender, row);
    if (!item || item->GetByte("Typ") != 3) {
        state = 2;
        return;
    }
    state = col == 13 ? 0 : 1;
}

// ---- reactions to a typed change

void TFPozemkyFrame::VXGridS1a2DataChanged(TVXGrid* sender, int32_t col, int32_t row) {
    // The type in column 1 decides the states of columns 12 and up, so these cells are painted
    // again; with 12 columns the loop does nothing.
    if (!sender || col != 1) return;
    for (int32_t c = 12; c < sender->ColCount(); ++c)
        sender->RepaintCell(c, row);
}

void TFPozemkyFrame::VXGridS3DataChanged(TVXGrid* sender, int32_t col, int32_t row) {
    if (!sender || col != 1) return;
    // The states of the price and the check box depend on the type in VXGrid3EnableCell; column 12
    // may be missing, the price column is not.
    sender->RepaintCell(10, row);
    if (sender->ColCount() > 12) sender->RepaintCell(12, row);
}

void TFPozemkyFrame::VXGrid5DataChanged(TVXGrid* sender, int32_t col, int32_t row) {
    if (!sender || col != 1) return;
    // The listed columns may go beyond the grid: with 12 columns just column 10 is painted again.
    for (int32_t c : {10, 12, 13, 14})
        if (c < sender->ColCount()) sender->RepaintCell(c, row);
}

void TFPozemkyFrame::VXGrid1DataChanged(TVXGrid* sender, int32_t col, int32_t row) {
    // A change in another column leaves the price alone. For the code the steps are: show it, look
    // up its price, then store the price in the record and in the cell.
    if (col != 8) return;
    TVXDataObject* item = Entry(VXGrid1, row);
    if (!item) return;
    TVXGrid* grid = sender ? sender : VXGrid1;
    // The editor leaves its five fixed digits; the cell shows the code as the list does.
    const uint32_t code = item->GetDword("Kod BPEJ");
    grid->SetCell(8, row, BpejCodeText(code));
    grid->RepaintCell(8, row);
    double price = 0.0;
    // A returned text means the lookup gave no price. The old price then stays in the record and
    // in the cell, and the text of BpejMissingText is preferred if it is not empty.
    if (const char* message = BpejUnitPrice(FrameVyhlaska(), code, price)) {
        const TVXString missing = BpejMissingText(FrameVyhlaska(), code);
        VXMessageBox(missing.IsEmpty() ? TVXString(message) : missing, Utf8ToVX("Upozornění"),
                     MB_OK | MB_ICONWARNING);
        return;
    }
    item->SetDouble("Jedn cena", price);
    grid->SetCell(10, row, LandNumberText(price));
    grid->RepaintCell(10, row);
}

void TFPozemkyFrame::VXGrid15DataChanged(TVXGrid* sender, int32_t col, int32_t row) {
    if (col != 8) return;
    TVXDataObject* item = Entry(VXGrid15, row);
    if (!item) return;
    // Starts from the stored price because the lookup works on this variable; when a message comes
    // back nothing is written to the record or the cell.
    double price = item->GetDouble("Jedn cena");
    if (const char* message = GetCenaSLT(item->GetString("Kod SLT"), price, FrameVyhlaska())) {
        VXMessageBox(TVXString(message), Utf8ToVX("Upozornění"), MB_OK | MB_ICONWARNING);
        return;
    }
    item->SetDouble("Jedn cena", price);
    TVXGrid* grid = sender ? sender : VXGrid15;
    grid->SetCell(10, row, LandNumberText(price));
    grid->RepaintCell(10, row);
}

// ---- type choices

void TFPozemkyFrame::VXSelection1SetParams(TVXSelection* sender) {
    // Uses the same table function as VXGridS1GetData, so the choice offers the types the cells
    // show as short text. The handlers of the other type grids follow the same pairing.
    GiveTable(sender, Stav1TypItems(FrameVyhlaska()));
}

void TFPozemkyFrame::VXSelection2SetParams(TVXSelection* sender) {
    // List II's types where the member has the list, else the kinds of land bought by the state.
    GiveTable(sender, spec_.Stav2Tab ? Stav2TypItems(FrameVyhlaska()) : GetDruhMinCenaItems());
}

void TFPozemkyFrame::VXSelection3SetParams(TVXSelection* sender) {
    GiveTable(sender, Stav3TypItems(FrameVyhlaska()));
}

void TFPozemkyFrame::VXSelection4SetParams(TVXSelection* sender) {
    GiveTable(sender, JineTypItems(FrameVyhlaska()));
}

void TFPozemkyFrame::VXSelection5SetParams(TVXSelection* sender) {
    GiveTable(sender, VodniTypItems(FrameVyhlaska()));
}

void TFPozemkyFrame::VXSelection6SetParams(TVXSelection* sender) {
    GiveTable(sender, NearItems());
}

// ---- the members

namespace {

#include "PozemkyClassRows.inc"

// Fields not set here keep the defaults of TLandFrameSpec. std::size takes the count from the row
// table itself, so a row added there needs no change here.
TLandFrameSpec Spec5() {
    TLandFrameSpec s;
    s.Member = 5;
    s.Stav2Element7 = true;
    s.Stav1Heading = "Stavební pozemky dle § 23 odstavec 1 a pozemky od této ceny odvozené";
    s.Stav2Heading = "Stavební pozemky dle § 23 odstavec 5 a pozemky od této ceny odvozené";
    s.VodniHeading = "Pozemky rybníků, vodních nádrží a oststních vodních ploch";
    s.Rows = kRows5;
    s.RowCount = static_cast<int32_t>(std::size(kRows5));
    return s;
}

TLandFrameSpec Spec6() {
    TLandFrameSpec s;
    s.Member = 6;
    s.Stav1Cols = 15;
    s.Stav1Heading = "Stavební pozemky dle § 28 odstavec 1 a 2 a pozemky od této ceny odvozené";
    s.Stav2Heading = "Stavební pozemky dle § 28 odstavec 6 a pozemky od této ceny odvozené";
    s.VodniHeading = "Pozemky rybníků, vodních nádrží a ostatních vodních ploch";
    s.Rows = kRows6;
    s.RowCount = static_cast<int32_t>(std::size(kRows6));
    return s;
}

// Members 7 and 8 share the layout without list II and without the location row. Here they differ
// in the deduction columns of the water grid, the minimum price heading and the rows; BuildMinCena
// and some cell states also ask for Member.
TLandFrameSpec Spec78(uint8_t member) {
    TLandFrameSpec s;
    s.Member = member;
    s.Stav2Tab = false;
    s.Location = false;
    s.Stav1Cols = 15;
    // Thirteen columns put the "Min" check box into column 12, where VXGrid3EnableCell expects it.
    s.Stav3Cols = 13;
    s.VodniCols = member == 8 ? 15 : 12;
    s.Stav1Heading = "Stavební pozemky dle § 28 odstavec 1 a 2 a pozemky od této ceny odvozené";
    s.VodniHeading = "Pozemky rybníků, vodních nádrží a ostatních vodních ploch";
    s.MinCenaHeading = member == 8
                           ? "Minimální cena pozemku (§ 28 odst. 7) při výkupu státem (dle cenového výměru "
                             "MF č. 1/2008):"
                           : "Minimální cena pozemku (§ 28 odst. 7) při výkupu státem (dle cenového výměru "
                             "MF č. 1/2007):";
    // Table and count must be chosen by the same condition, or the loop in BuildClassification
    // would run past the shorter table or stop early.
    s.Rows = member == 8 ? kRows8 : kRows7;
    s.RowCount = static_cast<int32_t>(member == 8 ? std::size(kRows8) : std::size(kRows7));
    return s;
}

} // namespace

VyhlaskaCode TFPozemkyFrame::InitVyhlaska(uint8_t param) const {
    // A frame not placed in its window yet has only the parameter.
    VyhlaskaCode decree = GetControlVyhlaska(this);
    // FrameVyhlaska has no such fallback, so the set-up code has to call this method instead.
    if (decree == VYHLASKA_NONE) decree = param;
    return LandRulesVyhlaska(decree);
}

TFPozemky5Frame::TFPozemky5Frame(TVXComponent* owner) : TFPozemkyFrame(owner, Spec5()) {
    FinishFrame();
}

void TFPozemky5Frame::InitFrameParams(uint8_t param) {
    const VyhlaskaCode decree = InitVyhlaska(param);
    // Drops the top bit before comparing, so 0x85 and 0x05 count as the same decree; the full
    // value is still needed for the bank test.
    const uint8_t code = decree & 0x7F;
    if (code == VYHLASKA_540_2002 || code == VYHLASKA_452_2003) SetUpKp(6, 2);
    // Has to follow SetUpKp: for a bank decree it replaces the parameters just given to FKPFrame1,
    // while the ownership share keeps its set-up.
    if (VyhlaskaIsBank(decree)) FKPFrame1->InitFrameParams(0, 0);
}

TFPozemky6Frame::TFPozemky6Frame(TVXComponent* owner) : TFPozemkyFrame(owner, Spec6()) {
    FinishFrame();
}

void TFPozemky6Frame::InitFrameParams(uint8_t param) {
    // The whole byte: a code with the bank flag leaves the embedded frames as they were made.
    if (InitVyhlaska(param) == VYHLASKA_640_2004) SetUpKp(6, 3);
}

TFPozemky7Frame::TFPozemky7Frame(TVXComponent* owner) : TFPozemkyFrame(owner, Spec78(7)) {
    FinishFrame();
}

void TFPozemky7Frame::InitFrameParams(uint8_t param) {
    const VyhlaskaCode decree = InitVyhlaska(param);
    const uint8_t code = decree & 0x7F;
    // The two decrees share one set-up; for another decree the embedded frames keep what they were
    // made with, unless the bank branch below applies.
    if (code == VYHLASKA_617_2006 || code == VYHLASKA_76_2007) SetUpKp(6, 4);
    if (VyhlaskaIsBank(decree)) FKPFrame1->InitFrameParams(0, 0);
}

TFPozemky8Frame::TFPozemky8Frame(TVXComponent* owner) : TFPozemkyFrame(owner, Spec78(8)) {
    FinishFrame();
}

void TFPozemky8Frame::InitFrameParams(uint8_t param) {
    const VyhlaskaCode decree = InitVyhlaska(param);
    if ((decree & 0x7F) == VYHLASKA_3_2008) SetUpKp(6, 4);
    if (VyhlaskaIsBank(decree)) FKPFrame1->InitFrameParams(0, 0);
}
