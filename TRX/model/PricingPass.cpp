#include "PricingPass.h"

#include "Part.h"
#include "Review.h"
#include "VXList.h"

namespace {

TPricingPass*& Innermost() {
    static TPricingPass* pass = nullptr;
    return pass;
}

} // namespace

TPricingPass::TPricingPass(TVXReview* review) : review_(review), outer_(Innermost()) {
    Innermost() = this;
}

TPricingPass::~TPricingPass() {
    Innermost() = outer_;
}

TPricingPass* TPricingPass::Of(const TVXReview* review) {
    if (!review) return nullptr;
    // The outermost pass of the appraisal holds the figures; an inner one of it only nests.
    TPricingPass* found = nullptr;
    for (TPricingPass* p = Innermost(); p; p = p->outer_)
        if (p->review_ == review) found = p;
    return found;
}

TVXPart* TPricingPass::FindPart(uint32_t id) {
    if (!partsMade_) {
        partsMade_ = true;
        for (uint32_t i = 0; i < review_->Parts.Count(); ++i)
            if (auto* p = dynamic_cast<TVXPart*>(review_->Parts.GetItem(static_cast<uint16_t>(i))))
                parts_.try_emplace(p->Data.GetDword("Id"), p); // the first of an id, as a walk finds it
    }
    auto it = parts_.find(id);
    return it == parts_.end() ? nullptr : it->second;
}
