#pragma once
// The two pages of the object frames of wells, other buildings and demolitions: the classification
// page, a scroll box whose sections stack from the top, and the description page with the text
// editor bound to the valued object's "Description".

class QVBoxLayout;
class QWidget;
class TFTextEditorFrame;
class TVXFrame;
class TVXPageControl;
class TVXPanel;
class TVXScrollBox;

struct TObjectFramePages {
    TVXPageControl* Pages = nullptr;
    TVXScrollBox* ScrollBox = nullptr;
    // The stack of sections on the classification page; sections are parented to Content.
    QWidget* Content = nullptr;
    QVBoxLayout* Stack = nullptr;
};

// Fills the frame with the page control and its classification page.
TObjectFramePages MakeObjectFramePages(TVXFrame* frame, const char* classificationCaption);
// Appends the borderless "MainPanel" to the classification page's stack; its rows go into its
// vertical layout.
TVXPanel* AddMainPanel(TVXFrame* frame, const TObjectFramePages& pages);
// Appends the description page; the frame answers the editor's context number itself.
TFTextEditorFrame* AddDescriptionPage(TVXFrame* frame, TVXPageControl* pages, const char* caption);
