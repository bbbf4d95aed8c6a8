/*
 * Builds a frame, hidden at first, that holds one rich-text editor and a popup menu, passes
 * keyboard focus on to the editor, and gives the editor to an installed hook on destruction.
 */
#include "TextEditorFrame.h"

#include "VXPopupMenu.h"
#include "VXRichText.h"

#include <QFocusEvent>
#include <QVBoxLayout>

TFTextEditorFrame::TFTextEditorFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FTextEditorFrame");
    hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    VXRichText1 = new TVXRichText(this, this);
    VXRichText1->setObjectName("VXRichText1");
    layout->addWidget(VXRichText1, 1);
    VXPopupMenu1 = new TVXPopupMenu(this, this);
}

TFTextEditorFrame::~TFTextEditorFrame() {
    // Runs before the base destructors delete the child widgets, so the hook still gets a whole
    // editor; an empty hook is skipped.
    if (auto& hook = DetachEditorHook()) hook(VXRichText1);
}

std::function<void(TVXRichText*)>& TFTextEditorFrame::DetachEditorHook() {
    static std::function<void(TVXRichText*)> hook;
    return hook;
}

std::function<std::unique_ptr<TWPRichText>(const QString&)>& TFTextEditorFrame::TemplateFragmentHook() {
    static std::function<std::unique_ptr<TWPRichText>(const QString&)> hook;
    return hook;
}

void TFTextEditorFrame::focusInEvent(QFocusEvent* e) {
    // An editor that is hidden or disabled cannot take the focus, so the base class handles the
    // event then.
    if (VXRichText1->isEnabled() && VXRichText1->isVisible())
        VXRichText1->setFocus(e->reason());
    else
        TVXFrame::focusInEvent(e);
}
