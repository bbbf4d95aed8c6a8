#pragma once
// BookCodeItem: a row of a code-book table. The choice control reads the code text and the
// caption; a row whose code text is null ends the table. Rows are counted from 0.

#include <cstdint>

struct BookCodeItem {
    int32_t Key;         // numeric key of the row
    const char* Code;    // code text (cp1250), null at the end of the table
    const char* Caption; // menu text
    // Kept for the tables' other readers; the choice control does not read them.
    int32_t Spare1;
    int32_t Spare2;
    int32_t Spare3;
};
