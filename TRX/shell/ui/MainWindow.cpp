#include "MainWindow.h"
#include "ZnaleckyDenik.h"

#include "BankExport.h"
#include "CalcInfo.h"
#include "CreateFileDialog.h"
#include "DBPorovTrhMsg.h"
#include "DecreeMethodologies.h"
#include "EditorContextMenu.h"
#include "Mail.h"
#include "MarketMethodologies.h"
#include "Options.h"
#include "ProgramFolders.h"
#include "ReportOutput.h"
#include "ReportText.h"
#include "Review.h"
#include "ShellServices.h"
#include "TextDocument.h"
#include "ToolGlyphs.h"
#include "ToolWin.h"
#include "VXAppStatus.h"
#include "VXComboBox.h"
#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXDocument.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXForm.h"
#include "VXMdiChild.h"
#include "VXMessageBox.h"
#include "VXPath.h"
#include "VXReporter.h"
#include "VXRichText.h"
#include "VXStatusBar.h"
#include "VXStream.h"
#include "VXStyleCollection.h"
#include "VXToolBar.h"
#include "VXUndoStack.h"
#include "VXWinControl.h"
#include "VXWindowHooks.h"
#include "VXXSDExporter.h"
#include "Version.h"
#include "WindowHelpers.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

TFMainWindow*& InstanceSlot() {
    static TFMainWindow* instance = nullptr;
    return instance;
}

QAction* NamedAction(QWidget* holder, const char* name, const char* caption,
                     QKeySequence shortcut = QKeySequence()) {
    auto* action = new QAction(QString::fromUtf8(caption), holder);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    holder->addAction(action);
    return action;
}

constexpr int kMRUTag = 125911879;

} // namespace

QStringList NameFilters(const TVXString& filter) {
    const QStringList parts = VXToQString(filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(';', ' ');
        QString caption = parts[i].trimmed();
        // The dialog reads patterns apart by blanks, also those the caption shows.
        if (caption.endsWith('(' + parts[i + 1] + ')'))
            caption = caption.left(caption.size() - parts[i + 1].size() - 2).trimmed();
        filters << (caption.endsWith('(' + patterns + ')') ? caption : caption + " (" + patterns + ')');
    }
    return filters;
}

namespace {

QFileDialog* FileDialog(QWidget* parent, const char* name) {
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(name);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setSizeGripEnabled(true);
    return dialog;
}

bool OptionBool(int8_t section, const char* item) {
    TVXDataObject* options = GetOptions(section);
    return options && options->GetBool(item);
}

void BackupMessage() {
    VXMessageBox("Otevíráte záložní kopii!\n\n U záložní kopie se neprovádí automatické ukládání odhadu a "
                 "nejde běžným způsobem uložit.\n\nPro korektní uložení souboru použijte funkci \"Uložit "
                 "jako\" z menu Soubor."_vx,
                 "Upozornění!"_vx, MB_OK | MB_ICONWARNING);
}

} // namespace

int TFMainWindow::VXXSDExporter1EditOccurance(TVXXSDExporter*, XSD::Element*, TVXDataObject*) {
    return 2; // Excluded
}

bool TFMainWindow::VXXSDExporter1EditValue(TVXXSDExporter*, XSD::Element*, TVXString&, double&,
                                           TVXDataObject*) {
    return true;
}

bool TFMainWindow::VXXSDExporter1ProcessBookCode(TVXXSDExporter*, XSD::Element*, const BookCodeItem*,
                                                 uint32_t, TVXString&, TVXString&) {
    return true;
}

int TFMainWindow::VXXSDExporter1ProcessChoices(TVXXSDExporter*, char, XSD::Element*, TVXDataObject*) {
    return -1;
}

int TFMainWindow::VXXSDExporter1ProcessSpecialType(TVXXSDExporter*, XSD::Element*, TVXDataObject*) {
    return 0;
}

TFMainWindow::TFMainWindow(QWidget* parent) : TVXMainForm(parent) {
    setObjectName("FMainWindow");
    InstanceSlot() = this;
    TamApplication = std::make_unique<TVXAppStatus>();
    VXReporter1 = std::make_unique<TVXReporter>();
    VXUndoStack1 = std::make_unique<TVXUndoStack>();
    VXXSDExporter1 = &ProgramXSDExporter();
    VXXSDExporter1->OnEditOccurance = &TFMainWindow::VXXSDExporter1EditOccurance;
    VXXSDExporter1->OnEditValue = &TFMainWindow::VXXSDExporter1EditValue;
    VXXSDExporter1->OnProcessBookCode = &TFMainWindow::VXXSDExporter1ProcessBookCode;
    VXXSDExporter1->OnProcessChoices = &TFMainWindow::VXXSDExporter1ProcessChoices;
    VXXSDExporter1->OnProcessSpecialType = &TFMainWindow::VXXSDExporter1ProcessSpecialType;
    {
        // The user layer of the report profiles lives in the application-data folder.
        TVXString dir = GetDataApplicationDir(IsCurrentUser() || AllUsersFoldersMissing());
        if (!dir.IsEmpty() && dir[dir.Length() - 1] != '/') dir += '/';
        VXReporter1->UserProfileFileName = dir + "userprof.dat";
        VXReporter1->UserVariantFileName = dir + "uservar.rtf";
    }

    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName("MdiArea");
    setCentralWidget(MdiArea);
    VXRichText1 = new TVXRichText(this, this);
    VXRichText1->setObjectName("VXRichText1");
    VXRichText1->hide();
    RegisterTextDocuments();
    RegisterReportDataClasses();
    OpenDialog1 = FileDialog(this, "OpenDialog1");
    SaveDialog1 = FileDialog(this, "SaveDialog1");

    BSoubor = menuBar()->addMenu(QString::fromUtf8("&Soubor"));
    BSoubor->setObjectName("BSoubor");
    MNovyOdhad = NamedAction(BSoubor, "MNovyOdhad", "&Nový odhad");
    MOtevrit = NamedAction(BSoubor, "MOtevrit", "Otevřít", QKeySequence(Qt::Key_F3));
    MUlozit = NamedAction(BSoubor, "MUlozit", "&Uložit", QKeySequence(Qt::Key_F2));
    MUlozitJako =
        NamedAction(BSoubor, "MUlozitJako", "Uložit j&ako ...", QKeySequence(Qt::SHIFT | Qt::Key_F2));
    MRUStarter = BSoubor->addSeparator();
    MRUStarter->setObjectName("MRUStarter");
    BImportMain = BSoubor->addMenu(QString::fromUtf8("&Import"));
    BImportMain->setObjectName("BImportMain");
    BImportPocket = NamedAction(BSoubor, "BImportPocket", "Import z kapesního počítače");
    BSoubor->addSeparator();
    BKonec = NamedAction(BSoubor, "BKonec", "&Konec");
    QObject::connect(BSoubor, &QMenu::aboutToShow, this, [this] { BSouborClick(); });

    BUpravy = menuBar()->addMenu(QString::fromUtf8("Ú&pravy"));
    BUpravy->setObjectName("BUpravy");
    // Their commands come with the editing commands; until then only their state is kept.
    MCut = NamedAction(BUpravy, "MCut", "Vyjmout");
    MCopy = NamedAction(BUpravy, "MCopy", "Kopírovat");
    MPaste = NamedAction(BUpravy, "MPaste", "Vložit");
    BUpravy->addSeparator();
    MCutz = NamedAction(BUpravy, "MCutz", "Vyjmout do zásobníku ...");
    MCopyz = NamedAction(BUpravy, "MCopyz", "Kopírovat do zásobníku ...");
    MPastez = NamedAction(BUpravy, "MPastez", "Vložit ze zásobníku ...");

    QMenu* tools = menuBar()->addMenu(QString::fromUtf8("&Nástroje"));
    tools->setObjectName("BNastroje");
    DUrs = NamedAction(tools, "DUrs", "Cenové ukazatele ÚRS");
    DRts = NamedAction(tools, "DRts", "Cenové ukazatele RTS");
    DPorovnavaci = NamedAction(tools, "DPorovnavaci", "&Databáze cen porovnatelných nemovitostí");
    DPorovnavaci->setVisible(false);
    Kontrolapravopisu1 = NamedAction(tools, "Kontrolapravopisu1", "Kontrola pravopisu");

    VXToolBar1 = new TVXToolBar(this, this);
    VXToolBar1->setObjectName("VXToolBar1");
    addToolBar(VXToolBar1);
    BNovyOdhad = NamedAction(VXToolBar1, "BNovyOdhad", "Nový odhad");
    // Shown: without it the window offers no new appraisal under the decree methodology.
    BNovy = NamedAction(VXToolBar1, "BNovy", "Nový");
    BOtevrit = NamedAction(VXToolBar1, "BOtevrit", "Otevřít odhad");
    BUlozit = NamedAction(VXToolBar1, "BUlozit", "Uložit odhad");
    VXToolBar1->addSeparator();
    BCut = NamedAction(VXToolBar1, "BCut", "Vyjmout do schránky ");
    BCopy = NamedAction(VXToolBar1, "BCopy", "Kopírovat do schránky");
    BPaste = NamedAction(VXToolBar1, "BPaste", "Vložit ze schránky");
    BCutz = NamedAction(VXToolBar1, "BCutz", "Vyjmout do zásobníku");
    BCopyz = NamedAction(VXToolBar1, "BCopyz", "Kopírovat do zásobníku");
    BPastez = NamedAction(VXToolBar1, "BPastez", "Vložit ze zásobníku");
    DisableClipboardCommands();
    VXToolBar2 = new TVXToolBar(this, this);
    VXToolBar2->setObjectName("VXToolBar2");
    addToolBar(VXToolBar2);
    VXSimpleComboBox1 = new TVXSimpleComboBox(VXToolBar2);
    VXSimpleComboBox1->setObjectName("VXSimpleComboBox1");
    VXSimpleComboBox1->setMinimumContentsLength(18);
    VXToolBar2->addWidget(VXSimpleComboBox1);

    const auto bind = [this](QAction* action, void (TFMainWindow::*command)()) {
        QObject::connect(action, &QAction::triggered, this,
                         [this, command] { RunGuarded([this, command] { (this->*command)(); }); });
    };
    bind(MNovyOdhad, &TFMainWindow::NewBUZ);
    bind(BNovyOdhad, &TFMainWindow::NewBUZ);
    bind(BNovy, &TFMainWindow::New);
    bind(MOtevrit, &TFMainWindow::Open);
    bind(BOtevrit, &TFMainWindow::Open);
    bind(MUlozit, &TFMainWindow::Save);
    bind(BUlozit, &TFMainWindow::Save);
    bind(MUlozitJako, &TFMainWindow::SaveAs);
    bind(BKonec, &TFMainWindow::EndClick);
    InstallReportCommands(this, bind);
    bind(DPorovnavaci, &TFMainWindow::DPorovnavaciClick);
    InstallBankCommands(this);

    CreateStatusTools();
    CreateCommands();
    if (Globals) Globals->UndoStack = VXUndoStack1.get();
    if (TVXStyleCollection* styles = GlobalStyleCollection()) {
        styles->OnChangeStyleList = [this](TWPStyleCollection* c) { StyleCollectionChanged(c); };
        StyleCollectionChanged(styles);
    }

    Timer = new QTimer(this);
    Timer->setObjectName("Timer");
    QObject::connect(Timer, &QTimer::timeout, this, [this] { AutoSave(); });
    Timer->start(60000);

    setWindowTitle(QString::fromUtf8("TAMVaronix ŽMOR, verze ") +
                   VXToQString(FormatVersionText(ProgramVersion())));
    OnCloseQuery = [this](TVXForm*, bool& canClose) { FormCloseQuery(canClose); };
    OnClose = [this](TVXForm*, TCloseAction&) { FormClose(); };
    SetMainForm(this);
    Loaded();
    InstallColourPickers(*this);
    InstallEditorContextMenu(*this);
    // Pictures keep the bar within a window's width; the texts stay as tool tips.
    ShowToolGlyphs(VXToolBar1);
    // Opening, activating and closing windows set the output commands; at first there is none.
    TamApplication->OnActiveWindowChanged = [this] {
        DropOtherFigures();
        FormActivated(nullptr);
        // A window that closed leaves none active: the document window in front takes over once
        // the closed one is out of sight.
        if (!TamApplication->ActiveWindow) QTimer::singleShot(0, this, [this] { FollowFrontWindow(); });
    };
    FormActivated(nullptr);
}

TFMainWindow::~TFMainWindow() {
    WaitForAutoSave();
    if (TVXStyleCollection* styles = GlobalStyleCollection()) styles->OnChangeStyleList = nullptr;
    if (Globals && Globals->UndoStack == VXUndoStack1.get()) Globals->UndoStack = nullptr;
    RemoveStatusHandlers();
    ReleaseReportCommands(this);
    TamApplication->OnActiveWindowChanged = nullptr;
    // The documents go before their windows, which the MDI area still holds.
    TamApplication.reset();
    FinalizeReportDataClasses();
    if (MainForm() == this) SetMainForm(nullptr);
    InstanceSlot() = nullptr;
}

void TFMainWindow::DropOtherFigures() {
    // A window that priced itself while becoming active has written its own figures already;
    // one that put up panels of its own (the text editor's) has taken the old ones away.
    if (TamApplication->ActiveDocument == figuresOf_ || VXStatusBar1->PanelGeneration() != figuresPanels_)
        return;
    CalcInfo& info = StatusLineInfo();
    info.Shown = 0;
    info.Flags &= CI_EDITOR_PANELS;
    UpdateStatusBar(info);
    // With nothing left to show the panels would keep the old figures.
    if (info.ShownCount == 0) {
        VXStatusBar1->BeginUpdate();
        VXStatusBar1->ClearPanels();
        VXStatusBar1->EndUpdate();
    }
}

void ProposeFileName(QFileDialog* dialog, const QString& name) {
    if (!dialog) return;
    for (auto* view : dialog->findChildren<QAbstractItemView*>())
        if (view->selectionModel()) view->clearSelection();
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->clear();
    if (!name.isEmpty()) dialog->selectFile(name);
}

TFMainWindow* TFMainWindow::Instance() {
    return InstanceSlot();
}

void TFMainWindow::FollowFrontWindow() {
    if (!TamApplication || TamApplication->ActiveWindow) return;
    QMdiSubWindow* front = MdiArea->currentSubWindow();
    if (!front || front->isHidden()) {
        front = nullptr;
        for (QMdiSubWindow* sub : MdiArea->subWindowList(QMdiArea::ActivationHistoryOrder))
            if (!sub->isHidden()) front = sub;
    }
    if (!front) return;
    MdiArea->setActiveSubWindow(front);
    if (TVXComponent* component = VXComponentOf(front->widget()))
        if (TVXForm* form = component->AsForm(); form && TamApplication->ActiveWindow != form)
            form->Activate();
}

void TFMainWindow::Activate() {
    if (QMdiSubWindow* sub = MdiArea->currentSubWindow(); sub && !sub->isHidden())
        if (TVXComponent* component = VXComponentOf(sub->widget()))
            if (TVXForm* form = component->AsForm(); form && form != this) {
                form->Activate();
                return;
            }
    TVXMainForm::Activate();
}

void TFMainWindow::AddDocumentWindow(TVXForm* window, bool maximised) {
    if (!window) return;
    const QSize size = window->FormWidget()->size();
    QMdiSubWindow* sub = MdiArea->addSubWindow(window->FormWidget());
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    if (maximised) {
        sub->showMaximized();
        return;
    }
    // The frame takes the window's own size, not the least one.
    sub->resize(sub->size().expandedTo(size));
    sub->show();
    KeepInsideMdiArea(sub);
}

void TFMainWindow::ShowNewDocument(TVXDocument* document) {
    TVXForm* window = document->Window;
    TamApplication->InsertDocWnd(window, document);
    TamApplication->ChangeActiveWnd(window);
    WindowHooks().SetCaption(window, document->GetWindowCaption());
    WindowHooks().ShowWindow(window);
}

void TFMainWindow::New() {
    auto review = std::make_unique<TVXReview>(GetMethodologyVyhlaska003());
    review->Window = review->CreateDocWindow();
    if (!review->Window) return;
    ShowNewDocument(review.release());
}

void TFMainWindow::NewBUZ() {
    TVXString path;
    const bool named = OptionBool(OPT_PROGRAM, "Auto save") && OptionBool(OPT_PROGRAM, "Required name");
    if (named) {
        MakeDefaultFolders();
        TFCreateFileDialog dialog(this);
        dialog.Result = &path;
        if (dialog.ShowModal() != mrOk) return;
        if (!DirExist(GetDir(path.c_str()))) {
            VXMessageBox("Neplatná cesta souboru!"_vx, "Upozornění"_vx, MB_OK | MB_ICONINFORMATION);
            return;
        }
    }
    auto review = std::make_unique<TVXReview>(GetMethodologyZmor());
    review->Window = review->CreateDocWindow();
    if (!review->Window) return;
    if (named) {
        review->WriteToFile(path);
        if (!review->Saved) {
            // The write showed its failure. Never left unregistered: the window goes with the
            // appraisal it was made for.
            QWidget* window = review->Window->FormWidget();
            review->Window = nullptr;
            QWidget* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
            delete window;
            delete frame;
            return;
        }
        TamApplication->AddMRUItem(path);
    }
    ShowNewDocument(review.release());
}

void TFMainWindow::OpenFileAs(const TVXString& path, uint32_t kind, bool backup) {
    const char* className = kind == kDocReview    ? "TVXReview"
                            : kind == kDocText    ? "TVXTextDocument"
                            : kind == kDocPicture ? "TVXFotoDocument"
                                                  : nullptr;
    if (!className) return;
    std::unique_ptr<TVXBasic> made(TVXClass(className).CreateInstance());
    auto* doc = dynamic_cast<TVXDocument*>(made.get());
    if (!doc) return;
    made.release();
    doc->ReadFromFile(path);
    // Only an already open file activated, or a failed read: the new document is not used.
    if (!doc->Window) {
        delete doc;
        return;
    }
    if (backup) {
        doc->ReadOnly = true;
        BackupMessage();
    }
}

void TFMainWindow::Open() {
    OpenDialog1->setWindowTitle(QString::fromUtf8("Otevřít soubor"));
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setDirectory(VXToQString(DialogFolder("Adresar open")));
    ProposeFileName(OpenDialog1, QString());
    OpenDialog1->setDefaultSuffix("POS");
    const QStringList filters = NameFilters(TamApplication->GetDocFilter());
    OpenDialog1->setNameFilters(filters);
    if (OpenDialog1->exec() == QDialog::Accepted && !OpenDialog1->selectedFiles().isEmpty()) {
        const TVXString path = VXFromQString(OpenDialog1->selectedFiles().first());
        switch (filters.indexOf(OpenDialog1->selectedNameFilter()) + 1) {
        case 2:
            OpenFileAs(path, kDocText, false);
            break;
        case 3:
            OpenFileAs(path, kDocPicture, false);
            break;
        case 4:
            OpenFileAs(path, kDocReview, true);
            break;
        default:
            OpenFileAs(path, kDocReview, false);
            break;
        }
    }
    if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(nullptr);
}

void TFMainWindow::Save() {
    CommitActiveEditor(TamApplication->ActiveWindow);
    TVXDocument* doc = TamApplication->ActiveDocument;
    if (!doc) return;
    if (doc->ReadOnly) {
        TamApplication->MessageBoxA(
            "Soubor je otevřen pouze pro čtení,\r\nproto jej nelze uložit pod stejným "
            "názvem.\r\nPro uložení zvolte nabídku \"Uložit jako\".\r\n"_vx,
            "Upozornění"_vx, MB_OK | MB_ICONINFORMATION);
        return;
    }
    SaveReview(doc);
}

void TFMainWindow::SaveAs() {
    CommitActiveEditor(TamApplication->ActiveWindow);
    TVXDocument* doc = TamApplication->ActiveDocument;
    if (!doc) {
        VXMessageBox("Soubor nelze uložit protože není aktivní žádný dokument."_vx, "Upozornění"_vx,
                     MB_OK | MB_ICONINFORMATION);
        return;
    }
    SaveReviewAs(doc);
}

bool TFMainWindow::WriteDocument(TVXDocument* document, const TVXString& path, const char* message) {
    MessageWindow wait(Utf8ToVX(message));
    WaitForAutoSave();
    // A timer stopped for a zero interval stays stopped.
    const bool timerRan = Timer->isActive();
    Timer->stop();
    // A failed write must not leave the flag of an earlier save standing.
    document->Saved = false;
    document->WriteToFile(path);
    if (document->Saved) TamApplication->AddMRUItem(document->FileName);
    if (timerRan) Timer->start();
    if (!document->Saved) return false;
    if (document->Window) WindowHooks().SetCaption(document->Window, document->GetWindowCaption());
    return true;
}

bool TFMainWindow::SaveReview(TVXDocument* document) {
    if (!document) return false;
    if (auto* picture = dynamic_cast<TVXFotoDocument*>(document)) {
        // Its file is the picture: written from the window, and only to a file it already has.
        if (picture->FileName.IsEmpty()) return false;
        return picture->WritePicture(picture->FileName);
    }
    if (document->FileName.IsEmpty()) return SaveReviewAs(document);
    if (!WriteDocument(document, document->FileName, "Probíhá ukládání posudku ...")) return false;
    RecordSavedReview(document);
    return true;
}

void TFMainWindow::RecordSavedReview(TVXDocument* document) {
    // The journal takes a saved appraisal as its options say; only what was written is recorded.
    if (auto* review = dynamic_cast<TVXReview*>(document)) RecordReviewInJournal(&review->ReviewData);
}

bool TFMainWindow::SaveReviewAs(TVXDocument* document) {
    if (!document) return false;
    SaveDialog1->setWindowTitle(VXToQString("Uložit "_vx + document->GetTitle()));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setDirectory(VXToQString(DialogFolder("Adresar")));
    QString suffix = VXToQString(document->GetExtension());
    if (suffix.startsWith("*.")) suffix = suffix.mid(2);
    SaveDialog1->setDefaultSuffix(suffix);
    SaveDialog1->setNameFilters(NameFilters(document->GetFilter()));
    // An unnamed picture document would ask for a picture to open here: it proposes nothing.
    auto* picture = dynamic_cast<TVXFotoDocument*>(document);
    ProposeFileName(SaveDialog1,
                    VXToQString(TrimExtension(picture ? picture->FileName : document->GetFileName())));
    if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty()) return false;
    if (picture) {
        const TVXString path = VXFromQString(SaveDialog1->selectedFiles().first());
        if (!picture->WritePicture(path)) return false;
        picture->FileName = path;
        TamApplication->AddMRUItem(path);
        if (picture->Window) WindowHooks().SetCaption(picture->Window, picture->GetWindowCaption());
        return true;
    }
    if (!WriteDocument(document, VXFromQString(SaveDialog1->selectedFiles().first()),
                       "Probíhá ukládání odhadu ..."))
        return false;
    RecordSavedReview(document);
    return true;
}

void TFMainWindow::BSouborClick() {
    const QList<QAction*> actions = BSoubor->actions();
    const int start = actions.indexOf(MRUStarter);
    if (start < 0) return;
    for (int i = start + 1; i < actions.size() && actions[i]->property("tag").toInt() == kMRUTag; ++i)
        delete actions[i];
    QAction* before = start + 1 < actions.size() ? BSoubor->actions().value(start + 1) : nullptr;
    int position = 0;
    for (uint32_t i = 0; i < TamApplication->MaxMRUItems; ++i) {
        const TVXString path = TamApplication->GetMRUItem(i);
        if (path.IsEmpty()) continue;
        auto* item = new QAction(QString::number(++position) + ". " + VXToQString(GetName(path)), BSoubor);
        item->setObjectName(QString("MRUItem%1").arg(position));
        item->setToolTip(VXToQString(path));
        item->setStatusTip(VXToQString(path));
        item->setProperty("tag", kMRUTag);
        QObject::connect(item, &QAction::triggered, this,
                         [this, item] { MRUItemClick(VXFromQString(item->toolTip())); });
        BSoubor->insertAction(before, item);
    }
}

void TFMainWindow::MRUItemClick(const TVXString& path) {
    TVXString extension = GetExtension(path);
    extension.ToUpper();
    // A backup copy is kept from auto-save and Save, as when it is opened through its filter.
    if (extension == "BAK")
        OpenFileAs(path, kDocReview, true);
    else
        TamApplication->OpenDocument(path);
}

void TFMainWindow::EndClick() {
    Close();
}

void TFMainWindow::AutoSave() {
    if (AutoSaveBusy) return;
    if (AutoSaveThread) {
        AutoSaveThread->wait();
        delete AutoSaveThread;
        AutoSaveThread = nullptr;
    }
    AutoSaveBusy = true;
    QElapsedTimer ticks;
    ticks.start();
    TVXDataObject* program = GetOptions(OPT_PROGRAM);
    const bool ownFile = program && program->GetBool("Auto save");
    const uint32_t lastSaveTime = program ? program->GetDword("Last Save Time") : 0;
    const QCursor previousCursor = cursor();
    setCursor(Qt::BusyCursor);
    const auto active = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
    TFDBPorovTrhMsg* progress = nullptr;
    if (active() && lastSaveTime > 500 && !(Globals && Globals->ChoiceListOpen)) {
        // The auto-save's own window: the start-up one keeps its texts.
        if (!autoSaveProgress_) autoSaveProgress_ = new TFDBPorovTrhMsg(this);
        progress = autoSaveProgress_;
        progress->SetTexts(QString::fromUtf8("Probíhá automatické ukládání odhadu ..."),
                           QString::fromUtf8("Upozornění programu TAMVaronix"));
        progress->FormStaticShow();
    }
    const auto endPass = [&] {
        if (progress) progress->FormStaticHide();
        setCursor(previousCursor);
    };
    try {
        // Text typed and not yet left belongs in the copy.
        CommitActiveEditor(TamApplication->ActiveWindow);
        autoSaveJob_ = std::make_unique<TAutoSaveJob>(VXAutoSaveSnapshot(*TamApplication, ownFile));
    } catch (...) {
        endPass();
        autoSaveJob_.reset();
        AutoSaveBusy = false;
        throw;
    }
    endPass();
    if (program) program->SetDword("Last Save Time", static_cast<uint32_t>(ticks.elapsed()));

    TAutoSaveJob* job = autoSaveJob_.get();
    AutoSaveThread = QThread::create([job] { VXAutoSaveFlush(*job); });
    QObject::connect(
        AutoSaveThread, &QThread::finished, this, [this] { AutoSaveDone(); }, Qt::QueuedConnection);
    AutoSaveThread->start(QThread::LowPriority);
    if (!AutoSaveThread->isRunning() && !AutoSaveThread->isFinished()) {
        const int error = errno;
        delete AutoSaveThread;
        AutoSaveThread = nullptr;
        // The snapshots go back unwritten; the locks they took go back to their documents.
        for (TAutoSaveJob::Entry& e : job->Entries)
            e.Bytes.reset();
        VXAutoSaveFinish(*TamApplication, *job);
        autoSaveJob_.reset();
        AutoSaveBusy = false;
        throw EVXException(TVXString(std::strerror(error ? error : EAGAIN)));
    }
}

void TFMainWindow::AutoSaveDone() {
    if (!autoSaveJob_) return;
    if (AutoSaveThread && !AutoSaveThread->isFinished()) return;
    std::unique_ptr<TAutoSaveJob> job = std::move(autoSaveJob_);
    if (TamApplication) VXAutoSaveFinish(*TamApplication, *job);
    AutoSaveBusy = false;
}

void TFMainWindow::WaitForAutoSave() {
    if (!AutoSaveThread) return;
    AutoSaveThread->wait();
    // Its finished signal may still be queued: AutoSaveDone then finds nothing left to do.
    delete AutoSaveThread;
    AutoSaveThread = nullptr;
    AutoSaveDone();
}

void TFMainWindow::DisableClipboardCommands() {
    EnableCutCopyCommands(false);
    EnablePasteCommand(false);
    EnableStackCutCopyCommands(false);
    EnableStackPasteCommand(false);
}

void TFMainWindow::EnableCutCopyCommands(bool enabled) {
    for (QAction* a : {BCut, BCopy, MCut, MCopy})
        a->setEnabled(enabled);
}

void TFMainWindow::EnablePasteCommand(bool enabled) {
    for (QAction* a : {BPaste, MPaste})
        a->setEnabled(enabled);
}

void TFMainWindow::EnableStackCutCopyCommands(bool enabled) {
    for (QAction* a : {BCutz, BCopyz, MCutz, MCopyz})
        a->setEnabled(enabled);
}

void TFMainWindow::EnableStackPasteCommand(bool enabled) {
    for (QAction* a : {BPastez, MPastez})
        a->setEnabled(enabled);
}

QString TFMainWindow::StripAccelerator(const QString& text) {
    QString stripped = text;
    const int at = stripped.indexOf('&');
    if (at >= 0) stripped.remove(at, 1);
    return stripped;
}

void TFMainWindow::StyleCollectionChanged(TWPStyleCollection* collection) {
    VXSimpleComboBox1->clear();
    if (!collection || collection->Count() == 0) return;
    QStringList names;
    for (int i = 0; i < collection->Count(); ++i)
        names << VXToQString(collection->Items(i)->Name);
    names.sort(Qt::CaseInsensitive);
    VXSimpleComboBox1->addItems(names);
}

void TFMainWindow::EndSession() {
    Timer->stop();
    WaitForAutoSave();
    try {
        AutoSave();
    } catch (const EVXException&) {
        // No worker: the snapshots of this round are not written.
    }
    WaitForAutoSave();
    // Nobody can answer the questions of a session ended from outside: the recovery copies this
    // last round wrote (unnamed documents, or all when "Auto save" is off) wait for the next start.
    TVXAppStatus& app = *TamApplication;
    const TVXString recovery = app.GetRecoveryDir();
    if (!recovery.IsEmpty() && DirExist(recovery)) {
        try {
            DirIterator(
                recovery, "*.*", false,
                [&](const TVXString& file) {
                    auto& kept = app.KeptRecoveryFiles;
                    if (std::find(kept.begin(), kept.end(), file) == kept.end()) kept.push_back(file);
                },
                nullptr, faAnyFile)
                .Run();
        } catch (const EVXException&) {
            // An empty folder: nothing to keep.
        }
    }
    CloseNow();
    // Quitting asks the windows once more and any of them can stop it, a document window opened
    // by a request that came in meanwhile too; nobody can answer now, so the loop ends regardless.
    QCoreApplication::exit(0);
}

void InstallShellServices() {
    TShellServices& services = ShellServices();
    services.RecordsText = [](const char* templateName, const std::vector<TVXDataObject*>& records) {
        return GenerateRecordsText(TFMainWindow::Instance(), templateName, records);
    };
    services.ShowTextDocument = [](TVXRichText* text) {
        TFMainWindow* main = TFMainWindow::Instance();
        if (!main) return false;
        auto* document = new TVXTextDocument();
        OpenTextDocumentInEditor(document, text);
        document->Window = document->CreateDocWindow();
        ShowDocument(main, document);
        return true;
    };
    services.CommitActiveEditor = [] {
        if (TFMainWindow* main = TFMainWindow::Instance())
            CommitActiveEditor(main->TamApplication->ActiveWindow);
    };
    services.SendMail = &SendMail;
    services.MailFailureReason = &MailFailureReason;
}
