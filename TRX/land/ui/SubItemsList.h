#pragma once
// TFSubItemsList, "Manažer objektů": moves plots between the auxiliary list "Pozemky tmp" of a
// land comparison valuation and its own plots "Pozemky". The window edits the valuation's input
// record directly (handed over with SetNextFormData): a move takes the row out of one list and
// appends it to the other, which then owns it; nothing is copied, made or freed here.

#include "VXForm.h"

#include <cstdint>

class TVXButton;
class TVXDataObject;
class TVXImageList;
class TVXLabel;
class TVXMemo;
class TVXSheet;
enum eEnableCell : uint8_t;

class TFSubItemsList : public TVXDialogForm {
public:
    explicit TFSubItemsList(QWidget* parent = nullptr);
    ~TFSubItemsList() override;

    void ButtonPozDelClick();
    void ButtonPozAddClick();
    void VXSheet2ButtonClick(int32_t row);
    void VXSheet5ButtonClick(int32_t row);
    void VXSheet2EditControlEnable(int32_t col, eEnableCell& state);
    void VXSheet5EditControlEnable(int32_t col, eEnableCell& state);
    void VXSheetCanDeleteInsertLine(bool& allowed);

    // Lets go of the record, so that nothing the window still does reaches its rows, and closes.
    void Dismiss();

    TVXLabel* Label1 = nullptr;
    TVXLabel* Label2 = nullptr;
    TVXLabel* Label3 = nullptr;
    TVXSheet* VXSheet2 = nullptr;
    TVXSheet* VXSheet5 = nullptr;
    TVXButton* ButtonPozDel = nullptr;
    TVXButton* ButtonPozAdd = nullptr;
    TVXImageList* VXImageList1 = nullptr;
    TVXMemo* VXMemo1 = nullptr;

private:
    // Moves the row of one list to the end of the other and lets both sheets re-read their lists.
    void Move(const char* from, const char* to, int32_t row);
    void MoveAll(const char* from, const char* to);
    void RefreshSheets();
};

// Opens the window on the comparison valuation's input record for the frame that asks: a window
// still open on the record closes first, and the new one closes when the frame is destroyed. The
// window belongs to the application and is shown without waiting. Null without a record.
TFSubItemsList* OpenSubItemsList(TVXDataObject* input, QWidget* opener);
// Closes the window open on the record, if any; its caller may then free the rows it showed.
void CloseSubItemsList(TVXDataObject* input);
