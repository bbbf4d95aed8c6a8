/*
 * Edits paper size, orientation and margins beside a preview, and assigns the result to the
 * editor's layout on OK. CreateForm copies the layout into the preview's Page(), which is the
 * working copy: the handlers of the controls change it, CheckMargins and MarginChanged keep room
 * between opposite margins, and FitPreview scales and repaginates. Handlers are attached after the
 * controls have been filled. The layout holds twips while the fields show centimetres, so values
 * are converted on each way between them.
 */
#include "VXPageDlg.h"

#include "RichPages.h"
#include "RichText.h"
#include "VXButton.h"
#include "VXComboBox.h"
#include "VXDoubleEdit.h"
#include "VXUpDown.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPrinterInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

using namespace VXDlg;

namespace {

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TVXPaperDef Paper(const QPageSize& size) {
    // Twips takes centimetres, hence the division by 10: a width of 210 mm goes in as 21.0.
    const QSizeF mm = size.size(QPageSize::Millimeter);
    return {size.name(), static_cast<int>(size.id()), Twips(mm.width() / 10), Twips(mm.height() / 10)};
}

const char* const kSample = "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z 0 1 2 3 4 5 6 7 8 9 "
                            "a b c d e f g h i j k l m n o p q r s t u v w x y z 0 1 2 3 4 5 6 7 8 9";

} // namespace

std::vector<TVXPaperDef> VXPaperDefinitions() {
    // The custom entry has to stay first. CreateForm and PageComboBoxChange treat index 0 as "no
    // named size", and its size of 0 is not meant to be applied.
    std::vector<TVXPaperDef> list{{Q("Vlastní"), -1, 0, 0}};
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    QList<QPageSize> sizes = printer.isNull() ? QList<QPageSize>() : printer.supportedPageSizes();
    // Covers both a machine without a default printer and a printer that reports no sizes, so the
    // list has more to offer than the custom entry.
    if (sizes.isEmpty())
        for (QPageSize::PageSizeId id :
             {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B4, QPageSize::B5, QPageSize::Letter,
              QPageSize::Legal, QPageSize::Executive})
            sizes.append(QPageSize(id));
    for (const QPageSize& s : sizes)
        if (s.isValid()) list.push_back(Paper(s));
    return list;
}

// Paints the preview's page over the disabled editor.
class TVXPreviewCanvas : public QWidget {
public:
    // The canvas is a child of the preview it points to, so the plain pointer stays good for as
    // long as the canvas exists.
    explicit TVXPreviewCanvas(TVXPagePreview* owner) : QWidget(owner), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        // No pages exist before the first Relayout; until then just the grey background is
        // painted.
        if (!owner_->pages_) return;
        // Zoom is in pixels per inch, 96 being life size. XOffset is already in pixels but YOffset
        // is in twips and needs converting: 1440 twips at a zoom of 48 are 48 pixels.
        const double zoom = owner_->Zoom / 96.0;
        owner_->pages_->DrawPage(p, 0, zoom,
                                 QPointF(owner_->XOffset, owner_->YOffset * owner_->Zoom / 1440.0));
    }

private:
    TVXPagePreview* owner_;
};

TVXPagePreview::TVXPagePreview(QWidget* parent) : TVXRichText(parent) {
    setEnabled(false);
    canvas_ = new TVXPreviewCanvas(this);
    canvas_->setGeometry(rect());
}

TVXPagePreview::~TVXPagePreview() = default;

// The paginator is built anew from the document, so this must be called after a change to the page
// or the text for the picture to follow. update() just schedules the painting.
void TVXPagePreview::Relayout() {
    pages_ = std::make_unique<TRichPaginator>(Editor().Document());
    canvas_->update();
}

void TVXPagePreview::resizeEvent(QResizeEvent* e) {
    TVXRichText::resizeEvent(e);
    // The canvas is in no layout, so it must follow the size by hand; raising it keeps it above
    // the editor's own child widgets.
    canvas_->setGeometry(rect());
    canvas_->raise();
}

TFPagePropDlg::TFPagePropDlg(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FPagePropDlg");
    setWindowTitle(Q("Vlastnosti stránky"));
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    top->addLayout(row);
    auto* left = new QVBoxLayout;
    row->addLayout(left);

    auto* format = new QGroupBox(Q(" Formát "), this);
    auto* fg = new QGridLayout(format);
    PageComboBox = new TVXSimpleComboBox(format);
    PageComboBox->setObjectName("PageComboBox");
    fg->addWidget(PageComboBox, 0, 0, 1, 2);
    // Puts the caption in column 0, and the field with its up-down button, if there is one, side
    // by side in column 1.
    auto addEdit = [](QGridLayout* g, int r, const char* caption, TVXDoubleEdit* e, TVXUpDown* up) {
        g->addWidget(new QLabel(Q(caption)), r, 0);
        auto* pair = new QHBoxLayout;
        pair->setSpacing(0);
        pair->addWidget(e);
        if (up) pair->addWidget(up);
        g->addLayout(pair, r, 1);
    };
    WidthEdit = NewCmEdit(format, "WidthEdit", &WidthUpDown);
    HeightEdit = NewCmEdit(format, "HeightEdit", &HeightUpDown);
    // Limits in centimetres for the paper. The upper limits of the margins depend on the paper and
    // are set by CheckMargins.
    for (TVXDoubleEdit* e : {WidthEdit, HeightEdit}) {
        e->MinValue = 5;
        e->MaxValue = 50;
    }
    addEdit(fg, 1, "Šířka:", WidthEdit, WidthUpDown);
    addEdit(fg, 2, "Výška:", HeightEdit, HeightUpDown);
    fg->addWidget(new QLabel(Q("Orientace:")), 3, 0);
    OrientationComboBox = new TVXSimpleComboBox(format);
    OrientationComboBox->setObjectName("OrientationComboBox");
    fg->addWidget(OrientationComboBox, 3, 1);
    left->addWidget(format);

    auto* margins = new QGroupBox(Q(" Okraje "), this);
    auto* mg = new QGridLayout(margins);
    // Each entry holds the address of the member that receives its field, so one loop can create
    // all six and fill the members that the handlers use later.
    struct {
        const char* name;
        const char* caption;
        TVXDoubleEdit** edit;
    } rows[] = {{"LeftEdit", "Vlevo:", &LeftEdit},       {"RightEdit", "Vpravo:", &RightEdit},
                {"TopEdit", "Nahoře:", &TopEdit},        {"BottomEdit", "Dole:", &BottomEdit},
                {"HeaderEdit", "Záhlaví:", &HeaderEdit}, {"FooterEdit", "Zápatí:", &FooterEdit}};
    int r = 0;
    for (auto& m : rows) {
        TVXUpDown* up = nullptr;
        *m.edit = NewCmEdit(margins, m.name, &up);
        addEdit(mg, r++, m.caption, *m.edit, up);
    }
    left->addWidget(margins);
    left->addStretch();

    auto* preview = new QGroupBox(Q(" Náhled "), this);
    auto* pl = new QVBoxLayout(preview);
    Preview = new TVXPagePreview(preview);
    Preview->setObjectName("Preview");
    // FitPreview scales the page to this size. As it is fixed, resizing the dialog calls for no
    // new fit.
    Preview->setFixedSize(220, 300);
    pl->addWidget(Preview);
    row->addWidget(preview);

    VXDlg::AddOkCancelRow(this, top, "OKButton", [this] { Ok(); }, [this] { EndModal(mrCancel); });
}

void TFPagePropDlg::Ok() {
    // EditorPage points into the editor's document, so this assignment is what makes the changes
    // take effect; leaving by cancel skips it and drops the working copy with the form.
    if (EditorPage) *EditorPage = Preview->Page();
    EndModal(mrOk);
}

bool TVXPageDlg::Execute() {
    return CreateForm() && VXDlg::ExecuteForm(form_);
}

bool TVXPageDlg::CreateForm() {
    if (!RichText) return false;
    // A form left from an earlier call is deleted later, from the event loop, in case one of its
    // own events is still being handled.
    if (form_) form_->deleteLater();
    form_ = new TFPagePropDlg(RichText->window());
    TFPagePropDlg* f = form_;
    // Needs form_, as it writes into the form's preview. The layout is assigned after it, so the
    // working copy equals the editor's layout whatever the copying of text did to it.
    CopyActivePage();
    TRichPageLayout& page = RichText->Editor().Document().Page;
    f->EditorPage = &page;
    f->Preview->Page() = page;

    f->Papers = VXPaperDefinitions();
    for (const TVXPaperDef& d : f->Papers)
        f->PageComboBox->addItem(d.Name);
    int match = -1;
    // Runs from the end, so among papers of equal size the last one wins. The comparison is exact
    // in twips: a page that is one twip off counts as custom.
    for (int i = static_cast<int>(f->Papers.size()) - 1; i >= 0 && match < 0; --i)
        if (f->Papers[i].Width == page.PaperWidth && f->Papers[i].Height == page.PaperHeight) match = i;
    // Index 0 can match only a page of size 0 by 0, and that is treated as custom like no match at
    // all.
    const bool named = match > 0;
    f->PageComboBox->setCurrentIndex(named ? match : 0);
    for (QWidget* w : {static_cast<QWidget*>(f->WidthEdit), static_cast<QWidget*>(f->HeightEdit),
                       static_cast<QWidget*>(f->WidthUpDown), static_cast<QWidget*>(f->HeightUpDown)})
        w->setEnabled(!named);
    ShowCm(f->WidthEdit, TwipsToCmShown(page.PaperWidth));
    ShowCm(f->HeightEdit, TwipsToCmShown(page.PaperHeight));
    // The order matters: index 1 means landscape here and in PageOrientationChange.
    f->OrientationComboBox->addItem(Q("Na výšku"));
    f->OrientationComboBox->addItem(Q("Na šířku"));
    f->OrientationComboBox->setCurrentIndex(page.Landscape ? 1 : 0);
    ShowCm(f->LeftEdit, TwipsToCmShown(page.MarginLeft));
    ShowCm(f->RightEdit, TwipsToCmShown(page.MarginRight));
    ShowCm(f->TopEdit, TwipsToCmShown(page.MarginTop));
    ShowCm(f->BottomEdit, TwipsToCmShown(page.MarginBottom));
    ShowCm(f->HeaderEdit, TwipsToCmShown(page.HeaderDistance));
    ShowCm(f->FooterEdit, TwipsToCmShown(page.FooterDistance));
    // Corrects the working copy if its margins leave too little room, and gives the margin fields
    // their upper limits. The editor's own layout is not touched.
    CheckMargins();

    // Attached only now, so that filling the controls triggers nothing.
    f->PageComboBox->OnChange = [this](TVXSimpleComboBox*) { PageComboBoxChange(); };
    QObject::connect(f->PageComboBox, &QComboBox::activated, f, [this] { PageComboBoxChange(); });
    QObject::connect(f->OrientationComboBox, &QComboBox::activated, f, [this] { PageOrientationChange(); });
    f->OrientationComboBox->OnChange = [this](TVXSimpleComboBox*) { PageOrientationChange(); };
    // These four have no opposite value to push aside, so they share one handler that reads them
    // all. The margins get a handler each, because the edited one must win over the one facing it.
    for (TVXDoubleEdit* e : {f->WidthEdit, f->HeightEdit, f->HeaderEdit, f->FooterEdit})
        e->OnChangeData = [this](TVXDoubleEdit*, double, bool) { PagePropChange(); };
    f->LeftEdit->OnChangeData = [this](TVXDoubleEdit*, double, bool) { PagePropChangeLM(); };
    f->RightEdit->OnChangeData = [this](TVXDoubleEdit*, double, bool) { PagePropChangeRM(); };
    f->TopEdit->OnChangeData = [this](TVXDoubleEdit*, double, bool) { PagePropChangeTM(); };
    f->BottomEdit->OnChangeData = [this](TVXDoubleEdit*, double, bool) { PagePropChangeBM(); };
    f->adjustSize();
    // The first Relayout happens in here; before it the canvas has no page to draw.
    FitPreview();
    return true;
}

void TVXPageDlg::CopyActivePage() {
    TWPRichText& source = RichText->Editor();
    TWPRichText& preview = form_->Preview->Editor();
    const TRichPaginator pages(source.Document());
    // The page is that of the caret's paragraph, found with a temporary paginator over the
    // editor's document.
    const int current = pages.PageOfBlock(source.Cursor().block().blockNumber());
    int first = -1, last = -1;
    QTextDocument* body = source.Body();
    for (QTextBlock b = body->begin(); b.isValid() && current >= 0; b = b.next())
        if (pages.PageOfBlock(b.blockNumber()) == current) {
            if (first < 0) first = b.position();
            // A block's length includes its paragraph separator, so the 1 is taken off to end
            // behind the text: 5 characters at position 10 have length 6 and end at 15.
            last = b.position() + b.length() - 1;
        }
    // An empty or nearly empty page would show nothing of the margins, so three paragraphs of
    // sample text are used when the range is shorter than 2 positions.
    if (first < 0 || last - first < 2) {
        QTextCursor c(preview.Body());
        const QTextCharFormat attr = preview.Cursor().charFormat();
        for (int i = 0; i < 3; ++i) {
            if (i > 0) c.insertBlock();
            c.insertText(QString::fromLatin1(kSample), attr);
        }
        return;
    }
    bool inTable = false, join = false, keepLast = false;
    int column = 0, row = 0;
    form_->Preview->CopyFrom(*RichText, first, last, inTable, column, row, join, keepLast);
}

void TVXPageDlg::CheckMargins() {
    TFPagePropDlg* f = form_;
    TRichPageLayout& p = f->Preview->Page();
    // Half a centimetre is the least room that must remain between two opposite margins.
    const double half = CmToTwips(0.5);
    auto check = [&](int32_t& a, int32_t& b, int32_t size, TVXDoubleEdit* ea, TVXDoubleEdit* eb) {
        if (a + b + half > size) {
            const double room = size - half;
            const double sum = a + b;
            // Both margins shrink in proportion: 9000 and 3000 on paper of 10000 twips become
            // roughly 7288 and 2429. The second takes its share first and the first gets what is
            // left, so cutting off fractions cannot push the sum above the room. The test of the
            // sum avoids dividing by zero.
            b = static_cast<int32_t>(std::trunc(sum > 0 ? b / sum * room : 0));
            a = static_cast<int32_t>(std::trunc(room - b));
            ShowCm(ea, a / kTwipsPerCm);
            ShowCm(eb, b / kTwipsPerCm);
        }
        // The limit ignores the opposite margin on purpose of the handlers: a field may be raised
        // up to the whole room, and MarginChanged then makes the other one give way.
        const double max = std::trunc(size - half) / kTwipsPerCm;
        ea->MaxValue = max;
        eb->MaxValue = max;
    };
    check(p.MarginLeft, p.MarginRight, p.PaperWidth, f->LeftEdit, f->RightEdit);
    check(p.MarginTop, p.MarginBottom, p.PaperHeight, f->TopEdit, f->BottomEdit);
}

void TVXPageDlg::PageComboBoxChange() {
    TFPagePropDlg* f = form_;
    const int i = f->PageComboBox->currentIndex();
    // Index 0 is the custom entry and -1 means nothing is chosen. Both just unlock the size fields
    // and leave the present size as it is.
    const bool custom = i <= 0 || i >= static_cast<int>(f->Papers.size());
    for (QWidget* w : {static_cast<QWidget*>(f->WidthEdit), static_cast<QWidget*>(f->HeightEdit),
                       static_cast<QWidget*>(f->WidthUpDown), static_cast<QWidget*>(f->HeightUpDown)})
        w->setEnabled(custom);
    if (custom) return;
    // The fields are filled first because PagePropChange takes the paper size from them and not
    // from Papers.
    ShowCm(f->WidthEdit, TwipsToCmShown(f->Papers[i].Width));
    ShowCm(f->HeightEdit, TwipsToCmShown(f->Papers[i].Height));
    PagePropChange();
}

void TVXPageDlg::PageOrientationChange() {
    // Only the flag changes. Width and height keep their values, and Fit swaps them when it
    // measures a landscape page.
    form_->Preview->Page().Landscape = form_->OrientationComboBox->currentIndex() == 1;
    CheckMargins();
    FitPreview();
}

void TVXPageDlg::PagePropChange() {
    TFPagePropDlg* f = form_;
    TRichPageLayout& p = f->Preview->Page();
    // The second argument, in centimetres, is used when a field yields no number: 21.0 by 29.7 for
    // the paper and 1.5 for header and footer.
    auto twips = [](TVXDoubleEdit* e, double fallback) { return Twips(EditNumberOr(e, fallback)); };
    p.PaperWidth = twips(f->WidthEdit, 21.0);
    p.PaperHeight = twips(f->HeightEdit, 29.7);
    p.HeaderDistance = twips(f->HeaderEdit, 1.5);
    p.FooterDistance = twips(f->FooterEdit, 1.5);
    // The new paper size must be in place by now, since the margins are checked against it; the
    // fit comes last and shows the corrected values.
    CheckMargins();
    FitPreview();
}

// Pointers to members let one routine serve all four sides. The edited margin is kept and the
// opposite one yields: with a paper width of 11906, a left margin of 8000 and a right one of 5000,
// the right one drops to about 3622, leaving the half centimetre free.
void TVXPageDlg::MarginChanged(TVXDoubleEdit* edit, TVXDoubleEdit* other, int32_t TRichPageLayout::*own,
                               int32_t TRichPageLayout::*opposite, int32_t TRichPageLayout::*size) {
    TRichPageLayout& p = form_->Preview->Page();
    p.*own = Twips(EditNumberOr(edit, 2.0));
    const double room = p.*size - CmToTwips(0.5);
    if (p.*own + p.*opposite > room) {
        p.*opposite = static_cast<int32_t>(std::trunc(room - p.*own));
        ShowCm(other, p.*opposite / kTwipsPerCm);
    }
}

void TVXPageDlg::PagePropChangeLM() {
    MarginChanged(form_->LeftEdit, form_->RightEdit, &TRichPageLayout::MarginLeft,
                  &TRichPageLayout::MarginRight, &TRichPageLayout::PaperWidth);
}
void TVXPageDlg::PagePropChangeRM() {
    MarginChanged(form_->RightEdit, form_->LeftEdit, &TRichPageLayout::MarginRight,
                  &TRichPageLayout::MarginLeft, &TRichPageLayout::PaperWidth);
}
void TVXPageDlg::PagePropChangeTM() {
    MarginChanged(form_->TopEdit, form_->BottomEdit, &TRichPageLayout::MarginTop,
                  &TRichPageLayout::MarginBottom, &TRichPageLayout::PaperHeight);
}
void TVXPageDlg::PagePropChangeBM() {
    MarginChanged(form_->BottomEdit, form_->TopEdit, &TRichPageLayout::MarginBottom,
                  &TRichPageLayout::MarginTop, &TRichPageLayout::PaperHeight);
}

TVXPageDlg::TFit TVXPageDlg::Fit(const TRichPageLayout& page, int w, int h) {
    // A size of 0 (an outside text) is laid out as A4, and would divide by zero.
    const double width = page.PaperWidth > 0 ? page.PaperWidth : 11906;
    const double height = page.PaperHeight > 0 ? page.PaperHeight : 16838;
    const double wcm = (page.Landscape ? height : width) / kTwipsPerCm;
    const double ht = page.Landscape ? width : height;
    // The 20 pixels taken off leave about 10 free on each side. A4 upright in 220 by 300 gives 24
    // for the width and 24 for the height, and the smaller value is used so that the whole page
    // fits.
    const int32_t zx = static_cast<int32_t>(std::trunc((w - 20) * 1440.0 / (wcm * kTwipsPerCm) + 0.5));
    const int32_t zy = static_cast<int32_t>(std::trunc((h - 20) * 1440.0 / ht + 0.5));
    TFit fit{};
    // The lower bound also keeps the zoom above 0 for a widget smaller than 20 pixels, as it is a
    // divisor for YOffset.
    fit.Zoom = std::max<int32_t>(std::min(zx, zy), 10);
    fit.XOffset = static_cast<int32_t>(std::trunc((w - wcm * kTwipsPerCm / 1440.0 * fit.Zoom) * 0.5 + 0.5));
    // In twips, unlike XOffset, which is in pixels; the canvas converts it when painting. For the
    // A4 example XOffset is 11 pixels and YOffset 581 twips, nearly 10 pixels.
    fit.YOffset = static_cast<int32_t>(std::trunc((h * 1440.0 / fit.Zoom - ht) * 0.5 + 0.5));
    return fit;
}

void TVXPageDlg::FitPreview() {
    TVXPagePreview* v = form_->Preview;
    const TFit fit = Fit(v->Page(), v->width(), v->height());
    v->XOffset = fit.XOffset;
    v->YOffset = fit.YOffset;
    v->Zoom = fit.Zoom;
    // Comes last, as it schedules the painting that reads the zoom and offsets set above.
    v->Relayout();
}
