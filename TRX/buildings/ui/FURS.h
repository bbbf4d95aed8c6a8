#pragma once
// TFURS: "Databáze dat THU - ÚRS Praha", the first publisher's price database: its indicators by
// JKSO class, an indicator's quantities and unit prices with the adjusted unit price, and its
// element shares.

#include "ThuWindow.h"

#include <QPointer>

class TVXMemo;

class TFURS : public TFThuWindow {
public:
    explicit TFURS(QWidget* parent = nullptr);
    ~TFURS() override;

    // select: the indicator to select after the tree is built (-1: none).
    void Setup(int8_t mode, TVXList* target, int32_t select);
    // The six quantity rows from the record: visibility, texts and the adjusted unit price.
    void UpdateQuantityRows();
    // " Součet objemových podílů: " and " Celková cena: " with the kept figures.
    void UpdateStatusBar();
    // Recomputes the kept figures from the record's 59 shares and prices.
    void RecalcTotals();
    void IndexChangeData(bool onLoad);

    double SumOfShares() const { return sumShares_; }
    double TotalPrice() const { return totalPrice_; }

    TVXTreeView* VXTreeViewObjekty = nullptr;
    TVXMemo* VXMemo1 = nullptr;
    TVXLabel* VXLabelMN[6] = {};
    TVXDoubleEdit* VXDoubleEditMN[6] = {};
    TVXLabel* VXLabelUnit[6] = {}; // VXLabel4 to VXLabel9
    TVXDoubleEdit* VXDoubleEditJC[6] = {};
    TVXLabel* VXLabelPriceUnit[6] = {}; // VXLabel17 to VXLabel22
    TVXDoubleEdit* VXDoubleEditCIndex = nullptr;
    TVXDoubleEdit* VXDoubleEditPIndex = nullptr;
    TVXDoubleEdit* VXDoubleEditVRN = nullptr;
    TVXDoubleEdit* VXDoubleEditVaha = nullptr;
    TVXDoubleEdit* VXDoubleEditUCena = nullptr;
    TVXLabel* VXLabel24 = nullptr;

protected:
    bool LevelExists(uint8_t level) const override;
    TThuSelTable LevelTable() const override;
    TThuSelTable TreeTable(uint8_t level) const override;
    void TreeChange(int32_t data) override;
    void LevelChanged() override;
    QString PriceCell(uint32_t price) const override;

private:
    double sumShares_ = 100.0;
    double totalPrice_ = 0.0;
};

// The open window of the class, null when none.
QPointer<TFURS>& UrsWindow();

// A window on the last price level's first indicator (or on a new record when that cannot be
// read), registered as a popup window and made active, neither set up nor shown; null without
// the database. A database that cannot be read raises EVXException.
TFURS* CreateUrsWindow(QWidget* parent = nullptr);
// The main window's command: the open window is brought up, else a new one is shown modeless in
// mode 0. A read error is shown as an error message; nothing happens without the database.
TFURS* ShowUrsDatabase(QWidget* parent = nullptr);
