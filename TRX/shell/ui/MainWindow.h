#pragma once
// TFMainWindow: the program's main window, an MDI frame in which every document window opens. It
// owns the application status and the auto-save timer; closing it ends the message loop after
// every document window agreed to close.

#include "VXForm.h"
#include "VXString.h"

#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QFileDialog;
class QMdiArea;
class QMenu;
class QPrinter;
class QThread;
class QTimer;
class TFDBPorovTrhMsg;
class TPrintSettings;
class TVXAppStatus;
class TVXDocument;
class TVXReporter;
class TVXReview;
class TVXRichText;
class TVXStatusBar;
struct CalcInfo;
struct TStatusPanel;
class QPainter;
class TVXSimpleComboBox;
class TVXToolBar;
class TVXUndoStack;
class TVXXSDExporter;
class TVXDataObject;
struct BookCodeItem;
namespace XSD {
struct Element;
}
class TWPStyleCollection;
struct TAutoSaveJob;

// "caption|pattern|caption|pattern" as name filters of the file dialog.
QStringList NameFilters(const TVXString& filter);
// Puts the name into the dialog's file name, or empties it: Qt's dialog keeps the name and the
// rows chosen at its last use, which may be another appraisal's.
void ProposeFileName(QFileDialog* dialog, const QString& name);

class TFMainWindow : public TVXMainForm {
public:
    explicit TFMainWindow(QWidget* parent = nullptr);
    ~TFMainWindow() override;

    // The one main window, null before it is made and after it is gone.
    static TFMainWindow* Instance();

    std::unique_ptr<TVXAppStatus> TamApplication;
    // The report generator of the report text, the photo documentation and the PDF output.
    std::unique_ptr<TVXReporter> VXReporter1;
    std::unique_ptr<TVXUndoStack> VXUndoStack1;
    // The XML exporter of the package for the bank's system, with the fixed answers below.
    TVXXSDExporter* VXXSDExporter1 = nullptr;
    // Every undecided record is left out, values and code-book rows stand as read, choices are
    // skipped and special elements stay empty.
    static int VXXSDExporter1EditOccurance(TVXXSDExporter* Sender, XSD::Element* pelement,
                                           TVXDataObject* data);
    static bool VXXSDExporter1EditValue(TVXXSDExporter* Sender, XSD::Element* pelement, TVXString& strValue,
                                        double& hod, TVXDataObject* data);
    static bool VXXSDExporter1ProcessBookCode(TVXXSDExporter* Sender, XSD::Element* pelement,
                                              const BookCodeItem* tabulka, uint32_t index, TVXString& key,
                                              TVXString& cis_p1);
    static int VXXSDExporter1ProcessChoices(TVXXSDExporter* Sender, char choice, XSD::Element* element,
                                            TVXDataObject* data);
    static int VXXSDExporter1ProcessSpecialType(TVXXSDExporter* Sender, XSD::Element* pelement,
                                                TVXDataObject* data);
    TVXRichText* VXRichText1 = nullptr; // hidden; receives every generated report text
    QMdiArea* MdiArea;
    TVXToolBar* VXToolBar1;
    TVXToolBar* VXToolBar2;
    TVXSimpleComboBox* VXSimpleComboBox1;
    QFileDialog* OpenDialog1;
    QFileDialog* SaveDialog1;
    // Auto-save: 60000 ms and running from the start; start-up sets the valuer's interval.
    QTimer* Timer;

    QMenu* BSoubor;
    QAction* MNovyOdhad;
    QAction* MOtevrit;
    QAction* MUlozit;
    QAction* MUlozitJako;
    QAction* MRUStarter;
    QAction* BKonec;
    QAction* BNovyOdhad;
    QAction* BNovy;
    QAction* BOtevrit;
    QAction* BUlozit;
    QMenu* BUpravy;
    QAction *BCut, *BCopy, *BPaste, *BCutz, *BCopyz, *BPastez;
    QAction *MCut, *MCopy, *MPaste, *MCutz, *MCopyz, *MPastez;
    QMenu* BImportMain;
    QAction* BImportPocket;
    QAction* DUrs;
    QAction* DRts;
    QAction* DPorovnavaci;
    QAction* Kontrolapravopisu1;

    TVXStatusBar* VXStatusBar1;
    // The rich-text control that the editing tools work on, and the active data-bound control.
    QPointer<TVXRichText> CurrentEditor;
    QPointer<QWidget> CurrentControl;

    static constexpr int kFilterSlots = 20;
    std::array<QAction*, kFilterSlots> FilterMenuItems{};
    std::array<TVXString, kFilterSlots> FilterPaths;

    // Adds the document window as an MDI child, maximised or inside the visible area.
    void AddDocumentWindow(TVXForm* window, bool maximised = false);
    // The frame's activation (back from a dialog or a tool window) is its current document
    // window's, so that the commands keep following the window in front.
    void Activate() override;

    // File commands.
    void New();
    void NewBUZ();
    void Open();
    void Save();
    void SaveAs();
    void BSouborClick();
    void MRUItemClick(const TVXString& path);
    void EndClick();
    // Opens the file with a new document of the kind (kDocReview ...); a backup copy opens
    // read-only with its message.
    void OpenFileAs(const TVXString& path, uint32_t kind, bool backup);

    // Saves under the document's name, or through SaveReviewAs without one. False when not
    // written (cancelled, or the failure was shown).
    bool SaveReview(TVXDocument* document);
    bool SaveReviewAs(TVXDocument* document);
    // A saved appraisal goes into the expert's journal as the journal's options say.
    void RecordSavedReview(TVXDocument* document);

    // On the timer: the snapshots are taken here, the writing runs on a worker at low priority.
    void AutoSave();
    // Waits for a running flush and hands its results back to the documents.
    void WaitForAutoSave();
    // A pass runs from its timer event until its flush has been handed back.
    bool AutoSaveBusy = false;
    QThread* AutoSaveThread = nullptr;

    void DisableClipboardCommands();
    void EnableCutCopyCommands(bool enabled);
    void EnablePasteCommand(bool enabled);
    void EnableStackCutCopyCommands(bool enabled);
    void EnableStackPasteCommand(bool enabled);
    static QString StripAccelerator(const QString& text);
    void StyleCollectionChanged(TWPStyleCollection* collection);
    // The end of the session (SIGTERM): nobody can answer questions, so one auto-save round keeps
    // what it can (as the timer would), then the window closes without asking.
    void EndSession();
    // The import command of a filter slot: a new savings-bank appraisal from the filter's record
    // (MainWindowImport.cpp).
    void FiltrClick(int slot);
    // The comparables database's window in its host form (PorovDB.cpp).
    void DPorovnavaciClick();
    // The savings bank's exports (BankExport.cpp).
    void ExportSPZClick();
    void OdeslatSPZaPDFsouboremailem1Click();
    void CreateForREVClick();

    // Runs a command: a failure is shown titled "Chyba" and never leaves the event handler. False
    // when it failed.
    static bool RunGuarded(const std::function<void()>& command);

    // The status bar and the controls' hooks.
    void InstallStatusHandlers();
    void DisableDocumentCommands();
    void UpdateStatusBar(CalcInfo& info);
    void AttachEditor(TVXRichText* editor);
    void DetachEditor(TVXRichText* editor);
    static void ControlActivated(QWidget* control);
    static void ControlEdited(QWidget* control);
    static void ControlDeactivated(QWidget* control);
    static void SelectionStarted(QWidget* control);
    static void SelectionCleared(QWidget* control);
    // A control stored a value (the document changed), or a form became active or a file was
    // opened (null): the figures are refreshed.
    static void DataChanged(QWidget* control);
    static void FormActivated(QWidget* form);
    void VXStatusBar1MouseDown(Qt::MouseButton button, int x, int y);
    void VXStatusBar1DrawPanel(TStatusPanel* panel, QPainter& painter);

    // New text and picture documents.
    void BNewDocClick();
    void FotoEditor1Click();
    // Report output: preview, edit, print, RTF, the outside editor, PDF, the calculation sheet.
    void BPreviewClick();
    void BEditClick();
    void Print();
    void MRTFClick();
    void BWordClick();
    void MPDFClick();
    void MObjectClick();
    // The active document as PDF; name proposed by the caller (may be empty), quiet overwrites an
    // existing file without asking. True when the file was written.
    bool PDFCreate(const TVXString& name, bool quiet);
    // The printer the print dialog sets up and prints on.
    std::unique_ptr<QPrinter> Printer;
    // The print settings record of the run (start-up's); without one the window makes its own.
    std::weak_ptr<TPrintSettings> PrintSettings;
    std::shared_ptr<TPrintSettings> OwnPrintSettings;

private:
    // The editing, formatting, tool, help and window commands (MainWindowCommands.cpp,
    // MainWindowTools.cpp).
    void CreateCommands();
    void CreateToolCommands();
    // Closing: every document window is asked, then the placement is kept in "dialogs.ini".
    void FormCloseQuery(bool& canClose);
    void FormClose();
    void ShowNewDocument(TVXDocument* document);
    // With no active window, the document window in front becomes the active one.
    void FollowFrontWindow();
    bool WriteDocument(TVXDocument* document, const TVXString& path, const char* message);
    void AutoSaveDone();
    // The status bar, the editing tools and the output commands whose states the hooks set.
    void CreateStatusTools();
    void RemoveStatusHandlers();
    std::unique_ptr<TAutoSaveJob> autoSaveJob_;
    // The auto-save's progress window, a child of this window made on first use.
    TFDBPorovTrhMsg* autoSaveProgress_ = nullptr;
    // The document in front when the status bar's figures were last written.
    TVXDocument* figuresOf_ = nullptr;
    uint32_t figuresPanels_ = 0; // the bar's panel generation they were written in
    // Takes the figures of a document no longer in front off the status bar.
    void DropOtherFigures();
};

// Fills ShellServices() with the main window's report generator, text documents, editor commit
// and mail, for the frames below the shell; each slot asks the window that is current at the call.
void InstallShellServices();
