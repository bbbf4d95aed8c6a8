/*
 * Turns a review into one SPZ document and, for property types 6 and 106, one further document for
 * each unit of the overview. FillSPZExtraRecord gathers expert, address, plots, building and unit
 * sums into the shared summary record, and the writers then read that record. Filling also sets
 * the shared overview and item names, which SPZUnits and the price sums use, so it has to run
 * before units are listed. Files are first written under a temporary name and then renamed to
 * their target. The summary record and the names are shared state, so exports have to run one
 * after another.
 */
#include "SPZExport.h"

#include "PropertyTypes.h"
#include "Catalogue.h"
#include "EstimateData.h"
#include "Method.h"
#include "Object.h"
#include "Options.h"
#include "OwnershipRecords.h"
#include "Review.h"
#include "SPZContent.h"
#include "SPZFormat.h"
#include "SharedRecords.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXPath.h"
#include "VXStream.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

bool OneOf(uint16_t t, std::initializer_list<uint16_t> codes) {
    for (uint16_t c : codes)
        if (c == t) return true;
    return false;
}

// Null stands for a null list, an index past the end and an item that is not a TVXDataObject, so
// callers test one result for all three.
TVXDataObject* Entry(TVXList* list, uint32_t i) {
    return list && i < list->Count() ? dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i)))
                                     : nullptr;
}

// A null list counts as empty, which lets the loops below run over a missing list without a test
// of their own.
uint32_t Count(TVXList* list) {
    return list ? list->Count() : 0;
}

// Only the exact text "Hl.m. Praha" is replaced; every other name passes through unchanged.
TVXString Prague(const TVXString& text) {
    return text == "Hl.m. Praha" ? "HLAVNÍ MĚSTO PRAHA"_vx : text;
}

// Without a user the expert items stay as InitSPZExtra left them, that is not given.
void CopyExpert(TVXDataObject& x, TVXDataObject* user) {
    if (!user) return;
    const std::pair<const char*, const char*> items[] = {{"TITUL_PRED", "Znalec.Titul pred"},
                                                         {"JMENO", "Znalec.Jmeno"},
                                                         {"PRIJMENI", "Znalec.Prijmeni"},
                                                         {"SPOLECNOST", "Znalec.Spolecnost"},
                                                         {"ULICE", "Znalec.Ulice"},
                                                         {"MESTO", "Znalec.Mesto"},
                                                         {"PSC", "Znalec.PSC"},
                                                         {"MESTO_V_6P", "Město v 6 pádě"},
                                                         {"OS_CISLO", "Os cislo"},
                                                         {"IC", "IC"},
                                                         {"DIC", "DIC"},
                                                         {"TELEFON", "Telefon"},
                                                         {"FAX", "Fax"},
                                                         {"EMAIL", "e-mail"}};
    // Some source names hold non-ASCII letters, so each goes through Utf8ToVX before the lookup.
    // The converted temporary lives until the end of the statement, which keeps its c_str() valid
    // during GetString.
    for (const auto& [to, from] : items)
        x.SetString(to, user->GetString(Utf8ToVX(from).c_str()));
}

// Splits the parcels of the land method into built-up and other ones and joins the names of the
// other buildings. With a null land the three items are still written, as empty texts rather than
// not given.
void CopyPlots(TVXDataObject& x, TVXMethod* land) {
    TVXString plots, builtUp, buildings;
    if (land) {
        TVXList* list = land->Input.GetList("Pozemky");
        for (uint32_t i = 0; i < Count(list); ++i) {
            TVXDataObject* e = Entry(list, i);
            if (!e) continue;
            const TVXString number = e->GetString("Parcelní číslo.PC"_vx.c_str());
            // Skipped before the separator is added, so an unnumbered parcel leaves no stray
            // comma.
            if (number.IsEmpty()) continue;
            // The reference picks the text that both the separator and the number go to. Parcels
            // 12 (built up), 13 and 14 give ZASTAVENO "12" and PARCELY "13, 14".
            TVXString& into = e->GetBool("Zastavěno"_vx.c_str()) ? builtUp : plots;
            if (!into.IsEmpty()) into += ", ";
            into += number;
        }
        TVXList* others = land->Input.GetList("Ostatni stavby");
        for (uint32_t i = 0; i < Count(others); ++i) {
            TVXDataObject* e = Entry(others, i);
            if (!e) continue;
            const TVXString text = e->GetString("Nazev") + ", " + e->GetString("PC");
            // The bank's field holds 61 characters: a longer entry is left out, a later one may fit.
            if (buildings.Length() + text.Length() >= 62) continue;
            if (!buildings.IsEmpty()) buildings += "; ";
            buildings += text;
        }
    }
    x.SetString("STAVBY", buildings);
    x.SetString("PARCELY", plots);
    x.SetString("ZASTAVENO", builtUp);
}

// "PCKmen" and "/PCPoddeleni" of every farm parcel; farm land names no built-up plots nor buildings.
void CopyFarmPlots(TVXDataObject& x, TVXReview& review) {
    TVXString plots;
    for (TVXDataObject* e : FarmLandParcelEntries(review)) {
        if (!plots.IsEmpty()) plots += ", ";
        plots += e->GetString("PCKmen");
        const TVXString part = e->GetString("PCPoddeleni");
        if (!part.IsEmpty()) plots += TVXString("/") + part;
    }
    x.SetString("STAVBY", TVXString());
    x.SetString("PARCELY", plots);
    x.SetString("ZASTAVENO", TVXString());
}

// Sums of one overview list into the summary's items of the prefix.
struct TSums {
    double plocha = 0, balkon = 0, sklep = 0, zahrada = 0, upravena = 0, price = 0;
    void Add(TVXDataObject& e) {
        // A not-given area makes its sum not given.
        plocha += e.GetDouble("Plocha");
        balkon += e.GetDouble("Plocha balkon");
        sklep += e.GetDouble("Plocha sklep");
        zahrada += e.GetDouble("Plocha zahrada");
        upravena += e.GetDouble("Upravena plocha");
        AddPrice(e);
    }
    // Unlike an area, a price that is not given counts as nothing: 1,000,000, not given and
    // 500,000 sum to 1,500,000. The item read is the one SPZPriceItemName holds at the time of the
    // call, so SetUnitNames must come first.
    void AddPrice(TVXDataObject& e) {
        const double p = e.GetDouble(SPZPriceItemName().c_str());
        if (!std::isnan(p)) price += p;
    }
};

// A sum stands for many units, so house, number and type are written as empty texts. TSums keeps
// no terrace or garage area, hence the two fixed zeros.
void PutSums(TVXDataObject& x, const std::string& p, const TSums& s) {
    for (const char* k : {"DUM", "CISLO", "TYP"})
        x.SetString((p + k).c_str(), TVXString());
    x.SetDouble((p + "PP").c_str(), s.plocha);
    x.SetDouble((p + "BALKON").c_str(), s.balkon);
    x.SetDouble((p + "TERASA").c_str(), 0);
    x.SetDouble((p + "SKLAD").c_str(), s.sklep);
    x.SetDouble((p + "GARAZ").c_str(), 0);
    x.SetDouble((p + "ZAHRADA").c_str(), s.zahrada);
    x.SetDouble((p + "PPCELKEM").c_str(), s.upravena);
    x.SetDouble((p + "OC").c_str(), s.price);
}

// The flat or non-residential unit valued by the cost method.
void CopyUnitOfObject(TVXDataObject& x, TVXDataObject& review, TVXMethod* obj, const std::string& p,
                      bool flat) {
    if (!obj) return;
    TVXDataObject& in = obj->Input;
    TVXDataObject& out = obj->Result;
    x.SetString((p + "DUM").c_str(), in.GetString(flat ? "CpCj" : "Podlazi txt"));
    x.SetString((p + "CISLO").c_str(), in.GetString(flat ? "Podlazi txt" : "CpCj"));
    // Code 99 means a type outside the list: "jiný" is written and the text in "Typ txt" is not
    // used.
    x.SetString((p + "TYP").c_str(), in.GetByte("SelTyp txt") == 99 ? "jiný"_vx : in.GetString("Typ txt"));
    const std::pair<const char*, const char*> areas[] = {
        {"PP", "PPB"},    {"BALKON", "PPL"},  {"TERASA", "PPT"},  {"SKLAD", "PPS"},
        {"GARAZ", "PPG"}, {"ZAHRADA", "PPZ"}, {"PPCELKEM", "PPC"}};
    for (const auto& [to, from] : areas)
        x.SetDouble((p + to).c_str(), out.GetDouble(from));
    // The price comes from the review record, while the areas above come from the result of the
    // object's method.
    x.SetDouble((p + "OC").c_str(), review.GetDouble("Obvykla cena SS"));
}

// Sets the three shared names that the unit sums, SPZUnits and the writers rely on. Any state
// other than 0 to 2 keeps the current names, which after ResetSPZNames in FillSPZExtraRecord are
// the same as those of state 1.
void SetUnitNames(uint32_t state) {
    switch (state) {
    case 0:
        SPZOverviewName() = "Přehled jednotek"_vx;
        SPZPriceItemName() = "OCS";
        SPZCostItemName() = "VHS";
        break;
    case 1:
        SPZOverviewName() = "Přehled jednotek"_vx;
        SPZPriceItemName() = "OCB";
        SPZCostItemName() = "VHB";
        break;
    case 2:
        SPZOverviewName() = "Přehled jednotek BS"_vx;
        SPZPriceItemName() = "OCS";
        SPZCostItemName() = "VHS";
        break;
    default:
        break;
    }
}

// Counts the floors, then fills the summary of a house, a flat, a non-residential space or a whole
// apartment house, depending on the property type. A type in none of the four groups gets only the
// counts at the end.
void CopyBuildingsAndUnits(TVXReview& review, TVXDataObject& x, TVXMethod* land) {
    TVXDataObject& r = review.ReviewData;
    const uint16_t t = r.GetWord("Typ nemovitosti");
    TVXMethod* obj = GetFirstMethodOfGroup(review, "Objects", "SG_OBJEKTY");
    uint16_t under = 0, above = 0;
    if (obj) {
        TVXList* floors = obj->Input.GetList("Podlazi");
        for (uint32_t i = 0; i < Count(floors); ++i)
            if (TVXDataObject* f = Entry(floors, i)) {
                // Kind 0 counts as above ground and kind 2 as underground; a floor of any other
                // kind enters neither count.
                const uint8_t kind = f->GetByte("Typ");
                if (kind == 0) ++above;
                if (kind == 2) ++under;
            }
    }
    x.SetWord("POCET_PP", under);
    x.SetWord("POCET_NP", above);

    uint32_t flats = 0, spaces = 0;
    if (OneOf(t, {0, 100, 1, 101, 2, 102})) {
        if (obj) {
            TVXDataObject& in = obj->Input;
            x.SetString("SOUHRN_DUM_TYP", in.GetByte("AdditionalBUZ.SelTyp domku") == 99
                                              ? "jiný"_vx
                                              : in.GetString("AdditionalBUZ.Typ domku"));
            x.SetDouble("SOUHRN_DUM_PP", in.GetDouble("AdditionalBUZ.PP obytna"));
            x.SetWord("SOUHRN_DUM_GARAZ", static_cast<uint16_t>(in.GetDword("AdditionalBUZ.Garaz") & 0xFFFF));
            x.SetDouble("SOUHRN_DUM_OP", in.GetDouble("AdditionalBUZ.Obestaveny prostor"));
            x.SetDouble("SOUHRN_DUM_ZP", in.GetDouble("AdditionalBUZ.Zastavena plocha"));
            // Without the flag "Rozpocet" stays not given, which differs from a budget of 0.
            if (in.GetBool("AdditionalBUZ.IsRozpocet"))
                x.SetDouble("Rozpocet", in.GetDouble("AdditionalBUZ.Rozpocet"));
        }
        if (land) x.SetDouble("SOUHRN_DUM_ZAHRADA", land->Input.GetDouble("Plocha celkem"));
    } else if (OneOf(t, {3, 103, 31, 1031})) {
        flats = 1;
        CopyUnitOfObject(x, r, obj, "SOUHRN_BYT_", true);
    } else if (OneOf(t, {4, 104})) {
        spaces = 1;
        CopyUnitOfObject(x, r, obj, "SOUHRN_NEBYT_", false);
    } else if (OneOf(t, {6, 106})) {
        // Must precede the lookup of the overview and the sums, since both go through the names
        // set here.
        SetUnitNames(r.GetDword("Typ stavby"));
        TVXDataObject* o = r.GetDataObject(SPZOverviewName().c_str());
        TVXList* byty = o ? o->GetList("Byty") : nullptr;
        TVXList* nebyty = o ? o->GetList("Nebyty") : nullptr;
        TVXList* garaze = o ? o->GetList("Garaze") : nullptr;
        TSums f, n;
        for (uint32_t i = 0; i < Count(byty); ++i)
            if (TVXDataObject* e = Entry(byty, i)) f.Add(*e);
        for (uint32_t i = 0; i < Count(nebyty); ++i)
            if (TVXDataObject* e = Entry(nebyty, i)) n.Add(*e);
        for (uint32_t i = 0; i < Count(garaze); ++i)
            if (TVXDataObject* e = Entry(garaze, i)) {
                // Garages are added to the non-residential sums by floor area and price only.
                // Spaces of 40 and a garage of 18 give SOUHRN_NEBYT_PP 58.
                n.plocha += e->GetDouble("Plocha");
                n.AddPrice(*e);
            }
        PutSums(x, "SOUHRN_BYT_", f);
        PutSums(x, "SOUHRN_NEBYT_", n);
        flats = Count(byty);
        spaces = Count(nebyty) + Count(garaze);
    }
    x.SetWord("POCET_BJ", static_cast<uint16_t>(std::max<uint32_t>(flats, 5)));
    x.SetWord("POCET_NBJ", static_cast<uint16_t>(std::max<uint32_t>(spaces, 5)));
    x.SetWord("POCET_STRAN", 0);
}

// A name beside the target that no other file has.
TVXString BesideName(const TVXString& path) {
    // Tries 0, 1, 2 and so on until a name is free: "dum.spz" gives "dum.spz.0.tmp", or
    // "dum.spz.1.tmp" when the first exists. Staying in the target's directory lets the later
    // rename work within one file system.
    for (int i = 0;; ++i) {
        TVXString candidate = path;
        candidate.PrintF(candidate.Length(), ".%d.tmp", i);
        if (!FileExist(candidate)) return candidate;
    }
}

} // namespace

// Returned by reference so that the program can install its dialog. Until then the hook is empty,
// and ChooseSPZFileName treats that like a cancelled dialog.
TSPZSaveDialog& SPZSaveDialogHook() {
    static TSPZSaveDialog hook;
    return hook;
}

// Clears the shared record first, because it still holds the values of the previous export. The
// names are reset before CopyBuildingsAndUnits, which may then change them for this review. A null
// reportData leaves the region, district, municipality and cadastral items not given.
void FillSPZExtraRecord(TVXReview& review, TVXDataObject* reportData, TSPZSummary kind) {
    TVXDataClassObject& x = SPZExtraRecord();
    x.Initialize();
    InitSPZExtra(&x);
    ResetSPZNames();
    TVXDataObject& r = review.ReviewData;
    CopyExpert(x, GetActiveUserOptions(&r));
    if (reportData) {
        x.SetString("KRAJ_TXT", Prague(reportData->GetString("Kraj txt")));
        x.SetString("OKRES_TXT", Prague(reportData->GetString("Okres txt")));
        x.SetString("OBEC_TXT", reportData->GetString("Obec txt"));
        x.SetString("KU_TXT", reportData->GetString("Ku txt"));
        x.SetDword("KOD_KU", reportData->GetDword("Kód KU"_vx.c_str()));
    }
    TVXMethod* land = GetFirstMethodOfGroup(review, "Objects", "SG_POZEMKY");
    const uint32_t group = GetPropertyTypeGroup(r.GetWord("Typ nemovitosti"));
    const bool package = kind == TSPZSummary::Package;
    // Farm land takes its parcels from all farm objects only in a package; otherwise it goes
    // through the "SG_POZEMKY" method like other types.
    if (package && group == kPropertyGroupFarmLand)
        CopyFarmPlots(x, review);
    else
        CopyPlots(x, land);
    // For commercial property, and for farm land in a package, the floor and unit counts and the
    // unit sums stay as InitSPZExtra set them.
    if (group != kPropertyGroupCommercial && !(package && group == kPropertyGroupFarmLand))
        CopyBuildingsAndUnits(review, x, land);
    x.SetString("DATUM VYHOTOVENI", r.GetString("Datum vyhotovení"_vx.c_str()));
    x.SetDouble("OC SS", r.GetDouble("Obvykla cena SS"));
    x.SetDouble("VECNA POZ SS", r.GetDouble("Vecna poz SS"));
    x.SetDouble("VECNA POZ BS", r.GetDouble("Vecna poz BS"));
}

// Writes the whole document under a temporary name and gives it the final name only after that
// succeeded, so a failure while writing leaves an earlier file at path untouched. Replacing an
// existing target relies on rename doing so, as POSIX defines it.
void WriteSPZFile(const TVXString& path, const std::function<void(TStream&)>& write) {
    const TVXString partial = BesideName(path);
    try {
        {
            // The inner block destroys the stream, and so closes the file, before the rename
            // below.
            TFileStream file(partial, fmCreate);
            write(file);
            file.Flush();
        }
        if (std::rename(NativePath(partial).c_str(), NativePath(path).c_str()) != 0)
            throw EVXException(Utf8ToVX("Soubor nelze uložit: ") + path);
    } catch (...) {
        (void)RemoveFile(partial);
        // The original exception goes on to the caller; the result of the removal is ignored so
        // that it cannot hide the first error.
        throw;
    }
}

// True means that name may be written, either because it is free, because the run is silent,
// because the user agreed to overwrite it, or because another name was chosen, which then replaces
// name. False means that nothing should be exported, and name is left unchanged.
bool ChooseSPZFileName(bool silent, TVXString& name) {
    if (silent || !FileExist(name)) return true;
    TVXString question;
    question.PrintF("Soubor %s již existuje, chcete jej opravdu přepsat?"_vx.c_str(), name.c_str());
    if (VXMessageBox(question, "Upozornění"_vx, MB_YESNO | MB_ICONQUESTION) == IDYES) return true;
    TVXString chosen;
    const TSPZSaveDialog& dialog = SPZSaveDialogHook();
    if (!dialog || !dialog("Výstup do SPZ souboru"_vx, "SPZ", name, true,
                           "Dokument ve formátu SPZ (*.spz)|*.spz"_vx, chosen))
        return false;
    name = chosen;
    return true;
}

// Lists flats, then spaces, then garages, in the order of their lists; ExportSPZ writes the files
// in the same order. The overview is found through SPZOverviewName, so FillSPZExtraRecord must
// have run for this review. The records are pointers into the review, which has to outlive the
// result.
std::vector<TSPZUnit> SPZUnits(TVXReview& review, bool upperAscii) {
    std::vector<TSPZUnit> units;
    TVXDataObject& r = review.ReviewData;
    if (!OneOf(r.GetWord("Typ nemovitosti"), {6, 106})) return units;
    TVXDataObject* o = r.GetDataObject(SPZOverviewName().c_str());
    if (!o) return units;
    struct TKind {
        const char* list;
        const char* prefix;
        uint8_t kind;
    };
    for (const TKind& k : {TKind{"Byty", "BJ&", 0}, TKind{"Nebyty", "NBJ&", 1}, TKind{"Garaze", "GAR&", 2}}) {
        TVXList* list = o->GetList(k.list);
        for (uint32_t i = 0; i < Count(list); ++i) {
            TVXDataObject* e = Entry(list, i);
            if (!e) continue;
            TVXString objekt = e->GetString("Objekt"), cislo = e->GetString("Cislo");
            if (upperAscii) {
                objekt = UpperAsciiText(objekt);
                cislo = UpperAsciiText(cislo);
            }
            // The prefix tells the three lists apart, and Objekt with Cislo tells units within one
            // list apart. Flat 12 of object A gives "BJ&A_12", before ReplaceSlashDash runs over
            // the whole text.
            TVXString suffix = TVXString(k.prefix) + objekt + "_" + cislo;
            ReplaceSlashDash(suffix);
            units.push_back({e, k.kind, suffix});
        }
    }
    return units;
}

// Collects the parcels of every farm land object in list order, taking only the object's first
// method. The entries still belong to the review, so they may be used only while it exists.
std::vector<TVXDataObject*> FarmLandParcelEntries(TVXReview& review) {
    std::vector<TVXDataObject*> entries;
    TVXList* objects = review.GetObjects("Objects");
    for (uint32_t i = 0; i < Count(objects); ++i) {
        auto* o = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        // The test for zero methods has to come before GetMethod(0) below.
        if (!o || !o->Section || !IsFarmLandGridKey(o->Section->GridKey) || o->MethodCount() == 0) continue;
        TVXList* parcels = o->GetMethod(0)->Input.GetList("Pozemky");
        for (uint32_t k = 0; k < Count(parcels); ++k)
            if (TVXDataObject* e = Entry(parcels, k)) entries.push_back(e);
    }
    return entries;
}

// Returns false only when the user gives up the file name, before anything is computed or written.
// A failed write leaves by exception instead.
bool ExportSPZ(TVXReview& review, TVXString& files, bool silent) {
    TVXString name = GetExportFileName(&review, TVXString(), ".spz", true);
    if (!ChooseSPZFileName(silent, name)) return false;
    // The summary writes its figures into the record it works on: it runs on a copy, so that the
    // export writes its files and leaves the appraisal as it was. The names come from the original.
    TVXReview work(review);
    // Has to run before the filling, which reads the figures that the summary writes into work.
    const std::unique_ptr<TVXDataClassObject> reportData(work.GetSummaryData());
    FillSPZExtraRecord(work, reportData.get());
    TVXDataClassObject& x = SPZExtraRecord();
    // Set after the filling, since that clears the record.
    x.SetString("CISLO_ODHADU", GetExportFileName(&review, TVXString(), TVXString(), false));

    TVXDataObject& r = work.ReviewData;
    WriteSPZFile(name, [&](TStream& s) { WriteSPZDocument(s, r, x); });
    // Names are appended, each closed by a semicolon, and only once the file is written:
    // "a.spz;b.spz;". If a later unit throws, the text still names the finished files.
    files += name + ";";

    // The units come from the copy, so that they match r, which is passed along with them. The
    // main document is already written by now, because each pass overwrites CISLO_ODHADU in the
    // shared record.
    for (const TSPZUnit& unit : SPZUnits(work, false)) {
        x.SetString("CISLO_ODHADU", GetExportFileName(&review, unit.suffix, TVXString(), false));
        // Built afresh from the review and the suffix, so a name chosen in the dialog applies to
        // the main document alone.
        const TVXString unitFile = GetExportFileName(&review, unit.suffix, ".spz", true);
        WriteSPZFile(unitFile, [&](TStream& s) { WriteSPZUnitDocument(s, *unit.record, r, x, unit.kind); });
        files += unitFile + ";";
    }
    return true;
}
