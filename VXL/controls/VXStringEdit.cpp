/*
 * A single-line edit bound to a text item of a data object, with a context menu of reusable
 * phrases. GetData loads the item into the edit; SetData trims, validates, stores and announces a
 * changed text, then reloads it. The phrases come from the section ContextName of Kontexty, an ini
 * store shared by all these edits. contextMenuEvent builds the menu with a code in each action,
 * and PopupMenuItemOnClick decodes it into a text command, a sheet command or a phrase.
 * AddToContext extends the section, in the file first when a path is set.
 */
#include "VXStringEdit.h"

#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXException.h"
#include "VXMemIniFile.h"
#include "VXSheetLink.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>

#include <memory>
#include <set>
#include <string>

TVXMemIniFile* TVXStringEdit::Kontexty = nullptr;

// The returned reference is writable and shared by all edits. While the path is empty,
// AddToContext stores phrases in memory alone.
TVXString& TVXStringEdit::FileNameForContextAdding() {
    static TVXString path;
    return path;
}

namespace {

// Strips spaces at both ends but no tabs or other white space. A text of spaces alone becomes
// empty, because b runs up to e.
TVXString Trimmed(const TVXString& text) {
    const char* s = text.c_str();
    uint32_t b = 0, e = text.Length();
    while (b < e && s[b] == ' ')
        ++b;
    while (e > b && s[e - 1] == ' ')
        --e;
    return TVXString(std::string(s + b, e - b));
}

// The text after the first "=" of a line ident=text.
QString LineText(const TVXString& line) {
    const std::string s = line.c_str();
    // The first "=" splits the line, so "2=a=b" gives "a=b"; a line without one gives an empty
    // text.
    const size_t eq = s.find('=');
    return VXToQString(TVXString(eq == std::string::npos ? std::string() : s.substr(eq + 1)));
}

} // namespace

TVXStringEdit::TVXStringEdit(QWidget* parent, TVXComponent* owner) : TVXValueEdit(parent, owner) {
    Tag = TAG_VX_STRINGEDIT;
}

TVXStringEdit::~TVXStringEdit() {
    delete popup_.data();
}

QMenu* TVXStringEdit::PopupMenu() const {
    return popup_;
}

void TVXStringEdit::CreateWnd() {
    TVXValueEdit::CreateWnd();
    Tag = TAG_VX_STRINGEDIT;
}

void TVXStringEdit::GetData() {
    RecordReload();
    if (TVXDataObject* data = BoundData()) setText(VXToQString(data->GetString(Path().c_str())));
}

// A null value means the text now in the edit; otherwise value must point to a zero-terminated
// string. False is returned just when a validator refuses, so an unbound edit reports success.
// OnValidateEx takes precedence, and OnValidate is then not called.
bool TVXStringEdit::SetData(void* value, eSetOperation) {
    TVXDataObject* data = BoundData();
    if (!data) return true;
    TVXString working = value ? TVXString(static_cast<const char*>(value)) : VXFromQString(text());
    if (Trim) working = Trimmed(working);
    bool valid = true;
    TVXString message;
    if (OnValidateEx)
        OnValidateEx(this, working, valid, message);
    else if (OnValidate)
        OnValidate(this, working.c_str(), valid, message);
    if (!valid) {
        // A refused text stays in the edit and the bound item keeps its old value.
        VXWarning(message);
        return false;
    }
    const TVXString path = Path();
    // Any difference counts, so that clearing a text stores the empty text.
    if (data->GetString(path.c_str()) != working) {
        data->SetString(path.c_str(), working);
        // The change events depend on the control's function, while the sheet is told of every
        // stored difference.
        if (ControlFunction == cfNormal) {
            if (OnChangeData) OnChangeData(this, working.c_str(), false);
            if (Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
        }
        if (IVXSheet* sheet = SheetLink()) sheet->DataChanged();
    }
    // Reloads even when nothing was stored: with Trim on, " a " over a stored "a" is no
    // difference, yet the edit must show "a" again.
    GetData();
    return true;
}

// Writes the saved text straight to the item, past trimming, validation and the change events,
// then shows it.
void TVXStringEdit::ReplayValue(const QString& saved) {
    if (TVXDataObject* data = BoundData()) data->SetString(Path().c_str(), VXFromQString(saved));
    GetData();
}

void TVXStringEdit::ChangeData(bool onLoad) {
    if (OnChangeData) OnChangeData(this, VXFromQString(text()).c_str(), onLoad);
    // Loading a value is not a change by the user's hand, so the global event is held back while
    // OnChangeData still learns of it through onLoad.
    if (!onLoad && Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
}

void TVXStringEdit::CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) {
    TVXValueEdit::CopyFromPattern(pattern, n, flag);
    if (auto* p = dynamic_cast<TVXStringEdit*>(pattern)) OnChangeData = p->OnChangeData;
}

// Without a selection both ends are the cursor position. Either pointer may be null.
void TVXStringEdit::GetSelStartEnd(uint32_t* start, uint32_t* end) const {
    const uint32_t s = static_cast<uint32_t>(hasSelectedText() ? selectionStart() : cursorPosition());
    if (start) *start = s;
    if (end) *end = hasSelectedText() ? s + static_cast<uint32_t>(selectionLength()) : s;
}

void TVXStringEdit::SetSelStartEnd(uint32_t start, uint32_t end) {
    // Qt takes a length, not an end: 2 and 5 select three characters from 2. An end before the
    // start gives a negative length, which selects backwards.
    setSelection(static_cast<int>(start), static_cast<int>(end) - static_cast<int>(start));
}

void TVXStringEdit::SetCursorPos(uint32_t pos) {
    setCursorPosition(static_cast<int>(pos));
}

void TVXStringEdit::contextMenuEvent(QContextMenuEvent* e) {
    // Without a phrase section for this edit the standard Qt menu is shown, and the sheet commands
    // are not offered either.
    if (ContextName.IsEmpty() || !Kontexty || !Kontexty->SectionExists(ContextName.c_str())) {
        QLineEdit::contextMenuEvent(e);
        return;
    }
    // A menu closed without choosing a command is still there, since the click handler is what
    // discards it otherwise.
    delete popup_.data();
    popup_ = new QMenu(this);
    QMenu* menu = popup_;
    auto add = [this](QMenu* m, const char* caption, int32_t code, bool enabled) {
        QAction* a = m->addAction(QString::fromUtf8(caption));
        a->setData(code);
        a->setEnabled(enabled);
        QObject::connect(a, &QAction::triggered, this, [this, a] { PopupMenuItemOnClick(a); });
    };
    const bool selection = hasSelectedText();
    const bool content = !Trimmed(VXFromQString(text())).IsEmpty();
    add(menu, "Zpět", CMD_UNDO, isUndoAvailable());
    menu->addSeparator();
    add(menu, "Vyjmout", CMD_CUT, selection);
    add(menu, "Kopírovat", CMD_COPY, selection);
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    add(menu, "Vložit", CMD_PASTE, clip && clip->hasText());
    add(menu, "Odstranit", CMD_CLEAR, selection);
    menu->addSeparator();
    add(menu, "Vybrat vše", CMD_SELECTALL, content);
    menu->addSeparator();
    if (IVXSheet* sheet = SheetLink()) {
        const int32_t line = sheet->LastActiveLine(), count = sheet->GetLineCnt();
        const bool extra = sheet->ShowExtraLine();
        const bool notExtra = !extra || line != count - 1;
        add(menu, "Posunout řádek nahoru", CMD_LINEUP, line != 0);
        add(menu, "Posunout řádek dolů", CMD_LINEDOWN, line != (extra ? count - 2 : count - 1));
        menu->addSeparator();
        add(menu, "Vyjmout objekt", CMD_OBJCUT, notExtra);
        add(menu, "Kopírovat objekt", CMD_OBJCOPY, notExtra);
        add(menu, "Vložit objekt", CMD_OBJPASTE, clip && clip->hasFormat("application/x-vexordobject"));
        add(menu, "Odstranit objekt", CMD_OBJCLEAR, notExtra);
        menu->addSeparator();
    }
    add(menu, ("Přidat do \"" + VXToQString(ContextName) + "\"").toUtf8().constData(), CMD_ADDCONTEXT,
        content);
    const std::vector<TVXString> lines = Kontexty->ReadSectionValues(ContextName.c_str());
    QMenu* target = menu;
    // Up to three phrases stand directly in the menu; from four on they go into a submenu.
    if (lines.size() > 3) target = menu->addMenu(VXToQString(ContextName));
    for (size_t i = 0; i < lines.size(); ++i) {
        QAction* a = target->addAction(LineText(lines[i]));
        // The phrase's index shares the data slot with the command codes, and the click handler
        // tests the commands first, so an index must not equal one of the CMD_ codes.
        a->setData(static_cast<int32_t>(i));
        QObject::connect(a, &QAction::triggered, this, [this, a] { PopupMenuItemOnClick(a); });
    }
    // popup returns at once, so the menu has to outlive this method and is kept in popup_.
    menu->popup(e->globalPos());
    e->accept();
}

void TVXStringEdit::PopupMenuItemOnClick(QAction* sender) {
    const int32_t code = sender->data().toInt();
    // The text commands run after the menu has closed.
    auto post = [this](void (TVXStringEdit::*command)()) {
        // With this as the context object, Qt drops the queued call if the edit is destroyed
        // before it runs.
        QMetaObject::invokeMethod(
            this, [this, command] { (this->*command)(); }, Qt::QueuedConnection);
    };
    switch (code) {
    case CMD_UNDO:
        post(&QLineEdit::undo);
        break;
    case CMD_CUT:
        post(&TVXStringEdit::WMCut);
        break;
    case CMD_COPY:
        post(&TVXStringEdit::WMCopy);
        break;
    case CMD_PASTE:
        post(&TVXStringEdit::WMPaste);
        break;
    case CMD_CLEAR:
        post(&QLineEdit::del);
        break;
    case CMD_SELECTALL:
        SelectAll();
        break;
    case CMD_LINEUP:
        OnCtrlUp();
        break;
    case CMD_LINEDOWN:
        OnCtrlDown();
        break;
    case CMD_OBJCUT:
        OnObjCut();
        break;
    case CMD_OBJCOPY:
        OnObjCopy();
        break;
    case CMD_OBJPASTE:
        OnObjPaste();
        break;
    case CMD_OBJCLEAR:
        OnObjClear();
        break;
    case CMD_ADDCONTEXT:
        AddToContext();
        break;
    default:
        if (Kontexty && code >= 0) {
            // The section is read again rather than remembered from the menu's building, so the
            // index is checked against its present size.
            const std::vector<TVXString> lines = Kontexty->ReadSectionValues(ContextName.c_str());
            if (static_cast<size_t>(code) < lines.size()) {
                // The chosen text makes the edit edited, so that leaving it writes the text.
                SetFocus();
                if (MStatus != stEdited) SetEdited();
                setText(LineText(lines[static_cast<size_t>(code)]));
            }
        }
        break;
    }
    // The clicked action belongs to this menu and is still emitting its signal, so the deletion
    // must wait for the event loop.
    if (popup_) popup_->deleteLater();
}

// Stores the trimmed text under a free number as its identifier. The search starts at the count of
// the file's entries, or at 0 without a file, and skips numbers taken in the file or in Kontexty:
// 0, 1 and 3 in the file start it at 3 and yield 4. Equal phrases are not detected, so adding one
// twice makes two entries.
void TVXStringEdit::AddToContext() {
    if (!Kontexty) return;
    const TVXString phrase = Trimmed(VXFromQString(text()));
    const TVXString& path = FileNameForContextAdding();
    const char* section = ContextName.c_str();
    std::unique_ptr<TVXMemIniFile> file;
    std::set<std::string> taken;
    uint32_t n = 0;
    if (!path.IsEmpty()) {
        file = std::make_unique<TVXMemIniFile>(path);
        const std::vector<TVXString> idents = file->ReadSection(section);
        n = static_cast<uint32_t>(idents.size());
        for (const TVXString& id : idents)
            taken.insert(id.c_str());
    }
    for (const TVXString& id : Kontexty->ReadSection(section))
        taken.insert(id.c_str());
    // A removed middle line leaves n taken; a stored phrase is never overwritten.
    while (taken.count(std::to_string(n)))
        ++n;
    const std::string ident = std::to_string(n);
    if (file) {
        file->WriteString(section, ident.c_str(), phrase);
        try {
            file->UpdateFile();
        } catch (const EVXException& e) {
            VXWarning(e.Message());
            // Leaving here keeps the phrase out of Kontexty when the file could not be written, so
            // the menu doesn't offer a phrase that was not saved.
            return;
        }
    }
    Kontexty->WriteString(section, ident.c_str(), phrase);
}
