#pragma once
// The editing frames of flats and non-residential units valued by the price decree as a share of
// their building: in a building, in a hall and in a family house. Beside the classification and the
// adjustment frames they edit the co-owned share, the unit's floor areas and four lists of
// accessories, each entry a valued object of its own opened in an object window.

#include "BuildingFrames.h"

#include <array>
#include <cstdint>

class TFBytPodlaziFrame;
class TFPodlaziFrame;
class TVXDataObject;
class TVXExpEdit;
class TVXGrid;
class TVXList;
class TVXListView;
class TVXStringEdit;

class TFBytFrame : public TFKVAKindFrame {
public:
    enum class THost { Budova, Hala, Domek };

    uint8_t InitCategory() override;
    void InitFrameParams(uint8_t) override;

    void VXIntEdit2Validate(TVXIntEdit* sender, int32_t value, bool& accepted, TVXString& message);
    void VXIntEdit3Validate(TVXIntEdit* sender, int32_t value, bool& accepted, TVXString& message);
    void VXListView1InsertItem(TVXListView* sender, TVXDataObject* entry);
    void VXListView2InsertItem(TVXListView* sender, TVXDataObject* entry);
    void VXListView3InsertItem(TVXListView* sender, TVXDataObject* entry);
    void VXListView4InsertItem(TVXListView* sender, TVXDataObject* entry);
    // Opens the entry's object in an object window, a child window of the form showing the unit.
    void VXListViewCreateInterface(TVXListView* sender, TVXDataObject* entry);
    // The purpose of a unit in a building or a hall: volume shares and Ki classes.
    void VXSelection1ChangeData(TVXSelection* sender, uint32_t value, bool onLoad);
    void VXGrid1GetData(TVXGrid* sender, bool& handled);
    void VXGrid1EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);

    // The accessories page.
    QWidget* TabSheet2 = nullptr;
    std::array<TVXListView*, 4> VXListView{};
    TVXImageList* VXImageList1 = nullptr;

    // Unit in a building or a hall: purpose and walls; in a house the house's choices.
    TVXSelection* VXSelection1 = nullptr;
    TVXSelection* VXSelection2 = nullptr;
    TVXSelection* VXSelection3 = nullptr;
    TVXSelection* VXSelection4 = nullptr;
    TVXSelection* VXSelection5 = nullptr;
    TVXSelection* VXSelection6 = nullptr;
    TVXLabel* VXLabel8 = nullptr;
    TVXLabel* VXLabel11 = nullptr;
    TVXPanel* VXPanel10 = nullptr;
    TVXIntEdit* VXIntEdit2 = nullptr; // "SPodil 1"
    TVXIntEdit* VXIntEdit3 = nullptr; // "SPodil 2"
    TFBytPodlaziFrame* FBytPodlaziFrame1 = nullptr;
    // Unit in a house only.
    TFPristavbyFrame* FPristavbyFrame1 = nullptr;
    TVXPanel* VymeryPanel = nullptr;
    TFPodlaziFrame* FPodlaziFrame1 = nullptr;
    TVXGrid* VXGrid1 = nullptr;
    TVXStringEdit* VXStringEdit1 = nullptr;
    TVXExpEdit* VXExpEdit1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit2 = nullptr;

protected:
    TFBytFrame(TVXComponent* owner, QWidget* parent, THost host);

private:
    void AddAccessoriesTab();
    void AddShareSection();
    TFPodlaziFrame* AddPodlaziFrame(QWidget* panel);
    void InsertAccessory(int list, TVXDataObject* entry);
    THost host_;
};

class TFBytBudovaFrame : public TFBytFrame {
public:
    explicit TFBytBudovaFrame(TVXComponent* owner, QWidget* parent = nullptr)
        : TFBytFrame(owner, parent, THost::Budova) {}
};

class TFBytHalaFrame : public TFBytFrame {
public:
    explicit TFBytHalaFrame(TVXComponent* owner, QWidget* parent = nullptr)
        : TFBytFrame(owner, parent, THost::Hala) {}
};

class TFBytDomekFrame : public TFBytFrame {
public:
    explicit TFBytDomekFrame(TVXComponent* owner, QWidget* parent = nullptr)
        : TFBytFrame(owner, parent, THost::Domek) {}
};
