#pragma once
// TFAbout: the About box with the installed version and, on request, the versions of the
// components the program loads (the lexicon server, its data and the older program's reader).

#include "VXForm.h"

class QTreeWidget;
class TVXButton;
class TVXCheckBox;
class TVXHyperLink;
class TVXLabel;

class TFAbout : public TVXDialogForm {
public:
    explicit TFAbout(QWidget* parent = nullptr);
    ~TFAbout() override;

    TVXLabel* Version;
    TVXHyperLink* EMail;
    TVXHyperLink* Web;
    TVXButton* Ok;
    TVXCheckBox* Details;
    QTreeWidget* Versions;
    // Whether the version list has been filled.
    bool Filled = false;

    void DetailsChanged();
    void FillVersions();

protected:
    void showEvent(QShowEvent* event) override;
};

// The main window's command: the box is made on first use, kept, and shown modally each time.
void ShowAboutBox(QWidget* parent);
// The kept box, null before the first use.
TFAbout* AboutBox();
