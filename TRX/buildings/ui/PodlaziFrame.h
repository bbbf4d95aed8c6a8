#pragma once
// The floors sub-frames of the building frames: the floors of "Podlazi" and, below them, the lines
// of "OP" that one button makes from the floors. TFPodlaziFrameVecna lists the enclosed volume
// (with the rooms of a floor), TFPodlaziFrame the unit quantities of a unit in a family house.

#include "VXBasic.h"
#include "VXFrame.h"
#include "VXSheet.h"
#include "VXString.h"

#include <QResizeEvent>
#include <QString>

#include <vector>

class TVXBasic;
class TVXButton;
class TVXDataObject;
class TVXImageList;
class TVXLabel;

// What both floors frames share: the controls, the extensions choice list and the notifications.
class TFPodlaziFrameBase : public TVXFrame {
public:
    ~TFPodlaziFrameBase() override;

    void VXSheet1SelectionSetParams(SelItem** table);
    void FrameNotify(TVXCustomFrame* sender, int code, int value) override;

    TVXLabel* VXLabel1 = nullptr;
    TVXSheet* VXSheet1 = nullptr;
    TVXButton* VXButton3 = nullptr;
    TVXLabel* VXLabel2 = nullptr;
    TVXSheet* VXSheet2 = nullptr;
    TVXImageList* VXImageList1 = nullptr;

    // The extensions choice list; empty until the first notification.
    std::vector<SelItem> FPristavbaItems;

protected:
    TFPodlaziFrameBase(TVXComponent* owner, QWidget* parent);
    void resizeEvent(QResizeEvent* e) override;
    // Binds the events that both frames handle alike; the frames bind the rest.
    void BindCommonEvents();

    void Arrange();
    TVXDataObject* Record();
    void RebuildPristavbaItems();
    void BuildVolumes();
    void TypeClick(TVXSheet* sheet, int32_t row, int32_t col);
    void SplitClick(TVXSheet* sheet, int32_t row);
    void LineInserted(TVXSheet* sheet, TVXDataObject* line, TVXDataObject* src, int32_t pos);
    void CarryToGroup(TVXSheet* sheet, int32_t row, const char* item);
    void ColumnShow(int32_t col, int32_t extensionCol, bool& visible);
    bool ValidRow(TVXSheet* sheet, int32_t row);

private:
    std::vector<TVXString> captions_;
};

class TFPodlaziFrameVecna : public TFPodlaziFrameBase {
public:
    explicit TFPodlaziFrameVecna(TVXComponent* owner, QWidget* parent = nullptr);

    void VXButton3Click();
    void VXSheet1ButtonClick(int32_t row, int32_t col);
    void VXSheet2ButtonClick(int32_t row, int32_t col);
    void VXSheet1ColumnShow(int32_t col, bool& visible);
    void VXSheet2ColumnShow(int32_t col, bool& visible);
    void VXSheet1LineInserted(TVXDataObject* line, TVXDataObject* src, int32_t pos);
    void VXSheet2LineInserted(TVXDataObject* line, TVXDataObject* src, int32_t pos);
    void VXSheet1EditControlEnable(int32_t row, int32_t col, eEnableCell& state);
    void VXSheet2EditControlEnable(int32_t row, int32_t col, eEnableCell& state);
    void VXSheet1DataChanged(int32_t row, int32_t col);
    void VXSheet2DataChanged(int32_t row, int32_t col);
};

class TFPodlaziFrame : public TFPodlaziFrameBase {
public:
    explicit TFPodlaziFrame(TVXComponent* owner, QWidget* parent = nullptr);

    void VXButton3Click();
    void VXSheet1ButtonClick(int32_t row, int32_t col);
    void VXSheet2ButtonClick(int32_t row, int32_t col);
    void VXSheet1ColumnShow(int32_t col, bool& visible);
    void VXSheet2ColumnShow(int32_t col, bool& visible);
    void VXSheet1LineInserted(TVXDataObject* line, TVXDataObject* src, int32_t pos);
    void VXSheet2LineInserted(TVXDataObject* line, TVXDataObject* src, int32_t pos);
    void VXSheet1LineDeleted(TVXBasic* line);
    void VXSheet2LineDeleted(TVXBasic* line);
    void VXSheet1EditControlEnable(int32_t row, int32_t col, eEnableCell& state);
    void VXSheet2EditControlEnable(int32_t row, int32_t col, eEnableCell& state);
    void VXSheet1DataChanged(int32_t row, int32_t col);
    void VXSheet2DataChanged(int32_t row, int32_t col);

private:
    void LineDeleted(TVXSheet* sheet, TVXBasic* line);
    void EditControlEnable(TVXSheet* sheet, int32_t row, int32_t col, eEnableCell& state);
    void DataChanged(TVXSheet* sheet, int32_t row, int32_t col);
};

// The floors frame places its lists itself: in a stacked page it asks for the height of its lists.
void KeepFloorsHeight(TFPodlaziFrameBase* floors);
