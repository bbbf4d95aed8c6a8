/*
 * Gives tests a ready methodology with six sections and the means to fill an appraisal under it.
 * Catalogue builds the methodology on its first call, NewReview opens an appraisal over it, and
 * AddObject and AddPart insert into that appraisal. A figure handed to AddObject lands in a
 * method's input and comes back out of CopyInput. The catalogue is one static for the whole test
 * process, so whatever a test changes in it is seen by the tests that run later.
 */
#pragma once
// A small savings-bank-like catalogue for the tests of the bank editions: sections of buildings,
// other structures, land, income, comparison and arable land, each object valued by a variant
// whose compute copies the input's values into the result, so that a test sets the results it
// wants through the input.

#include "Catalogue.h"
#include "EstimateData.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Options.h"
#include "Part.h"
#include "RecordTables.h"
#include "Review.h"
#include "ReviewData.h"
#include "ServerLibrary.h"
#include "SharedRecords.h"
#include "TestUtils.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace bankfixture {

// Cena is read from the result after the copy, so a test that puts 500 into the input's Cena gets
// 500 returned.
inline double CopyInput(TVXMethod* method, CalcInfo*, TVXDataClassObject* result) {
    result->Assign(&method->Input);
    return result->GetDouble("Cena");
}

// The data classes are owned here and freed with the structure, while the review and the sections
// are plain pointers it never deletes.
struct TCatalogue {
    std::unique_ptr<TVXOwnedDataClass> additional, part, input, output;
    TVXMReview* review = nullptr;
    TVXMSection *objekty = nullptr, *ostatni = nullptr, *pozemky = nullptr, *vynosy = nullptr,
                *porovnani = nullptr, *orna = nullptr;
};

inline TCatalogue& Catalogue() {
    static TCatalogue c;
    // review is set only after the classes and sections exist, so it doubles as the mark that the
    // building below has run.
    if (c.review) return c;
    VXLibraryInit();
    RegisterAppraisalModel();
    RegisterEstimateDataClasses();
    testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
    TVXRowTable add;
    add.Add("Rozpocet", dtDouble).Add("IsRozpocet", dtBool);
    c.additional = std::make_unique<TVXOwnedDataClass>("DC_TST_ADDITIONAL", std::move(add));
    // One list feeds both the input and the output class, so the eleven figures have the same
    // names and type on both sides.
    const std::initializer_list<const char*> values = {
        "BUZ_VHS", "BUZ_VHB", "BUZ_RCS", "BUZ_RCB", "OC", "OCB", "Cena", "VHO", "RCO", "VHOB", "RCOB"};
    TVXRowTable part;
    part.Add("Object", dtBasic);
    c.part = std::make_unique<TVXOwnedDataClass>("DC_TST_PART_ITEM", std::move(part));
    TVXRowTable in;
    in.Run(dtDouble, values)
        .Add("AdditionalBUZ", dtDataObject, c.additional->Get())
        .Add("Seznam", dtList, c.part->Get())
        .Add("Ovocne", dtList, DC_STRING_LIST());
    // The nested record is created before the dotted path reaches into it; Rozpocet then starts as
    // NaN, which a test can tell from a zero.
    c.input = std::make_unique<TVXOwnedDataClass>("DC_TST_BANK", std::move(in), [](TVXDataObject* r) {
        r->CreateDataObject("AdditionalBUZ");
        r->SetDouble("AdditionalBUZ.Rozpocet", NaN_Double());
    });
    TVXRowTable out;
    out.Run(dtDouble, values);
    c.output = std::make_unique<TVXOwnedDataClass>("DC_TST_BANK_V", std::move(out));
    auto variant = [&](const char* name) {
        return new TVXMVariant(name, 900, 0, name, name, "TstBank", 0, c.input->Get(), c.output->Get(),
                               nullptr, nullptr, &CopyInput, 0, nullptr);
    };
    // Makes a separate method description for each variant name, so Orna ends with three
    // descriptions of one variant each and the other sections with one.
    auto section = [&](const char* id, const char* grid, std::initializer_list<const char*> variants) {
        auto* s = new TVXMSection(id, grid, id, VXKeptText((std::string("Oddíl ") + id).c_str()));
        for (const char* v : variants) {
            auto* d = new TVXMethodDesc(id, id, nullptr);
            d->Method = new TVXMMethod("TstBank", 900, "T");
            d->AlwaysUsed = 1;
            d->Variants.push_back(variant(v));
            s->MethodDescs.push_back(d);
        }
        return s;
    };
    c.objekty = section("Objekty", "SG_OBJEKTY", {"Tst budova"});
    c.ostatni = section("Ostatni", "SG_OSTATNI", {"Tst ostatni"});
    c.pozemky = section("Pozemky", "SG_POZEMKY", {"Tst pozemek"});
    c.vynosy = section("Vynosy", "SG_VYNOSY", {"Tst vynos"});
    c.porovnani = section("Porovnani", "SG_POROVNANI", {"Tst porovnani"});
    c.orna = section("Orna", "SG_ORNA_PUDA", {"ZS hrre", "ZS bpejporov", "ZS jtcporov"});
    c.review = new TVXMReview(2816, "REV_TST_BANK", "T", "", nullptr, nullptr);
    c.review->ReviewDataClass = DC_REVIEW_DATA();
    c.review->DefaultReviewData = new TVXDataClassObject(DC_REVIEW_DATA());
    c.review->StaticDataClass = StaticDataClass("DC_STATIC_DATA_MARVELNA");
    c.review->DefaultStaticData = new TVXDataClassObject(c.review->StaticDataClass);
    c.review->Sections = {c.objekty, c.ostatni, c.pozemky, c.vynosy, c.porovnani, c.orna};
    return c;
}

inline std::unique_ptr<TVXReview> NewReview() {
    auto review = std::make_unique<TVXReview>(Catalogue().review);
    // The same number as the id given to the methodology in Catalogue; change the two together.
    review->ReviewData.SetDword("Metodika", 2816);
    return review;
}

// A used object of the section in the bundle, its first method's input set by the values.
inline TVXObject* AddObject(TVXReview& review, TVXMSection* section, const char* name,
                            std::initializer_list<std::pair<const char*, double>> values = {},
                            const char* bundle = "Objects", uint32_t part = 0) {
    auto* o = new TVXObject;
    o->Review = &review;
    o->SetSection(section);
    o->Data.SetString("Name", Utf8ToVX(name));
    o->Data.SetBool("Is used", true);
    o->Data.SetDword("Part index", part);
    review.GetObjects(bundle)->Insert(o);
    // Runs after SetSection and writes the same values to each method the object has by then; with
    // no methods the values go nowhere.
    for (uint32_t k = 0; k < o->MethodCount(); ++k)
        for (const auto& [item, v] : values)
            o->GetMethod(k)->Input.SetDouble(item, v);
    return o;
}

inline TVXPart* AddPart(TVXReview& review, const char* name) {
    auto* part = new TVXPart(&review);
    part->Data.SetString("Název"_vx.c_str(), Utf8ToVX(name));
    review.Parts.Insert(part);
    return part;
}

} // namespace bankfixture
