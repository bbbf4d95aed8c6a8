#pragma once
// What the two price-indicator database windows share: the price-level choice and the indicator
// tree on the left, name and JKSO, the page control whose second tab lists the 59 construction
// elements' shares and prices, the add and close buttons and the status bar. The window owns the
// "DC_THU_ITEM" record handed to it with SetNextFormData; records picked in mode 1 are copies
// appended to the caller's list.

#include "Thu.h"
#include "VXForm.h"

#include <memory>
#include <vector>

class QSplitter;
class QTreeWidgetItem;
class TVXButton;
class TVXDoubleEdit;
class TVXGrid;
class TVXIntEdit;
class TVXLabel;
class TVXList;
class TVXPageControl;
class TVXSelection;
class TVXStatusBar;
class TVXStringEdit;
class TVXTreeView;

class TFThuWindow : public TVXDialogForm {
public:
    ~TFThuWindow() override;

    // Modes: 0 browse, 1 pick into the target list, 2 browse with tree and level choice disabled.
    int8_t Mode() const { return mode_; }
    TVXList* Target() const { return target_; }
    TVXDataObject* Record() const { return DataObject; }

    // The add button (mode 1): a copy of the record into the target list, then the question.
    void VXButton1Click();
    // The close button: a modal window ends with cancel.
    void VXButton2Click();
    // The user picked another price level.
    void VXSelection1ChangeData(uint32_t level, bool onLoad);

    QWidget* LeftPanel = nullptr;
    TVXSelection* VXSelection1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    TVXStringEdit* VXStringEditNazev = nullptr;
    TVXStringEdit* VXStringEditJKSO = nullptr;
    TVXPageControl* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    TVXGrid* VXGrid1 = nullptr;
    TVXDoubleEdit* PatternOP = nullptr;
    TVXIntEdit* PatternPC = nullptr;
    TVXButton* VXButton1 = nullptr;
    TVXButton* VXButton2 = nullptr;
    TVXStatusBar* VXStatusBar1 = nullptr;

protected:
    // The form's layout with an empty place for the tree and for what the publisher shows above
    // the tabs; the subclass fills them and calls Finish.
    TFThuWindow(QWidget* parent, const char* name, const char* caption, const char* question);
    // A caption of the given UTF-8 text that the layout keeps whole.
    static TVXLabel* CaptionLabel(QWidget* parent, TVXComponent* owner, const char* text,
                                  const char* name = nullptr);
    // An amount edit of the windows' common width.
    static TVXDoubleEdit* AmountEdit(QWidget* parent, TVXComponent* owner, const QString& name,
                                     const char* reference, int decimals, bool readOnly = false);
    void Finish(TVXTreeView* tree, QWidget* aboveTabs);
    // The common steps of Setup: add button, target, tree, and mode 2's disabled choices.
    void SetupCommon(int8_t mode, TVXList* target);
    // The level choice and the tree of the record's price level; a level the database does not
    // hold gives the record its initial values first.
    void RebuildTree();
    // The record takes over the values of a looked-up record, or the initial values when there
    // is none (the price level it is in stays), then every control refills.
    void TakeRecord(TVXDataObject* looked);
    // Selects the tree node whose data is value; false when no node carries it.
    bool SelectNode(int32_t value);
    QTreeWidgetItem* FindNode(int32_t value) const;

    virtual bool LevelExists(uint8_t level) const = 0;
    virtual TThuSelTable LevelTable() const = 0;
    virtual TThuSelTable TreeTable(uint8_t level) const = 0;
    virtual void TreeChange(int32_t data) = 0;
    virtual void LevelChanged() {}
    // The price column's text.
    virtual QString PriceCell(uint32_t price) const = 0;
    void GridGetData(bool& handled);

    TVXTreeView* Tree = nullptr;
    QWidget* TreeHost = nullptr;
    QWidget* AboveTabs = nullptr;

private:
    std::unique_ptr<TVXDataObject> record_;
    TThuSelTable levels_;
    TThuSelTable tree_;
    std::vector<SelItem> treeRows_;
    TVXList* target_ = nullptr;
    int8_t mode_ = 0;
    bool filling_ = false;
    const char* question_;
};
