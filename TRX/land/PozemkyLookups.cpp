/*
 * Answers land questions from tables chosen by decree, and sums the land value of a report part.
 * Each table look-up picks the rows for the decree and scans them up to an end row, whose mark
 * differs: a zero price, a zero code or the index 255. The row and list pointers handed out point
 * into those tables, so callers must not free them. The part total instead walks the appraisal's
 * objects and runs the check and the calculation of each land method it finds.
 */
#include "PozemkyLookups.h"

#include "CalcInfo.h"
#include "Catalogue.h"
#include "Method.h"
#include "Object.h"
#include "PozemkyData.h"
#include "Review.h"
#include "VXConsistList.h"
#include "VXDataObject.h"
#include "VXList.h"

#include <cstring>

namespace {

uint8_t Low(VyhlaskaCode decree) {
    // Drops the top bit, so 0x85 selects the same table as 5.
    return decree & 0x7F;
}

const TSltRow* SltTable(VyhlaskaCode decree) {
    using namespace PozemkyData;
    switch (Low(decree)) {
    case 1:
        return Slt_1.Rows;
    case 2:
    case 3:
    case 4:
        return Slt_2_4.Rows;
    case 5:
        return Slt_5.Rows;
    case 6:
    case 7:
        return Slt_6_7.Rows;
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
        return Slt_8_12.Rows;
    default:
        // Codes outside 1 to 12, 0 included, land here, whereas the building-land list answers
        // null for codes it does not know.
        return Slt_13.Rows;
    }
}

const TSurchargeCodeRow* CodeTable(VyhlaskaCode decree) {
    using namespace PozemkyData;
    if (VyhlaskaBefore(decree, VYHLASKA_173_2000)) return PrirazkaKody_1_4.Rows;
    if (VyhlaskaEqual(decree, VYHLASKA_173_2000)) return PrirazkaKody_5.Rows;
    return PrirazkaKody_6.Rows;
}

const TSurchargeCodeRow* FindCode(uint8_t code, VyhlaskaCode decree) {
    // Code 0 is the end mark, so looking for code 0 finds nothing.
    for (const TSurchargeCodeRow* r = CodeTable(decree); r->Code != 0; ++r)
        if (r->Code == code) return r;
    return nullptr;
}

} // namespace

const char* GetCenaSLT(const TVXString& code, double& price, VyhlaskaCode decree) {
    // Static because the returned pointer must stay valid after the call.
    static const TVXString message = "kód SLT nenalezen"_vx;
    if (code.Length() < 2) return message.c_str();
    const char* text = code.c_str();
    for (const TSltRow* r = SltTable(decree); r->Price != 0; ++r)
        if (r->Code[0] == text[0] && r->Code[1] == text[1]) {
            // The table holds hundredths: 1234 becomes 12.34. A price of 0 ends the table, so no
            // type can be listed with it.
            price = r->Price * 0.01;
            return nullptr;
        }
    return message.c_str();
}

uint8_t KodPrirazkyZPToIndex(uint8_t code, VyhlaskaCode decree) {
    const TSurchargeCodeRow* r = FindCode(code, decree);
    return r ? r->Index : 0;
}

const char* GetTextPrirazkyZP(uint8_t code, VyhlaskaCode decree) {
    const TSurchargeCodeRow* r = FindCode(code, decree);
    return r ? r->Text : nullptr;
}

const TClassSurchargeRow* PrirazkaZPClass(uint8_t index, VyhlaskaCode decree) {
    const TClassSurchargeRow* r = VyhlaskaBefore(decree, VYHLASKA_173_2000) ? PozemkyData::PrirazkaZP_1_4.Rows
                                                                            : PozemkyData::PrirazkaZP_5.Rows;
    for (; r->Index != 255; ++r)
        if (r->Index == index) return r;
    return nullptr;
}

const SelItem* GetCenaStavPozemkuItems(VyhlaskaCode decree) {
    using namespace PozemkyData;
    switch (Low(decree)) {
    case 1:
    case 2:
        return CenaStavPozemku_1_2.Rows;
    case 3:
        return CenaStavPozemku_3.Rows;
    case 4:
        return CenaStavPozemku_4.Rows;
    case 5:
        return CenaStavPozemku_5.Rows;
    case 6:
    case 7:
        return CenaStavPozemku_6_7.Rows;
    case 8:
        return CenaStavPozemku_8.Rows;
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
        return CenaStavPozemku_9_13.Rows;
    default:
        return nullptr;
    }
}

double GetPozemkyValueOfPart(TVXMethod* method, CalcInfo& r) {
    // Cleared before the first return, so the caller gets zeros and not old sums when there is
    // nothing to add.
    r.FinalPrice = r.PriceNoWear = r.ObjectPrice = r.FinalPriceNoKp = r.PriceNoWearNoKp = 0.0;
    double total = 0.0;
    // The method's own review goes first, and its object's is the fallback.
    TVXReview* review = method ? (method->Review   ? method->Review
                                  : method->Object ? method->Object->Review
                                                   : nullptr)
                               : nullptr;
    if (!review || !review->Methodology) return total;
    const bool parts = review->IsPartKindSet();
    // A method without an object gets the all-ones index, which matches just the objects that
    // carry that same value.
    const uint32_t partIndex = method->Object ? method->Object->Data.GetDword("Part index") : 0xFFFFFFFFu;
    TVXList* objects = review->GetObjects("Objects");
    for (uint32_t i = 0; objects && i < objects->Count(); ++i) {
        auto* object = dynamic_cast<TVXObject*>(objects->GetItem(static_cast<uint16_t>(i)));
        if (!object) continue;
        if (parts && object->Data.GetDword("Part index") != partIndex) continue;
        const TVXMSection* section =
            review->Methodology->FindSectionByIdentifier(object->Data.GetString("Section id").c_str());
        if (!section || !section->GridKey || std::strcmp(section->GridKey, "SG_POZEMKY") != 0) continue;
        for (uint32_t j = 0; j < object->MethodCount(); ++j) {
            TVXMethod* m = object->GetMethod(j);
            if (!m || !m->Variant || m->Variant->Kind != 19) continue;
            // A new list for each method keeps one method's errors from excluding the next.
            TVXConsistList list;
            m->IsConsistent(list);
            if (list.IsError()) continue;
            CalcInfo ci;
            // Cleared first, so a field that the calculation leaves alone adds 0 to the sums.
            ci.FinalPrice = ci.PriceNoWear = ci.ObjectPrice = ci.FinalPriceNoKp = ci.PriceNoWearNoKp = 0.0;
            m->Calculate(&ci);
            total += ci.FinalPrice;
            r.FinalPrice += ci.FinalPrice;
            r.PriceNoWear += ci.PriceNoWear;
            r.ObjectPrice += ci.ObjectPrice;
            r.FinalPriceNoKp += ci.FinalPriceNoKp;
            r.PriceNoWearNoKp += ci.PriceNoWearNoKp;
        }
    }
    return total;
}
