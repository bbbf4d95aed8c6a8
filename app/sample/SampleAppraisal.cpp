/*
 * Builds a complete appraisal in memory and writes it as a file. The place is read from the
 * lexicon first and copied into the appraisal's record and each part. Every house then adds one
 * part, one building object and one land object, with growths placed in between. Part and objects
 * are tied only by number: an object's "Part index" is the position at which its part was
 * inserted. The row classes must be registered and the lexicon must know the municipality, or
 * building ends in an exception.
 */
#include "SampleAppraisal.h"

#include "CatalogueRegistry.h"
#include "DecreeMethodologies.h"
#include "ILexikon.h"
#include "Method.h"
#include "Object.h"
#include "Part.h"
#include "Review.h"
#include "ReviewData.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXException.h"
#include "VXExpression.h"
#include "VXList.h"
#include "VXStream.h"
#include "VXString.h"

#include <memory>

namespace {

// 15.6.2009 as a day number (days since 30.12.1899): the decree 3/2008 was in force.
constexpr uint32_t kValuationDay = 39979;

struct TPlace {
    uint8_t region = 0, district = 0;
    uint32_t municipality = 0, area = 0;
    uint32_t postcode = 0;
    TVXString regionName, districtName, municipalityName, areaName;
};

// A null pointer becomes an empty string, so a name the lexicon does not give leaves its item
// blank.
TVXString Text(const char* cp1250) {
    return TVXString(cp1250 ? cp1250 : "");
}

// Everything about the place comes from the lexicon, so the sample agrees with whatever data it has.
TPlace PlaceFromLexicon(ILexikon* lexicon) {
    TPlace p;
    // The day is set before the first lookup, so that the codes and names below are asked for as
    // of that day.
    lexicon->put_Datum(kValuationDay);
    const uint32_t area = lexicon->Get1KUForObec(kSampleMunicipality);
    // Selecting the area is what the getters below depend on: region, district, names and postcode
    // are read for it. An area of 0 means that none was found.
    if (area == 0 || lexicon->put_KodKU(area) != S_OK)
        throw EVXException("Obec vzorového posudku není v lexikonu měst a obcí."_vx);
    // One pointer serves all four names, so each is turned into a string of its own before the
    // next getter overwrites it.
    const char* text = nullptr;
    lexicon->get_KodKraje(&p.region);
    lexicon->get_KodOkresu(&p.district);
    lexicon->get_KodObce(&p.municipality);
    lexicon->get_KodKU(&p.area);
    lexicon->get_PSC(&p.postcode);
    lexicon->get_NazevKraje(&text);
    p.regionName = Text(text);
    lexicon->get_NazevOkresu(&text);
    p.districtName = Text(text);
    lexicon->get_NazevObce(&text);
    p.municipalityName = Text(text);
    lexicon->get_NazevKU(&text);
    p.areaName = Text(text);
    return p;
}

// The location items that the appraisal's record and each part share.
void SetPlace(TVXDataObject& r, const TPlace& p) {
    r.SetByte("Region", p.region);
    r.SetByte("Okres", p.district);
    r.SetDword("Obec", p.municipality);
    r.SetDword("Kód obce"_vx.c_str(), p.municipality);
    r.SetDword("KU", p.area);
    r.SetDword("Kód KU"_vx.c_str(), p.area);
    r.SetString("Kraj TXT", p.regionName);
    r.SetString("Okres TXT", p.districtName);
    r.SetString("Obec TXT", p.municipalityName);
    r.SetString("Část obce"_vx.c_str(), p.municipalityName);
    r.SetString("Ulice", "Tyršova"_vx);
}

// The item is a prefix: "Objednatel" fills "Objednatel.Ulice", "Objednatel.CP" and so on. The
// addresses share street and town and differ in the house number alone.
void SetAddress(TVXDataObject& r, const char* item, const TPlace& p, const char* number) {
    const std::string at = std::string(item) + ".";
    TVXString postcode;
    postcode.PrintF("%u", p.postcode);
    r.SetString((at + "Ulice").c_str(), "Tyršova"_vx);
    r.SetString((at + "CP").c_str(), TVXString(number));
    r.SetString((at + "Mesto").c_str(), p.municipalityName);
    r.SetString((at + "PSC").c_str(), postcode);
    r.SetString((at + "Stat").c_str(), "ČR"_vx);
}

// The new object goes into the review's list, and the returned pointer serves to fill its method's
// input. The review must have its methodology already, since the section is looked up there. The
// UID must not repeat within the appraisal.
TVXObject* AddObject(TVXReview& review, const char* section, const TVXString& name, uint32_t uid,
                     uint32_t part) {
    auto* o = new TVXObject;
    o->Review = &review;
    o->Data.SetString("Name", name);
    o->Data.SetDword("UID", uid);
    o->Data.SetDword("Part index", part);
    o->SetSection(review.Methodology->FindSection(section));
    review.GetObjects()->Insert(o);
    return o;
}

// Makes an empty row of the named class, which the caller fills and inserts into a list. An
// unregistered class throws before anything is allocated.
TVXDataClassObject* NewRow(const char* dataClass) {
    TVXDataClass* dc = TVXDataClass::FindDataClass(dataClass);
    if (!dc) throw EVXException(Utf8ToVX("Třída záznamu není registrována: ") + dataClass);
    return new TVXDataClassObject(dc);
}

// Houses take the odd UIDs and plots the even ones: n = 0 gives 1 and 2, n = 1 gives 3 and 4.
void AddHouse(TVXReview& review, uint32_t n, uint32_t part, const TVXString& suffix) {
    TVXObject* house = AddObject(review, "SG_OBJEKTY", "Rodinný dům č. p. "_vx + suffix, 2 * n + 1, part);
    TVXMethod* m = house->GetMethod(0);
    m->SetVariant(TVXRegReviewHierarchy::FindVariant("Domek"));
    TVXDataClassObject& in = m->Input;
    in.SetByte("Typ stavby", 1);
    in.SetByte("Podsklepena", 1);
    in.SetByte("Podkrovi", 1);
    in.SetByte("Strecha", 0);
    in.SetDouble("Plocha celkem", 142.5);
    const struct {
        const char* name;
        const char* area;
        double height;
    } floors[] = {
        {"1. PP", "9.8*10.2", 2.6}, {"1. NP", "10.2*11.4", 2.9}, {"Podkroví", "10.2*11.4*0.8", 2.5}};
    // The floors are numbered from 0 in the order of the table. Their areas go in as expressions,
    // so the working stays with the result: 9.8*10.2 comes to 99.96.
    uint8_t index = 0;
    for (const auto& f : floors) {
        TVXDataClassObject* floor = NewRow("DC_PODLAZI");
        floor->SetByte("Idx", index++);
        floor->SetString("Nazev", Utf8ToVX(f.name));
        floor->SetExpression("Plocha", TVXExpression(f.area));
        floor->SetDouble("Vyska", f.height);
        in.GetList("Podlazi")->Insert(floor);
    }
}

void AddPlot(TVXReview& review, uint32_t n, uint32_t part, const TVXString& suffix) {
    TVXObject* land = AddObject(review, "SG_POZEMKY", "Pozemky u domu č. p. "_vx + suffix, 2 * n + 2, part);
    TVXDataClassObject& in = land->GetMethod(0)->Input;
    const struct {
        const char* parcel;
        const char* name;
        double area;
    } plots[] = {{"st. 1254", "zastavěná plocha a nádvoří", 162.0}, {"1254/2", "zahrada", 688.0}};
    for (const auto& p : plots) {
        TVXDataClassObject* plot = NewRow("DC_ST");
        plot->SetString("Parcela", Utf8ToVX(p.parcel));
        plot->SetString("Jmeno", Utf8ToVX(p.name));
        plot->SetDouble("Rozloha", p.area);
        // Priced by the municipality's price map, at the price entered.
        plot->SetByte("Typ", 3);
        // The two plots make 162 + 688 = 850 m2, so at this price the object comes to 1,062,500.
        plot->SetDouble("Jedn cena", 1250.0);
        in.GetList("Stav3")->Insert(plot);
    }
}

// Ornamental growths on the automatic price of every plot of the appraisal, the new object's default.
void AddGrowths(TVXReview& review, uint32_t n, uint32_t part) {
    // The name counts from 1 and n from 0. The UIDs start at 0x40000000, far above those of the
    // houses and plots.
    TVXString name;
    name.PrintF("%u", n + 1);
    TVXObject* growths = AddObject(review, "SG_POROSTY", "Okrasné porosty "_vx + name, 0x40000000u + n, part);
    growths->GetMethod(0)->Input.SetBool("Simple okrasne", true);
}

} // namespace

// The caller owns the result. Until the release at the end the unique_ptr holds it, so an
// exception on the way frees what was built.
TVXReview* MakeSampleAppraisal(uint32_t houses, uint32_t growths) {
    auto review = std::make_unique<TVXReview>(GetMethodologyVyhlaska003());
    const TPlace place = PlaceFromLexicon(review->GetLexicon());
    TVXDataClassObject& r = review->ReviewData;
    r.SetString("Číslo odhadu"_vx.c_str(), "1/2009"_vx);
    r.SetString("Název"_vx.c_str(), "Rodinný dům s pozemky, "_vx + place.municipalityName);
    r.SetString("Datum vyhotovení"_vx.c_str(), "15.6.2009"_vx);
    r.SetString("Datum zaměření"_vx.c_str(), "10.6.2009"_vx);
    r.SetString("Ucel oceneni", "Zjištění ceny nemovitosti pro účely převodu"_vx);
    r.SetString("Objednatel.Jmeno", "Jana"_vx);
    r.SetString("Objednatel.Prijmeni", "Nováková"_vx);
    SetAddress(r, "Objednatel", place, "812");
    SetAddress(r, "Nemovitost", place, "1254");
    r.SetDouble("Cena SPoz", 1250.0);
    SetPlace(r, place);
    // The owners as the program keeps them, so that a save by the program changes none of them:
    // an address record, the client's own while "Druh vlastnika" is 0.
    PrepareReviewOwners(r.GetList("Vlastnici"));
    // This must follow the client's name and address set above, because they are what is copied.
    if (r.GetByte("Druh vlastnika") == 0) CopyClientToFirstOwner(&r);
    // After house n the growths placed are (n + 1) * growths / houses, rounded up. With 120 houses
    // and 60 growths, house 0 gets one, house 1 none, house 2 one. The products are taken in 64
    // bits so that large counts do not overflow.
    uint32_t added = 0;
    for (uint32_t n = 0; n < houses; ++n) {
        TVXString number;
        number.PrintF("%u", 1254 + n);
        auto* part = new TVXPart(review.get());
        part->Data.SetString("Název"_vx.c_str(), "Rodinný dům č. p. "_vx + number);
        part->Data.SetString("LV", TVXString("1830"));
        SetPlace(part->Data, place);
        SetAddress(part->Data, "Nemovitost", place, number.c_str());
        review->Parts.Insert(part);
        AddHouse(*review, n, n, number);
        AddPlot(*review, n, n, number);
        // The growths spread among the houses, so that plots come both before and after them.
        while (added < growths && uint64_t(added) * houses < uint64_t(n + 1) * growths)
            AddGrowths(*review, added++, n);
    }
    // Reached with growths left only when there are no houses, since the last house's turn places
    // all that remain.
    while (added < growths)
        AddGrowths(*review, added++, 0);
    return review.release();
}

// The appraisal is written to memory first, so a failure while writing it leaves the file at path
// untouched.
void SaveSampleAppraisal(TVXReview& review, const TVXString& path) {
    TMemoryStream bytes;
    review.Write(&bytes);
    SaveBytesReplacing(path, bytes.Memory(), bytes.Bytes().size());
}
