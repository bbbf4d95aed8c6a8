/*
 * Edits tab stops as a list of differences against the paragraph at the caret. CreateForm turns
 * that paragraph's stops into entries; the list rows carry plain pointers to them, while the
 * form's Entries owns them and keeps them until the form goes. The buttons change an entry's state
 * or add an entry, and the document stays untouched until Ok. Ok then carries the added and
 * removed entries over to each selected paragraph, so stops that only some of those paragraphs
 * have survive. Positions are centimetres in the controls and twips in the document.
 */
#include "VXTabsDlg.h"

#include "RichFormat.h"
#include "RichText.h"
#include "VXButton.h"
#include "VXDoubleEdit.h"
#include "VXGroupBox.h"
#include "VXListBox.h"
#include "VXString.h"
#include "VXUpDown.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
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

// The ruler's marks of the four kinds.
QIcon KindIcon(int kind) {
    // Drawn once for each kind, on first use, since a QPixmap needs the running application. kind
    // is the index here without a mask and must be 0 to 3.
    static QIcon icons[4];
    if (icons[kind].isNull()) {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(8, 3, 8, 12);
        // The foot of the mark points to where the text runs: right for kind 0, left for 1, both
        // ways for 2 and 3, with a dot added for 3.
        if (kind == 0) p.drawLine(8, 12, 14, 12);
        if (kind == 1) p.drawLine(2, 12, 8, 12);
        if (kind >= 2) p.drawLine(3, 12, 13, 12);
        if (kind == 3) p.drawPoint(12, 7);
        icons[kind] = QIcon(pm);
    }
    return icons[kind];
}

// The inverse of KindOf: the order of the array is the numbering of TVXTabEntry::Kind, so the two
// must change together.
QTextOption::TabType TypeOf(int kind) {
    static const QTextOption::TabType types[] = {QTextOption::LeftTab, QTextOption::RightTab,
                                                 QTextOption::CenterTab, QTextOption::DelimiterTab};
    return types[kind & 3];
}

int KindOf(const QTextOption::Tab& t) {
    switch (t.type) {
    case QTextOption::RightTab:
        return 1;
    case QTextOption::CenterTab:
        return 2;
    case QTextOption::DelimiterTab:
        return 3;
    // Left tabs, and any type not named above, count as kind 0.
    default:
        return 0;
    }
}

// The position with the decimal point of the user's locale, as the dialog's edits show it.
QString EntryText(const TVXTabEntry& e) {
    TVXString s;
    // Padded to 8 places so that short and long numbers line up: 2.5 becomes four blanks and "2.50
    // cm", then "2,50 cm" where the locale has a comma.
    s.PrintF("%8.2f cm", e.Position);
    return VXToQString(s).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

} // namespace

TFTabsDlg::TFTabsDlg(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FTabsDlg");
    setWindowTitle(Q("Tabulátory"));
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    top->addLayout(row);
    TabsListBox = new TVXListBox(this);
    TabsListBox->setObjectName("TabsListBox");
    TabsListBox->setFixedWidth(130);
    TabsListBox->OnSelect = [this](TVXWinControl*) { ListSelect(); };
    row->addWidget(TabsListBox);

    auto* right = new QVBoxLayout;
    row->addLayout(right);
    auto* stop = new QGroupBox(Q(" Zarážka "), this);
    auto* sg = new QGridLayout(stop);
    sg->addWidget(new QLabel(Q("Zarovnání:")), 0, 0);
    KindGroupBox = new TVXGroupBox(stop);
    KindGroupBox->setObjectName("KindGroupBox");
    auto* kinds = new QVBoxLayout(KindGroupBox);
    int index = 0;
    for (const char* caption : {"vlevo", "vpravo", "na střed", "desetinná čárka"}) {
        auto* b = new TVXRadioButton(KindGroupBox);
        b->setObjectName(QString("KindRadio%1").arg(index));
        b->SetText(Q(caption));
        // Index is the kind number that EntryFromControls reads and ListSelect sets, so the
        // captions must stay in the order of TVXTabEntry::Kind.
        b->Index = index++;
        kinds->addWidget(b);
    }
    KindGroupBox->CreateWnd();
    sg->addWidget(KindGroupBox, 0, 1, 1, 2);
    sg->addWidget(new QLabel(Q("Umístění:")), 1, 0);
    TVXUpDown* up = nullptr;
    PositionEdit = NewCmEdit(stop, "PositionEdit", &up);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(0);
    pair->addWidget(PositionEdit);
    pair->addWidget(up);
    sg->addLayout(pair, 1, 1, 1, 2);
    // Takes the handler as a member pointer, so each button needs only its name, caption and
    // method.
    auto button = [this](const char* name, const char* caption, void (TFTabsDlg::*click)()) {
        auto* b = new TVXButton(this);
        b->setObjectName(name);
        b->setText(Q(caption));
        b->OnClick = [this, click](TVXButton*) { (this->*click)(); };
        return b;
    };
    AddButton = button("AddButton", "Přidat", &TFTabsDlg::AddClick);
    ChangeButton = button("ChangeButton", "Upravit", &TFTabsDlg::ChangeClick);
    DeleteButton = button("DeleteButton", "Vymazat", &TFTabsDlg::DeleteClick);
    auto* buttons = new QHBoxLayout;
    for (TVXButton* b : {AddButton, ChangeButton, DeleteButton})
        buttons->addWidget(b);
    sg->addLayout(buttons, 2, 0, 1, 3);
    right->addWidget(stop);

    auto* step = new QHBoxLayout;
    step->addWidget(new QLabel(Q("Výchozí krok tabulátoru:")));
    // up is used again here. The first spin button already sits in its layout, so losing the
    // pointer to it does no harm.
    DefaultTabEdit = NewCmEdit(this, "DefaultTabEdit", &up);
    step->addWidget(DefaultTabEdit);
    step->addWidget(up);
    step->setSpacing(0);
    right->addLayout(step);
    right->addStretch();

    auto* bottom = new QHBoxLayout;
    DeleteAllButton = button("DeleteAllButton", "Vymazat vše", &TFTabsDlg::DeleteAllClick);
    bottom->addWidget(DeleteAllButton);
    bottom->addStretch();
    bottom->addWidget(button("OKButton", "OK", &TFTabsDlg::Ok));
    auto* cancel = new TVXButton(this);
    cancel->setObjectName("CancelButton");
    cancel->setText(Q("Zrušit"));
    cancel->OnClick = [this](TVXButton*) { EndModal(mrCancel); };
    bottom->addWidget(cancel);
    top->addLayout(bottom);
}

// Looks for an entry with the same position and kind before making one. A deleted entry found this
// way is revived into the state it had before: delete the stop at 2.50 left, add 2.5 left again,
// and the entry is back to kept, so Ok writes nothing for it. An entry of another kind at the same
// position is no match and gets its own line.
TVXTabEntry* TFTabsDlg::EntryFromControls() {
    const double position = EditNumber(PositionEdit);
    // Written as a negation so that NaN is refused together with 0 and negative numbers.
    if (!(position > 0)) return nullptr;
    const uint8_t kind = static_cast<uint8_t>(KindGroupBox->GetCurSel() & 3);
    // Compared at the 2 decimals shown, so that 2.5 typed finds the 2.50 read from twips.
    const double shown = TVXDoubleEdit::RoundTo(position, 2);
    for (auto& e : Entries)
        if (TVXDoubleEdit::RoundTo(e->Position, 2) == shown && e->Kind == kind) {
            if (e->State == TVXTabEntry::tsRemoved) {
                e->State = TVXTabEntry::tsKept;
                return e.get();
            }
            if (e->State == TVXTabEntry::tsAddedRemoved) {
                e->State = TVXTabEntry::tsAdded;
                return e.get();
            }
            return nullptr; // already listed
        }
    // The entry lives behind a unique_ptr, so its address stays the same when the vector grows,
    // and the pointers held by the list rows stay valid.
    Entries.push_back(std::make_unique<TVXTabEntry>(TVXTabEntry{position, kind, TVXTabEntry::tsAdded, 0}));
    return Entries.back().get();
}

// Entries are marked, not erased. A stop from the document has to be remembered for Ok to take it
// out, while one added in this dialog and dropped again has nothing to undo there. An entry
// already removed keeps its state.
void TFTabsDlg::RemoveEntry(TVXTabEntry* entry) {
    if (entry->State == TVXTabEntry::tsKept)
        entry->State = TVXTabEntry::tsRemoved;
    else if (entry->State == TVXTabEntry::tsAdded)
        entry->State = TVXTabEntry::tsAddedRemoved;
}

void TFTabsDlg::ShowEntry(int row, TVXTabEntry* entry) {
    // A row at or past the end appends a line; a row within the list is overwritten, which is how
    // ChangeClick replaces an entry in place.
    if (row >= TabsListBox->count()) row = TabsListBox->AddIcon(EntryText(*entry), KindIcon(entry->Kind));
    QListWidgetItem* item = TabsListBox->item(row);
    item->setText(EntryText(*entry));
    item->setIcon(KindIcon(entry->Kind));
    TabsListBox->SetUserData(row, entry);
}

TVXTabEntry* TFTabsDlg::EntryOf(int row) const {
    return static_cast<TVXTabEntry*>(TabsListBox->GetUserData(row));
}

void TFTabsDlg::NoSelection() {
    KindGroupBox->SetCurSel(0);
    // EntryFromControls refuses a position of 0, so Add does nothing until the user types one.
    ShowCm(PositionEdit, 0);
    ChangeButton->setEnabled(false);
    DeleteButton->setEnabled(false);
}

void TFTabsDlg::ListSelect() {
    const int row = TabsListBox->GetCurSel();
    if (row < 0) return;
    TVXTabEntry* e = EntryOf(row);
    ShowCm(PositionEdit, e->Position);
    KindGroupBox->SetCurSel(e->Kind);
    ChangeButton->setEnabled(true);
    DeleteButton->setEnabled(true);
}

// The new line goes to the end, whatever its position; the order by position is made in Ok. A null
// entry, for a bad position or a stop already listed, leaves list and selection alone.
void TFTabsDlg::AddClick() {
    if (TVXTabEntry* e = EntryFromControls()) {
        ShowEntry(TabsListBox->count(), e);
        TabsListBox->SetCurSel(TabsListBox->count() - 1);
    }
}

void TFTabsDlg::ChangeClick() {
    const int row = TabsListBox->GetCurSel();
    if (row < 0) return;
    TVXTabEntry* old = EntryOf(row);
    // The new entry is sought before the old one is removed. When the controls match a listed
    // stop, the old one included, the result is null and nothing changes; in the other order the
    // old entry would be marked removed while its line stayed in the list.
    if (TVXTabEntry* e = EntryFromControls()) {
        RemoveEntry(old);
        ShowEntry(row, e);
        TabsListBox->SetCurSel(row);
    }
}

void TFTabsDlg::DeleteClick() {
    const int row = TabsListBox->GetCurSel();
    if (row < 0) return;
    // The entry is reached through its row, so it has to be marked before the line goes. The
    // selection then moves one up: deleting row 2 selects row 1, deleting row 0 selects the new
    // row 0.
    RemoveEntry(EntryOf(row));
    TabsListBox->DeleteItem(row);
    if (TabsListBox->count() == 0)
        NoSelection();
    else
        TabsListBox->SetCurSel(row > 0 ? row - 1 : 0);
}

void TFTabsDlg::DeleteAllClick() {
    for (int row = 0; row < TabsListBox->count(); ++row)
        RemoveEntry(EntryOf(row));
    TabsListBox->Clear();
}

void TFTabsDlg::Ok() {
    TWPRichText& editor = RichText->Editor();
    QTextDocument* body = editor.Body();
    const QChar decimal = editor.Document().DecimalTabChar;
    // Without a selection the length is 0, so first and last are both the paragraph of the caret.
    const QTextBlock first = body->findBlock(editor.SelStart());
    const QTextBlock last = body->findBlock(editor.SelStart() + editor.SelLength());
    QTextCursor c(body);
    bool editing = false;
    for (const auto& e : Entries) {
        // Kept entries match the document already, and those added and removed again never got
        // into it.
        if (e->State != TVXTabEntry::tsAdded && e->State != TVXTabEntry::tsRemoved) continue;
        const bool add = e->State == TVXTabEntry::tsAdded;
        // A removed stop is sought by the twips it was read with. A hundredth of a centimetre
        // spans more than 5 twips, so the shown position converted back could miss it.
        const int32_t twips = add ? Twips(e->Position) : e->FormerPosition;
        // The edit block is opened at the first real difference, which makes all the changes one
        // undo step and opens none when there are no changes.
        if (!editing) c.beginEditBlock();
        editing = true;
        for (QTextBlock b = first; b.isValid(); b = b.next()) {
            c.setPosition(b.position());
            QTextBlockFormat f = c.blockFormat();
            // Going backwards keeps the indices still to be visited right after removeAt. Changing
            // 2.50 left to 2.50 right leaves a removed left entry and an added right one; as
            // removal compares the kind too, the new stop survives in whichever order the two are
            // handled.
            QList<QTextOption::Tab> tabs = f.tabPositions();
            // A paragraph holds one stop a position: setting replaces, removing needs the kind.
            for (qsizetype i = tabs.size() - 1; i >= 0; --i)
                if (RichFormat::PixelsToTwips(tabs[i].position) == twips &&
                    (add || KindOf(tabs[i]) == e->Kind))
                    tabs.removeAt(i);
            if (add) {
                tabs.append(QTextOption::Tab(RichFormat::TwipsToPixels(twips), TypeOf(e->Kind),
                                             e->Kind == 3 ? decimal : QChar()));
                // The new stop was appended at the end, so the list is put back in ascending order
                // before it is stored.
                std::sort(tabs.begin(), tabs.end(),
                          [](const auto& a, const auto& b) { return a.position < b.position; });
            }
            f.setTabPositions(tabs);
            c.setBlockFormat(f);
            if (b == last) break;
        }
    }
    if (editing) c.endEditBlock();
    if (RichText->WPRuler) RichText->WPRuler->update();
    // An edit without a number gives 0, which leaves the step as it was. A new step goes both into
    // the page layout and into Qt's text option, which spaces the tabs on screen; the option is
    // copied first to keep its other settings.
    const int32_t step = Twips(EditNumberOr(DefaultTabEdit, 0));
    if (step > 0 && step != Page->DefaultTab) {
        Page->DefaultTab = step;
        QTextOption o = body->defaultTextOption();
        o.setTabStopDistance(RichFormat::TwipsToPixels(step));
        body->setDefaultTextOption(o);
    }
    RichText->update();
    EndModal(mrOk);
}

bool TVXTabsDlg::Execute() {
    return CreateForm() && VXDlg::ExecuteForm(form_);
}

bool TVXTabsDlg::CreateForm() {
    // A document always has a current paragraph, so only a missing editor stops here.
    if (!RichText) return false;
    if (form_) form_->deleteLater();
    form_ = new TFTabsDlg(RichText->window());
    TFTabsDlg* f = form_;
    f->RichText = RichText;
    // Points into the editor's document, so Ok changes the layout itself, not a copy.
    f->Page = &RichText->Editor().Document().Page;
    ShowCm(f->DefaultTabEdit, TwipsToCmShown(f->Page->DefaultTab));
    // Only the paragraph at the caret fills the list, even when several are selected.
    QList<QTextOption::Tab> tabs = RichText->Editor().Cursor().block().blockFormat().tabPositions();
    std::sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
    for (const QTextOption::Tab& t : tabs) {
        const int32_t twips = RichFormat::PixelsToTwips(t.position);
        f->Entries.push_back(std::make_unique<TVXTabEntry>(
            TVXTabEntry{TwipsToCmShown(twips), static_cast<uint8_t>(KindOf(t)), TVXTabEntry::tsKept, twips}));
        f->ShowEntry(f->TabsListBox->count(), f->Entries.back().get());
    }
    if (f->TabsListBox->count() > 0)
        f->TabsListBox->SetCurSel(0);
    else
        f->NoSelection();
    f->adjustSize();
    return true;
}
