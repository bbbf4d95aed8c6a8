#pragma once
// The land frames of the decrees 178/1994 to 325/2002: members of the family of TFPozemkyFrame that
// give their rows, captions, panels and Kp set-up.

#include "PozemkyFrames.h"

// 178/1994 and 295/1995: no Kp frame, four reduced-use rows of farm land.
class TFPozemky1Frame : public TFPozemkyFrame {
public:
    explicit TFPozemky1Frame(TVXComponent* owner);
    void InitFrameParams(uint8_t param) override;

    void VXB14Click() { ZemClick(); }
    void VXB15Click() { LesClick(); }
    void OstClick() { OstatniClick(); }
};

// 279/1997.
class TFPozemky2Frame : public TFPozemkyFrame {
public:
    explicit TFPozemky2Frame(TVXComponent* owner);
    void InitFrameParams(uint8_t param) override;

    void VXGrid3DataChanged(TVXGrid* s, int32_t c, int32_t r) { VXGridS3DataChanged(s, c, r); }
};

// 127/1999: the "Min" column of the other building plots.
class TFPozemky3Frame : public TFPozemkyFrame {
public:
    explicit TFPozemky3Frame(TVXComponent* owner);
    void InitFrameParams(uint8_t param) override;

    void VXGrid4GetData(TVXGrid* s, bool& handled) { VXGridS2GetData(s, handled); }
    void VXGrid3GetData(TVXGrid* s, bool& handled) { VXGridS3GetData(s, handled); }
    void VXGrid3DataChanged(TVXGrid* s, int32_t c, int32_t r) { VXGridS3DataChanged(s, c, r); }
};

// 173/2000, 338/2001 and 325/2002: the building ban on list II, the water areas by decree.
class TFPozemky4Frame : public TFPozemkyFrame {
public:
    explicit TFPozemky4Frame(TVXComponent* owner);
    void InitFrameParams(uint8_t param) override;

    void VXGrid3DataChanged(TVXGrid* s, int32_t c, int32_t r) { VXGridS3DataChanged(s, c, r); }
};
