/*
 * Draws the preview of a paragraph style and runs the dialog that edits one. The preview's middle
 * paragraph is also the workbench: a font, paragraph, tabs or border dialog changes that
 * paragraph, AssignStyleFromPar reads the chosen kinds back into Style, and Show draws the style
 * afresh. The caller must fill Copy and set Target, Style, NewStyle and, for an existing style,
 * TargetStyle before it calls Fill. Until Ok passes its name checks, the edits stay in Copy; Ok
 * then writes the style into Target and ends the dialog.
 */
#include "VXStylePropDlg.h"

#include "RichDocument.h"
#include "VXButton.h"
#include "VXComboBox.h"
#include "VXLabel.h"
#include "VXMemo.h"
#include "VXRichText.h"
#include "VXStringEdit.h"
#include "VXValueEdit.h"

#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

std::function<bool(QFontDialog* dialog)> TFStylePropDlg::FontExecHook;

namespace {

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A name whose c_str() is null compares as an empty one.
bool SameName(const QString& text, const TVXString& name) {
    return str_cmp(VXFromQString(text).c_str(), name.c_str() ? name.c_str() : "") == 0;
}

// The search starts at item from, so that a caller can pass over a leading item that names no
// style. Gives the first match, or -1.
int ItemOf(const TVXSimpleComboBox* box, const TVXString& name, int from) {
    for (int i = from; i < box->count(); ++i)
        if (SameName(box->itemText(i), name)) return i;
    return -1;
}

// A cursor reports the format of the character before it, so it first steps over one character. A
// block of length 1 holds nothing but its separator, and there is nothing to step over.
QTextCharFormat FirstCharFormat(const QTextBlock& par) {
    QTextCursor c(par);
    if (par.length() > 1) c.movePosition(QTextCursor::NextCharacter);
    return c.charFormat();
}

} // namespace

void TVXStylePreview::Build(QWidget* parent, QBoxLayout* layout, TWPStyleCollection* styles) {
    auto* parBox = new QGroupBox(Q(" Náhled odstavce "), parent);
    auto* pl = new QVBoxLayout(parBox);
    Preview = new TVXRichText(parBox);
    Preview->setObjectName("Preview");
    // The preview must resolve names in the caller's unsaved styles, not in the global collection.
    Preview->SetUseGlobalStyCol(false);
    Preview->SetStyleCollection(styles);
    // The user cannot type into the sample; the code and the dialogs still format it.
    Preview->setEnabled(false);
    Preview->setFixedHeight(130);
    pl->addWidget(Preview);
    layout->addWidget(parBox);

    // The neighbours are grey so that the sample, which takes every attribute of the style, stands
    // out whatever the style's colour.
    QTextCursor c(Preview->Editor().Body());
    const QTextCharFormat attr = Preview->Editor().Cursor().charFormat();
    QTextCharFormat grey = attr;
    grey.setForeground(QColor(128, 128, 128));
    c.insertText(VXDlg::SampleText(), grey);
    c.insertBlock(QTextBlockFormat(), attr);
    c.insertText(VXDlg::SampleText(), attr);
    // This handle is kept for as long as the preview lives. Later code changes the formats of the
    // block but must not remove it, since Show and the attribute dialogs all go through it.
    SamplePar = c.block();
    c.insertBlock(QTextBlockFormat(), grey);
    c.insertText(VXDlg::SampleText(), grey);

    auto* fontBox = new QGroupBox(Q(" Náhled písma "), parent);
    auto* fl = new QVBoxLayout(fontBox);
    FontLabel = new TVXLabel(fontBox);
    FontLabel->setObjectName("FontLabel");
    FontLabel->setAlignment(Qt::AlignCenter);
    FontLabel->setFixedHeight(40);
    fl->addWidget(FontLabel);
    layout->addWidget(fontBox);

    auto* descBox = new QGroupBox(Q(" Popis "), parent);
    auto* dl = new QVBoxLayout(descBox);
    DescriptionMemo = new TVXMemo(descBox);
    DescriptionMemo->setObjectName("DescriptionMemo");
    DescriptionMemo->SetAutoWrap(true);
    DescriptionMemo->setMinimumHeight(84);
    dl->addWidget(DescriptionMemo);
    layout->addWidget(descBox);
}

void TVXStylePreview::SetTextShown(bool shown) {
    Preview->Internal()->setVisible(shown);
}

void TVXStylePreview::Clear() {
    DescriptionMemo->SetText(QString());
    FontLabel->SetText(QString());
    SetTextShown(false);
}

// The text is hidden while the sample is being rebuilt and shown again once it is complete. A null
// style only empties the labels and leaves the sample as it was.
void TVXStylePreview::Show(const TWPParStyle* style) {
    DescriptionMemo->SetText(QString());
    FontLabel->SetText(QString());
    if (!style) return;
    SetTextShown(false);
    // The sample shows the style alone, not what an earlier style left in it.
    QTextCursor(SamplePar).setBlockFormat(QTextBlockFormat());
    Preview->Core().AssignAttrFromStyle(style, SamplePar);
    // The caret, moved on by the text put before it, goes back to the top, and the view with it.
    Preview->Editor().Cursor().setPosition(0);
    Preview->Internal()->setTextCursor(Preview->Editor().Cursor());
    SetTextShown(true);
    Preview->update();
    Preview->StyleFontPreviewToLabel(style, FontLabel);
    DescriptionMemo->SetText(Preview->GetStyleDescription(style, false));
}

TFStylePropDlg::TFStylePropDlg(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FStylePropDlg");
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Q("Název:")), 0, 0);
    NameEdit = new TVXStringEdit(this);
    NameEdit->setObjectName("NameEdit");
    grid->addWidget(NameEdit, 0, 1);
    QObject::connect(NameEdit, &QLineEdit::textChanged, this, [this](const QString& t) { NameChange(t); });
    grid->addWidget(new QLabel(Q("Založit na stylu:")), 1, 0);
    BasedOnComboBox = new TVXSimpleComboBox(this);
    BasedOnComboBox->setObjectName("BasedOnComboBox");
    BasedOnComboBox->OnChange = [this](TVXSimpleComboBox*) { BasedOnChange(); };
    QObject::connect(BasedOnComboBox, &QComboBox::activated, this, [this] { BasedOnChange(); });
    grid->addWidget(BasedOnComboBox, 1, 1);
    grid->addWidget(new QLabel(Q("Styl následujícího:")), 2, 0);
    NextComboBox = new TVXSimpleComboBox(this);
    NextComboBox->setObjectName("NextComboBox");
    grid->addWidget(NextComboBox, 2, 1);
    grid->setColumnStretch(1, 1);
    top->addLayout(grid);

    // The preview keeps the address of Copy, which is still empty here. The caller fills it in
    // place later, before Fill shows a style.
    Shown.Build(this, top, &Copy);

    auto* buttons = new QHBoxLayout;
    FormatButton = new TVXButton(this);
    FormatButton->setObjectName("FormatButton");
    FormatButton->setText(Q("Formát..."));
    FormatMenu = new QMenu(this);
    FormatMenu->setObjectName("FormatMenu");
    QObject::connect(FormatMenu->addAction(Q("Písmo")), &QAction::triggered, this, [this] { FontClick(); });
    QObject::connect(FormatMenu->addAction(Q("Odstavec")), &QAction::triggered, this,
                     [this] { ParagraphClick(); });
    QObject::connect(FormatMenu->addAction(Q("Tabulátory")), &QAction::triggered, this,
                     [this] { TabsClick(); });
    QObject::connect(FormatMenu->addAction(Q("Ohraničení")), &QAction::triggered, this,
                     [this] { BordersClick(); });
    FormatButton->OnClick = [this](TVXButton*) {
        FormatMenu->popup(FormatButton->mapToGlobal(QPoint(0, FormatButton->height())));
    };
    buttons->addWidget(FormatButton);
    buttons->addStretch();
    OkButton = new TVXButton(this);
    OkButton->setObjectName("OkButton");
    OkButton->setText("OK");
    OkButton->OnClick = [this](TVXButton*) { Ok(); };
    CancelButton = new TVXButton(this);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setText(Q("Zrušit"));
    CancelButton->OnClick = [this](TVXButton*) { EndModal(mrCancel); };
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    top->addLayout(buttons);

    ParDlg = new TVXParDlg(this);
    TabsDlg = new TVXTabsDlg(this);
    BorderDlg = new TVXBorderDlg(this);
    // The three dialogs get the preview as their control, so they change the sample and not the
    // user's document.
    ParDlg->RichText = Shown.Preview;
    TabsDlg->RichText = Shown.Preview;
    BorderDlg->RichText = Shown.Preview;
    resize(420, 480);
}

TFStylePropDlg::~TFStylePropDlg() {
    // The preview outlives the copy it reads.
    Shown.Preview->SetStyleCollection(nullptr);
}

// Item 0 has a special meaning in both boxes: no base style in the first, the edited style itself
// in the second. The edited style is left out of the loop, so it cannot be chosen as its own base.
void TFStylePropDlg::Fill() {
    if (!Style) return;
    NameEdit->setText(VXToQString(Style->Name));
    BasedOnComboBox->clear();
    NextComboBox->clear();
    BasedOnComboBox->addItem(Q("(žádný styl)"));
    NextComboBox->addItem(VXToQString(Style->Name));
    for (int i = 0; i < Copy.Count(); ++i) {
        const TWPParStyle* s = Copy.Items(i);
        if (s == Style) continue;
        BasedOnComboBox->addItem(VXToQString(s->Name));
        NextComboBox->addItem(VXToQString(s->Name));
    }
    // Starts at 1, so that a style named like the "no style" item cannot be taken for it. A base
    // that is not in Copy falls back to item 0.
    const int base = ItemOf(BasedOnComboBox, Style->BasedOnStyle(), 1);
    BasedOnComboBox->setCurrentIndex(base < 0 ? 0 : base);
    // An empty or unknown next style gives -1 and so selects item 0: the style is followed by
    // itself.
    const int next = ItemOf(NextComboBox, Style->NextStyle(), 0);
    NextComboBox->setCurrentIndex(next < 0 ? 0 : next);
    Shown.Show(Style);
}

void TFStylePropDlg::NameChange(const QString& text) {
    // Fill sets the name before it fills the boxes, and that already triggers this method.
    if (NextComboBox->count() == 0) return;
    const bool selected = NextComboBox->currentIndex() == 0;
    // Ok reads the next style as text, so item 0 must carry the name as typed. Otherwise a style
    // followed by itself and renamed from "Styl1" to "Styl9" would go on pointing to "Styl1".
    NextComboBox->setItemText(0, text);
    if (selected) NextComboBox->setCurrentIndex(0);
}

// Choosing a base replaces all attributes of the edited style with those of the base, including
// changes made earlier in this dialog. Choosing item 0 only cuts the link and keeps the
// attributes. If the chosen name is not found in Copy, the style is just shown again.
void TFStylePropDlg::BasedOnChange() {
    if (!Style) return;
    const int i = BasedOnComboBox->currentIndex();
    const TWPParStyle* base = i > 0 ? Copy.Find(VXFromQString(BasedOnComboBox->itemText(i))) : nullptr;
    if (base && base != Style) {
        // The name and tag are saved first, because the assignment below overwrites the whole
        // style with the base.
        const TVXString name = Style->Name;
        const int32_t tag = Style->Tag;
        *Style = *base;
        Style->Name = name;
        Style->Tag = tag;
        Style->SetBasedOnStyle(base->Name);
        Style->SetNextStyle(TVXString(""));
    } else if (i <= 0) {
        Style->SetBasedOnStyle(TVXString(""));
    }
    Shown.Show(Style);
}

// Takes the starting font from the sample, merges the chosen one into it and lets the style read
// the character attributes back. Cancelling leaves both the sample and the style untouched.
void TFStylePropDlg::FontClick() {
    if (!Style) return;
    const QTextCharFormat cf = FirstCharFormat(Shown.SamplePar);
    const QStringList families = cf.fontFamilies().toStringList();
    QFont font(families.isEmpty() ? Shown.Preview->Editor().Document().DefaultFontName : families.front());
    font.setPointSizeF(cf.fontPointSize() > 0 ? cf.fontPointSize() : 10);
    // Weights are reduced to two: a demi-bold 600 opens as not bold and is stored as normal after
    // OK, and a black 900 becomes bold.
    font.setBold(cf.fontWeight() >= QFont::Bold);
    font.setItalic(cf.fontItalic());
    font.setUnderline(cf.fontUnderline());
    font.setStrikeOut(cf.fontStrikeOut());
    // The font dialog has no colour: the sample's colour is carried through.
    const QColor color = cf.hasProperty(QTextFormat::ForegroundBrush) ? cf.foreground().color() : QColor();

    QFontDialog dialog(font, this);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    const bool ok = FontExecHook ? FontExecHook(&dialog) : dialog.exec() == QDialog::Accepted;
    if (!ok) return;
    const QFont chosen = dialog.currentFont();

    TRichDocument& doc = Shown.Preview->Editor().Document();
    Shown.Preview->VXGetFontNr(chosen.family());
    QTextCharFormat f;
    f.setFontFamilies({chosen.family()});
    // A font sized in pixels reports a point size of -1; the size the dialog was opened with is
    // kept then.
    f.setFontPointSize(chosen.pointSizeF() > 0 ? chosen.pointSizeF() : font.pointSizeF());
    f.setFontWeight(chosen.bold() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(chosen.italic());
    f.setFontUnderline(chosen.underline());
    f.setFontStrikeOut(chosen.strikeOut());
    if (color.isValid()) {
        f.setForeground(color);
        bool listed = false;
        // The colour must be in the document's table before the style is read back. The comparison
        // by rgb() ignores transparency. With an empty table, red ends up as entry 1, behind the
        // automatic entry 0.
        for (const QColor& c : doc.Colors)
            listed = listed || (c.isValid() && c.rgb() == color.rgb());
        if (!listed) {
            if (doc.Colors.isEmpty()) doc.Colors.append(QColor()); // entry 0 stays automatic
            doc.Colors.append(color);
        }
    }
    QTextCursor c(Shown.SamplePar);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.mergeCharFormat(f);
    // The block's own character format gets the same font, so the paragraph mark agrees with the
    // text.
    QTextCursor(Shown.SamplePar).mergeBlockCharFormat(f);
    Shown.Preview->Core().AssignStyleFromPar(Style, Shown.SamplePar, wpsaChar);
    Shown.Show(Style);
}

void TFStylePropDlg::RunOnSample(TVXCustomDlg* dialog, uint32_t kinds) {
    if (!Style) return;
    // Show leaves the cursor at position 0, in the first grey paragraph, so it has to be moved to
    // the sample before the dialog runs.
    Shown.Preview->Editor().Cursor().setPosition(Shown.SamplePar.position());
    if (!dialog->Execute()) return;
    // Just the given kinds are read back, so the tabs dialog, for example, does not touch the
    // style's font.
    Shown.Preview->Core().AssignStyleFromPar(Style, Shown.SamplePar, kinds);
    Shown.Show(Style);
}

void TFStylePropDlg::ParagraphClick() {
    RunOnSample(ParDlg, wpsaPar);
}

void TFStylePropDlg::TabsClick() {
    RunOnSample(TabsDlg, wpsaTabs);
}

void TFStylePropDlg::BordersClick() {
    RunOnSample(BorderDlg, wpsaBorders);
}

// Each return before the end leaves the dialog open, so the user can correct the name. EndModal is
// reached only when the style has been written to Target.
void TFStylePropDlg::Ok() {
    if (!Style || !Target || (!NewStyle && !TargetStyle)) return;
    const TVXString name = VXFromQString(NameEdit->text().trimmed());
    // Find and the style file know a style only by its name.
    if (name.IsEmpty()) {
        VXWarning("Název stylu nesmí být prázdný."_vx);
        return;
    }
    const TWPParStyle* same = Target->Find(name);
    // An existing style may keep its own name. For a new one TargetStyle is null, so every match
    // is a clash.
    if (same && same != TargetStyle) {
        VXWarning("Styl s názvem "_vx + name + " již existuje."_vx);
        return;
    }
    Style->Name = name;
    Style->SetNextStyle(VXFromQString(NextComboBox->currentText().trimmed()));
    if (NewStyle) {
        Style->Tag = SystemStyle ? stSystem : stUser;
        TWPParStyle* added = Target->Add(name);
        if (!added) return;
        *added = *Style;
    } else {
        // An edited system style becomes a modified one and a user style stays a user style,
        // unless the dialog edits the system styles themselves.
        if (SystemStyle)
            Style->Tag = stSystem;
        else
            Style->Tag = TargetStyle->Tag == stSystem ? stModified : TargetStyle->Tag;
        // Copied before the assignment overwrites it; the loop below needs the old name to find
        // the references to it.
        const TVXString former = TargetStyle->Name;
        *TargetStyle = *Style;
        // A renamed style keeps the styles based on it or following it.
        if (str_cmp(former.c_str(), name.c_str()) != 0)
            for (int i = 0; i < Target->Count(); ++i) {
                TWPParStyle* s = Target->Items(i);
                // The renamed style already has its next style from the box, where item 0 carries
                // the new name.
                if (s == TargetStyle) continue;
                if (str_cmp(s->BasedOnStyle().c_str(), former.c_str()) == 0) s->SetBasedOnStyle(name);
                if (str_cmp(s->NextStyle().c_str(), former.c_str()) == 0) s->SetNextStyle(name);
            }
    }
    EndModal(mrOk);
}
