#pragma once
// The reader of a decree annex data file, shared by the build-time generator and the program,
// which both refuse a damaged file with the same Czech message. Plain C++ without Qt.
//
// A data file is UTF-8 text, one row a line, fields separated by tabs. Its first line is the header
// "TABLE <kind> <name> sample|complete [parameter]"; lines starting with '#' are comments, blank lines
// are skipped; the last row is "END". Kinds with groups take "GROUP" in their code field for a group
// header and a line "ENDGROUP" for a group end. A share table takes its row width as parameter and
// may list its purpose codes on one "ORDER" line before its rows. A number table (bytes, words)
// takes its row width likewise; its rows are plain numbers. A list field holds numbers separated by
// blanks; an optional text left empty is a null pointer. A shares field holds up to 26 per-mille
// values separated by blanks, kept in the row; as the last field of a row it may be left out.

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

// TextList: names separated by '|', each ended by a NUL and the list by an empty name; an empty
// field is a null list.
// Decimal: a non-negative decimal number below 10 ("0.22"), kept as a double. DashText: a text, or "-"
// for none (a null pointer).
enum class TTableFieldType {
    U8,
    U16,
    U32,
    I32,
    Mask,
    Text,
    OptText,
    List16,
    List32,
    Shares,
    TextList,
    Decimal,
    DashText
};

constexpr size_t kMaxRowShares = 26;

struct TTableFieldDef {
    const char* Name;
    TTableFieldType Type;
    uint64_t Max = 0;            // 0: the type's range
    const char* Fixed = nullptr; // a constant initialiser that takes no column of the file
};

// A kind of table. A new kind of annex table is one more entry of TableKinds(), and its row type in
// DecreeTableTypes.h with the fields in the same order.
struct TTableKind {
    const char* Kind;
    const char* RowType;
    std::vector<TTableFieldDef> Fields;
    int GroupField = -1;        // field that may read GROUP; ENDGROUP lines are then allowed
    const char* RowSuffix = ""; // constant initialisers after the fields
    const char* EndRow = nullptr;
    std::function<void(const std::vector<std::string>&)> Check; // further checks of one row; throws a message
    bool Shares = false;
    uint64_t NumberMax = 0;            // a number table of values up to this
    int RisingField = -1;              // rows are searched by this code, which must rise row by row
    const char* GroupEndRow = nullptr; // the ENDGROUP row when its fields are not all zero
};

const std::vector<TTableKind>& TableKinds();
const TTableKind* FindTableKind(const std::string& name);

// One field of a row as read: a number (a group marker is not one), a text in cp1250 (Null for an
// optional text left out), a list of numbers, or a decimal with its literal.
struct TParsedField {
    uint64_t Number = 0;
    std::string Text;
    bool Null = false;
    std::vector<uint64_t> List;
    double Decimal = 0.0;
    std::string Literal; // the decimal as a C++ literal ("0.26")
};

struct TParsedRow {
    enum Mark : uint8_t { Data, GroupBegin, GroupEnd, End };
    Mark Kind = Data;
    std::vector<TParsedField> Fields; // one per field of the kind, fixed ones included (left empty)
};

struct TParsedTable {
    const TTableKind* Kind = nullptr;
    std::string Name;
    bool Sample = false;
    uint32_t Width = 0;            // share and number tables
    std::vector<TParsedRow> Rows;  // rows of the other kinds, group rows included, end row excluded
    std::vector<uint64_t> Numbers; // share and number tables, row by row
    uint32_t NumberRows = 0;
    std::vector<int64_t> Order;
    bool HasOrder = false;
};

// The first fault of a file: its Czech text and line (1 for the header).
struct TTableFault {
    std::string Message;
    int Line;
};

// Throws TTableFault; nothing of a damaged file is returned.
TParsedTable ReadDecreeTable(std::istream& in);
TParsedTable ReadDecreeTableFile(const std::string& path);
