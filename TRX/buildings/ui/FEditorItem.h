#pragma once
// TFEditorItem: "Položka editoru vybavení:", the name and construction element of a new or
// edited construction of the equipment editor. It owns its record until "Ok" hands it over; the
// editor that opened it may be closed meanwhile, and then "Ok" goes to the store directly.

#include "DecreeLookups.h"
#include "VXForm.h"

#include <QPointer>

#include <memory>

class TFEditorVybaveni;
class TVXButton;
class TVXLabel;
class TVXSelection;
class TVXStringEdit;

class TFEditorItem : public TVXDialogForm {
public:
    enum : int { kAdd = 0, kEdit = 1 };

    explicit TFEditorItem(QWidget* parent = nullptr);
    ~TFEditorItem() override;

    void InitEditorItem(int mode, uint8_t kind);
    void OKButtonClick();
    void CancelButtonClick();
    void FormClose();
    void VXSelection1SetParams();
    void VXSelection1EraseData();
    void FormDestroy();

    int Mode() const { return mode_; }
    uint8_t Kind() const { return kind_; }
    TVXDataObject* Record() const { return record_.get(); }

    QPointer<TFEditorVybaveni> Editor;
    // The construction of the store that an edit changes; cleared when it is deleted meanwhile.
    TVXDataObject* Stored = nullptr;

    TVXStringEdit* VXStringEdit1 = nullptr;
    TVXLabel* ClassLabel = nullptr;
    TVXSelection* VXSelection1 = nullptr;
    TVXButton* OKButton = nullptr;
    TVXButton* CancelButton = nullptr;

private:
    std::unique_ptr<TVXDataObject> record_;
    TSelItems items_;
    int mode_ = kAdd;
    uint8_t kind_ = 0;
};

// The construction elements of a kind as the dialog offers them ("%d. %s", codes from 1).
TSelItems EditorElementItems(uint8_t kind);
