/*
 * Builds a menu bar that also joins its owner's components.
 */
#include "VXMainMenu.h"

TVXMainMenu::TVXMainMenu(QWidget* parent, TVXComponent* owner)
    : QMenuBar(parent), TVXComponent(this, owner) {}
