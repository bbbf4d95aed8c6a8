#pragma once
// TStartFMainWindow: the launcher's only window. It reads the installed version, offers an update
// already on disk or lets a worker ask the update server, runs the update program and starts the
// main program, whose start-up steps it shows until the program is ready.

#include "LauncherSupport.h"
#include "Mailslot.h"
#include "VXForm.h"
#include "Version.h"

#include <QStringList>

#include <functional>
#include <string>
#include <sys/types.h>

class QLabel;
class QPlainTextEdit;
class QToolButton;
class TVXButton;
class TVXLabel;
class TVXPanel;

class TStartFMainWindow : public TVXChildForm {
public:
    TStartFMainWindow();
    ~TStartFMainWindow() override;

    // Runs work; an exception of the library reaching here is shown as the application shows one.
    static void RunGuarded(const std::function<void()>& work);

    // The start-up decision, run once when the message loop first becomes idle.
    void OnFirstIdle();
    void StartProgram();
    void WaitForProgram();
    void ShrinkSplash();

    // An update downloaded earlier that is newer than the installed version and carries the
    // maker's valid signature.
    bool IsUpdateReady();
    // Screens; the worker calls them on this window's thread.
    void ShowNoConnection();
    void ShowNoUpdate();
    void ShowUpdateFound();
    void ShowProgress(int32_t percent);
    void ShowError();
    // Runs a checked copy of "Update.exe" from the per-user temporary folder.
    void RunUpdate();
    void WaitForUpdate();
    void WaitForWorker();

    // The commands of the buttons.
    void VXButton1AClick();
    void VXButton1BClick();
    void VXButton2Click();
    void VXButton3Click();

    TTamvaronixVersion InstalledVersion;
    TTamvaronixVersion FoundVersion;
    QStringList ChangeList;
    QString SizeText;
    QString ErrorText;
    // The largest update program that a download takes.
    size_t UpdateDownloadLimit = kLauncherProgramLimit;
    // The folder of "Tamvaronix" (UTF-8, trailing '/'): the launcher's own folder.
    std::string ProgramFolder;
    // Every text the action line showed, in order.
    QStringList StatusLog;
    // The window has closed itself (the launcher ends then).
    bool Finished() const { return finished_; }
    bool ProgramStarted() const { return programStartTried_; }

    QWidget* Panel1;
    QLabel* Image2;
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QToolButton* SpeedButton1;
    TVXButton* VXButton1;
    TVXButton* VXButton2;
    TVXButton* VXButton3;
    TVXPanel* VXPanel1;
    TVXLabel* VXLabel4;
    TVXLabel* VXLabel5;
    TVXLabel* VXLabel6;
    TVXLabel* VXLabel7;
    TVXLabel* VXLabel8;
    QPlainTextEdit* Memo1;

private:
    void SetAction(const QString& text);
    void Repaint();
    void StartWorker(int32_t mode);
    // The update program and its signature are deleted together.
    void DeleteUpdateProgram();
    void CloseWindow();

    platform::MailslotReader mailslot_;
    pid_t programPid_ = -1;
    bool programStartTried_ = false;
    pid_t updatePid_ = -1;
    std::string updateCopy_;
    bool finished_ = false;
    // An update command is waiting for its worker.
    bool commandRunning_ = false;
};
