#pragma once
// TVXPopupMenu: the forms' context menu with the library's kind marker and its size estimates.

#include "VXWinControl.h"

#include <QMenu>

class TVXPopupMenu : public QMenu, public TVXComponent {
public:
    explicit TVXPopupMenu(QWidget* parent = nullptr, TVXComponent* owner = nullptr);

    // 16 pixels per top-level item.
    int32_t ComputeHeight() const;
    // The widest top-level caption in the menu's font, plus 17.
    int32_t ComputeWidth() const;
};
