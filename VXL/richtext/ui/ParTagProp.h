#pragma once
// TFParTagProp: the dialog that asks for the name of a new paragraph tag.

#include "VXForm.h"

#include <QString>

class TVXButton;
class TVXLabel;
class TVXStringEdit;

class TFParTagProp : public TVXDialogForm {
public:
    // name receives the typed text on OK.
    explicit TFParTagProp(QString* name, QWidget* parent = nullptr);
    ~TFParTagProp() override;

    TVXLabel* Label1 = nullptr;
    TVXStringEdit* Edit1 = nullptr;
    TVXButton* Button1 = nullptr;
    TVXButton* Button2 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString* name_;
};

// The dialog while it exists; null otherwise.
extern TFParTagProp* FParTagProp;
