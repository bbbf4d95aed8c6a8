#pragma once
// TFVlozKonstr: the modal dialog "Další konstrukce" that enters or edits a construction added to a
// building's constructions table beyond the decree's list. It edits its data record (one part of
// "Vybaveni", taken over from SetNextFormData) in place; the caller acts on the modal result.

#include "VXForm.h"

class IObjektWindow;
class TVXButton;
class TVXCheckBox;
class TVXDoubleEdit;
class TVXStringEdit;

class TFVlozKonstr : public TVXDialogForm {
public:
    explicit TFVlozKonstr(QWidget* parent = nullptr);

    void VXButton1Click();
    void VXButton2Click();
    void VXDoubleEdit2ChangeData(double price, bool onLoad);
    void VXCheckBox1ChangeData(bool checked, bool onLoad);
    void VXDoubleEdit1ChangeData(double share, bool onLoad);

    // The object window hosting the calling frame; its current method prices the share.
    IObjektWindow* OwnerObjekt = nullptr;

    TVXStringEdit* VXStringEdit1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit2 = nullptr;
    TVXCheckBox* VXCheckBox1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit1 = nullptr;
    TVXButton* VXButton1 = nullptr;
    TVXButton* VXButton2 = nullptr;
};
