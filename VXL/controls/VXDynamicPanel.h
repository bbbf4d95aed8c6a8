#pragma once
// TVXDynamicPanel: a panel whose rows are built at run time from an adjustment description (one
// row per surcharge, deduction, range, check, option group, heading, note or long text). Every
// control it makes is owned by the panel and binds, through its Reference, an item of the data
// object of the frame that owns the panel. The exclusive check boxes clear each other when they
// are bound to different items.

#include "VXScrollBox.h"

#include <QPointer>

#include <functional>
#include <vector>

class QLabel;
class TVXCheckBox;
class TVXString;
struct TUpravyItem;

class TVXDynamicPanel : public TVXPanel {
public:
    explicit TVXDynamicPanel(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXDynamicPanel() override;

    // The window creation: the panel's marker, then the dynamic panel's.
    void CreateWindowHandle();
    void CreateWnd() override;

    // Rebuilds the rows from items (null: the list OnGetSourceData hands over, or none).
    void Fill(const TUpravyItem* items);
    // Destroys every control made, last first; the panel is empty afterwards.
    void Clear();
    // True while no description list is set, whatever controls exist.
    bool IsEmpty() const { return items_ == nullptr; }
    const TUpravyItem* Description() const { return items_; }
    // How an OnGetSourceData handler hands its list to the panel; only stores.
    void SetDescription(const TUpravyItem* items) { items_ = items; }
    // The change handler of every exclusive check box.
    void OnGroupCheckBoxesChangeData(TVXWinControl* sender, bool checked, bool flag);
    const std::vector<QPointer<TVXCheckBox>>& ExclusiveGroup() const { return group_; }

    std::function<void(TVXDynamicPanel* sender, const TUpravyItem* items)> OnGetSourceData;
    // Before an adjustment row is built: its limits and an extra text, empty on entry.
    std::function<void(TVXDynamicPanel* sender, const char* reference, int32_t& min, int32_t& max,
                       TVXString& extra)>
        OnUpdateItem;

private:
    QLabel* NewLabel(int left, int top);
    // The rows of one kind; each answers the height it takes.
    int BuildAdjustment(const TUpravyItem& row, int y);
    int BuildCheck(const TUpravyItem& row, int y);

    const TUpravyItem* items_ = nullptr;
    std::vector<QPointer<TVXCheckBox>> group_;
    std::vector<QPointer<QLabel>> labels_;
};
