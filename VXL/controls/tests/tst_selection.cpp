// The choice control: texts of codes with their groups, the menu model (groups, "Další...",
// columns, images), the item types, choosing from the shown menu with its events and undo, the
// keys, grid patterns, SetFirst, code-book tables and who frees a table.

#include "ControlTestKit.h"
#include "VXBasic.h"
#include "VXBookCode.h"
#include "VXImageList.h"
#include "VXSelection.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

using namespace kit;

namespace {

// The names in the rows are what the tests use as Reference. The row with a null name ends the
// list, and both objects are static so that they outlive the data objects built on them.
TVXDataClass* SelClass() {
    static DataItem rows[] = {
        {"Bajt", dtByte, 0, 0, 0, 1, nullptr},    {"Slovo", dtWord, 0, 0, 0, 1, nullptr},
        {"Dvoj", dtDword, 0, 0, 0, 1, nullptr},   {"I8", dtInt8, 0, 0, 0, 1, nullptr},
        {"I16", dtInt16, 0, 0, 0, 1, nullptr},    {"I32", dtInt32, 0, 0, 0, 1, nullptr},
        {"Kod", dtBookCode, 0, 0, 0, 1, nullptr}, {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_SEL_TEST", 0, rows);
    return &dc;
}

// Texts of the tables are cp1250, as the system's own; the source is UTF-8.
const char* CP(const char* utf8) {
    // Each text sits in its own heap object, so a returned pointer stays valid when the vector
    // grows. Being local to the function, the vector is built on first use, which lets the tables
    // below call CP during static initialization.
    static std::vector<std::unique_ptr<TVXString>> texts;
    texts.push_back(std::make_unique<TVXString>(Utf8ToVX(utf8)));
    return texts.back()->c_str();
}

// Kinds of construction: a group with a nested group, a plain row and a row with an image.
SelItem kTable[] = {
    {1, CP("Zděná"), CP("zd."), 0},
    {SEL_GROUP_BEGIN, CP("Dřevěná"), CP("dř."), SEL_NO_IMAGE},
    {2, CP("Roubená"), nullptr, 1},
    {SEL_GROUP_BEGIN, CP("Montovaná"), CP("mont."), SEL_NO_IMAGE},
    {3, CP("Panelová"), CP("pan."), SEL_NO_IMAGE},
    {SEL_GROUP_END, nullptr, nullptr, SEL_NO_IMAGE},
    {SEL_GROUP_END, nullptr, nullptr, SEL_NO_IMAGE},
    {255, CP("Kovová"), nullptr, SEL_NO_IMAGE},
    {static_cast<int32_t>(0xFFFFFFFF), CP("Jiná"), nullptr, SEL_NO_IMAGE},
    {0x12345, CP("Velký kód"), nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, 0},
};

// The selection works with the row position, not with the leading number: "B02" is value 1, not
// 20. The row with null texts ends the table.
BookCodeItem kBook[] = {
    {10, CP("A01"), CP("Rodinný dům"), 0, 0, 0},
    {20, CP("B02"), CP("Garáž"), 0, 0, 0},
    {30, CP("C03"), CP("Chata"), 0, 0, 0},
    {0, nullptr, nullptr, 0, 0, 0},
};

// A table of n alternatives (codes 100...) as a heap array, the way the owners make them.
SelItem* MakeTable(int n, std::vector<std::string>& names) {
    // The vector gets its full size before any pointer is taken, because the rows point straight
    // into its strings. It must therefore live and stay unchanged as long as the texts are used.
    names.resize(static_cast<size_t>(n));
    // One element more than n, for the SEL_END row. The caller, or the control that was given the
    // table, has to release it with delete[].
    auto* t = new SelItem[static_cast<size_t>(n) + 1];
    for (int i = 0; i < n; ++i) {
        names[static_cast<size_t>(i)] = "Polozka " + std::to_string(i);
        t[i] = {100 + i, names[static_cast<size_t>(i)].c_str(), nullptr, SEL_NO_IMAGE};
    }
    t[n] = {SEL_END, nullptr, nullptr, 0};
    return t;
}

// A grid that records the messages of its pattern controls.
class GridStandIn : public QWidget {
public:
    bool event(QEvent* e) override {
        if (auto* m = dynamic_cast<TVXMessageEvent*>(e)) {
            msgs.push_back(m->Msg);
            m->Handled = true;
            return true;
        }
        return QWidget::event(e);
    }
    std::vector<uint32_t> msgs;
};

// Each test gets a data object, a form bound to it and two selections on that form. "sel" edits
// the item "Bajt" and asks for kTable through OnSetParams; "other" starts with no item. A typical
// test stores a code in data, calls GetData to show it, changes it through the control and reads
// the item back.
class SelectionTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // The setting is static, shared by all selections, so it is set anew for each test and the
        // long-level test can rely on overflow at 46.
        TVXSelection::SetMenuColumnLength(58); // L = 46
        data = std::make_unique<TVXDataClassObject>(SelClass());
        // Has to come before the form is constructed, since it hands the data to the next form
        // created.
        SetNextFormData(data.get(), nullptr);
        form = new TTestForm();
        sel = new TVXSelection(form);
        sel->setObjectName("Druh");
        sel->Reference = "Bajt";
        sel->move(10, 10);
        sel->OnSetParams = [this](TVXSelection* s) {
            ++setParams;
            s->SetParams(kTable);
        };
        other = new TVXSelection(form);
        other->move(10, 60);
        // Called last, once both controls exist and "sel" has its Reference and handler.
        form->Loaded();
    }
    void TearDown() override {
        // The form goes first, taking its selections with it, because they still refer to the data
        // object.
        delete form;
        data.reset();
        ControlTest::TearDown();
    }
    // The shown top level's action with this caption, submenus searched.
    static QAction* Find(QWidget* level, const QString& caption) {
        // Searches depth first: an action's own caption is compared before its submenu is entered,
        // so a group can be found as well as a row inside it. Returns null when nothing matches.
        for (QAction* a : level->actions()) {
            if (a->text() == caption) return a;
            if (a->menu())
                if (QAction* in = Find(a->menu(), caption)) return in;
        }
        return nullptr;
    }
    TVXString Text(uint32_t code) {
        TVXString t;
        sel->CreateText(&t, code);
        return t;
    }
    std::unique_ptr<TVXDataClassObject> data;
    TTestForm* form = nullptr;
    TVXSelection* sel = nullptr;
    TVXSelection* other = nullptr;
    int setParams = 0;
};

} // namespace

TEST_F(SelectionTest, TextsOfCodesWithAndWithoutGroups) {
    struct Row {
        uint32_t code;
        bool fullText;
        const char* shown; // UTF-8
        bool found;
    };
    const Row rows[] = {
        {3, true, "dř. - mont. - pan.", true},
        {3, false, "pan.", true},
        {2, true, "dř. - Roubená", true},
        {2, false, "Roubená", true},
        {255, true, "Kovová", true}, // after the groups, found past their ends
        {1, false, "zd.", true},
        {77, false, "Neuvedeno", false},
    };
    for (const Row& r : rows) {
        // With full text on, the groups' short texts are put in front, joined by " - ". Code 3
        // gives "dř. - mont. - pan.", and without it just "pan.". Row 2 has no short text, so its
        // caption stands in: "dř. - Roubená". An unknown code still yields a text, but the result
        // is false.
        sel->EnableFullText = r.fullText;
        TVXString t;
        EXPECT_EQ(sel->CreateText(&t, r.code), r.found) << r.code;
        EXPECT_EQ(t, Utf8ToVX(r.shown)) << r.code << " " << r.fullText;
    }

    TVXString t = "beze změny"_vx;
    // Unlike CreateText, this function joins the long captions with commas and ignores the short
    // texts.
    EXPECT_TRUE(GetSelItemText(3, kTable, t));
    EXPECT_EQ(t, "Dřevěná, Montovaná, Panelová"_vx);
    EXPECT_TRUE(GetSelItemText(255, kTable, t));
    EXPECT_EQ(t, "Kovová"_vx);
    t = "beze změny"_vx;
    // On failure, for an unknown code or a null table, the caller's string is left as it was.
    EXPECT_FALSE(GetSelItemText(77, kTable, t));
    EXPECT_FALSE(GetSelItemText(3, nullptr, t));
    EXPECT_EQ(t, "beze změny"_vx);

    // An empty table: "Neuvedeno", and the value counts as known.
    static SelItem empty[] = {{SEL_END, nullptr, nullptr, 0}};
    // The fixture's handler would supply kTable again whenever the control asked for its
    // parameters, replacing the empty table.
    sel->OnSetParams = nullptr;
    sel->SetParams(empty);
    EXPECT_TRUE(sel->CreateText(&t, 5));
    EXPECT_EQ(t, "Neuvedeno"_vx);
}

TEST_F(SelectionTest, MenuModelGroupsImagesAndIds) {
    TVXImageList images(16, 16, form);
    QPixmap red(16, 16), green(16, 16);
    red.fill(Qt::red);
    green.fill(Qt::green);
    images.Add(red);
    images.Add(green);
    sel->Images = &images;
    // The index is an in/out cursor over the table rows: it starts at the first row and moves on
    // as the levels are read. It has to be set back to 0 before each new build.
    uint32_t index = 0;
    auto menu = sel->MyCreateMenu(index);
    EXPECT_EQ(kTable[index].value, SEL_END); // left on the row that ended the level
    // Rows 0, 1, 7, 8 and 9 form the top level. Rows 2 to 4 go into the submenus and the two end
    // markers give no entries.
    ASSERT_EQ(menu->Entries.size(), 5u);
    EXPECT_EQ(menu->Entries[0].Caption, QString::fromUtf8("Zděná"));
    EXPECT_EQ(menu->Entries[0].Id, 0u);
    EXPECT_EQ(menu->Entries[0].Data, 1u);
    EXPECT_EQ(menu->Entries[0].Bitmap, 0);
    const TVXSelMenuEntry& group = menu->Entries[1];
    EXPECT_EQ(group.Id, SEL_MENU_SUBMENU_ID);
    EXPECT_EQ(group.Caption, QString::fromUtf8("Dřevěná"));
    ASSERT_TRUE(group.Submenu);
    ASSERT_EQ(group.Submenu->Entries.size(), 2u);
    EXPECT_EQ(group.Submenu->Entries[0].Id, 2u); // row index, markers counted
    EXPECT_EQ(group.Submenu->Entries[0].Bitmap, 1);
    ASSERT_TRUE(group.Submenu->Entries[1].Submenu);
    EXPECT_EQ(group.Submenu->Entries[1].Submenu->Entries[0].Id, 4u);
    EXPECT_EQ(group.Submenu->Entries[1].Submenu->Entries[0].Bitmap, -1); // image 65535
    // Id is the position in the table and Data is the code: "Kovová" is row 7 with code 255. The
    // rows inside the groups are counted, so the Id leads straight back to the table row.
    EXPECT_EQ(menu->Entries[2].Id, 7u);
    EXPECT_EQ(menu->Entries[2].Data, 255u);
    EXPECT_EQ(menu->Entries[3].Data, 0xFFFFFFFFu);
    EXPECT_EQ(sel->MenuBitmaps().size(), 2u);
    uint32_t code = 0;
    // The lookup goes down into submenus: Id 4 is "Panelová", two groups deep, with code 3. The Id
    // shared by the group entries belongs to no row and is refused.
    EXPECT_TRUE(menu->FindData(4, code));
    EXPECT_EQ(code, 3u);
    EXPECT_FALSE(menu->FindData(SEL_MENU_SUBMENU_ID, code));

    sel->Images = nullptr;
    // Drops the bitmaps made for the previous model, so the menu built next without an image list
    // starts with none.
    sel->zahodMojeBitmapy();
    index = 0;
    menu = sel->MyCreateMenu(index);
    EXPECT_EQ(menu->Entries[0].Bitmap, -1);
    EXPECT_TRUE(sel->MenuBitmaps().empty());
}

TEST_F(SelectionTest, LongLevelsContinueOrBreakIntoColumns) {
    std::vector<std::string> names;
    SelItem* table = MakeTable(100, names);
    sel->OnSetParams = nullptr;
    sel->SetParams(table);
    ASSERT_EQ(TVXSelection::OverflowLength(), 46);

    // No columns: 45 alternatives and "Další..." on each level.
    uint32_t index = 0;
    auto menu = sel->MyCreateMenu(index);
    const TVXSelMenu* level = menu.get();
    std::vector<size_t> sizes;
    uint32_t firstId = 0;
    while (true) {
        sizes.push_back(level->Entries.size());
        EXPECT_FALSE(level->HasColumnBreaks());
        // Remembers the first Id of the second level only. Zero can serve as "not set yet" because
        // row 0 is on the first level.
        if (level != menu.get() && firstId == 0) firstId = level->Entries[0].Id;
        if (!level->Entries.back().Submenu) break;
        EXPECT_EQ(level->Entries.back().Caption, QString::fromUtf8("Další..."));
        level = level->Entries.back().Submenu.get();
    }
    // 45 + 45 + 10 = 100 alternatives; the first two levels have one more entry each for the
    // continuation. Ids run on across levels, so the second one starts at 45.
    EXPECT_EQ(sizes, (std::vector<size_t>{46, 46, 10}));
    EXPECT_EQ(firstId, 45u);

    // Columns every 20 rows, no continuation.
    sel->MenuBreakCount = 20;
    index = 0;
    menu = sel->MyCreateMenu(index);
    // A break count of 20 is below 46, so all rows stay on one level with breaks before rows 20,
    // 40, 60 and 80. Row 0 gets none, since it opens the first column anyway.
    ASSERT_EQ(menu->Entries.size(), 100u);
    for (size_t i = 0; i < 100; ++i)
        EXPECT_EQ(menu->Entries[i].ColumnBreak, i != 0 && i % 20 == 0) << i;

    // A break count not below L keeps the continuation and its columns.
    sel->MenuBreakCount = 50;
    index = 0;
    menu = sel->MyCreateMenu(index);
    EXPECT_EQ(menu->Entries.size(), 46u);
    // AutoEraseData is not set here, so the test frees the table itself and then takes the pointer
    // away from the control.
    delete[] table;
    sel->SetParams(nullptr);
}

TEST_F(SelectionTest, ItemTypesReadWriteAndReset) {
    struct Row {
        const char* ref;
        TVXSelection::eSelectionIntType type;
        int64_t stored;    // written with the item's own setter
        const char* shown; // UTF-8
        uint32_t chosen;
        int64_t after; // read back with the item's own getter
    };
    // Signed items are widened with their sign: -1 in "I8" becomes the code 0xFFFFFFFF, "Jiná". An
    // unsigned byte 255 stays 255, "Kovová". On writing, the code is cut to the item's size:
    // 0x12345 leaves 0x2345 in a word, and 0xFFFFFFFF reads back as -1 from an Int16.
    const Row rows[] = {
        {"I8", TVXSelection::itInt8, -1, "Jiná", 2, 2},
        {"Bajt", TVXSelection::itByte, 255, "Kovová", 3, 3},
        {"I16", TVXSelection::itInt16, 3, "pan.", 0xFFFFFFFF, -1},
        {"Slovo", TVXSelection::itWord, 1, "zd.", 0x12345, 0x2345},
        {"I32", TVXSelection::itInt32, -1, "Jiná", 255, 255},
        {"Dvoj", TVXSelection::itDWord, 0x12345, "Velký kód", 1, 1},
    };
    // The data object has one setter per item type, so the call is picked by the item's name. The
    // names must match those in SelClass.
    auto put = [&](const char* ref, int64_t v) {
        const std::string r = ref;
        if (r == "I8") data->SetInt8(ref, static_cast<int8_t>(v));
        if (r == "Bajt") data->SetByte(ref, static_cast<uint8_t>(v));
        if (r == "I16") data->SetInt16(ref, static_cast<int16_t>(v));
        if (r == "Slovo") data->SetWord(ref, static_cast<uint16_t>(v));
        if (r == "I32") data->SetInt32(ref, static_cast<int32_t>(v));
        if (r == "Dvoj") data->SetDword(ref, static_cast<uint32_t>(v));
    };
    // int64_t holds both the signed and the unsigned 32-bit range, so a stored -1 can't be
    // mistaken for 0xFFFFFFFF.
    auto get = [&](const char* ref) -> int64_t {
        const std::string r = ref;
        if (r == "I8") return data->GetInt8(ref);
        if (r == "Bajt") return data->GetByte(ref);
        if (r == "I16") return data->GetInt16(ref);
        if (r == "Slovo") return data->GetWord(ref);
        if (r == "I32") return data->GetInt32(ref);
        return data->GetDword(ref);
    };
    for (const Row& r : rows) {
        sel->Reference = r.ref;
        // IntType has to fit the type of the item named in Reference, so the two are changed
        // together.
        sel->IntType = r.type;
        put(r.ref, r.stored);
        sel->GetData();
        EXPECT_EQ(VXFromQString(sel->text()), Utf8ToVX(r.shown)) << r.ref;
        // Showing a known code must leave the item untouched.
        EXPECT_EQ(get(r.ref), r.stored) << r.ref;
        uint32_t v = r.chosen;
        EXPECT_TRUE(sel->SetData(&v, soNormalSet));
        EXPECT_EQ(get(r.ref), r.after) << r.ref;
    }

    // A code the held table lacks: reset to the not-given value, on reading and on writing.
    sel->Reference = "Bajt";
    sel->IntType = TVXSelection::itByte;
    data->SetByte("Bajt", 77);
    sel->GetData();
    EXPECT_EQ(data->GetByte("Bajt"), 255);
    // Only the item is reset; the control still holds the 77 it read. The text is "Neuvedeno" even
    // though 255, now in the item, is the code of "Kovová" in this table.
    EXPECT_EQ(sel->CurrentValue(), 77u);
    EXPECT_EQ(sel->text(), "Neuvedeno");
    sel->Reference = "I16";
    sel->IntType = TVXSelection::itInt16;
    uint32_t unknown = 78;
    sel->SetData(&unknown, soNormalSet);
    // The not-given value depends on the item type: 255 for a byte, -32768 for an Int16. The
    // unknown 78 itself is not stored.
    EXPECT_EQ(data->GetInt16("I16"), -32768);

    // Without a table (none after OnSetParams) the stored code stays.
    sel->OnSetParams = [](TVXSelection*) {};
    sel->SetParams(nullptr);
    data->SetInt16("I16", 3);
    sel->GetData();
    EXPECT_EQ(data->GetInt16("I16"), 3);
    EXPECT_EQ(sel->text(), "Neuvedeno");
    // With this off, a code missing from the table survives reading: 78 stays, where the default
    // would have replaced it.
    sel->ResetData4Unknown = false;
    sel->SetParams(kTable);
    data->SetInt16("I16", 78);
    sel->GetData();
    EXPECT_EQ(data->GetInt16("I16"), 78);
}

TEST_F(SelectionTest, ChoosingFromTheShownMenu) {
    Activate(form);
    std::vector<std::string> calls;
    bool refuse = false;
    // The handler answers through the reference parameter, so one flag lets the test switch
    // between consent and refusal.
    sel->OnCanChange = [&](TVXSelection*, uint32_t code, bool& ok) {
        calls.push_back("can " + std::to_string(code));
        ok = !refuse;
    };
    sel->OnChange = [&](TVXSelection*, uint32_t code) { calls.push_back("change " + std::to_string(code)); };
    sel->OnChangeData = [&](TVXSelection*, uint32_t v, bool onLoad) {
        calls.push_back("data " + std::to_string(v) + (onLoad ? " load" : ""));
    };
    int executes = 0;
    sel->OnExecute = [&](TVXSelection*, int32_t arg) {
        ++executes;
        EXPECT_EQ(arg, 0);
    };
    GridStandIn grid;
    // Starts from code 1, so that choosing "Panelová" with code 3 is a real change.
    data->SetByte("Bajt", 1);
    sel->GetData();
    EXPECT_EQ(sel->text(), "zd.");

    QTest::mouseClick(sel, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(executes, 1);
    EXPECT_TRUE(Globals->ChoiceListOpen);
    auto* menu = qobject_cast<QMenu*>(sel->MenuWidget());
    ASSERT_TRUE(menu);
    // Groups as submenus, images beside the captions.
    QAction* group = Find(menu, QString::fromUtf8("Dřevěná"));
    ASSERT_TRUE(group && group->menu());
    QAction* panel = Find(menu, QString::fromUtf8("Panelová"));
    ASSERT_TRUE(panel);
    // Triggering the action takes the place of a click in the menu. The events are processed
    // before the open-list flag and MenuShowing are checked.
    panel->trigger();
    QApplication::processEvents();
    EXPECT_EQ(data->GetByte("Bajt"), 3);
    EXPECT_EQ(sel->text(), "pan.");
    // The order matters: permission is asked first and the data event comes last. That event
    // carries no "load" mark because the value came from a choice, not from reading.
    EXPECT_EQ(calls, (std::vector<std::string>{"can 3", "change 3", "data 3"}));
    EXPECT_FALSE(Globals->ChoiceListOpen);
    EXPECT_FALSE(sel->MenuShowing());

    // The same alternative again: nothing, unless AlwaysChange.
    calls.clear();
    sel->Launch();
    Find(sel->MenuWidget(), QString::fromUtf8("Panelová"))->trigger();
    EXPECT_TRUE(calls.empty());
    sel->AlwaysChange = true;
    sel->Launch();
    Find(sel->MenuWidget(), QString::fromUtf8("Panelová"))->trigger();
    EXPECT_EQ(calls, (std::vector<std::string>{"can 3", "change 3", "data 3"}));

    // A refusal changes nothing.
    calls.clear();
    refuse = true;
    sel->Launch();
    Find(sel->MenuWidget(), QString::fromUtf8("Kovová"))->trigger();
    // After a refusal neither change event follows, and the item keeps the 3 from the earlier
    // choice.
    EXPECT_EQ(calls, (std::vector<std::string>{"can 255"}));
    EXPECT_EQ(data->GetByte("Bajt"), 3);

    // A cell editor of a grid asks the grid to store the cell.
    refuse = false;
    sel->ControlMaster = &grid;
    // Together with ControlMaster this makes the selection a cell editor, which reports a choice
    // to its master with a message.
    sel->ControlFunction = cfGridControl;
    sel->Launch();
    Find(sel->MenuWidget(), QString::fromUtf8("Kovová"))->trigger();
    EXPECT_EQ(grid.msgs, (std::vector<uint32_t>{WM_GRID_COMMAND}));
    QApplication::processEvents();
}

TEST_F(SelectionTest, ColumnsShowInAPopupOfTheirOwn) {
    Activate(form);
    // Breaks are counted by table row, not by visible entry. Row 9 is only the fifth entry, yet 9
    // is a multiple of 3, so it opens a new column.
    sel->MenuBreakCount = 3;
    sel->Launch();
    QWidget* popup = sel->MenuWidget();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(qobject_cast<QMenu*>(popup));
    EXPECT_TRUE(popup->isVisible());
    // Rows 0, 1 (group), 7, 8, 9: the break at row 9 begins a second column.
    ASSERT_EQ(popup->actions().size(), 5);
    QAction* last = Find(popup, QString::fromUtf8("Velký kód"));
    ASSERT_TRUE(last);
    QRect firstCell, lastCell;
    // The popup shows its actions as push buttons, so the cells are located by comparing button
    // texts with action texts.
    for (QPushButton* b : popup->findChildren<QPushButton*>()) {
        if (b->text() == popup->actions()[0]->text()) firstCell = b->geometry();
        if (b->text() == last->text()) lastCell = b->geometry();
    }
    // Further right but at the same height means the last alternative heads the second column
    // instead of continuing the first.
    EXPECT_GT(lastCell.left(), firstCell.right());
    EXPECT_EQ(lastCell.top(), firstCell.top());
    last->trigger();
    QApplication::processEvents();
    // The item is a byte, so the chosen code 0x12345 is cut to 0x45.
    EXPECT_EQ(data->GetByte("Bajt"), 0x45);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(SelectionTest, KeysOpenTheMenuButTypeNothing) {
    Activate(form);
    sel->SetFocus();
    ASSERT_EQ(Focused(), sel);
    data->SetByte("Bajt", 1);
    sel->GetData();
    Type("xyz");
    // Gives Ctrl+V something to paste; with an empty clipboard an unchanged text would prove
    // nothing.
    QApplication::clipboard()->setText("vloženo");
    Press(Qt::Key_V, Qt::ControlModifier);
    Press(Qt::Key_Delete);
    EXPECT_EQ(sel->text(), "zd.");
    EXPECT_EQ(data->GetByte("Bajt"), 1);
    Press(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(sel->MenuShowing());
    ASSERT_TRUE(sel->MenuWidget());
    // Closes the menu without a choice. The state is checked after the events have run.
    sel->MenuWidget()->hide();
    QApplication::processEvents();
    EXPECT_FALSE(sel->MenuShowing());
    // Ctrl+Enter goes to the control base (which closes the form), never to the menu.
    sel->SetFocus();
    Press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(sel->MenuShowing());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SelectionTest, EscapeClosesTheFormAndTheWidthFollowsTheText) {
    int resized = 0;
    sel->OnResize = [&](TVXSelection*) { ++resized; };
    data->SetByte("Bajt", 3);
    sel->EnableFullText = true;
    sel->GetData();
    // The automatic width is the text's advance plus the control's height plus 10. It is computed
    // from the text now shown, so it must be read after GetData.
    const int wanted = sel->fontMetrics().horizontalAdvance(sel->text()) + sel->height() + 10;
    EXPECT_EQ(sel->width(), wanted);
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(sel->textMargins().right(),
              sel->height() - 2 * sel->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 1);
    sel->AutoWidth = false;
    sel->EnableFullText = false;
    // The text shrinks from "dř. - mont. - pan." to "pan.", but with AutoWidth off the former
    // width stays.
    sel->GetData();
    EXPECT_EQ(sel->width(), wanted);

    Activate(form);
    sel->SetFocus();
    Press(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SelectionTest, UndoAndRedoOfAChoice) {
    TVXUndoStack stack;
    // The selection finds its undo stack through Globals, so it has to be set before the choice is
    // made.
    Globals->UndoStack = &stack;
    Activate(form);
    data->SetByte("Bajt", 1);
    sel->GetData();
    sel->Launch();
    Find(sel->MenuWidget(), QString::fromUtf8("Kovová"))->trigger();
    QApplication::processEvents();
    ASSERT_EQ(data->GetByte("Bajt"), 255);
    ASSERT_EQ(stack.UndoList().size(), 1u); // one group, collapsed
    EXPECT_STREQ(stack.UndoList()[0].Description, "Změna hodnoty políčka pro výběr z alternativ");
    stack.Undo();
    // Undo restores the stored code and also refreshes the shown text; redo below does the same in
    // the other direction.
    EXPECT_EQ(data->GetByte("Bajt"), 1);
    EXPECT_EQ(sel->text(), "zd.");
    stack.Redo();
    EXPECT_EQ(data->GetByte("Bajt"), 255);
    EXPECT_EQ(sel->text(), "Kovová");
    EXPECT_FALSE(stack.GroupOpen);
    // The stack is a local and ends with this test, while the form lives until TearDown, so the
    // global pointer must not outlast it.
    Globals->UndoStack = nullptr;
}

TEST_F(SelectionTest, GridPatternPassesClicksToItsGrid) {
    Activate(form);
    GridStandIn grid;
    sel->ControlMaster = &grid;
    sel->ControlFunction = cfGridPattern;
    QTest::mouseClick(sel, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(sel->MenuShowing());
    // A pattern opens no menu of its own. It sends the click on as WM_GRID_INC, whereas a
    // cfGridControl sends WM_GRID_COMMAND after a choice.
    EXPECT_EQ(grid.msgs, (std::vector<uint32_t>{WM_GRID_INC}));
}

TEST_F(SelectionTest, SetFirstKeepsAKnownValueOrTakesTheFirstAlternative) {
    // The control keeps a pointer to the table and is destroyed only in TearDown, after the test's
    // locals are gone; hence static.
    static SelItem grouped[] = {
        {SEL_GROUP_BEGIN, CP("Skupina"), nullptr, SEL_NO_IMAGE},
        {7, CP("Sedm"), nullptr, SEL_NO_IMAGE},
        {SEL_GROUP_END, nullptr, nullptr, SEL_NO_IMAGE},
        {SEL_END, nullptr, nullptr, 0},
    };
    static SelItem markersOnly[] = {
        {SEL_GROUP_BEGIN, CP("Prázdná"), nullptr, SEL_NO_IMAGE},
        {SEL_GROUP_END, nullptr, nullptr, SEL_NO_IMAGE},
        {SEL_END, nullptr, nullptr, 0},
    };
    sel->OnSetParams = nullptr;
    sel->SetParams(grouped);
    data->SetByte("Bajt", 7);
    sel->SetFirst(true);
    EXPECT_EQ(data->GetByte("Bajt"), 7);
    data->SetByte("Bajt", 3);
    // Keeps the unknown 3 from being replaced by the not-given value, so the 7 found afterwards
    // can only come from SetFirst.
    sel->ResetData4Unknown = false;
    sel->SetFirst(true);
    EXPECT_EQ(data->GetByte("Bajt"), 7); // leading group marker skipped
    EXPECT_EQ(sel->GetFirstId(), 7u);

    sel->SetParams(markersOnly);
    data->SetByte("Bajt", 9);
    sel->SetFirst(false);
    EXPECT_EQ(data->GetByte("Bajt"), 9); // nothing to select: nothing written
    sel->SetParams(nullptr);
    // 0xFFFFFFFF is the answer when there is no first alternative, here because there is no table.
    EXPECT_EQ(sel->GetFirstId(), 0xFFFFFFFFu);
}

TEST_F(SelectionTest, CodeBookRowsByTheirCodeText) {
    sel->IntType = TVXSelection::itBookCode;
    sel->Reference = "Kod";
    sel->OnSetParams = [](TVXSelection* s) { s->SetSpecParams(kBook); };
    std::vector<uint32_t> values;
    sel->OnChangeData = [&](TVXSelection*, uint32_t v, bool) { values.push_back(v); };
    data->SetBookCode("Kod", "B02");
    sel->GetData();
    // The item stores the text "B02", but the control's value is the row index, here 1. The
    // caption comes from the same row.
    EXPECT_EQ(sel->CurrentValue(), 1u);
    EXPECT_EQ(VXFromQString(sel->text()), "Garáž"_vx);
    // Raises OnChangeData for the current value, which accounts for the 1 in the list checked
    // below; the 2 comes from SetData.
    sel->ChangeData(true);
    uint32_t row = 2;
    EXPECT_TRUE(sel->SetData(&row, soNormalSet));
    EXPECT_EQ(data->GetBookCode("Kod"), "C03"_vx);
    EXPECT_EQ(values, (std::vector<uint32_t>{1, 2}));

    uint32_t index = 0;
    auto menu = sel->MyCreateMenu(index);
    ASSERT_EQ(menu->Entries.size(), 3u);
    EXPECT_EQ(menu->Entries[1].Caption, QString::fromUtf8("Garáž"));
    EXPECT_EQ(menu->Entries[1].Data, 1u);

    // A code that no row has: "Neuvedeno", no row, the item keeps its text.
    data->SetBookCode("Kod", "Z99");
    sel->GetData();
    EXPECT_EQ(sel->CurrentValue(), 0xFFFFFFFFu);
    EXPECT_EQ(sel->text(), "Neuvedeno");
    // Numeric items are reset for an unknown code, but a code-book item keeps "Z99". The value
    // 0xFFFFFFFF stands for "no row" and is also what the event reports.
    EXPECT_EQ(data->GetBookCode("Kod"), "Z99"_vx);
    values.clear();
    sel->ChangeData(true);
    EXPECT_EQ(values, (std::vector<uint32_t>{0xFFFFFFFF}));
    sel->SetFirst(false);
    // With no known row to hold on to, the first one is taken and its code text written.
    EXPECT_EQ(data->GetBookCode("Kod"), "A01"_vx);
}

TEST_F(SelectionTest, AutoEraseFreesOwnTablesButNotAPatternsTable) {
    std::vector<std::string> names;
    std::vector<SelItem*> erased;
    auto* owned = new TVXSelection(form);
    owned->AutoEraseData = true;
    SelItem* first = MakeTable(3, names);
    owned->SetParams(first);
    // With a handler set, releasing the table is the handler's job. It also records the pointer,
    // which is later only compared, not followed.
    owned->OnEraseData = [&](TVXSelection*, SelItem* t) {
        erased.push_back(t);
        delete[] t;
    };
    SelItem* second = MakeTable(2, names);
    // Giving the control a new table releases the one it held, so the first table reaches the
    // handler at this point.
    owned->SetParams(second);
    EXPECT_EQ(erased, (std::vector<SelItem*>{first}));

    // A copy uses the pattern's table and never frees it.
    auto* copy = new TVXSelection(form);
    copy->AutoEraseData = true;
    copy->CopyFromPattern(owned, 0, false);
    EXPECT_EQ(copy->ChoiceTable(), second);
    // AutoEraseData is on, yet the borrowed table must survive the copy, because the pattern still
    // uses it.
    delete copy;
    EXPECT_EQ(erased.size(), 1u);
    SelItem* third = MakeTable(1, names);
    copy = new TVXSelection(form);
    copy->CopyFromPattern(owned, 0, false);
    copy->SetParams(third); // its own from now on, freed as an array (no handler)
    delete copy;
    // The count stays at 1: the third table was released without reaching the pattern's handler.
    EXPECT_EQ(erased.size(), 1u);
    // The pattern goes last, after the copies that borrowed its table. Its destruction releases
    // the second table through the handler.
    delete owned;
    EXPECT_EQ(erased, (std::vector<SelItem*>{first, second}));
}

TEST_F(SelectionTest, GrabClosedAndOpen) {
    TVXImageList images(16, 16, form);
    QPixmap red(16, 16), green(16, 16);
    red.fill(Qt::red);
    green.fill(Qt::darkGreen);
    images.Add(red);
    images.Add(green);
    sel->Images = &images;
    sel->EnableFullText = true;
    data->SetByte("Bajt", 3);
    sel->GetData();
    // Both selections use the same static table. This is fine because neither has AutoEraseData
    // set.
    other->OnSetParams = [](TVXSelection* s) { s->SetParams(kTable); };
    other->Reference = "Slovo";
    other->IntType = TVXSelection::itWord;
    data->SetWord("Slovo", 1);
    other->GetData();
    form->resize(260, 100);
    Activate(form);
    const QString dir = QString::fromUtf8(testutils::SandboxDir().c_str());
    // Only the saving is checked; no pixels are compared. The pictures are left in the sandbox
    // directory for viewing.
    EXPECT_TRUE(form->grab().save(dir + "/selection-closed.png"));
    sel->MenuBreakCount = 3;
    sel->Launch();
    ASSERT_TRUE(sel->MenuWidget());
    QApplication::processEvents();
    EXPECT_TRUE(sel->MenuWidget()->grab().save(dir + "/selection-columns.png"));
    // The column popup is closed before the break count goes back to 0, so the next Launch builds
    // an ordinary QMenu.
    sel->MenuWidget()->hide();
    sel->MenuBreakCount = 0;
    sel->Launch();
    auto* menu = qobject_cast<QMenu*>(sel->MenuWidget());
    ASSERT_TRUE(menu);
    QMenu* group = Find(menu, QString::fromUtf8("Dřevěná"))->menu();
    // No mouse opens the submenu here, so it is shown by hand before being grabbed.
    group->popup(QPoint(0, 0));
    QApplication::processEvents();
    EXPECT_TRUE(menu->grab().save(dir + "/selection-menu.png"));
    EXPECT_TRUE(group->grab().save(dir + "/selection-group.png"));
    // The submenu is hidden before its parent menu, and the closing events run while the form
    // still exists.
    group->hide();
    menu->hide();
    QApplication::processEvents();
}
