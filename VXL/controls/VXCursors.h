#pragma once
// The application's cursor list: numbered cursors that a tool registers once and that controls
// take by number. Number 0 is the default arrow and is never registered.

#include <QCursor>

constexpr int crDefault = 0;

void RegisterCursor(int number, const QCursor& cursor);
// The registered cursor; the default arrow for 0 or an unregistered number.
QCursor VXCursor(int number);
bool CursorRegistered(int number);
