/*
 * Builds the editing page for land valued by location class and keeps its parts in step with the
 * record. The constructor binds the record, builds the panels, attaches the handlers, applies the
 * owner form's parameter, finishes loading and then selects the first key. The keys share one set
 * of editors: selecting a line points them at that entry of "Tridy_polohy" by an indexed path and
 * reloads them. An edit comes back through a change handler, which writes the entry's list text
 * and, in variant 0, decides again whether the class-8 share is shown. The handlers share
 * DataObject, variant_ and keyItem_, the line that gets the selection back when a click clears it.
 */
#include "PozemkyTPFrame.h"

#include "FrameParts.h"
#include "KorekceFrame.h"
#include "PlotGrid.h"
#include "PozemkyTP.h"
#include "Rounding.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXForm.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXListView.h"
#include "VXMemo.h"
#include "VXPageControl.h"
#include "VXScrollBox.h"
#include "VXSelection.h"
#include "VXString.h"
#include "VXStringEdit.h"
#include "VXUpDown.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QSplitter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Entries 0 to 4 of "Tridy_polohy" hold a class in "Hodnota_byte". Entry 5 raises the class and
// entry 6 lowers it, both through "Hodnota_double". The editors, the handlers and the class-8 test
// split the list at this number, so the order of the record's entries matters.
constexpr int kRatedKeys = 5;
// Shared by the two key editors, so the right pane keeps its width when one replaces the other.
constexpr int kOptionsWidth = 450;

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A negative decimals value leaves the control's own number of decimal places. The item is the
// path under which the control finds its value in the record.
TVXDoubleEdit* NumberEdit(QWidget* parent, TVXComponent* owner, const char* name, const char* item,
                          int decimals, int width) {
    auto* e = new TVXDoubleEdit(parent, owner);
    e->setObjectName(name);
    e->Reference = item;
    if (decimals >= 0) e->SetDecimalPlaces(decimals);
    e->setFixedWidth(width);
    return e;
}

// The height comes from the edit's size hint, because no layout has given the edit a real height
// yet at this point.
TVXUpDown* Stepper(QWidget* parent, TVXComponent* owner, const char* name, TVXDoubleEdit* edit, double step) {
    auto* u = new TVXUpDown(parent, owner);
    u->setObjectName(name);
    u->SetAssociate(edit);
    u->SetStep(step);
    u->setFixedSize(16, edit->sizeHint().height());
    return u;
}

// The layout installs itself on the panel, so the panel must not have one already: Qt keeps the
// first layout and refuses a second.
QHBoxLayout* Line(TVXPanel* panel) {
    auto* l = new QHBoxLayout(panel);
    l->setContentsMargins(8, 4, 8, 4);
    return l;
}

// An empty entry becomes a blank line: "a", "", "b" gives "a", CR LF, CR LF, "b".
// VXListView1SelectItem splits the text at the same CR LF, so the two separators must stay equal.
QString Joined(std::initializer_list<const char*> lines) {
    QStringList out;
    for (const char* l : lines)
        out << U(l);
    return out.join(QStringLiteral("\r\n"));
}

} // namespace

QString TPozemkyTPMainFrame::RaisingHelp() {
    return Joined(
        {"Zvýšení až o jednu třídu lze povést v těchto případech:", "",
         " - obytné objekty, které v důsledku výhledového plánování jsou určeny k vyššímu stupni",
         "   využití, než ke kterému nyní slouží", "", " - rohové parcely pro obchodní účely", "",
         " - pozemky se stavební uzávěrou v chráněných územích", "",
         " - obchodní parcely v místech se silným turistickým ruchem, pokud to již nebylo zohledněno",
         "   dříve", "", " - oblasti s výrazným zvýhodněním daňových poplatků", "", ""});
}

QString TPozemkyTPMainFrame::LoweringHelp() {
    return Joined(
        {"Snížení až o jednu třídu lze povést v těchto případech:", "",
         " - předpokládá-li se v nejbližší budoucnosti nižší stupeň využití, než je dosud praktikován", "",
         " - rušivý hluk ze silniční, letecké nebo železniční dopravy u bytových objektů", "",
         " - ochranné pásmo liniového vedení ap., stavební uzávěry ap.", "",
         " - blízko ležící, rušivě působící průmyslová zařízení u bytových, administrativních nebo",
         "   hotelových objektů", "",
         " - mimořádné zastínění bytových objektů (les, skály, severní úbočí ap.)"});
}

// InitFrameParams is virtual, but called from here it is this class's version that runs, even if a
// derived class overrides it.
TPozemkyTPMainFrame::TPozemkyTPMainFrame(TVXComponent* owner) : TVXMainFrame(owner) {
    setObjectName("PozemkyTPMainFrame");
    // Bound first, so that the adjustment sheet finds its record.
    Loaded();
    const TFramePages pages = MakeFramePages(this, U("Zatřídění"));
    VXPageControl1 = pages.Pages;
    VXScrollBox1 = pages.ScrollBox;
    QWidget* content = pages.Content;
    QVBoxLayout* stack = pages.Stack;

    VXPanel2 = FramePanel(content, this, "VXPanel2");
    VXGrid1 = MakePlotGridPanel(VXPanel2, this, "Oceňované pozemky", "VXGrid1", "Pozemky");
    stack->addWidget(VXPanel2);

    VXPanel1 = FramePanel(content, this, "VXPanel1");
    {
        QHBoxLayout* l = Line(VXPanel1);
        l->addWidget(FrameLabel(VXPanel1, this, U("Využití pro stavbu:")));
        VXSelection1 = new TVXSelection(VXPanel1, this);
        VXSelection1->setObjectName("VXSelection1");
        VXSelection1->Reference = "Vyuziti";
        VXSelection1->AutoWidth = false;
        VXSelection1->setFixedWidth(300);
        l->addWidget(VXSelection1);
        l->addSpacing(16);
        // This label, the edit, its stepper and the percent sign are kept as members because
        // VXSelection1ChangeData shows and hides them together.
        VXLabel3 = FrameLabel(VXPanel1, this, U("Podíl provozních prostor:"));
        l->addWidget(VXLabel3);
        VXDoubleEdit2 = NumberEdit(VXPanel1, this, "VXDoubleEdit2", "Podil_provoz", -1, 70);
        VXDoubleEdit2->SetMaxValue(100);
        l->addWidget(VXDoubleEdit2);
        VXUpDown1 = Stepper(VXPanel1, this, "VXUpDown1", VXDoubleEdit2, 1);
        l->addWidget(VXUpDown1);
        VXLabel4 = FrameLabel(VXPanel1, this, U("%"));
        l->addWidget(VXLabel4);
        l->addStretch(1);
    }
    stack->addWidget(VXPanel1);

    VXPanel3 = FramePanel(content, this, "VXPanel3");
    {
        auto* outer = Line(VXPanel3);
        VXGroupBox1 = new TVXGroupBox(VXPanel3, this);
        VXGroupBox1->setObjectName("VXGroupBox1");
        VXGroupBox1->setTitle(U("Hlavní objekt na pozemku stojící"));
        auto* g = new QGridLayout(VXGroupBox1);
        g->setContentsMargins(8, 18, 8, 6);
        g->addWidget(FrameLabel(VXGroupBox1, this, U("Reprodukční cena:")), 0, 0);
        VXDoubleEdit3 = NumberEdit(VXGroupBox1, this, "VXDoubleEdit3", "Repr_cena", 2, 130);
        g->addWidget(VXDoubleEdit3, 0, 1);
        g->addWidget(FrameLabel(VXGroupBox1, this, U("Kč")), 0, 2);
        g->addWidget(FrameLabel(VXGroupBox1, this, U("Zastavěná plocha:")), 1, 0);
        VXDoubleEdit4 = NumberEdit(VXGroupBox1, this, "VXDoubleEdit4", "Zast_plocha", -1, 130);
        // The main building's price and built-up area are never negative.
        VXRefuseNegative(VXDoubleEdit3, U("Reprodukční cena"));
        VXRefuseNegative(VXDoubleEdit4, U("Zastavěná plocha"));
        g->addWidget(VXDoubleEdit4, 1, 1);
        g->addWidget(FrameLabel(VXGroupBox1, this, U("m2")), 1, 2);
        outer->addWidget(VXGroupBox1);
        outer->addStretch(1);
    }
    stack->addWidget(VXPanel3);

    VXPanel4 = FramePanel(content, this, "VXPanel4");
    {
        auto* l = Line(VXPanel4);
        auto* splitter = new QSplitter(Qt::Horizontal, VXPanel4);
        splitter->setChildrenCollapsible(false);
        VXListView1 = new TVXListView(splitter, this);
        VXListView1->setObjectName("VXListView1");
        VXListView1->Reference = "Tridy_polohy";
        // The second column shows the ready text "Hodnota_str", not the number behind it, so
        // SetKeyText has to renew that text after each edit.
        VXListView1->ColumnReferences = {"Nazev", "Hodnota_str"};
        VXListView1->setColumnCount(2);
        VXListView1->setHeaderLabels({U("Klíč"), U("Hodnota")});
        VXListView1->setColumnWidth(0, 235);
        VXListView1->setColumnWidth(1, 90);
        // SelectedKey and the two step buttons count on one selected line at most.
        VXListView1->setSelectionMode(QAbstractItemView::SingleSelection);
        VXListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
        VXListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
        VXListView1->setMinimumWidth(330);
        splitter->addWidget(VXListView1);

        VXPanel7 = FramePanel(splitter, this, "VXPanel7");
        auto* right = new QVBoxLayout(VXPanel7);
        right->setContentsMargins(4, 0, 0, 0);
        VXPanel9 = FramePanel(VXPanel7, this, "VXPanel9");
        {
            auto* v = new QVBoxLayout(VXPanel9);
            v->setContentsMargins(0, 0, 0, 0);
            VXGroupBoxEx1 = new TVXGroupBoxEx(VXPanel9, this);
            VXGroupBoxEx1->setObjectName("VXGroupBoxEx1");
            VXGroupBoxEx1->AutoRadioHeight = true;
            VXGroupBoxEx1->setFixedWidth(kOptionsWidth);
            v->addWidget(VXGroupBoxEx1);
        }
        right->addWidget(VXPanel9);
        VXPanel8 = FramePanel(VXPanel7, this, "VXPanel8");
        {
            auto* v = new QVBoxLayout(VXPanel8);
            v->setContentsMargins(0, 0, 0, 0);
            VXGroupBox2 = new TVXGroupBox(VXPanel8, this);
            VXGroupBox2->setObjectName("VXGroupBox2");
            VXGroupBox2->setFixedWidth(kOptionsWidth);
            auto* g = new QVBoxLayout(VXGroupBox2);
            g->setContentsMargins(8, 18, 8, 6);
            VXMemo1 = new TVXMemo(VXGroupBox2, this);
            VXMemo1->setObjectName("VXMemo1");
            VXMemo1->ReadOnly = true;
            // Room for fifteen lines, the length of RaisingHelp with its blank ones; LoweringHelp
            // has twelve. With a font height of 16 this gives 17 * 15 + 8 = 263 pixels. A longer
            // help text needs a larger count here.
            VXMemo1->setFixedHeight((VXMemo1->fontMetrics().height() + 1) * 15 + 8);
            g->addWidget(VXMemo1);
            auto* shift = new QHBoxLayout();
            VXLabel9 = FrameLabel(VXGroupBox2, this, U("Snížit třídu o:"));
            shift->addWidget(VXLabel9);
            VXDoubleEdit5 = NumberEdit(VXGroupBox2, this, "VXDoubleEdit5", "", 2, 70);
            // A shift moves the class by one whole class at most, as the help texts say; the
            // stepper goes there in tenths.
            VXDoubleEdit5->SetMaxValue(1);
            shift->addWidget(VXDoubleEdit5);
            VXUpDown2 = Stepper(VXGroupBox2, this, "VXUpDown2", VXDoubleEdit5, 0.1);
            shift->addWidget(VXUpDown2);
            shift->addStretch(1);
            g->addLayout(shift);
            v->addWidget(VXGroupBox2);
        }
        right->addWidget(VXPanel8);
        VXPanel10 = FramePanel(VXPanel7, this, "VXPanel10");
        {
            QHBoxLayout* h = Line(VXPanel10);
            h->setContentsMargins(0, 4, 0, 0);
            h->addWidget(FrameLabel(VXPanel10, this, U("Popis:")));
            VXStringEdit1 = new TVXStringEdit(VXPanel10, this);
            VXStringEdit1->setObjectName("VXStringEdit1");
            h->addWidget(VXStringEdit1, 1);
            VXButton1 = new TVXButton(VXPanel10, this);
            VXButton1->setObjectName("VXButton1");
            VXButton1->setText(U("Předchozí"));
            h->addWidget(VXButton1);
            VXButton2 = new TVXButton(VXPanel10, this);
            VXButton2->setObjectName("VXButton2");
            VXButton2->setText(U("Následující"));
            h->addWidget(VXButton2);
        }
        right->addWidget(VXPanel10);
        right->addStretch(1);
        splitter->addWidget(VXPanel7);
        l->addWidget(splitter, 1);
    }
    stack->addWidget(VXPanel4);

    VXPanel11 = FramePanel(content, this, "VXPanel11");
    {
        QHBoxLayout* l = Line(VXPanel11);
        l->addWidget(
            FrameLabel(VXPanel11, this, U("Podíl ceny stavebního pozemku z celkové ceny pro třídu 8:")));
        VXDoubleEdit6 = NumberEdit(VXPanel11, this, "VXDoubleEdit6", "Podil_trida_8", 2, 70);
        l->addWidget(VXDoubleEdit6);
        l->addWidget(FrameLabel(VXPanel11, this, U("%")));
        l->addStretch(1);
    }
    stack->addWidget(VXPanel11);

    FKorekceFrame1 = new TFKorekceFrame(this, content);
    FKorekceFrame1->setObjectName("FKorekceFrame1");
    stack->addWidget(FKorekceFrame1);
    stack->addStretch(1);
    // The second tab is the valuer's own and holds nothing yet.
    VXPageControl1->AddPage(new QWidget(VXPageControl1), U("Popis"));

    // Attached after the building, so value changes made by the code above reach none of these
    // handlers.
    VXGrid1->OnGetData = [this](TVXGrid* s, bool& h) { VXGrid1GetData(s, h); };
    VXGrid1->OnEnableCell = [this](TVXGrid* s, int32_t c, int32_t r, uint8_t& st) {
        VXGrid1EnableCell(s, c, r, st);
    };
    VXSelection1->OnSetParams = [this](TVXSelection* s) { VXSelection1SetParams(s); };
    VXSelection1->OnChangeData = [this](TVXSelection* s, uint32_t v, bool l) {
        VXSelection1ChangeData(s, v, l);
    };
    VXGroupBoxEx1->OnChangeData = [this](TVXGroupBox*, int32_t v, bool l) { VXGroupBoxEx1ChangeData(v, l); };
    VXDoubleEdit5->OnChangeData = [this](TVXDoubleEdit*, double v, bool l) { VXDoubleEdit5ChangeData(v, l); };
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    VXButton2->OnClick = [this](TVXButton*) { VXButton2Click(); };
    // SelectLine changes the current line too, so the step buttons, the first selection and a
    // mouse click all reach the editors by this one path. When the list loses its current line,
    // the item is null and the handler ignores it.
    connect(
        VXListView1, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* item, QTreeWidgetItem*) { VXListView1SelectItem(item, item != nullptr); });
    // In single selection mode a click with Ctrl takes the selection off the line; the click
    // handler puts it back.
    connect(VXListView1, &QTreeWidget::itemClicked, this, [this] { VXListView1Click(); });
    connect(VXListView1, &QTreeWidget::itemDoubleClicked, this, [this] { VXListView1DblClick(); });
    // A click beside the lines clears the selection; the remembered key takes it back.
    connect(VXListView1, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Reselecting emits this signal once more, but the selection is no longer empty then, so
        // the recursion ends there.
        if (VXListView1->selectedItems().isEmpty()) VXListView1Click();
    });

    // Without an owner that is a form, no parameter arrives: variant_ stays 0xFF and the panels
    // stay as built.
    if (TVXComponent* o = Owner(); o && o->Tag == TAG_VX_FORM)
        if (TVXForm* form = o->AsForm()) InitFrameParams(static_cast<uint8_t>(form->FrameParam));
    TVXCustomFrame::FinishLoading();
    // Drops a line remembered during loading before the first one is chosen. With an empty list
    // SelectLine finds nothing, the pointer stays null and VXListView1Click has nothing to
    // restore.
    keyItem_ = nullptr;
    SelectLine(0);
}

// Variant 0 hides the use panel and lets the keys decide about the class-8 share. Variant 1 shows
// the use panel and hides the share, which then stays hidden because SetKeyText runs the class-8
// test in variant 0 only. Another value is just remembered and changes no panel.
void TPozemkyTPMainFrame::InitFrameParams(uint8_t param) {
    if (param == 0) {
        VXPanel1->hide();
        variant_ = param;
        UpdateClass8Panel();
    } else if (param == 1) {
        VXPanel1->show();
        VXPanel11->hide();
    }
    variant_ = param;
}

// The grid may ask for its rows while the frame has no record, so the record is bound here on
// demand.
void TPozemkyTPMainFrame::VXGrid1GetData(TVXGrid* sender, bool& handled) {
    handled = true;
    if (!DataObject) Bind(false);
    FillPlotGrid(sender, DataObject);
}

// The column alone decides; a cell's state does not depend on its row.
void TPozemkyTPMainFrame::VXGrid1EnableCell(TVXGrid*, int32_t col, int32_t, uint8_t& state) {
    state = PlotGridCellState(col);
}

void TPozemkyTPMainFrame::VXSelection1SetParams(TVXSelection* sender) {
    GiveChoiceTable(sender, TridyPolohyVyuzitiItems());
}

// Uses 0 to 2 show the share of commercial premises, use 3 hides it, and a value above 3 leaves
// the controls as they are. The load flag is ignored on purpose: a stored value must set the
// visibility as well as a typed one.
void TPozemkyTPMainFrame::VXSelection1ChangeData(TVXSelection*, uint32_t value, bool) {
    if (value > 3) return;
    // The casts give the list one element type; from mixed pointer types the compiler could not
    // deduce it.
    for (QWidget* w : {static_cast<QWidget*>(VXLabel3), static_cast<QWidget*>(VXDoubleEdit2),
                       static_cast<QWidget*>(VXUpDown1), static_cast<QWidget*>(VXLabel4)})
        w->setVisible(value != 3);
}

// The current line alone is not enough: Qt keeps it when the selection is cleared, and such a line
// counts as none, -1.
int TPozemkyTPMainFrame::SelectedKey() const {
    QTreeWidgetItem* item = VXListView1->currentItem();
    return item && item->isSelected() ? VXListView1->indexOfTopLevelItem(item) : -1;
}

// An index outside the list finds no item and changes nothing. The line is also selected
// explicitly, because SelectedKey asks for both the current and the selected state.
void TPozemkyTPMainFrame::SelectLine(int index) {
    if (QTreeWidgetItem* item = VXListView1->topLevelItem(index)) {
        VXListView1->setCurrentItem(item);
        item->setSelected(true);
    }
}

void TPozemkyTPMainFrame::VXListView1SelectItem(QTreeWidgetItem* item, bool selected) {
    if (!selected || !item) return;
    keyItem_ = item;
    const int i = VXListView1->indexOfTopLevelItem(item);
    if (i < 0) return;
    const QString key = QStringLiteral("Tridy_polohy.#%1.").arg(i);
    VXStringEdit1->Reference = key + QStringLiteral("Vlastni_popis");
    VXStringEdit1->Loaded();
    TVXDataObject* entry = KeyRecord(i);
    const QString name = entry ? VXToQString(entry->GetString("Nazev")) : QString();
    if (i < kRatedKeys) {
        VXGroupBoxEx1->setTitle(U("Klíč: ") + name);
        VXGroupBoxEx1->Reference = key + QStringLiteral("Hodnota_byte");
        // The fixed height set for the previous key still pins the box. Both limits are lifted so
        // that SetItems can size it for this key's options; the result is then pinned again.
        VXGroupBoxEx1->setMinimumHeight(0);
        VXGroupBoxEx1->setMaximumHeight(QWIDGETSIZE_MAX);
        // SetItems takes a non-const pointer, hence the cast; the table itself is constant and
        // must not be changed through it.
        VXGroupBoxEx1->SetItems(const_cast<SelItem*>(TridyPolohyKeyItems(i)));
        VXGroupBoxEx1->setFixedHeight(VXGroupBoxEx1->height());
        // Loaded comes after SetItems, so that the stored class meets this key's options and not
        // those of the previous key.
        VXGroupBoxEx1->Loaded();
        VXPanel9->show();
        VXPanel8->hide();
    } else {
        VXGroupBox2->setTitle(U("Klíč: ") + name);
        // Entry 5 gets the raising text and caption, each later one the lowering text. The value
        // is stored unsigned in meaning: the direction comes from the entry's position, in
        // UpdateClass8Panel.
        const bool raising = i == kRatedKeys;
        VXMemo1->SetLines((raising ? RaisingHelp() : LoweringHelp()).split(QStringLiteral("\r\n")));
        VXLabel9->SetText(U(raising ? "Zvýšit třídu o:" : "Snížit třídu o:"));
        VXDoubleEdit5->Reference = key + QStringLiteral("Hodnota_double");
        VXDoubleEdit5->Loaded();
        VXPanel8->show();
        VXPanel9->hide();
    }
    VXPanel10->show();
    // The splitter does not grow with its panes: the key panel takes the editor's height.
    const int editor = i < kRatedKeys ? VXGroupBoxEx1->height() : VXGroupBox2->sizeHint().height();
    // An editor of 180 and a description row of 30 give 180 + 30 + 24 = 234 pixels. It is a
    // minimum only, so the panel may still be taller.
    VXPanel4->setMinimumHeight(editor + VXPanel10->sizeHint().height() + 24);
}

void TPozemkyTPMainFrame::VXListView1Click() {
    if (VXListView1->selectedItems().isEmpty() && keyItem_) {
        VXListView1->setCurrentItem(keyItem_);
        keyItem_->setSelected(true);
    }
}

void TPozemkyTPMainFrame::VXListView1DblClick() {
    VXListView1Click();
}

void TPozemkyTPMainFrame::VXButton1Click() {
    const int i = SelectedKey();
    const int n = VXListView1->topLevelItemCount();
    if (i < 0 || n == 0) return;
    SelectLine(i == 0 ? n - 1 : i - 1);
}

void TPozemkyTPMainFrame::VXButton2Click() {
    const int i = SelectedKey();
    const int n = VXListView1->topLevelItemCount();
    if (i < 0 || n == 0) return;
    SelectLine(i + 1 >= n ? 0 : i + 1);
}

// The range is checked before the index is narrowed to 16 bits. An index of -1, SelectedKey's
// answer for no selection, gives null, so callers need no test of their own.
TVXDataObject* TPozemkyTPMainFrame::KeyRecord(int i) const {
    TVXList* keys = DataObject ? DataObject->GetList("Tridy_polohy") : nullptr;
    return keys && i >= 0 && uint32_t(i) < keys->Count()
               ? dynamic_cast<TVXDataObject*>(keys->GetItem(uint16_t(i)))
               : nullptr;
}

// KeyRecord's null ends the call when no line is selected, so i is a valid line below. The text
// goes to the record and to the visible line separately, as the list is not reloaded here.
void TPozemkyTPMainFrame::SetKeyText(const QString& text) {
    const int i = SelectedKey();
    TVXDataObject* entry = KeyRecord(i);
    if (!entry) return;
    entry->SetString("Hodnota_str", VXFromQString(text));
    VXListView1->topLevelItem(i)->setText(1, text);
    if (variant_ == 0) UpdateClass8Panel();
}

// Reports made while loading are skipped, so merely viewing a key does not rewrite its text. Value
// 0 gives "nehodnotí se", value 3 gives "třída 3". The class-8 test that follows reads
// "Hodnota_byte" from the record, so the new value has to be stored there before this handler is
// called.
void TPozemkyTPMainFrame::VXGroupBoxEx1ChangeData(int32_t value, bool onLoad) {
    if (onLoad || !DataObject || SelectedKey() < 0 || SelectedKey() >= kRatedKeys) return;
    SetKeyText(value == 0 ? U("nehodnotí se") : U("třída %1").arg(value));
}

void TPozemkyTPMainFrame::VXDoubleEdit5ChangeData(double value, bool onLoad) {
    // The comparison with kRatedKeys also turns away -1, the case without a selection.
    if (onLoad || !DataObject || SelectedKey() < kRatedKeys) return;
    // Less than a hundredth counts as no shift: 0.004 * 100 truncates to 0 and gives "nejsou",
    // while 0.25 is written with the system's decimal sign.
    const bool none = std::isnan(value) || std::trunc(value * 100) == 0;
    SetKeyText(none ? U("nejsou") : QLocale::system().toString(value, 'f', 2));
}

// Takes the mean class of the rated keys and applies the two shifts. Classes 8, 7, 7 and 8 with
// one key unrated give 30 / 4 = 7.5 and show the panel; lowering by 0.6 gives 6.9 and hides it.
// Exactly 7 hides it too.
void TPozemkyTPMainFrame::UpdateClass8Panel() {
    auto key = [this](int i) { return KeyRecord(i); };
    int sum = 0, count = 0;
    for (int i = 0; i < kRatedKeys; ++i)
        if (TVXDataObject* k = key(i)) {
            const uint8_t v = k->GetByte("Hodnota_byte");
            // An unrated key (0) or a value above 8 is left out of the count as well as the sum,
            // so it does not pull the mean down.
            if (v != 0 && v <= 8) {
                sum += v;
                ++count;
            }
        }
    // Without a rated key there is no mean, and the division below would be by zero.
    if (count == 0) {
        VXPanel11->hide();
        return;
    }
    // A missing entry or a NaN counts as no shift. A NaN let through would make the comparison
    // with 7 false whatever the classes are.
    auto shift = [&](int i) {
        TVXDataObject* k = key(i);
        const double y = k ? k->GetDouble("Hodnota_double") : 0.0;
        return std::isnan(y) ? 0.0 : y;
    };
    // The conversion to double matters: 7, 8 and 7 give 22 / 3 = 7.33, where whole numbers would
    // give 7 and hide the panel. The mean is rounded before the shifts are applied.
    const double x = RoundTo2(double(sum) / count) + shift(kRatedKeys) - shift(kRatedKeys + 1);
    VXPanel11->setVisible(x > 7);
}
