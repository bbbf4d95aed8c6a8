/*
 * Carries border and shading settings from the selected paragraphs into a form and back.
 * CreateForm finds the run of paragraphs (First and Count), fills the controls from it and then
 * clears the Changed array. From there on the controls' signals mark their group in Changed, and
 * the preview paints straight from the controls' current state. Ok walks the same run again and
 * writes the marked groups into each paragraph's format. Sides are indexed 0 to 3 as top, bottom,
 * left, right throughout, and the tables, buttons, preview zones and group numbers must keep that
 * order.
 */
#include "VXBorderDlg.h"

#include "RichFormat.h"
#include "RichText.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXColorPick.h"
#include "VXIntEdit.h"
#include "VXUpDown.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace RichFormat;

namespace {

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Both tables are read by side index, so their order must match SideButtons and the run gTop to
// gRight.
const int kSideFlags[4] = {BorderTop, BorderBottom, BorderLeft, BorderRight};
const int kSideColors[4] = {BorderColorTop, BorderColorBottom, BorderColorLeft, BorderColorRight};

// Empty or malformed text gives the fallback, as does a number too large for an int; surrounding
// spaces are ignored.
int IntOr(const QString& text, int fallback) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

// The buttons' pictures: a square with the chosen sides drawn thick.
QIcon SideIcon(int sides, bool between) {
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    p.drawRect(2, 2, 13, 13);
    p.setPen(QPen(Qt::black, 2));
    // Bit s stands for side s, so the form can pass 1 << s for one side and 15 for the whole
    // frame.
    if (sides & 1) p.drawLine(2, 2, 15, 2);
    if (sides & 2) p.drawLine(2, 15, 15, 15);
    if (sides & 4) p.drawLine(2, 2, 2, 15);
    if (sides & 8) p.drawLine(15, 2, 15, 15);
    if (between) p.drawLine(2, 9, 15, 9);
    return QIcon(pm);
}

// The preview's background: a page with grey lines of text.
QPixmap PreviewBackground() {
    QPixmap pm(125, 125);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QColor(192, 192, 192));
    // The rows run from y = 30 to 94. Those at 30, 54 and 78 divide by 3 and stop at x = 70, which
    // makes them look like the short last lines of paragraphs.
    for (int y = 30; y < 100; y += 8)
        p.drawLine(30, y, y % 3 ? 96 : 70, y);
    return pm;
}

} // namespace

namespace VXBorder {

// Each channel's distance from white is scaled by p per cent. Black at 25 per cent gives 255 -
// round(63.75) = 191 per channel, so 0xBFBFBF. White stays white at any percentage, and p below 1
// gives white for any colour. The top byte is dropped from the result.
uint32_t Tint(uint32_t c, int p) {
    if (p < 1 || (c & 0xFFFFFF) == 0xFFFFFF) return 0xFFFFFF;
    if (p >= 100) return c & 0xFFFFFF;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int v = (c >> shift) & 0xFF;
        out |= uint32_t(255 - std::lround((255 - v) * p / 100.0)) << shift;
    }
    return out;
}

// Each side owns an outer band and a narrower inner one, stepped so that neighbouring zones do not
// overlap at the corners. (50, 10) is top, while (10, 10) in the corner and (50, 50) in the middle
// give -1. The bounds are inclusive and assume the fixed 125 by 125 preview.
int ZoneAt(int x, int y) {
    auto in = [&](int x0, int x1, int y0, int y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
    if (in(17, 108, 0, 16) || in(25, 100, 17, 24)) return 0;
    if (in(25, 100, 101, 108) || in(17, 108, 109, 124)) return 1;
    if (in(0, 16, 17, 108) || in(17, 24, 25, 100)) return 2;
    if (in(101, 108, 25, 100) || in(109, 124, 17, 108)) return 3;
    return -1;
}

} // namespace VXBorder

TVXBorderPreview::TVXBorderPreview(TFBorderDlg* form) : QWidget(form), form_(form) {
    setObjectName("Preview");
    setFixedSize(125, 125);
}

void TVXBorderPreview::paintEvent(QPaintEvent*) {
    static const QPixmap background = PreviewBackground();
    QPainter p(this);
    p.drawPixmap(0, 0, background);
    p.fillRect(QRect(QPoint(20, 20), QPoint(106, 106)), TVXColorPick::ToQColor(form_->ShownTint()));
    bool down[4];
    for (int s = 0; s < 4; ++s)
        down[s] = form_->SideButtons[s]->isChecked();
    const QColor line = TVXColorPick::ToQColor(form_->ColorPick->PickedColor);
    // Top and bottom have left and right as neighbours, and the other way round.
    for (int s = 0; s < 4; ++s) {
        const bool horizontal = s < 2;
        const int before = horizontal ? 2 : 0, after = horizontal ? 3 : 1;
        int from = 18, to = 108;
        // A raised side is painted in white, so it is shortened where a neighbour is down. With
        // left down, a raised top starts at x = 20 instead of 18, clear of the left line at x = 18
        // and 19.
        if (!down[s]) {
            if (down[before]) from += 2;
            if (down[after]) to -= 2;
        }
        p.setPen(down[s] ? line : QColor(Qt::white));
        for (int k : {18, 19}) {
            // Each side is two pixels thick. Top and left lie at 18 and 19, and bottom and right
            // are mirrored to 106 and 105.
            const int at = (s == 0 || s == 2) ? k : 124 - k;
            if (horizontal)
                p.drawLine(from, at, to, at);
            else
                p.drawLine(at, from, at, to);
        }
    }
}

void TVXBorderPreview::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const int side = VXBorder::ZoneAt(e->position().toPoint().x(), e->position().toPoint().y());
    if (side < 0) return;
    // setChecked does not emit clicked, so SideClick has to be called by hand to mark the side and
    // refresh the other buttons.
    form_->SideButtons[side]->setChecked(!form_->SideButtons[side]->isChecked());
    form_->SideClick(side);
}

TFBorderDlg::TFBorderDlg(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FBorderDlg");
    setWindowTitle(Q("Ohraničení a stínování"));
    auto* top = new QVBoxLayout(this);
    // Builds a number edit with its up-down button and returns the edit together with the row that
    // holds both, so the caller can append a unit label. The up-down is handed out only when upOut
    // is given.
    auto intEdit = [this](QWidget* parent, const char* name, int max, TVXUpDown** upOut) {
        auto* e = new TVXIntEdit(parent);
        e->setObjectName(name);
        e->SetIntType(itInt32);
        e->SetMaxValue(max);
        e->setFixedWidth(50);
        auto* up = new TVXUpDown(parent);
        up->setObjectName(QString::fromLatin1(name) + "UpDown");
        up->SetAssociate(e);
        up->setFixedSize(16, e->sizeHint().height());
        if (upOut) *upOut = up;
        auto* h = new QHBoxLayout;
        h->setSpacing(0);
        h->addWidget(e);
        h->addWidget(up);
        return std::pair{e, h};
    };
    // With repaint set this dereferences Preview, which is created after the shading controls are
    // connected. Nothing may change those controls' values before Preview exists.
    auto mark = [this](TGroup g, bool repaint) {
        Changed[g] = true;
        if (repaint) Preview->update();
    };

    auto* shading = new QGroupBox(Q(" Stínování "), this);
    auto* sg = new QGridLayout(shading);
    sg->addWidget(new QLabel(Q("Barva:")), 0, 0);
    ShadingPick = new TVXColorPick(shading);
    ShadingPick->setObjectName("ShadingPick");
    ShadingPick->SetEditable(true);
    ShadingPick->setFixedSize(70, 24);
    ShadingPick->OnColorChanged = [mark](TVXColorPick*) { mark(gShading, true); };
    sg->addWidget(ShadingPick, 0, 1);
    sg->addWidget(new QLabel(Q("Sytost:")), 1, 0);
    auto [sat, satRow] = intEdit(shading, "SaturationEdit", 100, nullptr);
    SaturationEdit = sat;
    satRow->addWidget(new QLabel(" %"));
    sg->addLayout(satRow, 1, 1);
    QObject::connect(SaturationEdit, &QLineEdit::textChanged, this, [mark] { mark(gSaturation, true); });
    top->addWidget(shading);

    auto* border = new QGroupBox(Q(" Ohraničení "), this);
    auto* bg = new QGridLayout(border);
    Preview = new TVXBorderPreview(this);
    // The preview spans six rows, one for each button placed in the column beside it.
    bg->addWidget(Preview, 0, 0, 6, 1);
    auto toggle = [border](const char* name, int sides, bool between) {
        auto* b = new QToolButton(border);
        b->setObjectName(name);
        b->setCheckable(true);
        b->setIcon(SideIcon(sides, between));
        b->setIconSize(QSize(18, 18));
        return b;
    };
    AllButton = toggle("AllButton", 15, false);
    const char* names[4] = {"TopButton", "BottomButton", "LeftButton", "RightButton"};
    for (int s = 0; s < 4; ++s) {
        SideButtons[s] = toggle(names[s], 1 << s, false);
        // These buttons listen to clicked and not toggled. MakeConsistent and AllClick can
        // therefore call setChecked on them without starting the handlers again.
        QObject::connect(SideButtons[s], &QToolButton::clicked, this, [this, s] { SideClick(s); });
    }
    BetweenButton = toggle("BetweenButton", 15, true);
    QObject::connect(AllButton, &QToolButton::clicked, this, [this] { AllClick(); });
    QObject::connect(BetweenButton, &QToolButton::clicked, this, [this] { BetweenClick(); });
    int row = 0;
    for (QToolButton* b :
         {AllButton, SideButtons[0], SideButtons[1], SideButtons[2], SideButtons[3], BetweenButton})
        bg->addWidget(b, row++, 1);
    top->addWidget(border);

    auto* style = new QGroupBox(Q(" Styl ohraničení "), this);
    auto* yg = new QGridLayout(style);
    yg->addWidget(new QLabel(Q("Barva:")), 0, 0);
    ColorPick = new TVXColorPick(style);
    ColorPick->setObjectName("ColorPick");
    ColorPick->SetEditable(true);
    ColorPick->setFixedSize(70, 24);
    ColorPick->OnColorChanged = [mark](TVXColorPick*) { mark(gColor, true); };
    yg->addWidget(ColorPick, 0, 1);
    // The paragraph keeps the thickness in twips in 8 bits: at most 12 points.
    yg->addWidget(new QLabel(Q("Tloušťka:")), 1, 0);
    auto [thick, thickRow] = intEdit(style, "ThicknessEdit", 12, &ThicknessUpDown);
    ThicknessEdit = thick;
    thickRow->addWidget(new QLabel(Q(" bodů")));
    yg->addLayout(thickRow, 1, 1);
    QObject::connect(ThicknessEdit, &QLineEdit::textChanged, this, [mark] { mark(gThickness, false); });
    auto check = [style, mark](const char* name, const char* caption, TGroup g) {
        auto* c = new TVXCheckBox(style);
        c->setObjectName(name);
        c->setText(Q(caption));
        QObject::connect(c, &QCheckBox::toggled, c, [mark, g] { mark(g, false); });
        return c;
    };
    ThinCheck = check("ThinCheck", "Tence", gThin);
    DoubleCheck = check("DoubleCheck", "Dvojitě", gDouble);
    DottedCheck = check("DottedCheck", "Tečkovaně", gDotted);
    // toggled also fires when CreateForm ticks the box, so the thickness controls are already
    // disabled when a form opens on a thin border.
    QObject::connect(ThinCheck, &QCheckBox::toggled, this, [this](bool on) {
        ThicknessEdit->setEnabled(!on);
        ThicknessUpDown->setEnabled(!on);
    });
    yg->addWidget(ThinCheck, 2, 0);
    yg->addWidget(DoubleCheck, 2, 1);
    yg->addWidget(DottedCheck, 2, 2);
    yg->addWidget(new QLabel(Q("Mezera:")), 3, 0);
    auto [spacing, spacingRow] = intEdit(style, "SpacingEdit", 255, nullptr);
    SpacingEdit = spacing;
    spacingRow->addWidget(new QLabel(Q(" bodů")));
    yg->addLayout(spacingRow, 3, 1);
    QObject::connect(SpacingEdit, &QLineEdit::textChanged, this, [mark] { mark(gSpacing, false); });
    top->addWidget(style);

    VXDlg::AddOkCancelRow(this, top, "OkButton", [this] { Ok(); }, [this] { EndModal(mrCancel); });
}

uint32_t TFBorderDlg::ShownTint() const {
    return VXBorder::Tint(ShadingPick->PickedColor, IntOr(SaturationEdit->text(), 100));
}

void TFBorderDlg::MakeConsistent() {
    bool all = true;
    for (QToolButton* b : SideButtons)
        all = all && b->isChecked();
    AllButton->setChecked(all);
    BetweenButton->setChecked(BetweenButton->isChecked() && all);
}

// Pushes the new state of the all-sides button to the four sides and marks them as changed.
// Releasing it also releases between and marks that group. Pressing it leaves between unmarked, so
// on OK the paragraphs keep their own between flag.
void TFBorderDlg::AllClick() {
    const bool down = AllButton->isChecked();
    for (QToolButton* b : SideButtons)
        b->setChecked(down);
    if (!down) BetweenButton->setChecked(false);
    for (int g = gTop; g <= gRight; ++g)
        Changed[g] = true;
    if (!down) Changed[gBetween] = true;
    Preview->update();
}

// A line between paragraphs needs the full frame, so pressing this button first presses the
// all-sides button and runs its handler, which marks the four sides too. Releasing it leaves the
// sides as they are.
void TFBorderDlg::BetweenClick() {
    if (BetweenButton->isChecked()) {
        AllButton->setChecked(true);
        AllClick();
    }
    Changed[gBetween] = true;
}

// The group is found by offset, so side 2 marks gTop + 2, which is gLeft.
void TFBorderDlg::SideClick(int side) {
    Changed[gTop + side] = true;
    MakeConsistent();
    Preview->update();
}

// Applies the form to the paragraphs found by CreateForm. Each paragraph starts from its own
// format and flags, so a group the user did not touch keeps its separate value in each of them.
// The walk also stops at the end of the document if fewer than Count blocks are left.
void TFBorderDlg::Ok() {
    QTextCursor c(RichText->Editor().Body());
    // The edit block makes the changes to the whole run one undo step.
    c.beginEditBlock();
    QTextBlock b = First;
    for (int n = 0; n < Count && b.isValid(); ++n, b = b.next()) {
        c.setPosition(b.position());
        QTextBlockFormat f = b.blockFormat();
        if (Changed[gShading]) f.setProperty(ShadingColor, TVXColorPick::ToQColor(ShadingPick->PickedColor));
        if (Changed[gSaturation]) f.setProperty(ShadingPercent, IntOr(SaturationEdit->text(), 0));
        int flags = f.intProperty(BorderFlags);
        for (int s = 0; s < 4; ++s)
            if (Changed[gTop + s])
                flags = SideButtons[s]->isChecked() ? flags | kSideFlags[s] : flags & ~kSideFlags[s];
        if (Changed[gBetween])
            flags = BetweenButton->isChecked() ? flags | BorderBetween : flags & ~BorderBetween;
        // Line style, width, spacing and colour are written only to paragraphs that have some
        // border flag after the side changes. Changing just the thickness over a mixed selection
        // thus leaves a paragraph with no flags untouched, while one that has just gained a top
        // side receives BorderHas and the marked style groups.
        if (flags != 0) {
            flags |= BorderHas;
            auto set = [&](TGroup g, TVXCheckBox* box, int flag) {
                if (Changed[g]) flags = box->isChecked() ? flags | flag : flags & ~flag;
            };
            set(gDouble, DoubleCheck, BorderDouble);
            set(gDotted, DottedCheck, BorderDotted);
            set(gThin, ThinCheck, BorderThin);
            // Points are stored as twips, 20 to a point: 3 becomes 60. CreateForm divides by the
            // same 20.
            if (Changed[gThickness]) f.setProperty(BorderWidth, IntOr(ThicknessEdit->text(), 0) * 20);
            if (Changed[gSpacing]) f.setProperty(BorderSpacing, IntOr(SpacingEdit->text(), 0) * 20);
            // The form has a single line colour, so changing it overwrites the colours of the four
            // sides together.
            if (Changed[gColor])
                for (int prop : kSideColors)
                    f.setProperty(prop, TVXColorPick::ToQColor(ColorPick->PickedColor));
        }
        f.setProperty(BorderFlags, flags);
        // setBlockFormat replaces the whole format, which is why f began as a copy of the
        // paragraph's own.
        c.setBlockFormat(f);
    }
    c.endEditBlock();
    RichText->update();
    EndModal(mrOk);
}

bool TVXBorderDlg::Execute() {
    return CreateForm() && VXDlg::ExecuteForm(form_);
}

// Builds a new form and loads it from the editor's selection without showing it. It returns false
// when no editor is attached, and Execute then shows nothing. A form left from an earlier call is
// scheduled for deletion first.
bool TVXBorderDlg::CreateForm() {
    if (!RichText) return false;
    if (form_) form_->deleteLater();
    form_ = new TFBorderDlg(RichText->window());
    TFBorderDlg* f = form_;
    f->RichText = RichText;
    TWPRichText& ed = RichText->Editor();
    const int start = ed.SelStart(), length = ed.SelLength();
    f->First = ed.Body()->findBlock(start);
    f->Count = 1;
    if (length > 0) {
        f->Count = 0;
        // The count is taken from the start of the first paragraph, so the part before the
        // selection is added. Take paragraphs "abc" and "de", of lengths 4 and 3 with their marks.
        // A selection from 2 of length 3 gives 5, then 1, then -2: two paragraphs. With length 2
        // it gives 4, then 0, so a selection ending right after the mark does not reach the next
        // paragraph.
        int remaining = length + (start - f->First.position());
        for (QTextBlock b = f->First; remaining > 0 && b.isValid(); b = b.next()) {
            ++f->Count;
            remaining -= b.length(); // the text and its paragraph mark
        }
    }
    const bool many = f->Count > 1;
    f->BetweenButton->setEnabled(many);
    // Starting from all bits set, the AND keeps the flags shared by the bordered paragraphs; those
    // without BorderHas are passed over. Top and left in one paragraph and top alone in another
    // leave just top pressed. A value still at -1 means that no bordered paragraph was found.
    int common = -1;
    QTextBlock b = f->First;
    for (int n = 0; n < f->Count && b.isValid(); ++n, b = b.next()) {
        const int flags = b.blockFormat().intProperty(BorderFlags);
        if (flags & BorderHas) common &= flags;
    }
    const QTextBlockFormat first = f->First.blockFormat();
    const bool bordered = common != -1;
    for (int s = 0; s < 4; ++s)
        f->SideButtons[s]->setChecked(bordered && (common & kSideFlags[s]));
    f->BetweenButton->setChecked(bordered && many && (common & BorderBetween));
    f->ThinCheck->setChecked(bordered && (common & BorderThin));
    f->DoubleCheck->setChecked(bordered && (common & BorderDouble));
    f->DottedCheck->setChecked(bordered && (common & BorderDotted));
    uint32_t color = 0;
    int thickness = 1, spacing = 0;
    if (bordered) {
        // Colour, thickness and spacing come from the first paragraph alone, with the bottom
        // side's colour standing for all four.
        const QColor c = first.colorProperty(BorderColorBottom);
        if (c.isValid()) color = TVXColorPick::FromQColor(c);
        // Whole points are shown, so 30 twips appear as 1. A missing width, or one below 20 twips,
        // would give 0 and is shown as 1.
        thickness = first.intProperty(BorderWidth) / 20;
        if (thickness == 0) thickness = 1;
        spacing = first.intProperty(BorderSpacing) / 20;
    }
    f->ColorPick->SetPickedColor(color);
    f->ThicknessEdit->setText(QString::number(thickness));
    f->SpacingEdit->setText(QString::number(spacing));
    const QColor shade = first.colorProperty(ShadingColor);
    // A paragraph without a shading colour shows white.
    f->ShadingPick->SetPickedColor(shade.isValid() ? TVXColorPick::FromQColor(shade) : 0xFFFFFF);
    f->SaturationEdit->setText(QString::number(first.intProperty(ShadingPercent)));
    f->MakeConsistent();
    // This has to come after the controls are filled, because setText and setChecked fire the
    // signals that mark groups. Otherwise OK would write values that the user never touched to the
    // whole selection.
    std::fill(std::begin(f->Changed), std::end(f->Changed), false);
    f->adjustSize();
    return true;
}
