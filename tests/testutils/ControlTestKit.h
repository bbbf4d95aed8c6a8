/*
 * Supplies widget tests with a record, an edit that reads and writes one of its items, and a
 * fixture that prepares and clears the surroundings. SetData checks a text, writes it to the
 * record when it differs and reads it back through GetData, which also asks for an undo entry;
 * ApplyUndoState puts a saved text back. The edit and the fixture share Globals, whose settings
 * are reset before and after each test so that none leak into the next one.
 */
#pragma once
// What the widget tests of the controls share: a record class with the items the controls bind,
// an edit bound to a String item (the edit base binds nothing itself), and a fixture with the
// library's settings, the application status and the message boxes answered without blocking.

#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClass.h"
#include "VXDataClassObject.h"
#include "VXEdit.h"
#include "VXFocusWalk.h"
#include "VXForm.h"
#include "VXMessageBox.h"
#include "VXUndoStack.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kit {

inline TVXDataClass* NestedClass() {
    // The class is given a pointer to these rows, so they are static like the class itself; the
    // row with the null name ends the table.
    static DataItem rows[] = {
        {"Nazev", dtString, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_KIT_NESTED", 0, rows);
    return &dc;
}

// Runs for a new record of RecordClass, so that the nested Nemovitost is there before a control
// reaches for an item inside it.
inline void InitRecord(TVXDataObject* record) {
    record->CreateDataObject("Nemovitost");
}

inline TVXDataClass* RecordClass() {
    static DataItem rows[] = {
        {"A1", dtString, 0, 0, 0, 1, nullptr},
        {"A2", dtString, 0, 0, 0, 1, nullptr},
        {"B1", dtString, 0, 0, 0, 1, nullptr},
        {"B2", dtString, 0, 0, 0, 1, nullptr},
        {"C1", dtString, 0, 0, 0, 1, nullptr},
        {"C2", dtString, 0, 0, 0, 1, nullptr},
        {"Cena", dtDouble, 0, 0, 0, 1, nullptr},
        {"Slovo", dtWord, 0, 0, 0, 1, nullptr},
        {"Bajt", dtByte, 0, 0, 0, 1, nullptr},
        {"Dvojslovo", dtDword, 0, 0, 0, 1, nullptr},
        {"Ano", dtBool, 0, 0, 0, 1, nullptr},
        {"Nemovitost", dtDataObject, NestedClass(), 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_KIT_RECORD", 0, rows, 0, &InitRecord);
    return &dc;
}

class TextState : public TVXUndoState {
public:
    explicit TextState(QString t) : text(std::move(t)) {}
    QString text;
};

// Binds one String item: reads it, writes a changed text, refuses what Validate refuses with the
// library's warning box, and records and replays undo entries.
class TTestEdit : public TVXMainEdit {
public:
    explicit TTestEdit(QWidget* parent, const char* reference = nullptr, TVXComponent* owner = nullptr)
        : TVXMainEdit(parent, owner) {
        // Without a reference the edit stays unbound, and GetData and SetData leave the record
        // alone. The object name lets a test find the edit by its item.
        if (reference) {
            Reference = QString::fromLatin1(reference);
            setObjectName(Reference);
        }
    }

    void GetData() override {
        // Asked for before setText, while the edit still shows the old text that SaveUndoState
        // would record.
        CreateUndo(uikChange);
        TVXDataObject* data = DataObject();
        if (Reference.isEmpty() || !data) return;
        setText(VXToQString(data->GetString(VXFromQString(Reference).c_str())));
    }

    // A null value stands for the text in the edit. Unbound edits report success; false comes back
    // only when Validate refuses. With "abc" in the record, setting "abc" and then "abd" gives
    // SetDataCalls 2 and Writes 1.
    bool SetData(void* value, eSetOperation operation) override {
        TVXDataObject* data = DataObject();
        if (Reference.isEmpty() || !data) return true;
        ++SetDataCalls;
        const QString typed = value ? QString::fromUtf8(static_cast<const char*>(value)) : text();
        QString message;
        // Only a normal set is validated and announced through OnDataChanged; other operations
        // write without either. A refusal leaves the record and the typed text as they were.
        if (operation == soNormalSet && Validate && !Validate(typed, message)) {
            VXMessageBox(VXFromQString(message), "Upozornění"_vx, MB_OK | MB_ICONWARNING);
            return false;
        }
        const TVXString path = VXFromQString(Reference);
        if (VXToQString(data->GetString(path.c_str())) != typed) {
            data->SetString(path.c_str(), VXFromQString(typed));
            ++Writes;
            if (operation == soNormalSet && Globals && Globals->OnDataChanged) Globals->OnDataChanged(this);
        }
        GetData();
        return true;
    }

    void SetEdited() override {
        TVXMainEdit::SetEdited();
        CreateUndo(uikGroupStart);
    }
    void SetInactive() override {
        TVXMainEdit::SetInactive();
        CreateUndo(uikGroupEnd);
    }

    std::function<bool(const QString& text, QString& message)> Validate;
    int SetDataCalls = 0;
    int Writes = 0;

protected:
    TVXUndoState* SaveUndoState() override { return new TextState(text()); }
    // The cast relies on the state coming from SaveUndoState of this class. A step changes only
    // the text shown, while the other kinds write the record and reload from it.
    void ApplyUndoState(TVXUndoItem* entry) override {
        const QString saved = static_cast<TextState*>(entry->State)->text;
        if (entry->Kind == uikStep) {
            setText(saved);
            return;
        }
        if (TVXDataObject* data = DataObject())
            data->SetString(VXFromQString(Reference).c_str(), VXFromQString(saved));
        TVXUndoStack* stack = Globals->UndoStack;
        const bool open = stack->GroupOpen;
        // GetData calls CreateUndo itself, so GroupOpen is held true during this reload and then
        // given back its former value.
        stack->GroupOpen = true;
        GetData();
        stack->GroupOpen = open;
    }
};

// A dialog form of the tests, shown modeless.
class TTestForm : public TVXDialogForm {
public:
    TTestForm() { resize(400, 300); }
};

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitVXControls();
        Globals->SetDefaults();
        status = std::make_unique<TVXAppStatus>();
        boxes = std::make_unique<testutils::MessageBoxRecorder>(IDOK);
        record = std::make_unique<TVXDataClassObject>(RecordClass());
    }
    void TearDown() override {
        boxes.reset();
        QApplication::processEvents();
        // Deletions requested by deleteLater outside a running event loop are not carried out by
        // processEvents, so they are sent explicitly, while the application status still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        status.reset();
        Globals->SetDefaults();
    }

    // Shows the window and makes it the active one, so that focus changes happen.
    static void Activate(QWidget* window) {
        window->show();
        QApplication::setActiveWindow(window);
        // A failed assertion leaves only this helper; the calling test goes on unless it checks
        // for the failure itself.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    static QWidget* Focused() { return QApplication::focusWidget(); }
    // A key pressed in the focused widget; posted events (Enter's Tab) run afterwards.
    static void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), mods);
        QCoreApplication::processEvents();
    }
    static void Type(const char* text) {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text));
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TVXAppStatus> status;
    std::unique_ptr<testutils::MessageBoxRecorder> boxes;
    std::unique_ptr<TVXDataClassObject> record;
};

} // namespace kit
