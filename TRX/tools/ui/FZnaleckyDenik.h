#pragma once
// The expert's journal window with the client database, in journal use (mode 2) or as the title
// page's modal client picker (mode 1), and its dialogs: one journal entry, one client, the filter.
// All open journal windows share one TZnaleckyDenik, made by the first and written and freed by
// the last.

#include "VXForm.h"
#include "VXFrame.h"
#include "VXListView.h"

#include <QPointer>

#include <cstdint>
#include <memory>

class QToolBar;
class QAction;
class TFAdresaFrame;
class TVXButton;
class TVXGroupBox;
class TVXPageControl;
class TVXSelection;
class TVXStringEdit;
class TZnaleckyDenik;
struct SelItem;

// A journal list view whose keys and double clicks go to the window's commands instead of
// changing the bound list itself.
class TFDenikListView : public TVXListView {
public:
    TFDenikListView(QWidget* parent, TVXComponent* owner) : TVXListView(parent, owner) {}
    std::function<void()> OnOpen, OnAdd, OnRemove;
    void GetData() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

class TFObjednatelFrame : public TVXFrame {
public:
    explicit TFObjednatelFrame(TVXComponent* owner, QWidget* parent = nullptr);
    TVXStringEdit* Edits[11] = {};
};

// "Detail objednatele" on a DC_OBJEDNATEL record (SetNextFormData).
class TFObjednatelDetail : public TVXDialogForm {
public:
    explicit TFObjednatelDetail(QWidget* parent = nullptr);
    void VXButton1Click();
    void VXButton2Click();
    void VXButton3Click();
    TFObjednatelFrame* ObjednatelFrame = nullptr;
    QWidget* VXPanel1 = nullptr;
    QWidget* VXPanel2 = nullptr;
};

// "Položka znaleckého deníku" on a DC_DENIK record (SetNextFormData).
class TFDenikDetail : public TVXDialogForm {
public:
    explicit TFDenikDetail(QWidget* parent = nullptr);
    ~TFDenikDetail() override;
    void VXButton1Click();
    void VXButton2Click();
    void VXButton3Click();
    void VXSelection1SetParams();
    TVXStringEdit* CisloEdit = nullptr;
    TVXSelection* VXSelection1 = nullptr;
    TFObjednatelFrame* ObjednatelFrame = nullptr;
    TFAdresaFrame* AdresaFrame = nullptr;
    QWidget* VXPanel3 = nullptr;
    QWidget* VXPanel4 = nullptr;

private:
    std::unique_ptr<SelItem[]> methodologies_;
};

class TFDenikFilterFrame : public TVXFrame {
public:
    explicit TFDenikFilterFrame(TVXComponent* owner, QWidget* parent = nullptr);
    TVXGroupBox* DateGroup = nullptr;
    TVXGroupBox* MethodGroup = nullptr;
    TVXStringEdit* OdEdit = nullptr;
    TVXStringEdit* DoEdit = nullptr;
};

// "Nastavení filtru pro zobrazení znaleckého deníku" on a DC_ZD_FILTR_OPTIONS record.
class TFDenikFilter : public TVXDialogForm {
public:
    explicit TFDenikFilter(QWidget* parent = nullptr);
    void VXButton1Click();
    void VXButton2Click();
    TFDenikFilterFrame* FilterFrame = nullptr;
};

class TFZnaleckyDenik : public TVXDialogForm {
public:
    explicit TFZnaleckyDenik(QWidget* parent = nullptr);
    ~TFZnaleckyDenik() override;

    // 1: the client picker copying into target; 2: the journal.
    void SetMode(uint8_t mode, TVXDataObject* target = nullptr);
    void AddButtonClick();
    void SubButtonClick();
    void EditButtonClick();
    void FilterButtonClick();
    void VXButton1Click();
    void VXButton2Click();
    void VXListView2ColumnClick(int column);
    void VXListView3ColumnClick(int column);
    void VXListView2DblClick();
    void VXListView3DblClick();
    void FormClose();
    // Reloads the visible client and journal lists.
    void RefreshLists();

    uint8_t Mode = 2;
    bool Picker = false;
    TVXDataObject* Target = nullptr;
    int ClientSort = 1;
    int JournalSort = 0;

    QToolBar* ToolBar = nullptr;
    QAction *AddButton = nullptr, *SubButton = nullptr, *EditButton = nullptr, *FilterButton = nullptr;
    QAction* InvoiceItem = nullptr; // "Vytisknout fakturu", always hidden
    TVXPageControl* VXPageControl1 = nullptr;
    QWidget *JournalTab = nullptr, *ClientTab = nullptr, *TaxTab = nullptr;
    TFDenikListView* VXListView3 = nullptr;
    TFDenikListView* VXListView2 = nullptr;
    QWidget* VXPanel2 = nullptr;
    TVXButton* VXButton1 = nullptr;
    TVXButton* VXButton2 = nullptr;

private:
    bool OnClientTab() const;
    void ShowSortMarks();
};

// The open journal windows, in order of opening.
const std::vector<TFZnaleckyDenik*>& ZnaleckyDenikWindows();
// The main window's command: its one journal window in mode 2, shown modeless.
TFZnaleckyDenik* OpenZnaleckyDenik(QWidget* parent);
// The title page's client button: a new picker on the target, modal; true when it ended with 1.
bool ChooseObjednatel(QWidget* parent, TVXDataObject* target);
// Installs the journal's commands and its entry dialog for recorded appraisals.
void InstallZnaleckyDenik();
