/*
 * Shows one month calendar that is made on first use and kept for later openings. ShowKalendar()
 * sets today's date and the target field each time and runs the form modally; Transfer() writes
 * the chosen date into the target, while CloseWithoutTransfer() only closes. Both end with the day
 * number as modal result. The two check marks of the menu are read from the program's options at
 * creation and written back whenever the user toggles them.
 */
#include "Kalendar.h"

#include "Options.h"
#include "VXAppStatus.h"
#include "VXDataObject.h"
#include "VXDateTime.h"
#include "VXStringEdit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDate>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The one kept calendar, null until the first ShowKalendar() and again after the form is
// destroyed.
TFKalendar* gKalendar = nullptr;

// Counts from 30.12.1899 as day 0, so 1.1.2000 gives 36526.
int DayNumber(const QDate& date) {
    return static_cast<int>(QDate(1899, 12, 30).daysTo(date));
}

QAction* Item(QMenu* menu, const char* name, const char* text) {
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setObjectName(name);
    return action;
}

} // namespace

TFKalendar::TFKalendar(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FKalendar");
    setWindowTitle(QString::fromUtf8("Kalendář"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* bar = new QMenuBar(this);
    QMenu* settings = bar->addMenu(QString::fromUtf8("&Nastavení"));
    MVzdyNavrchu = Item(settings, "MVzdyNavrchu", "&Vždy na vrchu");
    MCislaTydnu = Item(settings, "MCislaTydnu", "Zobrazovat čísla &týdnů");
    MVzdyNavrchu->setCheckable(true);
    MCislaTydnu->setCheckable(true);
    MPrenest = bar->addAction(QString::fromUtf8("Přenést ..."));
    MPrenest->setObjectName("MPrenest");
    MKonec = bar->addAction(QString::fromUtf8("&Konec ..."));
    MKonec->setObjectName("MKonec");

    Calendar = new QCalendarWidget(this);
    Calendar->setObjectName("Calendar");
    Calendar->setFirstDayOfWeek(Qt::Monday);
    Calendar->setMinimumDate(QDate(1900, 1, 1));
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(Calendar);
    // The inner table view gets the keys, so the filter sits there. It takes Enter before
    // QCalendarWidget can turn it into activated(), which is connected to Transfer() below; a
    // double click still transfers.
    if (auto* view = Calendar->findChild<QTableView*>()) view->installEventFilter(this);

    TVXDataObject* program = GetOptions(OPT_PROGRAM);
    // setChecked() does not emit triggered(), so setting the marks from the options does not write
    // them back.
    MVzdyNavrchu->setChecked(program && program->GetBool("Calen always on top"));
    MCislaTydnu->setChecked(program && program->GetBool("Calen week number"));
    ApplyOnTop(MVzdyNavrchu->isChecked());
    Calendar->setVerticalHeaderFormat(MCislaTydnu->isChecked() ? QCalendarWidget::ISOWeekNumbers
                                                               : QCalendarWidget::NoVerticalHeader);

    QObject::connect(MVzdyNavrchu, &QAction::triggered, this, [this] { ToggleOnTop(); });
    QObject::connect(MCislaTydnu, &QAction::triggered, this, [this] { ToggleWeekNumbers(); });
    QObject::connect(MPrenest, &QAction::triggered, this, [this] { Transfer(); });
    QObject::connect(MKonec, &QAction::triggered, this, [this] { done(mrCancel); });
    QObject::connect(Calendar, &QCalendarWidget::activated, this, [this] { Transfer(); });
    Loaded();
}

TFKalendar::~TFKalendar() {
    // The form can go with its parent window; clearing the pointer makes the next ShowKalendar()
    // build a new one.
    if (gKalendar == this) gKalendar = nullptr;
    if (VXLBasedApplication) VXLBasedApplication->DeletePopupWnd(this);
}

// Changing a window flag hides a visible window in Qt, hence the second show(). During
// construction the form is not visible yet and stays hidden.
void TFKalendar::ApplyOnTop(bool onTop) {
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible) show();
}

void TFKalendar::ToggleOnTop() {
    // The check mark was inverted by the item itself.
    ApplyOnTop(MVzdyNavrchu->isChecked());
    if (TVXDataObject* program = GetOptions(OPT_PROGRAM))
        program->SetBool("Calen always on top", MVzdyNavrchu->isChecked());
}

void TFKalendar::ToggleWeekNumbers() {
    Calendar->setVerticalHeaderFormat(MCislaTydnu->isChecked() ? QCalendarWidget::ISOWeekNumbers
                                                               : QCalendarWidget::NoVerticalHeader);
    if (TVXDataObject* program = GetOptions(OPT_PROGRAM))
        program->SetBool("Calen week number", MCislaTydnu->isChecked());
}

void TFKalendar::SetTarget(QLineEdit* target) {
    Target = target;
    // Without a target the menu item is off, but a double click still reaches Transfer(), which
    // then just closes with the date.
    MPrenest->setEnabled(Target != nullptr);
}

void TFKalendar::Transfer() {
    const QDate date = Calendar->selectedDate();
    if (Target) {
        // The program's own date form, which every date field reads, whatever the locale.
        TVXDateTime value;
        value.EncodeDate(static_cast<uint16_t>(date.year()), static_cast<uint8_t>(date.month()),
                         static_cast<uint8_t>(date.day()));
        Target->setText(VXToQString(value.DateToString(dfDot)));
    }
    done(DayNumber(date));
}

// Gives the same modal result as Transfer(), so the caller cannot tell from it whether a date was
// written.
void TFKalendar::CloseWithoutTransfer() {
    done(DayNumber(Calendar->selectedDate()));
}

bool TFKalendar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CloseWithoutTransfer();
            return true;
        }
    }
    return TVXDialogForm::eventFilter(watched, event);
}

TFKalendar* Kalendar() {
    return gKalendar;
}

// The parent is the window of the control active at the first opening and is not changed later.
int ShowKalendar(QWidget* activeControl) {
    if (!gKalendar) {
        gKalendar = new TFKalendar(activeControl ? activeControl->window() : nullptr);
        if (VXLBasedApplication) {
            VXLBasedApplication->InsertPopupWnd(gKalendar);
            VXLBasedApplication->ChangeActiveWnd(gKalendar);
        }
    }
    gKalendar->Calendar->setSelectedDate(QDate::currentDate());
    // Set anew at each opening, so no field of an earlier opening stays as target; anything but a
    // TVXStringEdit, null included, gives null.
    gKalendar->SetTarget(dynamic_cast<TVXStringEdit*>(activeControl));
    return gKalendar->ShowModal();
}
