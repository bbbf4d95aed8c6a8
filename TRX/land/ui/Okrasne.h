#pragma once
// The list of ornamental species from which a growth frame picks the species of an ornamental row.
// The decree's species table is constant; the order in which the list last sorted it is kept beside
// it for the whole run, and a row index always means a row in that order.

#include "DecreeTableTypes.h"
#include "VXForm.h"
#include "VyhlaskaCode.h"

#include <cstdint>
#include <vector>

class TVXButton;
class TVXImageList;
class TVXListView;
class TVXPanel;

// The column the list sorts by, for every opening: 0 Czech name (at start), 1 Latin name, 2 category.
uint8_t& OkrasneSortColumn();
// The program-wide order of a species table: indexes of its rows, made on first use.
std::vector<uint32_t>& OkrasneOrder(const TDecreeTable<TOkrasnyDruhRow>& table);
// Sorts the order by key (0 Czech name, 1 Latin name by the Czech collation, 2 category); rows with
// equal keys keep their order.
void SortOkrasneDruhy(const TDecreeTable<TOkrasnyDruhRow>& table, std::vector<uint32_t>& order, uint8_t key);
void SwapOkrasneDruhy(std::vector<uint32_t>& order, size_t a, size_t b);
// Row `index` of the table in its program-wide order; null outside it.
const TOkrasnyDruhRow* OkrasnyDruh(const TDecreeTable<TOkrasnyDruhRow>& table, int64_t index);

class TFOkrasne : public TVXDialogForm {
public:
    explicit TFOkrasne(QWidget* parent = nullptr, TVXComponent* owner = nullptr);

    // Fills the list with the species of the decree of the window's owner chain.
    void FillList();
    // Fills it with the rows of the given table.
    void FillList(const TDecreeTable<TOkrasnyDruhRow>& table, VyhlaskaCode decree);

    void VXListView1ColumnClick(int column);
    void VXListView1DblClick();
    void VXListView1KeyDown(int key);

    // The result of a choice: the row index in the table's order plus this.
    static constexpr int FirstRow = 8;
    static constexpr int NoChoice = 2;

    TVXListView* VXListView1 = nullptr;
    TVXPanel* VXPanel1 = nullptr;
    TVXButton* VXButton1 = nullptr;
    TVXImageList* VXImageList1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const TDecreeTable<TOkrasnyDruhRow>* table_ = nullptr;
    VyhlaskaCode decree_ = 19;
};
