// The main window's tool commands (journal, calculator, calendar, lexicon, price indicators, text
// stack, equipment and profile editors, e-mail, update, about), the options, the help files and
// remote help, and the closing of the window with its questions and kept placement.

#include "MainWindow.h"

#include "About.h"
#include "FCalc.h"
#include "FEditorVybaveni.h"
#include "FOptions.h"
#include "FRTS.h"
#include "FURS.h"
#include "Kalendar.h"
#include "Mail.h"
#include "MainWindowCommands.h"
#include "Options.h"
#include "Profil.h"
#include "ProgramFolders.h"
#include "ToolWindowHooks.h"
#include "UpdateWindows.h"
#include "VXAppStatus.h"
#include "VXDataObject.h"
#include "VXDocument.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXForm.h"
#include "VXIniFile.h"
#include "VXMessageBox.h"
#include "VXRegistry.h"
#include "VXRichText.h"
#include "VXStream.h"
#include "VXToolBar.h"
#include "WindowHelpers.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QUrl>

#include <strings.h>

#include <algorithm>
#include <stdexcept>

namespace {

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

constexpr const char* kProductKey = "Software\\Vexor-Kyv\\TamvaronixZMOR";
// The maker's address, unless the installation names its support address.
constexpr const char* kSupportAddress = "info@vexor-kyv.cz";
constexpr const char* kPdfHelpFailure =
    "Nápovědu nelze zobrazit. Pravděpodobně není \nnainstalován Adobe Reader.";
constexpr const char* kChmHelpFailure =
    "Nápovědu nelze zobrazit. Pravděpodobně není \nnainstalován Internet Explorer 4,0 (nebo vyšší).";

TVXString SupportAddress() {
    TVXRegistry reg;
    reg.SetAccess(0x200);
    TVXString value;
    if (reg.OpenKey(HKEY_LOCAL_MACHINE, kProductKey, false)) {
        reg.ReadString("SupportEMail", value, "");
        reg.CloseKey();
    }
    value.Trim();
    return value.IsEmpty() ? TVXString(kSupportAddress) : value;
}

// A file of the program folder by its name in the help table ('\' separates folders); the folders
// and the name are matched without regard to case. Empty when it is not there.
QString ProgramFile(const char* name) {
    QString dir = QDir(VXToQString(GetExeDir())).absolutePath();
    const QStringList parts = Q(name).split('\\', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        const QDir folder(dir);
        QString found;
        if (folder.exists(parts[i])) {
            found = parts[i];
        } else {
            const QStringList entries =
                folder.entryList(last ? QDir::Files : QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString& e : entries)
                if (e.compare(parts[i], Qt::CaseInsensitive) == 0) {
                    found = e;
                    break;
                }
        }
        if (found.isEmpty()) return {};
        dir = folder.absoluteFilePath(found);
    }
    return QFileInfo(dir).isFile() ? dir : QString();
}

bool OptionBool(int8_t section, const char* item) {
    TVXDataObject* options = GetOptions(section);
    return options && options->GetBool(item);
}

void HelpFailure(const char* text) {
    VXMessageBox(Utf8ToVX(text), "Chyba"_vx, MB_OK | MB_ICONSTOP);
}

bool IsPdf(const char* name) {
    return QString::fromUtf8(name).endsWith(".pdf", Qt::CaseInsensitive);
}

// Only the program folder's own files open, by absolute path.
void OpenHelpFile(const char* name) {
    const QString path = ProgramFile(name);
    if (path.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        HelpFailure(IsPdf(name) ? kPdfHelpFailure : kChmHelpFailure);
}

void RemoteHelp() {
    const QString path = ProgramFile("QuickHelp");
    if (path.isEmpty() || !QFileInfo(path).isExecutable() ||
        !QProcess::startDetached(path, {}, QFileInfo(path).absolutePath()))
        HelpFailure("Vzdálenou pomoc nelze spustit. Pravděpodobně není \nprogram správně nainstalován.");
}

void MailClick(TFMainWindow& main) {
    TVXDocument* doc = main.TamApplication ? main.TamApplication->ActiveDocument : nullptr;
    TVXString attachment;
    bool reopen = false;
    if (doc && doc->LockStream) {
        doc->CloseStream();
        attachment = doc->FileName;
        reopen = true;
    }
    int32_t result = -1;
    try {
        result = SendMail(SupportAddress(), ""_vx, "Program Tamvaronix"_vx, attachment, ""_vx);
    } catch (...) {
        if (reopen) doc->OpenStream();
        throw;
    }
    if (reopen) doc->OpenStream();
    if (result != 0)
        VXMessageBox("Odeslání e-mailu se nezdařilo. Došlo k chybě při spouštění standardního poštovního "
                     "klienta."_vx,
                     "Chyba"_vx, MB_OK | MB_ICONINFORMATION);
}

void UpdateClick(TFMainWindow& main) {
    StartUpdateCheck(main.MdiArea);
}

} // namespace

void TFMainWindow::CreateToolCommands() {
    TFMainWindow& main = *this;
    const auto bind = [&](QAction* action, std::function<void()> command) {
        BindMainCommand(main, action, std::move(command));
    };
    const auto nothing = [] {};

    // Nástroje, in the order of the menu; items made elsewhere keep their place in it.
    QMenu* tools = FindMainMenu(main, "BNastroje");
    DUrs->setText(Q("Databáze dat THU ÚRS Praha"));
    DRts->setText(Q("Databáze dat THU RTS Brno"));
    Kontrolapravopisu1->setShortcut(QKeySequence(Qt::Key_F7));
    QAction* denik = MainCommand(tools, "MZnaleckyDenik", "Znalecký deník");
    QAction* calc = MainCommand(tools, "MKalkulacka", "Kalkulačka");
    QAction* calendar = MainCommand(tools, "MKalendar", "Kalendář");
    QAction* lexikon = MainCommand(tools, "MLexikon", "Lexikon měst a obcí ČR");
    QAction* zasobnik = MainCommand(tools, "MEditorZasobniku", "Editor zásobníku textů");
    QAction* vybaveni = MainCommand(tools, "MEditorVybaveni", "Editor vybavení");
    QAction* profily = MainCommand(tools, "MEditorProfilu", "Editor profilů", {}, false);
    QAction* kontexty = MainCommand(tools, "MEditorKontextu", "Editor kontextových nabídek", {}, false);
    QAction* iprijemna = MainCommand(tools, "MIPrijemnaNastroje", "iPrijemna", {}, false);
    QAction* mail = MainCommand(tools, "MEmail", "Elektronická pošta");
    QAction* remote = MainCommand(tools, "MVzdalenaPomoc", "Vzdálená pomoc");
    QAction* update = MainCommand(tools, "MAktualizace", "Aktualizace programu", {}, false);
    QAction* sim = MainCommand(tools, "MDatabazeSIM", "Databáze pozemků SIM", {}, false);
    QAction* pm = MainCommand(tools, "MDatabazePM", "Databázem pozemků PM", {}, false);
    QAction* error = MainCommand(tools, "MError", "Error", {}, false);
    QAction* textEditor = FindMainAction(main, "MTextovyEditor");
    QAction* photoEditor = FindMainAction(main, "FotoEditor1");
    std::vector<QAction*> order = {Kontrolapravopisu1,
                                   nullptr,
                                   denik,
                                   textEditor,
                                   photoEditor,
                                   calc,
                                   calendar,
                                   lexikon,
                                   zasobnik,
                                   vybaveni,
                                   profily,
                                   kontexty,
                                   iprijemna,
                                   nullptr,
                                   mail,
                                   remote,
                                   update,
                                   nullptr,
                                   DUrs,
                                   DRts,
                                   DPorovnavaci,
                                   sim,
                                   pm,
                                   error};
    for (QAction* a : tools->actions())
        if (a->isSeparator()) delete a;
    for (QAction* a : order)
        if (a) tools->removeAction(a);
    for (QAction* a : order) {
        if (a)
            tools->addAction(a);
        else
            tools->addSeparator();
    }
    BindHiddenShortcut(main, profily, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));

    // Tool buttons of the commands (hidden ones keep their item).
    TVXToolBar* bar = VXToolBar1;
    bar->addSeparator();
    QAction* bDenik = MainCommand(bar, "BZnaleckyDenik", "Znalecký deník");
    QAction* bCalc = MainCommand(bar, "BKalkulacka", "Kalkulačka");
    QAction* bCalendar = MainCommand(bar, "BKalendar", "Kalendář");
    QAction* bLexikon = MainCommand(bar, "BLexikon", "Lexikon měst a obcí");
    QAction* bZasobnik = MainCommand(bar, "BZasobnik", "Zásobník textů");
    QAction* bVybaveni = MainCommand(bar, "BEditorVybaveni", "Editor vybavení");
    QAction* bProfily = MainCommand(bar, "BEditorProfilu", "Editor profilů", {}, false);
    QAction* bMail = MainCommand(bar, "BEmail", "Poslat e-mail");
    QAction* bUpdate = MainCommand(bar, "BAktualizace", "Aktualizovat program", {}, false);
    QAction* bHelp = MainCommand(bar, "BNapoveda", "Nápověda");
    QAction* bDecree = MainCommand(bar, "BTextVyhlasky", "Text vyhlášky", {}, false);

    for (QAction* a : {denik, bDenik})
        bind(a, [] {
            if (ToolWindowHooks().OpenZnaleckyDenik) ToolWindowHooks().OpenZnaleckyDenik();
        });
    for (QAction* a : {calc, bCalc})
        bind(a, [this] { OpenCalculator(CurrentControl); });
    for (QAction* a : {calendar, bCalendar})
        bind(a, [this] { ShowKalendar(CurrentControl); });
    // The lexicon browser's "Seznam k datu": the same calendar, without a field to fill.
    ToolWindowHooks().ShowCalendar = [] { return ShowKalendar(nullptr); };
    for (QAction* a : {lexikon, bLexikon})
        bind(a, [] {
            if (ToolWindowHooks().OpenLexikon) ToolWindowHooks().OpenLexikon();
        });
    for (QAction* a : {zasobnik, bZasobnik})
        bind(a, [] {
            if (ToolWindowHooks().OpenZasobnikEdit) ToolWindowHooks().OpenZasobnikEdit();
        });
    for (QAction* a : {vybaveni, bVybaveni})
        // The window takes the command's own glyph as its icon.
        bind(a, [this, bVybaveni] { OpenEditorVybaveni(this, bVybaveni->icon()); });
    for (QAction* a : {profily, bProfily})
        bind(a, [this] { OpenProfilManager(VXReporter1.get(), MdiArea); });
    bind(kontexty, [] {
        if (ToolWindowHooks().OpenEditorKontextu) ToolWindowHooks().OpenEditorKontextu();
    });
    for (QAction* a : {iprijemna, sim, pm, Kontrolapravopisu1})
        bind(a, nothing);
    for (QAction* a : {mail, bMail})
        bind(a, [&main] { MailClick(main); });
    bind(remote, [] { RemoteHelp(); });
    for (QAction* a : {update, bUpdate})
        bind(a, [&main] { UpdateClick(main); });
    bind(DUrs, [this] { ShowUrsDatabase(this); });
    bind(DRts, [this] { ShowRtsDatabase(this); });
    // The test of the unexpected-exception report: the only command whose exception goes out.
    QObject::connect(error, &QAction::triggered, this, [] {
        throw std::runtime_error("Testovací vyjímka pro testování funkce knihovny EurekaLog!");
    });
    BindHiddenShortcut(main, error, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));

    // Volby.
    QMenu* options = menuBar()->addMenu(Q("V&olby"));
    options->setObjectName("BVolby");
    bind(MainCommand(options, "MNastaveni", "Nastavení"), [] { ShowOptionsDialog(); });
    bind(MainCommand(options, "MNastaveniDeniku", "Nastavení znaleckého deníku", {}, false), nothing);
    QAction* unbind = MainCommand(options, "MRozvazatMetody", "Rozvázat metody", {}, false);
    unbind->setCheckable(true);

    // Nápověda.
    QMenu* help = menuBar()->addMenu(Q("&Nápověda"));
    help->setObjectName("BNapoveda");
    QAction* manual = MainCommand(help, "MNapoveda", "Nápověda pro Tamvaronix", QKeySequence(Qt::Key_F1));
    for (QAction* a : {manual, bHelp})
        bind(a, [] { OpenHelpFile("Manuál Tamvaronix BUZ.pdf"); });
    bind(MainCommand(help, "MMetodikaI", "Metodika Marvely díl I ...", {}, false),
         [] { OpenHelpFile("Nápověda\\BUZ_Metodika_ocenovani_dil_I.pdf"); });
    bind(MainCommand(help, "MMetodikaII", "Metodika Marvely díl II ...", {}, false),
         [] { OpenHelpFile("Nápověda\\BUZ_Metodika_ocenovani_dil_II.pdf"); });
    bind(MainCommand(help, "MMetodikaPudy", "Metodika ocenění zemědělské půdy ...", {}, false),
         [] { OpenHelpFile("Nápověda\\zs.chm"); });
    bind(bDecree, [] { OpenHelpFile("Nápověda\\vyhlaska.chm"); });
    help->addSeparator();
    bind(MainCommand(help, "MOAplikaci", "O aplikaci TAMVaronix ..."), [this] { ShowAboutBox(this); });
}

void TFMainWindow::FormCloseQuery(bool& canClose) {
    canClose = true;
    TVXAppStatus& app = *TamApplication;
    // What is typed belongs in the record before anything is asked or written.
    CommitActiveEditor(app.ActiveWindow);
    if (OptionBool(OPT_PROGRAM, "Auto save") && !app.DocWindows.empty()) {
        const int answer = VXMessageBox(
            "Chcete opravdu zavřít aplikaci TAMVaronix a s ní všechny rozpracované odhady?\r\n\r\n"
            "Data všech odhadů budou automaticky uložena.\r\n"_vx,
            "Upozornění"_vx, MB_YESNO | MB_ICONQUESTION);
        if (answer == IDNO) {
            canClose = false;
            return;
        }
    }
    while (!app.DocWindows.empty()) {
        // The active window when it is a document window, else the first of the list.
        TVXForm* window = app.DocWindows.front().Window;
        for (const TVXDocWindow& w : app.DocWindows)
            if (w.Window && w.Window == app.ActiveWindow) window = w.Window;
        if (!window) break;
        if (!window->CloseQuery()) {
            canClose = false;
            return;
        }
        const size_t before = app.DocWindows.size();
        window->CloseNow();
        QCoreApplication::processEvents();
        // A window that stays registered must not keep the program asking forever.
        if (app.DocWindows.size() >= before) break;
    }
}

void TFMainWindow::FormClose() {
    DetachEditor(CurrentEditor);
    if (TamApplication) CommitActiveEditor(TamApplication->ActiveWindow);

    // The placement; the other sections of the file stay as they are.
    try {
        const TVXString path = GetDialogsIniPath();
        const TVXIniFile old(path);
        const QRect r = isMaximized() ? normalGeometry() : geometry();
        const auto number = [](int value) {
            TVXString text;
            text.PrintF("%d", value);
            return text;
        };
        const std::vector<std::pair<const char*, TVXString>> placement = {
            {"Left", number(r.x())},
            {"Top", number(r.y())},
            {"Width", number(r.width())},
            {"Height", number(r.height())},
            {"Maximized", isMaximized() ? "1" : "0"}};
        TMemoryStream bytes;
        TVXIniWriter writer(bytes);
        bool written = false;
        const auto writePlacement = [&](std::vector<std::pair<TVXString, TVXString>> values) {
            for (const auto& [key, value] : placement) {
                auto same = std::find_if(values.begin(), values.end(), [&, key = key](const auto& v) {
                    return ::strcasecmp(v.first.c_str(), key) == 0;
                });
                if (same != values.end())
                    same->second = value;
                else
                    values.emplace_back(key, value);
            }
            for (const auto& [key, value] : values)
                writer.Value(key, value);
            written = true;
        };
        for (size_t i = 0; i < old.SectionCount(); ++i) {
            const TVXString name = old.SectionName(i);
            writer.Section(name);
            if (!written && ::strcasecmp(name.c_str(), "MainForm") == 0)
                writePlacement(old.SectionValues(i));
            else
                for (const auto& [key, value] : old.SectionValues(i))
                    writer.Value(key, value);
        }
        if (!written) {
            writer.Section("MainForm");
            writePlacement({});
        }
        bytes.SaveToFile(path);
    } catch (const std::exception&) {
        // A placement that cannot be kept only costs the next start its old window place.
    }

    // Every document window still registered goes without asking.
    TVXAppStatus& app = *TamApplication;
    while (!app.DocWindows.empty()) {
        TVXForm* window = app.DocWindows.front().Window;
        const size_t before = app.DocWindows.size();
        if (window) window->CloseNow();
        if (app.DocWindows.size() >= before) break;
    }
}
