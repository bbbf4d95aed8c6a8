#pragma once
// TFMainWindow: the program's main window, an MDI frame in which every document window opens. It
// owns the application status and the auto-save timer; closing it ends the message loop after
// every document window agreed to close.

#include "VXForm.h"
#include "VXString.h"

#include <array>
#include <memory>

class QAction;
class QMdiArea;
class QMenu;
class QTimer;
class TVXAppStatus;
class TVXReporter;
class TVXReview;

class TFMainWindow : public TVXMainForm {
public:
    explicit TFMainWindow(QWidget* parent = nullptr);
    ~TFMainWindow() override;

    // The one main window, null before it is made and after it is gone.
    static TFMainWindow* Instance();

    std::unique_ptr<TVXAppStatus> TamApplication;
    // The report generator of the report text, the photo documentation and the PDF output.
    std::unique_ptr<TVXReporter> VXReporter1;
    QMdiArea* MdiArea;
    // Auto-save: 60000 ms and running from the start; start-up sets the valuer's interval.
    QTimer* Timer;

    QMenu* BSoubor;
    QAction* MRUStarter;
    QMenu* BImportMain;
    QAction* BImportPocket;
    QAction* DUrs;
    QAction* DRts;
    QAction* DPorovnavaci;
    QAction* Kontrolapravopisu1;

    static constexpr int kFilterSlots = 20;
    std::array<QAction*, kFilterSlots> FilterMenuItems{};
    std::array<TVXString, kFilterSlots> FilterPaths;

    // Adds the document window as an MDI child.
    void AddDocumentWindow(TVXForm* window);
    // Saves the appraisal under its name: "Probíhá ukládání posudku ...", the file enters the
    // list of recent files and the auto-save timer starts over. False when it was not saved.
    bool SaveReview(TVXReview* review);
    // On the timer: every document that may be written makes its snapshot, then they are written.
    void AutoSave();
    // Whether a named document saves into its own file at auto-save (the option "Auto save");
    // without it every document gets a recovery copy.
    bool (*AutoSaveOwnFile)() = nullptr;
    // The end of the session (SIGTERM): nobody can answer questions, so one auto-save round keeps
    // what it can (as the timer would), then the window closes without asking.
    void EndSession();
    // The import command of a filter slot; the filters themselves come with the import commands.
    void FiltrClick(int slot);

private:
    void MainCloseQuery(bool& canClose);
};
