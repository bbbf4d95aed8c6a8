#pragma once
// TVXGrid: the data-bound table of the valuation frames. Each column copies an invisible pattern
// control of the owner (or shows a fixed text); the grid keeps a text per cell, paints every cell
// in its pattern's look and opens a real control of the pattern's kind over the current cell.
// It is a scroll area with a string grid's model of its own: rows scroll by whole rows.

#include "VXWinControl.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

class TVXDataObject;
class TVXList;

enum eGridType : uint8_t { rtSeq = 0, rtVector = 1, rtSeqEditor = 2 };

class TVXGrid : public QAbstractScrollArea, public TVXComponent {
public:
    explicit TVXGrid(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXGrid() override;

    // The string grid's model.
    int32_t Col() const { return col_; }
    int32_t Row() const { return row_; }
    void SetCol(int32_t col);
    void SetRow(int32_t row);
    int32_t ColCount() const { return static_cast<int32_t>(colWidths_.size()); }
    int32_t RowCount() const { return static_cast<int32_t>(cells_.size()); }
    void SetColCount(int32_t n);
    void SetRowCount(int32_t n);
    int32_t ColWidth(int32_t col) const;
    void SetColWidth(int32_t col, int32_t width);
    int32_t TopRow() const { return topRow_; }
    void SetTopRow(int32_t row);
    QString Cell(int32_t col, int32_t row) const;
    // In viewport coordinates; empty when the cell is out of view or outside the grid.
    QRect CellRect(int32_t col, int32_t row) const;
    // The inherited row removal.
    void DeleteRow(int32_t row);
    int32_t DefaultRowHeight = 20;

    // Builds the column table and fills the grid.
    void Loaded() override;

    bool InsertLine(int32_t pos);
    bool InsertLine(TVXDataObject* record, int32_t pos);
    bool DeleteLine(int32_t row);
    void GetData();
    void FillCell(int32_t col, int32_t row);
    void SetCell(int32_t col, int32_t row, const QString& text);
    void RepaintCell(int32_t col, int32_t row);
    void GetData(int32_t col, int32_t row);
    bool SetData(const QString& text, eSetOperation operation);
    bool SetData(int32_t col, int32_t row, const QString& text = QString());
    QString GetCellReference(int32_t col, int32_t row) const;
    void ComposeCellReference(QString& path, int32_t col, int32_t row) const;
    void SetColumnObjects();
    // True when the cell can NOT be selected (disabled or hidden).
    virtual bool AllowedCell(int32_t col, int32_t row);
    bool NewSelection(int32_t col, int32_t row);
    bool ExecuteOldSelection(int32_t col, int32_t row);
    void ChangeData();
    void UpdateHeight();

    // Navigation.
    bool GoLeft(int32_t col, int32_t row);
    bool GoRight(int32_t col, int32_t row);
    bool GoUp(int32_t col, int32_t row);
    bool GoDown(int32_t col, int32_t row);
    bool GoTab(int32_t col, int32_t row);
    bool GoShiftTab(int32_t col, int32_t row);
    bool GoPageUp(int32_t col, int32_t row);
    bool GoPageDown(int32_t col, int32_t row);
    bool GoHome();
    bool GoEnd();
    // y in the client coordinates of the grid's parent.
    bool SelectCellAtPosY(int32_t y, QWidget* scrollBox);
    bool GetTopActiveCell(QPoint* cell);
    bool GetBottomActiveCell(QPoint* cell);

    // The cell painting; OnDrawCell replaces it.
    virtual void DrawCell(QPainter& p, int32_t col, int32_t row, const QRect& rect, bool focused);

    // The column's pattern (null for static columns and before loading).
    QWidget* ColumnObject(int32_t col) const;
    QWidget* CurrentEditor() const { return editor_; }
    // The grid that most recently handed the focus up or down to another control.
    static QPointer<TVXGrid>& LastGridLeft();

    QString Reference;
    eGridType ReferenceType = rtSeq;
    QStringList ColControls;
    eSkipOrder SkipOrder = soAlwaysAuto;
    bool AutoHeight = false;
    QPointer<QWidget> aaLeft, aaRight, aaUp, aaDown;

    std::function<void(TVXGrid*, bool& handled)> OnGetData;
    std::function<void(TVXGrid*, int32_t col, int32_t row, uint8_t& state)> OnEnableCell;
    std::function<void(TVXGrid*, int32_t col, int32_t row, QWidget* editor)> OnComboDropDown;
    std::function<void(TVXGrid*, int32_t col, int32_t row)> OnCtrlDelete;
    std::function<void(TVXGrid*, TVXDataObject* atPos, TVXDataObject*& record)> OnInsertLine;
    std::function<void(TVXGrid*, TVXDataObject* record, int32_t row, bool& canDelete)> OnCanDelete;
    std::function<void(TVXGrid*, TVXDataObject* record, int32_t row)> OnDeleteLine;
    std::function<void(TVXGrid*, int32_t col, int32_t row, const QString*& text)> OnGetExprLabelText;
    std::function<void(TVXGrid*, int32_t col, int32_t row, uint8_t& places)> OnGetDecimalPlaces;
    std::function<void(TVXGrid*, int32_t col, int32_t row)> OnButtonClicked;
    std::function<void(TVXGrid*, int32_t col, int32_t row)> OnDataChanged;
    // A cell becomes the current one (by the mouse, the keys or the program); false keeps the old.
    std::function<void(TVXGrid*, int32_t col, int32_t row, bool& canSelect)> OnSelectCell;
    std::function<void(TVXGrid*, QPainter& p, int32_t col, int32_t row, const QRect& rect, bool focused)>
        OnDrawCell;

protected:
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    uint8_t CellState(int32_t col, int32_t row);
    bool IsNewLineRow(int32_t row) const;
    void FillCellWith(int32_t col, int32_t row, QWidget*& twin);
    TVXList* BoundList() const;
    int32_t PatternTag(int32_t col) const;
    void GridCommand(int32_t code, intptr_t lParam);
    void GridInc(intptr_t wParam, intptr_t lParam);
    void MouseDown(QMouseEvent* e);
    void Wheel(QWheelEvent* e);
    void TopLeftChanged();
    void FocusEntry(QWidget* losing, bool losingGone);
    void DoExit();
    void RetireEditor();
    void FreeEditor(QWidget*& editor);
    void EditorClicked();
    void UpdateScrollBars();
    void ScrollToCurrent();
    bool SetCurrent(int32_t col, int32_t row);
    void OpenAfterMove();
    QWidget* PageContainer() const;
    int32_t HitRow(int32_t containerY, QWidget* container, bool* above, bool* below) const;

    std::vector<int32_t> colWidths_;
    std::vector<QStringList> cells_;
    int32_t col_ = 0, row_ = 0, topRow_ = 0;
    std::vector<QPointer<QWidget>> columns_;
    bool columnsBuilt_ = false;
    QWidget* editor_ = nullptr;
    QWidget* retired_ = nullptr;
    int32_t prevCol_ = 0, prevRow_ = 0;
    bool inChange_ = false;
    // A cell's value is being written: its refusal's message box takes the focus for a while, and
    // the editor stays for the keys that follow.
    bool committing_ = false;
    bool clicked_ = false;
    bool scrolled_ = false;
    QMetaObject::Connection focusLink_;
    QPointer<QWidget> pressTarget_; // the editor that took a passed-on press, for its release
};
