// The reference of the start-up benchmark: a bare Qt main window that, once shown and its event
// loop running, sends "END" to the launcher's slot as the program does at the end of its start-up.

#include "Mailslot.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1024, 768);
    window.show();
    platform::MailslotWriter slot;
    QTimer::singleShot(0, [&slot] {
        if (slot.Open("\\\\*\\mailslot\\TamvaronixMailSlot")) slot.Write("END", 4);
    });
    return app.exec();
}
