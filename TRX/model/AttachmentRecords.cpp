/*
 * Builds three record classes that nest as a chain: a DC_PODKLADY record lists DC_PODKLAD entries,
 * and each entry lists DC_SOUBOR sheets. They are members of one function-local static, created on
 * the first call of an accessor or of the registering function.
 */
#include "AttachmentRecords.h"

#include "RecordTables.h"
#include "VXDataObject.h"
#include "VXString.h"

namespace {

DataItem* SouborRows() {
    static TVXRowTable t;
    t.Add("Titulek", dtString)
        .Add("Druh podkladu", dtByte)
        .Run(dtDword, {"Počet stran", "Počet souboru"})
        .Run(dtFile, {"Soubor1", "Soubor2", "Soubor3", "Soubor4", "Soubor5", "Soubor6", "Soubor7", "Soubor8"})
        .Run(dtString, {"Popis1", "Popis2", "Popis3", "Popis4", "Popis5", "Popis6", "Popis7", "Popis8"})
        .Run(dtBool,
             {"IsDruhFoto1", "IsDruhFoto2", "IsDruhFoto3", "IsDruhFoto32", "IsDruhFoto33", "IsDruhFoto4",
              "IsDruhFoto5", "IsDruhFoto6", "IsDruhFoto8"},
             0);
    return t.Rows();
}

// The sheet class comes in as a parameter because DC_SOUBOR() would re-enter Classes() while its
// static is still being initialised, which C++ leaves undefined.
DataItem* PodkladRows(TVXDataClass* soubor) {
    static TVXRowTable t;
    t.Run(dtBool, {"Podklad", "Příloha", "Podatelna"})
        .Add("Text", dtString)
        .Run(dtDword, {"Počet stran", "Počet souboru"})
        .Add("Soubory", dtList, soubor);
    return t.Rows();
}

DataItem* PodkladyRows(TVXDataClass* podklad) {
    static TVXRowTable t;
    t.Add("Podklady", dtList, podklad);
    return t.Rows();
}

void InitSoubor(TVXDataObject* r) {
    r->SetDword("Počet stran"_vx.c_str(), 1);
}

void InitPodklad(TVXDataObject* r) {
    r->SetDword("Počet stran"_vx.c_str(), 1);
    r->SetBool("Podklad", true);
}

// Member order matters: each class takes the address of the one declared above it.
struct AttachmentClasses {
    TVXDataClass soubor{"DC_SOUBOR", 0, SouborRows(), 0, &InitSoubor};
    TVXDataClass podklad{"DC_PODKLAD", 0, PodkladRows(&soubor), 0, &InitPodklad};
    TVXDataClass podklady{"DC_PODKLADY", 0, PodkladyRows(&podklad)};
};

AttachmentClasses& Classes() {
    static AttachmentClasses classes;
    return classes;
}

} // namespace

void RegisterAttachmentRecordClasses() {
    Classes();
}

TVXDataClass* DC_SOUBOR() {
    return &Classes().soubor;
}
TVXDataClass* DC_PODKLAD() {
    return &Classes().podklad;
}
TVXDataClass* DC_PODKLADY() {
    return &Classes().podklady;
}
