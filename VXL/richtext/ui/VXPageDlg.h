#pragma once
// TVXPageDlg: the page setup dialog of a rich-text editor. Paper, orientation and margins are
// edited in a copy of the editor's page layout, shown on a scaled preview of the current page, and
// written to the editor in one assignment on OK.

#include "RichDocument.h"
#include "VXCustomDlg.h"
#include "VXForm.h"
#include "VXRichText.h"

#include <QPointer>

#include <memory>
#include <vector>

class QLabel;
class TRichPaginator;
class TVXSimpleComboBox;

// A named paper size; Id is the QPageSize id, -1 for the custom size.
struct TVXPaperDef {
    QString Name;
    int Id = -1;
    int32_t Width = 0;
    int32_t Height = 0;
};

// The paper list: the custom size first, then the default printer's sizes (a fixed list without
// a printer).
std::vector<TVXPaperDef> VXPaperDefinitions();

// A disabled rich-text control that shows its first page scaled: Zoom pixels per inch, XOffset in
// pixels, YOffset in twips of the page.
class TVXPagePreview : public TVXRichText {
public:
    explicit TVXPagePreview(QWidget* parent = nullptr);
    ~TVXPagePreview() override;
    TRichPageLayout& Page() { return Editor().Document().Page; }
    // The layout or text changed: lays the page out again and repaints.
    void Relayout();
    int32_t XOffset = 0, YOffset = 0, Zoom = 100;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class TVXPreviewCanvas;
    QWidget* canvas_ = nullptr;
    std::unique_ptr<TRichPaginator> pages_;
};

class TFPagePropDlg : public TVXDialogForm {
public:
    explicit TFPagePropDlg(QWidget* parent = nullptr);
    void Ok();

    TVXSimpleComboBox *PageComboBox = nullptr, *OrientationComboBox = nullptr;
    TVXDoubleEdit *WidthEdit = nullptr, *HeightEdit = nullptr;
    TVXUpDown *WidthUpDown = nullptr, *HeightUpDown = nullptr;
    TVXDoubleEdit *LeftEdit = nullptr, *RightEdit = nullptr, *TopEdit = nullptr, *BottomEdit = nullptr;
    TVXDoubleEdit *HeaderEdit = nullptr, *FooterEdit = nullptr;
    TVXPagePreview* Preview = nullptr;
    // The editor's layout, written on OK.
    TRichPageLayout* EditorPage = nullptr;
    std::vector<TVXPaperDef> Papers;
};

class TVXPageDlg : public TVXCustomDlg {
public:
    explicit TVXPageDlg(QObject* owner = nullptr) : TVXCustomDlg(owner) {}
    bool Execute() override;

    // Builds and fills the form as Execute shows it; false without an editor.
    bool CreateForm();
    TFPagePropDlg* Form() const { return form_; }

    void CopyActivePage();
    void CheckMargins();
    void PageComboBoxChange();
    void PageOrientationChange();
    void PagePropChange();
    void PagePropChangeLM();
    void PagePropChangeRM();
    void PagePropChangeTM();
    void PagePropChangeBM();
    void FitPreview();

    // The fit of a page (twips, as stored) into a preview of w x h pixels: zoom in per cent (pixels
    // per inch), the horizontal offset in pixels and the vertical one in twips.
    struct TFit {
        int32_t Zoom, XOffset, YOffset;
    };
    static TFit Fit(const TRichPageLayout& page, int w, int h);

    QPointer<TVXRichText> RichText;

private:
    void MarginChanged(TVXDoubleEdit* edit, TVXDoubleEdit* other, int32_t TRichPageLayout::*own,
                       int32_t TRichPageLayout::*opposite, int32_t TRichPageLayout::*size);
    QPointer<TFPagePropDlg> form_;
};
