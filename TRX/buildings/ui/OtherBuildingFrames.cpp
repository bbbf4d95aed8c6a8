/*
 * Builds the frames of an otherwise valued building and of a demolition from the same pieces. Each
 * constructor takes its record, creates the pages, puts a grid of amounts on top and the
 * adjustment sections below, appends the description page and loads the controls. Only after that
 * does it call InitFrameParams, which sets the modes of sections that must already exist.
 */
#include "AdjustmentFrames.h"
#include "ControlVyhlaska.h"
#include "DemoliceFrame.h"
#include "FrameRows.h"
#include "JinaStavbaFrame.h"
#include "ObjectFramePages.h"
#include "TextEditorFrame.h"
#include "VXDoubleEdit.h"
#include "VXForm.h"
#include "VXLabel.h"
#include "VXRichText.h"
#include "VXScrollBox.h"
#include "VynosAdminFrame.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace {

// A grid of labelled amounts on a borderless panel: label, edit, unit per row.
struct TAmountGrid {
    TVXPanel* panel;
    QGridLayout* grid;
    // The next free grid row; Add places its widgets there and then moves it on.
    int rows = 0;

    TAmountGrid(QWidget* parent, TVXComponent* owner) : panel(new TVXPanel(parent, owner)) {
        panel->setObjectName("MainPanel");
        panel->BevelOuter = bvNone;
        grid = new QGridLayout(panel);
        grid->setContentsMargins(8, 6, 8, 6);
        grid->setHorizontalSpacing(6);
        // The empty fourth column takes the spare width, so labels, edits and units stay together
        // on the left.
        grid->setColumnStretch(3, 1);
    }
    // Adds one row and returns its edit. The item becomes the edit's reference, the key of the
    // amount it is bound to, while name is just the widget's object name.
    TVXDoubleEdit* Add(TVXComponent* owner, const char* text, const char* name, const char* item,
                       int decimals, const char* unit, TVXLabel** labelOut = nullptr) {
        auto* label = new TVXLabel(panel, owner);
        label->SetText(QString::fromUtf8(text));
        FitLabel(label);
        auto* edit = new TVXDoubleEdit(panel, owner);
        edit->setObjectName(name);
        edit->Reference = item;
        edit->DecimalPlaces = decimals;
        edit->setFixedWidth(120);
        grid->addWidget(label, rows, 0);
        grid->addWidget(edit, rows, 1);
        // A coefficient passes no unit, which leaves the third column of its row empty.
        if (unit) {
            auto* u = new TVXLabel(panel, owner);
            u->SetText(QString::fromUtf8(unit));
            FitLabel(u);
            grid->addWidget(u, rows, 2);
        }
        // Handed out for callers that must change the label later, as TFJinaStavbaFrame does to
        // hide the one for Kp.
        if (labelOut) *labelOut = label;
        ++rows;
        return edit;
    }
};

// Creates a section of type F below those already stacked. F needs a constructor taking the owner
// and the parent widget.
template <typename F> F* AddSection(TVXFrame* owner, const TObjectFramePages& pages, const char* name) {
    auto* frame = new F(owner, pages.Content);
    frame->setObjectName(name);
    pages.Stack->addWidget(frame);
    return frame;
}

} // namespace

TFJinaStavbaFrame::TFJinaStavbaFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FJinaStavbaFrame");
    // The frame takes the record its window reserved before its sub-frames bind to its parts.
    Loaded();
    const TObjectFramePages pages = MakeObjectFramePages(this, "Zatřídění:");
    VXPageControl1 = pages.Pages;
    VXScrollBox1 = pages.ScrollBox;
    // The grid object is only a local helper: it has no destructor, and the panel it made stays
    // behind under the page's content.
    TAmountGrid main(pages.Content, this);
    MainPanel = main.panel;
    VXDoubleEdit1 =
        main.Add(this, "Cena stavby určená jiným způsobem:", "VXDoubleEdit1", "Vychozi cena", 2, "Kč");
    VXDoubleEdit2 = main.Add(this, "Koeficient změny cen staveb Ki:", "VXDoubleEdit2", "Ki", 3, nullptr);
    VXDoubleEdit3 = main.Add(this, "Koefiient prodejnosti Kp:", "VXDoubleEdit3", "Kp", 3, nullptr, &VXLabel4);
    VXLabel4->setObjectName("VXLabel4");
    pages.Stack->addWidget(MainPanel);
    FKPamatkaFrame1 = AddSection<TFKPamatkaFrame>(this, pages, "FKPamatkaFrame1");
    FNedostavbaFrame1 = AddSection<TFNedostavbaFrame>(this, pages, "FNedostavbaFrame1");
    FVynosAdminFrame1 = AddSection<TFVynosAdminFrame>(this, pages, "FVynosAdminFrame1");
    FOpotrebeniFrame1 = AddSection<TFOpotrebeniFrame>(this, pages, "FOpotrebeniFrame1");
    FVPodilFrame1 = AddSection<TFVPodilFrame>(this, pages, "FVPodilFrame1");
    FRadonFrame1 = AddSection<TFRadonFrame>(this, pages, "FRadonFrame1");
    // Takes up the remaining height so that the sections stay at the top; a section added after it
    // would sit below the gap.
    pages.Stack->addStretch(1);
    FTextEditorFrame1 = AddDescriptionPage(this, VXPageControl1, "Popis:");
    FTextEditorFrame1->VXRichText1->OnGetContext = [this](TVXRichText* s, uint16_t& context) {
        FTextEditorFrame1VXRichText1GetContext(s, context);
    };
    FinishLoading();
    // Skipped when the owner is not a form; the sections then keep the modes they were created
    // with.
    if (TVXForm* form = ::AsForm(Owner())) InitFrameParams(form->FrameParam);
}

// The passed parameter is ignored; the decree is read from the control instead.
void TFJinaStavbaFrame::InitFrameParams(uint8_t) {
    const VyhlaskaCode code = GetControlVyhlaska(this);
    const uint8_t d = code & 0x7F;
    // The comparisons rely on the decree codes rising with time. Outside this range the sections
    // keep their previous modes, while the bank settings below still apply.
    if (d >= VYHLASKA_178_1994 && d <= VYHLASKA_3_2008) {
        // For 178/1994 the chain gives mode 2 here, then 1 for FVynosAdminFrame1 and 0 for
        // FRadonFrame1. At the other end, 3/2008 gives 0, 0 and 1.
        FKPamatkaFrame1->SetMode(d == VYHLASKA_178_1994 ? 2 : d <= VYHLASKA_279_1997 ? 1 : 0);
        FNedostavbaFrame1->SetMode(1);
        FVynosAdminFrame1->InitFrameParams(d <= VYHLASKA_295_1995 ? 1 : d <= VYHLASKA_173_2000 ? 2 : 0);
        FRadonFrame1->SetMode(d <= VYHLASKA_295_1995 ? 0 : 1);
        FVPodilFrame1->InitFrameParams(0xFF);
    }
    // The savings bank takes no Kp of the valuer's.
    const bool bank = VyhlaskaIsBank(code);
    // Label and edit are switched together so that neither stands alone. Hiding does not clear the
    // stored "Kp".
    VXLabel4->setVisible(!bank);
    VXDoubleEdit3->setVisible(!bank);
    // Gets the full code, not the masked d, along with the mode: 3 for a bank, 1 otherwise.
    FOpotrebeniFrame1->SetMode(bank ? 3 : 1, code);
}

// Answers the description editor's request through the handler set in the constructor. The
// demolition frame answers 11, so the two kinds stay distinct.
void TFJinaStavbaFrame::FTextEditorFrame1VXRichText1GetContext(TVXRichText*, uint16_t& context) {
    context = 12;
}

TFDemoliceFrame::TFDemoliceFrame(TVXComponent* owner, QWidget* parent) : TVXFrame(owner, parent) {
    setObjectName("FDemoliceFrame");
    // Without a parent after the base, the owner holds the frame.
    if (!parentWidget() && owner && owner->Widget()) setParent(owner->Widget());
    // As in TFJinaStavbaFrame, the record has to be taken before the sub-frames are created.
    Loaded();
    const TObjectFramePages pages = MakeObjectFramePages(this, "Zatřídění:");
    VXPageControl1 = pages.Pages;
    VXScrollBox1 = pages.ScrollBox;
    // Both amounts are in crowns with two decimals: the value of the remaining material and the
    // cost of removal.
    TAmountGrid main(pages.Content, this);
    MainPanel = main.panel;
    VXDoubleEdit1 =
        main.Add(this, "Zůstatková cena materiálu:", "VXDoubleEdit1", "Zbyt cena materialu", 2, "Kč");
    VXDoubleEdit2 = main.Add(this, "Náklady nutné na odstranění stavby:", "VXDoubleEdit2",
                             "Naklady na odstraneni", 2, "Kč");
    pages.Stack->addWidget(MainPanel);
    FVPodilFrame1 = AddSection<TFVPodilFrame>(this, pages, "FVPodilFrame1");
    pages.Stack->addStretch(1);
    FTextEditorFrame1 = AddDescriptionPage(this, VXPageControl1, "Popis:");
    FTextEditorFrame1->VXRichText1->OnGetContext = [this](TVXRichText* s, uint16_t& context) {
        FTextEditorFrame1VXRichText1GetContext(s, context);
    };
    FinishLoading();
    if (TVXForm* form = ::AsForm(Owner())) InitFrameParams(form->FrameParam);
}

// Nothing here depends on the decree; the share section is the only one to set up.
void TFDemoliceFrame::InitFrameParams(uint8_t) {
    FVPodilFrame1->InitFrameParams(0xFF);
}

void TFDemoliceFrame::FTextEditorFrame1VXRichText1GetContext(TVXRichText*, uint16_t& context) {
    context = 11;
}
