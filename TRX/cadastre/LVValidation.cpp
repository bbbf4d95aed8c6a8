/*
 * Checks the ownership sheets of an appraisal, gathers the problems as texts and ties parcels,
 * buildings and units together. ValidateAllLV drives it: it counts the items for the progress
 * display, has ValidateLV check each sheet not yet validated, looks for duplicates, and only then
 * sets the links. One counter runs through the sheets, and one set of reported keys keeps a
 * repeated duplicate to a single line. The links rest on the items' "IsValidated" flags and
 * cadastre identifiers, so they must follow the checks. A problem does not stop the run; later
 * steps still add theirs.
 */
#include "LVValidation.h"

#include "Catalogue.h"
#include "KatastrEval.h"
#include "LVFinders.h"
#include "LVItemValidation.h"
#include "Method.h"
#include "Object.h"
#include "OwnershipRecords.h"
#include "Review.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <map>
#include <set>
#include <string>

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
// Slightly above 1 so that rounding in sums such as 1/3 + 1/3 + 1/3 is not reported, while 1/2 +
// 1/2 + 1/1000 = 1.001 is.
constexpr double kShareLimit = 1.0001;

// A duplicate key: short names to texts, numbers in unsigned decimal.
using TKey = std::map<std::string, std::string>;
using TKeys = std::set<TKey>;

std::string Bytes(const TVXString& text) {
    // A null text pointer becomes "", because std::string must not be built from null.
    return std::string(text.c_str() ? text.c_str() : "", text.Length());
}

std::string Number(uint32_t value) {
    return std::to_string(value);
}

const char* Nazev() {
    // Static, because the returned pointer leads into this string and has to outlive the call.
    static const TVXString name = Utf8ToVX("Název");
    return name.c_str();
}

std::vector<TVXDataObject*> Items(TVXDataObject* record, const char* list) {
    std::vector<TVXDataObject*> out;
    TVXList* items = record ? record->GetList(list) : nullptr;
    for (uint32_t i = 0; items && i < items->Count(); ++i)
        if (auto* item = dynamic_cast<TVXDataObject*>(items->GetItem(static_cast<uint16_t>(i))))
            out.push_back(item);
    return out;
}

// reviewData is used without a test and must not be null.
std::vector<TVXDataObject*> TakingPart(TVXDataObject* reviewData) {
    std::vector<TVXDataObject*> sheets = Items(reviewData, "Listy vlastnictvi");
    if (reviewData->GetByte("Multi LV") == 0 && sheets.size() > 1) sheets.resize(1);
    return sheets;
}

uint8_t Kind(TVXReview* review) {
    return GetPropertyCategory(review, review->ReviewData.GetWord("Typ nemovitosti"));
}

bool IsUnitKind(uint8_t kind) {
    return kind == 4 || kind == 5;
}

constexpr uint8_t kFarmLand = 8;

// A share counts when its denominator is given.
void AddShare(double& sum, TVXDataObject* item, const char* numerator, const char* denominator) {
    const uint32_t d = item->GetDword(denominator);
    if (d != 0) sum += static_cast<double>(item->GetDword(numerator)) / static_cast<double>(d);
}

// Keeps the cadastre's sheet identifier of the verified items: the first one given, and whether a
// later one differs.
struct TReference {
    TVXString id;
    bool several = false;
    void Take(TVXDataObject* item) {
        const TVXString lv = item->GetString("IdLV");
        // An item without an identifier neither sets nor contradicts the reference.
        if (lv.IsEmpty()) return;
        if (id.IsEmpty())
            id = lv;
        else if (lv != id)
            several = true;
    }
};

// Reports a repeated key once per run.
bool Repeated(TKeys& seen, TKeys& reported, const TKey& key) {
    // The first sight of a key gives false, the second true, and the third false again because the
    // key is already in reported. One reported set can serve owners, parcels and units, since
    // their keys are made of different field names and so cannot meet.
    if (seen.insert(key).second) return false;
    return reported.insert(key).second;
}

} // namespace

// Checks one sheet and gives false when anything was reported. counter is the number of the next
// item and goes on into the next sheet. prefix puts the sheet's name before each text; unitMode
// adds the units and keeps separate identifiers for buildings, parcels and units.
bool ValidateLV(TVXReview* review, TVXDataObject* sheet, int32_t& counter, std::vector<TVXString>& problems,
                bool prefix, bool unitMode) {
    if (!review || !sheet) return false;
    IKatastrEval* eval = KatastrEval();
    const auto setItem = [&](int32_t n) {
        // There may be no evaluation object; the checks then run without showing progress.
        if (eval) eval->SetItem(n);
    };
    bool ok = true;
    const TVXString prefixText = prefix ? TVXString(sheet->GetString(Nazev())) + ": " : TVXString();
    const auto fail = [&](const TVXString& text) {
        problems.push_back(prefixText + text);
        ok = false;
    };
    TReference reference;
    bool severalSheets = false;
    const uint8_t kind = Kind(review);

    double owners = 0;
    for (TVXDataObject* owner : Items(sheet, "Vlastnici")) {
        // Comes before the test for manual entry, so owners entered by hand count in the sum of
        // shares although they are not verified.
        AddShare(owners, owner, "Podil 1", "Podil 2");
        setItem(counter);
        if (owner->GetBool("IsManual")) continue;
        TVXString error;
        if (!owner->GetBool("IsValidated") && !ValidateVlastnik(owner, error, false)) fail(error);
        ++counter;
    }

    // Buildings and parcels alike: verified when not yet, then their sheet identifier compared.
    const auto verifyList = [&](const char* list, auto verify) {
        for (TVXDataObject* item : Items(sheet, list)) {
            setItem(counter);
            if (item->GetBool("IsManual")) continue;
            TVXString error;
            if (!item->GetBool("IsValidated") && !verify(item, error)) fail(error);
            // The flag is read again because the verification just above may have changed it; only
            // verified items may decide the sheet's identifier.
            if (item->GetBool("IsValidated")) reference.Take(item);
            ++counter;
        }
    };
    verifyList("Stavby", [](TVXDataObject* b, TVXString& e) { return ValidateStavba(b, e, false); });

    // Closes one group of items: stores its identifier on the sheet and starts afresh, so that
    // buildings and parcels with differing identifiers do not count as a conflict. A conflict
    // within the group is carried over in severalSheets before the reset.
    const auto endReference = [&](const char* item) {
        severalSheets = severalSheets || reference.several;
        sheet->SetString(item, reference.id);
        reference = TReference();
    };
    if (unitMode) endReference("IdLVStavba");

    // For farm land the parcels are the plots in the first method of the farm land objects, not
    // the sheet's own "Pozemky".
    if (kind == kFarmLand) {
        TVXList* objects = review->GetObjects("Objects");
        for (uint32_t o = 0; objects && o < objects->Count(); ++o) {
            auto* object = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(o)));
            if (!object || !object->Section || !IsFarmLandGridKey(object->Section->GridKey) ||
                object->MethodCount() == 0)
                continue;
            TVXMethod* first = object->GetMethod(0);
            for (TVXDataObject* plot : Items(&first->Input, "Pozemky")) {
                if (plot->GetByte("KindOfPart") == 2) continue;
                setItem(counter);
                // Steps on before the sheet is compared, so plots of other sheets count too;
                // ValidateAllLV likewise adds the farm land count once for each sheet.
                ++counter;
                if (plot->GetDword("IdxLV") != sheet->GetDword("Id") || plot->GetBool("IsManual") ||
                    plot->GetBool("IsValidated"))
                    continue;
                TVXString error;
                if (!ValidatePozemek(plot, sheet, error, false)) {
                    fail(error);
                    continue;
                }
                // The other methods see the verified plot; a method whose input is of another kind
                // keeps its own.
                for (uint32_t m = 1; m < object->MethodCount(); ++m) {
                    TVXMethod* other = object->GetMethod(m);
                    if (other && other->Input.GetDataClass() == first->Input.GetDataClass())
                        other->Input.Assign(&first->Input);
                }
            }
        }
    } else {
        verifyList("Pozemky",
                   [sheet](TVXDataObject* p, TVXString& e) { return ValidatePozemek(p, sheet, e, false); });
    }

    double common = 0, land = 0;
    if (unitMode) {
        endReference("IdLVPozemek");
        // Taken from all sheets, including those that do not take part, so a unit can find its
        // building on any of them.
        const std::vector<TVXDataObject*> buildings = [&] {
            std::vector<TVXDataObject*> all;
            for (TVXDataObject* s : Items(&review->ReviewData, "Listy vlastnictvi"))
                for (TVXDataObject* b : Items(s, "Stavby"))
                    all.push_back(b);
            return all;
        }();
        for (TVXDataObject* unit : Items(sheet, "Jednotky")) {
            AddShare(common, unit, "SPodil 1", "SPodil 2");
            // With this flag the land share repeats the share in the common parts, for example 1/8
            // and 1/8. It is copied before the land sum below reads it, and also for units entered
            // by hand.
            if (unit->GetBool("SPodil dtto")) {
                unit->SetDword("SPodil P1", unit->GetDword("SPodil 1"));
                unit->SetDword("SPodil P2", unit->GetDword("SPodil 2"));
            }
            AddShare(land, unit, "SPodil P1", "SPodil P2");
            setItem(counter);
            if (unit->GetBool("IsManual")) continue;
            if (!unit->GetBool("IsValidated")) {
                // Turns the unit's link by number into the building's cadastre identifier before
                // ValidateJednotka gets the unit. A building that is not verified lends no
                // identifier.
                for (TVXDataObject* b : buildings)
                    if (b->GetBool("IsValidated") && b->GetDword("Index") == unit->GetDword("StavbaIdx"))
                        unit->SetString("IdStavba", b->GetString("Id"));
                TVXString error;
                if (!ValidateJednotka(unit, error, false)) fail(error);
            }
            if (unit->GetBool("IsValidated")) reference.Take(unit);
            ++counter;
        }
    }

    // Takes in the last open group: the units in unitMode, otherwise buildings and parcels
    // together.
    severalSheets = severalSheets || reference.several;
    if (severalSheets)
        fail(Utf8ToVX("Nemovitosti zadané na tomto LV jsou v katastru nemovitostí evidované na více LV."));
    if (owners > kShareLimit) fail(Utf8ToVX("Součet vlastnických podílů je větší než 1/1."));
    if (common > kShareLimit)
        fail(Utf8ToVX(
            "Součet spoluvlastnických podílů jednotek na společných částech a příslušenství je větší "
            "než 1/1."));
    if (land > kShareLimit)
        fail(Utf8ToVX("Součet spoluvlastnických podílů jednotek na pozemku je větší než 1/1."));
    // Stored whether or not the sheet passed. In unitMode this is the units' identifier, since the
    // two earlier groups have been stored and reset.
    sheet->SetString("IdKN", reference.id);
    return ok;
}

bool ValidateAllLV(TVXReview* review, std::vector<TVXString>& problems) {
    if (!review) return false;
    TVXDataObject* reviewData = &review->ReviewData;
    // Owner duplicates are kept apart from result: they make the method return false but do not
    // clear the appraisal's "IsValidated".
    bool result = true, ownerDuplicate = false;
    const uint8_t kind = Kind(review);
    const bool unitAppraisal = IsUnitKind(kind);
    const bool farmLand = kind == kFarmLand;
    const std::vector<TVXDataObject*> sheets = TakingPart(reviewData);
    const auto add = [&](const char* utf8) { problems.push_back(Utf8ToVX(utf8)); };
    // Shared by all the duplicate checks of this run; a new call starts empty and reports again.
    TKeys reported;

    int32_t total = 0;
    bool sheetNumbersReported = false;
    for (TVXDataObject* sheet : sheets) {
        total += static_cast<int32_t>(Items(sheet, "Vlastnici").size() + Items(sheet, "Stavby").size() +
                                      Items(sheet, "Jednotky").size());
        total +=
            farmLand ? CountFarmLandParcels(review) : static_cast<int32_t>(Items(sheet, "Pozemky").size());
        // One line is enough however many sheets share a name, so the comparison stops after the
        // first pair found.
        if (!sheetNumbersReported) {
            for (TVXDataObject* other : sheets)
                if (other != sheet && TVXString(other->GetString(Nazev())) == sheet->GetString(Nazev())) {
                    add("Duplicitní výskyt čísel listu vlastnictví");
                    result = false;
                    sheetNumbersReported = true;
                    break;
                }
        }
        // New for each sheet, because the same owner on two sheets is no duplicate.
        TKeys owners;
        for (TVXDataObject* owner : Items(sheet, "Vlastnici")) {
            const std::string typ = Number(owner->GetDword("TypVlastnictviCode"));
            const auto check = [&](const char* ico) {
                if (Repeated(owners, reported, {{"ico", Bytes(owner->GetString(ico))}, {"typ", typ}})) {
                    add("Duplicitní výskyt vlastníků podle RČ/IČO a typu osoby");
                    ownerDuplicate = true;
                }
            };
            check("Vlastnik.ICO");
            // Type code 2 carries a second person. Both go under the same key name, so someone who
            // is first in one record and second in another of the same type is found.
            if (owner->GetDword("TypVlastnictviCode") == 2) check("Vlastnik 2.ICO");
        }
    }

    // The total has to be known before ValidateLV reports its first item.
    if (IKatastrEval* eval = KatastrEval()) eval->Start(total);

    int32_t counter = 1;
    for (TVXDataObject* sheet : sheets) {
        // A sheet that passed earlier is not checked again; its flag must be cleared for a change
        // in it to be noticed here. The duplicate checks and links below still cover it.
        if (sheet->GetBool("IsValidated")) continue;
        const bool ok = ValidateLV(review, sheet, counter, problems, true,
                                   reviewData->GetByte("Multi LV") == 0 ? unitAppraisal : false);
        sheet->SetBool("IsValidated", ok);
        if (!ok) result = false;
    }

    // Declared outside the loop, unlike the owners, so that a repeat on another sheet is found as
    // well.
    TKeys buildings, parcels, units;
    for (TVXDataObject* sheet : sheets) {
        for (TVXDataObject* b : Items(sheet, "Stavby")) {
            if (b->GetByte("IsPomocnaIdent") == 0 || TVXString(b->GetString("CP")).IsEmpty()) continue;
            const TKey key = {{"CastObceCode", Number(b->GetDword("CastObceCode"))},
                              {"TypStavbyCode", Number(b->GetDword("TypStavbyCode"))},
                              {"CP", Bytes(b->GetString("CP"))}};
            // The first building with a key has its identifier counted over the appraisal; a later
            // one with the same key is a duplicate and goes to the other branch.
            if (buildings.insert(key).second) {
                const TVXString id = b->GetString("Id");
                TVXString message;
                // One line for an identifier however many buildings carry it.
                if (!id.IsEmpty() && CountLVItemsById(reviewData, id, message) != 1 &&
                    reported.insert({{"Id", Bytes(id)}}).second) {
                    problems.push_back(message);
                    result = false;
                }
            } else if (reported.insert(key).second) {
                add("Duplicitní výskyt budov");
                result = false;
            }
        }
        if (!farmLand) {
            const uint32_t sheetKu = sheet->GetDword(Utf8ToVX("Kód KU").c_str());
            for (TVXDataObject* p : Items(sheet, "Pozemky")) {
                // Parcels of equal number in different cadastral areas are different parcels.
                const uint32_t ownKu = p->GetDword(Utf8ToVX("Kód KU").c_str());
                // A parcel without its own area code takes the sheet's, so it can match a parcel
                // that states the same code itself.
                TKey key = {{"ku", Number(ownKu != kNone ? ownKu : sheetKu)},
                            {"typ", Number(p->GetDword("TypParcelyCode"))},
                            {"cislovani", Number(p->GetDword("CislovaniCode"))},
                            {"kmen", Bytes(p->GetString("PCKmen"))},
                            {"PCPoddeleni", Bytes(p->GetString("PCPoddeleni"))}};
                // For this type the number alone does not tell parcels apart, so two of them are
                // duplicates only when "PCDil", "Vymera" and "Původ" agree too.
                if (p->GetDword("TypParcelyCode") == 1) {
                    key["PCDil"] = Bytes(p->GetString("PCDil"));
                    key["Vymera"] = Number(p->GetDword("Vymera"));
                    key["PuvodniKU"] = Number(p->GetDword(Utf8ToVX("Původ").c_str()));
                }
                if (Repeated(parcels, reported, key)) {
                    add("Duplicitní výskyt parcel");
                    result = false;
                }
            }
        }
        if (unitAppraisal) {
            for (TVXDataObject* u : Items(sheet, "Jednotky")) {
                const TKey key = {{"CastObceCode", Number(u->GetDword("CastObceCode"))},
                                  {"TypStavbyCode", Number(u->GetDword("TypStavbyCode"))},
                                  {"CP", Bytes(u->GetString("CP"))},
                                  {"cisloVchodu", Bytes(u->GetString("CisloStavby"))},
                                  {"CisloJednotky", Bytes(u->GetString("CisloJednotky"))}};
                if (Repeated(units, reported, key)) {
                    add("Duplicitní výskyt jednotek");
                    result = false;
                }
            }
        }
    }

    // Links are written on both sides, "StavbaIdx" on the parcel and the parcel's number with the
    // building, and have to be changed together.
    for (TVXDataObject* sheet : sheets)
        for (TVXDataObject* p : Items(sheet, "Pozemky")) {
            if (!p->GetBool("IsValidated")) continue;
            const uint32_t parcel = p->GetDword("Index");
            TVXString message;
            if (TVXDataObject* b = FindLVStavbaById(reviewData, p->GetString("IdStavba"), message)) {
                p->SetDword("StavbaIdx", b->GetDword("Index"));
                LinkParcelToBuilding(reviewData, b->GetDword("Index"), parcel);
                continue;
            }
            // No building carries the parcel's identifier, so any link left from before is looked
            // up; -1 means there is none to undo.
            const int32_t linked = FindBuildingOfParcel(reviewData, parcel);
            if (linked == -1) continue;
            TVXDataObject* b = FindLVStavbaByIndex(reviewData, static_cast<uint32_t>(linked), message);
            // A building entered by hand is not known to the cadastre: its link stays.
            if (!b || !b->GetBool("IsManual")) {
                p->SetDword("StavbaIdx", kNone);
                RemoveParcelLinks(reviewData, parcel);
            }
        }

    if (!farmLand) {
        // The same link from the other side: a building may name its parcel where the parcel names
        // no building. It follows the parcel pass, which could otherwise remove a link set here.
        for (TVXDataObject* sheet : sheets)
            for (TVXDataObject* b : Items(sheet, "Stavby")) {
                if (!b->GetBool("IsValidated")) continue;
                TVXString message;
                if (TVXDataObject* p = FindLVPozemekById(reviewData, b->GetString("IdParcela"), message)) {
                    p->SetDword("StavbaIdx", b->GetDword("Index"));
                    LinkParcelToBuilding(reviewData, b->GetDword("Index"), p->GetDword("Index"));
                }
            }
        // Waits for both passes, since either of them may supply the parcel. Buildings that are
        // not verified are tested too.
        for (TVXDataObject* sheet : sheets)
            for (TVXDataObject* b : Items(sheet, "Stavby"))
                if (FindParcelOfBuilding(reviewData, b->GetDword("Index")) == -1) {
                    add("Na záložce Identifikace nemovitosti chybí vyplněn pozemek na kterém se nachází "
                        "stavba");
                    result = false;
                }
    }

    if (unitAppraisal) {
        bool anyUnit = false;
        for (TVXDataObject* sheet : sheets)
            for (TVXDataObject* u : Items(sheet, "Jednotky")) {
                TVXString message;
                if (u->GetBool("IsValidated")) {
                    anyUnit = true;
                    if (TVXDataObject* b = FindLVStavbaById(reviewData, u->GetString("IdStavba"), message)) {
                        u->SetDword("StavbaIdx", b->GetDword("Index"));
                    } else {
                        u->SetDword("StavbaIdx", kNone);
                        problems.push_back(message);
                        result = false;
                    }
                } else if (u->GetBool("IsManual")) {
                    anyUnit = true;
                    if (!FindLVStavbaByIndex(reviewData, u->GetDword("StavbaIdx"), message)) {
                        problems.push_back(message);
                        result = false;
                    }
                }
            }
        if (!anyUnit) {
            add("Musí být správně vyplněna alespoň jedna jednotka");
            result = false;
        }
    }

    // Stored after the last check, because each of the steps above may still turn result to false.
    reviewData->SetBool("IsValidated", result);
    return result && !ownerDuplicate;
}
