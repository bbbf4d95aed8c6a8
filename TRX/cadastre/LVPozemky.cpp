/*
 * Turns the used parcels of the ownership sheets into plot entries of a land comparison.
 * UpdatePozemkyFromLV takes the first land object's method, or has MakeLandObject create one,
 * moves the old plots aside and builds new ones, fetching unit prices and own shares back by
 * "Index". For a commercial appraisal in parts it passes the list of each land method to
 * RefreshPozemkyFromLV, which rewrites entries in place. Both paths fill parcel data through
 * WriteParcel, so an entry gets the same items either way.
 */
#include "LVPozemky.h"

#include "PropertyTypes.h"
#include "Catalogue.h"
#include "MarketLandRecords.h"
#include "Method.h"
#include "Object.h"
#include "OwnershipRecords.h"
#include "Review.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A number that is not given. It must be caught before arithmetic: an area becomes 0, a share part
// 1, and a parcel with this "StavbaIdx" counts as not built on.
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr uint16_t kLandComparison = 202;
constexpr uint32_t kMarvelna = 256;

template <typename T> T* At(TVXList* list, uint32_t i) {
    return dynamic_cast<T*>(list->GetItem(static_cast<uint16_t>(i)));
}

std::vector<TVXDataObject*> Items(TVXDataObject* record, const char* list) {
    std::vector<TVXDataObject*> out;
    TVXList* items = record ? record->GetList(list) : nullptr;
    for (uint32_t i = 0; items && i < items->Count(); ++i)
        if (auto* item = At<TVXDataObject>(items, i)) out.push_back(item);
    return out;
}

// The first sheet alone takes part while "Multi LV" is 0. review must not be null.
std::vector<TVXDataObject*> TakingPart(TVXReview* review) {
    std::vector<TVXDataObject*> sheets = Items(&review->ReviewData, "Listy vlastnictvi");
    if (review->ReviewData.GetByte("Multi LV") == 0 && sheets.size() > 1) sheets.resize(1);
    return sheets;
}

// Gives the first matching method in object order. A null object or one without such a method
// gives null, which callers use as the sign that the object cannot hold plots.
TVXMethod* LandMethod(TVXObject* object) {
    for (uint32_t i = 0; object && i < object->MethodCount(); ++i) {
        TVXMethod* m = object->GetMethod(i);
        if (m && m->Variant && m->Variant->Kind == kLandComparison) return m;
    }
    return nullptr;
}

bool IsLandObject(TVXObject* object) {
    // The key is tested for null before the std::string is made, because building one from a null
    // pointer is undefined.
    return object && object->Section && object->Section->GridKey &&
           std::string(object->Section->GridKey) == "SG_POZEMKY";
}

// "st. 154/3", "1201 PK".
TVXString DisplayNumber(TVXDataObject* parcel) {
    TVXString pc;
    if (parcel->GetDword("CislovaniCode") == 0) pc += "st. ";
    pc += parcel->GetString("PCKmen");
    const TVXString sub = parcel->GetString("PCPoddeleni");
    if (!sub.IsEmpty()) pc += TVXString("/") + sub;
    const uint32_t origin = parcel->GetDword("PuvodParcelyCode");
    if (origin == 1) pc += " PK";
    if (origin == 2) pc += " GP";
    return pc;
}

// The parcel's own data of a plot entry; shares and prices are the caller's.
void WriteParcel(TVXDataObject* entry, TVXDataObject* parcel, TVXDataObject* sheet) {
    entry->SetDword("Index", parcel->GetDword("Index"));
    entry->SetDword("CislovaniCode", parcel->GetDword("CislovaniCode"));
    entry->SetString("Název"_vx.c_str(), parcel->GetString("DruhPozemku"));
    entry->SetString("Parcelní číslo.Kmen"_vx.c_str(), parcel->GetString("PCKmen"));
    entry->SetString("Parcelní číslo.PozDíl"_vx.c_str(), parcel->GetString("PCPoddeleni"));
    entry->SetString("Parcelní číslo.PC"_vx.c_str(), DisplayNumber(parcel));
    const uint32_t area = parcel->GetDword("Vymera");
    entry->SetDouble("Rozloha", area == kNone ? 0.0 : static_cast<double>(area));
    // A parcel counts as built on as soon as it is linked to a building's number, so the links
    // have to be up to date before plots are written.
    entry->SetBool("Zastavěno"_vx.c_str(), parcel->GetDword("StavbaIdx") != kNone);
    entry->SetDword("KU", sheet->GetDword("KU"));
    entry->SetString("Katastrální území"_vx.c_str(), sheet->GetString("KU TXT"));
}

// Leaves the "SPodil" flag alone; that flag tells whether the share is the valuer's own, and the
// callers look after it.
void SetShare(TVXDataObject* entry, uint32_t numerator, uint32_t denominator) {
    entry->SetDword("SPodil 1", numerator);
    entry->SetDword("SPodil 2", denominator);
}

// The first owner's share of the sheet, 1/1 without owners.
void OwnerShare(TVXDataObject* sheet, uint32_t& numerator, uint32_t& denominator) {
    // Set before the owners are looked at, so the early return leaves a whole share.
    numerator = denominator = 1;
    const std::vector<TVXDataObject*> owners = Items(sheet, "Vlastnici");
    if (owners.empty()) return;
    numerator = owners.front()->GetDword("Podil 1");
    denominator = owners.front()->GetDword("Podil 2");
}

// A price or area that is not a number counts as 0; otherwise one such plot would turn the running
// totals into NaN for all plots.
double Given(double value) {
    return std::isnan(value) ? 0.0 : value;
}

// A part of 0 or one not given counts as 1, which keeps the division in ComputePrice defined: 1/0
// is taken as 1/1.
double SharePart(uint32_t part) {
    return part == 0 || part == kNone ? 1.0 : static_cast<double>(part);
}

// Prices one entry from its own items and adds the result to both running totals, so area and
// share must already be written. Area 500, unit price 100 and share 1/4 give 12500.
void ComputePrice(TVXDataObject* entry, double& total, double& totalB) {
    const double factor = SharePart(entry->GetDword("SPodil 1")) / SharePart(entry->GetDword("SPodil 2"));
    const double area = Given(entry->GetDouble("Rozloha"));
    const double price = area * Given(entry->GetDouble("Jednotková cena"_vx.c_str())) * factor;
    const double priceB = area * Given(entry->GetDouble("Jednotková cena B"_vx.c_str())) * factor;
    entry->SetDouble("Celková cena"_vx.c_str(), price);
    entry->SetDouble("Celková cena B"_vx.c_str(), priceB);
    total += price;
    totalB += priceB;
}

// A new land object in the section, kept only when the section gives it the land comparison.
TVXMethod* MakeLandObject(TVXReview* review, TVXList* objects) {
    TVXMSection* section = review->Methodology ? review->Methodology->FindSection("SG_POZEMKY") : nullptr;
    if (!section || !objects) return nullptr;
    // Held by a unique_ptr until the method is found, so an object whose section gives no land
    // comparison is freed on the early return.
    auto object = std::make_unique<TVXObject>();
    object->Review = review;
    object->SetSection(section);
    TVXMethod* method = LandMethod(object.get());
    if (!method) return nullptr;
    // The number is taken and the counter moved on only after the object is accepted, so a
    // rejected object uses none up.
    const uint32_t uid = review->ReviewData.GetDword("Object UID");
    object->Data.SetDword("UID", uid);
    review->ReviewData.SetDword("Object UID", uid + 1);
    // From here the list holds the object; the returned method is reached through it and must not
    // be deleted by the caller.
    objects->Insert(object.release());
    review->MarkChanged();
    return method;
}

} // namespace

TVXDataClassObject* CopyItemByIndex(TVXList* list, uint32_t index) {
    // A null list gives null, and elements that are not TVXDataClassObject are passed over.
    for (uint32_t i = 0; list && i < list->Count(); ++i)
        if (auto* record = At<TVXDataClassObject>(list, i); record && record->GetDword("Index") == index)
            return new TVXDataClassObject(*record);
    return nullptr;
}

void RefreshPozemkyFromLV(TVXReview* review, TVXList* plots) {
    if (!review || !plots) return;
    const std::vector<TVXDataObject*> sheets = TakingPart(review);
    // The index moves on only when an entry is kept. After a removal the next entry slides into
    // the same place, and stepping on would skip it.
    for (uint32_t i = 0; i < plots->Count();) {
        auto* entry = At<TVXDataObject>(plots, i);
        TVXDataObject *parcel = nullptr, *parcelSheet = nullptr;
        for (TVXDataObject* sheet : sheets) {
            for (TVXDataObject* p : Items(sheet, "Pozemky"))
                if (entry && p->GetBool("IsUsed") && p->GetDword("Index") == entry->GetDword("Index")) {
                    parcel = p;
                    break;
                }
            // Ends the search at the first sheet with a match and remembers that sheet, because
            // the cadastral area and the owner's share come from it.
            if (parcel) {
                parcelSheet = sheet;
                break;
            }
        }
        if (!parcel) {
            plots->Remove(plots->GetItem(static_cast<uint16_t>(i)));
            continue;
        }
        WriteParcel(entry, parcel, parcelSheet);
        // The valuer's own share stays.
        if (!entry->GetBool("SPodil")) {
            uint32_t numerator, denominator;
            OwnerShare(parcelSheet, numerator, denominator);
            SetShare(entry, numerator, denominator);
        }
        ++i;
    }
}

void UpdatePozemkyFromLV(TVXReview* review) {
    if (!review) return;
    TVXDataObject& data = review->ReviewData;
    const uint32_t group = GetPropertyTypeGroup(data.GetWord("Typ nemovitosti"));
    const bool unitShares =
        review->Methodology && review->Methodology->Id == kMarvelna && group == kPropertyGroupUnits;

    TVXList* objects = review->GetObjects("Objects");
    TVXMethod* target = nullptr;
    // In this case no target is chosen, no object is made and no total is written.
    const bool refreshOnly = group == kPropertyGroupCommercial && data.GetByte("Druh casti") != 0;
    for (uint32_t i = 0; objects && i < objects->Count(); ++i) {
        auto* object = At<TVXObject>(objects, i);
        if (!IsLandObject(object)) continue;
        TVXMethod* method = LandMethod(object);
        if (!method) continue;
        // Refreshing covers the land method found in each land object, while rebuilding concerns
        // the first one only.
        if (refreshOnly)
            RefreshPozemkyFromLV(review, method->Input.GetList("Pozemky"));
        else if (!target)
            target = method;
    }
    if (refreshOnly) return;
    if (!target) target = MakeLandObject(review, objects);
    TVXList* plots = target ? target->Input.GetList("Pozemky") : nullptr;
    // Leaves before the old plots are touched when there is nowhere to put new ones.
    if (!plots) return;

    // Owns the old entries while the new ones are built, and frees them at the end of the method.
    // What is not copied from them below is lost.
    std::vector<std::unique_ptr<TVXDataObject>> earlier;
    while (plots->Count() > 0) {
        // Extract takes the entry out without destroying it, so each one needs an owner here: the
        // store for data records, the delete for anything else.
        TVXBasic* entry = plots->Extract(static_cast<uint16_t>(0));
        if (auto* record = dynamic_cast<TVXDataObject*>(entry))
            earlier.emplace_back(record);
        else
            delete entry;
    }
    const auto findEarlier = [&](uint32_t index) -> TVXDataObject* {
        for (const auto& e : earlier)
            if (e->GetDword("Index") == index) return e.get();
        return nullptr;
    };

    double area = 0, total = 0, totalB = 0;
    for (TVXDataObject* sheet : TakingPart(review)) {
        uint32_t numerator = 1, denominator = 1;
        const std::vector<TVXDataObject*> units = Items(sheet, "Jednotky");
        // For unit appraisals under this methodology the land share comes from the sheet's first
        // unit; sheets without units fall back to the first owner.
        if (unitShares && !units.empty()) {
            numerator = units.front()->GetDword("SPodil P1");
            denominator = units.front()->GetDword("SPodil P2");
        } else {
            OwnerShare(sheet, numerator, denominator);
        }
        for (TVXDataObject* parcel : Items(sheet, "Pozemky")) {
            if (!parcel->GetBool("IsUsed")) continue;
            auto entry = std::make_unique<TVXDataClassObject>(DC_COJ_POZEMEK());
            WriteParcel(entry.get(), parcel, sheet);
            SetShare(entry.get(), numerator, denominator);
            area += entry->GetDouble("Rozloha");
            // A parcel that had no plot before has no unit price to bring over, so it adds to the
            // area but not to the price totals.
            if (TVXDataObject* before = findEarlier(parcel->GetDword("Index"))) {
                entry->SetDouble("Jednotková cena"_vx.c_str(),
                                 before->GetDouble("Jednotková cena"_vx.c_str()));
                entry->SetDouble("Jednotková cena B"_vx.c_str(),
                                 before->GetDouble("Jednotková cena B"_vx.c_str()));
                entry->SetBool("SPodil", before->GetBool("SPodil"));
                // The own share replaces the sheet's share before ComputePrice reads it; the other
                // way round the price would be reckoned with the wrong share.
                if (before->GetBool("SPodil"))
                    SetShare(entry.get(), before->GetDword("SPodil 1"), before->GetDword("SPodil 2"));
                ComputePrice(entry.get(), total, totalB);
            }
            plots->Insert(entry.release());
        }
    }
    // Written even when no parcel is used, so the totals of earlier plots do not linger; all three
    // are then 0.
    target->Input.SetDouble("Plocha celkem", area);
    target->Input.SetDouble("Celkova cena", total);
    target->Input.SetDouble("Celkova cena B", totalB);
}
