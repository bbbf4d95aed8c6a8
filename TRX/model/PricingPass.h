#pragma once
// One pricing of a whole appraisal. While it runs no input changes, so what many objects ask of the
// same others (a land object's figures for the growths on it, the Kp that the buildings of a part
// give) is worked out at its first call and kept until the pricing ends. Passes nest: an inner pass
// of the same appraisal uses the outer one's figures. GUI thread only, like all document work.

#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

class TVXMethod;
class TVXObject;
class TVXPart;
class TVXReview;

// What a land valuation hands to the growths: its price and area for the simplified valuation, and
// whether its check let it count at all.
struct TLandForGrowths {
    bool Counts = false;
    double Price = 0.0; // may be NaN: the caller skips it as it would the method's own figure
    double Area = 0.0;
};

// The automatic Kp's choice among the candidates of one part under one decree.
struct TKpChoiceKey {
    uint32_t Decree = 0;
    uint32_t Part = 0; // 0xFFFFFFFF: every object is a candidate
    bool WithKi = false;
    bool operator<(const TKpChoiceKey& o) const {
        return std::tie(Decree, Part, WithKi) < std::tie(o.Decree, o.Part, o.WithKi);
    }
};
struct TKpChoiceFigures {
    double Best = 0.0, Ki = 1.0, Base = 0.0;
    bool HasBase = false;
    uint32_t Uid = 0;
    uint8_t Flag = 0;
};

class TPricingPass {
public:
    explicit TPricingPass(TVXReview* review);
    ~TPricingPass();
    TPricingPass(const TPricingPass&) = delete;
    TPricingPass& operator=(const TPricingPass&) = delete;

    // The pass open for the appraisal, or null: every figure is then worked out at each call.
    static TPricingPass* Of(const TVXReview* review);

    std::unordered_map<const TVXMethod*, TLandForGrowths> LandForGrowths;
    // The land price and area that growths on a plot (by its object's UID, 0xFFFFFFFF for all)
    // take, summed in the objects' order.
    std::unordered_map<uint32_t, std::pair<double, double>> LandSumsForGrowths;
    std::map<TKpChoiceKey, TKpChoiceFigures> KpChoices;
    // The objects that may give a part its Kp, in the objects' order, by part index (0xFFFFFFFF:
    // all, when the appraisal is not divided); made by the first Kp that asks.
    std::unordered_map<uint32_t, std::vector<TVXObject*>> KpCandidates;
    bool KpCandidatesMade = false;

    // The appraisal's part of that id, as TVXReview::FindPart finds it, from an index made once.
    TVXPart* FindPart(uint32_t id);

private:
    TVXReview* review_;
    TPricingPass* outer_;
    std::unordered_map<uint32_t, TVXPart*> parts_;
    bool partsMade_ = false;
};
