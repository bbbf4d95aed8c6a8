#pragma once
// TFZasobnikItem: "Položka zásobníku textů", name, shortcut, category and default flag of one
// item of the text store, for adding (mode 0) and for changing (mode 1). Its record (of
// DC_ZT_ITEM) comes through the next-form-data slot and is the dialog's own.

#include "VXForm.h"

#include <QPointer>

#include <cstdint>
#include <memory>

class TFZasobnikEdit;
class TVXButton;
class TVXCheckBox;
class TVXSelection;
class TVXStringEdit;

class TFZasobnikItem : public TVXDialogForm {
public:
    explicit TFZasobnikItem(QWidget* parent = nullptr);
    ~TFZasobnikItem() override;

    void SetMode(int mode) { mode_ = mode; }
    int Mode() const { return mode_; }
    // The item being changed, or the one added by "Ok" (-1 none).
    int32_t Index = -1;
    QPointer<TFZasobnikEdit> Editor;

    void OKButtonClick();
    void StornoButtonClick();
    void VXStringEdit1ChangeData();
    void VXSelection1SetParams();
    void VXSelection1ChangeData();

    TVXStringEdit* VXStringEdit1 = nullptr;
    TVXStringEdit* VXStringEdit2 = nullptr;
    TVXSelection* VXSelection1 = nullptr;
    TVXCheckBox* VXCheckBox1 = nullptr;
    TVXButton* OKButton = nullptr;
    TVXButton* StornoButton = nullptr;

private:
    std::unique_ptr<TVXDataObject> record_;
    int mode_ = 0;
};
