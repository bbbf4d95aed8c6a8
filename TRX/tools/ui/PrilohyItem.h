#pragma once
// TFPrilohyItem: the dialog of one source document or attachment: its name, whether it goes with
// the report, and its sheets, each a tab holding the sheet's frame.

#include "VXForm.h"

#include <QStringList>

#include <functional>

class QLabel;
class TVXButton;
class TVXCheckBox;
class TVXLabel;
class TVXMainFrame;
class TVXPageControl;
class TVXStringEdit;

class TFPrilohyItem : public TVXDialogForm {
public:
    explicit TFPrilohyItem(QWidget* parent = nullptr, TVXComponent* owner = nullptr);

    // Tabs and frames of the sheets the entry has; once, before the dialog is shown.
    void BuildSheets();

    void ImageClick(QLabel* sender);
    void ImageWizardClick();
    void TextImageClick();
    void VXButton1Click();
    void VXButton2Click();
    void VXButton3Click();
    void VXButton4Click();
    void VXButton5Click();
    void QuickName(int which);
    // The removal of hidden sheets and the entry's totals; runs once, when the dialog ends.
    void FormClose();

    // The wizard's file dialog (several pictures); tests replace it.
    using TWizardDialog = std::function<QStringList(QWidget* parent)>;
    static TWizardDialog& WizardDialog();

    TVXLabel* VXLabel1 = nullptr;
    TVXStringEdit* VXStringEdit1 = nullptr;
    TVXCheckBox* VXCheckBox1 = nullptr;
    TVXLabel *VXLabel2 = nullptr, *VXLabel3 = nullptr, *VXLabel4 = nullptr;
    TVXButton* VXButton[10] = {}; // VXButton1 ... VXButton9 at their numbers
    QLabel* Image[11] = {};       // Image1 ... Image10 at their numbers
    TVXPageControl* VXPageControl1 = nullptr;

private:
    // A tab for the kind, made the active page when active.
    QWidget* NewTab(uint8_t kind, bool active);
    // The kind's frame on the tab, editing record; null for a kind without one.
    TVXMainFrame* PlaceSheet(QWidget* tab, TVXDataObject* record, uint8_t kind,
                             const char* formName = nullptr);
    // A new sheet record appended to "Soubory".
    TVXDataObject* NewSheet(uint8_t kind);
    TVXMainFrame* AddSheet(uint8_t kind);
    void MarkAttached();

    int sheetNumber_ = 0;
    bool closed_ = false;
};
