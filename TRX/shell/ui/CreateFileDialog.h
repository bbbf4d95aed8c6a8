#pragma once
// TFCreateFileDialog: asks for the file name of a new appraisal, in the valuer's default folder,
// when names are required from the start.

#include "VXForm.h"
#include "VXString.h"

class QLineEdit;
class TVXButton;
class TVXLabel;
class TVXListBox;

class TFCreateFileDialog : public TVXDialogForm {
public:
    explicit TFCreateFileDialog(QWidget* parent = nullptr);

    TVXListBox* MRUList;
    TVXButton* VXButton1;
    TVXLabel* PathLabel;
    QLineEdit* NameEdit;
    TVXButton* OKButton;
    TVXButton* CancelButton;
    // Where the chosen full path goes; set by the caller.
    TVXString* Result = nullptr;

    void VXButton1Click();
    void OKButtonClick();
    void CancelButtonClick();
};
