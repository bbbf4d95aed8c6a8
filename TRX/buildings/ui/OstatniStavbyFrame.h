#pragma once
// TFOstatniStavbyFrame: the sub-frame "Ocenění ostatních staveb:" of the building frames, the list
// "Prislusenstvi objekty" of further structures of the property, each an object valued on its own
// and edited in a window of its own.

#include "VXFrame.h"

class TVXDataObject;
class TVXLabel;
class TVXList;
class TVXListView;

class TFOstatniStavbyFrame : public TVXFrame {
public:
    explicit TFOstatniStavbyFrame(TVXComponent* owner, QWidget* parent = nullptr);

    void VXListView1InsertItem(TVXListView* sender, TVXList* list, TVXDataObject* row);
    void VXListView1CreateInterface(TVXListView* sender, TVXList* list, TVXDataObject* row);

    TVXLabel* VXLabel1 = nullptr;
    TVXListView* VXListView1 = nullptr;
};
