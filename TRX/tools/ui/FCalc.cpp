/*
 * Runs a calculator window with a plain keypad view and a wider view that also computes volumes of
 * bodies from a table. Keys edit one expression text in the shared CalcState, the display is
 * refreshed from it, and Eval decides whether it yields a number. In the wide view a chosen body
 * and variant give parameters, whose computed volume becomes a list line, adds to the total and
 * replaces the expression. BPrenesClick finally writes the value or the formulas into the data
 * item behind CalcTarget, which OpenCalculator sets. Handlers take the keypad focus before they
 * touch the expression, because leaving the display rewrites it.
 */
#include "FCalc.h"

#include "CalcState.h"
#include "CalcTelesa.h"
#include "Options.h"
#include "VXAppStatus.h"
#include "VXButton.h"
#include "VXDataClass.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXExpEdit.h"
#include "VXExpression.h"
#include "VXFiles.h"
#include "VXGroupBox.h"
#include "VXLabel.h"
#include "VXListView.h"
#include "VXMainMenu.h"
#include "VXMessageBox.h"
#include "VXMultiLineEdit.h"
#include "VXPath.h"
#include "VXScrollBox.h"
#include "VXStringEdit.h"

#include <QActionGroup>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Sizes in pixels. In the wide view the keypad and the list group stand on top of each other, 209
// + 210 = 419, which makes the content slightly taller than the 415 of the two body panels.
constexpr int kBodyWidth = 217, kKeypadWidth = 261, kKeypadHeight = 209;
constexpr int kVyrazyHeight = 210, kTallHeight = 415;
const char* const kError = "Error";

// The bodies' buttons take their longest Czech caption at the window's font; the column follows.
int TelesoButtonWidth(const QWidget* w) {
    // The library's buttons write in 10 points.
    QFont font = w->font();
    font.setPointSize(10);
    const QFontMetrics metrics(font);
    // 140 is the floor: short captions never make the buttons narrower than this.
    int widest = 140;
    for (int32_t i = 0; i < CalcTelesaCount; ++i) {
        // Headers are drawn as labels, so their length does not count for the buttons.
        if (CalcTelesa[i].IsHeader()) continue;
        QStyleOptionButton option;
        option.initFrom(w);
        option.fontMetrics = metrics;
        option.text = QString::fromUtf8(CalcTelesa[i].Caption);
        const QSize text = metrics.size(Qt::TextShowMnemonic, option.text);
        // The style adds its own frame and margins to the bare text size, so the width follows the
        // running style and not just the font.
        widest =
            std::max(widest, w->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, w).width());
    }
    return widest;
}

// The 40 covers the left margin of 16, a right margin of 4 and 20 kept free beside the scrolled
// content. With 140 wide buttons the column is 180, its content 160, and a button spans 16 to 156.
int ColumnWidth(const QWidget* w) {
    return TelesoButtonWidth(w) + 40;
}

// The first character of the locale's decimal separator, for writing results as text; a comma when
// the locale gives none.
char DecimalPoint() {
    const QString p = QLocale().decimalPoint();
    return p.isEmpty() ? ',' : p.at(0).toLatin1();
}

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The expression, memory, total and chosen body live here and not in the window. The edits and
// labels show copies, so a handler that changes the state must refresh them itself.
TCalcState& S() {
    return CalcState();
}

// The pictures' folder, "GRAPHICS/CALCULATOR/" below the program unless the state names another.
TVXString PictureDir() {
    if (!S().PictureDir.IsEmpty()) return S().PictureDir;
    TVXString dir = GetExeDir();
    AddBackslash(dir);
    return dir + "GRAPHICS/CALCULATOR/";
}

} // namespace

// A QPointer turns null by itself when the window is destroyed, so OpenCalculator can test it and
// make a new one without a dangling pointer.
QPointer<TFCalc>& WCalc() {
    static QPointer<TFCalc> window;
    return window;
}

// Makes the window on the first call and shows the same one again while it lives. The target is
// replaced on each call, so a result goes to the control that asked last; with a null target
// BPrenesClick transfers nothing.
TFCalc* OpenCalculator(QWidget* target) {
    if (!WCalc()) {
        auto* window = new TFCalc();
        if (VXLBasedApplication) {
            VXLBasedApplication->InsertPopupWnd(window);
            VXLBasedApplication->ChangeActiveWnd(window);
        }
        WCalc() = window;
    }
    TFCalc* window = WCalc();
    window->CalcTarget = target;
    window->show();
    window->activateWindow();
    return window;
}

// Builds the menu, the body panels, the keypad and the list, and only then fills in the starting
// values and picks the view, since ShowView and the hide and exit helpers use the widgets made
// before.
TFCalc::TFCalc(QWidget* parent) : TVXChildForm(parent) {
    setObjectName("FCalc");
    setWindowTitle(Q("Kalkulačka"));
    setWindowFlags(windowFlags() | Qt::Tool);
    // Qt must not delete the window on closing: WCalc keeps pointing to it and the next opening
    // shows it again.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* menu = new TVXMainMenu(this, this);
    layout->setMenuBar(menu);
    QMenu* zobrazit = menu->addMenu(Q("&Zobrazit"));
    auto* views = new QActionGroup(this);
    Stavarska = zobrazit->addAction(Q("Stavařská"));
    Standardni = zobrazit->addAction(Q("Standardní"));
    for (QAction* a : {Stavarska, Standardni}) {
        a->setCheckable(true);
        views->addAction(a);
    }
    Standardni->setChecked(true);
    // Ticks move only through the handlers, which store the choice.
    views->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    connect(Stavarska, &QAction::triggered, this, [this] { SpecialClick(); });
    connect(Standardni, &QAction::triggered, this, [this] { NormalClick(); });
    PrenestVysledek = menu->addAction(Q("&Přenést výsledek"));
    connect(PrenestVysledek, &QAction::triggered, this, [this] { BPrenesClick(); });
    Konec1 = menu->addAction(Q("&Konec"));
    connect(Konec1, &QAction::triggered, this, [this] { Konec1Click(); });

    content_ = new QWidget(this);
    layout->addWidget(content_);

    // Body column.
    BodyColumn = new TVXScrollBox(this, content_);
    BodyColumn->setObjectName("BodyColumn");
    BodyColumn->setGeometry(0, 0, ColumnWidth(this), kTallHeight);
    BodyColumn->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    BodyColumn->setWidget(new QWidget);

    // Body group: picture, variant switches, parameters, "Přidat".
    BodyGroup = new TVXGroupBox(content_, this);
    BodyGroup->setObjectName("BodyGroup");
    BodyGroup->setGeometry(ColumnWidth(this), 0, kBodyWidth, kTallHeight);
    Image1 = new QLabel(BodyGroup);
    Image1->setObjectName("Image1");
    Image1->setGeometry(8, 14, 200, 160);
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::Box);
    SwitchGroup = new TVXGroupBox(BodyGroup, this);
    SwitchGroup->setObjectName("SwitchGroup");
    SwitchGroup->SetHideBorder(true);
    SwitchGroup->setGeometry(2, 178, 213, 44);
    for (int i = 0; i < 6; ++i) {
        auto* b = new TVXRadioButton(SwitchGroup, this);
        b->setObjectName(QString("BSwitch%1").arg(i + 1));
        // The indices run from 1 to 6, which leaves 0 free to mean that no switch is chosen.
        b->Index = i + 1;
        // Three columns and two rows: i = 4 lands at x = 71, y = 22.
        b->setGeometry((i % 3) * 71, (i / 3) * 22, 71, 20);
        BSwitch[i] = b;
    }
    SwitchGroup->OnChangeData = [this](TVXGroupBox*, int32_t value, bool) {
        // Clearing the switches sets the group to 0; the range test keeps that from being taken
        // for a choice of variant.
        if (value >= 1 && value <= 6) BSwitchClick(value);
    };
    auto* params = new TVXScrollBox(this, BodyGroup);
    params->setObjectName("ParamBox");
    params->setGeometry(4, 224, 209, 150);
    params->setFrameShape(QFrame::NoFrame);
    auto* paramContent = new QWidget;
    // Ten rows of 26 plus 4 make 264, more than the 150 of the box around them, so longer
    // parameter lists scroll.
    paramContent->resize(190, 10 * 26 + 4);
    for (int i = 0; i < 10; ++i) {
        auto* label = new TVXLabel(paramContent, this);
        label->setObjectName(QString("LParam%1").arg(i + 1));
        label->setGeometry(4, 4 + i * 26, 60, 22);
        ParamLabel[i] = label;
        auto* edit = new TVXDoubleEdit(paramContent, this);
        edit->setObjectName(QString("EParam%1").arg(i + 1));
        edit->setGeometry(68, 4 + i * 26, 110, 22);
        edit->SetDecimalPlaces(2);
        edit->allowedNaN = true;
        ParamEdit[i] = edit;
    }
    params->setWidget(paramContent);
    BPridat = new TVXButton(BodyGroup, this);
    BPridat->setObjectName("BPridat");
    BPridat->setText(Q("Přidat"));
    BPridat->setGeometry(120, 380, 88, 26);
    BPridat->OnClick = [this](TVXButton*) { BPridatClick(); };

    // Keypad.
    VXGroupBox4 = new TVXGroupBox(content_, this);
    VXGroupBox4->setObjectName("VXGroupBox4");
    // The group itself can hold the keyboard focus, and its key presses then pass through
    // eventFilter to BKeyDown.
    VXGroupBox4->setFocusPolicy(Qt::StrongFocus);
    VXGroupBox4->installEventFilter(this);
    VXStringEdit1 = new TVXStringEdit(VXGroupBox4, this);
    VXStringEdit1->setObjectName("VXStringEdit1");
    VXStringEdit1->setGeometry(8, 14, 245, 24);
    VXStringEdit1->setAlignment(Qt::AlignRight);
    VXStringEdit1->Trim = false;
    LError = new TVXStringEdit(VXGroupBox4, this);
    LError->setObjectName("LError");
    LError->setGeometry(8, 42, 60, 20);
    LMemory = new TVXStringEdit(VXGroupBox4, this);
    LMemory->setObjectName("LMemory");
    LMemory->setGeometry(72, 42, 30, 20);
    // The two marks only display: they take no focus and no typing, and a click on them is turned
    // by eventFilter into focus for the keypad.
    for (TVXStringEdit* mark : {LError, LMemory}) {
        mark->SetReadOnly(true);
        mark->setFocusPolicy(Qt::NoFocus);
        mark->installEventFilter(this);
    }
    struct Key {
        const char* name;
        const char* caption;
        int col, row, span;
        std::function<void()> click;
        bool red;
    };
    const auto digit = [this](char d) { return [this, d] { BDigitClick(d); }; };
    // Only the pointer is captured, so the text must outlive the button; string literals do.
    const auto op = [this](const char* t) { return [this, t] { BOperatorClick(t); }; };
    const Key keys[] = {
        {"BMC", "MC", 0, 0, 1, [this] { BMCClick(); }, true},
        {"BMR", "MR", 1, 0, 1, [this] { BMRClick(); }, true},
        {"BMS", "MS", 2, 0, 1, [this] { BMSClick(); }, true},
        {"BMPlus", "M+", 3, 0, 1, [this] { BMPlusClick(); }, true},
        {"BBack", "Zpět", 4, 0, 1, [this] { BBackClick(); }, false},
        {"BClear", "Smaž", 5, 0, 1, [this] { BClearClick(); }, false},
        {"BSedum", "7", 0, 1, 1, digit('7'), false},
        {"BOsum", "8", 1, 1, 1, digit('8'), false},
        {"BDevet", "9", 2, 1, 1, digit('9'), false},
        {"BDeleno", "/", 3, 1, 1, op("/"), false},
        {"BLZavorka", "(", 4, 1, 1, [this] { BLZavorkaClick(); }, false},
        {"BPZavorka", ")", 5, 1, 1, [this] { BPZavorkaClick(); }, false},
        {"BCtyri", "4", 0, 2, 1, digit('4'), false},
        {"BPet", "5", 1, 2, 1, digit('5'), false},
        {"BSest", "6", 2, 2, 1, digit('6'), false},
        {"BKrat", "*", 3, 2, 1, op("*"), false},
        {"BMocnina", "^", 4, 2, 1, op("^"), false},
        {"BOdmocnina", "√", 5, 2, 1, op("v"), false},
        {"BJedna", "1", 0, 3, 1, digit('1'), false},
        {"BDva", "2", 1, 3, 1, digit('2'), false},
        {"BTri", "3", 2, 3, 1, digit('3'), false},
        {"BMinus", "-", 3, 3, 1, op("-"), false},
        {"BProcenta", "%", 4, 3, 1, op("%"), false},
        {"PPI", "π", 5, 3, 1, op("PI"), false},
        {"BNula", "0", 0, 4, 2, digit('0'), false},
        {"BTecka", ",", 2, 4, 1, [this] { BTeckaClick(); }, false},
        {"BPlus", "+", 3, 4, 1, op("+"), false},
        {"BRovnase", "=", 4, 4, 2, [this] { BRovnaseClick(); }, false},
    };
    for (const Key& k : keys) {
        auto* b = new TVXButton(VXGroupBox4, this);
        b->setObjectName(k.name);
        b->setText(Q(k.caption));
        // Clicking a key must not move the focus to the button, or later key presses would go
        // there instead of to the keypad group.
        b->setFocusPolicy(Qt::NoFocus);
        // Cells are 41 by 28 pixels. "=" in column 4, row 4 with span 2 starts at x = 8 + 164 =
        // 172 and is 80 wide, ending at 252, just inside the display's right edge of 253.
        b->setGeometry(8 + k.col * 41, 68 + k.row * 28, k.span * 41 - 2, 25);
        if (k.red) {
            b->UseFontColor = true;
            b->SetUserColor(0x0000FF);
        }
        // The handler is copied out because the key table is local to the constructor and gone by
        // the time a button is clicked.
        std::function<void()> click = k.click;
        b->OnClick = [click](TVXButton*) { click(); };
    }

    // Lines of the bodies.
    VyrazyGroup = new TVXGroupBox(content_, this);
    VyrazyGroup->setObjectName("VyrazyGroup");
    VyrazyGroup->setTitle(Q("Výrazy"));
    VXListView1 = new TVXListView(VyrazyGroup, this);
    VXListView1->setObjectName("VXListView1");
    VXListView1->setGeometry(8, 18, 245, 150);
    VXListView1->setColumnCount(2);
    VXListView1->setHeaderLabels({Q("Výraz"), Q("Hodnota")});
    VXListView1->setColumnWidth(0, 160);
    VXListView1->installEventFilter(this);
    LTotal = new TVXLabel(VyrazyGroup, this);
    LTotal->setObjectName("LTotal");
    LTotal->setGeometry(8, 176, 150, 24);
    BPrenes = new TVXButton(VyrazyGroup, this);
    BPrenes->setObjectName("BPrenes");
    BPrenes->setText(Q("Přenést"));
    BPrenes->setGeometry(165, 176, 88, 26);
    BPrenes->OnClick = [this](TVXButton*) { BPrenesClick(); };

    // The signal reports focus changes of the whole application, so FocusChanged has to pick out
    // this window's own widgets. The connection is kept for the destructor to cut.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget* old, QWidget* now) { FocusChanged(old, now); });

    // The window's creation.
    LError->setText(QString());
    LMemory->setText(QString());
    VXStringEdit1->setText("0");
    LTotal->SetText("0.0");
    CreateTelesoButtons();
    HideTelesoParams();
    bool special = false;
    if (TVXDataObject* options = GetOptions(OPT_PROGRAM)) special = options->GetBool("Calc special");
    // setChecked does not emit triggered, so setting the ticks here neither runs the click
    // handlers nor writes the option back.
    Stavarska->setChecked(special);
    Standardni->setChecked(!special);
    ShowView(special);
    // Starts with the keypad marked as unfocused and the display in the matching colour; the first
    // focus change into the keypad then counts as an entry.
    VXGroupBox4Exit();
    Loaded();
}

TFCalc::~TFCalc() {
    // The children go after this body: their focus changes must not reach the handlers.
    disconnect(focusWatch_);
    // Only the registered window clears the pointer; another TFCalc made directly leaves it alone.
    // Clearing it here means nobody finds a half-destroyed window while its children go.
    if (WCalc() == this) WCalc() = nullptr;
}

// Sees the events of the keypad group, the two marks and the list. A true return swallows the
// event; a key that BKeyDown does not take goes on to the widget. The display edit has no filter,
// so typing in it is plain text editing until it loses the focus.
bool TFCalc::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == VXGroupBox4 || watched == LError || watched == LMemory)) {
        if (BKeyDown(static_cast<QKeyEvent*>(event))) return true;
    } else if (event->type() == QEvent::MouseButtonPress && (watched == LError || watched == LMemory)) {
        if (watched == LError)
            LErrorClick();
        else
            LMemoryClick();
        return true;
    } else if (event->type() == QEvent::KeyPress && watched == VXListView1) {
        // Compares the typed character and not the key code, so the main row and the numeric pad
        // both work, on whatever layout yields a dot.
        const QString t = static_cast<QKeyEvent*>(event)->text();
        if (t == ".") {
            VXListView1KeyPress('.');
            return true;
        }
    }
    return TVXChildForm::eventFilter(watched, event);
}

// ---- views and closing --------------------------------------------------------------------------

void TFCalc::ShowView(bool special) {
    // The click handlers compare against this flag to see whether a switch of view is needed, so
    // it must change together with the layout.
    special_ = special;
    BodyColumn->setVisible(special);
    BodyGroup->setVisible(special);
    VyrazyGroup->setVisible(special);
    if (special) {
        VXGroupBox4->setGeometry(ColumnWidth(this) + kBodyWidth, 0, kKeypadWidth, kKeypadHeight);
        VyrazyGroup->setGeometry(ColumnWidth(this) + kBodyWidth, kKeypadHeight, kKeypadWidth, kVyrazyHeight);
        // The content gets a fixed size for each view, and adjustSize below then lets the window
        // grow or shrink to it.
        content_->setFixedSize(ColumnWidth(this) + kBodyWidth + kKeypadWidth, kKeypadHeight + kVyrazyHeight);
    } else {
        VXGroupBox4->setGeometry(0, 0, kKeypadWidth, kKeypadHeight);
        content_->setFixedSize(kKeypadWidth, kKeypadHeight);
    }
    adjustSize();
}

// Switches to the wide view and stores the choice, which the constructor reads the next time a
// window is made.
void TFCalc::SpecialClick() {
    KeypadFocus();
    // The click has already flipped the tick of the view that is showing, as the action group no
    // longer enforces exclusion. It is set back and nothing is stored.
    if (special_) {
        Stavarska->setChecked(true);
        return;
    }
    if (TVXDataObject* options = GetOptions(OPT_PROGRAM)) options->SetBool("Calc special", true);
    Stavarska->setChecked(true);
    Standardni->setChecked(false);
    ShowView(true);
}

void TFCalc::NormalClick() {
    KeypadFocus();
    if (!special_) {
        Standardni->setChecked(true);
        return;
    }
    if (TVXDataObject* options = GetOptions(OPT_PROGRAM)) options->SetBool("Calc special", false);
    Standardni->setChecked(true);
    Stavarska->setChecked(false);
    ShowView(false);
}

void TFCalc::Konec1Click() {
    CloseNow();
}

// ---- the keypad ---------------------------------------------------------------------------------

void TFCalc::KeypadFocus() {
    // The focus goes to the group and not to the display, so that keys reach BKeyDown. If the
    // display had the focus, this also triggers VXStringEdit1Exit, which replaces the expression
    // with what was typed there.
    VXGroupBox4->setFocus(Qt::OtherFocusReason);
}

void TFCalc::ShowExpression() {
    VXStringEdit1->setText(VXToQString(S().CalcExpression));
}

// Returns 1 for a finite value, 0 when the evaluation gives NaN without a message, and -1 for a
// message or an infinite value. Callers treat 0 as no number yet, not as an error: "=" then leaves
// the display alone, while the memory keys and the transfer count it as zero.
int TFCalc::Eval(const TVXString& text, double& value) const {
    const char* pos = nullptr;
    const char* message = nullptr;
    value = Evaluate(text.c_str(), &pos, &message);
    if (message) return -1;
    if (std::isnan(value)) return 0;
    return std::isfinite(value) ? 1 : -1;
}

// Adds text at the end and evaluates the whole only to take down the error mark once the
// expression is good again. A text that does not evaluate yet raises no mark; that is left to "=",
// MS and M+.
void TFCalc::AppendToExpression(const TVXString& text) {
    S().CalcExpression += text;
    ShowExpression();
    double v;
    if (Eval(S().CalcExpression, v) >= 0) LError->setText(QString());
    KeypadFocus();
}

void TFCalc::BDigitClick(char digit) {
    KeypadFocus();
    // After a result a digit starts a new number: with 5 shown from "2+3", pressing 7 gives "7"
    // and not "57". The flag goes down at once so that the next digit is appended.
    if (S().CalcResultShown) {
        S().CalcExpression.Clear();
        S().CalcResultShown = false;
    }
    AppendToExpression(TVXString(std::string(1, digit)));
}

// Shares the digit path, so an opening parenthesis after a result also begins a new expression.
void TFCalc::BLZavorkaClick() {
    BDigitClick('(');
}

void TFCalc::BPZavorkaClick() {
    BDigitClick(')');
}

void TFCalc::BTeckaClick() {
    KeypadFocus();
    if (S().CalcResultShown) {
        S().CalcExpression.Clear();
        S().CalcResultShown = false;
    }
    // With nothing before it, also right after a result was dropped, the separator gets a leading
    // zero: "0,".
    AppendToExpression(S().CalcExpression.IsEmpty() ? TVXString("0,") : TVXString(","));
}

void TFCalc::BOperatorClick(const char* text) {
    KeypadFocus();
    // Unlike a digit, an operator keeps the shown result and continues from it: 5 and then "*"
    // gives "5*".
    S().CalcResultShown = false;
    AppendToExpression(TVXString(text));
}

// The result's text replaces the expression, so the next keys work on that number. The flag goes
// up last, for BDigitClick and BTeckaClick to see.
void TFCalc::PutResult(double value) {
    LError->setText(QString());
    S().CalcExpression = CalcGeneralText(value, DecimalPoint());
    ShowExpression();
    S().CalcResultShown = true;
}

void TFCalc::BRovnaseClick() {
    KeypadFocus();
    if (S().CalcExpression.IsEmpty()) return;
    double v;
    const int r = Eval(S().CalcExpression, v);
    if (r < 0) {
        LError->setText(kError);
        return;
    }
    // No number and no error: the expression and the display stay as they are.
    if (r == 0) return;
    PutResult(v);
}

void TFCalc::BBackClick() {
    KeypadFocus();
    TVXString& e = S().CalcExpression;
    if (e.IsEmpty()) return;
    // Drops one character, so "PI", added by one key, needs two presses to go.
    e.Cut(e.Length() - 1);
    ShowExpression();
    double v;
    if (Eval(e, v) >= 0) LError->setText(QString());
}

// Empties the list and the total as well as the expression; the memory and the chosen body stay.
void TFCalc::BClearClick() {
    S().CalcTotal = 0;
    LTotal->SetText("0.0");
    VXListView1->clear();
    // Must come before the two lines below: leaving the display copies its text into the
    // expression and evaluates it, which would otherwise undo the clearing.
    KeypadFocus();
    VXStringEdit1->setText("0");
    // The display shows "0" while the expression is empty, so the next digit gives "7" and not
    // "07".
    S().CalcExpression.Clear();
}

void TFCalc::BMCClick() {
    KeypadFocus();
    S().CalcMemory = 0;
    LMemory->setText(QString());
}

void TFCalc::BMRClick() {
    KeypadFocus();
    // The memory replaces the whole expression; it is not appended to what was there.
    S().CalcExpression = CalcGeneralText(S().CalcMemory, DecimalPoint());
    ShowExpression();
    double v;
    if (Eval(S().CalcExpression, v) >= 0) LError->setText(QString());
}

void TFCalc::BMSClick() {
    KeypadFocus();
    double v;
    if (Eval(S().CalcExpression, v) < 0) {
        LError->setText(kError);
        return;
    }
    if (std::isnan(v)) v = 0;
    LMemory->setText("M");
    PutResult(v);
    // Stores the computed number itself and not the text PutResult has just made of it, so
    // formatting costs the memory no precision.
    S().CalcMemory = v;
}

void TFCalc::BMPlusClick() {
    KeypadFocus();
    double v;
    if (Eval(S().CalcExpression, v) < 0) {
        LError->setText(kError);
        return;
    }
    if (std::isnan(v)) v = 0;
    LMemory->setText("M");
    PutResult(v);
    // Adds the value of the whole expression: with 5 in memory and "2+3" on the display, the
    // display turns to 5 and the memory to 10.
    S().CalcMemory += v;
}

// Maps a key press to the matching keypad handler and returns true when it was used. Numeric pad
// keys are tried first; those not matched there fall through to the common keys below.
bool TFCalc::BKeyDown(QKeyEvent* e) {
    const int key = e->key();
    if (key != Qt::Key_Down && key != Qt::Key_Left) KeypadFocus();
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (mods & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) {
            BDigitClick(static_cast<char>('0' + (key - Qt::Key_0)));
            return true;
        }
        switch (key) {
        case Qt::Key_Comma:
        case Qt::Key_Period:
        // With Num Lock off the decimal key of the numeric pad reports Delete.
        case Qt::Key_Delete:
            BTeckaClick();
            return true;
        case Qt::Key_Asterisk:
            BOperatorClick("*");
            return true;
        case Qt::Key_Plus:
            BOperatorClick("+");
            return true;
        case Qt::Key_Minus:
            BOperatorClick("-");
            return true;
        case Qt::Key_Slash:
            BOperatorClick("/");
            return true;
        case Qt::Key_Enter:
            BRovnaseClick();
            return true;
        default:
            break;
        }
    }
    switch (key) {
    case Qt::Key_Backspace:
        BBackClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        BRovnaseClick();
        return true;
    default:
        break;
    }
    if (mods & Qt::ShiftModifier) {
        // The shifted keys of the main row, whatever character the layout gives them.
        switch (key) {
        case Qt::Key_0:
        case Qt::Key_ParenRight:
            BPZavorkaClick();
            return true;
        case Qt::Key_9:
        case Qt::Key_ParenLeft:
            BLZavorkaClick();
            return true;
        case Qt::Key_6:
        case Qt::Key_AsciiCircum:
            BOperatorClick("^");
            return true;
        case Qt::Key_Backslash:
        case Qt::Key_Bar:
            BOperatorClick("v");
            return true;
        default:
            break;
        }
    }
    return false;
}

bool TFCalc::InKeypad(const QWidget* w) const {
    // isAncestorOf does not count the widget itself, so the group is tested separately; a null
    // widget is outside.
    return w && (w == VXGroupBox4 || VXGroupBox4->isAncestorOf(w));
}

void TFCalc::FocusChanged(QWidget* old, QWidget* now) {
    // Goes first because it asks for the keypad focus and so can move the focus again.
    if (old == VXStringEdit1 && now != VXStringEdit1) VXStringEdit1Exit();
    // Asks for the current focus widget instead of using "now", which may be out of date after the
    // call above. The keypadFocused_ flag lets enter and exit run once per crossing, even when
    // this handler is entered again from within itself.
    const bool in = InKeypad(QApplication::focusWidget());
    if (in && !keypadFocused_) VXGroupBox4Enter();
    if (!in && keypadFocused_) VXGroupBox4Exit();
}

void TFCalc::VXGroupBox4Enter() {
    keypadFocused_ = true;
    VXStringEdit1->SetColor(VXColorRef(palette().color(QPalette::Base)));
}

void TFCalc::VXGroupBox4Exit() {
    keypadFocused_ = false;
    VXStringEdit1->SetColor(VXColorRef(palette().color(QPalette::Button)));
}

void TFCalc::LErrorClick() {
    KeypadFocus();
}

void TFCalc::LMemoryClick() {
    KeypadFocus();
}

// Takes typed text into the state and evaluates it like "=". Typing "2+3" and then clicking "+"
// therefore gives "5+": the key handler's KeypadFocus runs this first. The focus is requested for
// the keypad whichever widget was about to get it.
void TFCalc::VXStringEdit1Exit() {
    S().CalcExpression = VXFromQString(VXStringEdit1->text());
    KeypadFocus();
    BRovnaseClick();
}

void TFCalc::VXListView1KeyPress(char key) {
    if (key != '.') return;
    const QList<QTreeWidgetItem*> selected = VXListView1->selectedItems();
    if (selected.isEmpty()) return;
    // Deleting a tree item also takes it out of the list; no separate removal is needed.
    delete selected.front();
}

// ---- bodies -------------------------------------------------------------------------------------

void TFCalc::CreateTelesoButtons() {
    // Lays out the table from top to bottom, 25 pixels for a header and 30 for a button. With a
    // header in row 0, the button of row 1 stands at 30 and the next row at 60.
    QWidget* column = BodyColumn->widget();
    int top = 5;
    for (int32_t i = 0; i < CalcTelesaCount; ++i) {
        const CalcTeleso& t = CalcTelesa[i];
        if (t.IsHeader()) {
            auto* label = new TVXLabel(column, this);
            QFont f = label->font();
            f.setBold(true);
            f.setUnderline(true);
            label->setFont(f);
            label->SetText(Q(t.Caption));
            label->setGeometry(16, top, 150, 20);
            top += 25;
        } else {
            auto* b = new TVXButton(column, this);
            b->setObjectName(QString("BTeleso%1").arg(i));
            b->setText(Q(t.Caption));
            b->setGeometry(16, top, TelesoButtonWidth(this), 26);
            b->setProperty("CalcRow", i);
            // The captured number is the row in CalcTelesa with headers counted, as
            // b_teleso_on_click expects.
            b->OnClick = [this, i](TVXButton*) { b_teleso_on_click(i); };
            top += 30;
        }
    }
    column->resize(ColumnWidth(this) - 20, top + 5);
}

void TFCalc::HideTelesoParams() {
    for (TVXLabel* l : ParamLabel)
        l->hide();
    for (TVXDoubleEdit* e : ParamEdit)
        e->hide();
    for (TVXRadioButton* b : BSwitch)
        b->hide();
}

// Splits a comma-separated list of parameter names and shows one labelled edit for each, up to
// CalcParamCount: "a, b, h" fills the first three rows. It hides nothing, so callers must hide the
// rows of the former variant first.
void TFCalc::ShowTelesoParams(const char* variantText) {
    const QStringList names = Q(variantText).split(',');
    TVXDoubleEdit* last = nullptr;
    for (int i = 0; i < names.size() && i < CalcParamCount; ++i) {
        QString name = names[i];
        while (name.startsWith(' '))
            name.remove(0, 1);
        ParamLabel[i]->SetText(name);
        ParamLabel[i]->show();
        ParamEdit[i]->show();
        if (last) {
            // Links each shown edit with the one before it, and the last with the add button. The
            // links are set anew on each call, so a shorter list does not lead into a hidden row.
            last->aaDown = ParamEdit[i];
            ParamEdit[i]->aaUp = last;
        }
        last = ParamEdit[i];
    }
    if (last) {
        last->aaDown = BPridat;
        BPridat->aaUp = last;
    }
}

// Evaluates the edit's text as an expression, so "2*3" gives 6. An evaluation message brings a
// warning, puts the focus back in the edit and yields 0; NaN also counts as 0.
double TFCalc::EvalParamEdit(TVXDoubleEdit* edit) {
    const TVXString text = VXFromQString(edit->text());
    const char* pos = nullptr;
    const char* message = nullptr;
    const double v = Evaluate(text.c_str(), &pos, &message);
    if (message) {
        VXMessageBox("Chybně zadaný výraz"_vx, "Chyba"_vx, MB_OK | MB_ICONWARNING);
        edit->SetFocus();
        return 0;
    }
    return std::isnan(v) ? 0 : v;
}

void TFCalc::b_teleso_on_click(int32_t row) {
    if (row < 0 || row >= CalcTelesaCount || CalcTelesa[row].IsHeader()) return;
    const CalcTeleso& t = CalcTelesa[row];
    // The picture first: a file that cannot be read leaves the current body as it is.
    const TVXString path = PictureDir() + t.Picture;
    QImage picture;
    if (!picture.load(QString::fromStdString(NativePath(path)))) {
        TVXString message;
        message.PrintF("Obrázek tělesa nelze načíst ze souboru %s."_vx.c_str(), path.c_str());
        VXMessageBox(message, "Chyba"_vx, MB_OK | MB_ICONSTOP);
        return;
    }
    HideTelesoParams();
    Image1->setPixmap(QPixmap::fromImage(picture));
    // Points into the CalcTelesa table, which owns the entry; nothing is to be freed.
    S().Teleso = &t;
    S().CalcVariantCount = t.VariantCount();
    // Uncheck every switch without choosing a variant.
    int32_t none = 0;
    SwitchGroup->SetData(&none, soNormalSet);
    if (S().CalcVariantCount == 1) {
        // The one variant there is; a number left from another body would compute nothing.
        S().CalcVariant = 1;
        ShowTelesoParams(t.Variants[0]);
        return;
    }
    // Row n lists the switches used by n variants, so that they spread evenly over the two rows of
    // three: four variants take 1, 3, 4 and 6, the corners. BSwitchClick holds the reverse
    // mapping, so both must change together. Rows 0 and 1 are empty because a single variant shows
    // no switch.
    static const int kPlaces[7][6] = {
        {}, {}, {1, 3}, {1, 2, 3}, {1, 3, 4, 6}, {1, 2, 3, 4, 6}, {1, 2, 3, 4, 5, 6}};
    for (int32_t i = 0; i < S().CalcVariantCount; ++i) {
        TVXRadioButton* b = BSwitch[kPlaces[S().CalcVariantCount][i] - 1];
        b->SetText(Q(t.Variants[i]));
        b->show();
    }
}

// Turns a switch number back into a variant number, the reverse of kPlaces. With four variants
// switch 3 is variant 2, 4 is 3 and 6 is 4; with five, switch 6 is variant 5. Where no rule
// applies the two numbers are equal.
void TFCalc::BSwitchClick(int32_t sw) {
    if (sw < 1 || sw > 6 || !S().Teleso) return;
    const int32_t n = S().CalcVariantCount;
    int32_t variant = sw;
    if (sw == 3 && (n == 2 || n == 4)) variant = 2;
    if (sw == 4 && n == 4) variant = 3;
    if (sw == 6) variant = n;
    if (variant < 1 || variant > n) return;
    // ShowTelesoParams only shows rows, so those of the former variant are hidden first.
    for (int i = 0; i < CalcParamCount; ++i) {
        ParamLabel[i]->hide();
        ParamEdit[i]->hide();
    }
    ShowTelesoParams(S().Teleso->Variants[variant - 1]);
    S().CalcVariant = variant;
}

void TFCalc::BPridatClick() {
    for (int i = 0; i < CalcParamCount; ++i)
        if (!ParamEdit[i]->isHidden()) S().CalcParams[i] = EvalParamEdit(ParamEdit[i]);
    const CalcTeleso* t = S().Teleso;
    if (!t) return;
    // A variant number left from another body is none of this body's.
    if (S().CalcVariant < 1 || S().CalcVariant > t->VariantCount()) return;
    TVXString text;
    // The body's function returns the volume and fills in the formula text, which becomes the
    // first column of the line and later part of a transferred expression.
    const double v = t->Func(S().CalcVariant, S().CalcParams, text);
    if (!std::isfinite(v)) {
        VXMessageBox("Objem tělesa nelze z těchto rozměrů spočítat (dělení nulou nebo odmocnina ze záporného "
                     "čísla)."_vx,
                     "Chyba"_vx, MB_OK | MB_ICONSTOP);
        return;
    }
    const char dp = DecimalPoint();
    // Giving the list as parent already adds the line to it.
    auto* line = new QTreeWidgetItem(VXListView1);
    line->setText(0, VXToQString(text));
    line->setText(1, VXToQString(CalcFixedText(v, dp)));
    // The total sums the full values, while the lines and the label show formatted ones, so the
    // label can differ slightly from the sum of the visible numbers.
    S().CalcTotal += v;
    LTotal->SetText(VXToQString(CalcFixedText(S().CalcTotal, dp)));
    S().CalcExpression = CalcFixedText(v, dp);
    ShowExpression();
}

// ---- transfer -----------------------------------------------------------------------------------

void TFCalc::TransferExpression(TVXWinControl* holder, const TVXString& text) {
    // Writes to the item that the control's Reference names. Callers check first that it is an
    // expression item with a data object. GetData follows the write so that the control can pick
    // up the new content.
    holder->DataObject()->SetExpression(VXFromQString(holder->Reference).c_str(), TVXExpression(text));
    holder->GetData();
    CloseNow();
}

// Sends the result to CalcTarget in the form its data item takes, then closes the window. When
// there is no text, no usable value, no target or no fitting item, it returns early, writes
// nothing and leaves the window open.
void TFCalc::BPrenesClick() {
    if (special_ && VXListView1->topLevelItemCount() > 0) {
        // With lines in the wide view the total takes the place of the display. It is read from
        // the label, so the transferred number is the formatted total the user sees.
        S().CalcExpression = VXFromQString(LTotal->text());
        ShowExpression();
    }
    const TVXString display = VXFromQString(VXStringEdit1->text());
    if (display.IsEmpty()) return;
    double value;
    if (Eval(display, value) < 0) return;
    if (std::isnan(value)) value = 0;
    TVXWinControl* target = CalcTarget ? TVXWinControl::Of(CalcTarget) : nullptr;
    if (!target) return;

    // An expression item takes the lines' formulas, or else the display's text.
    TVXString expression;
    const int lines = VXListView1->topLevelItemCount();
    for (int i = 0; i < lines; ++i) {
        if (i > 0) expression += " + ";
        // Two lines "2*3" and "4*5" become "2*3 + 4*5", so the item keeps the formulas and not
        // just their sum.
        expression += VXFromQString(VXListView1->topLevelItem(i)->text(0));
    }
    if (lines == 0) expression = display;
    // Gives the type of the item the control is bound to, or 0 when it has no data object or no
    // Reference.
    const auto boundType = [](TVXWinControl* c) -> uint8_t {
        TVXDataObject* data = c->DataObject();
        if (!data || c->Reference.isEmpty()) return 0;
        return data->TestData(VXFromQString(c->Reference).c_str());
    };
    // The target can be the inner edit of an expression control; the binding belongs to its
    // parent, so the transfer goes there.
    if (auto* inner = dynamic_cast<TVXStringEditExp*>(target)) {
        auto* exp = dynamic_cast<TVXExpEdit*>(inner->parentWidget());
        if (exp && boundType(exp) == dtExpression) TransferExpression(exp, expression);
        return;
    }
    // A multi-line edit bound to another type is not refused here but goes on to the switch below.
    if (auto* memo = dynamic_cast<TVXMultiLineEdit*>(target); memo && boundType(memo) == dtExpression) {
        TransferExpression(memo, expression);
        return;
    }
    const uint8_t type = boundType(target);
    TVXDataObject* data = target->DataObject();
    const TVXString path = VXFromQString(target->Reference);
    const double whole = std::trunc(value);
    // An integer item takes only what it can hold and what is not its not-given value.
    const auto fits = [whole](double notGiven) { return whole >= 0 && whole < notGiven; };
    switch (type) {
    case dtByte:
        if (!fits(255)) return;
        data->SetByte(path.c_str(), static_cast<uint8_t>(whole));
        break;
    case dtWord:
        if (!fits(65535)) return;
        data->SetWord(path.c_str(), static_cast<uint16_t>(whole));
        break;
    case dtDword:
        if (!fits(4294967295.0)) return;
        data->SetDword(path.c_str(), static_cast<uint32_t>(whole));
        break;
    case dtDouble:
        data->SetDouble(path.c_str(), value);
        break;
    case dtString:
        // A text item gets the display exactly as written, not the evaluated number.
        data->SetString(path.c_str(), display);
        break;
    default:
        return;
    }
    target->GetData();
    CloseNow();
}
