/*
 * Builds the savings bank's package from one appraisal. ExportREV works on a copy of the
 * appraisal, fills the shared extra record, writes the main SPZ document to memory, then has
 * MakeOwnershipPackage normalise copies of the ownership lists and appends their XML to the same
 * stream. Without an archive the documents go to files; with one, AddSigned puts each in together
 * with its signature. The unit documents overwrite parts of the extra record, so the main document
 * has to be written before them.
 */
#include "REVExport.h"

#include "BankPackage.h"
#include "PropertyTypes.h"
#include "EstimateData.h"
#include "ILexikon.h"
#include "IdentifikaceNemovitosti.h"
#include "OwnershipRecords.h"
#include "Review.h"
#include "SPZContent.h"
#include "SPZExport.h"
#include "SharedRecords.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXDataObject.h"
#include "VXList.h"
#include "VXMessageBox.h"
#include "VXStream.h"
#include "VXXSDExporter.h"

#include <QDate>

#include <memory>

namespace {

// Lexicon clients are COM-style objects, so they are given back with Release, not deleted.
struct TRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
using TLexikonClient = std::unique_ptr<ILexikon, TRelease>;

uint32_t Count(TVXList* list) {
    return list ? list->Count() : 0;
}

// Null for a position past the end and for an item that is not a data record, so callers test the
// result instead of the range.
TVXDataObject* Entry(TVXList* list, uint32_t i) {
    return i < Count(list) ? dynamic_cast<TVXDataObject*>(list->GetItem(static_cast<uint16_t>(i))) : nullptr;
}

void ZeroIfEmpty(TVXDataObject& r, std::initializer_list<const char*> items, const char* value = "0") {
    for (const char* item : items)
        if (r.GetString(item).IsEmpty()) r.SetString(item, value);
}

void ZeroIfNotGiven(TVXDataObject& r, const char* item) {
    if (is_NaN(r.GetDword(item))) r.SetDword(item, 0);
}

TVXString LexikonText(const char* text) {
    return text ? TVXString(text) : TVXString();
}

// The names of the region, district, municipality and area as the lexicon knows them today.
void NamesFromLexikon(TVXDataObject& lv) {
    // The client takes its date as days since 30 December 1899, so 1 January 1900 would be 2. The
    // date and area code are set before validity is asked; without valid data the names already in
    // the record stay.
    TLexikonClient lexikon(CreateLexikonClient());
    lexikon->put_Datum(static_cast<uint32_t>(QDate(1899, 12, 30).daysTo(QDate::currentDate())));
    lexikon->put_KodKU(lv.GetDword("Kód KU"_vx.c_str()));
    char valid = 0;
    lexikon->get_ValidData(&valid);
    if (!valid) return;
    const char *kraj = nullptr, *okres = nullptr, *obec = nullptr, *ku = nullptr;
    lexikon->get_NazevKraje(&kraj);
    lexikon->get_NazevOkresu(&okres);
    lexikon->get_NazevObce(&obec);
    lexikon->get_NazevKU(&ku);
    lv.SetString("Kraj TXT", LexikonText(kraj));
    lv.SetString("Okres TXT", LexikonText(okres));
    lv.SetString("Obec TXT", LexikonText(obec));
    lv.SetString("KU TXT", LexikonText(ku));
}

// A birth or identification number as its digits: every blank out, then the first '/'.
void NormaliseNumber(TVXDataObject& owner, const char* item) {
    // "850101 / 1234" loses its blanks to become "850101/1234" and then the slash, giving
    // "8501011234". A second slash would stay.
    const TVXString& text = owner.GetString(item);
    std::string digits;
    for (uint32_t i = 0; i < text.Length(); ++i)
        if (text.c_str()[i] != ' ' && text.c_str()[i] != '\t') digits += text.c_str()[i];
    const size_t slash = digits.find('/');
    if (slash != std::string::npos) digits.erase(slash, 1);
    owner.SetString(item, TVXString(digits.c_str()));
}

// A missing address or name becomes the word "null", the two numbers become "0". This has to run
// after the address and name have been derived, or they would no longer count as empty.
void OwnerDefaults(TVXDataObject& owner) {
    ZeroIfEmpty(owner, {"Id", "Vlastnik.ICO"});
    ZeroIfEmpty(owner, {"Adresa", "Nazev"}, "null");
}

// Cleans both partners' numbers before a joint owner is split, so the partner made from the second
// record takes over a number already cleaned.
void NormaliseOwners(TVXList* owners) {
    for (uint32_t i = 0; i < Count(owners); ++i) {
        TVXDataObject* owner = Entry(owners, i);
        if (!owner) continue;
        NormaliseNumber(*owner, "Vlastnik.ICO");
        NormaliseNumber(*owner, "Vlastnik 2.ICO");
        // Joint property of spouses: the second partner becomes an owner of its own, right after.
        if (owner->GetDword("TypVlastnictviCode") == 2) {
            TVXDataObject* first = owner->GetDataObject("Vlastnik");
            TVXDataObject* second = owner->GetDataObject("Vlastnik 2");
            if (owner->GetString("Adresa").IsEmpty()) owner->SetString("Adresa", FormatAddress(first));
            if (owner->GetString("Nazev").IsEmpty()) owner->SetString("Nazev", FormatPersonName(first));
            // The partner starts as a full copy of the owner, then its person, address and name
            // are replaced with the second one's. The address and name are set without an
            // emptiness test because the copy carries the first partner's.
            auto* partner = new TVXDataClassObject(dynamic_cast<TVXDataClassObject*>(owner));
            owners->Insert(partner, static_cast<uint16_t>(i + 1));
            if (second && partner->GetDataObject("Vlastnik"))
                partner->GetDataObject("Vlastnik")->Assign(second);
            partner->SetString("Adresa", FormatAddress(second));
            partner->SetString("Nazev", FormatPersonName(second));
            OwnerDefaults(*owner);
            OwnerDefaults(*partner);
            // Steps over the partner just inserted. Its copied type is still 2, so visiting it
            // would split it again: from [A, B] with A joint comes [A, partner, B], and the loop
            // goes on at position 2.
            ++i;
            continue;
        }
        OwnerDefaults(*owner);
    }
}

// Entries that are not the appraisal's own identification go; the rest get their identifiers.
void KeepIdentified(TVXList* list, std::initializer_list<const char*> identifiers) {
    // Runs from the end because a removal shifts only the entries behind it, which have been
    // visited already.
    for (uint32_t i = Count(list); i-- > 0;) {
        TVXDataObject* e = Entry(list, i);
        if (!e) continue;
        if (e->GetByte("IsPomocnaIdent") == 0) {
            list->Remove(list->GetItem(static_cast<uint16_t>(i)));
            continue;
        }
        ZeroIfEmpty(*e, identifiers);
    }
}

void ParcelDefaults(TVXDataObject& parcel) {
    ZeroIfEmpty(parcel, {"Id", "IdLV", "PCKmen"});
    ZeroIfNotGiven(parcel, "Vymera");
}

void NormaliseParcels(TVXList* parcels, TVXReview& review, bool farmLand) {
    if (farmLand) {
        // Every list of ownership names the appraisal's farm parcels, whole parcels and parts alike.
        parcels->Clear(true);
        for (TVXDataObject* e : FarmLandParcelEntries(review)) {
            if (e->GetByte("KindOfPart") == 2) continue;
            auto* parcel = new TVXDataClassObject(DC_LV_POZEMEK());
            parcel->Assign(e);
            ParcelDefaults(*parcel);
            parcels->Insert(parcel);
        }
    } else {
        KeepIdentified(parcels, {});
        for (uint32_t i = 0; i < Count(parcels); ++i)
            if (TVXDataObject* e = Entry(parcels, i)) ParcelDefaults(*e);
    }
    // An empty list gets one parcel of zeros, so no exported list of ownership is without a
    // parcel.
    if (Count(parcels) == 0) {
        auto* parcel = new TVXDataClassObject(DC_LV_POZEMEK());
        for (const char* item : {"Id", "IdLV", "PCKmen"})
            parcel->SetString(item, "0");
        parcel->SetDword("Vymera", 0);
        parcels->Insert(parcel);
    }
}

// Creates the list when the record has none and reads it back from the record, so an insertion by
// the caller lands in the record itself.
TVXList* ListOf(TVXDataObject& record, const char* item) {
    if (!record.GetList(item)) record.SetList(item, new TVXList);
    return record.GetList(item);
}

// Changes the record in place, so it must be given a copy. Through ListOf all four lists exist
// afterwards.
void Normalise(TVXDataObject& lv, TVXReview& review, bool farmLand) {
    NamesFromLexikon(lv);
    NormaliseOwners(ListOf(lv, "Vlastnici"));
    TVXList* buildings = ListOf(lv, "Stavby");
    KeepIdentified(buildings, {"Id", "IdLV", "CP", "CastObce"});
    for (uint32_t i = 0; i < Count(buildings); ++i)
        if (TVXDataObject* e = Entry(buildings, i)) ZeroIfNotGiven(*e, "CastObceCode");
    KeepIdentified(ListOf(lv, "Jednotky"), {"Id", "IdLV", "CisloStavby", "CisloJednotky"});
    NormaliseParcels(ListOf(lv, "Pozemky"), review, farmLand);
}

bool SignatureRefused() {
    VXMessageBox(SignatureFailureText(), "Chyba"_vx, MB_OK | MB_ICONSTOP);
    return false;
}

bool ArchiveRefused(const TBankPackage& archive) {
    VXMessageBox("Archiv "_vx + archive.Target() + " nelze vytvořit. "_vx + archive.Error(), "Chyba"_vx,
                 MB_OK | MB_ICONSTOP);
    return false;
}

// The member, then its signature.
bool AddSigned(TBankPackage& archive, const TVXString& name, TMemoryStream& member) {
    // Writing left the position at the end; signing has to start at the first byte. The signature
    // is made before either part is added, so a refused signature leaves this member out of the
    // archive entirely.
    member.SetPosition(0);
    const std::unique_ptr<TMemoryStream> signature = SignData(member);
    if (!signature) return SignatureRefused();
    if (!archive.AddBytes(name, member.Memory(), static_cast<size_t>(member.GetSize())) ||
        !archive.AddBytes(name + ".p7s", signature->Memory(), static_cast<size_t>(signature->GetSize())))
        return ArchiveRefused(archive);
    return true;
}

void WriteStream(const TVXString& path, TMemoryStream& stream) {
    WriteSPZFile(path, [&](TStream& s) { s.WriteBuffer(stream.Memory(), stream.GetSize()); });
}

} // namespace

TVXDataClassObject* MakeOwnershipPackage(TVXReview& review) {
    auto package = std::make_unique<TVXDataClassObject>(DC_XMLPACK());
    TVXList* lists = ListOf(*package, "ListyVlastnictvi");
    lists->Clear(true);
    TVXDataObject& r = review.ReviewData;
    const bool farmLand = GetPropertyTypeGroup(r.GetWord("Typ nemovitosti")) == kPropertyGroupFarmLand;
    // With Multi LV 0 only the first sheet is exported: three sheets give one list, while any
    // other value gives all three.
    TVXList* sheets = r.GetList("Listy vlastnictvi");
    const uint32_t exported =
        r.GetByte("Multi LV") == 0 ? std::min<uint32_t>(Count(sheets), 1) : Count(sheets);
    for (uint32_t i = 0; i < exported; ++i) {
        auto* sheet = dynamic_cast<TVXDataClassObject*>(Entry(sheets, i));
        if (!sheet) continue;
        // The pointer guards the copy while it is being normalised; the list takes it over only
        // when it is complete.
        auto copy = std::make_unique<TVXDataClassObject>(sheet);
        Normalise(*copy, review, farmLand);
        lists->Insert(copy.release());
    }
    return package.release();
}

bool ExportREV(TVXReview& review, TVXString& fileName, TBankPackage* archive, bool silent) {
    TVXString name = GetExportFileName(&review, TVXString(), ".spz", true);
    if (!ChooseSPZFileName(silent, name)) return false;
    fileName = name;
    // As the SPZ export: the summary's figures are gathered on a copy of the appraisal.
    TVXReview work(review);
    const std::unique_ptr<TVXDataClassObject> reportData(work.GetSummaryData());
    FillSPZExtraRecord(work, reportData.get(), TSPZSummary::Package);
    TVXDataClassObject& x = SPZExtraRecord();
    x.SetString("CISLO_ODHADU", GetExportFileName(&review, TVXString(), TVXString(), false));
    TVXDataObject& r = work.ReviewData;
    TMemoryStream spz;
    WriteSPZDocument(spz, r, x);

    const std::unique_ptr<TVXDataClassObject> package(MakeOwnershipPackage(work));
    TVXXSDExporter& exporter = ProgramXSDExporter();
    if (!exporter.ExportToXml(IdentifikaceNemovitostiElement(), package.get(), false)) {
        VXMessageBox(exporter.GetErrors(), "Chyba"_vx, MB_OK | MB_ICONSTOP);
        return false;
    }
    // Entries the schema refuses are left out of the XML; the valuer hears which before the
    // package is made, and without a question (silent) none is made.
    const TVXString dropped = exporter.GetWarnings();
    if (!dropped.IsEmpty()) {
        const TVXString text =
            "Tyto údaje listů vlastnictví nelze předat a v balíčku by chyběly:\n"_vx + dropped;
        if (silent) {
            VXMessageBox(text, "Chyba"_vx, MB_OK | MB_ICONSTOP);
            return false;
        }
        if (VXMessageBox(text + "\nVytvořit balíček bez nich?"_vx, "Upozornění"_vx,
                         MB_YESNO | MB_ICONWARNING) != IDYES)
            return false;
    }
    TMemoryStream* generated = nullptr;
    // The call in the condition sets generated before it is read as the result, and the smart
    // pointer then owns the stream.
    std::unique_ptr<TMemoryStream> xml(exporter.GenerateMemoryStream(generated) ? generated : nullptr);
    const bool withXml = xml && xml->GetSize() > 0;
    if (withXml) {
        // The line break separates the XML from the document's closing line in the same stream.
        // The XML must be appended before the stream is saved or signed, since the signature
        // covers both.
        spz.WriteBuffer("\r\n", 2);
        spz.WriteBuffer(xml->Memory(), xml->GetSize());
    }
    // The document stays beside the appraisal's report also when it goes into the package.
    if (withXml || !archive) WriteStream(name, spz);
    if (archive && !AddSigned(*archive, name, spz)) return false;

    // Each unit rewrites the number and summary items in the shared record, so the main document
    // had to be in its stream by now. A failure here returns at once and leaves what was written
    // or added before.
    for (const TSPZUnit& unit : SPZUnits(work, true)) {
        x.SetString("CISLO_ODHADU", GetExportFileName(&review, unit.suffix, TVXString(), false));
        const TVXString unitFile = GetExportFileName(&review, unit.suffix, ".spz", true);
        TMemoryStream document;
        WriteSPZUnitDocument(document, *unit.record, r, x, unit.kind);
        if (!archive)
            WriteStream(unitFile, document);
        else if (!AddSigned(*archive, unitFile, document))
            return false;
    }
    return true;
}
