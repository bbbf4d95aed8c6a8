#pragma once
// TFExpImp: the choice of the folder for the export or import of one kind of working data (0 to
// 7: equipment editor, expert's journal, text snippets, comparables, import and export each). The
// dialog only collects the folder; its action writes and reads nothing.

#include "VXForm.h"

class QLabel;
class TVXButton;
class TVXDataClass;
class TVXStringEdit;

class TFExpImp : public TVXDialogForm {
public:
    explicit TFExpImp(QWidget* parent = nullptr);

    QLabel* FolderLabel;
    TVXStringEdit* Folder; // bound to "Adresar"
    TVXButton* BVyber;
    TVXButton* BAction;
    TVXButton* BZrusit;
    TVXButton* BOlder;
    int Kind = 0;
    QWidget* Opener = nullptr; // kept for the actions

    void SetKind(int kind);
    void OlderClick();
};

// The record class "DC_EXPIMP" (one String "Adresar"), registered on first use.
TVXDataClass* ExpImpDataClass();
// Shows the dialog for the kind modally with a record of its own, freed on every way out.
int ShowExpImpDialog(int kind, QWidget* opener);
