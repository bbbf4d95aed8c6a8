#pragma once
// The extensions and superstructures of a building: the list sub-frame and the dialog that edits
// one extension with its own wear and description.

#include "VXForm.h"
#include "VXFrame.h"
#include "VyhlaskaCode.h"

#include <cstdint>

class TFOpotrebeniFrame;
class TVXBasic;
class TVXCheckBox;
class TVXDataObject;
class TVXRichText;
class TVXSheet;
class TVXStringEdit;

class TFPristavbaItem : public TVXDialogForm {
public:
    explicit TFPristavbaItem(QWidget* parent = nullptr);
    void SetVyhlaska(VyhlaskaCode vyhlaska);

    VyhlaskaCode FVyhlaska = VYHLASKA_NONE;
    TVXStringEdit* VXStringEdit1 = nullptr;
    TFOpotrebeniFrame* FOpotrebeniFrame1 = nullptr;
    TVXRichText* VXRichText1 = nullptr;
};

class TFPristavbyFrame : public TVXFrame {
public:
    explicit TFPristavbyFrame(TVXComponent* owner, QWidget* parent = nullptr);

    void VXCheckBox1ChangeData(bool checked);
    void VXSheet1ButtonClick(int32_t row);
    void VXSheet1LineInserted(TVXDataObject* line);
    void VXSheet1LineDeleted(int32_t row);
    void VXSheet1DataChanged();

    TVXCheckBox* VXCheckBox1 = nullptr;
    TVXSheet* VXSheet1 = nullptr;

private:
    void EditExtension(TVXDataObject* record);
    void Notify(int code, int value);
};
