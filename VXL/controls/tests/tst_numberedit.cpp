// The number and integer edits: display texts, the commit rules with their refusals, typing and
// focus, undo and redo through a real stack.

#include "ControlTestKit.h"
#include "SheetStandIn.h"
#include "VXDoubleEdit.h"
#include "VXIntEdit.h"

#include <QLocale>

#include <cmath>

using namespace kit;

namespace {

// Drives a floating-point and an integer edit through display, commit, typing and undo, with
// expected texts in Czech form: a decimal comma and nb, the no-break space, between groups of
// three digits. The fixture binds the first edit to a record item, while each test chooses the
// item for the second. Most rule tests put a text in and commit it directly, then compare the
// record, the new text and the message box. The later tests press real keys, so that focus and the
// undo stack take part, and finish with the notifications.
const QString nb(QChar(0xA0));

TVXDataClass* NumberClass() {
    // One item for each integer type, plus the double. The tables are static because the record is
    // built on the returned pointer.
    static DataItem rows[] = {
        {"Vymera", dtDouble, 0, 0, 0, 1, nullptr}, {"Bajt", dtByte, 0, 0, 0, 1, nullptr},
        {"Slovo", dtWord, 0, 0, 0, 1, nullptr},    {"Dvojslovo", dtDword, 0, 0, 0, 1, nullptr},
        {"I8", dtInt8, 0, 0, 0, 1, nullptr},       {"I16", dtInt16, 0, 0, 0, 1, nullptr},
        {"I32", dtInt32, 0, 0, 0, 1, nullptr},     {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_KIT_NUMBERS", 0, rows);
    return &dc;
}

class NumberEditTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // Must match the texts expected below, which use the decimal comma. TearDown resets it so
        // that later tests don't inherit it.
        testutils::UseCzechLocale();
        data = std::make_unique<TVXDataClassObject>(NumberClass());
        data->SetDouble("Vymera", 1.5);
        // Has to come before the form is constructed, since it sets the data for the next form
        // made.
        SetNextFormData(data.get(), nullptr);
        form = new TTestForm();
        d = new TVXDoubleEdit(form);
        d->Reference = "Vymera";
        d->setObjectName("Vymera");
        d->DecimalPlaces = 2;
        d->setGeometry(10, 10, 120, 20);
        i = new TVXIntEdit(form);
        i->setGeometry(10, 40, 120, 20);
        // Gets no Reference and so stays unbound, which gives the tests an edit without an item
        // behind it.
        other = new TVXDoubleEdit(form);
        other->setGeometry(10, 70, 120, 20);
        other->allowedNaN = true;
        // Called last, when the controls exist and the bound one has its item and decimals.
        form->Loaded();
    }
    void TearDown() override {
        // The form goes before data, which it was handed as a plain pointer.
        delete form;
        testutils::ResetLocale();
        ControlTest::TearDown();
    }
    // Commits a text as leaving the edit would; the message shown, empty when accepted.
    template <typename E> std::string Commit(E* e, const QString& text) {
        // The count before the commit tells a new box from those of earlier commits in the same
        // test.
        const size_t shown = boxes->Shown().size();
        e->setText(text);
        const bool ok = e->SetData(nullptr, soNormalSet);
        // Acceptance and silence must go together: a refusal without a box fails here, and so does
        // an accepted value that shows one.
        EXPECT_EQ(ok, boxes->Shown().size() == shown) << text.toStdString();
        return ok ? std::string() : boxes->Shown().back().text;
    }
    // Sets only the two fields. A test that needs the item's value shown has to call GetData
    // afterwards.
    void Bind(TVXIntEdit* e, const char* ref, eIntType type) {
        e->Reference = ref;
        e->IntType = type;
    }

    std::unique_ptr<TVXDataClassObject> data;
    TTestForm* form = nullptr;
    TVXDoubleEdit* d = nullptr;
    TVXIntEdit* i = nullptr;
    TVXDoubleEdit* other = nullptr;
};

} // namespace

TEST_F(NumberEditTest, DoubleFormatValue) {
    struct Row {
        double v;
        int decimals;
        bool grouping;
        QString text;
    };
    // Halves round away from zero, so 2.125 gives 2,13. A value that rounds to zero loses its
    // minus sign. In the row above 9·10^15 neighbouring doubles lie 2 apart, so the typed .5 is
    // already gone and the text ends in .0.
    const Row rows[] = {
        {25, 2, true, "25,00"},
        {1234567.891, 2, true, "1" + nb + "234" + nb + "567,89"},
        {1234567.891, 2, false, "1234567,89"},
        {-1234.5, 1, true, "-1" + nb + "234,5"},
        {2.125, 2, true, "2,13"},
        {0.1, 20, false, "0,10000000000000000000"}, // beyond 15 digits: zeros
        {123456789012.125, 3, false, "123456789012,125"},
        {1234567890123456.0, 0, true, "1" + nb + "234" + nb + "567" + nb + "890" + nb + "123" + nb + "456"},
        {9500000000000000.5, 1, true, "9500000000000000.0"}, // above 9·10^15: plain, "."
        {-0.001, 2, false, "0,00"},
        {NAN, 2, true, ""},
    };
    for (const Row& r : rows) {
        // Both settings are written for every row, so no row depends on the one before it.
        d->DecimalPlaces = r.decimals;
        d->UseNrSeparator = r.grouping;
        EXPECT_EQ(d->FormatValue(r.v), r.text) << r.v;
    }
}

TEST_F(NumberEditTest, IntFormatValueWithFixedDigits) {
    struct Row {
        int64_t v;
        int digits;
        bool grouping;
        QString text;
    };
    // Zeros are put in front of the finished text until it has the wanted digits, which is why -12
    // with four becomes 0-12. A group gap made by the padding alone is a plain blank, as in 00
    // 110, while a number that has thousands of its own keeps nb.
    const Row rows[] = {
        {110, 5, true, "00 110"},
        {110, 5, false, "00110"},
        {5010, 5, true, "05" + nb + "010"},
        {5010, 5, false, "05010"},
        {65535, 0, true, "65" + nb + "535"},
        {4294967294, 0, false, "4294967294"},
        {-12, 4, false, "0-12"},
        {7, 0, true, "7"},
    };
    for (const Row& r : rows) {
        i->FixedDigits = r.digits;
        i->UseNrSeparator = r.grouping;
        EXPECT_EQ(i->FormatValue(r.v), r.text) << r.v;
    }
}

TEST_F(NumberEditTest, DoubleCommitRules) {
    // The text is evaluated as a formula, the result is stored, and the edit then shows it
    // formatted.
    EXPECT_EQ(Commit(d, "12,5*2"), "");
    EXPECT_EQ(data->GetDouble("Vymera"), 25);
    EXPECT_EQ(d->text(), "25,00");
    // An ordinary blank between the digits is accepted as well as nb.
    EXPECT_EQ(Commit(d, "1 234,5"), "");
    EXPECT_EQ(data->GetDouble("Vymera"), 1234.5);
    EXPECT_EQ(Commit(d, "1" + nb + "000,125"), "");
    // The stored value is itself rounded to the two decimals, not just the text shown.
    EXPECT_EQ(data->GetDouble("Vymera"), 1000.13);

    // 12 integer digits and 2 decimals are 15 characters; 13 are too many.
    EXPECT_EQ(Commit(d, "123456789012,34"), "");
    // The places for decimals count even when none are typed: 13 digits, the comma and 2 decimals
    // make 16.
    EXPECT_EQ(Commit(d, "1234567890123"),
              "Zapsaný údaj je příliš velký. Číslo může mít nejvýše 15 platných číslic.");
    EXPECT_EQ(d->text(), "1234567890123");
    // Without decimals there is no comma either, so the 15 places are free for digits.
    d->DecimalPlaces = 0;
    EXPECT_EQ(Commit(d, "123456789012345"), "");

    EXPECT_EQ(Commit(d, "2*x"), "Zapsaný údaj není platné číslo\n - Výraz je chybně zadán na pozici 3.");
    // The caret goes to the position named in the message, here the end of the text.
    EXPECT_EQ(d->cursorPosition(), 3);
    EXPECT_EQ(Commit(d, ""), "Hodnota musí být zadána.");
    // The refusals since then wrote nothing, so the last accepted number is still there.
    EXPECT_EQ(data->GetDouble("Vymera"), 123456789012345.0);
    EXPECT_EQ(boxes->Shown().back().title, "Upozornění");
    EXPECT_EQ(boxes->Shown().back().flags, MB_OK | MB_ICONWARNING);

    d->allowedNaN = true;
    EXPECT_EQ(Commit(d, ""), "");
    EXPECT_TRUE(std::isnan(data->GetDouble("Vymera")));
    EXPECT_EQ(d->text(), "");
}

TEST_F(NumberEditTest, DoubleBoundsAndOnValidate) {
    d->DecimalPlaces = 1;
    d->MinValue = -10;
    d->MaxValue = 10;
    // Rounding comes before the bounds test: 10,04 becomes 10,0 and passes, while 10,06 becomes
    // 10,1 and is refused.
    EXPECT_EQ(Commit(d, "10,04"), "");
    EXPECT_EQ(data->GetDouble("Vymera"), 10);
    EXPECT_EQ(Commit(d, "10,06"),
              "Hodnota je mimo povolené meze !\nSprávná hodnota musí být v rozsahu\n-10,0 - 10,0");
    EXPECT_EQ(data->GetDouble("Vymera"), 10);
    // The replay of an undo entry writes without a test.
    double far = 50;
    // A value passed by pointer is taken in place of the text.
    EXPECT_TRUE(d->SetData(&far, soUndoSet));
    EXPECT_EQ(data->GetDouble("Vymera"), 50);

    // MinValue alone refuses everything; MinValue = MaxValue = 0 means no bounds.
    d->MaxValue = 0;
    d->MinValue = 5;
    // The range from 5 to 0 holds no number. 7 lies above the lower bound but is still over the
    // upper one.
    EXPECT_NE(Commit(d, "7"), "");
    d->MinValue = 0;
    // The exponent form is not part of the formula syntax, so the letter is an error.
    EXPECT_EQ(Commit(d, "1e3"), "Zapsaný údaj není platné číslo\n - Výraz je chybně zadán na pozici 2.");
    EXPECT_EQ(Commit(d, "-99999"), "");

    d->MinValue = -1;
    d->MaxValue = 1;
    double seen = 0;
    d->OnValidate = [&](TVXDoubleEdit*, double v, TVXString& message, bool& valid) {
        seen = v;
        // The message is filled in for accepted values too. It is shown only when valid comes back
        // false.
        valid = v != 3;
        message = "Tři ne"_vx;
    };
    // 40 lies outside -1 to 1, so with a handler set the bounds are not applied.
    EXPECT_EQ(Commit(d, "40"), "");
    EXPECT_EQ(Commit(d, "3,01"), "Tři ne");
    // The handler received 3,01 already rounded to one decimal, and that is why it could match 3
    // exactly.
    EXPECT_EQ(seen, 3);
}

TEST_F(NumberEditTest, DoubleNotificationsAndSheet) {
    int changes = 0;
    double last = 0;
    d->OnChangeData = [&](TVXDoubleEdit*, double v, bool onLoad) {
        ++changes;
        last = v;
        EXPECT_FALSE(onLoad);
    };
    SheetStandIn sheet;
    d->Sheet = &sheet;
    d->allowedNaN = true;
    EXPECT_EQ(Commit(d, "1,5"), ""); // the stored value again
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(sheet.dataChanged, 0);
    EXPECT_EQ(Commit(d, "2"), "");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(last, 2);
    EXPECT_EQ(sheet.dataChanged, 1);
    // Clearing the 2 is a real change, the second event. The repeat below adds a sheet notice but
    // no event, which makes 2 and 3.
    EXPECT_EQ(Commit(d, ""), "");
    EXPECT_EQ(Commit(d, ""), ""); // empty over not given: no event, but the sheet is told
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(sheet.dataChanged, 3);

    // A grid's cell editor writes, but raises nothing.
    d->ControlFunction = cfGridControl;
    EXPECT_EQ(Commit(d, "4"), "");
    EXPECT_EQ(data->GetDouble("Vymera"), 4);
    EXPECT_EQ(changes, 2);

    // Unbound: the text becomes the formatted value, OnChangeData is raised.
    int unbound = 0;
    other->OnChangeData = [&](TVXDoubleEdit*, double, bool) { ++unbound; };
    EXPECT_EQ(Commit(other, "7/2"), "");
    // 7/2 is 3,5, and this edit was given no decimal places, so the text is rounded up to 4.
    EXPECT_EQ(other->text(), "4");
    EXPECT_EQ(unbound, 1);
}

TEST_F(NumberEditTest, IntCommitRulesOfTheSixTypes) {
    struct Row {
        const char* ref;
        eIntType type;
        const char* text;
        int64_t stored; // when accepted
        const char* message;
    };
    const char* byteRange =
        "Zadaná hodnota je mimo povolené meze typu!\nSprávná hodnota musí být v rozsahu od 0 do 255.\n";
    // Halves round upwards, not away from zero: 2,5 gives 3 and 3,5 gives 4, but -2,5 gives -2. In
    // rows with a message the stored column is not looked at.
    const Row rows[] = {
        {"Bajt", itByte, "2,5", 3, ""},
        {"I8", itInt8, "-2,5", -2, ""},
        {"I16", itInt16, "7/2", 4, ""},
        {"Bajt", itByte, "256", 0, byteRange},
        {"Bajt", itByte, "-1", 0, byteRange},
        {"I8", itInt8, "128", 0,
         "Zadaná hodnota je mimo povolené meze typu!\nSprávná hodnota musí být v rozsahu od -128 do 127.\n"},
        {"Dvojslovo", itDWord, "4294967294", 4294967294LL, ""},
        {"I32", itInt32, "-2147483648", INT32_MIN, ""},
        {"I32", itInt32, "2147483648", 0,
         "Zadaná hodnota je mimo povolené meze typu!\nSprávná hodnota musí být v rozsahu od -2147483648 do "
         "2147483647.\n"},
        // Beyond 64 bits: refused with the item type's message, never converted.
        {"Slovo", itWord, "9^99", 0,
         "Zadaná hodnota je mimo povolené meze typu!\nSprávná hodnota musí být v rozsahu od 0 do 65535.\n"},
        {"Bajt", itByte, "(", 0, "Zapsaný údaj není platné číslo\n - Výraz je chybně zadán. na pozici 2."},
    };
    for (const Row& r : rows) {
        Bind(i, r.ref, r.type);
        // Read before the commit, so a refused row can be checked for having left the item alone.
        const int64_t before = VXReadIntItem(data.get(), r.ref, r.type);
        EXPECT_EQ(Commit(i, QString::fromUtf8(r.text)), r.message) << r.text;
        EXPECT_EQ(VXReadIntItem(data.get(), r.ref, r.type), *r.message ? before : r.stored) << r.text;
    }
    // The item still holds 4294967294 from its row above. It exceeds the signed 32-bit range and
    // must not show as negative.
    Bind(i, "Dvojslovo", itDWord);
    i->GetData();
    EXPECT_EQ(i->text(), "4" + nb + "294" + nb + "967" + nb + "294");
}

TEST_F(NumberEditTest, IntBoundsNotGivenAndUnbound) {
    Bind(i, "Bajt", itByte);
    i->MinValue = 1;
    i->MaxValue = 30;
    const char* bounds =
        "Zadaná hodnota je mimo povolené meze!\nSprávná hodnota musí být v rozsahu od 1 do 30.\n";
    EXPECT_EQ(Commit(i, "0"), bounds);
    EXPECT_EQ(Commit(i, "31"), bounds);
    EXPECT_EQ(Commit(i, "30"), "");
    i->MaxValue = 0;
    // The range is now 1 to 0 and holds nothing, so even the 30 accepted a moment ago is refused.
    EXPECT_NE(Commit(i, "30"), "");
    EXPECT_EQ(Commit(i, ""), "Hodnota musí být zadána.");

    // An empty text with allowedNaN writes the not-given value and shows nothing.
    i->allowedNaN = true;
    int changes = 0, last = 0;
    i->OnChangeData = [&](TVXIntEdit*, int32_t v, bool) {
        ++changes;
        last = v;
    };
    // The empty range is still in force here, so the bounds don't apply to a value that is not
    // given.
    EXPECT_EQ(Commit(i, ""), "");
    // For a byte, 255 stands for not given, and the event passes on that same number.
    EXPECT_EQ(data->GetByte("Bajt"), 255);
    EXPECT_EQ(i->text(), "");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(last, 255);
    EXPECT_EQ(Commit(i, ""), "");
    // The item was already not given, so a second empty commit raises no event.
    EXPECT_EQ(changes, 1);
    // Without allowedNaN a not-given Word shows its number.
    Bind(i, "Slovo", itWord);
    // The highest Word is its not-given value. Whether it shows as empty text or as a number
    // depends on allowedNaN.
    data->SetWord("Slovo", 65535);
    i->allowedNaN = false;
    i->GetData();
    EXPECT_EQ(i->text(), "65" + nb + "535");
    i->UseNrSeparator = false;
    i->GetData();
    EXPECT_EQ(i->text(), "65535");

    // Unbound: 32-bit signed values only; empty with allowedNaN shows 0.
    auto* loose = new TVXIntEdit(form);
    // With no item to define a type, the signed 32-bit range applies, and 5000000000 is beyond its
    // upper end of 2147483647.
    loose->allowedNaN = true;
    EXPECT_EQ(Commit(loose, ""), "");
    EXPECT_EQ(loose->text(), "0");
    EXPECT_EQ(Commit(loose, "5000000000"), "Zadaná hodnota je mimo povolené meze typu!\nSprávná hodnota musí "
                                           "být v rozsahu od -2147483648 do 2147483647.\n");
}

TEST_F(NumberEditTest, TypedRefusalKeepsFocusAndText) {
    Activate(form);
    d->SetFocus();
    Type("abc");
    // Tab tries to leave, which commits the text. The refusal brings the focus back with the text
    // still there to be corrected.
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), d);
    EXPECT_EQ(d->text(), "abc");
    EXPECT_EQ(d->MStatus, stEdited);
    EXPECT_EQ(data->GetDouble("Vymera"), 1.5);
    // Exactly one box: taking the focus back must not commit again and repeat the message.
    ASSERT_EQ(boxes->Shown().size(), 1u);
    // Escape drops the typed text and shows the stored 1.5 again.
    Press(Qt::Key_Escape);
    EXPECT_EQ(d->text(), "1,50");
}

TEST_F(NumberEditTest, TypedValueUndoAndRedo) {
    TVXUndoStack stack;
    // The stack is a local of the test, so the global pointer is cleared before the test ends.
    Globals->UndoStack = &stack;
    Activate(form);
    d->SetFocus();
    Type("12,5*2");
    Press(Qt::Key_Tab);
    EXPECT_EQ(data->GetDouble("Vymera"), 25);
    EXPECT_EQ(d->text(), "25,00");
    EXPECT_EQ(Focused(), i);

    // Undo restores the record, the text and the focus, which had moved on to the next edit.
    stack.Undo();
    EXPECT_EQ(data->GetDouble("Vymera"), 1.5);
    EXPECT_EQ(d->text(), "1,50");
    EXPECT_EQ(Focused(), d);
    stack.Redo();
    EXPECT_EQ(data->GetDouble("Vymera"), 25);
    EXPECT_EQ(d->text(), "25,00");
    // A redone entry has to be undoable again.
    stack.Undo();
    EXPECT_EQ(data->GetDouble("Vymera"), 1.5);
    EXPECT_TRUE(boxes->Shown().empty());
    Globals->UndoStack = nullptr;
}

TEST_F(NumberEditTest, UndoOfAClearedValueGivesItBack) {
    TVXUndoStack stack;
    Globals->UndoStack = &stack;
    Bind(i, "I16", itInt16);
    // Written to the record directly, so the stack has no entry for it and the first undo belongs
    // to the cleared text.
    data->SetInt16("I16", 42);
    i->allowedNaN = true;
    i->GetData();
    Activate(form);
    i->SetFocus();
    Press(Qt::Key_Delete);
    Press(Qt::Key_Tab);
    // The lowest 16-bit number stands for not given, so an emptied edit stores it.
    EXPECT_EQ(data->GetInt16("I16"), -32768);
    stack.Undo();
    EXPECT_EQ(data->GetInt16("I16"), 42);
    EXPECT_EQ(i->text(), "42");
    EXPECT_EQ(Focused(), i);
    stack.Redo();
    EXPECT_EQ(data->GetInt16("I16"), -32768);
    EXPECT_EQ(i->text(), "");
    Globals->UndoStack = nullptr;
}

TEST_F(NumberEditTest, UndoBackToANotGivenValueWithoutAllowedNaN) {
    // The replayed empty text is the value that was not given, not a refusal.
    TVXUndoStack stack;
    Globals->UndoStack = &stack;
    // allowedNaN stays off here, so a user could not commit an empty text. Undo still has to put
    // that state back.
    data->SetDouble("Vymera", NAN);
    d->GetData();
    Activate(form);
    d->SetFocus();
    Type("5");
    Press(Qt::Key_Tab);
    EXPECT_EQ(data->GetDouble("Vymera"), 5);
    stack.Undo();
    EXPECT_TRUE(std::isnan(data->GetDouble("Vymera")));
    EXPECT_EQ(d->text(), "");
    EXPECT_TRUE(boxes->Shown().empty());
    stack.Redo();
    EXPECT_EQ(data->GetDouble("Vymera"), 5);
    Globals->UndoStack = nullptr;
}

TEST_F(NumberEditTest, LoadNotificationAndRepeatedIntCommit) {
    std::vector<bool> loads;
    int hooks = 0;
    // The hook is given a lambda without captures, so it reaches the local counter through a
    // static pointer.
    static int* hookCount = nullptr;
    hookCount = &hooks;
    Globals->OnDataChanged = [](QWidget*) { ++*hookCount; };
    d->OnChangeData = [&](TVXDoubleEdit*, double v, bool onLoad) {
        loads.push_back(onLoad);
        EXPECT_EQ(v, 1.5);
    };
    // Loading raises the edit's own event with onLoad true, but the global hook stays quiet
    // because no data changed.
    d->Loaded();
    EXPECT_EQ(loads, (std::vector<bool>{true}));
    EXPECT_EQ(hooks, 0);
    // The same notification outside loading reaches both the event and the hook.
    d->ChangeData(false);
    EXPECT_EQ(loads, (std::vector<bool>{true, false}));
    EXPECT_EQ(hooks, 1);

    // The stored number again: no event, the sheet is not told.
    Bind(i, "I32", itInt32);
    data->SetInt32("I32", 7);
    int changes = 0;
    i->OnChangeData = [&](TVXIntEdit*, int32_t, bool) { ++changes; };
    SheetStandIn sheet;
    i->Sheet = &sheet;
    // The formula differs as text but evaluates to the stored 7. The comparison is made on the
    // number.
    EXPECT_EQ(Commit(i, "3+4"), "");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(sheet.dataChanged, 0);
    EXPECT_EQ(Commit(i, "-8"), "");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sheet.dataChanged, 1);
    EXPECT_EQ(i->text(), "-8");
}
