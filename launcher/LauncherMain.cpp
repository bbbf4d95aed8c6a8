// TamvaronixStart: the program the valuer starts instead of Tamvaronix.

#include "AktualizaceThread.h"
#include "StartFMainWindow.h"
#include "VXBasic.h"
#include "VXConfig.h"
#include "VXControlsInit.h"

#include <QApplication>
#include <QTimer>

#include <memory>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Tamvaronix");
    QApplication::setApplicationDisplayName("Tamvaronix");
    // The launcher ends when its window closes itself, not when it hides during an update.
    QApplication::setQuitOnLastWindowClosed(false);
    VXLibraryInit();
    InitGlobals();
    InitVXControls();
    {
        auto window = std::make_unique<TStartFMainWindow>();
        TVXForm::SetMainForm(window.get());
        window->show();
        TStartFMainWindow* w = window.get();
        QTimer::singleShot(0, w, [w] { w->RunGuarded([w] { w->OnFirstIdle(); }); });
        QApplication::exec();
        TVXForm::SetMainForm(nullptr);
        window.reset();
    }
    TAktualizaceThread::StopAll([] { QCoreApplication::processEvents(); });
    DoneVXControls();
    return 0;
}
