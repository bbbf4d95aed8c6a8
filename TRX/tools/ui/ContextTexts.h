#pragma once
// The store of context texts that the text edits offer in their context menus: "kontexty.ini" of
// the user-data folder, held in memory from start-up to shutdown, with the default rows added.

#include "VXString.h"

// The user-data folder (a separator added when it lacks one) + "kontexty.ini".
TVXString GetKontextyPath();
// Makes the store from the file (a missing file gives an empty store), sets the edits' store and
// file path, then adds the default rows under the idents 2147483647, 2147483646, ...
void LoadKontexty();
// Frees the store without writing it.
void FreeKontexty();
void ReloadKontexty();

#include "VXForm.h"

#include <QPlainTextEdit>
#include <QStringList>

#include <memory>

class QGroupBox;
class TVXButton;
class TVXListBox;
class TVXMemIniFile;

// Every context name of the default rows once, in row order.
void GetKontextNames(QStringList& names);

// A multi-line edit that tells when it loses the focus.
class TFKontextMemo : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    std::function<void()> OnExit;

protected:
    void focusOutEvent(QFocusEvent* e) override;
};

// "Editor kontextových nabídek": the texts of the built-in contexts as the file holds them, one a
// line; "OK" writes the file and reloads the store, "Zrušit" leaves both as they were.
class TFEditorKontextu : public TVXChildForm {
public:
    explicit TFEditorKontextu(QWidget* parent = nullptr);
    ~TFEditorKontextu() override;

    void VXListBox1Select();
    void VXListBox1Unselect();
    void Memo1Exit();
    void VXButton1Click();
    void VXButton2Click();
    void FormClose();

    QGroupBox* VXGroupBox1 = nullptr;
    TVXListBox* VXListBox1 = nullptr;
    QGroupBox* VXGroupBox2 = nullptr;
    TFKontextMemo* Memo1 = nullptr;
    TVXButton* VXButton1 = nullptr;
    TVXButton* VXButton2 = nullptr;

private:
    std::unique_ptr<TVXMemIniFile> ini_;
    TVXString selected_;
};

// The main window's command: the one editor, made on first use and shown modeless.
TFEditorKontextu* OpenEditorKontextu(QWidget* parent);
