/*
 * Keeps numbered cursors in one function-local map, created on first use; registering a number
 * again replaces its cursor, and lookups never add an entry.
 */
#include "VXCursors.h"

#include <map>

namespace {
std::map<int, QCursor>& Cursors() {
    static std::map<int, QCursor> cursors;
    return cursors;
}
} // namespace

void RegisterCursor(int number, const QCursor& cursor) {
    if (number != crDefault) Cursors()[number] = cursor;
}

QCursor VXCursor(int number) {
    const auto it = Cursors().find(number);
    return it == Cursors().end() ? QCursor(Qt::ArrowCursor) : it->second;
}

bool CursorRegistered(int number) {
    return Cursors().count(number) != 0;
}
