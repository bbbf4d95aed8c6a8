#pragma once
// The state of the property (location kind and connections) in the findings section, once for the
// current and once for the future state. For now an empty frame that takes its parameters.

#include "VXFrame.h"

#include <cstdint>

class TFBUZStavNemovitostiFrame : public TVXFrame {
public:
    explicit TFBUZStavNemovitostiFrame(TVXComponent* owner, QWidget* parent = nullptr);
    // group: the property-type group (GetPropertyTypeGroup); mode: the valuation mode.
    void InitFrameParams(uint32_t group, int32_t mode);

    uint32_t Group = 0xFF000000u;
    int32_t Mode = 0;
};
