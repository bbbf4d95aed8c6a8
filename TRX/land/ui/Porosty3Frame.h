#pragma once
// The growth frame of the decrees 540/2002 to 76/2007: the Kp frame, surcharges in every grid but
// the forest ones, quantity labels by kind and decree, the ornamental species from the decree's
// list and, from 617/2006, the simplified valuation as a share of the land price.

#include "DecreeTableTypes.h"
#include "PorostyFrames.h"

class TFKPFrame;
class TVXCheckBox;
class TVXDoubleEdit;
class TVXGroupBox;
class TVXSheet;

class TFPorosty3Frame : public TFPorostyFrameBase {
public:
    explicit TFPorosty3Frame(TVXComponent* owner);

    void InitFrameParams(uint8_t param) override;

    void VXOvocneGridDataChanged(TVXGrid* sender, int32_t col, int32_t row);
    void VXOvocneGridEnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXGrid2DataChanged(TVXGrid* sender, int32_t col, int32_t row);
    void VXGrid2EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXGrid3EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXGrid4DataChanged(TVXGrid* sender, int32_t col, int32_t row);
    virtual void VXGrid4EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXGrid4ButtonClicked(TVXGrid* sender, int32_t col, int32_t row);
    void VXGrid5DataChanged(TVXGrid* sender, int32_t col, int32_t row);
    void VXGrid6DataChanged(TVXGrid* sender, int32_t col, int32_t row);
    void VXGridLesEnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXGrid6EnableCell(TVXGrid* sender, int32_t col, int32_t row, uint8_t& state);
    void VXGrid7GetData(TVXGrid* sender, bool& handled);
    void VXSelection7SetParams(TVXSelection* sender);
    void VXSelection8SetParams(TVXSelection* sender);
    static void VXSelection8EraseData(TVXSelection* sender, SelItem* table);
    virtual void VXCheckBox1ChangeData(TVXCheckBox* sender, bool state, bool onLoad);
    virtual void VXCheckBox2ChangeData(TVXCheckBox* sender, bool state, bool onLoad);
    virtual void VXCheckBox3ChangeData(TVXCheckBox* sender, bool state, bool onLoad);
    virtual void VXCheckBox4ChangeData(TVXCheckBox* sender, bool state, bool onLoad);
    void VXCheckBox5ChangeData(TVXCheckBox* sender, bool state, bool onLoad);
    virtual void VXCheckBox6ChangeData(TVXCheckBox* sender, bool state, bool onLoad);
    virtual void VXSheet1DataChanged(TVXSheet* sender, int32_t line, int32_t col);

    // The species table the species button offers; null: the decree's own.
    const TDecreeTable<TOkrasnyDruhRow>* Druhy = nullptr;

    // The plot and land-price panel (VXPanelPozemek of the base) with its controls.
    TVXSelection* VXSelectionPozemek() const { return VXSelection8; }
    TVXCheckBox* VXCheckBox1 = nullptr;
    TVXCheckBox* VXCheckBox2 = nullptr;
    TVXCheckBox* VXCheckBox3 = nullptr;
    TVXCheckBox* VXCheckBox4 = nullptr;
    TVXCheckBox* VXCheckBox5 = nullptr;
    TVXCheckBox* VXCheckBox6 = nullptr;
    TVXDoubleEdit* VXDoubleEdit21 = nullptr;
    TVXDoubleEdit* VXDoubleEdit22 = nullptr;
    TVXDoubleEdit* VXDoubleEdit23 = nullptr;
    TVXLabel* VXLabel35 = nullptr;
    TVXLabel* VXLabel38 = nullptr;
    TFKPFrame* FKPFrame1 = nullptr;
    TVXPanel* OvocneSimplePanel = nullptr;
    TVXPanel* OkrasneSimplePanel = nullptr;
    TVXPanel* LesSimplePanel = nullptr;
    TVXSheet* VXSheet1 = nullptr;
    TVXPanel* VXPanelUpravy = nullptr;  // "3.1." to "3.5."
    TVXPanel* VXPanelUpravy2 = nullptr; // "písm. c)" to "písm. k)"
    TVXGroupBox* VXGroupBox1 = nullptr; // the kinds of planting of 617/2006 and 76/2007
    TVXGroupBox* VXGroupBox2 = nullptr; // those of 540/2002 to 640/2004
    // The boxes of the frame of 3/2008 only (null here): the other grapevines on the vineyard tab
    // and the growth area that follows the land area.
    TVXPanel* VinniceSimplePanel = nullptr;
    TVXCheckBox* VXCheckBox7 = nullptr;
    TVXCheckBox* VXCheckBox8 = nullptr;
    TVXCheckBox* VXCheckBox9 = nullptr;

protected:
    // member4: the frame of 3/2008 builds its own texts, vineyard panel and forest sheet. The
    // most derived constructor calls Finish, so that the set-up and the loading reach its handlers.
    TFPorosty3Frame(TVXComponent* owner, const char* name, bool member4);
    void Finish();

    TGrowthKinds KindTable(TVXGrid* grid) const override;
    QString LabelCell(TVXGrid* grid, int32_t col, TVXDataObject* entry) const override;

    // The decree byte: the object's decree code, refreshed by the handlers that read it.
    void RefreshVyhlaska();
    uint8_t Vyhlaska = 0;

    // Sets the item of a box and shows the record's value again without the box's handler.
    void Refill(TVXCheckBox* box);
    void SetItem(const char* item, bool value);
    // Writes the quantity and unit labels of a row by its kind.
    void WriteLabels(TVXGrid* grid, int32_t row);
    // The land price and area of the chosen plot, through the controls.
    void TakeLandPrice(bool growthArea);

    TVXPanel* NewSimplePanel(TGrowthTab tab, const char* name, std::initializer_list<TVXCheckBox**> boxes,
                             std::initializer_list<const char*> texts,
                             std::initializer_list<const char*> items);

private:
    void Build(bool member4);
};
