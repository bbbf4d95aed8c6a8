// The slider: its position bound to the six integer types, one report per move of the user and
// none for the setters of code, the keys, orientation and tick styles, and the selection range it
// paints itself.

#include "ControlTestKit.h"
#include "VXTrackBar.h"

#include <QImage>
#include <QStyleOptionSlider>

using namespace kit;

namespace {

// The item table and the class are function statics, so they are built once and outlive the tests,
// each of which makes its own data object on top of them. "Text" is the one item that is not an
// integer, for the refusal cases, and the null row ends the table.
TVXDataClass* SliderClass() {
    static DataItem rows[] = {
        {"Bajt", dtByte, 0, 0, 0, 1, nullptr},       {"Slovo", dtWord, 0, 0, 0, 1, nullptr},
        {"Dvojslovo", dtDword, 0, 0, 0, 1, nullptr}, {"Maly", dtInt8, 0, 0, 0, 1, nullptr},
        {"Stredni", dtInt16, 0, 0, 0, 1, nullptr},   {"Cele", dtInt32, 0, 0, 0, 1, nullptr},
        {"Text", dtString, 0, 0, 0, 1, nullptr},     {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_KIT_SLIDER", 0, rows);
    return &dc;
}

// CountHook is a plain function without an object to keep its results in, so they land in these
// two variables. They outlive a test, which is why SetUp resets them.
int hookCalls = 0;
QWidget* hookControl = nullptr;
void CountHook(QWidget* control) {
    ++hookCalls;
    hookControl = control;
}

// One call of OnChangeData. The flag comes through from ChangeData's argument; writes by SetData
// and by keys arrive with false.
struct Report {
    int32_t value;
    bool flag;
};

class TrackBarTest : public ControlTest {
protected:
    // The data is announced before the form is made, and the form before its bar. Loaded is left
    // to the tests, so that one can still add controls or set up the bar first.
    void SetUp() override {
        ControlTest::SetUp();
        data = std::make_unique<TVXDataClassObject>(SliderClass());
        SetNextFormData(data.get(), nullptr);
        form = std::make_unique<TTestForm>();
        bar = new TVXTrackBar(form.get());
        bar->setObjectName("Gama");
        bar->move(150, 100);
        bar->OnChangeData = [this](TVXTrackBar* sender, int32_t value, bool flag) {
            EXPECT_EQ(sender, bar);
            reports.push_back({value, flag});
        };
        hookCalls = 0;
        hookControl = nullptr;
        Globals->OnDataChanged = &CountHook;
    }
    // The form goes first and takes the bar with it, while the data object, a member of the
    // fixture, is still alive and the base has not yet torn down its part.
    void TearDown() override {
        form.reset();
        ControlTest::TearDown();
    }
    // Asks the style for the thumb's rectangle in the bar's coordinates. It reflects the state at
    // the moment of the call, so a rectangle taken before a move or a resize is stale afterwards.
    QRect HandleRect() const {
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.orientation = bar->orientation();
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.sliderPosition = bar->sliderPosition();
        opt.tickPosition = bar->tickPosition();
        return bar->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, bar);
    }

    std::unique_ptr<TVXDataClassObject> data;
    std::unique_ptr<TTestForm> form;
    // Owned by the form as its child; not to be used once the form is reset.
    TVXTrackBar* bar = nullptr;
    std::vector<Report> reports;
};

} // namespace

TEST_F(TrackBarTest, BindsTheSixIntegerTypes) {
    EXPECT_EQ(bar->Tag, TAG_VX_TRACKBAR);
    EXPECT_EQ(bar->size(), QSize(100, 20));
    // Wide enough for every value below, so that the slider does not clamp it and value() can be
    // compared with the full number.
    bar->SetRangeMin(-100000);
    bar->SetRangeMax(100000);
    struct Case {
        const char* item;
        std::function<void()> fill;
        int32_t read;    // the position GetData gives
        int32_t written; // SetData of -70000 + 1, then the item read back as a 32-bit value
        // Widened to 64 bits so that signed and unsigned items compare by value: 0xEE91 from a
        // word is 61073, not a negative number.
        std::function<int64_t()> stored;
    };
    TVXDataClassObject& d = *data;
    // Chosen so that each width cuts it differently: the low byte 0x91 is 145 unsigned and -111
    // (-0x6F) signed, the low word 0xEE91 is 61073 unsigned and -4463 (-0x116F) signed.
    const int32_t big = -69999; // 0xFFFEEE91
    const Case cases[] = {
        {"Bajt", [&] { d.SetByte("Bajt", 200); }, 200, 0x91, [&] { return d.GetByte("Bajt"); }},
        {"Slovo", [&] { d.SetWord("Slovo", 40000); }, 40000, 0xEE91, [&] { return d.GetWord("Slovo"); }},
        {"Dvojslovo", [&] { d.SetDword("Dvojslovo", 0xFFFFFFFFu); }, -1, big,
         [&] { return static_cast<int32_t>(d.GetDword("Dvojslovo")); }},
        {"Maly", [&] { d.SetInt8("Maly", -5); }, -5, -0x6F, [&] { return d.GetInt8("Maly"); }},
        {"Stredni", [&] { d.SetInt16("Stredni", -300); }, -300, -0x116F,
         [&] { return d.GetInt16("Stredni"); }},
        {"Cele", [&] { d.SetInt32("Cele", -70000); }, -70000, big, [&] { return d.GetInt32("Cele"); }},
    };
    form->Loaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // The reference changes after Loaded, so the bar has to find its item by the current name
        // at each call.
        bar->Reference = c.item;
        c.fill();
        reports.clear();
        bar->GetData();
        EXPECT_EQ(bar->Position(), c.read);
        // The reports were cleared before GetData, so the single one expected here also shows that
        // loading the position raises none of its own.
        bar->ChangeData(true);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].value, c.read);
        EXPECT_TRUE(reports[0].flag);

        int32_t v = big;
        hookCalls = 0;
        // SetData takes a 32-bit value whatever the item's width. Only the item is cut: with
        // "Bajt" it holds 145 while the position and the report keep -69999.
        EXPECT_TRUE(bar->SetData(&v, soNormalSet));
        EXPECT_EQ(c.stored(), c.written);
        EXPECT_EQ(bar->Position(), big);
        EXPECT_EQ(bar->value(), big);
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_EQ(reports[1].value, big);
        EXPECT_FALSE(reports[1].flag);
        EXPECT_EQ(hookCalls, 1);
        EXPECT_EQ(hookControl, bar);

        // The replay of an undo entry writes silently.
        v = 7;
        EXPECT_TRUE(bar->SetData(&v, soUndoSet));
        EXPECT_EQ(c.stored(), 7);
        EXPECT_EQ(reports.size(), 2u);
        EXPECT_EQ(hookCalls, 1);
    }

    // An item that is missing or not an integer gives no position and takes nothing.
    for (const char* item : {"Text", "Neni"}) {
        SCOPED_TRACE(item);
        bar->Reference = item;
        // A position that no item holds, so an unwanted load by GetData would show.
        bar->SetPosition(33);
        reports.clear();
        hookCalls = 0;
        bar->GetData();
        bar->ChangeData(false);
        EXPECT_EQ(bar->Position(), 33);
        int32_t v = 5;
        // False tells that nothing was stored, yet the position has already moved to 5. A caller
        // cannot take false to mean that the bar is unchanged.
        EXPECT_FALSE(bar->SetData(&v, soNormalSet));
        EXPECT_EQ(bar->Position(), 5);
        EXPECT_TRUE(reports.empty());
        EXPECT_EQ(hookCalls, 0);
    }
    // Unbound: the position moves, nothing is reported.
    bar->Reference.clear();
    int32_t v = 9;
    EXPECT_FALSE(bar->SetData(&v, soNormalSet));
    EXPECT_EQ(bar->value(), 9);
    EXPECT_TRUE(reports.empty());
}

TEST_F(TrackBarTest, EachMoveOfTheUserIsReportedOnce) {
    form->Loaded();
    Activate(form.get());
    bar->SetLineSize(5);
    bar->SetPageSize(20);
    // The pass without a reference shows that keys report and call the hook even when there is no
    // item to write, unlike SetData on an unbound bar.
    for (const char* reference : {"", "Stredni"}) {
        SCOPED_TRACE(reference);
        bar->Reference = reference;
        bar->SetPosition(50);
        // The item differs from the thumb on purpose: the first key has to give 55, counted from
        // the position 50, not 5 counted from the stored 0.
        data->SetInt16("Stredni", 0);
        bar->SetFocus();
        ASSERT_EQ(Focused(), bar);
        EXPECT_EQ(bar->GetMStatus(), stActive);
        struct Step {
            int key;
            int32_t position;
        };
        // Each step starts where the one before ended: 50 + 5 = 55, then 60, back to 50, a page to
        // 70 and back, then both ends of the range. The order cannot be changed without new
        // positions.
        const Step steps[] = {
            {Qt::Key_Right, 55},    {Qt::Key_Down, 60},   {Qt::Key_Left, 55}, {Qt::Key_Up, 50},
            {Qt::Key_PageDown, 70}, {Qt::Key_PageUp, 50}, {Qt::Key_End, 100}, {Qt::Key_Home, 0},
        };
        for (const Step& s : steps) {
            reports.clear();
            hookCalls = 0;
            Press(s.key);
            EXPECT_EQ(bar->Position(), s.position) << s.key;
            ASSERT_EQ(reports.size(), 1u) << s.key;
            EXPECT_EQ(reports[0].value, s.position);
            EXPECT_FALSE(reports[0].flag);
            EXPECT_EQ(hookCalls, 1);
            if (*reference) {
                EXPECT_EQ(data->GetInt16("Stredni"), s.position);
            }
        }
        // A key that moves nothing reports nothing.
        reports.clear();
        Press(Qt::Key_Left);
        EXPECT_TRUE(reports.empty());
    }
    // The setters of code move the thumb and neither write nor report.
    reports.clear();
    hookCalls = 0;
    bar->SetPosition(30);
    EXPECT_EQ(bar->value(), 30);
    bar->SetPosition(500); // stored as given, the thumb at the end of the range
    EXPECT_EQ(bar->Position(), 500);
    EXPECT_EQ(bar->value(), 100);
    bar->SetRangeMax(40);
    bar->SetRangeMin(-10);
    EXPECT_EQ(bar->value(), 40);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(hookCalls, 0);
    // This 0 was written by Home at the end of the bound pass; the 30 and 500 set since have not
    // reached the item.
    EXPECT_EQ(data->GetInt16("Stredni"), 0);
}

TEST_F(TrackBarTest, KeysThatWalkTheFocusAwayLeaveThePosition) {
    // Placed in the same row as the bar and to its left, so that the Left key has a neighbour to
    // go to. It must exist before Loaded.
    auto* left = new TTestEdit(form.get(), "Text");
    left->setGeometry(10, 100, 100, 20);
    form->Loaded();
    Activate(form.get());
    bar->SetPosition(50);
    bar->SetFocus();
    reports.clear();
    Press(Qt::Key_Left);
    EXPECT_EQ(Focused(), left);
    EXPECT_EQ(bar->Position(), 50);
    EXPECT_EQ(bar->GetMStatus(), stInactive);
    EXPECT_TRUE(reports.empty());
    // Nothing to the right: the thumb steps.
    bar->SetFocus();
    // No line size is set in this test, so the step is 1: from 50 to 51.
    Press(Qt::Key_Right);
    EXPECT_EQ(Focused(), bar);
    EXPECT_EQ(bar->Position(), 51);
}

TEST_F(TrackBarTest, OrientationAndTickStylesFollowEachOther) {
    struct Case {
        const char* name;
        std::function<void(TVXTrackBar*)> act;
        eTBOrientation orientation;
        eTBStyle style;
        QSize size;
        QSlider::TickPosition ticks;
    };
    // The cases run on one bar, each from the state the last one left. "horizontal again" gives
    // top only because the bar then stands at left. A turn swaps width and height and maps top to
    // left and bottom to right, while tbsBoth fits either orientation.
    const Case cases[] = {
        {"left makes it vertical",
         [](TVXTrackBar* b) { b->SetStyle(tbsLeft); },
         tboVertical,
         tbsLeft,
         {20, 100},
         QSlider::TicksLeft},
        {"top makes it horizontal again",
         [](TVXTrackBar* b) { b->SetStyle(tbsTop); },
         tboHorizontal,
         tbsTop,
         {100, 20},
         QSlider::TicksAbove},
        {"vertical turns top into left",
         [](TVXTrackBar* b) { b->SetOrientation(tboVertical); },
         tboVertical,
         tbsLeft,
         {20, 100},
         QSlider::TicksLeft},
        {"horizontal again",
         [](TVXTrackBar* b) { b->SetOrientation(tboHorizontal); },
         tboHorizontal,
         tbsTop,
         {100, 20},
         QSlider::TicksAbove},
        {"bottom",
         [](TVXTrackBar* b) { b->SetStyle(tbsBottom); },
         tboHorizontal,
         tbsBottom,
         {100, 20},
         QSlider::TicksBelow},
        {"vertical turns bottom into right",
         [](TVXTrackBar* b) { b->SetOrientation(tboVertical); },
         tboVertical,
         tbsRight,
         {20, 100},
         QSlider::TicksRight},
        {"both keeps the orientation",
         [](TVXTrackBar* b) { b->SetStyle(tbsBoth); },
         tboVertical,
         tbsBoth,
         {20, 100},
         QSlider::TicksBothSides},
        {"a form being read keeps its bounds",
         [](TVXTrackBar* b) {
             // While Loading is set, a turn does not swap the sides, so the bar ends horizontal
             // but still 20 by 100.
             b->Loading = true;
             b->SetOrientation(tboHorizontal);
             b->Loading = false;
         },
         tboHorizontal,
         tbsBoth,
         {20, 100},
         QSlider::TicksBothSides},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act(bar);
        EXPECT_EQ(bar->Orientation(), c.orientation);
        EXPECT_EQ(bar->orientation(), c.orientation == tboVertical ? Qt::Vertical : Qt::Horizontal);
        EXPECT_EQ(bar->Style(), c.style);
        EXPECT_EQ(bar->size(), c.size);
        EXPECT_EQ(bar->tickPosition(), c.ticks);
    }
    // Vertical: the minimum at the top, where Up steps towards.
    bar->Loading = true;
    bar->SetOrientation(tboVertical);
    bar->Loading = false;
    bar->SetSelEnabled(true);
    bar->SetSelStart(1);
    bar->SetSelEnd(10);
    const QRect sel = bar->SelectionRect();
    ASSERT_FALSE(sel.isEmpty());
    EXPECT_GT(sel.height(), 3);
    EXPECT_LT(sel.bottom(), bar->height() / 2);
}

TEST_F(TrackBarTest, PaintsItsSelectionRangeAndThumb) {
    bar->resize(300, 40);
    bar->SetSelStart(20);
    bar->SetSelEnd(60);
    EXPECT_TRUE(bar->SelectionRect().isEmpty()); // not enabled
    bar->SetSelEnabled(true);
    const QRect sel = bar->SelectionRect();
    ASSERT_FALSE(sel.isEmpty());
    // 20 and 60 of 0 to 100 along the thumb's travel.
    const int travel = bar->width() - HandleRect().width();
    EXPECT_NEAR(sel.left(), HandleRect().width() / 2 + travel * 20 / 100, 1);
    EXPECT_NEAR(sel.right(), HandleRect().width() / 2 + travel * 60 / 100, 1);

    // Beyond the range's end at 60, which leaves free groove on both sides of the thumb to sample.
    bar->SetPosition(90);
    bar->SetThumbLength(14);
    EXPECT_EQ(bar->ThumbLength(), 14);
    form->show();
    const QImage image = bar->grab().toImage();
    image.save(QString::fromStdString(testutils::SandboxDir()) + "/trackbar.png");
    const QColor highlight = bar->palette().color(QPalette::Highlight);
    EXPECT_EQ(image.pixelColor(sel.center()), highlight);
    // Between the range and the thumb the groove looks as it does beyond the thumb: not filled.
    auto groove = [&](int percent) {
        return image.pixelColor(QPoint(HandleRect().width() / 2 + travel * percent / 100, sel.center().y()));
    };
    EXPECT_NE(groove(75), highlight);
    EXPECT_EQ(groove(75), groove(97));
    EXPECT_EQ(groove(10), groove(97));
    // The thumb is painted over the groove, and only when it is visible.
    const QPoint thumb = HandleRect().center();
    const QColor withThumb = image.pixelColor(thumb);
    bar->SetSliderVisible(false);
    EXPECT_NE(bar->grab().toImage().pixelColor(thumb), withThumb);

    // Ends beyond 16 bits are kept whole; both 0 clear the selection.
    bar->SetRangeMax(100000);
    bar->SetSelStart(0);
    // 70000 of 100000 is 70 percent of the travel; cut to 16 bits it would be 4464, about 4
    // percent.
    bar->SetSelEnd(70000);
    EXPECT_NEAR(bar->SelectionRect().right(), HandleRect().width() / 2 + travel * 70 / 100, 1);
    bar->SetSelEnd(0);
    EXPECT_TRUE(bar->SelectionRect().isEmpty());
}

TEST_F(TrackBarTest, ThumbLengthReadsBackAsStored) {
    bar->resize(200, 40);
    bar->SetStyle(tbsTop);
    bar->SetThumbLength(10);
    EXPECT_EQ(bar->ThumbLength(), 10);
    // On a horizontal bar the thumb's length runs across the groove, so it shows as the height.
    // The number is kept before the length changes, and the bar's height of 40 leaves room for 24.
    const int thin = HandleRect().height();
    bar->SetThumbLength(24);
    EXPECT_EQ(bar->ThumbLength(), 24);
    EXPECT_GT(HandleRect().height(), thin);
}
