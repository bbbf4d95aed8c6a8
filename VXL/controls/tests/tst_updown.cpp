// The up-down: association, stepping bound and unbound edits within type and range, presses on
// its halves, and its painting.

#include "ControlTestKit.h"
#include "VXDoubleEdit.h"
#include "VXIntEdit.h"
#include "VXUpDown.h"

#include <QImage>
#include <QLocale>

#include <cmath>

using namespace kit;

namespace {

class UpDownTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // The texts expected below depend on this locale: a decimal comma, and a no-break space
        // (0xA0) between thousands. TearDown resets it so that other tests are not affected.
        testutils::UseCzechLocale();
        SetNextFormData(record.get(), nullptr);
        form = new TTestForm();
        number = new TVXDoubleEdit(form);
        number->Reference = "Cena";
        number->DecimalPlaces = 2;
        number->setGeometry(10, 10, 100, 21);
        whole = new TVXIntEdit(form);
        whole->Reference = "Bajt";
        whole->setGeometry(10, 40, 100, 21);
        up = new TVXUpDown(form);
        form->Loaded();
    }
    void TearDown() override {
        delete form;
        testutils::ResetLocale();
        ControlTest::TearDown();
    }
    // Half 1 is clicked 2 pixels from the top, any other value 2 pixels from the bottom. Each
    // round is a full press and release, which makes one step.
    void Step(uint8_t half, int times = 1) {
        for (int n = 0; n < times; ++n) {
            QTest::mouseClick(up, Qt::LeftButton, Qt::NoModifier,
                              QPoint(5, half == 1 ? 2 : up->height() - 2));
        }
    }
    TTestForm* form = nullptr;
    TVXDoubleEdit* number = nullptr;
    TVXIntEdit* whole = nullptr;
    TVXUpDown* up = nullptr;
};

} // namespace

TEST_F(UpDownTest, AssociationAndPlace) {
    auto* text = new TVXMainEdit(form);
    up->SetAssociate(whole);
    EXPECT_EQ(up->Associate, whole);
    // The up-down attaches itself to the right edge of the edit, 10 + 100 = 110, and takes over
    // its top and height.
    EXPECT_EQ(up->geometry(), QRect(110, 40, 14, 21));
    up->SetAssociate(text); // another kind: nothing changes
    // Null is ignored like the wrong kind, so an association ends here only when the edit is
    // destroyed.
    up->SetAssociate(nullptr);
    EXPECT_EQ(up->Associate, whole);
    EXPECT_EQ(up->geometry(), QRect(110, 40, 14, 21));
    delete whole;
    EXPECT_EQ(up->Associate, nullptr);
    Step(1); // does nothing
}

TEST_F(UpDownTest, IntegerSteps) {
    up->SetAssociate(whole);
    record->SetByte("Bajt", 255);
    Step(1);
    // The value stops at the top of the byte and does not wrap round to 0.
    EXPECT_EQ(record->GetByte("Bajt"), 255);
    Step(2);
    EXPECT_EQ(record->GetByte("Bajt"), 254);
    EXPECT_EQ(whole->text(), "254");
    struct Row {
        double step;
        int expected;
    };
    // Each row continues from the value before. The fraction is cut off, so 0.7 adds 0 and 10
    // stays; 0.3 counts as 1 and gives 11; 2.9 adds 2 and gives 13; NAN counts as 1 and gives 14.
    for (const Row r : {Row{0.7, 10}, Row{0.3, 11}, Row{2.9, 13}, Row{NAN, 14}}) {
        record->SetByte("Bajt", static_cast<uint8_t>(r.expected == 10 ? 10 : record->GetByte("Bajt")));
        up->SetStep(r.step);
        Step(1);
        EXPECT_EQ(record->GetByte("Bajt"), r.expected) << r.step;
    }
    // The edit's range, and a huge step added in 64 bits before clamping.
    whole->IntType = itInt32;
    whole->Reference = "I32";
    // Without a Reference there is no record field behind the edit, so its text is the value that
    // is stepped.
    auto* unbound = new TVXIntEdit(form);
    unbound->IntType = itInt32;
    unbound->MinValue = -5;
    unbound->MaxValue = 5;
    unbound->setText("4");
    up->SetAssociate(unbound);
    up->SetStep(2e9);
    Step(1);
    EXPECT_EQ(unbound->text(), "5");
    Step(2, 2);
    EXPECT_EQ(unbound->text(), "-5");
    // Equal limits of 0 mean no range, which leaves only the limits of the type.
    unbound->MinValue = unbound->MaxValue = 0;
    unbound->setText("2" + QString(QChar(0xA0)) + "147" + QString(QChar(0xA0)) + "483" +
                     QString(QChar(0xA0)) + "000");
    // 2 147 483 000 + 2 000 000 000 is 4 147 483 000, too much for 32 bits, so the result is held
    // at the type's largest value, 2 147 483 647.
    Step(1);
    EXPECT_EQ(unbound->text(), "2" + QString(QChar(0xA0)) + "147" + QString(QChar(0xA0)) + "483" +
                                   QString(QChar(0xA0)) + "647");
}

TEST_F(UpDownTest, NumberSteps) {
    up->SetAssociate(number);
    number->MinValue = 0;
    number->MaxValue = 10;
    up->SetStep(0.1);
    record->SetDouble("Cena", 9.95);
    int changes = 0, hooks = 0;
    number->OnChangeData = [&](TVXDoubleEdit*, double, bool) { ++changes; };
    // The hook below captures nothing, so it reaches the local count through a static pointer.
    static int* hookCount = nullptr;
    hookCount = &hooks;
    Globals->OnDataChanged = [](QWidget*) { ++*hookCount; };
    Step(1);
    // 9.95 + 0.1 would be 10.05 and is held at the maximum.
    EXPECT_EQ(record->GetDouble("Cena"), 10);
    Step(1);
    EXPECT_EQ(record->GetDouble("Cena"), 10);
    EXPECT_EQ(number->text(), "10,00");
    // The second step did not change the value, yet it is reported: the event and the hook follow
    // the steps, not the differences.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(hooks, 2);

    // A value not given steps from 0.
    record->SetDouble("Cena", NAN);
    // The range is lifted, otherwise the minimum of 0 would hide the step down to -0.1.
    number->MinValue = number->MaxValue = 0;
    Step(2);
    EXPECT_DOUBLE_EQ(record->GetDouble("Cena"), -0.1);

    // Unbound: the text is read by the locale, an unreadable or empty text counts as 0.
    auto* loose = new TVXDoubleEdit(form);
    loose->DecimalPlaces = 1;
    up->SetAssociate(loose);
    up->SetStep(0.5);
    Step(1);
    EXPECT_EQ(loose->text(), "0,5");
    loose->setText("1" + QString(QChar(0xA0)) + "234,5");
    Step(1);
    EXPECT_EQ(loose->text(), "1" + QString(QChar(0xA0)) + "235,0");
    loose->setText("abc");
    up->SetStep(0.001); // below 0.005: one
    // The text "abc" counts as 0 and the tiny step as 1, so one step down gives -1.
    Step(2);
    EXPECT_EQ(loose->text(), "-1,0");
}

TEST_F(UpDownTest, DoubleClickStepsTwiceAndOnUpDownReplaces) {
    up->SetAssociate(whole);
    record->SetByte("Bajt", 1);
    QTest::mousePress(up, Qt::LeftButton, Qt::NoModifier, QPoint(5, 2));
    EXPECT_EQ(up->PressedHalf(), 1);
    QTest::mouseRelease(up, Qt::LeftButton, Qt::NoModifier, QPoint(5, 2));
    EXPECT_EQ(up->PressedHalf(), 0);
    // The event is built by hand so that nothing else is sent with it: 1, then 2 from the press
    // above, then 3 from the double click.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 2), up->mapToGlobal(QPointF(5, 2)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(up, &dbl);
    EXPECT_EQ(record->GetByte("Bajt"), 3);

    std::vector<int> halves;
    up->OnUpDown = [&](TVXUpDown*, uint8_t half) { halves.push_back(half); };
    Step(1);
    Step(2);
    EXPECT_EQ(halves, (std::vector<int>{1, 2}));
    // With a handler set the up-down only reports the half and leaves the value to the handler.
    EXPECT_EQ(record->GetByte("Bajt"), 3);
}

TEST_F(UpDownTest, PaintsBothButtonsLineByLine) {
    up->resize(13, 20);
    QPalette pal = up->palette();
    // Yellow is used by neither the buttons nor the arrows, so it marks each pixel left undrawn.
    // The fill has to be switched on for it to appear in the grab.
    pal.setColor(QPalette::Window, Qt::yellow);
    up->setPalette(pal);
    up->setAutoFillBackground(true);
    const QImage img = up->grab().toImage();
    // W = 12, H = 19, M = 9.
    EXPECT_EQ(img.pixelColor(12, 0), QColor(Qt::black));  // upper right edge
    EXPECT_EQ(img.pixelColor(0, 9), QColor(Qt::yellow));  // (0, M) is not drawn
    EXPECT_EQ(img.pixelColor(1, 9), QColor(Qt::black));   // the bottom edge up to it
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));   // white top left
    EXPECT_EQ(img.pixelColor(11, 0), QColor(Qt::yellow)); // gray ends before (W-1, 0)
    EXPECT_EQ(img.pixelColor(11, 1), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(img.pixelColor(6, 6), QColor(Qt::black));  // first arrow row y = M-3
    EXPECT_EQ(img.pixelColor(2, 6), QColor(Qt::black));  // from x = i + 1 = 2
    EXPECT_EQ(img.pixelColor(9, 6), QColor(Qt::yellow)); // to W-2-i = 9, excluded
    EXPECT_EQ(img.pixelColor(6, 12), QColor(Qt::black)); // lower arrow's first row y = M+3
    // Row i of the upper arrow lies at y = M-2-i and runs from x = i+1 up to W-2-i, excluded. For
    // i = 4 that is y = 3 and x from 5 to 6, the single pixel 5; for i = 5 the range is empty.
    EXPECT_EQ(img.pixelColor(5, 3), QColor(Qt::black));  // the tip: the next row would be empty
    EXPECT_EQ(img.pixelColor(6, 3), QColor(Qt::yellow));
    EXPECT_EQ(img.pixelColor(5, 2), QColor(Qt::yellow));
}
