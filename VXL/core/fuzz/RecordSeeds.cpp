// Writes the seed corpus of the record fuzz target into the folder it is given: a record with a
// value in every storable item, an empty one and a list of records, as the library writes them.

#include "RecordTestClasses.h"

#include <cstdio>
#include <fstream>

using namespace rt;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_record_seeds <folder>\n");
        return 2;
    }
    VXLibraryInit();
    RegisterTestObjects();
    const std::string dir = argv[1];
    bool ok = true;
    const auto save = [&](const char* name, const std::string& bytes) {
        std::ofstream out(dir + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ok = ok && out.good();
    };
    TVXDataClassObject full(AllClass());
    FillAll(full);
    save("full-record", Written(full));
    TVXDataClassObject empty(AllClass());
    save("empty-record", Written(empty));
    TVXList list;
    for (int i = 0; i < 3; ++i) {
        auto* entry = new TVXDataClassObject(EntryClass());
        entry->SetString("Nazev", TVXString("parcela ") + TVXString(std::to_string(i)));
        entry->SetDouble("Rozloha", 100.0 + i);
        list.Insert(entry);
    }
    save("record-list", Written(list));
    return ok ? 0 : 1;
}
