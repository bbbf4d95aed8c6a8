#pragma once
// TVXSheet: the editable table of a list of records. Each entry of the bound list is one line,
// an extra line at the end adds entries. One line at a time is in edit mode: the columns' own
// edit controls are laid over its cells and bound to the entry's items ("List.#n.Item"); the
// other lines are painted by the sheet in the look of those controls.

#include "VXAlignment.h"
#include "VXSheetLink.h"
#include "VXWinControl.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class TVXDataClassObject;
class TVXBasic;
class TVXDataObject;
class TVXImageList;
class TVXList;
class TVXMultiLineEdit;
class TVXSheet;
class TVXString;
struct SelItem;
struct BookCodeItem;

enum TGridColumnType : uint8_t {
    gctAuto,
    gctStatic,
    gctCheck,
    gctSelection,
    gctEdit,
    gctExprResult,
    gctExpression,
    gctImage,
    gctButton,
    gctMemo
};
enum TGridLineMode : uint8_t { glmEdit, glmView };
enum TSheetVisualStyle : uint8_t { svsNone, svsTable, svsGrid };
enum TSheetExtraLineStyle : uint8_t { elsTable, elsGrid, elsFirstGrid, elsAutomatic };
enum eEnableCell : uint8_t { ecEnabled, ecDisabled, ecHidden };
using TVXTextAlignment = TAlignment;

class TGridColumn {
public:
    explicit TGridColumn(TVXSheet* sheet);
    ~TGridColumn();
    TGridColumn(const TGridColumn&) = delete;
    TGridColumn& operator=(const TGridColumn&) = delete;

    int32_t Index() const;
    void SetCaption(const QString& v);
    void SetReference(const QString& v);
    void SetWidth(int32_t v);
    void SetVisible(bool v);
    void SetMinValue(double v);
    void SetMaxValue(double v);
    // Copies the designed properties; Enabled, AllowedNaN, HeaderColSpan, VisibleInExtraLine and
    // the choice switches stay the target's.
    void Assign(const TGridColumn& source);

    void DetermineDataType();
    void CreateEditControl();
    void SelSetParams(TVXWinControl* sender);
    void ButtonClick(TVXWinControl* sender);

    TVXWinControl* EditControl = nullptr; // owned
    QString Caption, Reference;
    TVXTextAlignment CaptionAlignment = taLeftJustify, ContentAlignment = taLeftJustify;
    TGridColumnType ColumnType = gctAuto;
    bool AllowedNaN = false;
    int32_t Left = 0;
    int32_t Width = 50;
    QString Name, StaticText;
    int32_t ImageIndex = -1;
    bool Visible = true, VisibleInExtraLine = true, UseNrSeparator = true;
    int32_t IntFixedDigits = 0, DblDecimalPlaces = 0;
    bool DblDecimalPlacesFixed = false, SelEraseData = false, SelAlwaysChange = false;
    uint8_t DataType = 0;
    int32_t HeaderColSpan = 0;
    bool Enabled = true;
    double MinValue = 0, MaxValue = 0;
    // Set for an area, a volume, a price or a count: the cell refuses a negative value typed into
    // it, the message naming this field.
    QString NonNegativeField;
    TVXSheet* Sheet;
};

// The column refuses negative figures, its field named by its caption without the unit ("Plocha
// [m2]" → "Plocha").
TGridColumn* VXNonNegativeColumn(TGridColumn* column);

class TGridColumns {
public:
    explicit TGridColumns(TVXSheet* sheet) : Sheet(sheet) {}
    TGridColumn* Add();
    TGridColumn* GetItem(int32_t index) const;
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    int32_t IndexOf(const TGridColumn* column) const;
    TVXSheet* Sheet;

private:
    std::vector<std::unique_ptr<TGridColumn>> items_;
};

class TGridLine;

class TGridCell {
public:
    TGridCell(TGridLine* line, TGridColumn* column);
    ~TGridCell();
    int32_t Index() const;
    QString FullReference(int32_t row) const;
    void SetFullReference(int32_t row);
    void SetText(QString text);
    QString FormatIntValue(int64_t value, uint8_t type, bool nanCheck) const;
    QString FormatDblValue(double value) const;
    int32_t SetTextComputeMinHeight(TGridLineMode mode);
    void Paint(QPainter& p, int32_t x, int32_t top, TGridLineMode mode, bool enabled);
    // The look of the cell: the column type, or for gctAuto the one its item type gives.
    TGridColumnType Kind() const;

    TVXWinControl* Control = nullptr; // borrowed from the column
    QString Text;
    bool FixedText = false;
    int32_t ImageIndex = -1;
    uint8_t DataType = 0;
    bool Checked = false;
    bool SingleLine = false;
    std::unique_ptr<QPixmap> Bitmap;
    int32_t TextHeight = 0;
    TGridLine* Line;
    TGridColumn* Column;
};

class TGridLine {
public:
    TGridLine(TVXSheet* sheet, TGridLineMode mode);
    ~TGridLine();
    int32_t Index() const { return LineIndex; }
    bool IsExtraLine() const;
    int32_t IndexOfCellByControl(TVXWinControl* control) const;
    void SetMode(TGridLineMode mode, bool noCommit = false);
    // Measures the cells: the line's height follows its tallest cell.
    void Measure();
    void Paint(QPainter& p);

    int32_t Top = 0;
    std::vector<std::unique_ptr<TGridCell>> Cells;
    TGridLineMode Mode = glmView;
    int32_t Height = 20;
    int32_t LineIndex = 0;
    TVXSheet* Sheet;
};

// One header cell: the column (-1 for the empty rest of the strip), its place and whether it is
// drawn open at the sheet's right edge.
struct TSheetHeaderCell {
    int32_t Column, Left, Width;
    bool Open;
};

class TVXSheet : public QWidget, public TVXWinControl, public IVXSheet {
public:
    explicit TVXSheet(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXSheet() override;

    // IVXSheet.
    void DataChanged() override;
    void UpdateCells(const QString& ref) override;
    void ButtonFocused(TVXWinControl* button) override;
    bool FindCellByControl(TVXWinControl* control, int32_t& line, int32_t& cell, QString& column) override;
    int32_t GetLineCnt() const override;
    int32_t LastActiveLine() const override { return LastActive; }
    bool ShowExtraLine() const override { return ExtraLineShown; }

    void GetData() override;
    void Loaded() override;
    void Refresh();
    void RecreateSheet();
    TGridLine* GetLine(int32_t index) const;
    int32_t GetColCnt() const { return Columns.Count(); }
    TVXDataObject* GetRowDataObject(int32_t row) const;
    // The bound list, null when there is none.
    TVXList* BoundList() const;

    TGridLine* InsertLine(int32_t pos);
    TGridLine* AddLine();
    bool InsertCopyOfDataLine(int32_t pos, int32_t src);
    bool AddCopyOfDataLine(int32_t src);
    bool internalInsertCopyOfDataLine(int32_t pos, int32_t src, bool fire);
    void InsertDataClassObject(TVXDataClassObject* obj, int32_t pos);
    void DeleteLine(int32_t row);
    bool CopyLine();
    bool CutLine();
    bool PasteLine();

    bool GoUp();
    bool GoDown();
    bool GoLeft();
    bool GoRight();
    bool MoveUp();
    bool MoveDown();
    void FocusOnColRow(int32_t col, int32_t row);
    bool SelectCell(int32_t col, int32_t row);
    std::pair<int32_t, int32_t> xyToColRow(int32_t x, int32_t y) const;
    void SheetCommand(int32_t code, intptr_t lParam);

    void SetCellText(int32_t col, int32_t row, const QString& text);
    void SetCellImageIndex(int32_t row, int32_t col, int32_t image);
    void ClearAndRepaintCell(int32_t col, int32_t row);
    void RepaintLine(int32_t row);

    void TypeColumns();
    void CheckColVisibility();
    int32_t GetSelMenuBreakCount();
    void reindex_lines(int32_t from);
    void SubComponentFocused(TVXWinControl* control);
    void OnPaste();

    // Lays out and repaints the whole sheet: columns typed, lines measured, sizes, controls placed.
    void Paint();
    void RecalcSize();
    int32_t _determine_header_height();
    int32_t FirstLineTop() const;
    std::vector<TSheetHeaderCell> HeaderCells() const;

    void UpdateSelection(const QString& ref);
    void SetVisualStyle(TSheetVisualStyle v);
    void SetShowExtraLine(bool v);
    void SetShowHeader(bool v);
    void SetShowGridLines(bool v);
    void SetExtraLineStyle(TSheetExtraLineStyle v);
    void SetShowBorder(bool v);
    void SetAutoWitdh(bool v);
    void SetAutoHeight(bool v);
    void SetHeaderFont(const QFont& f);
    void SetExtraLineFont(const QFont& f);
    void SetInactiveColorUse(bool value) override;
    void SetInactiveColor(uint32_t color) override;

    // Sizes at the screen's dots per inch.
    static int32_t FieldHeight();
    static int32_t ButtonHeight();

    TGridColumns Columns{this};
    std::vector<std::unique_ptr<TGridLine>> Lines;
    TVXWinControl* ActiveCellControl = nullptr;
    TVXMultiLineEdit* MeasureEdit = nullptr;
    TGridLine* ActiveLine = nullptr;
    TGridLine* LeftEditLine = nullptr;
    QPointer<QWidget> Surrogate;
    TVXImageList* Images = nullptr;
    QString ExtraLineText;
    QFont HeaderFont, ExtraLineFont;
    int32_t LastActive = -1;
    int32_t HeaderHeight = 16;
    bool ColumnsTyped = false, AutoFocusCell = true, InternalFocused = false, Ready = true;
    bool AutoWidth = true, AutoHeight = true;
    bool ExtraLineShown = true, ShowHeader = true, ShowGridLines = true, ShowBorder = true;
    bool HideActiveLine = true, RepaintOnModeChange = true, PaintingCells = false;
    TSheetExtraLineStyle ExtraLineStyle = elsTable;
    TSheetVisualStyle VisualStyle = svsTable;
    int32_t SelMenuBreakCountCache = -1;
    int32_t ModeSwitchDepth = 0;

    using CellTextEvent =
        std::function<void(void* sender, int32_t row, int32_t col, const QString& colName, QString& text)>;
    std::function<void(void* sender, int32_t row, int32_t col, const QString& colName, SelItem** table)>
        OnSelectionSetParams;
    std::function<void(void* sender, int32_t row, int32_t col, const QString& colName, BookCodeItem** table)>
        OnSelectionSetSpecParams;
    CellTextEvent OnCellSetText, OnCellSetExprResult;
    std::function<void(TVXSheet* sender, int32_t row, int32_t col, const QString& colName)> OnButtonClick;
    std::function<void(void* sender, int32_t row, int32_t col, const QString& colName, eEnableCell& state)>
        OnEditControlEnable;
    std::function<void(TVXSheet* sender, int32_t col, const QString& colName, bool& visible)> OnColumnShow;
    std::function<void(TVXSheet* sender, TVXDataObject* lineObj, TVXDataObject* srcObj, int32_t pos)>
        OnLineInserted;
    std::function<void(TVXSheet* sender, int32_t row, TVXBasic* item)> OnLineDeleted;
    std::function<void(TVXSheet* sender, int32_t row, int32_t col, const QString& colName)> OnDataChanged;
    std::function<void(TVXWinControl* sender, int32_t col, int32_t row, void* val, const QString& ref,
                       TVXString& msg, bool& rslt)>
        OnValidateField;
    std::function<void(TVXSheet*sender, int32_t index, bool&can)> OnCanInsertLine, OnCanDeleteLine;
    std::function<void(TVXSheet* sender, int32_t col, int32_t row, QString& text)> OnButtonTextChanged;
    std::function<void(TVXSheet* sender, int32_t& count)> OnSelMenuBreakCount;
    std::function<void(TVXSheet*sender, int32_t curSel)> OnMoveLineUp, OnMoveLineDown;
    std::function<void(TVXSheet* sender)> OnResize;

    void onValidateInt(TVXWinControl* sender, int32_t value, TVXString& msg, bool& rslt);
    void onValidateDouble(TVXWinControl* sender, double value, TVXString& msg, bool& rslt);
    void onValidateString(TVXWinControl* sender, const char* value, TVXString& msg, bool& rslt);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void InheritedKeyPress(QKeyEvent* e) override;
    void WMKeyDown(QKeyEvent* e) override;
    bool OnVK_LEFT() override;
    bool OnVK_RIGHT() override;
    bool OnVK_UP() override;
    bool OnVK_DOWN() override;
    bool OnPageUp() override;
    bool OnPageDown() override;
    bool OnHome() override;
    bool OnEnd() override;
    bool OnVK_INSERT() override;
    bool OnCtrlDelete() override;

private:
    // The commit rule: false when the active cell refused its value.
    bool CommitActiveCell();
    int32_t ActiveColumn() const;
    void FocusChanged(QWidget* old, QWidget* now);
    void LeaveEditMode();
    void PlaceControls();
    void FocusAfterRemoval(int32_t nextActive, int32_t column);
    bool ReadPastedRecord(const QByteArray& bytes, TVXDataClassObject& into) const;
    // The five switches name a preset when they equal it.
    void MatchVisualStyle();
    bool inPaint_ = false;
    QMetaObject::Connection focusHook_;
};
