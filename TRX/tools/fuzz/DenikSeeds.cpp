// Writes the seeds of the journal's fuzz target into the folder it is given: the two files as the
// journal writes them with one client and one entry, each after the byte that chooses it.

#include "Options.h"
#include "SharedRecords.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "ZnaleckyDenik.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: trx_make_denik_seeds <folder>\n");
        return 2;
    }
    VXLibraryInit();
    RegisterOptionsClasses();
    RegisterSharedRecordClasses();
    const std::string denik = VXToUtf8(TZnaleckyDenik::FilePath("denik.dat"));
    const std::string klienti = VXToUtf8(TZnaleckyDenik::FilePath("objednatele.dat"));
    std::filesystem::create_directories(std::filesystem::path(denik).parent_path());
    {
        TZnaleckyDenik journal;
        auto* client = new TVXDataClassObject(DC_OBJEDNATEL());
        client->GetDataObject("Objednatel")->SetString("Prijmeni", "Novak");
        journal.AddObjednatel(client);
        auto* entry = new TVXDataClassObject(DC_DENIK());
        entry->SetString(ZDItem("Číslo odhadu"), "1/2009");
        entry->SetDword("Metodika", 0x81);
        entry->SetString(ZDItem("Datum provedení"), "3.4.2009");
        journal.AddDenik(entry);
    }
    try {
        testutils::WriteBytes(std::string(argv[1]) + "/denik",
                              std::string(1, '\0') + testutils::ReadBytes(denik));
        testutils::WriteBytes(std::string(argv[1]) + "/objednatele",
                              std::string(1, '\1') + testutils::ReadBytes(klienti));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
