// The program entry of Tamvaronix: the single-instance guard, the forms of the whole run, start-up,
// the message loop and shutdown; and the open-file message that a second instance sends.

#include "InstanceGuard.h"
#include "MainWindow.h"
#include "ProgramRun.h"
#include "Review.h"
#include "Startup.h"
#include "VXControlsInit.h"
#include "VXException.h"
#include "VXMessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QSocketNotifier>

#include <csignal>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kTitle = "Tamvaronix - Program pro oceňování nemovitostí";

// The registered open-file message "VEXOR_TAMVARONIX_OPEN_POS_MSG"; 0 until registered.
int& OpenPosMessage() {
    static int type = 0;
    return type;
}

void HandleOpenPosMessage(QEvent* message, bool& handled) {
    if (OpenPosMessage() == 0 || message->type() != OpenPosMessage()) return;
    try {
        TVXString path = GetPassedFileName();
        if (!path.IsEmpty() && path.c_str()[0] == '"') {
            const std::string text = path.c_str();
            path = TVXString(text.substr(1, text.size() >= 2 ? text.size() - 2 : 0).c_str());
        }
        // An empty path opens nothing, so no appraisal is made for it.
        if (!path.IsEmpty()) {
            auto* review = new TVXReview();
            review->ReadFromFile(path);
            if (!review->Window) delete review;
        }
    } catch (...) {
    }
    handled = true;
}

// The application's message hook: sees every event posted to the application object.
class MessageHook : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        bool handled = false;
        if (watched == qApp) HandleOpenPosMessage(event, handled);
        return handled || QObject::eventFilter(watched, event);
    }
};

// SIGTERM ends the session: the main window closes without questions and shutdown runs in order.
int g_termPipe[2] = {-1, -1};

void OnTerm(int) {
    const char c = 1;
    (void)!::write(g_termPipe[1], &c, 1);
}

void InstallTermination(TFMainWindow* main) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_termPipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_termPipe[0], QSocketNotifier::Read, main);
    QPointer<TFMainWindow> window(main);
    QObject::connect(notifier, &QSocketNotifier::activated, main, [window] {
        char c;
        (void)!::read(g_termPipe[0], &c, 1);
        if (window) window->EndSession();
    });
    struct sigaction sa {};
    sa.sa_handler = OnTerm;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
}

// The whole command line: the arguments joined by blanks, unchanged.
std::string CommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

void ShowException(const EVXException& e) {
    VXMessageBox(e.Message(), Utf8ToVX(kTitle), MB_OK | MB_ICONSTOP);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Tamvaronix");
    InitProgramLibraries();
    MessageHook hook;
    application.installEventFilter(&hook);

    const std::string commandLine = CommandLine(argc, argv);
    try {
        if (FindRunningInstance(static_cast<uint32_t>(::getpid())) == 0) {
            OpenPosMessage() = QEvent::registerEventType();
            QApplication::setApplicationDisplayName(QString::fromUtf8(kTitle));
            TProgramRun run;
            TFMainWindow* window = run.Window();
            SetInstanceRequests(
                {[window] {
                     if (window->isMinimized()) window->showNormal();
                     window->raise();
                     window->activateWindow();
                 },
                 [] { QCoreApplication::postEvent(qApp, new QEvent(QEvent::Type(OpenPosMessage()))); }});
            InstallTermination(window);

            StartUp(window, Utf8ToVX(commandLine.c_str()));
            window->show();
            QApplication::exec();
            run.CloseToolWindows();
            ShutDown(window);
            SetInstanceRequests({});
        } else if (!commandLine.empty()) {
            PassFileToRunningInstance(HandoverPath(commandLine));
            PostOpenFileMessage();
        }
    } catch (const EVXException& e) {
        SetInstanceRequests({});
        ShowException(e);
    }
    ReleaseInstanceGuard();
    DoneVXControls();
    return 0;
}
