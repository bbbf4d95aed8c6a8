/*
 * Checks an owner, building, parcel or unit against the cadastre and copies the answer into its
 * record. The four validators run the same course: refuse incomplete input, open the progress
 * window, get the look-up module, search, settle on one record, write the result. Refusals come
 * before the window opens, and "IsValidated" is set only on the way to a true answer. Progress and
 * choices use the same window, but the choices fetch it themselves and so work without the
 * progress display.
 */
#include "LVItemValidation.h"

#include "FKatastr.h"
#include "KatastrCodes.h"
#include "KatastrEval.h"
#include "VXDataObject.h"
#include "VXList.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;

const char* const kNoService = "Služba katastru nemovitostí není v programu k dispozici.";
const char* const kOwnerCancelled = "Nebyl vybrán oprávněný subjekt - výběr zrušen uživatelem.";

// Start(1) when asked; Finish on every way out after that.
class TProgress {
public:
    // The pointer is kept, so Finish reaches the window that got Start; null makes the whole
    // object do nothing.
    explicit TProgress(bool show) : eval_(show ? KatastrEval() : nullptr) {
        if (eval_) eval_->Start(1);
    }
    ~TProgress() {
        if (eval_) eval_->Finish();
    }
    TProgress(const TProgress&) = delete;
    TProgress& operator=(const TProgress&) = delete;

private:
    IKatastrEval* eval_;
};

TVXString Text(const char* utf8) {
    return Utf8ToVX(utf8);
}

// The first precondition that fails names its reason in error.
bool Refused(TVXString& error, std::initializer_list<std::pair<bool, const char*>> checks) {
    // Callers build the whole list first, so every condition is evaluated even when an early one
    // fails; the order decides only which reason is given.
    for (const auto& [failed, text] : checks)
        if (failed) {
            error = Text(text);
            return true;
        }
    return false;
}

// The look-up module; null with the reason when the program has none.
TFKatastr* Service(TVXString& error) {
    TFKatastr* katastr = FKatastr();
    if (!katastr) error = Text(kNoService);
    return katastr;
}

// The cast turns 0xFFFFFFFF, the mark for a value that is not set, into -1; codes below 2^31 print
// unchanged.
TVXString Signed(uint32_t code) {
    TVXString s;
    s.PrintF("%d", static_cast<int32_t>(code));
    return s;
}

// The text and the code item of an answer's code, through its table.
void WriteCode(TVXDataObject* item, const char* textItem, const char* codeItem, TKatastrCodes table,
               const TVXString& answer) {
    // An answer missing from the table yields the unknown row, so the item gets an empty text and
    // 0xFFFFFFFF in place of its former values.
    const TKatastrCode& row = FindKatastrCodeByText(table, answer);
    item->SetString(textItem, row.ShortText);
    item->SetDword(codeItem, row.Code);
}

// A look-up that found no record leaves error as it was; the item then fails with the sentence
// that the look-up gives for an unreadable answer, so that no failure goes without a reason.
void GiveReason(TVXString& error, const TVXString& before, const TVXString& sentence) {
    // Equality of the texts is the only sign that the look-up was silent, so before must be copied
    // ahead of the call.
    if (error == before) error = sentence;
}

bool IsKind(const TKatastrOS& record, const char* kind) {
    return record.Osoba.vlastnikTyp == kind;
}

bool IsJoint(const TKatastrOS& record) {
    return IsKind(record, "SJM") || IsKind(record, "BSM");
}

// The position of the only record of the kind, of the valuer's pick among several, or -1.
int32_t PickPerson(const std::vector<TKatastrOS>& records, int32_t count, const char* kind, bool joint,
                   const TVXString& text, int32_t chooseKind) {
    // A single match is taken without asking. Any other count goes to the window, which gets all
    // records, not only those of the kind, so its answer is a position in the full list. With OFO,
    // SJM, SJM the person is position 0 at once, while the two joint records lead to a question.
    // With no window registered the result is -1, the same as for a cancelled choice.
    if (count == 1) {
        // kind may be null when joint is true, as it is then not read.
        for (size_t i = 0; i < records.size(); ++i)
            if (joint ? IsJoint(records[i]) : IsKind(records[i], kind)) return static_cast<int32_t>(i);
    }
    IKatastrEval* eval = KatastrEval();
    const int32_t chosen = eval ? eval->ChooseOS(records, text, chooseKind) : -1;
    return chosen >= 0 && static_cast<size_t>(chosen) < records.size() ? chosen : -1;
}

// The person's name, title and address into the nested address record ("Vlastnik", "Vlastnik 2").
void WritePerson(TVXDataObject* owner, const char* address, const TKatastrOsoba& p) {
    // Builds nested names such as "Vlastnik.Jmeno". The ICO item is not among those written, so
    // the number that was entered stays.
    const auto set = [&](const char* item, const TVXString& value) {
        owner->SetString((TVXString(address) + "." + item).c_str(), value);
    };
    set("Titul pred", p.titulPred);
    set("Titul za", p.titulZa);
    set("Jmeno", p.jmeno);
    set("Prijmeni", p.prijmeni);
    set("Spolecnost", p.nazev);
    set("Ulice", p.ulice);
    set("CP", p.cisloDomovni);
    set("CO", p.cisloOrientacni);
    set("Mesto", p.obecNazev);
    set("PSC", p.psc);
}

int32_t CountKind(const std::vector<TKatastrOS>& records, const char* kind) {
    int32_t n = 0;
    for (const TKatastrOS& r : records)
        n += IsKind(r, kind) ? 1 : 0;
    return n;
}

int32_t CountJoint(const std::vector<TKatastrOS>& records) {
    int32_t n = 0;
    for (const TKatastrOS& r : records)
        n += IsJoint(r) ? 1 : 0;
    return n;
}

// Looks up each spouse separately, then accepts the pair only if both lead to the same joint
// ownership. Each answer must hold the person (OFO) as well as a joint record.
bool ValidateSpouses(TVXDataObject* owner, TFKatastr& katastr, TVXString& error) {
    const TVXString numbers[2] = {owner->GetString("Vlastnik.ICO"), owner->GetString("Vlastnik 2.ICO")};
    TKatastrOsoba joint[2];
    for (int spouse = 0; spouse < 2; ++spouse) {
        const TVXString& number = numbers[spouse];
        std::vector<TKatastrOS> records;
        if (!katastr.NajdiOS(number, 2, records, error)) return false;
        if (CountKind(records, "OFO") == 0) {
            error = Text("Osoba s rodným číslem ") + number + Text(" není v KN evidován jako fyzická osoba.");
            return false;
        }
        const int32_t joints = CountJoint(records);
        if (joints == 0) {
            error = Text("Pro osobu s rodným číslem ") + number + Text(" není v KN evidováno žádné SJM.");
            return false;
        }
        const int32_t person = PickPerson(records, CountKind(records, "OFO"), "OFO", false, TVXString(), 0);
        const int32_t ownership =
            person < 0 ? -1 : PickPerson(records, joints, nullptr, true, TVXString(), 2);
        if (person < 0 || ownership < 0) {
            error = Text(kOwnerCancelled);
            return false;
        }
        const TKatastrOsoba& p = records[person].Osoba;
        if (spouse == 0) {
            owner->SetString("Id Vlastnik 1", p.idOS);
            WritePerson(owner, "Vlastnik", p);
            // Provisional: a verified pair gets the joint ownership's name in "Nazev" at the end.
            owner->SetString("Nazev", GetOSName(p, 2));
            owner->SetString("Adresa", GetOSAddress(p));
        } else {
            owner->SetString("Id Vlastnik 2", p.idOS);
            WritePerson(owner, "Vlastnik 2", p);
            owner->SetString("Adresa 2", GetOSAddress(p));
        }
        // Copied, because records ends with this round and the comparison needs both spouses'
        // results.
        joint[spouse] = records[ownership].Osoba;
    }
    // Identifiers are compared, not names: 77 and 77 pass, 77 and 78 fail, whatever the names say.
    if (joint[0].idOS != joint[1].idOS) {
        error = Text("Manželé s rodnými čísly ") + numbers[0] + Text(" a ") + numbers[1] +
                Text(" nejsou v KN evidováni ve společném jmění manželů.");
        return false;
    }
    owner->SetBool("IsValidated", true);
    owner->SetString("IdSJM", joint[0].idOS);
    owner->SetString("NazevSJM", joint[0].nazev);
    owner->SetString("Nazev", joint[0].nazev);
    return true;
}

} // namespace

bool ValidateVlastnik(TVXDataObject* owner, TVXString& error, bool showProgress) {
    if (!owner) return false;
    // 0 is a natural person, 1 a legal person, 2 a pair of spouses. Other values pass the checks,
    // skip the filter by kind and take the first record.
    const uint32_t type = owner->GetDword("TypVlastnictviCode");
    // For types 0 and 2 this item holds a birth number.
    const TVXString ico = owner->GetString("Vlastnik.ICO");
    if (Refused(error,
                {{ico.IsEmpty() && type == 0, "Osobu nelze ověřit, protože není zadáno rodné číslo."},
                 {ico.IsEmpty() && type == 1, "Osobu nelze ověřit, protože není zadáno IČO."},
                 {type == 2 && (ico.IsEmpty() || owner->GetString("Vlastnik 2.ICO").IsEmpty()),
                  "Při zadávání společného vlastnictví manželů musí být zadány rodná čísla obou manželů."}}))
        return false;
    // Declared before the module is fetched, so that a missing module also closes the window on
    // return.
    TProgress progress(showProgress);
    TFKatastr* katastr = Service(error);
    if (!katastr) return false;
    if (type == 2) return ValidateSpouses(owner, *katastr, error);

    std::vector<TKatastrOS> records;
    if (!katastr->NajdiOS(ico, static_cast<int32_t>(type), records, error)) return false;
    int32_t chosen = 0;
    if (type == 0 || type == 1) {
        const char* kind = type == 0 ? "OFO" : "OPO";
        const int32_t count = CountKind(records, kind);
        if (count == 0) {
            error =
                type == 0
                    ? Text("Osoba s rodným číslem ") + ico + Text(" není v KN evidována jako fyzická osoba.")
                    : Text("Subjekt s IČO ") + ico + Text(" není v KN evidován jako právnická osoba.");
            return false;
        }
        chosen = PickPerson(records, count, kind, false, type == 0 ? ico : TVXString(),
                            static_cast<int32_t>(type));
        if (chosen < 0) {
            error = Text(kOwnerCancelled);
            return false;
        }
    }
    const TKatastrOsoba& p = records[chosen].Osoba;
    owner->SetString("Id", p.idOS);
    WritePerson(owner, "Vlastnik", p);
    owner->SetString("Nazev", GetOSName(p, static_cast<int32_t>(type)));
    owner->SetString("Adresa", GetOSAddress(p));
    owner->SetBool("IsValidated", true);
    return true;
}

bool ValidateStavba(TVXDataObject* building, TVXString& error, bool showProgress) {
    if (!building) return false;
    const TVXString cp = building->GetString("CP");
    const uint32_t type = building->GetDword("TypStavbyCode");
    const uint32_t castObce = building->GetDword("CastObceCode");
    // For types 0 and 1 "CP" is required even when the building has several parts, whose look-ups
    // use the part names instead.
    if (Refused(error,
                {{cp.IsEmpty() && type == 0, "Stavbu nelze ověřit, protože není zadáno číslo popisné."},
                 {cp.IsEmpty() && type == 1, "Stavbu nelze ověřit, protože není zadáno číslo evidenční."},
                 {(type == 0 || type == 1) && castObce == kNone,
                  "Stavbu nelze ověřit, protože není zadána část obce."}}))
        return false;
    TProgress progress(showProgress);
    TFKatastr* katastr = Service(error);
    if (!katastr) return false;
    const TVXString castObceKod = Signed(castObce);
    const TVXString typStavbyKod = FindKatastrCode(TypStavbyCodes(), type).KodText;

    std::vector<TVXString> numbers;
    TVXList* parts = building->GetList("CastiBudovy");
    // One listed part counts as none: the search uses "CP". From two on, each part's name is
    // searched, and an entry that is not a record adds an empty number, so that it takes part too.
    if (parts && parts->Count() >= 2) {
        for (uint32_t i = 0; i < parts->Count(); ++i) {
            auto* part = dynamic_cast<TVXDataObject*>(parts->GetItem(static_cast<uint16_t>(i)));
            numbers.push_back(part ? TVXString(part->GetString(Utf8ToVX("Název").c_str())) : TVXString());
        }
    } else {
        numbers.push_back(cp);
    }

    // Every part must be found, and all in one building: a part that the cadastre does not know
    // fails the building with its look-up's text.
    TKatastrStavba found;
    TVXString referenceNumber, referenceBuilding, failure;
    bool anyFound = false, spread = false, failed = false;
    for (const TVXString& number : numbers) {
        std::vector<TKatastrStavba> records;
        // Each part starts from the caller's text, so one part's failure does not run into the
        // next one's message.
        TVXString partError = error;
        if (!katastr->NajdiStavbu(castObceKod, typStavbyKod, number, records, partError)) {
            GiveReason(partError, error, NajdiStavbuFailure(typStavbyKod, number));
            // The first failure gives the reason; the loop goes on because later parts may still
            // show that the building is spread.
            if (!failed) failure = partError;
            failed = true;
            continue;
        }
        // Several matches are not offered for choice; the first counts. After the loop, found is
        // the last hit, which can stand for all of them because each had to agree with the first.
        found = records.front();
        // The first hit sets the reference, whichever part it belongs to. With parts 10, 11 and 12
        // where 10 is unknown, 11 sets it and 12 is compared with 11.
        if (!anyFound) {
            referenceNumber = found.cisloDomovni;
            referenceBuilding = found.idStavby;
            anyFound = true;
        } else if (found.cisloDomovni != referenceNumber || found.idStavby != referenceBuilding) {
            spread = true;
        }
    }
    // Spread parts outrank a failed one and leave the record untouched.
    if (spread) {
        error =
            Text("Stavbu se nepodařilo ověřit protože zadané části budovy se nacházejí ve více budovách.");
        return false;
    }
    // Runs before the failure test, so the house number is taken over even when another part was
    // not found. A building searched by one number keeps the "CP" that was entered.
    if (numbers.size() >= 2 && anyFound) building->SetString("CP", referenceNumber);
    if (failed) {
        error = failure;
        return false;
    }
    building->SetString("Id", found.idStavby);
    building->SetString("IdLV", found.lvId);
    building->SetString("IdParcela", found.parcelaId);
    building->SetBool("IsValidated", true);
    WriteCode(building, "ZpusobVyuziti", "ZpusobVyuzitiCode", ZpusobVyuzitiStavbyCodes(), found.zpuVyKod);
    return true;
}

bool ValidatePozemek(TVXDataObject* parcel, TVXDataObject* sheet, TVXString& error, bool showProgress) {
    if (!parcel) return false;
    const TVXString kmen = parcel->GetString("PCKmen");
    // "PCPoddeleni" may be empty and is passed on as it is; only "PCKmen" is required.
    const TVXString poddeleni = parcel->GetString("PCPoddeleni");
    if (Refused(error, {{kmen.IsEmpty(), "Parcelu nelze ověřit, protože není zadáno parcelní číslo."}}))
        return false;
    TProgress progress(showProgress);
    TFKatastr* katastr = Service(error);
    if (!katastr) return false;
    // Without a sheet the area goes out as -1.
    const uint32_t ku = sheet ? sheet->GetDword(Utf8ToVX("Kód KU").c_str()) : kNone;
    std::vector<TKatastrParcela> records;
    const TVXString before = error;
    if (!katastr->NajdiParcelu(Signed(ku), kmen, poddeleni, records, error)) {
        GiveReason(error, before, NajdiParceluFailure(kmen, poddeleni));
        return false;
    }
    size_t chosen = 0;
    if (records.size() > 1) {
        IKatastrEval* eval = KatastrEval();
        const int32_t pick = eval ? eval->ChooseParcela(records) : -1;
        if (pick < 0 || static_cast<size_t>(pick) >= records.size()) {
            error = Text("Nebyla vybrána žádná parcela - výběr zrušen uživatelem.");
            return false;
        }
        chosen = static_cast<size_t>(pick);
    }
    const TKatastrParcela& r = records[chosen];
    parcel->SetString("Id", r.idParcely);
    // The cadastre gives 0 for an area it does not know or cannot read: the valuer's area stays.
    if (parcel->GetByte("KindOfPart") == 0 && r.vymera != 0)
        parcel->SetDword("Vymera", static_cast<uint32_t>(r.vymera));
    WriteCode(parcel, "TypParcely", "TypParcelyCode", TypParcelyCodes(), r.parcelaType);
    WriteCode(parcel, "PuvodParcely", "PuvodParcelyCode", PuvodParcelyCodes(), r.typZE);
    WriteCode(parcel, "DruhPozemku", "DruhPozemkuCode", DruhPozemkuCodes(), r.drupozKod);
    WriteCode(parcel, "ZpusobVyuziti", "ZpusobVyuzitiCode", ZpusobVyuzitiPozemkuCodes(), r.zpuvypaKod);
    WriteCode(parcel, "UrceniVymery", "UrceniVymeryCode", UrceniVymeryCodes(), r.zpUrVyKod);
    WriteCode(parcel, "Cislovani", "CislovaniCode", CislovaniCodes(), r.druhCislovaniPar);
    parcel->SetString("IdLV", r.lvId);
    // "StavbaIdx" goes with the former "IdStavba". The comparison must come before the next line
    // overwrites that item, else the two would be equal and a stale index would stay.
    if (parcel->GetString("IdStavba") != r.stavbaId) parcel->SetDword("StavbaIdx", kNone);
    parcel->SetString("IdStavba", r.stavbaId);
    parcel->SetBool("IsValidated", true);
    return true;
}

bool ValidateJednotka(TVXDataObject* unit, TVXString& error, bool showProgress) {
    if (!unit) return false;
    const TVXString stavba = unit->GetString("IdStavba");
    const TVXString cisloStavby = unit->GetString("CisloStavby");
    const TVXString cisloJednotky = unit->GetString("CisloJednotky");
    if (Refused(error,
                {{stavba.IsEmpty(),
                  "Jednotku nelze ověřit, protože není zadána nebo ověřená budova ve které se nachází."},
                 {cisloStavby.IsEmpty(), "Jednotku nelze ověřit, protože není zadána číslo popisné."},
                 {cisloJednotky.IsEmpty(), "Jednotku nelze ověřit, protože není zadána číslo jednotky."}}))
        return false;
    TProgress progress(showProgress);
    TFKatastr* katastr = Service(error);
    if (!katastr) return false;
    std::vector<TKatastrJednotka> records;
    const TVXString before = error;
    if (!katastr->NajdiJednotku(stavba, cisloStavby, cisloJednotky, records, error)) {
        GiveReason(error, before, NajdiJednotkuFailure(cisloStavby, cisloJednotky));
        return false;
    }
    // The first record is taken without a question, unlike for parcels.
    const TKatastrJednotka& r = records.front();
    unit->SetString("Id", r.idJednotky);
    unit->SetString("IdLV", r.lvId);
    // stavba was read before the look-up, so this test does not depend on the order of the writes;
    // a changed building drops the index.
    if (stavba != r.stavbaId) unit->SetDword("StavbaIdx", kNone);
    unit->SetString("IdStavba", r.stavbaId);
    WriteCode(unit, "TypJednotky", "TypJednotkyCode", TypJednotkyCodes(), r.typJedKod);
    WriteCode(unit, "ZpusobVyuziti", "ZpusobVyuzitiCode", ZpusobVyuzitiJednotkyCodes(), r.zpuVyKod);
    unit->SetBool("IsValidated", true);
    return true;
}
