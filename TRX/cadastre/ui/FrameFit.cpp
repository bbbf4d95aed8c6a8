/*
 * Sizes a frame to its content and refits only the nearest scroll box above; null is ignored.
 */
#include "FrameFit.h"

#include "VXScrollBox.h"

#include <QWidget>

void FitFrameInScrollBox(QWidget* frame) {
    if (!frame) return;
    frame->adjustSize();
    for (QWidget* w = frame->parentWidget(); w; w = w->parentWidget())
        if (auto* box = dynamic_cast<TVXScrollBox*>(w)) {
            box->FitContent();
            break;
        }
}
