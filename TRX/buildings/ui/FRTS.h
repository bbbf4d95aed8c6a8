#pragma once
// TFRTS: "Databáze dat THU - RTS Brno", the second publisher's price database: its tree of
// records, the construction-material variant with its price and element shares.

#include "ThuWindow.h"

#include <QPointer>

class TVXGroupBox;
class TVXRadioButton;

class TFRTS : public TFThuWindow {
public:
    explicit TFRTS(QWidget* parent = nullptr);
    ~TFRTS() override;

    void Setup(int8_t mode, TVXList* target);
    // The user picked an option of "KMCH".
    void VXGroupBox1ChangeData(int32_t variant, bool onLoad);
    // The options by the record's variant captions and prices, and the price units.
    void UpdateVariants();

    TVXTreeView* VXTV = nullptr;
    TVXGroupBox* VXGroupBox1 = nullptr;
    TVXRadioButton* VXRadioButton[10] = {}; // VXRadioButton1 to VXRadioButton10
    TVXDoubleEdit* VXDoubleEditJC = nullptr;
    TVXDoubleEdit* VXDoubleEditUCena = nullptr;
    TVXDoubleEdit* VXDoubleEditKoeficient = nullptr;
    TVXDoubleEdit* VXDoubleEditVRN = nullptr;
    TVXDoubleEdit* VXDoubleEditVaha = nullptr;
    TVXLabel* VXLabel4 = nullptr;
    TVXLabel* VXLabel6 = nullptr;

protected:
    bool LevelExists(uint8_t level) const override;
    TThuSelTable LevelTable() const override;
    TThuSelTable TreeTable(uint8_t level) const override;
    void TreeChange(int32_t data) override;
    QString PriceCell(uint32_t price) const override;
};

QPointer<TFRTS>& RtsWindow();

// As CreateUrsWindow and ShowUrsDatabase, for the second publisher.
TFRTS* CreateRtsWindow(QWidget* parent = nullptr);
TFRTS* ShowRtsDatabase(QWidget* parent = nullptr);
