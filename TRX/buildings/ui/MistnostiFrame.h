#pragma once
// The floor-area lists of a floor's rooms (TFMistnostiFrame, by kind of space) and of its units
// (TFJednotkyFrame, by kind of unit): list "Jednotky" of DC_JEDNOTKA rows, each area turned into a
// converted area by its coefficient. The handlers are public so that a host binding a sheet event
// to a handler of its own can call them.

#include "VXFrame.h"

#include <QString>

#include <cstdint>

class TVXLabel;
class TVXPopupMenu;
class TVXSheet;
class TVXString;
class TVXWinControl;
struct SelItem;

class TFPlochyFrameBase : public TVXFrame {
public:
    void JednotkySheetSelectionSetParams(SelItem** table);
    void JednotkySheetValidateField(int32_t col, int32_t row, void* value, TVXString& message,
                                    bool& accepted);

    TVXLabel* VXLabel1 = nullptr;
    TVXSheet* JednotkySheet = nullptr;
    TVXPopupMenu* VXPopupMenu1 = nullptr;
    // The row whose button was pressed last; -1 before the first.
    int32_t FRow = -1;

protected:
    TFPlochyFrameBase(TVXComponent* owner, QWidget* parent);
    void BindEvents();
    // Opens the menu at the button cell of the row.
    void PopupAt(int32_t row, int32_t col);
    virtual void ButtonClick(int32_t row, int32_t col) = 0;
    virtual void DataChanged(int32_t row, int32_t col) = 0;
    virtual void MenuChoice(const QString& text, int32_t kind) = 0;
    virtual SelItem* Kinds() const = 0;
    // A menu entry with its text and the kind it sets (-1 none).
    void AddMenuEntry(const QString& text, int32_t kind);
    void MarkChanged();
};

class TFMistnostiFrame : public TFPlochyFrameBase {
public:
    explicit TFMistnostiFrame(TVXComponent* owner, QWidget* parent = nullptr);

    void JednotkySheetButtonClick(int32_t row, int32_t col);
    void JednotkySheetDataChanged(int32_t row, int32_t col);
    void VXPopupMenu1Click(const QString& text);

protected:
    void ButtonClick(int32_t row, int32_t col) override { JednotkySheetButtonClick(row, col); }
    void DataChanged(int32_t row, int32_t col) override { JednotkySheetDataChanged(row, col); }
    void MenuChoice(const QString& text, int32_t) override { VXPopupMenu1Click(text); }
    SelItem* Kinds() const override;
};

class TFJednotkyFrame : public TFPlochyFrameBase {
public:
    explicit TFJednotkyFrame(TVXComponent* owner, QWidget* parent = nullptr);

    void JednotkySheetButtonClick(int32_t row, int32_t col);
    void JednotkySheetDataChanged(int32_t row, int32_t col);
    void VXPopupMenu1Click(const QString& text, int32_t kind);

protected:
    void ButtonClick(int32_t row, int32_t col) override { JednotkySheetButtonClick(row, col); }
    void DataChanged(int32_t row, int32_t col) override { JednotkySheetDataChanged(row, col); }
    void MenuChoice(const QString& text, int32_t kind) override { VXPopupMenu1Click(text, kind); }
    SelItem* Kinds() const override;
};
