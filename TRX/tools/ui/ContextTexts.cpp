/*
 * Keeps the context texts that string edits share through TVXStringEdit::Kontexty and lets the
 * user edit them. Loading reads kontexty.ini and adds rows from the machine registry. The editor
 * works on its own ini object: leaving the memo stores its lines there, and OK writes the file and
 * then reloads the shared object, so the order of these steps matters. The editor's selected_
 * decides where the memo's text goes, and an empty value blocks storing.
 */
#include "ContextTexts.h"

#include "ProgramFolders.h"
#include "VXButton.h"
#include "VXException.h"
#include "VXListBox.h"
#include "VXMemIniFile.h"
#include "VXMessageBox.h"
#include "VXRegistry.h"
#include "VXStringEdit.h"
#include "VXWinControl.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <string>

namespace {

// The default rows: a context and the machine setting that holds its text. An unset value adds
// no row; no address is built in.
struct DefaultRow {
    const char* context;
    const char* setting;
};
constexpr DefaultRow kDefaults[] = {
    {"BUZ Email", "BUZ Email 1"},
    {"BUZ Email", "BUZ Email 2"},
};
constexpr const char* kProductKey = "Software\\Vexor-Kyv\\TamvaronixZMOR";

} // namespace

// A separator is added only if the folder doesn't already end in a slash or backslash.
TVXString GetKontextyPath() {
    TVXString dir = GetUserDataDir();
    if (dir.IsEmpty() || (dir[dir.Length() - 1] != '/' && dir[dir.Length() - 1] != '\\')) dir += "/";
    return dir + "kontexty.ini";
}

// The old object is deleted first, so pointers to it must not be kept across a load. Without the
// registry key, just the file's rows are available.
void LoadKontexty() {
    delete TVXStringEdit::Kontexty;
    const TVXString path = GetKontextyPath();
    TVXStringEdit::Kontexty = new TVXMemIniFile(path);
    TVXStringEdit::FileNameForContextAdding() = path;
    TVXRegistry reg;
    reg.SetAccess(0x200); // read
    if (!reg.OpenKey(HKEY_LOCAL_MACHINE, kProductKey, false)) return;
    int32_t row = 0;
    for (const DefaultRow& d : kDefaults) {
        // The number is taken before the value is checked, so a row keeps it even if an earlier
        // setting is missing: 2147483647 for the first and 2147483646 for the second. Counting
        // down from the top keeps these rows apart from the editor's, which count up from 0.
        const std::string ident = std::to_string(2147483647 - row++);
        if (!reg.ValueExists(d.setting)) continue;
        TVXString text;
        reg.ReadString(d.setting, text, "");
        if (!text.IsEmpty()) TVXStringEdit::Kontexty->WriteString(d.context, ident.c_str(), text);
    }
}

void FreeKontexty() {
    delete TVXStringEdit::Kontexty;
    TVXStringEdit::Kontexty = nullptr;
}

void ReloadKontexty() {
    FreeKontexty();
    LoadKontexty();
}

// Several default rows may share a context, so each name is listed once; the two rows above give a
// single "BUZ Email".
void GetKontextNames(QStringList& names) {
    names.clear();
    for (const DefaultRow& d : kDefaults)
        if (!names.contains(QString::fromUtf8(d.context))) names.append(QString::fromUtf8(d.context));
}

void TFKontextMemo::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    if (OnExit) OnExit();
}

namespace {

// The QPointer becomes null by itself when the editor is destroyed, so OpenEditorKontextu can't
// reach a deleted window.
QPointer<TFEditorKontextu>& OpenEditor() {
    static QPointer<TFEditorKontextu> editor;
    return editor;
}

} // namespace

TFEditorKontextu::TFEditorKontextu(QWidget* parent)
    : TVXChildForm(parent), ini_(std::make_unique<TVXMemIniFile>(GetKontextyPath())) {
    setObjectName("FEditorKontextu");
    setWindowFlag(Qt::Window, true);
    setWindowTitle(QString::fromUtf8("Editor kontextových nabídek"));
    auto* top = new QVBoxLayout(this);
    auto* boxes = new QHBoxLayout;
    VXGroupBox1 = new QGroupBox(QString::fromUtf8(" Kontexty "), this);
    VXGroupBox1->setObjectName("VXGroupBox1");
    auto* l1 = new QVBoxLayout(VXGroupBox1);
    VXListBox1 = new TVXListBox(VXGroupBox1, this);
    VXListBox1->setObjectName("VXListBox1");
    l1->addWidget(VXListBox1);
    boxes->addWidget(VXGroupBox1, 1);
    VXGroupBox2 = new QGroupBox(QString::fromUtf8(" Texty "), this);
    VXGroupBox2->setObjectName("VXGroupBox2");
    auto* l2 = new QVBoxLayout(VXGroupBox2);
    Memo1 = new TFKontextMemo(VXGroupBox2);
    Memo1->setObjectName("Memo1");
    // The memo stays disabled until a context is selected, and Memo1Exit stores nothing while it
    // is disabled.
    Memo1->setEnabled(false);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->OnExit = [this] { Memo1Exit(); };
    l2->addWidget(Memo1);
    boxes->addWidget(VXGroupBox2, 2);
    top->addLayout(boxes);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    VXButton1 = new TVXButton(this, this);
    VXButton1->setObjectName("VXButton1");
    VXButton1->setText("OK");
    VXButton1->OnClick = [this](TVXButton*) { VXButton1Click(); };
    VXButton2 = new TVXButton(this, this);
    VXButton2->setObjectName("VXButton2");
    VXButton2->setText(QString::fromUtf8("Zrušit"));
    VXButton2->OnClick = [this](TVXButton*) { VXButton2Click(); };
    buttons->addWidget(VXButton1);
    buttons->addWidget(VXButton2);
    top->addLayout(buttons);
    resize(520, 320);
    VXListBox1->OnSelChange = [this](TVXListBox*) {
        if (VXListBox1->GetCurSel() >= 0)
            VXListBox1Select();
        else
            VXListBox1Unselect();
    };
    OnClose = [this](TVXForm*, TCloseAction&) { FormClose(); };
    Loaded();
    QStringList names;
    GetKontextNames(names);
    for (const QString& name : names)
        VXListBox1->AddString(name);
    if (VXListBox1->GetCount() > 0) {
        VXListBox1->SetCurSel(0);
        VXListBox1Select();
    }
}

TFEditorKontextu::~TFEditorKontextu() {
    // The memo outlives this destructor's body as a child widget; clearing the handler keeps a
    // late loss of focus from calling into a partly destroyed editor.
    Memo1->OnExit = nullptr;
}

void TFEditorKontextu::VXListBox1Select() {
    selected_ = VXFromQString(VXListBox1->GetCurSelText());
    QStringList lines;
    for (const TVXString& pair : ini_->ReadSectionValues(selected_.c_str())) {
        const std::string text = pair.c_str() ? pair.c_str() : "";
        // Only the first '=' separates the number from the text, so "0=a=b" shows as "a=b".
        const size_t eq = text.find('=');
        lines.append(VXToQString(TVXString(eq == std::string::npos ? text.c_str() : text.c_str() + eq + 1)));
    }
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    Memo1->setEnabled(true);
}

void TFEditorKontextu::VXListBox1Unselect() {
    // The text must be stored before selected_ is cleared, or Memo1Exit would return at once.
    Memo1Exit();
    selected_ = TVXString();
    Memo1->setEnabled(false);
}

void TFEditorKontextu::Memo1Exit() {
    if (selected_.IsEmpty() || !Memo1->isEnabled()) return;
    // The whole section is rewritten, since otherwise a shorter text would leave old rows with
    // higher numbers behind.
    ini_->EraseSection(selected_.c_str());
    const QStringList lines = Memo1->toPlainText().split(QLatin1Char('\n'));
    // Rows are numbered from 0 in memo order. The text "a", "b" and a final line break splits into
    // "a", "b" and an empty piece and is stored as 0=a and 1=b; empty lines in between keep their
    // number.
    int number = 0;
    for (const QString& line : lines) {
        // A trailing line break leaves no text behind it.
        if (&line == &lines.back() && line.isEmpty()) break;
        ini_->WriteString(selected_.c_str(), std::to_string(number++).c_str(), VXFromQString(line));
    }
}

void TFEditorKontextu::VXButton1Click() {
    // The memo's text counts even when it never lost the focus.
    Memo1Exit();
    try {
        ini_->UpdateFile();
    } catch (const EVXException& e) {
        // A failed write leaves the editor open with its text, and the shared object isn't
        // reloaded.
        VXMessageBox(e.Message(), "Upozornění"_vx, MB_OK | MB_ICONWARNING);
        return;
    }
    ReloadKontexty();
    Close();
}

void TFEditorKontextu::VXButton2Click() {
    // With no selection, a loss of focus while closing stores nothing, and the file is left as it
    // was because UpdateFile isn't called here.
    selected_ = TVXString();
    Close();
}

void TFEditorKontextu::FormClose() {
    selected_ = TVXString();
    // Forgetting the window on closing makes the next call build a new editor that reads the file
    // afresh.
    if (OpenEditor() == this) OpenEditor() = nullptr;
}

// At most one editor is open at a time; a further call brings it to the front, and its parent
// argument then has no effect.
TFEditorKontextu* OpenEditorKontextu(QWidget* parent) {
    if (!OpenEditor()) OpenEditor() = new TFEditorKontextu(parent);
    TFEditorKontextu* editor = OpenEditor();
    editor->show();
    editor->raise();
    editor->activateWindow();
    return editor;
}
