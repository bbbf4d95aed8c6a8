#pragma once
// TPozemkyTPMainFrame: the editing page of land valued by location class. It edits the plots, the
// use and share of commercial premises (savings-bank form), the main building, the seven keys and
// the class-8 share (general form) and the adjustment chain; it keeps the keys' list texts up to
// date and shows what the form and the current class need. It prices nothing.

#include "VXFrame.h"

#include <QString>

#include <cstdint>

class QTreeWidgetItem;
class TFKorekceFrame;
class TVXDataObject;
class TVXButton;
class TVXDoubleEdit;
class TVXGrid;
class TVXGroupBox;
class TVXGroupBoxEx;
class TVXLabel;
class TVXListView;
class TVXMemo;
class TVXPageControl;
class TVXPanel;
class TVXScrollBox;
class TVXSelection;
class TVXStringEdit;
class TVXUpDown;

class TPozemkyTPMainFrame : public TVXMainFrame {
public:
    explicit TPozemkyTPMainFrame(TVXComponent* owner);

    // 0 the general form, 1 the savings bank's.
    void InitFrameParams(uint8_t param) override;
    uint8_t Variant() const { return variant_; }

    void VXGrid1GetData(TVXGrid* sender, bool& handled);
    void VXGrid1EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXSelection1SetParams(TVXSelection* sender);
    void VXSelection1ChangeData(TVXSelection* sender, uint32_t value, bool onLoad);
    void VXListView1SelectItem(QTreeWidgetItem* item, bool selected);
    void VXListView1Click();
    void VXListView1DblClick();
    void VXButton1Click();
    void VXButton2Click();
    void VXGroupBoxEx1ChangeData(int32_t value, bool onLoad);
    void VXDoubleEdit5ChangeData(double value, bool onLoad);

    // The help texts of the two shifts, lines joined by CR LF.
    static QString RaisingHelp();
    static QString LoweringHelp();

    TVXPageControl* VXPageControl1 = nullptr;
    TVXScrollBox* VXScrollBox1 = nullptr;
    TVXPanel* VXPanel2 = nullptr;
    TVXGrid* VXGrid1 = nullptr;
    TVXPanel* VXPanel1 = nullptr;
    TVXSelection* VXSelection1 = nullptr;
    TVXLabel* VXLabel3 = nullptr;
    TVXDoubleEdit* VXDoubleEdit2 = nullptr;
    TVXUpDown* VXUpDown1 = nullptr;
    TVXLabel* VXLabel4 = nullptr;
    TVXPanel* VXPanel3 = nullptr;
    TVXGroupBox* VXGroupBox1 = nullptr;
    TVXDoubleEdit* VXDoubleEdit3 = nullptr;
    TVXDoubleEdit* VXDoubleEdit4 = nullptr;
    TVXPanel* VXPanel4 = nullptr;
    TVXListView* VXListView1 = nullptr;
    TVXPanel* VXPanel7 = nullptr;
    TVXPanel* VXPanel9 = nullptr;
    TVXGroupBoxEx* VXGroupBoxEx1 = nullptr;
    TVXPanel* VXPanel8 = nullptr;
    TVXGroupBox* VXGroupBox2 = nullptr;
    TVXMemo* VXMemo1 = nullptr;
    TVXLabel* VXLabel9 = nullptr;
    TVXDoubleEdit* VXDoubleEdit5 = nullptr;
    TVXUpDown* VXUpDown2 = nullptr;
    TVXPanel* VXPanel10 = nullptr;
    TVXStringEdit* VXStringEdit1 = nullptr;
    TVXButton* VXButton1 = nullptr;
    TVXButton* VXButton2 = nullptr;
    TVXPanel* VXPanel11 = nullptr;
    TVXDoubleEdit* VXDoubleEdit6 = nullptr;
    TFKorekceFrame* FKorekceFrame1 = nullptr;

private:
    // Shows the class-8 panel when the rated keys and the shifts reach above class 7.
    void UpdateClass8Panel();
    // The selected key's list text and record text.
    void SetKeyText(const QString& text);
    int SelectedKey() const;
    // The key of that position in the record; null past the list.
    TVXDataObject* KeyRecord(int i) const;
    void SelectLine(int index);

    uint8_t variant_ = 0xFF;
    QTreeWidgetItem* keyItem_ = nullptr;
};
