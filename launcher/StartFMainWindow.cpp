/*
 * Builds the launcher's window and drives the start-up. OnFirstIdle starts the main program,
 * offers an update found on disk, or starts a worker that answers through the Show screens; the
 * paths that start the main program end in CloseWindow. Waiting is done on the GUI thread in loops
 * that sleep and process events, so one button command can run inside another. The flags
 * commandRunning_, programStartTried_ and finished_ keep such nested commands from repeating a
 * step. An update runs as a checked private copy, which updateCopy_ and updatePid_ track until
 * WaitForUpdate removes it.
 */
#include "StartFMainWindow.h"

#include "AktualizaceThread.h"
#include "LauncherPictures.h"
#include "LauncherSupport.h"
#include "UpdateSupport.h"
#include "VXButton.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXLabel.h"
#include "VXMessageBox.h"
#include "VXPath.h"
#include "VXScrollBox.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QThread>
#include <QToolButton>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves the declaration of environ to the program that uses it; Spawn hands it on, so
// children inherit the launcher's environment.
extern char** environ;

namespace {

constexpr const char* kMailslotName = "\\\\.\\mailslot\\TamvaronixMailslot";

QString Cz(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A font whose lines are at most `height` pixels high, as the form gives its fonts; the labels use
// the metric twin of the form's sans-serif font.
QFont PixelFont(int height, bool bold, const QString& family = QStringLiteral("Liberation Sans")) {
    QFont font(family);
    font.setBold(bold);
    // A line is usually higher than the font's pixel size, so sizes are tried downward from height
    // until the line fits. The smallest size tried is 7, which is kept even when its line is still
    // too high.
    for (int pixels = height; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= height) break;
    }
    return font;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int pixels, bool bold,
                  const QString& family = QStringLiteral("Liberation Sans")) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(PixelFont(pixels, bold, family));
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->move(x, y);
    label->adjustSize();
    return label;
}

template <class Control>
Control* MakeControl(QWidget* parent, TVXComponent* owner, const char* name, QRect geometry) {
    auto* control = new Control(parent, owner);
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

TVXButton* MakeButton(QWidget* parent, TVXComponent* owner, const char* name, const QString& caption,
                      QRect geometry) {
    auto* button = MakeControl<TVXButton>(parent, owner, name, geometry);
    button->setText(caption);
    button->hide();
    return button;
}

TVXLabel* MakeVXLabel(QWidget* parent, TVXComponent* owner, const char* name, const QString& text,
                      QRect geometry) {
    auto* label = MakeControl<TVXLabel>(parent, owner, name, geometry);
    label->SetText(text);
    return label;
}

// Starts path without arguments and without a shell; -1 when it cannot be started.
pid_t Spawn(const std::string& path) {
    // posix_spawn takes writable argument strings, so the path is copied into a NUL-terminated
    // buffer that outlives the call.
    std::vector<char> arg0(path.begin(), path.end());
    arg0.push_back('\0');
    char* argv[] = {arg0.data(), nullptr};
    pid_t pid = -1;
    // posix_spawn returns the error number itself, and pid is not to be relied on after a failure,
    // hence the explicit -1.
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    return pid;
}

bool VerifyWithSignatureFile(const std::string& path, const std::string& signaturePath) {
    std::string signature;
    // A missing, unreadable or oversized signature file counts the same as a wrong signature.
    if (!ReadFileAtMost(signaturePath, kLauncherSignatureLimit, signature)) return false;
    return VerifyEd25519Signature(path, signature, ReadUpdatePublicKeyPath());
}

// Copies source into a new file of mode 0700 in the per-user temporary folder; "" on failure.
std::string CopyToPrivateFile(const std::string& source) {
    const std::string tmp = NativePath(GetTmpDir());
    if (tmp.empty()) return std::string();
    std::string path = tmp + (tmp.back() == '/' ? "" : "/") + "UpdateXXXXXX";
    // mkostemp replaces the six X in place, so path holds the real name afterwards. It creates the
    // file exclusively, so an existing one is not reused.
    const int out = ::mkostemp(path.data(), O_CLOEXEC);
    if (out < 0) return std::string();
    std::string bytes;
    bool ok = ReadFileAtMost(source, kMaxSignedFileSize, bytes) && ::fchmod(out, 0700) == 0 && !bytes.empty();
    for (size_t at = 0; ok && at < bytes.size();) {
        const ssize_t n = ::write(out, bytes.data() + at, bytes.size() - at);
        // write may take fewer bytes than offered, so the loop goes on from the bytes taken so
        // far; a result of 0 or -1 ends it as a failure.
        ok = n > 0;
        if (ok) at += static_cast<size_t>(n);
    }
    // close stands first so that the descriptor is closed after a failed write too. It has to be
    // closed before the copy is started, because Linux refuses to execute a file that is open for
    // writing.
    ok = ::close(out) == 0 && ok;
    if (!ok) {
        ::unlink(path.c_str());
        return std::string();
    }
    return path;
}

} // namespace

TStartFMainWindow::TStartFMainWindow() : TVXChildForm(nullptr, nullptr) {
    setObjectName("StartFMainWindow");
    setWindowTitle(Cz("Spouštění programu Tamvaronix"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(632, 293);
    ProgramFolder = NativePath(GetExeDir());
    // StartProgram appends the program's name directly, so the folder needs its trailing slash.
    if (!ProgramFolder.empty() && ProgramFolder.back() != '/') ProgramFolder += '/';

    auto* panel = new TVXPanel(this, this);
    panel->setObjectName("Panel1");
    panel->SetBevelInner(bvLowered);
    panel->setGeometry(0, 0, 632, 293);
    Panel1 = panel;

    // Created before the labels and buttons: Qt stacks later siblings above earlier ones, so these
    // stay visible over the splash picture.
    Image2 = new QLabel(Panel1);
    Image2->setObjectName("Image2");
    Image2->setScaledContents(true);
    Image2->setPixmap(LauncherSplashPicture());
    Image2->setGeometry(0, 0, 632, 293);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName("Image1");
    Image1->setScaledContents(true);
    Image1->setPixmap(LauncherSmallPicture());
    Image1->setGeometry(520, 10, 55, 43);
    Image1->hide();

    Label1 = MakeLabel(Panel1, "Label1", Cz("Automatická aktualizace programu "), 8, 12, 21, true);
    Label2 = MakeLabel(Panel1, "Label2", Cz("Tamvaronix"), 332, 5, 27, true, "DejaVu Sans");
    Label4 = MakeLabel(Panel1, "Label4", Cz("verze 1.1.1"), 490, 12, 21, true);
    Label4->hide();
    Label3 = MakeLabel(Panel1, "Label3", Cz("Akce:  Probíhá inicializace aplikace ......"), 10, 38, 13, true);
    Label3->resize(612, Label3->height());

    // This button covers nearly the same place as VXButton3 and runs the same command.
    // ShrinkSplash hides it before it shows VXButton3.
    SpeedButton1 = new QToolButton(Panel1);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFont(PixelFont(14, true));
    SpeedButton1->setText(Cz("[ Přeskočit kontrolu aktualizace ]"));
    SpeedButton1->setGeometry(424, 260, 201, 27);

    // VXButton1 gets no handler here, because OnFirstIdle chooses between installing from disk and
    // downloading first.
    VXButton1 = MakeButton(Panel1, this, "VXButton1", Cz("Stáhnout aktualizaci"), QRect(8, 260, 200, 26));
    VXButton2 = MakeButton(Panel1, this, "VXButton2", Cz("Stáhnout aktualizaci"), QRect(218, 260, 199, 26));
    VXButton3 =
        MakeButton(Panel1, this, "VXButton3", Cz("Spustit program Tamvaronix"), QRect(425, 260, 200, 26));
    VXButton3->setToolTip(Cz("Přerušit proces aktualizace a rovnou spustit program Tamvaronix."));

    VXPanel1 = new TVXPanel(Panel1, this);
    VXPanel1->setObjectName("VXPanel1");
    VXPanel1->setGeometry(8, 68, 617, 187);
    VXPanel1->hide();
    VXLabel6 = MakeVXLabel(VXPanel1, this, "VXLabel6", Cz("Stávající verze:"), QRect(8, 6, 600, 20));
    VXLabel7 = MakeVXLabel(VXPanel1, this, "VXLabel7", Cz("Nalezená verze:"), QRect(8, 26, 600, 20));
    VXLabel8 = MakeVXLabel(VXPanel1, this, "VXLabel8", Cz("Velikost aktualizace:"), QRect(8, 46, 600, 20));
    VXLabel4 =
        MakeVXLabel(VXPanel1, this, "VXLabel4", Cz("Přehled provedených změn:"), QRect(8, 70, 600, 20));
    Memo1 = new QPlainTextEdit(VXPanel1);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setGeometry(8, 92, 601, 88);
    VXLabel5 = MakeVXLabel(Panel1, this, "VXLabel5", Cz(" Informace o verzi:"), QRect(10, 53, 200, 15));
    VXLabel5->hide();

    // Every button command goes through RunGuarded, since Qt does not support exceptions that
    // leave a handler and pass through its event delivery.
    QObject::connect(SpeedButton1, &QToolButton::clicked, this,
                     [this] { RunGuarded([this] { VXButton3Click(); }); });
    VXButton2->OnClick = [this](TVXButton*) { RunGuarded([this] { VXButton2Click(); }); };
    VXButton3->OnClick = [this](TVXButton*) { RunGuarded([this] { VXButton3Click(); }); };

    // On a screen of 1920 x 1080 the centre (959, 539) less the window's own centre (315, 146)
    // puts the corner at (644, 393). Without a screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    Loaded();
}

void TStartFMainWindow::RunGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const EVXException& e) {
        VXMessageBox(e.Message(), "Tamvaronix", MB_OK | MB_ICONSTOP);
    }
}

TStartFMainWindow::~TStartFMainWindow() {
    // A worker that still runs makes no further call into this window.
    if (TAktualizaceThread* worker = TAktualizaceThread::TakeRunning()) worker->requestInterruption();
}

void TStartFMainWindow::SetAction(const QString& text) {
    Label3->setText(text);
    StatusLog << text;
}

void TStartFMainWindow::Repaint() {
    repaint();
    // User input stays queued meanwhile, so a click cannot start a command in the middle of a
    // repaint or of the shrinking picture.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TStartFMainWindow::OnFirstIdle() {
    InstalledVersion = ReadInstalledVersion();
    // Without an installed version there is nothing to compare with and no version for the
    // server's address, so the check is left out.
    if (InstalledVersion.Major == 0) {
        StartProgram();
        WaitForProgram();
        return;
    }
    const QString text = VXToQString(FormatVersionText(InstalledVersion));
    Label4->setText(Cz("verze ") + text);
    Label4->adjustSize();
    VXLabel6->SetText(Cz("Stávající verze:  ") + text);

    if (IsUpdateReady()) {
        SetAction(Cz("Stav:  Na disku počítače je aktualizace připravená k instalaci"));
        // Shows the new text before the sleep, which blocks the event loop for a second.
        Repaint();
        QThread::msleep(1000);
        VXButton1->setText(Cz("Spustit aktualizaci"));
        VXButton1->OnClick = [this](TVXButton*) { RunGuarded([this] { VXButton1AClick(); }); };
        ShrinkSplash();
        // The size comes with the server's reply, so there is none to show for an update on disk.
        VXLabel8->hide();
        // Has to follow ShrinkSplash, which shows all three buttons.
        VXButton2->hide();
        return;
    }
    SetAction(Cz("Akce:  Zjišťují se nové aktualizace ....."));
    Repaint();
    QThread::msleep(1000);
    VXButton1->setText(Cz("Stáhnout a provést aktualizaci"));
    VXButton2->setText(Cz("Pouze stáhnout aktualizaci"));
    // Both download buttons stay disabled until ShowUpdateFound enables them.
    VXButton1->setEnabled(false);
    VXButton2->setEnabled(false);
    VXButton1->OnClick = [this](TVXButton*) { RunGuarded([this] { VXButton1BClick(); }); };
    StartWorker(kWorkerCheck);
}

void TStartFMainWindow::StartWorker(int32_t mode) {
    // Marked before it runs: a worker that ends at once then clears its own mark.
    TAktualizaceThread::SetRunning(new TAktualizaceThread(true, mode, this));
    TAktualizaceThread::Running()->start();
}

void TStartFMainWindow::StartProgram() {
    // The main program starts once, whichever commands lead here.
    if (ProgramStarted()) return;
    // Set before anything is tried, so a failed start counts as well and is not repeated by a
    // command that comes later.
    programStartTried_ = true;
    // The slot has to exist before the program is spawned, or its first messages would find no
    // reader. When it cannot be created, the program is started all the same.
    if (!mailslot_.Create(kMailslotName))
        VXMessageBox(SystemErrorText(SystemErrorFromErrno(mailslot_.LastError())), "CreateMailslot error",
                     MB_OK | MB_ICONSTOP);
    Label1->setText(Cz("Spouští se program"));
    Label1->adjustSize();
    // Label1 now has a shorter text, so the name moves left from 332 to 194 and the version
    // follows it.
    Label2->move(194, Label2->y());
    Label4->move(354, Label4->y());
    Label4->show();
    Repaint();
    programPid_ = Spawn(ProgramFolder + "Tamvaronix");
}

// Shows the main program's start-up steps until "END" arrives or it stays silent for about five
// seconds (100 rounds of 50 ms), then closes the window.
void TStartFMainWindow::WaitForProgram() {
    bool end = false;
    int emptyRounds = 0;
    for (;;) {
        std::string message;
        // Takes all waiting messages before end is looked at, so steps queued behind "END" are
        // still shown.
        while (mailslot_.Read(message, 0)) {
            emptyRounds = 0;
            // A message may carry its terminating NUL, and with it the comparison with "END" would
            // fail.
            const size_t nul = message.find('\0');
            if (nul != std::string::npos) message.resize(nul);
            if (message == "END") {
                end = true;
            } else {
                SetAction(Cz("Akce: ") + VXToQString(TVXString(message.c_str())));
                Repaint();
            }
        }
        // User input is let through here, unlike in Repaint, so a button's command can run inside
        // this wait.
        QCoreApplication::processEvents();
        QThread::msleep(50);
        ++emptyRounds;
        if (emptyRounds >= 100 || end) break;
    }
    // There is no input-idle state to wait for here.
    QThread::msleep(1000);
    CloseWindow();
}

void TStartFMainWindow::CloseWindow() {
    // Set first, so that commands still on the call stack find the window finished when they
    // resume.
    finished_ = true;
    CloseNow();
}

void TStartFMainWindow::ShrinkSplash() {
    SpeedButton1->hide();
    // Each step moves the picture by 2 and takes 4 pixels off both sides, from 632 x 293 down to
    // 432 x 93.
    for (int step = 0; step < 50; ++step) {
        const QRect g = Image2->geometry();
        Image2->setGeometry(g.x() + 2, g.y() + 2, g.width() - 4, g.height() - 4);
        // After 26 steps the picture is 528 x 189 at (52, 52). Its lower edge at 241 is then clear
        // of the buttons' row at 260.
        if (step == 25) {
            VXButton1->show();
            VXButton2->show();
            VXButton3->show();
        }
        Repaint();
    }
    VXPanel1->show();
    VXLabel5->show();
    Image2->hide();
    Image1->show();
}

// Goes from the cheap checks to the signature, and any failure returns false so that OnFirstIdle
// asks the server instead. The list of changes and the labels are filled in after the last check
// has passed.
bool TStartFMainWindow::IsUpdateReady() {
    const std::string info = ProgramDataFile(kUpdateInfoName);
    if (info.empty() || !FileExist(FromNativePath(info))) return false;
    std::vector<std::string> lines;
    // Without the version line there is nothing to offer: the online check runs. A file larger
    // than any list of changes is not read.
    if (!ReadLines(info, lines, kLauncherReplyLimit) || lines.size() < 2) return false;
    TTamvaronixVersion version;
    ParseVersionText(version, TVXString(lines[1].c_str()));
    // An info file left behind by an update already installed names a version that is not newer,
    // and is refused here.
    if (!IsNewerVersion(version, InstalledVersion)) return false;
    FoundVersion = version;
    const std::string program = ProgramDataFile(kUpdateProgramName);
    if (!FileExist(FromNativePath(program))) return false;
    // This check decides only about the offer. The file can change before the button is clicked,
    // so RunUpdate verifies its own copy again.
    if (!VerifyWithSignatureFile(program, program + kSignatureSuffix)) return false;
    QCoreApplication::processEvents();
    ChangeList.clear();
    for (size_t i = 3; i < lines.size(); ++i)
        ChangeList << VXToQString(TVXString(lines[i].c_str()));
    Memo1->setPlainText(ChangeList.join('\n'));
    VXLabel7->SetText(Cz("Nalezená verze:  ") + VXToQString(FormatVersionText(FoundVersion)));
    return true;
}

// Returns only after the window has closed itself, because WaitForProgram runs within the call.
void TStartFMainWindow::ShowNoConnection() {
    SpeedButton1->hide();
    SetAction(Cz("Stav:  Nepodařilo se spojit s internetovým serverem. Spouští se program Tamvaronix ....."));
    StartProgram();
    WaitForProgram();
}

void TStartFMainWindow::ShowNoUpdate() {
    SpeedButton1->hide();
    SetAction(Cz("Stav:  Nové aktualizace programu nejsou k dispozici. Spouští se program Tamvaronix ....."));
    StartProgram();
    WaitForProgram();
}

void TStartFMainWindow::ShowUpdateFound() {
    SpeedButton1->hide();
    SetAction(Cz("Stav:  Byla nalezena aktualizace programu Tamvaronix"));
    ShrinkSplash();
    // Enabled after the animation, when the window has taken its final layout.
    VXButton1->setEnabled(true);
    VXButton2->setEnabled(true);
    VXLabel7->SetText(Cz("Nalezená verze:  ") + VXToQString(FormatVersionText(FoundVersion)));
    VXLabel8->SetText(Cz("Velikost aktualizace:  ") + SizeText);
    Memo1->setPlainText(ChangeList.join('\n'));
}

void TStartFMainWindow::ShowProgress(int32_t percent) {
    SetAction(Cz("Akce:  Stahuje se aktualizace programu Tamvaronix [ ") + QString::number(percent) +
              Cz(" % ]"));
}

void TStartFMainWindow::ShowError() {
    QPalette palette = Label3->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    // Nothing sets the colour back, so the texts that follow an error are red too.
    Label3->setPalette(palette);
    SetAction(Cz("Chyba:  ") + ErrorText);
}

void TStartFMainWindow::DeleteUpdateProgram() {
    const std::string program = ProgramDataFile(kUpdateProgramName);
    if (program.empty()) return;
    ::unlink(program.c_str());
    ::unlink((program + kSignatureSuffix).c_str());
}

void TStartFMainWindow::RunUpdate() {
    // Reset first, so that WaitForUpdate returns at once after each early return below.
    updatePid_ = -1;
    const std::string program = ProgramDataFile(kUpdateProgramName);
    if (program.empty() || !FileExist(FromNativePath(program))) return;
    // The copy is checked, and only the copy runs: a file swapped after the check never does.
    updateCopy_ = CopyToPrivateFile(program);
    if (updateCopy_.empty()) return;
    if (!VerifyWithSignatureFile(updateCopy_, program + kSignatureSuffix)) {
        ::unlink(updateCopy_.c_str());
        updateCopy_.clear();
        // An update that fails the check is removed with its signature and so is not offered at
        // the next start.
        DeleteUpdateProgram();
        return;
    }
    updatePid_ = Spawn(updateCopy_);
    if (updatePid_ < 0) {
        ::unlink(updateCopy_.c_str());
        updateCopy_.clear();
    }
}

void TStartFMainWindow::WaitForUpdate() {
    if (updatePid_ <= 0) return;
    for (;;) {
        QThread::msleep(100);
        QCoreApplication::processEvents();
        int status = 0;
        // WNOHANG lets the loop go on processing events; 0 means that the update program still
        // runs, and -1 ends the wait without deleting anything.
        const pid_t ended = ::waitpid(updatePid_, &status, WNOHANG);
        if (ended == 0) continue;
        // Another exit code or a death by signal keeps the update on disk, to be offered again at
        // the next start.
        if (ended == updatePid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0) DeleteUpdateProgram();
        break;
    }
    updatePid_ = -1;
    ::unlink(updateCopy_.c_str());
    updateCopy_.clear();
}

void TStartFMainWindow::WaitForWorker() {
    // The mark disappears when the worker ends and clears it, or when the skip command takes it
    // from inside processEvents.
    while (TAktualizaceThread::Running()) {
        QThread::msleep(100);
        QCoreApplication::processEvents();
    }
}

void TStartFMainWindow::VXButton1AClick() {
    SetAction(Cz("Akce:  Spouští se aktualizace programu ....."));
    Repaint();
    // This window stays on top of others and would cover whatever the update program shows.
    hide();
    RunUpdate();
    // Returns at once when RunUpdate started nothing, so the main program follows in either case.
    WaitForUpdate();
    show();
    SetAction(Cz("Akce:  Spouští se program Tamvaronix ....."));
    Repaint();
    StartProgram();
    WaitForProgram();
}

void TStartFMainWindow::VXButton1BClick() {
    // WaitForWorker processes clicks, and a second one would start another worker beside the
    // first.
    if (commandRunning_) return;
    commandRunning_ = true;
    SetAction(Cz("Akce:  Stahuje se aktualizace programu Tamvaronix ....."));
    Repaint();
    StartWorker(kWorkerDownload);
    WaitForWorker();
    commandRunning_ = false;
    // The skip command started the main program meanwhile.
    if (ProgramStarted()) return;
    // Also reached after a failed download: RunUpdate starts nothing when the file is missing, and
    // the main program still starts.
    VXButton1AClick();
}

void TStartFMainWindow::VXButton2Click() {
    if (commandRunning_) return;
    commandRunning_ = true;
    SetAction(Cz("Akce:  Stahuje se aktualizace programu Tamvaronix ....."));
    StartWorker(kWorkerDownload);
    // The main program starts while the download goes on. Its steps are not shown, as this command
    // waits for the worker alone.
    StartProgram();
    WaitForWorker();
    commandRunning_ = false;
    // The skip command may have closed the window already from within WaitForWorker.
    if (!finished_) CloseWindow();
}

void TStartFMainWindow::VXButton3Click() {
    SpeedButton1->hide();
    SetAction(Cz("Stav:  Spouští se program Tamvaronix ....."));
    // Taking the mark also ends a WaitForWorker further up the call stack. The worker is only
    // asked to stop; nothing here waits for it.
    if (TAktualizaceThread* worker = TAktualizaceThread::TakeRunning()) worker->requestInterruption();
    if (finished_) return;
    // Does nothing when a download command has started the program already, and the wait below
    // then shows its remaining steps.
    StartProgram();
    WaitForProgram();
}
