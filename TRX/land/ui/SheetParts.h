#pragma once
// Building blocks of the land frames' sheets on lists of records.

#include "VXSheet.h"

class QWidget;
class TVXComponent;

// A sheet on the list of its owner's record, not painted before the record is bound (the columns
// take their kinds from its items); with or without the line that adds entries.
TVXSheet* MakeListSheet(QWidget* parent, TVXComponent* owner, const char* name, const char* list,
                        bool extraLine);
// A column on the item (its name too), with its header caption, kind and width.
TGridColumn* AddSheetColumn(TVXSheet* sheet, const char* item, const char* caption, TGridColumnType type,
                            int width);
