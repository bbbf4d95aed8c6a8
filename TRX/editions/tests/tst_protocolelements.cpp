// The element rows of a construction-progress protocol: split and join, cell access, both
// completion sums, the fold of the buildings, the attachment flags and the template choice.

#include "ProtocolElements.h"
#include "ProtocolRecords.h"
#include "SharedRecords.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXDataClassObject.h"
#include "VXList.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <memory>
#include <vector>

namespace {

// Input for one element row. The defaults let the split and join cases give just element, index
// and part, while the completion cases spell out the weights they depend on.
struct Row {
    uint8_t element, index, part;
    double share = 10, completion = 100, adjusted = 10;
};

class ProtocolElements : public ::testing::Test {
protected:
    void SetUp() override {
        VXLibraryInit();
        RegisterSharedRecordClasses();
        RegisterProtocolRecordClasses();
        // The cell texts are expected with a decimal comma, as in "25,50", which depends on the
        // default locale.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    }
    // The default locale is shared by the whole process, so it is put back for tests that run
    // later.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    static TVXDataObject* MakeRow(const Row& r) {
        auto* row = new TVXDataClassObject(DC_COJ_KONSTRUKCE());
        row->SetByte("Konstrukce", r.element);
        row->SetByte("Index", r.index);
        row->SetByte("Podil100", r.part);
        row->SetDouble("Podíl"_vx.c_str(), r.share);
        row->SetDouble("Rozestavěnost"_vx.c_str(), r.completion);
        row->SetDouble("UP", r.adjusted);
        return row;
    }
    // Replaces the rows of the previous case, so each case in a loop starts from its own list.
    void Fill(const std::vector<Row>& rows) {
        list.Clear(true);
        for (const Row& r : rows)
            list.Insert(MakeRow(r));
    }
    // (element, index, part) of every row in list order.
    std::vector<std::tuple<int, int, int>> ShapeOf() {
        std::vector<std::tuple<int, int, int>> shape;
        for (uint32_t i = 0; i < list.Count(); ++i) {
            auto* r = static_cast<TVXDataObject*>(list.GetItem(static_cast<uint16_t>(i)));
            shape.emplace_back(r->GetByte("Konstrukce"), r->GetByte("Index"), r->GetByte("Podil100"));
        }
        return shape;
    }
    TVXDataObject* At(int i) { return static_cast<TVXDataObject*>(list.GetItem(static_cast<uint16_t>(i))); }
    TVXList list;
};

using Shape = std::vector<std::tuple<int, int, int>>;

// The two parts after a split add up to the old one and the original keeps the larger half: 9
// becomes 5 and 4. The copy's index is one above the highest of its element, so rows 0 and 1 of
// element 2 give a copy with index 2. The result is the copy's list position, or -1 when nothing
// was inserted and the list must be unchanged.
TEST_F(ProtocolElements, SplittingHalvesThePartAndAppendsTheNextIndex) {
    struct Case {
        const char* what;
        std::vector<Row> rows;
        int row;
        int position;
        Shape after;
    };
    const Case cases[] = {
        {"whole element", {{0, 0, 100}, {1, 0, 100}}, 0, 1, {{0, 0, 50}, {0, 1, 50}, {1, 0, 100}}},
        {"odd part: the copy has the smaller half",
         {{3, 0, 9}, {4, 0, 100}},
         0,
         1,
         {{3, 0, 5}, {3, 1, 4}, {4, 0, 100}}},
        {"5 gives 3 kept and 2 copied", {{3, 0, 5}, {4, 0, 100}}, 0, 1, {{3, 0, 3}, {3, 1, 2}, {4, 0, 100}}},
        {"the copy takes the next index, also between the rows",
         {{2, 0, 50}, {2, 1, 50}, {5, 0, 100}},
         0,
         1,
         {{2, 0, 25}, {2, 2, 25}, {2, 1, 50}, {5, 0, 100}}},
        {"the last row's copy goes above it",
         {{0, 0, 100}, {1, 0, 40}},
         1,
         1,
         {{0, 0, 100}, {1, 1, 20}, {1, 0, 20}}},
        {"a part of 1 is not split", {{0, 0, 1}, {1, 0, 100}}, 0, -1, {{0, 0, 1}, {1, 0, 100}}},
        {"a part of 0 is not split", {{0, 0, 0}}, 0, -1, {{0, 0, 0}}},
        {"no such row", {{0, 0, 100}}, 4, -1, {{0, 0, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(c.rows);
        // Read before the split, since the copy of the last row takes that row's position and
        // pushes the original down. The bound check covers the case that asks for row 4 of a
        // one-row list.
        const double shareBefore =
            c.row < static_cast<int>(list.Count()) ? At(c.row)->GetDouble("Podíl"_vx.c_str()) : 0;
        EXPECT_EQ(InsertElementSplit(&list, c.row), c.position);
        EXPECT_EQ(ShapeOf(), c.after);
        if (c.position >= 0) {
            EXPECT_DOUBLE_EQ(At(c.position)->GetDouble("Podíl"_vx.c_str()), shareBefore)
                << "the copy keeps the share";
        }
    }
}

// The removed part goes to the first remaining row of the same element, and the rows left are
// renumbered from 0. In the first case 40 + 30 gives 70 and the row with index 2 becomes index 1.
// The heir is a position in the list after the removal: in the last case element 1 is found at 1,
// behind element 2.
TEST_F(ProtocolElements, DeletingJoinsThePartIntoTheFirstRowOfTheElement) {
    struct Case {
        const char* what;
        std::vector<Row> rows;
        int removed;
        int heir;
        Shape after;
    };
    const Case cases[] = {
        {"middle row", {{0, 0, 40}, {0, 1, 30}, {0, 2, 30}}, 1, 0, {{0, 0, 70}, {0, 1, 30}}},
        {"row of index 1 among three", {{0, 0, 50}, {0, 1, 30}, {0, 2, 20}}, 1, 0, {{0, 0, 80}, {0, 1, 20}}},
        {"first row: the next one takes it",
         {{1, 0, 50}, {1, 1, 50}, {2, 0, 100}},
         0,
         0,
         {{1, 0, 100}, {2, 0, 100}}},
        {"other elements stay", {{1, 1, 50}, {2, 0, 100}, {1, 0, 50}}, 0, 1, {{2, 0, 100}, {1, 0, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(c.rows);
        TVXDataObject* row = At(c.removed);
        // Asked while the row is still in the list, because the answer depends on whether its
        // element has another row.
        ASSERT_TRUE(CanDeleteElementRow(&list, row));
        // Extract takes the row out without destroying it, so the join can still read its element
        // and part; the test deletes it afterwards.
        list.Extract(row);
        EXPECT_EQ(JoinDeletedElementRow(&list, row), c.heir);
        delete row;
        EXPECT_EQ(ShapeOf(), c.after);
    }

    Fill({{0, 0, 100}, {1, 0, 50}, {1, 1, 50}});
    EXPECT_FALSE(CanDeleteElementRow(&list, At(0))) << "the only row of its element stays";
    EXPECT_TRUE(CanDeleteElementRow(&list, At(1)));
}

TEST_F(ProtocolElements, CellsOfARowWithoutShareAreSkippedAndEmpty) {
    // The second row's share of 0.004 is not zero but would show as 0,00 with two decimals, and it
    // has to count as no share.
    Fill({{0, 0, 60, 25.5, 62.5, 30.25}, {1, 0, 100, 0.004, 100, 10}});
    const std::vector<QString> shown = {QString(), "",      "25,50", "%",     "",  "60",
                                        "%",       "30,25", "%",     "62,50", "%", QString()};
    for (int32_t col = 0; col < kElementColumns; ++col) {
        SCOPED_TRACE(col);
        EXPECT_EQ(ElementCellText(At(0), col), shown[static_cast<size_t>(col)]);
        // Columns 4 and 11 can be entered although their text is empty. Column 9, the completion,
        // depends on the last argument: it is open with true and skipped with false.
        const bool editable = col == 4 || col == 5 || col == 11 || col == 9;
        EXPECT_EQ(ElementCellSkipped(At(0), col, true), !editable);
        EXPECT_EQ(ElementCellSkipped(At(0), col, false), !editable || col == 9)
            << "completion only when computed";
        EXPECT_TRUE(ElementCellSkipped(At(1), col, true));
        // Without a share just the percent signs in columns 3 and 6 remain. Column 1 is empty in
        // both rows, and the signs in columns 8 and 10 disappear together with their values.
        const bool kept = col == 1 || col == 3 || col == 6;
        EXPECT_EQ(ElementCellText(At(1), col).isEmpty(), !kept || col == 1);
    }
}

TEST_F(ProtocolElements, CompletionSums) {
    struct Case {
        const char* what;
        std::vector<Row> rows;
        double building, protocol;
    };
    const Case cases[] = {
        {"split element", {{0, 0, 60, 25, 100, 25}, {0, 1, 40, 25, 50, 25}, {1, 0, 100, 75, 20, 75}}, 35, 35},
        {"two halves, one complete", {{0, 0, 50, 20, 100, 20}, {0, 1, 50, 20, 0, 20}}, 10, 10},
        {"halves of UP 60 complete, UP 40 half done",
         {{0, 0, 50, 60, 100, 60}, {0, 1, 50, 60, 100, 60}, {1, 0, 100, 40, 50, 40}},
         80,
         80},
        {"all complete within 0.001, shares not adding up",
         {{0, 0, 100, 30, 99.9995, 30}, {1, 0, 100, 20, 100, 20}},
         100,
         100},
        {"shares and adjusted shares differ", {{0, 0, 100, 20, 50, 80}, {1, 0, 100, 80, 100, 20}}, 90, 60},
        {"a completion not given counts as 0",
         {{0, 0, 100, 50, NaN_Double(), 50}, {1, 0, 100, 50, 100, 50}},
         50,
         50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(c.rows);
        EXPECT_NEAR(BuildingCompletion(&list), c.building, 1e-9);
        EXPECT_NEAR(ProtocolCompletion(&list), c.protocol, 1e-9);
    }
    // A completion slightly above 100 also counts as complete. The result must then be 100 itself,
    // compared without tolerance, although the only share is 30 and weighting alone would give
    // about 30.
    Fill({{0, 0, 100, 30, 100.0009, 30}});
    EXPECT_EQ(BuildingCompletion(&list), 100.0) << "exactly 100";
}

TEST_F(ProtocolElements, BuildingsFoldIntoTheProtocol) {
    TVXDataClassObject protocol(DC_COJ_PROTOKOLY_ITEM());
    // A nonzero start value shows that folding an empty list writes 0 and does not leave the old
    // completion in place.
    protocol.SetDouble("Rozestavěnost"_vx.c_str(), 33);
    EXPECT_EQ(FoldBuildingCompletions(&protocol), 0.0) << "no buildings";
    EXPECT_EQ(protocol.GetDouble("Rozestavěnost"_vx.c_str()), 0.0);
    TVXList* buildings = protocol.GetList("Stavby");
    ASSERT_NE(buildings, nullptr);
    for (double c : {100.0, 75.0, 20.0}) {
        auto* b = new TVXDataClassObject(DC_COJ_PROTOKOLY_SUBITEM());
        b->SetDouble("Rozestavěnost"_vx.c_str(), c);
        buildings->Insert(b);
    }
    // The fold is a plain average that is also stored in the protocol: (100 + 75 + 20) / 3 = 65.
    EXPECT_DOUBLE_EQ(FoldBuildingCompletions(&protocol), 65.0);
    EXPECT_DOUBLE_EQ(protocol.GetDouble("Rozestavěnost"_vx.c_str()), 65.0);

    // A building's own sum is stored in the building.
    auto* first = static_cast<TVXDataObject*>(buildings->GetItem(0));
    // The adjusted share is left at its default of 10 in these rows, so weighting by it would give
    // 10; 35 comes out only with the plain share.
    Fill({{0, 0, 60, 25, 100}, {0, 1, 40, 25, 50}, {1, 0, 100, 75, 20}});
    first->GetList("Konstrukce")->Clear(true);
    first->GetList("Konstrukce")->ExtractFrom(&list, true);
    EXPECT_DOUBLE_EQ(RecomputeBuildingCompletion(first), 35.0);
    EXPECT_DOUBLE_EQ(first->GetDouble("Rozestavěnost"_vx.c_str()), 35.0);
}

TEST_F(ProtocolElements, AttachmentKindFlagsAndTemplateChoice) {
    TVXDataClassObject protocol(DC_COJ_PROTOKOLY_ITEM());
    TVXDataObject* attachments = protocol.GetDataObject("Prilohy");
    ASSERT_NE(attachments, nullptr);
    auto* source = new TVXDataClassObject(DC_COJ_PODKLAD());
    attachments->GetList("Podklady")->Insert(source);
    // Parallel to the expected lists below: kinds 30 and 1 both set the first flag, 5 sets
    // IsDruhFoto33, 9 sets IsDruhFoto8 and 4 sets none of the flags checked.
    const uint8_t kinds[] = {30, 1, 5, 4, 9};
    for (uint8_t kind : kinds) {
        auto* file = new TVXDataClassObject(DC_COJ_SOUBOR());
        file->SetByte("Druh podkladu", kind);
        file->SetBool("IsDruhFoto32", true);
        file->SetBool("IsDruhFoto2", true); // a stale flag of an earlier kind
        source->GetList("Soubory")->Insert(file);
    }
    SetAttachmentKindFlags(&protocol);
    const char* flags[] = {"IsDruhFoto1", "IsDruhFoto2", "IsDruhFoto3", "IsDruhFoto33",
                           "IsDruhFoto4", "IsDruhFoto5", "IsDruhFoto6", "IsDruhFoto8"};
    const std::vector<const char*> expected[] = {
        {"IsDruhFoto1"}, {"IsDruhFoto1"}, {"IsDruhFoto33"}, {}, {"IsDruhFoto8"}};
    TVXList* files = source->GetList("Soubory");
    for (size_t i = 0; i < std::size(kinds); ++i) {
        SCOPED_TRACE(static_cast<int>(kinds[i]));
        auto* file = static_cast<TVXDataObject*>(files->GetItem(static_cast<uint16_t>(i)));
        for (const char* flag : flags) {
            // Compared as strings because == on two const char pointers would compare addresses.
            // The stale IsDruhFoto2 is in no expected list, so it must come back cleared for every
            // kind, including 4.
            const bool set = std::find_if(expected[i].begin(), expected[i].end(), [&](const char* e) {
                                 return std::string(e) == flag;
                             }) != expected[i].end();
            EXPECT_EQ(file->GetBool(flag), set) << flag;
        }
        EXPECT_TRUE(file->GetBool("IsDruhFoto32")) << "left as it was";
    }

    // Of the four values tested, 0 and 2 share the plain template while 1 and 3 share the SAO one.
    EXPECT_STREQ(ProtocolTemplateName(0), "BUZ Protokol");
    EXPECT_STREQ(ProtocolTemplateName(2), "BUZ Protokol");
    EXPECT_STREQ(ProtocolTemplateName(1), "BUZ Protokol SAO");
    EXPECT_STREQ(ProtocolTemplateName(3), "BUZ Protokol SAO");
}

} // namespace
