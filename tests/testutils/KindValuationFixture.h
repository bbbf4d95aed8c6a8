#pragma once
// What the tests of the decree kinds' computations share: one object valued by the catalogue's
// variant of a kind in an appraisal of the test's own, the usual input parts, the amounts to the
// haléř and the check's findings.

#include "Catalogue.h"
#include "CatalogueVariants.h"
#include "Method.h"
#include "ModelRegistration.h"
#include "Object.h"
#include "Review.h"
#include "ReviewData.h"
#include "VXConsistList.h"
#include "VXDataClassObject.h"
#include "VXList.h"
#include "VXString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

inline void ExpectAmount(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, 1e-6) << what;
}

// The amount rounded to the haléř.
inline double Cents(double x) {
    return std::floor(x / 0.01 + 0.5) * 0.01;
}

using Finding = std::tuple<EVXConsistItemType, std::string, std::string>; // kind, UTF-8 text, item

inline std::vector<Finding> Findings(const TVXConsistList& list) {
    std::vector<Finding> out;
    for (int i = 0; i < list.Count(); ++i) {
        const TVXConsistItem item = list.GetItem(i);
        out.emplace_back(item.kind, VXToUtf8(item.text), VXToUtf8(item.item));
    }
    return out;
}

inline bool Has(const std::vector<Finding>& findings, const Finding& f) {
    return std::find(findings.begin(), findings.end(), f) != findings.end();
}

// "item: text" of each finding.
inline std::vector<std::string> FindingLines(const TVXConsistList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) {
        const TVXConsistItem item = list.GetItem(i);
        out.push_back(VXToUtf8(item.item) + ": " + VXToUtf8(item.text));
    }
    return out;
}

class KindValuationTest : public ::testing::Test {
protected:
    // A new appraisal holding a new object, and the descriptor of the decree its method is valued
    // under; the catalogue registry owns the descriptor.
    void NewAppraisal(VyhlaskaCode decree, const char* descriptor) {
        desc_ = new TVXMethodDesc(decree, descriptor, "T", nullptr);
        review_ = std::make_unique<TVXReview>();
        review_->ReviewData.SetDataClass(DC_REVIEW_DATA());
        object_ = std::make_unique<TVXObject>();
        object_->Review = review_.get();
    }

    // The appraisal's K5 and territory (the sample Kp of its municipality), without report parts
    // and without a correction of Kp.
    void SetTerritory(double k5, uint32_t territory = 210106) {
        TVXDataObject& data = review_->ReviewData;
        data.SetDouble("Koeficient K5", k5);
        data.SetDword("Kód obce"_vx.c_str(), territory);
        data.SetByte("Druh casti", 0);
        data.SetDouble("Korekce KP", 0.0);
    }

    // The object's method of the kind under the descriptor; the result record takes the kind's class.
    TVXMethod* NewMethod(const char* kind) {
        method_ = std::make_unique<TVXMethod>(object_.get());
        TVXMethod* m = method_.get();
        m->Review = review_.get();
        m->MethodDesc = desc_;
        m->SetVariant(CatalogueVariant(*KnownVariantFacts(kind)));
        result_.SetDataClass(static_cast<TVXDataClass*>(nullptr));
        result_.SetDataClass(m->Variant->ResultClass);
        return m;
    }

    static TVXDataObject* AddRow(TVXDataObject& record, const char* list) {
        auto* row = new TVXDataClassObject(record.GetListClass(list));
        record.GetList(list)->Insert(row);
        return row;
    }
    static TVXDataObject* Row(TVXDataObject& record, const char* list, uint16_t i) {
        return dynamic_cast<TVXDataObject*>(record.GetList(list)->GetItem(i));
    }

    // Linear wear: lived years of 100.
    static void Wear(TVXDataObject& in, uint16_t lived) {
        in.SetByte("Opotrebeni.Opotrebeni typ", 0);
        in.SetWord("Opotrebeni.Stari", lived);
        in.SetWord("Opotrebeni.Dalsi zivotnost", static_cast<uint16_t>(100 - lived));
        in.SetWord("Opotrebeni.Celkova zivotnost", 100);
    }
    // Linear wear of 20 %.
    static void Wear20(TVXMethod* m) { Wear(m->Input, 20); }

    TVXMethodDesc* desc_ = nullptr;
    std::unique_ptr<TVXReview> review_;
    std::unique_ptr<TVXObject> object_;
    std::unique_ptr<TVXMethod> method_;
    TVXDataClassObject result_;
};
