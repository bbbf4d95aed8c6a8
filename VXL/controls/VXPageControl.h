#pragma once
// TVXPageControl: the page control of the data forms. Its tabs paint themselves in the tab
// colours of the settings; every page change the user makes asks CanChange first and records the
// page left for undo; arrows leave it towards manual targets or the geometric neighbours, Enter
// acts as Tab, Alt+Left and Alt+Right step through the pages, typed characters go to the
// rich-text control of the active page and the wheel to the page's only scroll box.

#include "VXWinControl.h"

#include <QFont>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>

#include <functional>

class TVXPageControl;

class TVXTabBar : public QTabBar {
public:
    explicit TVXTabBar(TVXPageControl* pages);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    TVXPageControl* pages_;
};

class TVXPageControl : public QTabWidget, public TVXComponent {
public:
    explicit TVXPageControl(QWidget* parent = nullptr, TVXComponent* owner = nullptr);

    // A page at the end, marked as a page of the control.
    int AddPage(QWidget* page, const QString& caption);
    void SetFocusedTabFont(const QFont& font);
    void SetTopControlsNames(const QStringList& names) { TopControlsNames = names; }
    // The page whose position among the visible tabs is tabIndex; -1 when none.
    int GetAbsoluteIndex(int tabIndex) const;
    // Marks every page again as a container of the focus walk; false.
    bool OnVK_DOWN();
    // Paints one tab.
    void DrawTab(QPainter& painter, int tabIndex, const QRect& rect, bool active);
    // OnChanging's answer; an allowed change records the page about to be left.
    bool CanChange();
    // A user's change of page: asked first, then done, then OnChange.
    bool ChangePage(int index);
    void CreateUndo(uint8_t kind);
    void MakeUndo(TVXUndoItem* entry, bool remove);
    TVXTabBar* TabBar() const { return bar_; }

    // The key handling of the tab bar; true when the key was consumed.
    bool HandleKey(QKeyEvent* e);
    void HandleWheel(QWheelEvent* e);

    QPointer<QWidget> aaLeft, aaRight, aaUp, aaDown;
    QFont aFocusedTabFont;
    QStringList TopControlsNames;
    std::function<void(TVXPageControl* sender, TVXUndoItem* entry, TVXUndoStack* stack)> OnMakeUndo;
    std::function<void(TVXPageControl* sender, TVXUndoStack* stack)> OnCreateUndo;
    std::function<void(TVXPageControl* sender, bool& allowChange)> OnChanging;
    std::function<void(TVXPageControl* sender)> OnChange;

    static const char* const UndoDescription;

protected:
    bool event(QEvent* e) override;

private:
    void MarkPages();
    TVXTabBar* bar_;
};
