// Dynamic panels: the rows, positions and caption texts built from small adjustment descriptions,
// the limits a handler changes, empty and repeated fills, and the exclusive check boxes.

#include "ControlTestKit.h"
#include "VXCheckBox.h"
#include "VXDoubleEdit.h"
#include "VXDynamicPanel.h"
#include "VXGroupBox.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXMultiLineEdit.h"
#include "VXUpravyItem.h"

#include <QLabel>

using namespace kit;

namespace {

// Titles and units are cp1250, as the description tables hold them.
const char* Cp(const char* utf8) {
    // The description rows hold bare char pointers, so each converted string has to outlive the
    // table built from it. The static list keeps the strings until the program ends, and the
    // unique_ptr keeps every TVXString at its address when the vector reallocates, so pointers
    // returned earlier stay valid. Each call adds an entry, even for a text converted before.
    static std::vector<std::unique_ptr<TVXString>> kept;
    kept.push_back(std::make_unique<TVXString>(VXFromQString(QString::fromUtf8(utf8))));
    return kept.back()->c_str();
}

// One record with an item of each needed type feeds a form that holds a single panel. The tests
// find what Fill built by position or by control type, because the panel gives them no handle per
// row.
class DynamicPanelTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        record->SetWord("Slovo", 7);
        record->SetDouble("Cena", 2.5);
        record->SetByte("Bajt", 2);
        record->SetBool("Ano", 1);
        record->SetDword("Dvojslovo", 0x4);
        record->SetString("A1", "Popis");
        // The record is filled and handed over before the form is constructed; the form's
        // constructor does not receive it as an argument.
        SetNextFormData(record.get(), nullptr);
        form = new TTestForm();
        form->resize(780, 560);
        panel = new TVXDynamicPanel(form);
        panel->setObjectName("Upravy");
        panel->setGeometry(0, 0, 760, 40);
        form->Loaded();
        Activate(form);
    }
    void TearDown() override {
        // The panel is a child of the form and goes with it, so it needs no delete of its own.
        delete form;
        ControlTest::TearDown();
    }
    // Direct children only: a label nested inside a group box or another built control is not
    // counted as a row label.
    QList<QLabel*> Labels() const { return panel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly); }
    // The match is on the exact top left corner, so a row shifted by one pixel gives null. Tests
    // check the result before using it, or expect null to prove that a label is absent.
    QLabel* LabelAt(int x, int y) const {
        for (QLabel* l : Labels())
            if (l->pos() == QPoint(x, y)) return l;
        return nullptr;
    }
    // Keeps the order of the panel's component list, which the tests rely on when they index the
    // result by row. The cast also accepts classes derived from T.
    template <class T> std::vector<T*> Made() const {
        std::vector<T*> v;
        for (TVXComponent* c : panel->Components())
            if (auto* t = dynamic_cast<T*>(c->Widget())) v.push_back(t);
        return v;
    }

    TTestForm* form = nullptr;
    TVXDynamicPanel* panel = nullptr;
};

} // namespace

TEST_F(DynamicPanelTest, RowsArePlacedAndCaptionedByKind) {
    // The fifth and sixth fields are the limits, the seventh selects the item type and the last
    // names the item. In the surcharge, deduction and range rows type 3 gives a Word edit, 8 a
    // Double edit, 2 a Byte edit and 1 no edit at all.
    const TUpravyItem rows[] = {
        {UPR_HEADING, 0, Cp("Přirážky"), nullptr, 0, 0, 0, ""},
        {UPR_SURCHARGE, 0, Cp("Poloha v obci"), "%", 0, 10, 3, "Slovo"},
        {UPR_DEDUCTION, 0, Cp("Hluk"), "%", -5, 15, 8, "Cena"},
        {UPR_RANGE, 0, Cp("Vybavení"), Cp("Kč"), 5, 20, 2, "Bajt"},
        {UPR_CHECK, 0, "Bez textu", "%", 0, 0, 1, "Ano"},
        {UPR_CHECK, 0, "Bit dva", "%", 2, 3, 4, "Dvojslovo"},
        {UPR_OPTION, 0, "samostatna volba", nullptr, 0, 0, 0, ""},
        {UPR_OPTIONGROUP, 0, "Druh", nullptr, 0, 0, 2, "Bajt"},
        {UPR_OPTION, 0, "prvni", nullptr, 0, 0, 0, ""},
        {UPR_OPTION, 0, "druha", nullptr, 0, 0, 0, ""},
        {UPR_OPTION, 0, "treti", nullptr, 0, 0, 0, ""},
        {UPR_NOTE, 0, Cp("Poznámka"), nullptr, 0, 0, 0, ""},
        {UPR_SURCHARGE, 0, "Bez editu", "%", 0, 4, 1, "Ano"},
        {11, 0, "neznamy druh", nullptr, 0, 0, 0, ""},
        {UPR_MULTILINE, 0, "Popis", nullptr, 0, 0, 0, "A1"},
        {UPR_END, 0, nullptr, nullptr, 0, 0, 0, nullptr},
    };
    panel->Fill(rows);
    EXPECT_FALSE(panel->IsEmpty());
    EXPECT_EQ(panel->Tag, TAG_VX_DYNAMICPANEL);

    const QFontMetrics fm(panel->font());
    QLabel* heading = LabelAt(2, 0);
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->text(), QString::fromUtf8("Přirážky"));
    EXPECT_TRUE(heading->font().bold());
    // The heading is bold, so its height comes from its own font and not from the panel's. Every
    // later y is built on measured heights in the same way, which keeps the test independent of
    // the installed fonts.
    const int y1 = QFontMetrics(heading->font()).height() + 4;

    // Surcharge: caption, sign, integer edit within the row's limits, unit; read from the item.
    QLabel* surcharge = LabelAt(6, y1);
    ASSERT_TRUE(surcharge);
    // Only the upper limit appears in the caption, with the unit directly after the number; the
    // lower limit shows up in the edit alone.
    EXPECT_EQ(surcharge->text(), QString::fromUtf8("Poloha v obci až do + 10%"));
    EXPECT_TRUE(surcharge->wordWrap());
    EXPECT_EQ(surcharge->width(), 490);
    ASSERT_TRUE(LabelAt(500, y1));
    EXPECT_EQ(LabelAt(500, y1)->text(), "+");
    ASSERT_TRUE(LabelAt(570, y1));
    EXPECT_EQ(LabelAt(570, y1)->text(), "%");
    const auto ints = Made<TVXIntEdit>();
    ASSERT_EQ(ints.size(), 2u);
    // The height is the edit's own, so only the position and the width of 50 are fixed here.
    EXPECT_EQ(ints[0]->geometry(), QRect(510, y1, 50, ints[0]->height()));
    EXPECT_EQ(ints[0]->IntType, itWord);
    EXPECT_EQ(ints[0]->MinValue, 0);
    EXPECT_EQ(ints[0]->MaxValue, 10);
    EXPECT_EQ(ints[0]->Reference, "Slovo");
    EXPECT_EQ(ints[0]->text(), "7");
    // The taller of edit and caption decides the row height, since a wrapped caption may need more
    // than one line. The gap to the next row is 2.
    const int y2 = y1 + std::max(ints[0]->height(), surcharge->height()) + 2;

    // Deduction on a Double item: two decimals, the limits, the "-" forms.
    QLabel* deduction = LabelAt(6, y2);
    ASSERT_TRUE(deduction);
    EXPECT_EQ(deduction->text(), QString::fromUtf8("Hluk až do - 15%"));
    EXPECT_EQ(LabelAt(500, y2)->text(), "-");
    const auto doubles = Made<TVXDoubleEdit>();
    ASSERT_EQ(doubles.size(), 1u);
    EXPECT_EQ(doubles[0]->pos(), QPoint(510, y2));
    EXPECT_EQ(doubles[0]->DecimalPlaces, 2);
    // The lower limit -5 reaches the edit although the caption mentions only 15.
    EXPECT_EQ(doubles[0]->MinValue, -5);
    EXPECT_EQ(doubles[0]->MaxValue, 15);
    const int y3 = y2 + std::max(doubles[0]->height(), deduction->height()) + 2;

    // Range: the limits written out, no sign label, no trailing blank.
    QLabel* range = LabelAt(6, y3);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->text(), QString::fromUtf8("Vybavení 5 až 20 Kč"));
    EXPECT_EQ(LabelAt(500, y3), nullptr);
    // The range row owns the second integer edit, because the deduction before it made a Double
    // edit.
    EXPECT_EQ(ints[1]->IntType, itByte);
    EXPECT_EQ(ints[1]->pos(), QPoint(510, y3));

    // Checks: no text without limits; the deduction form wins over the surcharge; a bit of a Dword.
    const auto checks = Made<TVXCheckBox>();
    ASSERT_EQ(checks.size(), 2u);
    // The row's title does not become the box text; with both limits 0 the text stays empty.
    EXPECT_EQ(checks[0]->text(), QString());
    EXPECT_EQ(checks[0]->IntType, TVXCheckBox::itBool);
    EXPECT_TRUE(checks[0]->GetChecked());
    // The limits are 2 and 3, and a lower limit other than 0 gives "- 2%" where "+ 3%" would
    // otherwise be possible.
    EXPECT_EQ(checks[1]->text(), "- 2%");
    EXPECT_EQ(checks[1]->IntType, TVXCheckBox::itDword);
    // The 2 in the fifth field serves as the bit number as well as the deduction. The item holds
    // 0x4, which is bit 2, so the box starts checked.
    EXPECT_EQ(checks[1]->BitNr, 2);
    EXPECT_TRUE(checks[1]->GetChecked());
    EXPECT_EQ(checks[1]->geometry().topLeft(), QPoint(510, checks[0]->y() + checks[0]->height() + 2));
    EXPECT_EQ(checks[1]->width(), 70);

    // The option group takes the three options that follow; the lone option builds nothing.
    const auto groups = Made<TVXGroupBoxEx>();
    ASSERT_EQ(groups.size(), 1u);
    // The note after "treti" ends the run of options. The option before the group is not
    // collected, so the count is 3 and not 4.
    EXPECT_EQ(groups[0]->findChildren<TVXRadioButton*>().size(), 3);
    EXPECT_EQ(groups[0]->x(), 2);
    EXPECT_EQ(groups[0]->IntType, TVXGroupBox::itByte);
    EXPECT_TRUE(groups[0]->AllowUncheck);
    const int yNote = groups[0]->y() + groups[0]->height() + 4;
    ASSERT_TRUE(LabelAt(2, yNote));
    EXPECT_EQ(LabelAt(2, yNote)->text(), QString::fromUtf8("Poznámka"));
    // The lone option must not fall back to a plain label either.
    for (QLabel* l : Labels())
        EXPECT_NE(l->text(), "samostatna volba");

    // An adjustment row of a Bool item keeps its labels and has no edit.
    const int yNoEdit = yNote + fm.height() + 4;
    ASSERT_TRUE(LabelAt(6, yNoEdit));
    EXPECT_EQ(LabelAt(6, yNoEdit)->text(), QString::fromUtf8("Bez editu až do + 4%"));
    EXPECT_EQ(LabelAt(570, yNoEdit)->text(), "%");

    // The long text: caption 80 wide, the edit at x 85, four lines high.
    const auto memos = Made<TVXMultiLineEdit>();
    ASSERT_EQ(memos.size(), 1u);
    // Without an edit the caption alone sets the row height.
    const int yMemo = yNoEdit + LabelAt(6, yNoEdit)->height() + 2;
    EXPECT_EQ(memos[0]->geometry(), QRect(85, yMemo, 650, 4 * fm.height() + 4));
    EXPECT_EQ(LabelAt(6, yMemo)->width(), 80);
    EXPECT_EQ(memos[0]->GetContent(), "Popis");
    // Below the last row come 6 and then a bottom margin of 20. That 20 is also the whole height
    // of a panel filled with no rows.
    EXPECT_EQ(panel->height(), yMemo + std::max(memos[0]->height(), 4 * fm.height()) + 6 + 20);

    // Filled again from scratch: the same controls once.
    const qsizetype labels = Labels().size();
    const int32_t components = panel->ComponentCount();
    panel->Fill(rows);
    EXPECT_EQ(Labels().size(), labels);
    EXPECT_EQ(panel->ComponentCount(), components);

    const QString dir = QString::fromUtf8(testutils::SandboxDir().c_str());
    EXPECT_TRUE(form->grab().save(dir + "/dynamicpanel.png"));
}

TEST_F(DynamicPanelTest, EmptyListsSourceDataAndVisibility) {
    const TUpravyItem onlyEnd[] = {{UPR_END, 0, nullptr, nullptr, 0, 0, 0, nullptr}};
    const TUpravyItem one[] = {
        {UPR_NOTE, 0, "Jen poznamka", nullptr, 0, 0, 0, ""},
        {UPR_END, 0, nullptr, nullptr, 0, 0, 0, nullptr},
    };
    EXPECT_TRUE(panel->IsEmpty());
    panel->Fill(one);
    panel->Fill(onlyEnd);
    // IsEmpty tells whether the panel has a description, not whether it shows rows: a list holding
    // just the end mark counts as filled.
    EXPECT_FALSE(panel->IsEmpty());
    EXPECT_TRUE(Labels().isEmpty());
    EXPECT_EQ(panel->height(), 20);
    EXPECT_TRUE(panel->isVisible());

    // No list and no handler: emptied, left as it was. A handler may hand its list over.
    panel->Fill(one);
    panel->hide();
    // The panel is hidden first, so that a Fill which showed it in spite of having no list would
    // be noticed.
    panel->Fill(nullptr);
    EXPECT_TRUE(panel->IsEmpty());
    EXPECT_TRUE(Labels().isEmpty());
    EXPECT_FALSE(panel->isVisible());
    std::vector<const TUpravyItem*> asked;
    panel->OnGetSourceData = [&](TVXDynamicPanel* sender, const TUpravyItem* items) {
        asked.push_back(items);
        // The handler supplies the list by calling back into the panel in the middle of Fill.
        sender->SetDescription(one);
    };
    panel->show();
    panel->Fill(nullptr);
    // One entry proves that SetDescription did not trigger the handler again, and that the handler
    // saw the null list passed to Fill.
    EXPECT_EQ(asked, (std::vector<const TUpravyItem*>{nullptr}));
    // The panel holds the caller's pointer and not a copy of the rows, so the array has to live as
    // long as the panel uses it.
    EXPECT_EQ(panel->Description(), one);
    ASSERT_EQ(Labels().size(), 1);
    EXPECT_EQ(Labels()[0]->text(), "Jen poznamka");
    EXPECT_TRUE(panel->isVisible());
    panel->Clear();
    EXPECT_TRUE(panel->IsEmpty());
    EXPECT_TRUE(Labels().isEmpty());

    // Filled before its window is first shown: shown with it.
    TTestForm later;
    auto* early = new TVXDynamicPanel(&later);
    early->Fill(one);
    later.show();
    EXPECT_TRUE(early->isVisible());
    EXPECT_EQ(early->findChildren<QLabel*>().size(), 1);
    EXPECT_TRUE(early->findChildren<QLabel*>()[0]->isVisible());
}

// The limits go to the handler by reference, and the changed values must reach both the caption
// and the edit. Here 5 to 20 becomes 4 to 25, and 0 to 10 becomes -1 to 15.
TEST_F(DynamicPanelTest, UpdateHandlerChangesLimitsAndExtraText) {
    const TUpravyItem rows[] = {
        {UPR_RANGE, 0, "Sklon", "%", 5, 20, 7, "Dvojslovo"},
        {UPR_SURCHARGE, 0, "Tvar", "%", 0, 10, 3, "Slovo"},
        {UPR_END, 0, nullptr, nullptr, 0, 0, 0, nullptr},
    };
    std::vector<std::string> refs;
    panel->OnUpdateItem = [&](TVXDynamicPanel*, const char* reference, int32_t& min, int32_t& max,
                              TVXString& extra) {
        refs.emplace_back(reference);
        // The text set for the first row must not carry over to the second, so each call starts
        // with an empty one.
        EXPECT_TRUE(extra.IsEmpty());
        min -= 1;
        max += 5;
        extra = "(svah)";
    };
    panel->Fill(rows);
    // One call per row, in row order.
    EXPECT_EQ(refs, (std::vector<std::string>{"Dvojslovo", "Slovo"}));
    EXPECT_EQ(LabelAt(6, 0)->text(), QString::fromUtf8("Sklon 4 až 25 % (svah)"));
    const auto ints = Made<TVXIntEdit>();
    ASSERT_EQ(ints.size(), 2u);
    // Type 7 gives a signed 32-bit edit for the same item that type 4 treats as a Dword in a check
    // row: the row decides, not the item.
    EXPECT_EQ(ints[0]->IntType, itInt32);
    EXPECT_EQ(ints[0]->MinValue, 4);
    EXPECT_EQ(ints[0]->MaxValue, 25);
    // Surcharges do not show the extra text.
    EXPECT_EQ(LabelAt(6, ints[1]->y())->text(), QString::fromUtf8("Tvar až do + 15%"));
    EXPECT_EQ(ints[1]->MinValue, -1);
}

TEST_F(DynamicPanelTest, ExclusiveChecksClearThoseOfOtherItems) {
    // These values replace those of SetUp before Fill, which is when the boxes read their items.
    record->SetByte("Bajt", 0x2);
    record->SetBool("Ano", 1);
    record->SetWord("Slovo", 1);
    const TUpravyItem rows[] = {
        {UPR_EXCLUSIVECHECK, 0, "Bit nula", "%", 0, 5, 2, "Bajt"},
        {UPR_EXCLUSIVECHECK, 0, "Bit jedna", "%", 1, 0, 2, "Bajt"},
        {UPR_EXCLUSIVECHECK, 0, "Ano", "%", 0, 3, 1, "Ano"},
        {UPR_CHECK, 0, "Mimo skupinu", "%", 0, 0, 3, "Slovo"},
        {UPR_END, 0, nullptr, nullptr, 0, 0, 0, nullptr},
    };
    panel->Fill(rows);
    const auto checks = Made<TVXCheckBox>();
    ASSERT_EQ(checks.size(), 4u);
    // The ordinary check row stays outside the group, so three of the four boxes belong to it.
    ASSERT_EQ(panel->ExclusiveGroup().size(), 3u);
    EXPECT_EQ(checks[0]->text(), "+ 5%");
    EXPECT_FALSE(checks[0]->GetChecked());
    // The byte 0x2 sets bit 1 and the Bool is 1, so boxes of two items start checked. Filling does
    // not enforce the exclusion; a click does.
    EXPECT_TRUE(checks[1]->GetChecked());
    EXPECT_TRUE(checks[2]->GetChecked());
    EXPECT_TRUE(checks[3]->GetChecked());

    // Checking bit 0 clears the box of the other item (and its item), not bit 1 of the same item.
    checks[0]->setFocus();
    QTest::mouseClick(checks[0], Qt::LeftButton);
    EXPECT_TRUE(checks[0]->GetChecked());
    EXPECT_TRUE(checks[1]->GetChecked());
    EXPECT_FALSE(checks[2]->GetChecked());
    EXPECT_TRUE(checks[3]->GetChecked());
    // Bit 0 joins bit 1: 0x2 becomes 0x3. The Bool item is written too, not just its box.
    EXPECT_EQ(record->GetByte("Bajt"), 0x3);
    EXPECT_EQ(record->GetBool("Ano"), 0);
    EXPECT_EQ(record->GetWord("Slovo"), 1);

    // Unchecking touches nothing else; checking the Bool box clears both bits' boxes.
    QTest::mouseClick(checks[0], Qt::LeftButton);
    EXPECT_FALSE(checks[0]->GetChecked());
    EXPECT_TRUE(checks[1]->GetChecked());
    EXPECT_FALSE(checks[2]->GetChecked());
    QTest::mouseClick(checks[2], Qt::LeftButton);
    EXPECT_TRUE(checks[2]->GetChecked());
    EXPECT_FALSE(checks[1]->GetChecked());
    // Unchecking bit 0 left 0x2, and checking the Bool box then cleared bit 1, which gives 0.
    EXPECT_EQ(record->GetByte("Bajt"), 0);
    EXPECT_EQ(record->GetBool("Ano"), 1);

    // A change that comes with the flag set leaves the group alone.
    panel->OnGroupCheckBoxesChangeData(checks[1], true, true);
    EXPECT_TRUE(checks[2]->GetChecked());
}
