#pragma once
// TFCalc ("Kalkulačka"): the calculator of areas and volumes. Keyed or typed expressions, a memory,
// the volumes of bodies and roof shapes as lines of a list, and the transfer of the result into
// the item of the control that had the focus when the calculator was called. One window at most;
// its state for the run lives in CalcState().

#include "VXForm.h"
#include "VXString.h"

#include <QPointer>

#include <array>
#include <cstdint>

class QAction;
class QLabel;
class QTreeWidgetItem;
class TVXButton;
class TVXDoubleEdit;
class TVXGroupBox;
class TVXLabel;
class TVXListView;
class TVXRadioButton;
class TVXScrollBox;
class TVXStringEdit;
struct CalcTeleso;

class TFCalc : public TVXChildForm {
public:
    explicit TFCalc(QWidget* parent = nullptr);
    ~TFCalc() override;

    // The control whose item receives the transfer; a control destroyed meanwhile is never written.
    QPointer<QWidget> CalcTarget;

    void SpecialClick();
    void NormalClick();
    void Konec1Click();
    // Every key: the text goes to the end of the expression.
    void AppendToExpression(const TVXString& text);
    void BDigitClick(char digit);
    void BTeckaClick();
    void BOperatorClick(const char* text);
    void BLZavorkaClick();
    void BPZavorkaClick();
    void BRovnaseClick();
    void BBackClick();
    void BClearClick();
    void BMCClick();
    void BMRClick();
    void BMSClick();
    void BMPlusClick();
    // True when the key was one of the keypad's.
    bool BKeyDown(QKeyEvent* e);
    void VXGroupBox4Enter();
    void VXGroupBox4Exit();
    void LErrorClick();
    void LMemoryClick();
    void VXStringEdit1Exit();
    void VXListView1KeyPress(char key);
    void b_teleso_on_click(int32_t row);
    void BSwitchClick(int32_t sw);
    void BPridatClick();
    void BPrenesClick();

    // The body column and the parameter controls.
    void CreateTelesoButtons();
    void HideTelesoParams();
    void ShowTelesoParams(const char* variantText);
    double EvalParamEdit(TVXDoubleEdit* edit);

    bool SpecialView() const { return special_; }

    TVXScrollBox* BodyColumn = nullptr;
    TVXGroupBox* BodyGroup = nullptr;
    TVXGroupBox* VXGroupBox4 = nullptr; // the keypad
    TVXGroupBox* VyrazyGroup = nullptr;
    QLabel* Image1 = nullptr;
    TVXGroupBox* SwitchGroup = nullptr;
    std::array<TVXRadioButton*, 6> BSwitch{};
    std::array<TVXLabel*, 10> ParamLabel{};
    std::array<TVXDoubleEdit*, 10> ParamEdit{};
    TVXButton* BPridat = nullptr;
    TVXStringEdit* VXStringEdit1 = nullptr;
    TVXStringEdit* LError = nullptr;
    TVXStringEdit* LMemory = nullptr;
    TVXListView* VXListView1 = nullptr;
    TVXLabel* LTotal = nullptr;
    TVXButton* BPrenes = nullptr;
    QAction* Stavarska = nullptr;
    QAction* Standardni = nullptr;
    QAction* PrenestVysledek = nullptr;
    QAction* Konec1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowView(bool special);
    void KeypadFocus();
    void ShowExpression();
    // Evaluates: 1 a value, 0 an empty text, -1 an error (a result that is not finite included).
    int Eval(const TVXString& text, double& value) const;
    void PutResult(double value);
    void FocusChanged(QWidget* old, QWidget* now);
    bool InKeypad(const QWidget* w) const;
    void TransferExpression(TVXWinControl* holder, const TVXString& text);

    QWidget* content_ = nullptr;
    QMetaObject::Connection focusWatch_;
    bool special_ = false;
    bool keypadFocused_ = false;
};

// The slot of the one calculator window; empty when there is none.
QPointer<TFCalc>& WCalc();
// The command "Kalkulačka": makes the window when there is none (registered as a popup window of
// the application status and made the active one), sets its target and shows it.
TFCalc* OpenCalculator(QWidget* target);
