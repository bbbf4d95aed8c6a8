#pragma once
// TFVyhledat ("Vyhledat v šablonách text"): asks for the text that the profile manager looks for
// in all variants of the output templates.

#include "VXForm.h"

class QLineEdit;
class TFProfil;
class TVXButton;

class TFVyhledat : public TVXDialogForm {
public:
    explicit TFVyhledat(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    TVXButton* BVyhledat;
    TVXButton* BZrusit;
    // The manager that takes the text; the open one unless the caller names another.
    TFProfil* Manager = nullptr;

    // Ends with mrOk only for a text that is not blank; the open manager takes the text as typed.
    void VyhledatClick();

protected:
    void showEvent(QShowEvent* e) override;
};
