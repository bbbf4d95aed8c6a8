/*
 * Shows the progress of a cadastre check and stops it whenever the user has to decide something.
 * Start opens the window, SetItem advances the counter, ChooseOS, ChooseParcela and ShowProblems
 * each block until answered, and Finish hides it. Blocking is done by a nested event loop in
 * WaitForButton, which the buttons, Escape and the close box end by setting Answer: 0 is pending,
 * 1 is OK, 2 is the other button. The wait cursor is on while the check works and off while an
 * answer is awaited.
 */
#include "FKatastrEval.h"

#include "FKatastr.h"
#include "KatastrCodes.h"
#include "VXString.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Converts a copy, because ToUTF8 changes the string it is called on and the argument is const.
QString Q(const TVXString& text) {
    TVXString utf8(text);
    utf8.ToUTF8();
    return QString::fromUtf8(utf8.c_str());
}

QFrame* Panel(QWidget* parent, const char* name, int height) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedHeight(height);
    return panel;
}

} // namespace

TFKatastrEval::TFKatastrEval(QWidget* parent, TVXComponent* owner) : TVXDialogForm(parent, owner) {
    setObjectName("FKatastrEval");
    setWindowTitle(Q("Ověřování údajů v katastru nemovitostí"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    // Ties the window to the layout's size hint, so it grows and shrinks as panels are shown and
    // hidden.
    top->setSizeConstraint(QLayout::SetFixedSize);

    VXPanel1 = Panel(this, "VXPanel1", 73);
    auto* head = new QVBoxLayout(VXPanel1);
    auto* line = new QHBoxLayout;
    VXLabel1 = new QLabel(Q("Probíhá ověřování údajů v katastru nemovitostí ..."), VXPanel1);
    VXLabel1->setObjectName("VXLabel1");
    QFont bold = VXLabel1->font();
    bold.setBold(true);
    VXLabel1->setFont(bold);
    VXLabel2 = new QLabel(VXPanel1);
    VXLabel2->setObjectName("VXLabel2");
    VXLabel2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(VXLabel1, 1);
    line->addWidget(VXLabel2);
    head->addLayout(line);
    VXLabel3 = new QLabel(VXPanel1);
    VXLabel3->setObjectName("VXLabel3");
    VXLabel4 = new QLabel(VXPanel1);
    VXLabel4->setObjectName("VXLabel4");
    head->addWidget(VXLabel3);
    head->addWidget(VXLabel4);
    // Wide enough for the instruction of a choice on one line.
    VXPanel1->setMinimumWidth(700);
    top->addWidget(VXPanel1);

    VXPanel2 = Panel(this, "VXPanel2", 124);
    auto* list = new QVBoxLayout(VXPanel2);
    VXListView1 = new QTreeWidget(VXPanel2);
    VXListView1->setObjectName("VXListView1");
    VXListView1->setRootIsDecorated(false);
    VXListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    VXListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    VXListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The columns keep the widths each choice gives them; the last one does not take the rest.
    VXListView1->header()->setStretchLastSection(false);
    list->addWidget(VXListView1);
    top->addWidget(VXPanel2);

    VXPanel3 = Panel(this, "VXPanel3", 37);
    auto* buttons = new QHBoxLayout(VXPanel3);
    buttons->setContentsMargins(6, 2, 6, 2);
    buttons->addStretch(1);
    BitBtn1 = new QPushButton(Q("OK"), VXPanel3);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton(Q("Další"), VXPanel3);
    BitBtn2->setObjectName("BitBtn2");
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    top->addWidget(VXPanel3);

    VXPanel4 = Panel(this, "VXPanel4", 140);
    auto* problems = new QVBoxLayout(VXPanel4);
    Memo1 = new QPlainTextEdit(VXPanel4);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = Memo1->palette();
    // Gives the read-only text the button colour as background, so it does not look like an input
    // field.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    Memo1->setPalette(palette);
    BitBtn3 = new QPushButton(Q("OK"), VXPanel4);
    BitBtn3->setObjectName("BitBtn3");
    auto* ok = new QHBoxLayout;
    ok->addStretch(1);
    ok->addWidget(BitBtn3);
    problems->addWidget(Memo1, 1);
    problems->addLayout(ok);
    top->addWidget(VXPanel4);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // Both OK buttons share one handler; their panels are shown alternately, so the answer needs
    // no distinction.
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(VXListView1, &QTreeWidget::itemSelectionChanged, this, [this] { VXListView1SelectItem(); });

    BitBtn1->setEnabled(false);
    VXLabel3->hide();
    VXLabel4->hide();
    VXPanel2->hide();
    VXPanel3->hide();
}

TFKatastrEval::~TFKatastrEval() {
    // The override cursor belongs to the application, so destroying the window while busy would
    // otherwise leave the wait cursor behind.
    Busy(false);
    // Clears the registration only if it still points here; another window registered meanwhile is
    // kept.
    if (KatastrEval() == this) SetKatastrEval(nullptr);
}

void TFKatastrEval::Busy(bool busy) {
    // Qt stacks override cursors, so pushes and pops must balance. ShowChoice and WaitForButton
    // both call Busy(false) in a row; without this test the second call could pop a cursor set by
    // someone else.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// To be called after texts or panels change: it resizes first, then lets the pending paints
// through before the caller goes on.
void TFKatastrEval::Fit() {
    adjustSize();
    // Only repaints: the valuer's input waits until a button is asked for.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFKatastrEval::Start(int32_t total) {
    Total = total;
    VXLabel2->setText(Q("Položka 1/") + QString::number(total));
    VXPanel2->hide();
    VXPanel3->hide();
    VXPanel4->hide();
    VXLabel3->hide();
    VXLabel4->hide();
    // With a single item there is nothing to move on to, so the button reads as cancel. The answer
    // is 2 under either label.
    BitBtn2->setText(Q(total == 1 ? "Zrušit" : "Další"));
    // Set before show, since Qt does not apply a modality change to a window that is already
    // visible.
    setWindowModality(Qt::ApplicationModal);
    if (!isVisible()) {
        // The size must be settled before centring, because the offset is taken from the window's
        // own rectangle.
        adjustSize();
        if (TVXForm* main = TVXForm::MainForm(); main && main->FormWidget() && main->FormWidget() != this)
            move(main->FormWidget()->frameGeometry().center() - rect().center());
        show();
    }
    raise();
    Busy(true);
    Fit();
}

void TFKatastrEval::SetItem(int32_t n) {
    VXLabel2->setText(Q("Položka ") + QString::number(n) + "/" + QString::number(Total));
    Fit();
}

// Callers reset Answer to 0 beforehand. closedAnswer is what Escape or the close box will count
// as: 2 for a choice, 1 for the problem list.
void TFKatastrEval::WaitForButton(int32_t closedAnswer) {
    closedAnswer_ = closedAnswer;
    Busy(false);
    QEventLoop loop;
    // Points to a local object, so it is cleared again before returning; a later click then finds
    // null instead of a dead loop.
    loop_ = &loop;
    waiting_ = true;
    // An answer already present skips the loop, since a quit issued before exec would not end it.
    if (Answer == 0) loop.exec();
    waiting_ = false;
    loop_ = nullptr;
    // The check resumes after the answer, so the wait cursor returns; Finish finally removes it.
    Busy(true);
}

// Prepares an empty list and a pending answer. The caller then adds headings and rows and ends
// with WaitForChoice.
void TFKatastrEval::ShowChoice(const char* headline, const char* instruction) {
    Busy(false);
    VXLabel3->setText(Q(headline));
    VXLabel4->setText(Q(instruction));
    VXLabel3->show();
    VXLabel4->show();
    VXPanel4->hide();
    VXPanel2->show();
    VXPanel3->show();
    Answer = 0;
    VXListView1->clear();
    // setHeaderLabels adds columns but never removes them, so without this a one-column list of
    // couples following an eight-column parcel list would keep seven stale columns.
    VXListView1->setColumnCount(0);
    BitBtn1->setEnabled(false);
}

// Returns an index into the caller's records, or -1 when the second button, Escape or the close
// box ended the wait.
int32_t TFKatastrEval::WaitForChoice() {
    Fit();
    WaitForButton(2);
    QTreeWidgetItem* row = VXListView1->currentItem();
    // The current item can exist without being selected, so both are checked before its index is
    // taken.
    if (Answer != 1 || !row || !row->isSelected()) return -1;
    return row->data(0, Qt::UserRole).toInt();
}

// Offers the records matching kind: 0 lists OFO, 1 lists OPO, 2 lists SJM and BSM. For kinds 0 and
// 1, text fills the first column of every row, as it is not read from the record.
int32_t TFKatastrEval::ChooseOS(const std::vector<TKatastrOS>& records, const TVXString& text, int32_t kind) {
    static const char* const headlines[] = {
        "Došlo k nejednoznačné identifikaci fyzické osoby v katastru nemovitostí.",
        "Došlo k nejednoznačné identifikaci právnické osoby v katastru nemovitostí.",
        "Došlo k nejednoznačné identifikaci společného jmění manželů v katastru nemovitostí.",
    };
    ShowChoice(
        headlines[kind >= 0 && kind <= 2 ? kind : 0],
        "Vyberte ze zobrazeného seznamu oprávněnou osobu a stiskněte OK. Pokud neodpovídá žádný záznam "
        "stiskněte Další");
    if (kind == 2) {
        VXListView1->setHeaderLabels({Q("Název")});
        VXListView1->setColumnWidth(0, 300);
    } else {
        VXListView1->setHeaderLabels(
            {Q(kind == 1 ? "IČO" : "RČ"), Q(kind == 1 ? "Společnost" : "Jméno a příjmení"), Q("Adresa")});
        VXListView1->setColumnWidth(0, 100);
        VXListView1->setColumnWidth(1, 150);
        VXListView1->setColumnWidth(2, 150);
    }
    for (size_t i = 0; i < records.size(); ++i) {
        const TKatastrOsoba& person = records[i].Osoba;
        const std::string type = AnsiString(person.vlastnikTyp);
        const bool listed = kind == 0   ? type == "OFO"
                            : kind == 1 ? type == "OPO"
                                        : type == "SJM" || type == "BSM";
        // If nothing matches, the list stays empty and OK disabled, so the outcome can only be -1.
        if (!listed) continue;
        auto* row = new QTreeWidgetItem(VXListView1);
        if (kind == 2) {
            row->setText(0, Q(person.nazev));
        } else {
            row->setText(0, Q(text));
            row->setText(1, Q(GetOSName(person, kind)));
            row->setText(2, Q(GetOSAddress(person)));
        }
        // Keeps the position in records, not the row number, because skipped records shift the
        // rows. For kind 0 with types OPO, OFO, the single row 0 carries 1.
        row->setData(0, Qt::UserRole, static_cast<int>(i));
    }
    return WaitForChoice();
}

int32_t TFKatastrEval::ChooseParcela(const std::vector<TKatastrParcela>& records) {
    ShowChoice("Došlo k nejednoznačné identifikaci parcely v katastru nemovitostí.",
               "Vyberte ze zobrazeného seznamu parcelu a stiskněte OK. Pokud neodpovídá žádný záznam "
               "stiskněte Další");
    const QStringList headings = {Q("PČ kmen"),      Q("PČ poddělení"),  Q("PČ díl"),
                                  Q("Výměra"),       Q("Typ parcely"),   Q("Typ číslování"),
                                  Q("Druh pozemku"), Q("Způsob využití")};
    VXListView1->setHeaderLabels(headings);
    // The first column keeps the default width, the last three are as wide as their headings.
    const int widths[] = {0, 50, 80, 50, 50, 0, 0, 0};
    for (int c = 0; c < 8; ++c) {
        if (c == 0)
            VXListView1->setColumnWidth(c, VXListView1->header()->defaultSectionSize());
        else if (widths[c])
            VXListView1->setColumnWidth(c, widths[c]);
        else
            VXListView1->setColumnWidth(
                c, VXListView1->header()->fontMetrics().horizontalAdvance(headings[c]) + 16);
    }
    for (size_t i = 0; i < records.size(); ++i) {
        const TKatastrParcela& p = records[i];
        auto* row = new QTreeWidgetItem(VXListView1);
        row->setText(0, Q(p.kmenoveCislo));
        row->setText(1, Q(p.poddeleniCisla));
        row->setText(2, Q(p.dil));
        row->setText(3, QString::number(p.vymera));
        row->setText(4, Q(FindKatastrCodeByText(TypParcelyCodes(), p.parcelaType).ShortText));
        row->setText(5, Q(FindKatastrCodeByText(CislovaniCodes(), p.druhCislovaniPar).ShortText));
        row->setText(6, Q(FindKatastrCodeByText(DruhPozemkuCodes(), p.drupozKod).ShortText));
        row->setText(7, Q(FindKatastrCodeByText(ZpusobVyuzitiPozemkuCodes(), p.zpuvypaKod).ShortText));
        // Nothing is filtered here, so row and index agree, but WaitForChoice reads the index from
        // this role.
        row->setData(0, Qt::UserRole, static_cast<int>(i));
    }
    return WaitForChoice();
}

// Blocks until the list is acknowledged. It returns nothing, as OK and closing both count as
// answer 1.
void TFKatastrEval::ShowProblems(const std::vector<TVXString>& lines) {
    Memo1->clear();
    Busy(false);
    VXLabel3->hide();
    VXLabel4->setText(Q("Při validaci nemovitostí v katastru nemovitostí došlo k následujícím potížím:"));
    VXLabel4->show();
    VXPanel2->hide();
    VXPanel3->hide();
    VXPanel4->show();
    // An answer left from an earlier choice would make WaitForButton return at once, before the
    // text could be read.
    Answer = 0;
    QStringList text;
    for (const TVXString& line : lines)
        text << Q(line);
    Memo1->setPlainText(text.join('\n'));
    // The window may be hidden at this point, for instance after Finish, and a hidden one could
    // not be answered.
    if (!isVisible()) show();
    Fit();
    WaitForButton(1);
}

void TFKatastrEval::Finish() {
    // Hidden first, so that the modality change takes effect the next time the window is shown.
    hide();
    setWindowModality(Qt::NonModal);
    Busy(false);
}

void TFKatastrEval::BitBtn1Click() {
    Answer = 1;
    // Outside a wait there is no loop to end; the stored answer is reset before the next question.
    if (loop_) loop_->quit();
}

void TFKatastrEval::BitBtn2Click() {
    Answer = 2;
    if (loop_) loop_->quit();
}

void TFKatastrEval::VXListView1SelectItem() {
    // Enabling OK by selection means it cannot be clicked without a row to return.
    BitBtn1->setEnabled(!VXListView1->selectedItems().isEmpty());
}

void TFKatastrEval::reject() {
    // Escape: while a button is awaited it answers for the valuer; the window stays for the caller.
    if (waiting_) {
        Answer = closedAnswer_;
        if (loop_) loop_->quit();
    }
}

// The close box takes the same path as Escape. Ignoring the event keeps the window open, because
// the caller may still have items to check; hiding is left to Finish.
void TFKatastrEval::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}
