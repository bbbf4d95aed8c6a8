#pragma once
// "Ověřování údajů v katastru nemovitostí": progress of a verification, the choice among several
// matches and the list of problems. Always on top and application-modal from Start to Finish, so
// that no second verification starts and no appraisal closes under a running one. A wait for a
// button runs its own event loop; closing the window while it waits answers as the second button
// (a choice) or as OK (the problems).

#include "KatastrEval.h"
#include "VXForm.h"

#include <QEventLoop>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class TFKatastrEval : public TVXDialogForm, public IKatastrEval {
public:
    explicit TFKatastrEval(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TFKatastrEval() override;

    void Start(int32_t total) override;
    void SetItem(int32_t n) override;
    int32_t ChooseOS(const std::vector<TKatastrOS>& records, const TVXString& text, int32_t kind) override;
    int32_t ChooseParcela(const std::vector<TKatastrParcela>& records) override;
    void ShowProblems(const std::vector<TVXString>& lines) override;
    void Finish() override;

    void BitBtn1Click();
    void BitBtn2Click();
    void VXListView1SelectItem();

    int32_t Answer = 0; // 0 waiting, 1 OK, 2 the second button
    int32_t Total = 0;
    QFrame *VXPanel1, *VXPanel2, *VXPanel3, *VXPanel4;
    QLabel *VXLabel1, *VXLabel2, *VXLabel3, *VXLabel4;
    QTreeWidget* VXListView1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;
    QPlainTextEdit* Memo1;
    // Whether a wait for a button is running.
    bool Waiting() const { return waiting_; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowChoice(const char* headline, const char* instruction);
    int32_t WaitForChoice();
    void WaitForButton(int32_t closedAnswer);
    void Busy(bool busy);
    void Fit();

    QEventLoop* loop_ = nullptr;
    bool waiting_ = false, busy_ = false;
    int32_t closedAnswer_ = 2;
};
