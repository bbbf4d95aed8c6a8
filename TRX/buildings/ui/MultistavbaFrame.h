#pragma once
// TFMultistavbaFrame: the editing frame of a building made of several parts ("DC_MULTISTAVBA"):
// the building's Kp settings, the legal note of its kind and the list of its parts. A new row gets
// a part object with the decree's part descriptor; opening a row edits the part in a window of its
// own.

#include "VXFrame.h"

#include <cstdint>

class TFKPFrame;
class TFTextEditorFrame;
class TVXDataObject;
class TVXImageList;
class TVXLabel;
class TVXList;
class TVXListView;
class TVXMemo;
class TVXPageControl;
class TVXPanel;
class TVXScrollBox;

class TFMultistavbaFrame : public TVXFrame {
public:
    // Mode 1 shows the note on several construction systems, mode 2 the one on several purposes;
    // any other mode shows both.
    explicit TFMultistavbaFrame(TVXComponent* owner, uint8_t mode = 0, QWidget* parent = nullptr);

    void InitFrameParams(uint8_t decree) override;

    void VXListView1InsertItem(TVXListView* sender, TVXList* list, TVXDataObject* row);
    void VXListView1CreateInterface(TVXListView* sender, TVXList* list, TVXDataObject* row);

    uint8_t Mode() const { return mode_; }

    TVXPageControl* VXPageControl1 = nullptr;
    TVXScrollBox* VXScrollBox1 = nullptr;
    TFKPFrame* FKPFrame1 = nullptr;
    TVXPanel* VXPanel2 = nullptr;
    TVXMemo* VXMemo2 = nullptr;
    TVXMemo* VXMemo1 = nullptr;
    TVXPanel* VXPanel1 = nullptr;
    TVXLabel* VXLabel1 = nullptr;
    TVXListView* VXListView1 = nullptr;
    TVXImageList* VXImageList1 = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;

private:
    uint8_t mode_;
};
