// The list view over a list of records: lines and their texts, the adding line, keys, inserting,
// copying and deleting with their events, refills, heights and the focus at its ends.

#include "ControlTestKit.h"
#include "VXExpression.h"
#include "VXFile.h"
#include "VXList.h"
#include "VXListView.h"

#include <QHeaderView>
#include <QLocale>

using namespace kit;

namespace {

// The table and the class object are function statics, built on the first call, so all records in
// these tests share one class description. The row with the null name ends the table. The item
// types differ so that one record can supply every row of the text table in LineTextsByItemType.
TVXDataClass* EntryClass() {
    static DataItem rows[] = {
        {"Nazev", dtString, 0, 0, 0, 1, nullptr},  {"Cena", dtDouble, 0, 0, 0, 1, nullptr},
        {"Stav", dtByte, 0, 0, 0, 1, nullptr},     {"Obraz", dtInt32, 0, 0, 0, 1, nullptr},
        {"Ano", dtBool, 0, 0, 0, 1, nullptr},      {"Vzorec", dtExpression, 0, 0, 0, 1, nullptr},
        {"Podlisty", dtList, 0, 0, 0, 1, nullptr}, {"Soubor", dtFile, 0, 0, 0, 1, nullptr},
        {"Pocet", dtInt16, 0, 0, 0, 1, nullptr},   {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_LV_ENTRY", 0, rows);
    return &dc;
}

// The two lists differ in one point: Polozky names EntryClass as the class of its elements, while
// Volne gives 0, so the view has no class from which to create a new record there.
TVXDataClass* HolderClass() {
    static DataItem rows[] = {
        {"Polozky", dtList, EntryClass(), 0, 0, 1, nullptr},
        {"Volne", dtList, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_LV_HOLDER", 0, rows);
    return &dc;
}

class ListViewTest : public ControlTest {
protected:
    // The holder must exist before the form, which is given its raw pointer. Setting the
    // references only tells the view where to read: Reference names a list in the form's data
    // object and ColumnReferences names the items of each record. Lines appear when a test calls
    // GetData.
    void SetUp() override {
        ControlTest::SetUp();
        testutils::UseCzechLocale();
        holder = std::make_unique<TVXDataClassObject>(HolderClass());
        form = std::make_unique<TTestForm>();
        form->SetDataObject(holder.get(), nullptr);
        view = new TVXListView(form.get());
        view->setObjectName("ListView1");
        view->setColumnCount(2);
        view->setHeaderLabels({QStringLiteral("Název"), QStringLiteral("Cena")});
        view->setColumnWidth(0, 120);
        view->setColumnWidth(1, 80);
        view->setGeometry(10, 10, 300, 100);
        view->Reference = "Polozky";
        view->ColumnReferences = {"Nazev", "Cena"};
    }
    TVXList* List() { return holder->GetList("Polozky"); }
    // Puts the record at the end of the list and hands it over, so the caller must not delete the
    // returned pointer. The view is not told, and a test has to call GetData before the new line
    // can be checked.
    TVXDataClassObject* Add(const char* name, double price) {
        auto* e = new TVXDataClassObject(EntryClass());
        e->SetString("Nazev", Utf8ToVX(name));
        e->SetDouble("Cena", price);
        List()->Insert(e);
        return e;
    }
    QStringList Captions() const {
        QStringList out;
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            out << view->topLevelItem(i)->text(0);
        return out;
    }
    // Reads the list index that each line carries, which is separate from the row it stands on.
    // The adding line carries -1, so one record followed by the adding line gives {0, -1}.
    QList<int> Indices() const {
        QList<int> out;
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            out << TVXListView::LineIndex(view->topLevelItem(i));
        return out;
    }
    // Sets the current line and the selection explicitly, so the result does not hang on the
    // selection mode. Row i must exist: topLevelItem returns null for any other number and the
    // second call would dereference it.
    void FocusLine(int i) {
        view->setCurrentItem(view->topLevelItem(i));
        view->topLevelItem(i)->setSelected(true);
    }

    // Declared before the form because members are destroyed in reverse order, and the form refers
    // to this object.
    std::unique_ptr<TVXDataClassObject> holder;
    std::unique_ptr<TTestForm> form;
    // Owned by the form as its child, so the pointer is dead once the form is reset.
    TVXListView* view = nullptr;

    // Destroys the form, and the view with it, while the holder and the base fixture's environment
    // still exist.
    void TearDown() override {
        form.reset();
        testutils::ResetLocale();
        ControlTest::TearDown();
    }
};

} // namespace

TEST_F(ListViewTest, KindMarkerAndEmptyListTakesNoFocus) {
    EXPECT_EQ(view->Tag, TAG_VX_LISTVIEW);
    EXPECT_EQ(view->NavMarks, static_cast<uint32_t>(NAV_CONTROL));
    EXPECT_EQ(view->Owner(), form.get());
    // With no records and no adding line the fill leaves nothing to stand on, which is why focus
    // is refused. A single record is enough to change the answer after the next GetData.
    view->GetData();
    EXPECT_TRUE(view->IsEmptyList());
    EXPECT_FALSE(CanTakeFocus(view));
    Add("Garáž", 1);
    view->GetData();
    EXPECT_FALSE(view->IsEmptyList());
}

TEST_F(ListViewTest, LineTextsByItemType) {
    TVXDataClassObject* e = Add("Kůlna", 1234567.891);
    e->SetByte("Stav", NaN_Byte);
    e->SetInt16("Pocet", -7);
    e->SetExpression("Vzorec", TVXExpression("3*4"));
    // Two empty sub-records are enough, since a list column shows only the number of its elements.
    e->GetList("Podlisty")->Insert(new TVXDataClassObject(EntryClass()));
    e->GetList("Podlisty")->Insert(new TVXDataClassObject(EntryClass()));
    e->GetFile("Soubor")->ChangeName("foto.jpg"_vx);
    TVXDataClassObject* nan = Add("Bez ceny", NaN_Double());

    // Each row points the first column at another item of the first record. The price 1234567.891
    // comes out rounded to two decimals, with a decimal comma and non-breaking spaces between the
    // thousands. Ano was never set and Chybi does not exist in EntryClass; both give an empty
    // text.
    struct Case {
        const char* reference;
        QString text;
    } cases[] = {
        {"Nazev", QStringLiteral("Kůlna")},
        {"Cena", QStringLiteral("1\u00a0234\u00a0567,89")},
        {"Stav", QStringLiteral("255")}, // not-given integers show their number
        {"Pocet", QStringLiteral("-7")},
        {"Vzorec", QStringLiteral("3*4")}, // the expression's text, not its result
        {"Podlisty", QStringLiteral("2")},
        {"Soubor", QStringLiteral("foto.jpg")},
        {"Ano", QString()},
        {"Chybi", QString()},
    };
    for (const Case& c : cases) {
        // New references show after a refill, so the line is fetched again from the view on every
        // pass instead of being kept.
        view->ColumnReferences = {c.reference, "Cena"};
        view->GetData();
        EXPECT_EQ(view->topLevelItem(0)->text(0), c.text) << c.reference;
    }
    view->ColumnReferences = {"Nazev", "Cena"};
    view->GetData();
    // Without a NaNRepresentation the cell shows what the locale makes of NaN, so the expected
    // text is computed the same way and not spelled out.
    EXPECT_EQ(view->topLevelItem(1)->text(1), QLocale().toString(nan->GetDouble("Cena"), 'f', 2));
    view->NaNRepresentation = VXToQString("Neudáno"_vx);
    view->GetData();
    EXPECT_EQ(view->topLevelItem(1)->text(1), QStringLiteral("Neudáno"));
    // The replacement text touches only the missing number; the name on the same line stays.
    EXPECT_EQ(view->topLevelItem(1)->text(0), QStringLiteral("Bez ceny"));
}

TEST_F(ListViewTest, ImagesFromIntegerItems) {
    TVXDataClassObject* e = Add("A", 1);
    e->SetInt32("Obraz", 2);
    e->SetByte("Stav", 1);
    view->Icon1Reference = "Obraz";
    view->Icon2Reference = "Nazev"; // not an integer: no image
    view->EnableAdding = true;
    view->LastLineIcon1Index = 1;
    view->GetData();
    EXPECT_EQ(view->topLevelItem(0)->data(0, VXImageIndexRole).toInt(), 2);
    // The value -1 stands for no image. Icon2Reference names a string item, so the state image
    // stays unset even though the item has a value.
    EXPECT_EQ(view->topLevelItem(0)->data(0, VXStateIndexRole).toInt(), -1);
    // The adding line has no record to read an icon from and takes LastLineIcon1Index. Its second
    // icon was not set and remains -1.
    EXPECT_EQ(view->topLevelItem(1)->data(0, VXImageIndexRole).toInt(), 1);
    EXPECT_EQ(view->topLevelItem(1)->data(0, VXStateIndexRole).toInt(), -1);
}

TEST_F(ListViewTest, AddingLineOnAnEmptyListAndEnter) {
    view->EnableAdding = true;
    view->LastLineText = QStringLiteral("Přidat objekt");
    std::vector<TVXDataObject*> inserted, opened;
    // The handler receives the new record and fills it in. The line later reads "Nový", so the
    // text shown includes what the handler wrote.
    view->OnInsertItem = [&](TVXListView*, TVXList*, TVXDataObject* o) {
        o->SetString("Nazev", "Nový"_vx);
        inserted.push_back(o);
    };
    view->OnCreateInterface = [&](TVXListView*, TVXList*, TVXDataObject* o) { opened.push_back(o); };
    view->GetData();
    ASSERT_EQ(view->topLevelItemCount(), 1);
    QTreeWidgetItem* adding = view->topLevelItem(0);
    EXPECT_EQ(adding->text(0), QStringLiteral("Přidat objekt"));
    EXPECT_TRUE(adding->font(0).italic());
    EXPECT_EQ(adding->foreground(0).color(), VXColor(0xFF0000));
    // Filling alone selects nothing here; the selection comes when the view gets the focus, as
    // checked below.
    EXPECT_TRUE(view->selectedItems().isEmpty());

    Activate(form.get());
    view->setFocus();
    // Lets pending focus events run before the selection is read.
    QApplication::processEvents();
    ASSERT_EQ(view->selectedItems().size(), 1);
    EXPECT_EQ(view->currentItem(), adding);

    // Enter on the adding line creates a record, puts it in the list, reports it through
    // OnInsertItem and then opens it through OnCreateInterface. Both events must get the very
    // object that the list holds.
    Press(Qt::Key_Return);
    ASSERT_EQ(List()->Count(), 1u);
    ASSERT_EQ(inserted.size(), 1u);
    EXPECT_EQ(List()->GetItem(0), inserted[0]);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], inserted[0]);
    EXPECT_EQ(view->topLevelItemCount(), 2);
    // The new record takes row 0 and becomes current, while the adding line moves down to row 1.
    EXPECT_EQ(view->currentItem(), view->topLevelItem(0));
    EXPECT_EQ(view->topLevelItem(0)->text(0), QStringLiteral("Nový"));
    EXPECT_EQ(Indices(), (QList<int>{0, -1}));
}

TEST_F(ListViewTest, DeleteAndInsertKeepIndicesInStep) {
    TVXDataClassObject* p = Add("P", 1);
    TVXDataClassObject* q = Add("Q", 2);
    Add("R", 3);
    view->GetData();
    Activate(form.get());
    view->setFocus();

    // Delete on Q: out of the list, its line gone, R moves up, Q destroyed after the event.
    std::vector<std::string> events;
    // When the event arrives the record has already left the list, so IndexOf gives -1, but it is
    // still alive and its name can be read. A handler must not keep the pointer afterwards.
    view->OnDeleteItem = [&](TVXListView*, TVXList* list, TVXDataObject* o) {
        events.push_back("delete " + std::string(o->GetString("Nazev").c_str()));
        EXPECT_EQ(list->IndexOf(o), -1);
    };
    FocusLine(1);
    Press(Qt::Key_Delete);
    EXPECT_EQ(events, (std::vector<std::string>{"delete Q"}));
    EXPECT_EQ(Captions(), (QStringList{"P", "R"}));
    // R carried index 2 before the deletion. It must drop to 1, because the list now holds two
    // records and 2 would point past its end.
    EXPECT_EQ(Indices(), (QList<int>{0, 1}));

    // Refused deletion keeps everything.
    view->OnCanDeleteItem = [](TVXListView*, TVXList*, TVXDataObject*, bool& can) { can = false; };
    FocusLine(0);
    Press(Qt::Key_Delete);
    EXPECT_EQ(List()->Count(), 2u);
    view->OnCanDeleteItem = nullptr;

    // Insert on P puts a copy below it.
    FocusLine(0);
    // No OnCopyItem handler is set, so the view itself puts the copy into the list. The copy is a
    // separate object with the same name, it stands at index 1 and its line becomes current.
    Press(Qt::Key_Insert);
    ASSERT_EQ(List()->Count(), 3u);
    EXPECT_EQ(List()->GetItem(0), p);
    EXPECT_NE(List()->GetItem(1), p);
    EXPECT_EQ(Captions(), (QStringList{"P", "P", "R"}));
    EXPECT_EQ(Indices(), (QList<int>{0, 1, 2}));
    EXPECT_EQ(view->currentItem(), view->topLevelItem(1));
    (void)q;

    // Enter on R's line opens R.
    std::vector<TVXDataObject*> opened;
    view->OnCreateInterface = [&](TVXListView*, TVXList*, TVXDataObject* o) { opened.push_back(o); };
    FocusLine(2);
    Press(Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1u);
    // R's index went from 1 back to 2 when the copy came in above it. Opening the right record
    // shows that the line's index was moved along.
    EXPECT_EQ(opened[0], List()->GetItem(2));
}

TEST_F(ListViewTest, CopyHandlerThatKeepsTheCopyOutsideTakesTheLineBack) {
    Add("P", 1);
    view->GetData();
    int copies = 0;
    // Counts the call but leaves the copy out of the list.
    view->OnCopyItem = [&](TVXListView*, TVXList*, TVXDataObject*, TVXDataObject*, int32_t) { ++copies; };
    // The arguments are the target index and the line to copy. Since the copy did not arrive in
    // the list, the result is null and no line is left behind without a record.
    EXPECT_EQ(view->InsertOneItem(1, view->topLevelItem(0)), nullptr);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(view->topLevelItemCount(), 1);
    EXPECT_EQ(List()->Count(), 1u);

    // A handler that puts it where asked gets its line.
    view->OnCopyItem = [](TVXListView*, TVXList* list, TVXDataObject* o, TVXDataObject*, int32_t index) {
        // Inserting at the index passed in keeps the list order equal to the line order, so the
        // indices read 0, 1.
        list->Insert(o, static_cast<uint16_t>(index));
    };
    ASSERT_NE(view->InsertOneItem(1, view->topLevelItem(0)), nullptr);
    EXPECT_EQ(List()->Count(), 2u);
    EXPECT_EQ(Indices(), (QList<int>{0, 1}));
}

TEST_F(ListViewTest, NoListOrNoElementClassInsertsNothing) {
    // The holder has no item of this name, so there is no list to insert into and the call returns
    // null without adding a line.
    view->Reference = "Nic";
    EXPECT_EQ(view->InsertOneItem(-1, nullptr), nullptr);
    EXPECT_EQ(view->topLevelItemCount(), 0);

    view->Reference = "Volne"; // a list item without element class
    view->EnableAdding = true;
    view->GetData();
    int asked = 0;
    // With no element class the view asks the handler once and passes null. The handler supplies
    // nothing, so the insertion is given up and only the adding line remains.
    view->OnGetDataObject = [&](TVXListView*, TVXDataObject* o) {
        EXPECT_EQ(o, nullptr);
        ++asked;
    };
    EXPECT_EQ(view->InsertOneItem(-1, nullptr), nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(view->topLevelItemCount(), 1);
}

TEST_F(ListViewTest, RefillKeepsTheSelectedPosition) {
    for (const char* n : {"A", "B", "C", "D", "E", "F"})
        Add(n, 1);
    view->EnableAdding = true;
    view->GetData();
    // Row 5 is F, the last record; the adding line is row 6.
    FocusLine(5);
    // Empties the list behind the view's back; the old lines stay until GetData.
    List()->Clear(true);
    for (const char* n : {"A", "B", "C"})
        Add(n, 1);
    view->GetData();
    // Four lines remain, rows 0 to 3, so the remembered row 5 is cut down to 3. If nothing were
    // selected, value(0) would give null and the index -1, failing the check without a crash.
    EXPECT_EQ(view->indexOfTopLevelItem(view->selectedItems().value(0)), 3); // the adding line

    FocusLine(3);
    // Taking away the adding line leaves rows 0 to 2, so the remembered row 3 becomes 2.
    view->EnableAdding = false;
    view->GetData();
    EXPECT_EQ(view->indexOfTopLevelItem(view->selectedItems().value(0)), 2);

    // With remembering switched off, a refill goes back to row 0 even though row 2 still exists.
    view->RememberSelIndex = false;
    FocusLine(2);
    view->GetData();
    EXPECT_EQ(view->indexOfTopLevelItem(view->selectedItems().value(0)), 0);
}

TEST_F(ListViewTest, HeightFollowsLinesAndColumns) {
    QFont f = view->font();
    f.setPixelSize(11); // character height below 16: lines are 16 + 1
    view->setFont(f);
    // The numbers below hold only for a font lower than 16 pixels, so the test stops here if the
    // platform's font is taller.
    ASSERT_LT(QFontMetrics(f).height(), 16);
    for (const char* n : {"A", "B", "C"})
        Add(n, 1);
    view->GetData();
    // Three records and one further row of 17 pixels make 68, and the fixed 9 brings the height to
    // 77.
    EXPECT_EQ(view->height(), 17 * 4 + 9);
    view->setColumnWidth(1, 400); // wider than the control: room for the scroll bar
    view->SetAutoHeight();
    // The columns now need 120 + 400 = 520 pixels in a control 300 wide. The extra grows from 9 to
    // 25, so the height becomes 93.
    EXPECT_EQ(view->height(), 17 * 4 + 25);

    view->AutoHeight = false;
    view->resize(300, 50);
    Add("D", 1);
    view->GetData();
    // With AutoHeight off, a refill with a fourth record must leave the height set by hand.
    EXPECT_EQ(view->height(), 50);
}

TEST_F(ListViewTest, ArrowsLeaveAtTheEnds) {
    // The neighbours are placed by geometry: one edit above the view, one starting at x 320, past
    // its right edge at 310, and one well below it.
    auto* above = new TTestEdit(form.get(), "A1");
    above->setGeometry(10, 0, 100, 8);
    view->move(10, 20);
    auto* right = new TTestEdit(form.get(), "A2");
    right->setGeometry(320, 20, 60, 20);
    auto* below = new TTestEdit(form.get(), "B1");
    below->setGeometry(10, 200, 100, 20);
    Add("A", 1);
    Add("B", 1);
    view->GetData();
    Activate(form.get());
    view->setFocus();
    FocusLine(0);
    // From the first of two lines Down only moves within the view. The second press, on the last
    // line, passes the focus on.
    Press(Qt::Key_Down);
    EXPECT_EQ(Focused(), view);
    EXPECT_EQ(view->currentItem(), view->topLevelItem(1));
    Press(Qt::Key_Down);
    EXPECT_EQ(Focused(), below);

    // The previous key moved the focus away, so it has to be given back before each further
    // direction is tried.
    view->setFocus();
    FocusLine(0);
    Press(Qt::Key_Up);
    EXPECT_EQ(Focused(), above);

    view->setFocus();
    FocusLine(1);
    Press(Qt::Key_Right);
    EXPECT_EQ(Focused(), right);
}

TEST_F(ListViewTest, DoubleClickOnTheAddingLineAddsAndOpens) {
    view->EnableAdding = true;
    view->LastLineText = "+";
    Add("A", 1);
    view->GetData();
    Activate(form.get());
    std::vector<TVXDataObject*> opened;
    view->OnCreateInterface = [&](TVXListView*, TVXList*, TVXDataObject* o) { opened.push_back(o); };
    // The rectangle is in viewport coordinates, so the click goes to the viewport and not to the
    // view itself.
    const QRect r = view->visualItemRect(view->topLevelItem(1));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(List()->Count(), 2u);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], List()->GetItem(1));

    // Makes the view much taller than its two lines, so a point 3 pixels above the bottom edge
    // hits no line. A double click there must neither add nor open.
    view->resize(300, 400);
    QApplication::processEvents();
    // Drops the record from the first double click, so the check below sees only the second.
    opened.clear();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(5, view->viewport()->height() - 3));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(List()->Count(), 2u);
}

TEST_F(ListViewTest, GrabWithImagesAndAddingLine) {
    QPixmap red(16, 16), green(16, 16);
    red.fill(Qt::red);
    green.fill(Qt::darkGreen);
    view->SmallImages = {red, green};
    view->Icon1Reference = "Obraz";
    view->EnableAdding = true;
    view->LastLineText = QStringLiteral("Přidat objekt");
    view->LastLineIcon1Index = 1;
    // Obraz is an index into SmallImages: 0 gives the red square and 1 the green one, which the
    // adding line shares through LastLineIcon1Index.
    Add("Garáž", 125000)->SetInt32("Obraz", 0);
    Add("Kůlna", 48500.5)->SetInt32("Obraz", 1);
    view->GetData();
    form->resize(330, 140);
    Activate(form.get());
    const QString out = QString::fromUtf8(testutils::SandboxDir().c_str()) + "/listview.png";
    EXPECT_TRUE(form->grab().save(out));
}
