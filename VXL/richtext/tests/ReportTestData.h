#pragma once
// Small records for the report generator's tests: a record with a price, a name, an entry list and
// whole numbers of every width, list entries that carry an item named like a loop name, and a
// record that answers the name "true".

#include "TestUtils.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"

#include <initializer_list>
#include <memory>

namespace rpt {

inline TVXDataClass* EntryClass() {
    static DataItem rows[] = {
        {"Nazev", dtString, 0, 0, 0, 1, nullptr},
        {"COUNT", dtDword, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_T_RPT_ENTRY", 0, rows);
    return &dc;
}

inline TVXDataClass* ReportClass() {
    static DataItem rows[] = {
        {"Cena", dtDouble, 0, 0, 0, 1, nullptr},
        {"Nazev", dtString, 0, 0, 0, 1, nullptr},
        {"Seznam", dtList, EntryClass(), 0, 0, 1, nullptr},
        {"Bajt", dtByte, 0, 0, 0, 1, nullptr},
        {"Slovo", dtWord, 0, 0, 0, 1, nullptr},
        {"Dvojslovo", dtDword, 0, 0, 0, 1, nullptr},
        {"Zaporne", dtInt32, 0, 0, 0, 1, nullptr},
        {"Velke", dtQword, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_T_RPT_REPORT", 0, rows);
    return &dc;
}

inline TVXDataClass* FlagClass() {
    static DataItem rows[] = {
        {"true", dtBool, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_T_RPT_FLAG", 0, rows);
    return &dc;
}

// name in UTF-8.
inline std::unique_ptr<TVXDataClassObject> Report(double price, const char* name) {
    auto r = std::make_unique<TVXDataClassObject>(ReportClass());
    r->SetDouble("Cena", price);
    r->SetString("Nazev", Utf8ToVX(name));
    return r;
}

// Appends entries named by names (UTF-8), each with its COUNT item set to 100.
inline void AddEntries(TVXDataClassObject& r, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        auto* e = new TVXDataClassObject(EntryClass());
        e->SetString("Nazev", Utf8ToVX(n));
        e->SetDword("COUNT", 100);
        r.GetList("Seznam")->Insert(e);
    }
}

} // namespace rpt
