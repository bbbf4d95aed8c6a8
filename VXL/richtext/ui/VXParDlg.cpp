/*
 * Lets the user edit the paragraph formats of a selection in centimetres and tries the result on a
 * sample paragraph before the document changes. CreateForm builds a fresh form, collects the
 * paragraphs, copies one into the preview, fills the controls from the first paragraph and binds
 * the change flags last. While the dialog is open, control events run through SetIndent,
 * SetSpacing and the combo handlers into ChangeSample, which reformats the sample. Ok reads the
 * controls again and writes the flagged groups to the collected paragraphs in one edit block.
 * Lengths are pixels in Qt's formats, centimetres in the edits and twips in between.
 */
#include "VXParDlg.h"

#include "RichFormat.h"
#include "RichText.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXComboBox.h"
#include "VXDoubleEdit.h"
#include "VXUpDown.h"
#include "VXValueEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocument>
#include <QTextTable>
#include <QVBoxLayout>

#include <cmath>

using namespace VXDlg;
using RichFormat::PixelsToTwips;
using RichFormat::TwipsToPixels;

namespace {

// The captions are UTF-8 literals with Czech letters, so they are decoded explicitly.
QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The values are compared with SpacingComboBox's currentIndex(), so their order must stay that of
// the items CreateForm adds.
enum { siSingle, siOneHalf, siDouble, siMultiple, siAtLeast, siExactly };

// The results are item indexes of AlignmentComboBox, and AlignmentOf maps them back. An alignment
// is a set of flags, so the horizontal bits are tested one by one; left, or none of the three
// bits, gives 0.
int AlignmentIndex(Qt::Alignment a) {
    if (a & Qt::AlignHCenter) return 1;
    if (a & Qt::AlignRight) return 2;
    if (a & Qt::AlignJustify) return 3;
    return 0;
}

// A combo with nothing selected reports -1. That, or an index above 3, becomes left alignment
// instead of a read outside the list.
Qt::Alignment AlignmentOf(int index) {
    static const Qt::Alignment list[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    return list[index < 0 || index > 3 ? 0 : index];
}

int32_t Tw(double px) {
    return PixelsToTwips(px);
}

// The vertical alignment lives on the cell that holds the paragraph (0 outside tables).
int CellVAlignOf(const QTextBlock& b) {
    // currentTable() is null outside a table, and intProperty gives 0 for a cell that never had
    // the property, so both cases read as 0.
    QTextCursor c(b);
    if (QTextTable* t = c.currentTable()) return t->cellAt(c).format().intProperty(RichFormat::CellVAlign);
    return 0;
}

// Does nothing when the cursor is outside a table. The cell's format is read, changed and written
// back whole, so its other properties survive. The setting belongs to the cell, so paragraphs in
// the same cell share it.
void SetCellVAlign(QTextCursor& c, int v) {
    if (QTextTable* t = c.currentTable()) {
        QTextTableCell cell = t->cellAt(c);
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        f.setProperty(RichFormat::CellVAlign, v);
        cell.setFormat(f);
    }
}

} // namespace

// Qt keeps a type and a number, while TVXLineSpacing folds them into one signed value.
// Proportional 150 becomes 150 * 240 / 100 = 360 with Multiple set; a fixed height comes back
// negative to tell it from a minimum height. Single height, like any type not listed, gives zero,
// which CreateForm shows as single spacing.
TVXLineSpacing VXGetLineSpacing(const QTextBlockFormat& f) {
    switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        return {static_cast<int32_t>(std::lround(f.lineHeight() * 240.0 / 100.0)), true};
    case QTextBlockFormat::MinimumHeight:
        return {PixelsToTwips(f.lineHeight()), false};
    case QTextBlockFormat::FixedHeight:
        return {-PixelsToTwips(f.lineHeight()), false};
    default:
        return {0, false};
    }
}

// The inverse of VXGetLineSpacing. {360, true} becomes 150 per cent, a positive height a minimum
// and a negative one a fixed height with its sign removed. Zero without Multiple returns the
// paragraph to Qt's single height.
void VXSetLineSpacing(QTextBlockFormat& f, TVXLineSpacing s) {
    if (s.Multiple)
        f.setLineHeight(s.Value * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (s.Value > 0)
        f.setLineHeight(TwipsToPixels(s.Value), QTextBlockFormat::MinimumHeight);
    else if (s.Value < 0)
        f.setLineHeight(TwipsToPixels(-s.Value), QTextBlockFormat::FixedHeight);
    else
        f.setLineHeight(0, QTextBlockFormat::SingleHeight);
}

// Builds the controls without values; the combo items, the limits that depend on the paper and the
// handlers come from CreateForm. Object names are set so that the controls can be found by name.
TFParPropDlg::TFParPropDlg(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FParPropDlg");
    setWindowTitle(Q("Vlastnosti odstavce"));
    auto* top = new QVBoxLayout(this);
    auto combo = [](QWidget* parent, const char* name) {
        auto* c = new TVXSimpleComboBox(parent);
        c->setObjectName(name);
        return c;
    };
    // Puts the caption in column col and the edit with its spin buttons, joined without a gap, in
    // col + 1, so a field takes two grid columns.
    auto edit = [](QGridLayout* g, int r, int col, const char* caption, TVXDoubleEdit* e, TVXUpDown* up) {
        g->addWidget(new QLabel(Q(caption)), r, col);
        auto* pair = new QHBoxLayout;
        pair->setSpacing(0);
        pair->addWidget(e);
        if (up) pair->addWidget(up);
        g->addLayout(pair, r, col + 1);
    };
    // Reused for the spin buttons that need no later access. Those of the special indent and the
    // line height go to members, because the handlers enable and disable them together with their
    // edits.
    TVXUpDown* up = nullptr;

    auto* indents = new QGroupBox(Q(" Zarovnání a odsazení "), this);
    auto* ig = new QGridLayout(indents);
    ig->addWidget(new QLabel(Q("Zarovnání:")), 0, 0);
    AlignmentComboBox = combo(indents, "AlignmentComboBox");
    ig->addWidget(AlignmentComboBox, 0, 1);
    LeftIndentEdit = NewCmEdit(indents, "LeftIndentEdit", &up);
    edit(ig, 1, 0, "Odsazení zleva:", LeftIndentEdit, up);
    RightIndentEdit = NewCmEdit(indents, "RightIndentEdit", &up);
    edit(ig, 2, 0, "Odsazení zprava:", RightIndentEdit, up);
    ig->addWidget(new QLabel(Q("Speciální:")), 1, 2);
    SpecialIndentComboBox = combo(indents, "SpecialIndentComboBox");
    ig->addWidget(SpecialIndentComboBox, 1, 3);
    SpecialIndentEdit = NewCmEdit(indents, "SpecialIndentEdit", &SpecialIndentUpDown);
    edit(ig, 2, 2, "O kolik:", SpecialIndentEdit, SpecialIndentUpDown);
    top->addWidget(indents);

    auto* spacing = new QGroupBox(Q(" Mezery a řádkování "), this);
    auto* sg = new QGridLayout(spacing);
    SpaceBeforeEdit = NewCmEdit(spacing, "SpaceBeforeEdit", &up);
    edit(sg, 0, 0, "Mezera před:", SpaceBeforeEdit, up);
    SpaceAfterEdit = NewCmEdit(spacing, "SpaceAfterEdit", &up);
    edit(sg, 1, 0, "Mezera za:", SpaceAfterEdit, up);
    sg->addWidget(new QLabel(Q("Řádkování:")), 0, 2);
    SpacingComboBox = combo(spacing, "SpacingComboBox");
    sg->addWidget(SpacingComboBox, 0, 3);
    SpacingEdit = NewCmEdit(spacing, "SpacingEdit", &SpacingUpDown);
    SpacingEdit->MaxValue = 999;
    edit(sg, 1, 2, "Výška:", SpacingEdit, SpacingUpDown);
    SpacingCmLabel = new QLabel("cm", spacing);
    SpacingCmLabel->setObjectName("SpacingCmLabel");
    sg->addWidget(SpacingCmLabel, 1, 4);
    top->addWidget(spacing);

    auto* pages = new QGroupBox(Q(" Stránkování "), this);
    auto* pg = new QGridLayout(pages);
    auto check = [&](const char* name, const char* caption, int r) {
        auto* c = new TVXCheckBox(pages);
        c->setObjectName(name);
        c->setText(Q(caption));
        c->SetTextAlignment(taRight);
        pg->addWidget(c, r, 0, 1, 2, Qt::AlignLeft);
        return c;
    };
    PageBreakCheckBox = check("PageBreakCheckBox", "Vložit konec stránky před", 0);
    KeepTogetherCheckBox = check("KeepTogetherCheckBox", "Svázat řádky", 1);
    KeepWithNextCheckBox = check("KeepWithNextCheckBox", "Svázat s následujícím odstavcem", 2);
    pg->addWidget(new QLabel(Q("Vertikální v buňce:")), 3, 0);
    VertAlComboBox = combo(pages, "VertAlComboBox");
    pg->addWidget(VertAlComboBox, 3, 1);
    top->addWidget(pages);

    auto* preview = new QGroupBox(Q(" Náhled "), this);
    auto* pl = new QVBoxLayout(preview);
    Preview = new TVXRichText(preview);
    Preview->setObjectName("Preview");
    // The preview is for display, so it is disabled and takes no input or focus.
    Preview->setEnabled(false);
    Preview->setFixedHeight(150);
    pl->addWidget(Preview);
    top->addWidget(preview);

    VXDlg::AddOkCancelRow(this, top, "OKButton", [this] { Ok(); }, [this] { EndModal(mrCancel); });
}

// Wraps the handlers already set on the combos and edits, so it has to run after CreateForm has
// set them; a later assignment would drop the flag. Running it after the controls are filled also
// keeps the loading of values from counting as a change by the user. A combo and the edit that
// belongs to it share one group, as with the line spacing.
void TFParPropDlg::BindChanged() {
    auto mark = [this](TGroup g) { return [this, g](auto&&...) { Changed[g] = true; }; };
    auto onCombo = [&](TVXSimpleComboBox* c, TGroup g) {
        QObject::connect(c, &QComboBox::activated, this, [this, g] { Changed[g] = true; });
        auto old = c->OnChange;
        // The flag is raised first and the earlier handler, if there is one, still updates the
        // preview.
        c->OnChange = [this, old, g](TVXSimpleComboBox* s) {
            Changed[g] = true;
            if (old) old(s);
        };
    };
    auto onEdit = [&](TVXDoubleEdit* e, TGroup g) {
        auto old = e->OnChangeData;
        e->OnChangeData = [this, old, g](TVXDoubleEdit* s, double v, bool onLoad) {
            Changed[g] = true;
            if (old) old(s, v, onLoad);
        };
    };
    onCombo(AlignmentComboBox, gAlignment);
    onCombo(SpecialIndentComboBox, gSpecialIndent);
    onCombo(SpacingComboBox, gLineSpacing);
    onEdit(LeftIndentEdit, gLeftIndent);
    onEdit(RightIndentEdit, gRightIndent);
    onEdit(SpecialIndentEdit, gSpecialIndent);
    onEdit(SpaceBeforeEdit, gSpaceBefore);
    onEdit(SpaceAfterEdit, gSpaceAfter);
    onEdit(SpacingEdit, gLineSpacing);
    PageBreakCheckBox->OnCheckChanged = mark(gPageBreak);
    KeepTogetherCheckBox->OnCheckChanged = mark(gKeepTogether);
    KeepWithNextCheckBox->OnCheckChanged = mark(gKeepWithNext);
}

// Writes the flagged groups to the paragraphs in Pars and closes the form. An indent that is not a
// number brings a warning and leaves the dialog open with the document untouched.
void TFParPropDlg::Ok() {
    // Every edit is converted before any paragraph changes, so that an error changes nothing.
    const int special = SpecialIndentComboBox->currentIndex();
    // The special amount is checked only when a special indent is chosen, because its edit is
    // empty otherwise. The spacing edits are not checked here: EditNumberOr replaces what it
    // cannot read by 0, or by 1.0 for the line spacing.
    std::vector<TVXDoubleEdit*> needed{LeftIndentEdit, RightIndentEdit};
    if (special > 0) needed.push_back(SpecialIndentEdit);
    for (TVXDoubleEdit* e : needed)
        if (std::isnan(EditNumber(e))) {
            VXWarning(VXFromQString(Q("'%1' není platné číslo.").arg(e->text())));
            return;
        }
    const double left = EditNumber(LeftIndentEdit), right = EditNumber(RightIndentEdit);
    const double amount = special > 0 ? EditNumber(SpecialIndentEdit) : 0;
    // The left edit shows where the outermost line starts, whereas Qt's left margin applies to the
    // whole paragraph and the text indent moves the first line from there. Left 1 cm with a
    // hanging indent of 0.5 cm therefore gives L = 1.5 and F = -0.5; the same amount as a
    // first-line indent gives L = 1 and F = 0.5.
    const double L = special == 2 ? left + amount : left;
    const double F = special == 1 ? amount : special == 2 ? -amount : 0;
    const double before = EditNumberOr(SpaceBeforeEdit, 0), after = EditNumberOr(SpaceAfterEdit, 0);
    const double v = EditNumberOr(SpacingEdit, 1.0);
    TVXLineSpacing spacing;
    switch (SpacingComboBox->currentIndex()) {
    case siOneHalf:
        spacing = {360, true};
        break;
    case siDouble:
        spacing = {480, true};
        break;
    case siMultiple:
        // A multiple counts in 240ths of a line, so 1.25 becomes 300.
        spacing = {static_cast<int32_t>(std::lround(v * 240)), true};
        break;
    case siAtLeast:
        spacing = {Twips(v), false};
        break;
    case siExactly:
        // The negative sign is what VXSetLineSpacing reads as an exact height.
        spacing = {-Twips(v), false};
        break;
    default:
        spacing = {240, true};
        break;
    }

    QTextCursor c(RichText->Editor().Body());
    // The edit block makes the changes to all paragraphs one step for undo.
    c.beginEditBlock();
    for (const QTextBlock& par : Pars) {
        // setPosition drops any selection, so the block format read and written below is that of
        // this paragraph alone.
        c.setPosition(par.position());
        QTextBlockFormat f = c.blockFormat();
        if (Changed[gAlignment]) f.setAlignment(AlignmentOf(AlignmentComboBox->currentIndex()));
        // Either group writes the left margin, because a hanging indent is part of it: switching
        // from hanging to none has to move the margin as well as the text indent.
        if (Changed[gLeftIndent] || Changed[gSpecialIndent]) f.setLeftMargin(TwipsToPixels(Twips(L)));
        if (Changed[gSpecialIndent]) f.setTextIndent(TwipsToPixels(Twips(F)));
        if (Changed[gRightIndent]) f.setRightMargin(TwipsToPixels(Twips(right)));
        if (Changed[gSpaceBefore]) f.setTopMargin(TwipsToPixels(Twips(before)));
        if (Changed[gSpaceAfter]) f.setBottomMargin(TwipsToPixels(Twips(after)));
        if (Changed[gLineSpacing]) VXSetLineSpacing(f, spacing);
        if (Changed[gPageBreak])
            f.setPageBreakPolicy(PageBreakCheckBox->isChecked() ? QTextFormat::PageBreak_AlwaysBefore
                                                                : QTextFormat::PageBreak_Auto);
        if (Changed[gKeepTogether])
            f.setProperty(RichFormat::KeepTogether, KeepTogetherCheckBox->isChecked());
        if (Changed[gKeepWithNext])
            f.setProperty(RichFormat::KeepWithNext, KeepWithNextCheckBox->isChecked());
        // f started as the paragraph's own format, so groups without a flag keep the values of
        // each paragraph, even where the selected paragraphs differ.
        c.setBlockFormat(f);
        SetCellVAlign(c, VertAlComboBox->currentIndex());
    }
    c.endEditBlock();
    RichText->Editor().Cursor() = SavedCaret;
    RichText->update();
    EndModal(mrOk);
}

bool TVXParDlg::Execute() {
    return CreateForm() && VXDlg::ExecuteForm(form_);
}

// The order of steps matters: the paragraphs are collected before the form is filled from the
// first of them, controls get their values before their handlers, and BindChanged comes last. The
// values shown are those of the first paragraph, also when the others differ.
bool TVXParDlg::CreateForm() {
    // A document always has a current paragraph, so only a missing editor stops here.
    if (!RichText) return false;
    // A form left from an earlier call is released by the event loop and not at once, so events
    // still pending for it do no harm.
    if (form_) form_->deleteLater();
    form_ = new TFParPropDlg(RichText->window());
    TFParPropDlg* f = form_;
    f->RichText = RichText;
    f->SavedCaret = RichText->Editor().Cursor();
    GetSelectedPars();
    CopyActivePar();
    // front() relies on GetSelectedPars leaving at least one paragraph in the list.
    const QTextBlock first = f->Pars.front();
    const QTextBlockFormat pf = first.blockFormat();

    for (const char* s : {"Vlevo", "Na střed", "Vpravo", "Do bloku"})
        f->AlignmentComboBox->addItem(Q(s));
    f->AlignmentComboBox->setCurrentIndex(AlignmentIndex(pf.alignment()));
    f->AlignmentComboBox->OnChange = [this](TVXSimpleComboBox*) { AlignmentComboBoxChange(); };

    for (const char* s : {"(žádné)", "první řádek", "předsazení"})
        f->SpecialIndentComboBox->addItem(Q(s));
    const int32_t fi = Tw(pf.textIndent()), li = Tw(pf.leftMargin()), ri = Tw(pf.rightMargin());
    ShowCm(f->RightIndentEdit, TwipsToCmShown(ri));
    // A negative text indent is a hanging one. The left edit then shows the margin plus that
    // indent, the reverse of the sum in Ok: a margin of 2 cm with an indent of -1 cm appears as
    // left 1 cm, hanging by 1 cm.
    SpecialMode = fi == 0 ? 0 : fi > 0 ? 1 : 2;
    ShowCm(f->LeftIndentEdit, TwipsToCmShown(fi < 0 ? li + fi : li));
    SpecialAmount = fi == 0 ? 0 : TwipsToCmShown(std::abs(fi));
    if (fi == 0)
        f->SpecialIndentEdit->clear();
    else
        ShowCm(f->SpecialIndentEdit, SpecialAmount);
    f->SpecialIndentEdit->setEnabled(fi != 0);
    f->SpecialIndentUpDown->setEnabled(fi != 0);
    f->SpecialIndentComboBox->setCurrentIndex(SpecialMode);
    f->SpecialIndentComboBox->OnChange = [this](TVXSimpleComboBox*) { SpecialIndentComboBoxChange(); };

    const TRichPageLayout& page = RichText->Editor().Document().Page;
    // Keeps an indent below the paper width less half a centimetre.
    f->LeftIndentEdit->MaxValue = f->RightIndentEdit->MaxValue = page.PaperWidth / kTwipsPerCm - 0.5;
    for (TVXDoubleEdit* e : {f->LeftIndentEdit, f->RightIndentEdit, f->SpecialIndentEdit})
        e->OnChangeData = [this](TVXDoubleEdit*, double, bool) { IndentDoubleEditsChangeData(); };

    ShowCm(f->SpaceBeforeEdit, TwipsToCmShown(Tw(pf.topMargin())));
    ShowCm(f->SpaceAfterEdit, TwipsToCmShown(Tw(pf.bottomMargin())));
    for (const char* s : {"Jednoduché", "1,5 řádku", "Dvojité", "Násobky", "Nejméně", "Přesně"})
        f->SpacingComboBox->addItem(Q(s));
    f->SpacingEdit->setText(Q("1,0"));
    const TVXLineSpacing s = VXGetLineSpacing(pf);
    int item = siSingle;
    if (s.Multiple) {
        const double m = s.Value / 240.0;
        // Working in thousandths lets the three named spacings be compared as integers: 360 / 240
        // gives 1500 and selects one and a half lines, while 300 / 240 gives 1250 and is shown as
        // a multiple.
        const int32_t k = static_cast<int32_t>(std::trunc(m * 1000));
        item = k == 1000 ? siSingle : k == 1500 ? siOneHalf : k == 2000 ? siDouble : siMultiple;
        // Here the edit holds a number of lines, not centimetres.
        if (item == siMultiple) ShowCm(f->SpacingEdit, m);
    } else if (s.Value < 0) {
        item = siExactly;
        ShowCm(f->SpacingEdit, TwipsToCmShown(-s.Value));
    } else if (s.Value > 0) {
        item = siAtLeast;
        ShowCm(f->SpacingEdit, TwipsToCmShown(s.Value));
    }
    f->SpacingComboBox->setCurrentIndex(item);
    // Set before SetSpacing, which would otherwise take the loaded item for a new choice and
    // replace the value just shown by a remembered one.
    LastSpacingItem = item;
    SetSpacing();
    f->SpacingComboBox->OnChange = [this](TVXSimpleComboBox*) { SpacingComboBoxChange(); };
    f->SpaceBeforeEdit->MaxValue = f->SpaceAfterEdit->MaxValue = page.PaperHeight / kTwipsPerCm - 0.5;
    for (TVXDoubleEdit* e : {f->SpaceBeforeEdit, f->SpaceAfterEdit, f->SpacingEdit})
        e->OnChangeData = [this](TVXDoubleEdit*, double, bool) { SpacingDoubleEditsChangeData(); };

    // The policy is a set of flags, so the bit is tested instead of comparing the whole value.
    f->PageBreakCheckBox->SetChecked(pf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    f->KeepTogetherCheckBox->SetChecked(pf.boolProperty(RichFormat::KeepTogether));
    f->KeepWithNextCheckBox->SetChecked(pf.boolProperty(RichFormat::KeepWithNext));

    for (const char* v : {"Nahoru", "Na střed", "Dolů"})
        f->VertAlComboBox->addItem(Q(v));
    const int va = CellVAlignOf(first);
    // A value without an item of its own falls back to the first one.
    f->VertAlComboBox->setCurrentIndex(va == 1 || va == 2 ? va : 0);
    f->VertAlComboBox->OnChange = [this](TVXSimpleComboBox*) { VertAlComboBoxChange(); };
    // activated comes from a choice by the user, not from setCurrentIndex. The lambda reads
    // OnChange when it runs, so it reaches the wrapper that BindChanged puts there below. With f
    // as the context the connections end with the form.
    for (TVXSimpleComboBox* c :
         {f->AlignmentComboBox, f->SpecialIndentComboBox, f->SpacingComboBox, f->VertAlComboBox})
        QObject::connect(c, &QComboBox::activated, f, [c] {
            if (c->OnChange) c->OnChange(c);
        });
    f->BindChanged();
    f->adjustSize();
    return true;
}

// Collects the paragraphs the selection touches, or the one with the caret when nothing is
// selected.
void TVXParDlg::GetSelectedPars() {
    TWPRichText& e = RichText->Editor();
    QTextDocument* body = e.Body();
    std::vector<QTextBlock>& pars = form_->Pars;
    if (e.SelLength() == 0) {
        pars.push_back(e.Cursor().block());
        return;
    }
    QTextBlock b = body->findBlock(e.SelStart());
    // The count runs from the start of the first paragraph, and length() includes the paragraph
    // separator. With a paragraph of length 10 and a selection from offset 4, six selected
    // characters give 10 - 10 = 0 and stop there; a seventh leaves 1 and brings in the next
    // paragraph.
    int remaining = e.SelLength() + (e.SelStart() - b.position());
    for (; remaining > 0 && b.isValid(); b = b.next()) {
        pars.push_back(b);
        remaining -= b.length();
    }
    // Keeps the promise that Pars is not empty, which CreateForm needs for front().
    if (pars.empty()) pars.push_back(e.Cursor().block());
}

// Builds three paragraphs in the preview: sample text, the paragraph at the start of the
// selection, and sample text again. The neighbours make the indents and the spacing visible.
void TVXParDlg::CopyActivePar() {
    TWPRichText& source = RichText->Editor();
    QTextDocument* doc = form_->Preview->Editor().Body();
    QTextCursor c(doc);
    const QTextCharFormat attr = form_->Preview->Editor().Cursor().charFormat();
    const QTextBlockFormat plain = c.blockFormat();
    c.insertText(SampleText(), attr);
    c.insertBlock(plain);
    const QTextBlock par = source.Body()->findBlock(source.SelStart());
    // length() counts the separator, so a paragraph of no or one character takes the grey sample
    // text, with the real paragraph's block format put on it.
    if (par.length() - 1 < 2) {
        // An empty paragraph is shown by the sample texts, set apart in grey.
        QTextCharFormat grey = attr;
        grey.setForeground(QColor(128, 128, 128));
        c.insertText(SampleText(), grey);
        c.setBlockFormat(par.blockFormat());
    } else {
        bool inTable = false, join = false, keepLast = false;
        int column = 0, row = 0;
        // At most 300 characters are copied, enough to show the format without loading a long
        // paragraph.
        const int length = std::min(par.length() - 1, 300);
        form_->Preview->CopyFrom(*RichText, par.position(), par.position() + length, inTable, column, row,
                                 join, keepLast);
        c.movePosition(QTextCursor::End);
    }
    // Taken before the closing sample text is inserted, because that moves the cursor on to
    // another block. ChangeSample works on this block.
    form_->SamplePar = c.block();
    // The block starts from the plain format, as a new block would otherwise take over the indents
    // and spacing of the sample paragraph.
    c.insertBlock(plain, attr);
    c.insertText(SampleText(), attr);
}

// The format is read, changed and written back, so a handler touches its own properties and leaves
// what the others have set.
void TVXParDlg::ChangeSample(const std::function<void(QTextBlockFormat&)>& change) {
    QTextCursor c(form_->SamplePar);
    QTextBlockFormat f = c.blockFormat();
    change(f);
    c.setBlockFormat(f);
    form_->Preview->update();
}

void TVXParDlg::AlignmentComboBoxChange() {
    const int i = form_->AlignmentComboBox->currentIndex();
    ChangeSample([i](QTextBlockFormat& f) { f.setAlignment(AlignmentOf(i)); });
}

void TVXParDlg::SpecialIndentComboBoxChange() {
    TFParPropDlg* f = form_;
    const int i = f->SpecialIndentComboBox->currentIndex();
    if (i <= 0)
        f->SpecialIndentEdit->clear();
    else
        ShowCm(f->SpecialIndentEdit, SpecialAmount);
    f->SpecialIndentEdit->setEnabled(i > 0);
    f->SpecialIndentUpDown->setEnabled(i > 0);
    // SetIndent reads SpecialMode and not the combo, so the mode must be current before the call.
    // A combo without a selection counts as no special indent.
    SpecialMode = i < 0 ? 0 : i;
    SetIndent();
}

// Applies the same sums as Ok to the sample, but an unreadable edit counts as 0, so that
// half-typed input does not interrupt the preview.
void TVXParDlg::SetIndent() {
    TFParPropDlg* f = form_;
    const double left = EditNumberOr(f->LeftIndentEdit, 0), right = EditNumberOr(f->RightIndentEdit, 0);
    double L = left, F = 0;
    if (SpecialMode > 0) {
        const double amount = EditNumberOr(f->SpecialIndentEdit, 0);
        // Remembered so that changing between first-line and hanging indent can show the amount
        // again. Without a special indent this branch is skipped and the amount stays as it was.
        SpecialAmount = amount;
        L = SpecialMode == 2 ? left + amount : left;
        F = SpecialMode == 1 ? amount : -amount;
    }
    ChangeSample([&](QTextBlockFormat& b) {
        b.setLeftMargin(TwipsToPixels(Twips(L)));
        b.setRightMargin(TwipsToPixels(Twips(right)));
        b.setTextIndent(TwipsToPixels(Twips(F)));
    });
}

// Brings the line-height controls in step with the chosen item and shows all spacing in the
// sample. It serves both a new combo choice and typing in the edits, and LastSpacingItem tells the
// two apart.
void TVXParDlg::SetSpacing() {
    TFParPropDlg* f = form_;
    const int item = f->SpacingComboBox->currentIndex();
    // On a new item the edit gets the value remembered for that kind, because a height in
    // centimetres makes no sense as a multiple and the reverse. When the user is just typing, the
    // item is unchanged and the text is left alone.
    if (item != LastSpacingItem) {
        if (item == siMultiple) ShowCm(f->SpacingEdit, LastMultiple);
        if (item == siAtLeast || item == siExactly) ShowCm(f->SpacingEdit, LastHeight);
        LastSpacingItem = item;
    }
    const double before = EditNumberOr(f->SpaceBeforeEdit, 0), after = EditNumberOr(f->SpaceAfterEdit, 0);
    const double v = EditNumberOr(f->SpacingEdit, 1.0);
    TVXLineSpacing s;
    auto enable = [f](bool on) {
        f->SpacingEdit->setEnabled(on);
        f->SpacingUpDown->setEnabled(on);
    };
    switch (item) {
    case siMultiple:
        s = {static_cast<int32_t>(std::lround(v * 240)), true};
        f->SpacingEdit->MinValue = 1.0;
        enable(true);
        f->SpacingUpDown->SetStep(0.5);
        f->SpacingCmLabel->setVisible(false);
        LastMultiple = 1.0;
        LastHeight = 0;
        break;
    case siAtLeast:
    case siExactly:
        // Kept so that a change between at least and exactly carries the height over.
        LastHeight = v;
        s = {item == siAtLeast ? Twips(v) : -Twips(v), false};
        f->SpacingEdit->MinValue = 0;
        enable(true);
        f->SpacingCmLabel->setVisible(true);
        LastMultiple = 1.0;
        f->SpacingUpDown->SetStep(0.1);
        break;
    default: {
        // k counts the half lines above single spacing, giving 240, 360 or 480. LastMultiple
        // becomes 1.0, 1.5 or 2.0, so a change from one and a half lines to a multiple starts at
        // 1.5.
        const int k = item == siOneHalf ? 1 : item == siDouble ? 2 : 0;
        s = {240 + 120 * k, true};
        f->SpacingEdit->clear();
        enable(false);
        f->SpacingCmLabel->setVisible(false);
        LastMultiple = 1.0 + 0.5 * k;
        LastHeight = 0;
    }
    }
    ChangeSample([&](QTextBlockFormat& b) {
        b.setTopMargin(TwipsToPixels(Twips(before)));
        b.setBottomMargin(TwipsToPixels(Twips(after)));
        VXSetLineSpacing(b, s);
    });
}

void TVXParDlg::VertAlComboBoxChange() {
    // Outside a table the sample has no cell; the choice is written on OK.
    QTextCursor c(form_->SamplePar);
    SetCellVAlign(c, form_->VertAlComboBox->currentIndex());
}
