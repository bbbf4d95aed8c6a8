// Feeds arbitrary bytes to what the cadastre reads from outside: as the service's answer to each of
// its four look-ups (the records taken from it, their names, addresses and codes as the
// verification writes them into the ownership sheet), and, for bytes that begin as DER does, as the
// valuer's certificate file that signs a package. Nothing may crash; an answer that a look-up
// cannot read gives no records.

#include "FKatastr.h"
#include "KatastrCodes.h"
#include "Signing.h"
#include "TestUtils.h"
#include "VXBasic.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Codes(std::initializer_list<std::pair<TKatastrCodes, const TVXString*>> codes) {
    for (const auto& [table, text] : codes) {
        const TKatastrCode& row = FindKatastrCodeByText(table, *text);
        if (row.Code != KatastrUnknownCode().Code && row.KodText != *text) std::abort();
    }
}

void Certificate(const std::string& bytes) {
    static const std::string path = testutils::MakeTempDir("certificate") + "/znalec.p12";
    testutils::WriteBytes(path, bytes);
    std::string der, error;
    const bool signedData = platform::SignDetached(path, "heslo", "data", der, error);
    if (signedData == der.empty() || signedData != error.empty()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        VXLibraryInit();
        return true;
    }();
    (void)ready;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (size > 0 && data[0] == 0x30) {
        Certificate(bytes);
        return 0;
    }
    TFKatastr katastr;
    try {
        katastr.ipsSOAPS1.ReadAnswer(200, bytes);
    } catch (const platform::SoapError&) {
        return 0;
    }
    std::vector<TKatastrParcela> parcely;
    if (!katastr.ReadParcely(parcely) && !parcely.empty()) std::abort();
    for (const TKatastrParcela& p : parcely)
        Codes({{TypParcelyCodes(), &p.parcelaType},
               {PuvodParcelyCodes(), &p.typZE},
               {DruhPozemkuCodes(), &p.drupozKod},
               {ZpusobVyuzitiPozemkuCodes(), &p.zpuvypaKod},
               {UrceniVymeryCodes(), &p.zpUrVyKod},
               {CislovaniCodes(), &p.druhCislovaniPar}});
    std::vector<TKatastrStavba> stavby;
    if (!katastr.ReadStavby(stavby) && !stavby.empty()) std::abort();
    for (const TKatastrStavba& s : stavby)
        Codes({{ZpusobVyuzitiStavbyCodes(), &s.zpuVyKod}, {TypStavbyCodes(), &s.stavbaTypKod}});
    std::vector<TKatastrJednotka> jednotky;
    if (!katastr.ReadJednotky(jednotky) && !jednotky.empty()) std::abort();
    for (const TKatastrJednotka& j : jednotky)
        Codes({{TypJednotkyCodes(), &j.typJedKod}, {ZpusobVyuzitiJednotkyCodes(), &j.zpuVyKod}});
    std::vector<TKatastrOS> osoby;
    if (!katastr.ReadOS(osoby) && !osoby.empty()) std::abort();
    for (const TKatastrOS& os : osoby)
        for (const TKatastrOsoba* o : {&os.Osoba, &os.Partner1, &os.Partner2}) {
            GetOSName(*o, 1);
            GetOSName(*o, 0);
            GetOSAddress(*o);
            Codes({{TypVlastnikaCodes(), &o->vlastnikTyp}});
        }
    return 0;
}
