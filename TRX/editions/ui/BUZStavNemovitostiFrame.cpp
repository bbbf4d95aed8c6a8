#include "BUZStavNemovitostiFrame.h"

TFBUZStavNemovitostiFrame::TFBUZStavNemovitostiFrame(TVXComponent* owner, QWidget* parent)
    : TVXFrame(owner, parent) {
    setObjectName("FBUZStavNemovitostiFrame");
    setMinimumHeight(8);
    FinishLoading();
}

void TFBUZStavNemovitostiFrame::InitFrameParams(uint32_t group, int32_t mode) {
    Group = group;
    Mode = mode;
}
