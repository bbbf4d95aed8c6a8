#pragma once
// TFZasobnik: "Zásobník textů", the pick window of the text store for one chapter editor: mode 0
// adds the editor's selection to the store as a global or a local text (the editor's context),
// and in either mode a chosen stored text is inserted at the editor's caret.

#include "VXForm.h"

#include <QPointer>

#include <cstdint>
#include <vector>

class TVXButton;
class TVXLabel;
class TVXListBox;
class TVXPanel;
class TVXRichText;
class TVXStringEdit;
struct ZTItem;

class TFZasobnik : public TVXDialogForm {
public:
    explicit TFZasobnik(QWidget* parent = nullptr);

    // 0: the upper panel to add a text is shown; 1: only the lists.
    void SetMode(int mode);
    int Mode() const { return mode_; }
    void FillList(TVXRichText* editor);
    TVXRichText* Editor() const { return editor_; }
    uint16_t Context() const { return context_; }

    void VXButton1Click() { AddText(true); }
    void VXButton2Click() { AddText(false); }
    void VXListBoxSelected(TVXListBox* list);
    void FormShow();

    TVXPanel* Panel3 = nullptr;
    TVXStringEdit* VXStringEdit1 = nullptr;
    TVXStringEdit* VXStringEdit2 = nullptr;
    TVXButton* VXButton1 = nullptr;
    TVXButton* VXButton2 = nullptr;
    TVXListBox* VXListBox1 = nullptr;
    TVXListBox* VXListBox2 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void AddText(bool global);
    QPointer<TVXRichText> editor_;
    uint16_t context_ = 0;
    int mode_ = 0;
    // The items the lists show (a line's value is its position here): the store may lose an item
    // while a modeless window is open.
    std::vector<const ZTItem*> shown_;
};

// The store commands of the main window: a new pick window for the editor, shown modally (its
// result) or modeless (0).
int OpenZasobnik(TVXRichText* editor, int mode, bool modal);
