// Writes the seeds of the appraisal reader's fuzz target: for every methodology of the catalogue an
// appraisal with a part and no object, and for every object kind (variant) that a section offers an
// appraisal of the first methodology that offers it, holding one object of that kind (a kind that
// no section offers in an object of the first methodology's first section), each through the
// appraisal's own writer. trx_make_appraisal_seeds <folder>; runs with TRX_ROOT set to a folder
// of its own.

#include "AppraisalKinds.h"
#include "Catalogue.h"
#include "CatalogueRegistry.h"
#include "Method.h"
#include "Object.h"
#include "Part.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXException.h"
#include "VXList.h"
#include "VXStream.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace {

void Save(TVXReview& review, const std::string& path) {
    TMemoryStream stream;
    review.Write(&stream);
    stream.SaveToFile(Utf8ToVX(path.c_str()));
}

std::string Name(const char* text) {
    std::string name;
    for (const char* c = text; *c; ++c)
        name += (std::isalnum(static_cast<unsigned char>(*c)) != 0) ? *c : '_';
    return name;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    try {
        VXLibraryInit();
        testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer");
        RegisterAppraisalKinds();
        std::set<TVXMVariant*> written;
        int files = 0;
        for (uint32_t r = 0; r < TVXRegReviewHierarchy::GetReviewCount(); ++r) {
            TVXMReview* methodology = TVXRegReviewHierarchy::GetReview(r);
            {
                TVXReview review(methodology);
                review.Parts.Insert(new TVXPart(&review));
                review.NextPartId = 1;
                Save(review, folder + "/" + Name(methodology->Identifier) + ".pos");
                ++files;
            }
            for (TVXMSection* section : methodology->Sections)
                for (TVXMethodDesc* desc : section->MethodDescs) {
                    std::vector<TVXMVariant*> variants = desc->Variants;
                    for (TVXMethodDescItem* item : desc->Items)
                        variants.insert(variants.end(), item->Variants.begin(), item->Variants.end());
                    for (TVXMVariant* variant : variants) {
                        if (!variant || written.count(variant)) continue;
                        TVXReview review(methodology);
                        TVXList* objects = review.GetObjects();
                        if (!objects) continue;
                        auto* object = new TVXObject;
                        object->Review = &review;
                        object->Data.SetString("Name", TVXString(variant->Name));
                        object->Data.SetDword("UID", 1);
                        object->SetSection(section);
                        bool set = false;
                        for (uint32_t m = 0; m < object->MethodCount(); ++m) {
                            TVXMethod* method = object->GetMethod(m);
                            if (method->MethodDesc != desc || !method->IsVariantAllowed(variant)) continue;
                            method->SetVariant(variant);
                            method->Used = 1;
                            set = true;
                        }
                        objects->Insert(object);
                        if (!set) continue;
                        written.insert(variant);
                        Save(review, folder + "/" + Name(methodology->Identifier) + "-" +
                                         Name(section->Identifier) + "-" + Name(variant->Name) + ".pos");
                        ++files;
                    }
                }
        }
        // Kinds that no section offers (the valuation units' static objects, say) still have input
        // records a file can hold: each goes into an object of the first section with a method.
        TVXMReview* first = TVXRegReviewHierarchy::GetReview(0);
        for (TVXMVariant* variant : TVXRegReviewHierarchy::Instance().Variants) {
            if (!variant || !variant->InputClass || written.count(variant)) continue;
            for (TVXMSection* section : first->Sections) {
                TVXReview review(first);
                TVXList* objects = review.GetObjects();
                if (!objects) break;
                auto* object = new TVXObject;
                object->Review = &review;
                object->Data.SetString("Name", TVXString(variant->Name));
                object->Data.SetDword("UID", 1);
                object->SetSection(section);
                objects->Insert(object);
                if (object->MethodCount() == 0) continue;
                object->GetMethod(0)->SetVariant(variant);
                written.insert(variant);
                Save(review,
                     folder + "/" + Name(first->Identifier) + "-unoffered-" + Name(variant->Name) + ".pos");
                ++files;
                break;
            }
        }
        std::printf("%d appraisals, %zu of %zu object kinds\n", files, written.size(),
                    TVXRegReviewHierarchy::Instance().Variants.size());
    } catch (const EVXException& e) {
        std::fprintf(stderr, "%s\n", VXToUtf8(e.Message()).c_str());
        return 1;
    }
    return 0;
}
