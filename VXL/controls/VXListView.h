#pragma once
// TVXListView: a report-style list bound by name to a list item of its owner's data object. One
// line per record, columns filled from items named in ColumnReferences, two images from integer
// items, and an optional adding line that creates a new record. Enter and a double click open a
// record through OnCreateInterface, Insert copies the focused record below it, Delete removes it.
//
// A data line keeps the index of its record in the list (item role VXLineIndexRole); the adding
// line keeps -1.

#include "VXWinControl.h"

#include <QIcon>
#include <QStringList>
#include <QTreeWidget>
#include <QWheelEvent>

#include <cstdint>
#include <functional>
#include <vector>

class TVXList;
class TVXDataObject;

// The item role holding a list view line's index (-1 for the adding line), its image index and its
// state image index.
constexpr int VXLineIndexRole = Qt::UserRole + 1;
constexpr int VXImageIndexRole = Qt::UserRole + 2;
constexpr int VXStateIndexRole = Qt::UserRole + 3;

// The line height of the library's report lists: the font's character height, at least 16 pixels.
int VXListLineHeight(const QFont& font);
// Report style: columns with a header, no root decoration, whole lines selected, no in-place
// editing, one character line per row.
void VXSetReportLook(QTreeWidget* view);
// The wheel turn goes on to the control's parent, which scrolls in its place.
void VXPassWheelToParent(QWidget* control, QWheelEvent* e);
// Icon of a line from its image and state image (either may be missing or -1).
QIcon VXLineIcon(const std::vector<QPixmap>& images, int32_t image, const std::vector<QPixmap>& stateImages,
                 int32_t state);

class TVXListView : public QTreeWidget, public TVXComponent {
public:
    using TListEvent = std::function<void(TVXListView* sender, TVXList* list, TVXDataObject* object)>;
    using TCopyItemEvent = std::function<void(TVXListView* sender, TVXList* list, TVXDataObject* newObject,
                                              TVXDataObject* pattern, int32_t index)>;
    using TCanDeleteItemEvent =
        std::function<void(TVXListView* sender, TVXList* list, TVXDataObject* object, bool& canDelete)>;
    using TGetDataObjectEvent = std::function<void(TVXListView* sender, TVXDataObject* object)>;

    explicit TVXListView(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXListView() override;

    // Refills every line from the list; leaves the lines when no list is found.
    virtual void GetData();
    void Loaded() override;
    // Marker and navigation mark (a stored Tag is replaced) and the configuration's window colour.
    void CreateWindowHandle();

    // index -1: just above the adding line. With pattern, a copy of its record; null when nothing
    // was inserted.
    QTreeWidgetItem* InsertOneItem(int32_t index, QTreeWidgetItem* pattern, bool unused = false);
    // Texts and images of a line from its record; nothing for a null record.
    void _InsertItem(TVXDataObject* lineObject, QTreeWidgetItem* item);
    void SetAutoHeight();
    // Lowers by one the index of every data line from `from` on.
    void _UpdateNumbering(uint32_t from);
    // No window of this program has a foreign parent window.
    intptr_t GetParentWindow() const { return 0; }
    void SetFocus();
    void SetColumnReferences(const QStringList& references) { ColumnReferences = references; }

    bool OnVK_UP();
    bool OnVK_DOWN();
    bool OnVK_LEFT();
    bool OnVK_RIGHT();

    // The list that Reference names in the owner's data object, or null.
    TVXList* FindList() const;
    // The record of a data line, null for the adding line or no line.
    TVXDataObject* LineObject(const QTreeWidgetItem* item) const;
    // The line's index in the list, -1 for the adding line, -2 for no line.
    static int32_t LineIndex(const QTreeWidgetItem* item);
    bool IsEmptyList() const override { return topLevelItemCount() == 0; }

    TListEvent OnInsertItem;
    TCopyItemEvent OnCopyItem;
    TListEvent OnCreateInterface;
    TListEvent OnDeleteItem;
    TCanDeleteItemEvent OnCanDeleteItem;
    TGetDataObjectEvent OnGetDataObject;

    bool EnableAdding = false;
    QStringList ColumnReferences;
    QPointer<QWidget> aaLeft, aaRight, aaUp, aaDown;
    eSkipOrder SkipOrder = soAlwaysAuto;
    QString NaNRepresentation;
    uint32_t LastLineColor = 0xFF0000;
    QString LastLineText;
    QString Reference;
    QString Icon1Reference;
    QString Icon2Reference;
    int32_t LastLineIcon1Index = -1;
    int32_t LastLineIcon2Index = -1;
    bool RememberSelIndex = true;
    bool AutoHeight = true;
    // The images of the lines (SmallImages) and their state images (StateImages).
    std::vector<QPixmap> SmallImages;
    std::vector<QPixmap> StateImages;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void FireCreateInterface();
    void DeleteFocused();
    void SetLineImages(QTreeWidgetItem* item, int32_t image, int32_t state);
    void MarkAddingLine(QTreeWidgetItem* item);
    QString ItemText(TVXDataObject* object, const QString& name) const;
    int32_t ItemInteger(TVXDataObject* object, const QString& name) const;
    void SelectLine(QTreeWidgetItem* item);
};
