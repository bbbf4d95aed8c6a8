#pragma once
// TFKalendar: the month calendar of the tools menu; it can transfer the chosen date into the text
// field that had the focus. Its modal result is the date's day number (days since 30.12.1899).

#include "VXForm.h"

class QAction;
class QCalendarWidget;
class QLineEdit;

class TFKalendar : public TVXDialogForm {
public:
    explicit TFKalendar(QWidget* parent = nullptr);
    ~TFKalendar() override;

    QCalendarWidget* Calendar;
    QAction* MVzdyNavrchu;
    QAction* MCislaTydnu;
    QAction* MPrenest;
    QAction* MKonec;
    QLineEdit* Target = nullptr;

    void SetTarget(QLineEdit* target);
    void Transfer();
    void CloseWithoutTransfer();
    void ToggleOnTop();
    void ToggleWeekNumbers();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyOnTop(bool onTop);
};

// The main window's command: made on first use and kept; each opening starts at today and takes
// the active control as its target when it is a text field. Answers the modal result.
int ShowKalendar(QWidget* activeControl);
TFKalendar* Kalendar();
