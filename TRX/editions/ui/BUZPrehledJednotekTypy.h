#pragma once
// The two dialogs that price a unit type of the units overview from offered properties: garages
// per piece, non-residential spaces per square metre. Each edits the type row handed to it with
// SetNextFormData; there is no cancel, every entry goes straight into the row.

#include "VXForm.h"

#include <cstdint>

class QWidget;
class TVXButton;
class TVXComponent;
class TVXDoubleEdit;
class TVXSheet;
class QLabel;
class TVXLabel;
enum class TUnitKind : uint8_t;

// A bold caption sized to its text, so that its accents and descenders are not cut; used by the
// units overview and its price dialogs.
TVXLabel* UnitsOverviewBoldLabel(QWidget* parent, TVXComponent* owner, const char* utf8Text);

// What both dialogs share: the comparables sheet, the legend, "Ok" and the average.
class TFBUZTypePriceDialog : public TVXDialogForm {
public:
    void VXButton1Click();
    void JednotkySheetDataChanged(int32_t row, int32_t col);
    // A deleted comparable no longer counts in the average.
    void JednotkySheetLineDeleted();

    TVXSheet* JednotkySheet = nullptr;
    TVXDoubleEdit* VXDoubleEdit1 = nullptr;
    TVXButton* VXButton1 = nullptr;
    QLabel* VXMemo1 = nullptr;
    QLabel* VXMemo2 = nullptr;

protected:
    TFBUZTypePriceDialog(QWidget* parent, TUnitKind kind);

private:
    void UpdateAverage();
    TUnitKind kind_;
};

class TFBUZPrehledJednotekTypyGarazi : public TFBUZTypePriceDialog {
public:
    explicit TFBUZPrehledJednotekTypyGarazi(QWidget* parent = nullptr);
};

class TFBUZPrehledJednotekTypyNebytu : public TFBUZTypePriceDialog {
public:
    explicit TFBUZPrehledJednotekTypyNebytu(QWidget* parent = nullptr);
};

// The openers that the comparison frame of an apartment building calls for one type row.
void EditGarageTypePrice(TVXDataObject* typeRow, QWidget* parent);
void EditNonResidentialTypePrice(TVXDataObject* typeRow, QWidget* parent);
