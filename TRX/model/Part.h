#pragma once
// TVXPart: one property of an appraisal at one place, with its record DC_PART (location, lexicon
// and cadastre codes, coefficients, ownership-sheet data). Valued objects refer to it by "Id".
//
// Stream form: class version (u8, 0), then the record.

#include "VXBasic.h"
#include "VXDataClassObject.h"

class TVXReview;

class TVXPart : public TVXBasic {
    VX_DECLARE_CLASS(TVXPart)

    TVXPart();
    // "Id" from the appraisal's counter, which then goes up by one.
    explicit TVXPart(TVXReview* review);
    // The record copied; a new "Id" from the source's appraisal.
    TVXPart(const TVXPart& other);
    // The record copied with its "Id", for the part list of a copied appraisal.
    TVXPart(const TVXPart& other, TVXReview* review);
    TVXPart& operator=(const TVXPart&) = delete;
    ~TVXPart() override = default;

    bool IsConsistent(TVXConsistList& list) override;
    void Write(TStream* stream) const override;
    void Read(TStream* stream) override;
    void* GetInternalData() override { return static_cast<TVXDataObject*>(&Data); }

    TVXReview* Review = nullptr;
    TVXDataClassObject Data;
};
