/*
 * Builds the sheet of simplified forest rows and wraps the few sheet operations its callers need,
 * so that they can work with a pointer to an incomplete TVXSheet. MakeSimpleForestSheet sets value
 * columns bound by field name between static text columns; the caller then takes the widget, sets
 * one change callback and repaints single cells.
 */
#include "PorostySheet.h"

#include "VXSheet.h"

#include <QString>

#include <utility>

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A value column uses item both as its field reference and its name. A static column has an empty
// reference and is named from the column count after the add, so names stay distinct: the third
// column becomes "Static3".
TGridColumn* SheetColumn(TVXSheet* sheet, const char* item, TGridColumnType type, int width,
                         const char* staticText = nullptr) {
    TGridColumn* c = sheet->Columns.Add();
    c->Reference = c->Name = U(item);
    c->ColumnType = type;
    if (staticText) {
        c->Name = QStringLiteral("Static%1").arg(sheet->Columns.Count());
        c->StaticText = U(staticText);
    }
    c->SetWidth(width);
    return c;
}

} // namespace

TVXSheet* MakeSimpleForestSheet(QWidget* parent, TVXComponent* owner, bool bySpecies) {
    auto* sheet = new TVXSheet(parent, owner);
    sheet->setObjectName("VXSheet1");
    sheet->Reference = "Lesni simple";
    sheet->Ready = false;
    sheet->SetShowHeader(false);
    sheet->SetShowGridLines(false);
    sheet->SetShowBorder(false);
    if (bySpecies) {
        SheetColumn(sheet, "Typ", gctSelection, 150)->Caption = U("Typ");
        SheetColumn(sheet, "Jmeno", gctAuto, 120)->Caption = U("Název");
        SheetColumn(sheet, "", gctStatic, 52, "výměra:");
        SheetColumn(sheet, "Mnozstvi", gctAuto, 70)->DblDecimalPlaces = 2;
        // The last column is the one added on the line above; a column added between the two lines
        // would get the field name instead of "Mnozstvi".
        sheet->Columns.GetItem(sheet->Columns.Count() - 1)->NonNegativeField = U("Výměra");
        SheetColumn(sheet, "", gctStatic, 40, "stáří:");
        SheetColumn(sheet, "Stari", gctAuto, 40)->AllowedNaN = true;
        SheetColumn(sheet, "", gctStatic, 72, "zastoupení:");
        SheetColumn(sheet, "Podil", gctAuto, 44);
        SheetColumn(sheet, "", gctStatic, 16, "%");
        SheetColumn(sheet, "", gctStatic, 70, "zakmenění:");
        SheetColumn(sheet, "Zakmeneni", gctAuto, 44)->DblDecimalPlaces = 2;
        SheetColumn(sheet, "", gctStatic, 48, "bonita:");
        SheetColumn(sheet, "Bonita", gctAuto, 36);
    } else {
        SheetColumn(sheet, "Jmeno", gctAuto, 120)->Caption = U("Název");
        SheetColumn(sheet, "", gctStatic, 52, "výměra:");
        SheetColumn(sheet, "Mnozstvi", gctAuto, 70)->DblDecimalPlaces = 2;
        sheet->Columns.GetItem(sheet->Columns.Count() - 1)->NonNegativeField = U("Výměra");
        SheetColumn(sheet, "", gctStatic, 24, "m2");
        SheetColumn(sheet, "", gctStatic, 40, "stáří:");
        SheetColumn(sheet, "Stari", gctAuto, 40);
        SheetColumn(sheet, "", gctStatic, 50, "obmýtí:");
        SheetColumn(sheet, "Obmyti", gctAuto, 40);
        SheetColumn(sheet, "", gctStatic, 72, "zastoupení:");
        SheetColumn(sheet, "Podil", gctAuto, 44);
        SheetColumn(sheet, "", gctStatic, 16, "%");
        SheetColumn(sheet, "", gctStatic, 32, "SLT:");
        SheetColumn(sheet, "SLT", gctAuto, 40);
        SheetColumn(sheet, "", gctStatic, 40, "cena:");
        TGridColumn* price = SheetColumn(sheet, "Jedn cena", gctAuto, 70);
        price->DblDecimalPlaces = 2;
        price->Enabled = false;
        SheetColumn(sheet, "", gctStatic, 44, "Kč/m2");
    }
    // Runs when the layout is complete: a column with a non-zero number of decimals, such as
    // "Mnozstvi" with 2, has that number fixed.
    for (int32_t k = 0; k < sheet->Columns.Count(); ++k) {
        TGridColumn* c = sheet->Columns.GetItem(k);
        if (c->DblDecimalPlaces) c->DblDecimalPlacesFixed = true;
    }
    return sheet;
}

// The conversion to QWidget needs the full class TVXSheet; callers that see just its forward
// declaration cannot do it themselves.
QWidget* SheetWidget(TVXSheet* sheet) {
    return sheet;
}

// Replaces the handler the sheet had. The callback must not be empty, since calling an empty
// std::function throws. The line comes first here, while RepaintSheetCell takes the column first.
void OnSheetChanged(TVXSheet* sheet, std::function<void(int32_t line, int32_t col)> changed) {
    sheet->OnDataChanged = [changed = std::move(changed)](TVXSheet*, int32_t line, int32_t col,
                                                          const QString&) { changed(line, col); };
}

void RepaintSheetCell(TVXSheet* sheet, int32_t col, int32_t line) {
    sheet->ClearAndRepaintCell(col, line);
}
