#pragma once
// TFTisk: the print dialog. It edits the print settings record handed to it (SetNextFormData):
// the page range or the list of sheets, the number of copies and which sides are printed; the
// printer itself is set up with "Možnosti".

#include "VXForm.h"

class QPrinter;
class TVXButton;
class TVXGroupBox;
class TVXIntEdit;
class TVXRadioButton;
class TVXRichText;
class TVXStringEdit;

class TFTisk : public TVXDialogForm {
public:
    explicit TFTisk(QWidget* parent = nullptr);

    TVXGroupBox* RozsahGroup;
    TVXRadioButton* RozsahVse;
    TVXRadioButton* RozsahListy;
    TVXStringEdit* Vyber;
    TVXIntEdit* PocetKopii;
    TVXGroupBox* StrankyGroup;
    TVXRadioButton* StrankyVse;
    TVXRadioButton* StrankySude;
    TVXRadioButton* StrankyLiche;
    TVXButton* BTisk;
    TVXButton* BStorno;
    TVXButton* BMoznosti;

    // The text to be printed and the printer it goes to; neither owned.
    TVXRichText* RichText = nullptr;
    QPrinter* Printer = nullptr;

    void BTiskClick();
    void BStornoClick();
    void BMoznostiClick();
    // Typing a sheet list chooses the listed sheets.
    void VyberEdited();
};
