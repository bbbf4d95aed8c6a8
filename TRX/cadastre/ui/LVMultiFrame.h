#pragma once
// "Identifikace nemovitosti" of an appraisal on several ownership sheets: the list of sheets, each
// opened in its dialog TFLV, the location the sheets share when they lie in one cadastral area
// ("Multi LV" 1), and the verification of all sheets at once.

#include "LVFrame.h"
#include "VXForm.h"

class QTreeWidgetItem;
class TVXBasic;
class TVXDataSeq;
class TVXList;

class TFLVMultiFrame : public TVXFrame, public ISectionFrameParams {
public:
    // Bound to the appraisal's data; "Multi LV" as it stands when the frame is made.
    TFLVMultiFrame(TVXComponent* owner, QWidget* parent);

    // The mode is not used: each sheet's dialog takes the mode of the property kind.
    void InitFrameParams(int32_t multi, int32_t mode) override;
    void InitFrameParams(uint8_t) override {}
    void SetValidated(bool flag);

    void VXDataSeq2AttachData();
    void VXDataSeq2SetColumns();
    void VXDataSeq2FillItems(TVXList* list);
    void VXDataSeq2UpdateItem(QTreeWidgetItem* item);
    void VXDataSeq2CreateItem(TVXBasic* pattern, TVXBasic*& created);
    void VXDataSeq2CreateInterface(TVXBasic* data);

    void VXSelection4SetParams();
    void VXSelection6SetParams();
    void VXSelection7SetParams();
    void VXSelection8SetParams();
    void VXSelection4ChangeData(uint32_t value, bool onLoad);
    void VXSelection6ChangeData(uint32_t value, bool onLoad);
    void VXSelection7ChangeData(uint32_t value, bool onLoad);
    void VXSelection8ChangeData(uint32_t value, bool onLoad);
    void VXIntEdit3ChangeData(uint32_t value, bool onLoad);
    void VXButton2Click();

    // The mode of a sheet's dialog: 3 agricultural land, 1 or 2 a unit (several sheets or one), else 0.
    int32_t SheetMode() const;

    int32_t multi = 0;
    TVXDataSeq* VXDataSeq2;
    QWidget *VXPanel1, *VXPanel2;
    TVXSelection *VXSelection4, *VXSelection6, *VXSelection7, *VXSelection8;
    TVXStringEdit *VXStringEdit2, *VXStringEdit3, *VXStringEdit8, *VXStringEdit9;
    TVXIntEdit *VXIntEdit1, *VXIntEdit3;
    TVXButton* VXButton2;
    TVXImageList* VXImageList1;
    int32_t ButtonImage = -1;

private:
    TVXReview* Review() const;
    // With "Multi LV" 1 the sheet takes the shared location, its names included.
    void TakeSharedLocation(TVXDataObject* sheet);
    void RefreshRows();
    void FitColumns();

    TLVLocation location_;
    TVXReview* review_ = nullptr;
};

// "List vlastnictví - LV": one sheet of an appraisal with several, the sheet handed with
// SetNextFormData. Closed with the window's close box.
class TFLV : public TVXDialogForm {
public:
    // review: the sheet's appraisal, for its lexicon and its verification.
    TFLV(QWidget* parent, TVXReview* review);
    void SetFrameParams(int32_t multi, int32_t mode);
    void FLVFrame1VXButton2Click();

    TFLVFrame* FLVFrame1;
};

// The next free sheet number: one more than the counter and than every sheet's "Id".
uint32_t NextSheetId(TVXDataObject* reviewData);
// A copy of a sheet for the same appraisal: its items numbered anew from "Last LV ID", a unit's or
// parcel's building named by the building's copy, nothing verified.
TVXDataObject* CopySheet(TVXDataObject* reviewData, TVXDataObject* source);
