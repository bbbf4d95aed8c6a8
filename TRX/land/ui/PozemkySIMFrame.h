#pragma once
// The comparative index method's windows: TPozemkySIMMainFrame, the editing page of the valued
// plots, their coefficients, the comparable plots and the adjustment chain; TFSrovPozemekSIM, the
// dialog of one comparable plot, which works out its coefficient values and index on OK; and
// TFPozemkySIMdb, the window of the prepared comparables file, from which copies are added.
//
// At most one dialog and one window exist at a time. Both serve a frame through a guarded
// reference: the dialog closes with the frame it serves (freeing the record it still owns), the
// window drops a frame that goes away and follows the frame that opened it last.

#include "VXForm.h"
#include "VXFrame.h"

#include <QPointer>

#include <cstdint>

class QTreeWidgetItem;
class TFKorekceFrame;
class TFPozemkyIFrame;
class TVXButton;
class TVXDataObject;
class TVXDoubleEdit;
class TVXGrid;
class TVXGroupBox;
class TVXList;
class TVXListView;
class TVXPageControl;
class TVXPanel;
class TVXScrollBox;
class TVXStringEdit;

class TPozemkySIMMainFrame : public TVXMainFrame {
public:
    explicit TPozemkySIMMainFrame(TVXComponent* owner);
    // Closes the comparable dialog that serves this frame.
    ~TPozemkySIMMainFrame() override;

    void InitFrameParams(uint8_t) override {}

    void VXGrid1GetData(TVXGrid* sender, bool& handled);
    void VXGrid1EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXListView1SelectItem(QTreeWidgetItem* item, bool selected);
    void VXButton1Click();
    void VXButton2Click();
    void VXButton3Click();
    void VXButton4Click();

    // "Srov_pozemky" of the frame's record; null without one.
    TVXList* Comparables();
    // The comparable of the selected line; null without a selection.
    TVXDataObject* SelectedComparable() const;

    TVXPageControl* VXPageControl1 = nullptr;
    TVXScrollBox* VXScrollBox1 = nullptr;
    TVXPanel* VXPanel2 = nullptr;
    TVXGrid* VXGrid1 = nullptr;
    TFPozemkyIFrame* FPozemkyIFrame1 = nullptr;
    TVXPanel* VXPanel1 = nullptr;
    TVXGroupBox* VXGroupBox1 = nullptr;
    TVXButton* VXButton1 = nullptr;
    TVXButton* VXButton2 = nullptr;
    TVXButton* VXButton3 = nullptr;
    TVXButton* VXButton4 = nullptr;
    TVXListView* VXListView1 = nullptr;
    TFKorekceFrame* FKorekceFrame1 = nullptr;

private:
    void OpenDialog(bool edit);
};

class TFSrovPozemekSIM : public TVXChildForm {
public:
    // The comparable's record comes through SetNextFormData; the dialog owns it until OK hands it
    // to a list.
    explicit TFSrovPozemekSIM(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TFSrovPozemekSIM() override;

    // The frame it serves and the entry it edits (null for a new comparable).
    void Setup(TPozemkySIMMainFrame* frame, TVXDataObject* edited);
    TPozemkySIMMainFrame* Frame() const { return frame_; }
    TVXDataObject* Record() const { return DataObject; }
    bool OwnsRecord() const { return owns_; }

    void VXButton1Click();
    void VXButton2Click();
    void FormClose(TCloseAction& action);
    // The first finding that keeps the comparable in the dialog, shown as an error; false then.
    bool CheckSrovPozemek();

    TVXScrollBox* VXScrollBox1 = nullptr;
    TFPozemkyIFrame* FPozemkyIFrame1 = nullptr;
    TVXPanel* VXPanel1 = nullptr;
    TVXStringEdit* VXStringEdit1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit1 = nullptr;
    TVXButton* VXButton1 = nullptr;
    TVXButton* VXButton2 = nullptr;

private:
    QPointer<TPozemkySIMMainFrame> frame_;
    TVXDataObject* edited_ = nullptr;
    bool owns_ = true;
};

class TFPozemkySIMdb : public TVXChildForm {
public:
    // The DC_POZEMKY_SIM_DB record comes through SetNextFormData; the window owns it.
    explicit TFPozemkySIMdb(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TFPozemkySIMdb() override;

    void SetTarget(TPozemkySIMMainFrame* frame) { target_ = frame; }
    TPozemkySIMMainFrame* Target() const { return target_; }

    void VXListView1SelectItem(QTreeWidgetItem* item, bool selected);
    void VXButton6Click();
    void VXButton7Click();

    TVXScrollBox* VXScrollBox1 = nullptr;
    TVXPanel* VXPanel1 = nullptr;
    TVXListView* VXListView1 = nullptr;
    TVXPanel* VXPanel3 = nullptr;
    TVXButton* VXButton6 = nullptr;
    TVXButton* VXButton7 = nullptr;

private:
    QPointer<TPozemkySIMMainFrame> target_;
};

// The open dialog and window, or null.
TFSrovPozemekSIM* OpenSrovPozemekSIM();
TFPozemkySIMdb* OpenPozemkySIMdb();
// Opens the comparables window for the frame (reading the file when it is not open yet), makes the
// frame its target and brings it to the front.
TFPozemkySIMdb* ShowPozemkySIMdb(TPozemkySIMMainFrame* frame);
