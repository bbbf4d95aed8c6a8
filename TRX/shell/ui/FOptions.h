#pragma once
// TFOptions: the options dialog ("Nastavení"). It edits a copy of the program's options tree on
// eleven pages; the copy reaches the program only on "Ok" (or Yes at the close box). A page or all
// pages can be put back to the defaults, on the copy.

#include "VXForm.h"

#include <array>
#include <cstdint>
#include <memory>

class QTabWidget;
class TFCOJOptionFrame;
class TFOptionsPage;
class TVXButton;
class TVXDataClassObject;

class TFOptions : public TVXDialogForm {
public:
    // copy: the dialog's own tree, freed with the dialog; it is the form's data object.
    TFOptions(QWidget* parent, std::unique_ptr<TVXDataClassObject> copy);
    ~TFOptions() override;

    static constexpr int kPageCount = 11;
    static constexpr int kUserPage = 3;
    static constexpr int kBankPage = 8;
    // The options section (number of GetOptions) that the page of the index edits; 0 otherwise.
    static int8_t SectionOfPage(int index);

    QTabWidget* PageControl1;
    std::array<TFOptionsPage*, kPageCount> Pages{};
    TVXButton* BOk;
    TVXButton* BZrusit;
    TVXButton* BResetPage;
    TVXButton* BResetAll;

    TVXDataClassObject* Copy() const { return copy_.get(); }

    void OkClick();
    void ZrusitClick();
    void ResetPageClick();
    void ResetAllClick();
    // Every page refills its controls from the copy.
    void ReloadPages();

private:
    // The copy replaces every item of the program's options tree.
    void Commit();
    void FormCloseQuery(bool& canClose);

    std::unique_ptr<TVXDataClassObject> copy_;
    bool decided_ = false; // "Ok" or "Zrušit" was pressed: closing asks nothing
};

// A new dialog over a new copy of the program's options, registered as a pop-up window and shown
// without being modal. Every call makes a new dialog.
TFOptions* ShowOptionsDialog();
