#pragma once
// "Výčet místností": the rooms of one floor record (handed with SetNextFormData, edited in place)
// with the floor's totals, which go to its "PPlocha" and "UPlocha" and to the status bar.

#include "VXForm.h"

class TFMistnostiFrame;
class TVXStatusBar;

class TFMistnostiForm : public TVXDialogForm {
public:
    explicit TFMistnostiForm(QWidget* parent = nullptr);

    void UpdateTotals();

    TFMistnostiFrame* FMistnostiFrame1 = nullptr;
    TVXStatusBar* VXStatusBar1 = nullptr;
};
