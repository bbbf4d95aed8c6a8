#pragma once
// The floors and enclosed-volume sub-frame of the building frames: the floors of "Podlazi" and,
// below them, the volume lines of "OP" that one button makes from the floors.

#include "VXBasic.h"
#include "VXFrame.h"
#include "VXSheet.h"
#include "VXString.h"

#include <QResizeEvent>
#include <QString>

#include <functional>
#include <vector>

class TVXBasic;
class TVXButton;
class TVXDataObject;
class TVXImageList;
class TVXLabel;

class TFPodlaziFrameVecna : public TVXFrame {
public:
    explicit TFPodlaziFrameVecna(TVXComponent* owner, QWidget* parent = nullptr);
    ~TFPodlaziFrameVecna() override;

    void VXButton3Click();
    void VXSheet1ButtonClick(int32_t row, int32_t col);
    void VXSheet2ButtonClick(int32_t row, int32_t col);
    void VXSheet1ColumnShow(int32_t col, bool& visible);
    void VXSheet2ColumnShow(int32_t col, bool& visible);
    void VXSheet1LineInserted(TVXDataObject* line, TVXDataObject* src, int32_t pos);
    void VXSheet2LineInserted(TVXDataObject* line, TVXDataObject* src, int32_t pos);
    void VXSheet1EditControlEnable(int32_t row, int32_t col, eEnableCell& state);
    void VXSheet2EditControlEnable(int32_t row, int32_t col, eEnableCell& state);
    void VXSheet1SelectionSetParams(SelItem** table);
    void VXSheet1DataChanged(int32_t row, int32_t col);
    void VXSheet2DataChanged(int32_t row, int32_t col);
    void FrameNotify(TVXCustomFrame* sender, int code, int value) override;

    // The rooms window of a floor line; the frame clears the floor's usable area afterwards.
    std::function<void(TVXDataObject* floor)> ShowRooms;

    TVXLabel* VXLabel1 = nullptr;
    TVXSheet* VXSheet1 = nullptr;
    TVXButton* VXButton3 = nullptr;
    TVXLabel* VXLabel2 = nullptr;
    TVXSheet* VXSheet2 = nullptr;
    TVXImageList* VXImageList1 = nullptr;

    // The extensions choice list; empty until the first notification.
    std::vector<SelItem> FPristavbaItems;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Arrange();
    TVXDataObject* Record();
    void RebuildPristavbaItems();
    void TypeClick(TVXSheet* sheet, int32_t row, int32_t col);
    void SplitClick(TVXSheet* sheet, int32_t row);
    void LineInserted(TVXSheet* sheet, TVXDataObject* line, TVXDataObject* src, int32_t pos);
    void CarryName(TVXSheet* sheet, int32_t row, int32_t col);
    void ColumnShow(int32_t col, int32_t extensionCol, bool& visible);
    std::vector<TVXString> captions_;
};
