#pragma once
// THostedFrame: a sheet that a market land frame or dialog embeds on its own record. The host often
// binds only after it has built the sheet; the sheet then binds too and lets its controls show the
// record now bound.

#include "VXFrame.h"

class THostedFrame : public TVXFrame {
public:
    explicit THostedFrame(TVXComponent* owner, QWidget* parent = nullptr) : TVXFrame(owner, parent) {}

    void Loaded() override;
    void FinishLoading() override;

private:
    bool finishing_ = false;
};
