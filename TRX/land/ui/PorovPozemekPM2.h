#pragma once
// TFPorovPozemekPM2: one comparable plot of the land comparison method. It edits a record of its
// own (handed over with SetNextFormData: a new record, or a copy of the plot to change) and keeps
// realised unit price, coefficients and adjusted unit price consistent while the valuer types;
// "OK" gives the record back, "Zrušit" and the close box discard it.

#include "VXForm.h"

#include <QString>

class TVXButton;
class TVXDataObject;
class TVXDoubleEdit;
class TVXImageList;
class TVXLabel;
class TVXList;
class TVXListView;
class TVXRichText;
class TVXStringEdit;
class TVXWinControl;

class TFPorovPozemekPM2 : public TVXDialogForm {
public:
    explicit TFPorovPozemekPM2(QWidget* parent = nullptr);
    ~TFPorovPozemekPM2() override;

    // The opener's settings: the list a new plot joins, the plot a change goes to (null for a new
    // plot) and the control that shows the list.
    TVXList* TargetList = nullptr;
    TVXDataObject* PlotToChange = nullptr;
    TVXListView* ListControl = nullptr;
    // Whether the dialog still owns its record (freed with the dialog).
    bool OwnsRecord = true;

    void VXDoubleEdit1ChangeData(bool onLoad);
    void VXDoubleEdit2ChangeData(double price, bool onLoad);
    void VXDoubleEdit3ChangeData(double area, bool onLoad);
    void VXDoubleEdit4ChangeData(double unitPrice, bool onLoad);
    void VXButton1Click();
    void VXButton2Click();
    // Frees the record the dialog still owns and forgets the open dialog.
    void FormClose();

    // The dialog that is open, null when none; at most one exists.
    static TFPorovPozemekPM2* Open();

    TVXStringEdit* VXStringEdit1 = nullptr;
    TVXRichText* VXRichText1 = nullptr;
    TVXStringEdit* VXStringEdit2 = nullptr;
    TVXDoubleEdit* VXDoubleEdit3 = nullptr;
    TVXDoubleEdit* VXDoubleEdit2 = nullptr;
    TVXDoubleEdit* VXDoubleEdit4 = nullptr;
    TVXDoubleEdit* VXDoubleEdit1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit6 = nullptr;
    TVXDoubleEdit* VXDoubleEdit7 = nullptr;
    TVXDoubleEdit* VXDoubleEdit8 = nullptr;
    TVXDoubleEdit* VXDoubleEdit9 = nullptr;
    TVXDoubleEdit* VXDoubleEdit11 = nullptr;
    TVXLabel* VXLabel24 = nullptr;
    TVXLabel* VXLabel11 = nullptr;
    TVXButton* VXButton1 = nullptr;
    TVXButton* VXButton2 = nullptr;
    TVXImageList* VXImageList1 = nullptr;

private:
    // The adjusted unit price from the realised one and "Kp", both labels refreshed.
    void UpdateAdjusted(double unitPrice);
    void ShowFigures();
    bool closed_ = false;
};
