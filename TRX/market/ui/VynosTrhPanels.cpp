/*
 * Builds bevel-free panels and scrolling tab pages for the income frames and returns them as plain
 * Qt types, so a caller can lay them out without the library's control headers.
 */
#include "VynosTrhPanels.h"

#include "VXPageControl.h"
#include "VXScrollBox.h"

QWidget* MakeVynosPanel(QWidget* parent, TVXComponent* owner, const char* name) {
    auto* p = new TVXPanel(parent, owner);
    if (name) p->setObjectName(name);
    p->SetBevelOuter(bvNone);
    return p;
}

QScrollArea* MakeVynosScrollTab(TVXComponent* owner, TVXPageControl* pages, const QString& caption,
                                const QString& name) {
    auto* box = new TVXScrollBox(owner, pages);
    box->setObjectName(name);
    box->setWidgetResizable(true);
    pages->AddPage(box, caption);
    return box;
}

QWidget* ScrollContent(QScrollArea* box) {
    auto* vx = dynamic_cast<TVXScrollBox*>(box);
    // A plain scroll area gives its own widget.
    return vx ? vx->Content() : box->widget();
}
