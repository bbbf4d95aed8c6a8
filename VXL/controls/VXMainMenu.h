#pragma once
// TVXMainMenu: the forms' main menu; it carries no kind marker of its own.

#include "VXWinControl.h"

#include <QMenuBar>

class TVXMainMenu : public QMenuBar, public TVXComponent {
public:
    explicit TVXMainMenu(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
};
