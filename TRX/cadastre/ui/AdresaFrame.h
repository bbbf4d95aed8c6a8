#pragma once
// The address of the valued property with its municipality tied to the appraisal's lexicon, the
// list of municipality parts found by name, and the dialogs of a report part and of an owner.

#include "VXForm.h"
#include "VXFrame.h"

#include <cstdint>

class QTreeWidget;
class QTreeWidgetItem;
class TVXButton;
class TVXLabel;
class TVXStringEdit;
struct TObceList;

// Postcode text of the lexicon: decimal, five digits as "110 00".
QString LexikonPostcodeText(uint32_t psc);

class TFAdresaFrame : public TVXFrame {
public:
    explicit TFAdresaFrame(TVXComponent* owner, QWidget* parent = nullptr);

    // The municipality typed: its part looked up in the lexicon, the part's cadastral area made the
    // lexicon's current one and its postcode put into "Nemovitost.PSC".
    void VXStringEdit5ChangeData(const char* text, bool onLoad);
    void FrameNotify(TVXCustomFrame* sender, int a, int b) override;

    TVXLabel* TitleLabel = nullptr;
    TVXStringEdit* VXStringEdit1 = nullptr; // "Nemovitost.Nazev"
    TVXStringEdit* VXStringEdit2 = nullptr; // "Nemovitost.Ulice"
    TVXStringEdit* VXStringEdit3 = nullptr; // "Nemovitost.CP"
    TVXStringEdit* VXStringEdit4 = nullptr; // "Nemovitost.CO"
    TVXStringEdit* VXStringEdit5 = nullptr; // "Nemovitost.Mesto"
    TVXStringEdit* VXStringEdit6 = nullptr; // "Nemovitost.PSC"
    TVXButton* LexButton = nullptr;
};

// "Seznam nalezených obcí": ends with 10000 + the chosen part's code.
class TFObce : public TVXDialogForm {
public:
    explicit TFObce(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    // One row per entry up to the end row (an entry without Cast).
    void SetObceList(const TObceList* list);
    void VXListView1DblClick();

    QTreeWidget* VXListView1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The dialog of one report part, bound to the part's record (SetNextFormData).
class TFCast : public TVXDialogForm {
public:
    explicit TFCast(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    // 0 hides the address and location; 1 shows both with the location's two extra controls; 2
    // without them.
    void SetMode(int32_t mode);

    int32_t Mode = 0;
    int32_t RowIndex = -1;
    TVXStringEdit* NameEdit = nullptr; // "Název"
    TFAdresaFrame* FAdresaFrame1 = nullptr;
    QWidget* LocationPanel = nullptr;
    QWidget* LocationExtra = nullptr;
};

// The dialog of one owner record (SetNextFormData).
class TFVlastnikItem : public TVXDialogForm {
public:
    explicit TFVlastnikItem(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
};
