#pragma once
// TVXTableDlg: the table dialog of a rich-text editor. Outside a table it inserts a new one at the
// caret; inside one it sets the table's width (per cent of the text width) and alignment, kept as
// the table's left and right distances.

#include "VXCustomDlg.h"
#include "VXForm.h"
#include "VXRichText.h"

#include <QPointer>

class QTextTable;
class TVXComboBox;
class TVXIntEdit;

// The table's place across the text width w (twips): the distances from its left and right edge.
struct TVXTableSpan {
    int32_t Left = 0, Right = 0;
};

namespace VXTable {
// The width shown for distances l, r on text width w: per cent, 1 decimal, half up; 100 when w is 0.
double PercentShown(int32_t w, int32_t l, int32_t r);
// 0 "Vlevo", 1 "Na střed", 2 "Vpravo".
int AlignmentShown(int32_t l, int32_t r);
TVXTableSpan SpanFor(int32_t w, double percent, int alignment);
// Whether a table of this size may be inserted.
bool SizeAllowed(int64_t columns, int64_t rows);
TVXTableSpan TableSpan(const QTextTable* table, int32_t w);
void SetTableSpan(QTextTable* table, int32_t w, TVXTableSpan span);
} // namespace VXTable

class TFTableDlg : public TVXDialogForm {
public:
    explicit TFTableDlg(QWidget* parent = nullptr);
    void Ok();

    TVXIntEdit *ColumnsEdit = nullptr, *RowsEdit = nullptr;
    TVXUpDown *ColumnsUpDown = nullptr, *RowsUpDown = nullptr, *WidthUpDown = nullptr;
    TVXComboBox* AlignmentBox = nullptr;
    TVXDoubleEdit* WidthEdit = nullptr;

    TVXRichText* RichText = nullptr;
    bool NewTable = true;
    int32_t TextWidth = 0; // twips
};

class TVXTableDlg : public TVXCustomDlg {
public:
    explicit TVXTableDlg(QObject* owner = nullptr) : TVXCustomDlg(owner) {}
    bool Execute() override;
    bool CreateForm();
    TFTableDlg* Form() const { return form_; }

    QPointer<TVXRichText> RichText;

private:
    QPointer<TFTableDlg> form_;
};
