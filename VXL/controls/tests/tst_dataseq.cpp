// The data sequence over a list of records: numbering and the insertion line, heights, columns and
// their switches, keys and events, the context menu, the object clipboard (damaged bytes and
// objects of another class included), line handles and a drag between two sequences.

#include "ControlTestKit.h"
#include "VXClipboardFormats.h"
#include "VXDataSeq.h"
#include "VXList.h"

#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

using namespace kit;

namespace {

// The class and its item table are function statics, so every object made here shares one class
// pointer. The row with the null name ends the table.
TVXDataClass* StavbaClass() {
    static DataItem rows[] = {
        {"Nazev", dtString, 0, 0, 0, 1, nullptr},
        {"Cena", dtDouble, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_DS_STAVBA", 0, rows);
    return &dc;
}

// Has an item of the same name, so an object of this class looks much like the other one but must
// still be refused by the list.
TVXDataClass* JinyClass() {
    static DataItem rows[] = {
        {"Nazev", dtString, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_DS_JINY", 0, rows);
    return &dc;
}

// Returns a new object that the caller has to hand on; the tests insert it into a list.
TVXDataClassObject* Stavba(const char* name) {
    auto* o = new TVXDataClassObject(StavbaClass());
    o->SetString("Nazev", Utf8ToVX(name));
    return o;
}

// The cast is unchecked, so o must be a TVXDataClassObject and not null. The constness is cast
// away for the call of GetString.
QString Name(const TVXBasic* o) {
    return VXToQString(
        const_cast<TVXDataClassObject*>(static_cast<const TVXDataClassObject*>(o))->GetString("Nazev"));
}

// An owner as the valuation frames are: a number and a name column, lines filled from the list,
// objects created (or copied) as records of the list's class.
struct Owner {
    // Sets the handlers a sequence needs to build its columns and lines, create objects and open
    // them. Two of them capture this, so the Owner has to stay alive as long as the sequence may
    // still call them.
    explicit Owner(TVXDataSeq* s) : seq(s) {
        seq->OnSetColumns = [](TVXDataSeq* ds, void*) {
            ds->AddColumn(QStringLiteral("Č."), 40, false);
            ds->AddColumn(QStringLiteral("Název"), 200, false);
        };
        // Fills column 1 alone; the numbers in column 0 are put there by the sequence.
        seq->OnFillItems = [](TVXDataSeq* ds, TVXList* list, void*) {
            for (uint32_t i = 0; i < list->Count(); ++i)
                ds->AddLine(list->GetItem(static_cast<uint16_t>(i)))
                    ->setText(1, Name(list->GetItem(static_cast<uint16_t>(i))));
        };
        // Counts the call even when it refuses. A refusal leaves created untouched, which tells
        // the sequence that there is no object. With a pattern the new object is a copy of it, as
        // Insert on a data line needs.
        seq->OnCreateItem = [this](TVXDataSeq*, TVXList*, TVXBasic* pattern, TVXBasic*& created) {
            ++creates;
            if (refuse) return;
            auto* o = new TVXDataClassObject(StavbaClass());
            if (pattern) o->Assign(static_cast<TVXDataClassObject*>(pattern));
            created = o;
        };
        seq->OnUpdateItem = [](TVXDataSeq*, QTreeWidgetItem* item, void*) {
            item->setText(1, Name(TVXDataSeq::LineObject(item)));
        };
        // Notes the objects a test would otherwise see opened in a window.
        seq->OnCreateInterface = [this](TVXDataSeq*, TVXBasic* o) { opened.push_back(o); };
    }
    TVXDataSeq* seq;
    int creates = 0;
    bool refuse = false;
    std::vector<TVXBasic*> opened;
};

// A sequence over a list of three objects. The list is not attached in SetUp, so a test can first
// set its own columns, texts and images; Attach() then builds the lines from them.
class DataSeqTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        form = std::make_unique<TTestForm>();
        form->resize(420, 400);
        seq = new TVXDataSeq(form.get());
        seq->setObjectName("DataSeq1");
        seq->setGeometry(10, 10, 300, 100);
        owner = std::make_unique<Owner>(seq);
        list.Insert(Stavba("Rodinný dům"));
        list.Insert(Stavba("Garáž"));
        list.Insert(Stavba("Kůlna"));
    }
    void TearDown() override {
        // The form goes first, and the sequence with it. The list and the owner are members and
        // live until the fixture itself is destroyed, so the sequence never outlives what it
        // points to.
        form.reset();
        ControlTest::TearDown();
    }
    QStringList Column(int c) const {
        QStringList out;
        for (int i = 0; i < seq->topLevelItemCount(); ++i)
            out << seq->topLevelItem(i)->text(c);
        return out;
    }
    // Reads the order in the list, which can differ from the order of the lines that Column()
    // returns.
    QStringList ListNames() const {
        QStringList out;
        for (uint32_t i = 0; i < list.Count(); ++i)
            out << Name(list.GetItem(static_cast<uint16_t>(i)));
        return out;
    }
    // Makes the line current and selected, as a click would.
    void Focus(int line) {
        seq->setCurrentItem(seq->topLevelItem(line));
        seq->topLevelItem(line)->setSelected(true);
    }
    void Attach() { seq->AttachedData(&list, &list, nullptr); }

    TVXList list;
    std::unique_ptr<TTestForm> form;
    TVXDataSeq* seq = nullptr;
    std::unique_ptr<Owner> owner;
};

} // namespace

TEST_F(DataSeqTest, NumberingInsertionLineAndHeight) {
    EXPECT_EQ(seq->Tag, TAG_VX_DATASEQ);
    seq->LastLineText = QStringLiteral("Vložte další stavbu ...");
    QFont f = seq->font();
    f.setPixelSize(11);
    seq->setFont(f);
    // The expected heights are built on lines of 17 pixels. A taller font could make them higher,
    // so the test stops here if that precondition does not hold.
    ASSERT_LT(QFontMetrics(f).height(), 16);

    // With no list there are no columns, yet the insertion line is there and numbered. The height
    // covers the header and that one line: 17 * 2 + 9 = 43.
    seq->AttachedData(nullptr, nullptr, nullptr);
    EXPECT_EQ(seq->columnCount(), 0);
    EXPECT_EQ(Column(0), (QStringList{"1."}));
    EXPECT_EQ(seq->height(), 17 * 2 + 9);

    Attach();
    EXPECT_EQ(seq->columnCount(), 2);
    EXPECT_EQ(Column(0), (QStringList{"1.", "2.", "3.", "4."}));
    EXPECT_EQ(Column(1), (QStringList{"Rodinný dům", "Garáž", "Kůlna", "Vložte další stavbu ..."}));
    EXPECT_TRUE(TVXDataSeq::IsInsertionLine(seq->topLevelItem(3)));
    EXPECT_EQ(seq->topLevelItem(3)->foreground(1).color(), VXColor(0xFF0000));
    // Three objects, the insertion line and the header make five rows: 17 * 5 + 9 = 94.
    EXPECT_EQ(seq->height(), 17 * 5 + 9);
}

TEST_F(DataSeqTest, ColumnsAndTheirSwitches) {
    QPixmap off(16, 16), on(16, 16);
    off.fill(Qt::gray);
    on.fill(Qt::green);
    seq->SmallImages = {off, on};
    std::vector<std::pair<bool, intptr_t>> reported;
    seq->OnColumnStatusChanged = [&](TVXDataSeq*, bool checked, intptr_t tag) {
        reported.push_back({checked, tag});
    };
    // The first two columns get a width in pixels. The other two get theirs from the caption and
    // carry a tag; of these, the one added with false is a switch and the one added with true is
    // not.
    seq->OnSetColumns = [](TVXDataSeq* ds, void*) {
        ds->AddColumn(QStringLiteral("Č."), 40, false);
        ds->AddColumn(QStringLiteral("Název"), 300, true);
        ds->AddColumn(QStringLiteral("N"), QString(), true, 7);
        ds->AddColumn(QStringLiteral("Nákladová metoda a další"), QString(), false, 9);
    };
    Attach();
    QTreeWidgetItem* h = seq->headerItem();
    EXPECT_EQ(h->data(0, VXColumnMinWidthRole).toInt(), 40);
    // The least width is never above 100 here: a column of 300 may shrink to 100, while one of 40
    // keeps 40.
    EXPECT_EQ(h->data(1, VXColumnMinWidthRole).toInt(), 100);
    EXPECT_EQ(seq->columnWidth(2), 100); // a short caption is widened to 100
    const int measured = seq->fontMetrics().horizontalAdvance(QStringLiteral("Nákladová metoda a další"));
    // The caption's measured width gets 40 pixels more, and the result is at least 100.
    EXPECT_EQ(seq->columnWidth(3), std::max(measured + 40, 100));
    // The image role holds -1 for a column without a switch and otherwise the index into
    // SmallImages, starting at 0 for off.
    EXPECT_EQ(h->data(2, VXColumnImageRole).toInt(), -1);
    EXPECT_EQ(h->data(3, VXColumnImageRole).toInt(), 0);

    Activate(form.get());
    // Clicks 5 pixels inside the section, at a position the header itself gives, so the column
    // widths do not matter.
    auto clickHeader = [this](int c) {
        QHeaderView* header = seq->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(c) + 5, header->height() / 2));
    };
    clickHeader(3);
    clickHeader(3);
    clickHeader(2); // no switch: nothing reported
    // Two clicks on one switch report on and then off, both with the column's own tag 9.
    EXPECT_EQ(reported, (std::vector<std::pair<bool, intptr_t>>{{true, 9}, {false, 9}}));
}

// Runs the keys one after another on the same list, so each part relies on the lines the former
// left: three objects, four after Insert, five after Enter, and four again after Delete.
TEST_F(DataSeqTest, KeysInsertCopyDeleteAndOpen) {
    Attach();
    Activate(form.get());
    seq->setFocus();

    // Insert on line 2 copies its object below it.
    Focus(1);
    QTest::keyClick(seq, Qt::Key_Insert);
    EXPECT_EQ(Column(0), (QStringList{"1.", "2.", "3.", "4.", "5."}));
    EXPECT_EQ(Column(1).mid(0, 4), (QStringList{"Rodinný dům", "Garáž", "Garáž", "Kůlna"}));
    EXPECT_EQ(ListNames(), (QStringList{"Rodinný dům", "Garáž", "Garáž", "Kůlna"}));
    // The copy becomes the current line, not the one it was made from.
    EXPECT_EQ(seq->currentItem(), seq->topLevelItem(2));

    // Enter on the insertion line adds a new object and opens it.
    Focus(4);
    QTest::keyClick(seq, Qt::Key_Return);
    // Asserted because the next lines read list item 4 and the first opened object.
    ASSERT_EQ(list.Count(), 5u);
    ASSERT_EQ(owner->opened.size(), 1u);
    EXPECT_EQ(owner->opened[0], list.GetItem(4));
    EXPECT_EQ(TVXDataSeq::LineObject(seq->currentItem()), list.GetItem(4));

    // An owner that creates nothing leaves no line behind, and nothing opens.
    owner->refuse = true;
    owner->opened.clear();
    Focus(seq->topLevelItemCount() - 1);
    QTest::keyClick(seq, Qt::Key_Return);
    // Five objects and the insertion line remain, so the line prepared for the new object was
    // taken away again.
    EXPECT_EQ(seq->topLevelItemCount(), 6);
    EXPECT_TRUE(owner->opened.empty());
    owner->refuse = false;

    // Delete asks first; the handler sees the line without its object.
    bool allow = false;
    seq->OnCanDeleteItem = [&](TVXDataSeq*, TVXBasic* o, bool& can) {
        // Checked on both presses of Delete: the refused one must leave the same line in focus for
        // the second.
        EXPECT_EQ(Name(o), QStringLiteral("Rodinný dům"));
        can = allow;
    };
    std::vector<TVXBasic*> seenByDelete;
    seq->OnDeleteItem = [&](TVXDataSeq*, QTreeWidgetItem* item) {
        seenByDelete.push_back(TVXDataSeq::LineObject(item));
    };
    Focus(0);
    QTest::keyClick(seq, Qt::Key_Delete);
    EXPECT_EQ(list.Count(), 5u);
    allow = true;
    // Taken while the line still exists, to see below what becomes of a handle whose line is
    // deleted.
    TVXDataSeqLine handle = seq->LineHandle(seq->topLevelItem(0));
    ASSERT_NE(handle.Item(), nullptr);
    QTest::keyClick(seq, Qt::Key_Delete);
    EXPECT_EQ(list.Count(), 4u);
    // One call, and LineObject() gives null in it. A delete handler must not count on reaching the
    // object through its line.
    EXPECT_EQ(seenByDelete, (std::vector<TVXBasic*>{nullptr}));
    EXPECT_EQ(Column(0), (QStringList{"1.", "2.", "3.", "4.", "5."}));
    // A window's handle to the deleted line does nothing any more.
    EXPECT_EQ(handle.Item(), nullptr);
    // The call on a dead handle has to be harmless, because a window may keep its handle longer
    // than the line lives.
    handle.UpdateName(QStringLiteral("nic"));
    EXPECT_FALSE(Column(1).contains(QStringLiteral("nic")));

    // A live handle renames its line.
    TVXDataSeqLine live = seq->LineHandle(seq->topLevelItem(0));
    live.UpdateName(QStringLiteral("Přejmenováno"));
    EXPECT_EQ(seq->topLevelItem(0)->text(1), QStringLiteral("Přejmenováno"));
}

// Plain arrows walk the lines and leave the sequence at its first and last line, for the edits
// placed above and below. With Ctrl they ask the owner to move the line and do nothing where it
// cannot move.
TEST_F(DataSeqTest, ArrowsLeaveAtTheEndsAndCtrlArrowsAskTheOwner) {
    auto* above = new TTestEdit(form.get(), "A1");
    above->setGeometry(10, 0, 100, 8);
    seq->move(10, 20);
    auto* below = new TTestEdit(form.get(), "B1");
    below->setGeometry(10, 300, 100, 20);
    Attach();
    std::vector<int> ups, downs;
    // The handlers note the line's index and move nothing, so the order of the lines stays the
    // same throughout the test.
    seq->OnMoveLineUp = [&](TVXDataSeq* s, TVXList*, QTreeWidgetItem* i) {
        ups.push_back(s->indexOfTopLevelItem(i));
    };
    seq->OnMoveLineDown = [&](TVXDataSeq* s, TVXList*, QTreeWidgetItem* i) {
        downs.push_back(s->indexOfTopLevelItem(i));
    };
    Activate(form.get());
    seq->setFocus();
    Focus(2);
    QTest::keyClick(seq, Qt::Key_Down, Qt::ControlModifier); // last object line: cannot go down
    Focus(1);
    QTest::keyClick(seq, Qt::Key_Down, Qt::ControlModifier);
    Focus(0);
    QTest::keyClick(seq, Qt::Key_Up, Qt::ControlModifier); // first line: nothing
    EXPECT_TRUE(ups.empty());
    EXPECT_EQ(downs, (std::vector<int>{1}));

    Focus(0);
    QTest::keyClick(seq, Qt::Key_Down);
    EXPECT_EQ(Focused(), seq);
    EXPECT_EQ(seq->currentItem(), seq->topLevelItem(1));
    Focus(3);
    QTest::keyClick(seq, Qt::Key_Down);
    EXPECT_EQ(Focused(), below);
    seq->setFocus();
    Focus(0);
    QTest::keyClick(seq, Qt::Key_Up);
    EXPECT_EQ(Focused(), above);
}

TEST_F(DataSeqTest, ContextMenuEntriesFollowTheFocusedLine) {
    Attach();
    // An object left on the clipboard would enable the paste entry and upset the lists below.
    QApplication::clipboard()->clear();
    // Builds a new menu for the given line and returns the texts of its enabled entries. The menu
    // belongs to the caller here, as no command is run from it.
    auto enabled = [this](int line) {
        Focus(line);
        std::unique_ptr<QMenu> menu(seq->BuildContextMenu());
        QStringList on;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isEnabled()) on << a->text();
        return on;
    };
    // The first line cannot go up and the last object cannot go down. The insertion line has no
    // object to cut, copy or delete.
    EXPECT_EQ(enabled(0),
              (QStringList{"Vyjmout objekt", "Kopírovat objekt", "Odstranit objekt", "Posunout řádek dolů"}));
    EXPECT_EQ(enabled(2), (QStringList{"Vyjmout objekt", "Kopírovat objekt", "Odstranit objekt",
                                       "Posunout řádek nahoru"}));
    EXPECT_EQ(enabled(3), (QStringList{"Posunout řádek nahoru"})); // the insertion line
    {
        Focus(0);
        std::unique_ptr<QMenu> menu(seq->BuildContextMenu());
        QStringList all;
        for (QAction* a : menu->actions())
            all << (a->isSeparator() ? QStringLiteral("-") : a->text());
        EXPECT_EQ(all,
                  (QStringList{"Zpět", "-", "Vyjmout objekt", "Kopírovat objekt", "Vložit objekt",
                               "Odstranit objekt", "-", "Posunout řádek nahoru", "Posunout řádek dolů"}));
    }
    // A command runs by its item and copies the object: paste is offered then.
    Focus(1);
    QMenu* menu = seq->BuildContextMenu();
    // Running a command makes the menu delete itself, so it is not put into a unique_ptr here;
    // that would delete it a second time. The QPointer shows when it is gone.
    QPointer<QMenu> guard(menu);
    for (QAction* a : menu->actions())
        if (a->data().toInt() == DSEQ_CMD_COPY) a->trigger();
    // The menu is removed by a deferred delete, which waits for an event loop. No loop runs in the
    // test, so the event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(enabled(0).contains(QStringLiteral("Vložit objekt")));
}

TEST_F(DataSeqTest, ObjectClipboardCarriesTheStreamForm) {
    Attach();
    Focus(1);
    seq->CopyObject();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime && mime->hasFormat(VX_MIME_OBJECT));
    // The clipboard has to carry byte for byte what the object's own Write() puts into a stream.
    TMemoryStream expected;
    list.GetItem(1)->Write(&expected);
    EXPECT_EQ(mime->data(VX_MIME_OBJECT), QByteArray(reinterpret_cast<const char*>(expected.Memory()),
                                                     static_cast<int>(expected.Bytes().size())));

    // Pasted with a focused data line: above it, the object after that line's object.
    owner->creates = 0;
    // Copies the content of the object read from the clipboard into the one that stays in the
    // list.
    seq->OnPasteItem = [](TVXDataSeq*, TVXBasic* created, TVXBasic* pasted) {
        static_cast<TVXDataClassObject*>(created)->Assign(static_cast<TVXDataClassObject*>(pasted));
    };
    Focus(0);
    seq->PasteObject();
    EXPECT_EQ(owner->creates, 2); // the object read back, then the one that stays
    // The line appears above the focused one, while the object goes behind that line's object in
    // the list. From here on a line's index is no index into the list, so an object has to be
    // fetched through LineObject().
    EXPECT_EQ(Column(1).mid(0, 4), (QStringList{"Garáž", "Rodinný dům", "Garáž", "Kůlna"}));
    EXPECT_EQ(ListNames(), (QStringList{"Rodinný dům", "Garáž", "Garáž", "Kůlna"}));
    EXPECT_EQ(Column(0), (QStringList{"1.", "2.", "3.", "4.", "5."}));

    // Cut takes the object out without asking.
    seq->OnCanDeleteItem = [](TVXDataSeq*, TVXBasic*, bool& can) { can = false; };
    Focus(3);
    seq->CutObject();
    EXPECT_EQ(ListNames(), (QStringList{"Rodinný dům", "Garáž", "Garáž"}));
}

TEST_F(DataSeqTest, PasteRefusesWhatIsNoObjectOfTheList) {
    Attach();
    // The clipboard takes over the mime object, so a new one is made on each call and not deleted
    // here.
    auto put = [](const QByteArray& bytes) {
        auto* mime = new QMimeData();
        mime->setData(VX_MIME_OBJECT, bytes);
        QApplication::clipboard()->setMimeData(mime);
    };
    TMemoryStream good;
    list.GetItem(0)->Write(&good);
    const QByteArray whole(reinterpret_cast<const char*>(good.Memory()),
                           static_cast<int>(good.Bytes().size()));
    TMemoryStream other;
    TVXDataClassObject jiny(JinyClass());
    jiny.SetString("Nazev", "Cizí"_vx);
    jiny.Write(&other);

    // Five kinds of bad data: no bytes, half an object, a whole object with 7 bytes behind it, a
    // sound object of another class, and 64 bytes of 0xFF. Bytes left over after a complete object
    // are enough for a refusal.
    const QByteArray cases[] = {
        QByteArray(),
        whole.left(whole.size() / 2),
        whole + QByteArray(7, '\x01'),
        QByteArray(reinterpret_cast<const char*>(other.Memory()), static_cast<int>(other.Bytes().size())),
        QByteArray(64, '\xff'),
    };
    for (const QByteArray& bytes : cases) {
        put(bytes);
        Focus(0);
        seq->PasteObject();
        EXPECT_EQ(list.Count(), 3u) << bytes.size();
        // Three objects and the insertion line: a failed paste must not leave a line behind
        // either.
        EXPECT_EQ(seq->topLevelItemCount(), 4) << bytes.size();
    }
    // Nothing on the clipboard: nothing at all.
    QApplication::clipboard()->clear();
    owner->creates = 0;
    seq->PasteObject();
    // An empty clipboard is noticed before the owner is asked to create anything.
    EXPECT_EQ(owner->creates, 0);
    // Without OnCreateItem a paste leaves no empty line.
    put(whole);
    seq->OnCreateItem = nullptr;
    seq->PasteObject();
    EXPECT_EQ(seq->topLevelItemCount(), 4);
}

TEST_F(DataSeqTest, DragBetweenSequencesCopiesWhenAccepted) {
    TVXList otherList;
    otherList.Insert(Stavba("Sklep"));
    auto* target = new TVXDataSeq(form.get());
    target->setGeometry(10, 200, 300, 100);
    Owner targetOwner(target);
    Attach();
    target->AttachedData(&otherList, &otherList, nullptr);
    Activate(form.get());

    bool accept = false;
    int asked = 0;
    target->OnDragOver = [&](TVXDataSeq*, TVXDataSeq* source, bool& a) {
        EXPECT_EQ(source, seq);
        ++asked;
        a = accept;
    };
    auto dropOn = [&](int targetLine) {
        Focus(1); // the dragged line: "Garáž"
        // Names the source sequence as the origin of the drag. Events do not own their mime data,
        // so it is deleted at the end of the function.
        auto* mime = new TVXDragControlObject(seq);
        const QPoint at = target->visualItemRect(target->topLevelItem(targetLine)).center();
        // As a real drag: the enter makes the control the target of the moves and the drop.
        QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(target->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(target->viewport(), &move);
        const bool accepted = move.isAccepted();
        if (accepted) {
            QDropEvent drop(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, {});
            QApplication::sendEvent(target->viewport(), &drop);
        }
        // Sent after a drop and after a refusal alike, so that the next attempt starts with no
        // drag in progress.
        QDragLeaveEvent leave;
        QApplication::sendEvent(target->viewport(), &leave);
        delete mime;
        return accepted;
    };
    EXPECT_FALSE(dropOn(0));
    EXPECT_EQ(otherList.Count(), 1u);
    accept = true;
    EXPECT_TRUE(dropOn(0));
    // One question for each of the two attempts, although each sent both an enter and a move.
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(otherList.Count(), 2u);
    // The copy stands behind the target line's object in the list but is shown above it, the same
    // split as when pasting.
    EXPECT_EQ(Name(otherList.GetItem(1)), QStringLiteral("Garáž"));
    EXPECT_EQ(target->topLevelItem(0)->text(1), QStringLiteral("Garáž")); // shown at the target line
    EXPECT_EQ(list.Count(), 3u);                                          // the source keeps its line
}

TEST_F(DataSeqTest, DoubleClickOpensAndWheelGoesToTheParent) {
    Attach();
    Activate(form.get());
    const QRect r = seq->visualItemRect(seq->topLevelItem(1));
    // Mouse events go to the viewport, since visualItemRect() gives its positions in viewport
    // coordinates.
    QTest::mouseDClick(seq->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(owner->opened.size(), 1u);
    EXPECT_EQ(owner->opened[0], list.GetItem(1));

    const QRect last = seq->visualItemRect(seq->topLevelItem(3));
    // On the insertion line a double click first adds an object, then opens it, just as Enter
    // does.
    QTest::mouseDClick(seq->viewport(), Qt::LeftButton, {}, last.center());
    EXPECT_EQ(list.Count(), 4u);
    ASSERT_EQ(owner->opened.size(), 2u);
    EXPECT_EQ(owner->opened[1], list.GetItem(3));

    // A wheel turn over the list reaches its parent.
    struct WheelCounter : QObject {
        int wheels = 0;
        // Counts the wheel events that arrive at the form and returns false, so that they are
        // still handled as usual.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Wheel) ++wheels;
            return false;
        }
    } counter;
    form->installEventFilter(&counter);
    const QPoint at = seq->visualItemRect(seq->topLevelItem(0)).center();
    // One wheel step down over the first line. The list must pass it on and not keep it, or a form
    // that scrolls would stop wherever the pointer meets a sequence.
    QWheelEvent wheel(at, seq->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(seq->viewport(), &wheel);
    EXPECT_EQ(counter.wheels, 1);
    form->removeEventFilter(&counter);
}

// Saves a picture for looking at. It fails when the file cannot be written, but compares no
// pixels.
TEST_F(DataSeqTest, GrabWithInsertionLineAndSwitchableColumns) {
    QPixmap off(14, 14), on(14, 14);
    off.fill(Qt::lightGray);
    on.fill(Qt::darkGreen);
    seq->SmallImages = {off, on};
    seq->LastLineText = QStringLiteral("Vložte další stavbu ...");
    seq->OnSetColumns = [](TVXDataSeq* ds, void*) {
        ds->AddColumn(QStringLiteral("Č."), 40, false);
        ds->AddColumn(QStringLiteral("Název"), 150, false);
        ds->AddColumn(QStringLiteral("Nákladová"), QString(), false, 1);
        ds->AddColumn(QStringLiteral("Výnosová"), QString(), false, 2);
    };
    Attach();
    // Widened after Attach(), because attaching sets the height from the number of lines, and that
    // height is kept here.
    seq->resize(500, seq->height());
    form->resize(520, 140);
    Activate(form.get());
    QHeaderView* header = seq->header();
    // Switches one of the two columns on, so that the picture shows both states next to each
    // other.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, 5));
    const QString out = QString::fromUtf8(testutils::SandboxDir().c_str()) + "/dataseq.png";
    EXPECT_TRUE(form->grab().save(out));
}
