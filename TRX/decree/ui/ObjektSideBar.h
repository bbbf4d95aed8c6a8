#pragma once
// The side bar of the object windows: one column of large items on a dark gradient. A click
// reports the item's tag.

#include <QString>

#include <cstdint>
#include <functional>

class QListWidget;
class QPixmap;
class QWidget;

QListWidget* CreateObjektSideBar(QWidget* parent, int width, std::function<void(int32_t tag)> onClick);
// Appends an item; a null picture leaves the item without one.
void AddObjektSideBarItem(QListWidget* bar, const QString& caption, const QPixmap& picture, int32_t tag);
// A picture of the program's graphics folder by file name; null when it cannot be read.
QPixmap ObjektSideBarPicture(const char* fileName);
