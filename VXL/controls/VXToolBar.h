#pragma once
// TVXToolBar: the forms' tool bar, flat and without hints, carrying the library's kind marker.

#include "VXWinControl.h"

#include <QToolBar>

class TVXToolBar : public QToolBar, public TVXComponent {
public:
    explicit TVXToolBar(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    bool ShowHint() const { return showHint_; }
    bool Flat() const { return flat_; }

protected:
    bool event(QEvent* e) override;

private:
    bool showHint_ = false;
    bool flat_ = true;
};
