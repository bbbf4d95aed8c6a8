// The page "Dohlídky" of a savings-bank appraisal in the program's report window: the protocols'
// list, the protocol window with its pages, prices, completion and buildings, and what closes
// when a protocol's line or its report window goes.

#include "ReportTestKit.h"

#include "BankEditions.h"
#include "BankSectionFrames.h"
#include "ConstructionGrid.h"
#include "Grab.h"
#include "ProtocolElements.h"
#include "ProtocolList.h"
#include "ProtocolRecords.h"
#include "Protokoly.h"
#include "ProtokolySubItem.h"
#include "SharedRecords.h"
#include "VXButton.h"
#include "VXDataClassObject.h"
#include "VXDataSeq.h"
#include "VXDoubleEdit.h"
#include "VXGrid.h"
#include "VXGroupBox.h"
#include "VXLabel.h"
#include "VXList.h"
#include "VXPageControl.h"
#include "VXSelection.h"
#include "VXSheet.h"
#include "VXStream.h"
#include "VXStringEdit.h"

#include <QTreeWidgetItem>

namespace {

// Each test opens the report window through OpenList, which keeps the protocols' page in frame,
// and then makes protocols with NewProtocol, which goes through the list's insertion line as a
// user would. The checks compare the record in the review's "Protokoly" list with what the
// protocol window or the list's line shows. Windows are watched through QPointer, which turns null
// only when the widget is destroyed, so pending deletions have to be carried out before such a
// check.
class ProtocolFrames : public ReportWindowTest {
protected:
    void SetUp() override {
        ReportWindowTest::SetUp();
        InstallBankEditions();
        InstallBankSectionFrames();
        // The bank editions and their section frames are installed before the old catalogue is
        // dropped and a new one built, so the building step runs with them in place.
        TVXRegReviewHierarchy::Clear();
        ForgetMethodologyCatalogue();
        BuildMethodologyCatalogue();
    }
    void TearDown() override {
        // The conditional yields a copy of the vector, so closing a window may change
        // frame->Windows without disturbing the loop. The null check is needed because a window
        // closed earlier leaves a null entry behind, as the first test shows after "Ok".
        for (const QPointer<TFProtokolyItem>& w :
             frame ? frame->Windows : std::vector<QPointer<TFProtokolyItem>>{})
            if (w) w->CloseNow();
        // Deletions put off with deleteLater wait in the queue, and processEvents does not carry
        // them out. They are sent here so that the protocol windows are gone before the base class
        // tears down.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReportWindowTest::TearDown();
    }
    TFProtokoly* OpenList() {
        // The null result lets the calling test stop with ASSERT_NE; frame is then still null,
        // which TearDown allows for.
        if (!Open(GetMethodologyMarvelna())) return nullptr;
        frame = Show<TFProtokoly>("Dohlídky");
        return frame;
    }
    // Enter on the insertion line: a new protocol, opened in its window.
    TFProtokolyItem* NewProtocol() {
        // Needs a successful OpenList first, since frame is used without a check. The insertion
        // line is the last one however many protocols stand above it, and the newest window is the
        // last entry of Windows.
        TVXDataSeq* seq = frame->VXDataSeq1;
        QTreeWidgetItem* last = seq->topLevelItem(seq->topLevelItemCount() - 1);
        seq->setCurrentItem(last);
        seq->setFocus();
        QTest::keyClick(seq, Qt::Key_Return);
        QApplication::processEvents();
        return frame->Windows.empty() ? nullptr : frame->Windows.back().data();
    }
    static bool GrabTo(QWidget* w, const QString& name) {
        const QImage image = w->grab().toImage();
        // Saved before it is judged, so a picture that fails the size or colour check can still be
        // looked at.
        image.save(testutils::GrabPath(name + ".png"));
        return image.width() >= 50 && image.height() >= 50 && testutils::NotOneColour(image);
    }
    static double D(TVXDataObject* r, const char* item) { return r->GetDouble(Utf8ToVX(item).c_str()); }
    static void SetThrough(TVXDoubleEdit* edit, double value) {
        // The text is written in the default locale, so under a Czech one 62.5 becomes "62,500";
        // SetData then hands it on to the record. A failed ASSERT leaves just this helper, and the
        // test goes on to its price checks.
        edit->setText(QLocale().toString(value, 'f', 3));
        ASSERT_TRUE(edit->SetData(nullptr, soNormalSet));
    }
    TFProtokoly* frame = nullptr;
};

TEST_F(ProtocolFrames, TheListCreatesOpensAndShowsProtocols) {
    ASSERT_NE(OpenList(), nullptr) << "the page of the savings bank's appraisal";
    TVXDataSeq* seq = frame->VXDataSeq1;
    // A list without protocols still has one line, the insertion line that NewProtocol uses.
    ASSERT_EQ(seq->topLevelItemCount(), 1);
    QStringList texts;
    for (int c = 0; c < seq->columnCount(); ++c)
        texts << seq->topLevelItem(0)->text(c);
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Vložte další protokol ...")))
        << texts.join('|').toStdString();
    EXPECT_EQ(seq->headerItem()->text(2), QString::fromUtf8("obvyklá cena"));

    TFProtokolyItem* w = NewProtocol();
    ASSERT_NE(w, nullptr);
    TVXList* protocols = review->ReviewData.GetList("Protokoly");
    ASSERT_EQ(protocols->Count(), 1u);
    auto* record = static_cast<TVXDataObject*>(protocols->GetItem(0));
    EXPECT_EQ(w->DataObject, record);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Dohlídka nemovitosti"));
    EXPECT_EQ(record->GetList("Konstrukce")->Count(), 23u) << "no building valuation: the default elements";
    EXPECT_EQ(w->Grid->VSGrid1->RowCount(), 23);

    // Report types: pages and the contract number.
    struct Case {
        uint32_t type;
        bool monitoring, elements, buildings;
    };
    // Types 1 and 3 add the second page and the contract number. Types 0 and 1 show the elements
    // page, 2 and 3 the buildings page, so one of these two is hidden whenever the other shows.
    // The first and the last page stay for all four types.
    for (const Case& c : {Case{0, false, true, false}, Case{1, true, true, false},
                          Case{2, false, false, true}, Case{3, true, false, true}}) {
        SCOPED_TRACE(c.type);
        record->SetByte("Typ zprávy"_vx.c_str(), static_cast<uint8_t>(c.type));
        // The type was written straight into the record, so the selection has to read it again,
        // and its change handler is called by hand because no user action sets it off.
        w->VXSelection1->GetData();
        w->VXSelection1ChangeData(c.type);
        TVXPageControl* pages = w->VXPageControl1;
        EXPECT_TRUE(pages->isTabVisible(pages->indexOf(w->TabSheet1)));
        EXPECT_EQ(pages->isTabVisible(pages->indexOf(w->TabSheet2)), c.monitoring);
        EXPECT_EQ(pages->isTabVisible(pages->indexOf(w->TabSheet3)), c.elements);
        EXPECT_EQ(pages->isTabVisible(pages->indexOf(w->TabSheet4)), c.buildings);
        EXPECT_TRUE(pages->isTabVisible(pages->indexOf(w->TabSheet5)));
        // isVisibleTo(w) asks about the state relative to the window, so the answer does not
        // depend on the window itself being on screen.
        EXPECT_EQ(w->VXStringEdit2->isVisibleTo(w), c.monitoring);
        EXPECT_EQ(w->VXLabel28->isVisibleTo(w), c.monitoring);
        EXPECT_EQ(w->VXSelection1->text().isEmpty(), false) << "the kind's caption shows";
    }
    // The loop ends with type 3, which hides the elements page; the steps below work with the
    // elements grid, so type 0 is put back.
    record->SetByte("Typ zprávy"_vx.c_str(), 0);
    w->VXSelection1->GetData();
    w->VXSelection1ChangeData(0);

    // The number: digits only.
    for (const auto& [text, valid] : {std::pair{"7", true}, std::pair{"", true}, std::pair{"7b", false},
                                      std::pair{"1 2", false}, std::pair{"č.1", false}}) {
        // Starts as true, so a valid text passes as long as the handler does not turn it down. The
        // empty text counts as valid, while a blank between two digits is refused.
        bool ok = true;
        TVXString message;
        w->VXStringEdit7Validate(Utf8ToVX(text).c_str(), ok, message);
        EXPECT_EQ(ok, valid) << text;
        if (!valid) {
            EXPECT_TRUE(VXToUtf8(message).starts_with("Číslo odhadu musí být pouze jedna číselná hodnota"));
        }
    }

    // The completion typed: the prices at the inspection date follow.
    record->SetDouble("Obvyklá cena stavby B"_vx.c_str(), 3200000);
    record->SetDouble("Obvyklá cena pozemku"_vx.c_str(), 900000);
    w->findChild<TVXRadioButton*>("VXGroupBox9Radio1")->click(); // "Odhadem"
    QApplication::processEvents();
    EXPECT_TRUE(w->VXDoubleEdit4->isEnabled());
    EXPECT_EQ(w->VXLabel29->text(), QString::fromUtf8("Odhadnutá rozestavěnost:"));
    SetThrough(w->VXDoubleEdit4, 62.5);
    // The building's price B is taken as that of the finished building and scaled by the
    // completion: 3200000 × 0.625 = 2000000. The land is added unscaled, 2000000 + 900000 =
    // 2900000.
    EXPECT_EQ(D(record, "Obvyklá cena stavby"), 2000000);
    EXPECT_EQ(D(record, "Obvyklá cena"), 2900000);

    // Computed: an element of UP 60 split in two complete halves and one of UP 40 half done.
    TVXList* rows = record->GetList("Konstrukce");
    rows->Clear(true);
    for (auto [k, up, done] : {std::tuple{0, 60.0, 100.0}, std::tuple{1, 40.0, 50.0}}) {
        auto* e = new TVXDataClassObject(DC_COJ_KONSTRUKCE());
        e->SetByte("Konstrukce", static_cast<uint8_t>(k));
        e->SetDouble("Podíl"_vx.c_str(), up);
        e->SetDouble("UP", up);
        e->SetDouble("Rozestavěnost"_vx.c_str(), done);
        rows->Insert(e);
    }
    // The rows were changed behind the grid's back, so it must be refilled before a click on its
    // row 0 can mean the new first element.
    w->Grid->Refill();
    w->Grid->VSGrid1ButtonClicked(kElementColSplit, 0);
    ASSERT_EQ(rows->Count(), 3u);
    w->findChild<TVXRadioButton*>("VXGroupBox9Radio2")->click(); // "Výpočtem:"
    QApplication::processEvents();
    // The split leaves two rows that each stand for half of the 60: 30 × 100 + 30 × 100 + 40 × 50
    // = 8000, divided by 100 gives 80. Counting both halves in full would give 14000 over a weight
    // of 160, that is 87.5.
    EXPECT_DOUBLE_EQ(D(record, "Rozestavěnost"), 80.0) << "the halves weigh half";
    EXPECT_FALSE(w->VXDoubleEdit4->isEnabled());
    // 3200000 × 0.8 = 2560000, and with the land 3460000, the sum the list's line has to show at
    // the end.
    EXPECT_EQ(D(record, "Obvyklá cena stavby"), 2560000);
    EXPECT_EQ(D(record, "Obvyklá cena"), 3460000);

    // One grab of each page.
    w->resize(855, 766);
    for (int i = 0; i < w->VXPageControl1->count(); ++i) {
        w->VXPageControl1->setCurrentIndex(i);
        QApplication::processEvents();
        EXPECT_TRUE(GrabTo(w, "protocol_window_page" + QString::number(i + 1))) << i;
    }

    // "Ok" closes the window; the line shows the record's values.
    record->SetString("Poznámka"_vx.c_str(), "první"_vx);
    QTest::mouseClick(w->VXButton2, Qt::LeftButton);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The entry stays in Windows and only its pointer is null, so code that walks the vector has
    // to check each one.
    EXPECT_TRUE(frame->Windows.back().isNull());
    QTreeWidgetItem* line = seq->topLevelItem(0);
    EXPECT_EQ(line->text(0), "1.");
    EXPECT_EQ(line->text(2), QString::fromUtf8("3460000,00 Kč"));
    EXPECT_EQ(line->text(3), QString::fromUtf8("první"));
    EXPECT_TRUE(GrabTo(window, "protocol_list"));
}

TEST_F(ProtocolFrames, DeletingTheLineOfAnOpenProtocolClosesItsWindowsFirst) {
    ASSERT_NE(OpenList(), nullptr);
    TFProtokolyItem* w = NewProtocol();
    ASSERT_NE(w, nullptr);
    QPointer<TFProtokolyItem> window(w);
    auto* record = static_cast<TVXDataObject*>(w->DataObject);
    record->SetByte("Typ zprávy"_vx.c_str(), 2);
    record->GetList("Stavby")->Insert(new TVXDataClassObject(DC_COJ_PROTOKOLY_SUBITEM()));
    // The building was inserted directly into the record; the sheet must be refreshed to have a
    // row 0 that can be clicked.
    w->VXSheet1->Refresh();
    w->VXSheet1ButtonClick(0);
    ASSERT_EQ(w->BuildingWindows.size(), 1u);
    QPointer<TFProtokolySubItem> building(w->BuildingWindows[0].data());
    ASSERT_FALSE(building.isNull());

    // Transferring again closes the open building window before the list changes.
    w->VXButton5Click();
    // Checked without running any events, so the building window has to be destroyed within the
    // call itself and not by a deletion put off until later.
    EXPECT_TRUE(building.isNull());
    w->VXSheet1ButtonClick(0);
    EXPECT_EQ(record->GetList("Stavby")->Count(), 0u) << "no building valued in this appraisal";

    w->VXSheet1->Refresh();
    record->GetList("Stavby")->Insert(new TVXDataClassObject(DC_COJ_PROTOKOLY_SUBITEM()));
    w->VXSheet1ButtonClick(0);
    ASSERT_EQ(w->BuildingWindows.size(), 1u);
    building = w->BuildingWindows[0].data();

    TVXDataSeq* seq = frame->VXDataSeq1;
    // DeleteObject works on the current line, so the protocol's own line is selected first, not
    // the insertion line.
    seq->setCurrentItem(seq->topLevelItem(0));
    seq->DeleteObject();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "the protocol window went with its line";
    EXPECT_TRUE(building.isNull());
    EXPECT_EQ(review->ReviewData.GetList("Protokoly")->Count(), 0u);
    // What remains is the insertion line.
    EXPECT_EQ(seq->topLevelItemCount(), 1);
}

TEST_F(ProtocolFrames, APastedProtocolIsAnExactCopy) {
    ASSERT_NE(OpenList(), nullptr);
    QPointer<TFProtokolyItem> w(NewProtocol());
    ASSERT_FALSE(w.isNull());
    // The record is fetched while the window lives; it belongs to the protocols' list and is still
    // used after the window has gone.
    auto* source = static_cast<TVXDataObject*>(w->DataObject);
    w->CloseNow();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    source->SetString("Číslo protokolu"_vx.c_str(), "4");
    source->SetDouble("Obvyklá cena stavby B"_vx.c_str(), 1800000);
    // The default elements give way to a single one, so a pasted protocol that merely kept its own
    // defaults would differ in the bytes compared below.
    source->GetList("Konstrukce")->Clear(true);
    source->GetList("Konstrukce")->Insert(new TVXDataClassObject(DC_COJ_KONSTRUKCE()));
    TVXDataSeq* seq = frame->VXDataSeq1;
    seq->setCurrentItem(seq->topLevelItem(0));
    seq->CopyObject();
    // Pasting with the insertion line current adds a second protocol and leaves the first as it
    // is.
    seq->setCurrentItem(seq->topLevelItem(seq->topLevelItemCount() - 1));
    seq->PasteObject();
    TVXList* protocols = review->ReviewData.GetList("Protokoly");
    ASSERT_EQ(protocols->Count(), 2u);
    // Comparing the written streams covers whatever Write puts out, without naming the fields one
    // by one. The pointer check after it rules out one object listed twice.
    TMemoryStream a, b;
    static_cast<TVXDataObject*>(protocols->GetItem(0))->Write(&a);
    static_cast<TVXDataObject*>(protocols->GetItem(1))->Write(&b);
    EXPECT_EQ(testutils::Bytes(a), testutils::Bytes(b));
    EXPECT_NE(protocols->GetItem(0), protocols->GetItem(1));
}

TEST_F(ProtocolFrames, ClosingTheReportWindowClosesItsProtocolWindows) {
    ASSERT_NE(OpenList(), nullptr);
    QPointer<TFProtokolyItem> w(NewProtocol());
    ASSERT_FALSE(w.isNull());
    review->Saved = true;
    window->CloseNow();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // The page went with its window. TearDown reads frame->Windows whenever frame is not null, so
    // a pointer left here would be followed into destroyed memory.
    window = nullptr;
    frame = nullptr;
}

TEST_F(ProtocolFrames, TakingOverThePreviousProtocolInTheWindow) {
    ASSERT_NE(OpenList(), nullptr);
    QPointer<TFProtokolyItem> first(NewProtocol());
    ASSERT_FALSE(first.isNull());
    auto* one = static_cast<TVXDataObject*>(first->DataObject);
    one->SetString("Číslo protokolu"_vx.c_str(), "1");
    one->SetDouble("Obvyklá cena stavby B"_vx.c_str(), 4100000);
    first->VXButton3Click(); // the first has no predecessor
    EXPECT_EQ(D(one, "Obvyklá cena stavby B"), 4100000);
    first->CloseNow();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    TFProtokolyItem* second = NewProtocol();
    ASSERT_NE(second, nullptr);
    auto* two = static_cast<TVXDataObject*>(second->DataObject);
    two->SetString("Číslo protokolu"_vx.c_str(), "2");
    // Takes the price over from the protocol before it in the list, 4100000, but must leave this
    // one's own number "2" alone.
    second->VXButton3Click();
    EXPECT_EQ(D(two, "Obvyklá cena stavby B"), 4100000);
    EXPECT_EQ(VXToUtf8(two->GetString("Číslo protokolu"_vx.c_str())), "2");
    // Grouping blanks, plain or non-breaking, are removed first, so the check holds however the
    // edit groups the thousands.
    EXPECT_EQ(second->VXDoubleEdit7->text().remove(QChar(0xA0)).remove(' '), "4100000,00")
        << "the window refilled";
}

} // namespace
