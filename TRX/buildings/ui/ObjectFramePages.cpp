/*
 * Builds the common skeleton of the object frames. MakeObjectFramePages comes first, since its
 * result carries the content widget and stack that AddMainPanel and the frames' own sections go
 * into; AddDescriptionPage then appends the editor to the same page control.
 */
#include "ObjectFramePages.h"

#include "TextEditorFrame.h"
#include "VXPageControl.h"
#include "VXRichText.h"
#include "VXScrollBox.h"

#include <QVBoxLayout>

TObjectFramePages MakeObjectFramePages(TVXFrame* frame, const char* classificationCaption) {
    TObjectFramePages p;
    auto* top = new QVBoxLayout(frame);
    top->setContentsMargins(0, 0, 0, 0);
    p.Pages = new TVXPageControl(frame, frame);
    p.Pages->setObjectName("VXPageControl1");
    top->addWidget(p.Pages);
    p.ScrollBox = new TVXScrollBox(frame, p.Pages);
    p.ScrollBox->setObjectName("VXScrollBox1");
    p.ScrollBox->setWidgetResizable(true);
    p.Pages->AddPage(p.ScrollBox, QString::fromUtf8(classificationCaption));
    p.Content = p.ScrollBox->Content();
    p.Stack = new QVBoxLayout(p.Content);
    // Keeps the content at least as large as its sections need, so the box scrolls instead of
    // squeezing them.
    p.Stack->setSizeConstraint(QLayout::SetMinimumSize);
    p.Stack->setContentsMargins(0, 0, 0, 0);
    p.Stack->setSpacing(0);
    return p;
}

// The panel lands below whatever is already in the stack, so the order of calls is the order on
// screen.
TVXPanel* AddMainPanel(TVXFrame* frame, const TObjectFramePages& pages) {
    auto* panel = new TVXPanel(pages.Content, frame);
    panel->setObjectName("MainPanel");
    panel->BevelOuter = bvNone;
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 4, 0, 4);
    rows->setSpacing(0);
    pages.Stack->addWidget(panel);
    return panel;
}

TFTextEditorFrame* AddDescriptionPage(TVXFrame* frame, TVXPageControl* pages, const char* caption) {
    auto* editor = new TFTextEditorFrame(frame, pages);
    editor->setObjectName("FTextEditorFrame1");
    // The reference and object type say what the editor binds to, so they are set before
    // FinishLoading.
    editor->VXRichText1->Reference = "Description";
    editor->VXRichText1->DataObjectType = dotExtra;
    pages->AddPage(editor, QString::fromUtf8(caption));
    // Bound to the host frame now: its controls load from the object's record.
    editor->FinishLoading();
    editor->show();
    return editor;
}
