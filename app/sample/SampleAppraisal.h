#pragma once
// The sample appraisal that a first run opens, and larger ones of the same make for measuring: a
// family house and its plot under the decree 3/2008, at an address of a municipality that the
// lexicon holds, written through the appraisal's own writer.

#include <cstdint>

class TVXReview;
class TVXString;

// The municipality of the sample (its public code); the lexicon gives its names and areas.
constexpr uint32_t kSampleMunicipality = 529303;

// Needs the model registered and the lexicon server reachable. houses pairs of a family house and
// its plot: 1 for the sample, 250 for a 500-object appraisal. growths objects of ornamental growths
// spread among them, each valued in the simplified way from the price of all the plots, as a new growths
// object takes it (the growths' kind must be registered for them to be priced).
TVXReview* MakeSampleAppraisal(uint32_t houses = 1, uint32_t growths = 0);
// Writes the appraisal to path (replacing a file there, the old copy kept until the new is whole).
void SaveSampleAppraisal(TVXReview& review, const TVXString& path);
