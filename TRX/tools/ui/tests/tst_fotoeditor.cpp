// The photo editor frame: its pixel operations on pictures of a few pixels with exact colours, the
// undo model, and the real frame driven offscreen through its controls and the mouse.

#include "FotoEditorFrame.h"
#include "Grab.h"
#include "Imaging.h"
#include "TestUtils.h"
#include "VXButton.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXCursors.h"
#include "VXDoubleEdit.h"
#include "VXException.h"
#include "VXForm.h"
#include "VXImageScrollBox.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "VXTrackBar.h"
#include "WidgetTestUtils.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QProgressBar>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The resource functions are global; their macros cannot be used inside a namespace.
static void RemoveCursorResources() {
    // Unregisters the cursor images compiled into the program, so that a frame built after this
    // call cannot load them. The registration belongs to the whole process, so a caller has to
    // pair this with RestoreCursorResources.
    Q_CLEANUP_RESOURCE(foto_cursors);
}
static void RestoreCursorResources() {
    Q_INIT_RESOURCE(foto_cursors);
}

namespace {

// Colours handed to the frame keep red in the lowest byte: 0x00FFFF is red 255 plus green 255,
// hence yellow. A QRgb keeps red in the third byte, so the two kinds of number must not be mixed.
constexpr uint32_t kGreen = 0x00FF00, kYellow = 0x00FFFF, kBlack = 0x000000;

QImage Flat(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Rows of text, one character a pixel: '.' white, '#' black, 'd' dark grey (40), 'r' red, 'q' dark
// red (60, 0, 0), which black matches within 45 though it does not match black.
QImage Drawn(const std::vector<std::string>& rows) {
    // The first row sets the width, so there must be at least one row and the others must not be
    // shorter. A character without a colour of its own becomes white; that includes the 'g' and
    // 'y' that Rows() writes.
    QImage image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const char c = rows[y][x];
            image.setPixel(x, y,
                           c == '#'   ? qRgb(0, 0, 0)
                           : c == 'd' ? qRgb(40, 40, 40)
                           : c == 'r' ? qRgb(255, 0, 0)
                           : c == 'q' ? qRgb(60, 0, 0)
                                      : qRgb(255, 255, 255));
        }
    return image;
}

QByteArray Encoded(const QImage& image) {
    QByteArray bytes;
    QString error;
    // A failed encoding is recorded but does not stop the test; the caller then gets whatever
    // bytes there are.
    EXPECT_TRUE(imaging::Encode(image, imaging::Format::Bmp, bytes, error)) << error.toStdString();
    return bytes;
}

// The picture as rows of text, with 'g' for green and 'y' for yellow.
std::vector<std::string> Rows(const QImage& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            // qRgb() always sets the alpha byte to 255. Forcing it here as well makes the
            // comparison depend on the colour alone, whatever a pixel operation left in the unused
            // byte of an RGB32 picture.
            const QRgb p = image.pixel(x, y) | 0xFF000000;
            row += p == qRgb(0, 0, 0)         ? '#'
                   : p == qRgb(40, 40, 40)    ? 'd'
                   : p == qRgb(255, 0, 0)     ? 'r'
                   : p == qRgb(60, 0, 0)      ? 'q'
                   : p == qRgb(0, 255, 0)     ? 'g'
                   : p == qRgb(255, 255, 0)   ? 'y'
                   : p == qRgb(255, 255, 255) ? '.'
                                              : '?';
        }
        // An unlisted colour has been written as '?', which none of the expected pictures
        // contains, so a slightly wrong shade shows up as a failed comparison.
        rows.push_back(row);
    }
    return rows;
}

// Two tests can each give a match: every channel at most the tolerance away, or the greys less
// than the tolerance apart. 0x0B0A0A fails both against black at 10: one channel is 11 away, and
// its grey of about 10 is not below 10. At tolerance 0 the first test still accepts an equal
// colour, which the strict second one would not.
TEST(FotoPixels, ColourMatches) {
    struct Case {
        uint32_t pixel, reference;
        int tolerance;
        bool matches;
    } cases[] = {
        {0x000000, 0x000000, 0, true},  // the same colour within the per-channel test
        {0x0A0A0A, 0x000000, 10, true}, // at most t from the reference
        {0x0B0A0A, 0x000000, 10, false},
        {0x808080, 0x0000FF, 40, false},   // grey 85 against a grey 128: 43 >= 40
        {0x5A5A5A, 0x0000FF, 10, true},    // near the reference's grey (90 against 85)
        {0xFFFFFFFF, 0xFFFFFF, 45, false}, // the invalid colour never matches
        {0x00FFFF, 0x00FF00, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFFotoEditorFrame::ColourMatches(c.pixel, c.reference, c.tolerance), c.matches)
            << std::hex << c.pixel << " " << c.reference << " " << std::dec << c.tolerance;
}

// In the first picture the fill goes down column 3 into the bottom row and over the top into
// column 5, while the four white pixels behind the black corner stay. In the second, black lies
// within 45 of the seed colour, so a painted pixel still looks like one to be painted; the fill
// must end all the same and not visit such pixels for ever.
TEST(FotoPixels, BoundaryFillFillsTheAreaAndEnds) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        QPoint seed;
        uint32_t fill;
        int tolerance;
        std::vector<std::string> expected;
    } cases[] = {
        {"an area bounded by black",
         {"..#...", "..#.#.", "###.#.", ".....#"},
         {3, 0},
         kGreen,
         15,
         {"..#ggg", "..#g#g", "###g#g", "ggggg#"}},
        {"a dark seed with the black fill at a high tolerance",
         {"qq.", "q..", "qqq"},
         {0, 0},
         kBlack,
         45,
         {"##.", "#..", "###"}},
        {"a seed that already matches the fill changes nothing",
         {"##.", "#.."},
         {0, 0},
         kBlack,
         10,
         {"##.", "#.."}},
        {"a seed outside the picture changes nothing", {"..", ".."}, {5, 0}, kGreen, 15, {"..", ".."}},
    };
    for (const Case& c : cases) {
        QImage canvas = Drawn(c.picture);
        // The area is defined by the colour under the seed, read before anything is painted. For
        // the seed outside the picture PixelColour is asked for that same point, so it has to cope
        // with it as well as BoundaryFill.
        TFFotoEditorFrame::BoundaryFill(canvas, c.seed.x(), c.seed.y(),
                                        TFFotoEditorFrame::PixelColour(canvas, c.seed.x(), c.seed.y()),
                                        c.fill, c.tolerance);
        EXPECT_EQ(Rows(canvas), c.expected) << c.name;
    }
}

// Yellow leaves black, dark grey and pure red alone because none of them is brighter than yellow,
// so text under a highlighter stays readable. The last case spans columns 2 to 41 and rows -3 to
// 36, of which columns 2 to 3 and rows 0 to 1 exist.
TEST(FotoPixels, HighlightTakesBrighterPixelsInsideThePicture) {
    struct Case {
        const char* name;
        uint32_t colour;
        QRect area; // may reach past the picture
        std::vector<std::string> expected;
    } cases[] = {
        {"black paints every pixel that is not black", kBlack, {0, 0, 4, 2}, {"####", "####"}},
        {"yellow paints only what is brighter than yellow", kYellow, {0, 0, 4, 2}, {"y#dr", "yyyy"}},
        {"a rectangle past the picture", kYellow, {2, -3, 40, 40}, {".#dr", "..yy"}},
    };
    for (const Case& c : cases) {
        QImage canvas = Drawn({".#dr", "...."});
        // Highlight takes both corners as inclusive, hence the -1: an area of 4 x 2 at the origin
        // is passed as (0,0) to (3,1).
        TFFotoEditorFrame::Highlight(canvas, c.area.left(), c.area.top(), c.area.left() + c.area.width() - 1,
                                     c.area.top() + c.area.height() - 1, c.colour);
        EXPECT_EQ(Rows(canvas), c.expected) << c.name;
    }
}

// Slightly larger than the 540 x 631 frame, which therefore fits completely when placed at the
// origin and can be reached by the mouse.
class THostForm : public TVXDialogForm {
public:
    THostForm() { resize(560, 660); }
};

// Each test gets a new host form with a frame in it, shown and laid out before the test body runs.
// Message boxes are replaced by a hook that notes the text and answers OK, so a refused operation
// can be checked and does not block the run.
class FotoFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitVXControls();
        Globals->SetDefaults();
        // The hook captures this fixture, so it must not outlive it; TearDown puts the previous
        // one back.
        previousHook = SetMessageBoxHook([this](const TVXString& text, const TVXString&, uint32_t) {
            messages.push_back(VXToQString(text));
            return IDOK;
        });
        host = std::make_unique<THostForm>();
        // The fixture holds a plain pointer and never deletes the frame: it is left to the host
        // form it is handed to, and neither frame nor view may be used once the host is gone.
        frame = new TFFotoEditorFrame(host.get(), host.get());
        frame->move(0, 0);
        host->show();
        QApplication::processEvents();
        view = frame->VXImageScrollBox1;
    }
    void TearDown() override {
        // The host goes first, so that a message shown while the frame is being destroyed still
        // reaches the hook and not a real box.
        host.reset();
        SetMessageBoxHook(previousHook);
        // The clipboard is shared by the tests of the process; a picture left there could change
        // what a later paste does.
        QApplication::clipboard()->clear();
    }
    void Load(const QImage& image) {
        // The picture is put straight into the view, past the frame's operations: no undo state is
        // saved and a running slider series is not ended. Tests that load twice rely on the undo
        // count staying as it was.
        view->SetPicture(image);
        QApplication::processEvents();
    }
    template <class T> T* Child(const char* name) {
        T* found = frame->findChild<T*>(name);
        // A function that returns a value cannot use ASSERT, so a missing or misnamed control is
        // recorded as a failure and null goes back to the caller.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void Click(const char* name) { QTest::mouseClick(Child<QAbstractButton>(name), Qt::LeftButton); }
    // SetData reads the value through an untyped address, so the variable's type has to suit the
    // edit: int32_t here, double for the rotation angle.
    void SetEdit(TVXIntEdit* edit, int32_t value) { edit->SetData(&value, soNormalSet); }
    // Points are in viewport pixels, so at a zoom of 200 a drag covers half as many picture
    // pixels. The stop halfway gives the view a move with the button held before the final
    // position arrives.
    void Drag(QPoint from, QPoint to) {
        QWidget* w = view->Viewport();
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        QTest::mouseMove(w, (from + to) / 2);
        QTest::mouseMove(w, to);
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    }
    void Page(int index) {
        // Changing the page is an operation of its own for the frame: it ends the selection,
        // switches the mouse mode and burns placed marks into the picture.
        frame->VXPageControl1->setCurrentIndex(index);
        QApplication::processEvents();
    }

    TVXMessageBoxHook previousHook;
    std::vector<QString> messages;
    std::unique_ptr<THostForm> host;
    TFFotoEditorFrame* frame = nullptr;
    TVXImageScrollBox* view = nullptr;
};

TEST_F(FotoFrameTest, BuildsBothPagesWithTheirInitialState) {
    EXPECT_EQ(frame->size(), QSize(540, 631));
    EXPECT_EQ(frame->VXPageControl1->width(), 270);
    EXPECT_EQ(frame->VXPageControl1->tabText(0), QString::fromUtf8("Základní úpravy"));
    EXPECT_EQ(frame->VXPageControl1->tabText(1), QString::fromUtf8("Značky a zvýrazňovače"));
    EXPECT_EQ(frame->ResolutionLabel->text(), "[0 x 0]");
    EXPECT_EQ(frame->FillSensitivityTrackBar->Position(), 15);
    // With nothing saved yet there is nothing to undo or redo, so both buttons start disabled.
    EXPECT_FALSE(frame->VXButton3->isEnabled());
    EXPECT_FALSE(frame->VXButton4->isEnabled());
    EXPECT_EQ(view->MouseMode(), mmRubberband);
    // The frame's construction registers both cursors; the last test covers what happens when it
    // cannot.
    EXPECT_TRUE(CursorRegistered(crFotoFill));
    EXPECT_TRUE(CursorRegistered(crFotoHighlighter));
    EXPECT_EQ(Child<QToolButton>("SpeedButton1")->toolTip(), "Sipka01LB");
    EXPECT_EQ(Child<QToolButton>("SpeedButton20")->toolTip(), "Sipka33");
    for (const char* name : {"SpeedButton1", "SpeedButton20", "SpeedButton21", "SpeedButton30",
                             "SpeedButton36", "SpeedButton40"})
        EXPECT_FALSE(Child<QToolButton>(name)->icon().isNull()) << name;
    EXPECT_EQ(Child<QAbstractButton>("VXButton2")->text(), QString::fromUtf8("Orámovat"));
    EXPECT_EQ(Child<QAbstractButton>("DelAddImageButton")->text(), QString::fromUtf8("Odstranit značku"));
}

TEST_F(FotoFrameTest, ButtonsTransformThePictureAndReadOutsFollow) {
    QImage picture = Flat(4, 2, qRgb(200, 100, 50));
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    Load(picture);
    EXPECT_EQ(frame->ResolutionLabel->text(), "[4 x 2]");

    // A clockwise turn of a 4 x 2 picture gives 2 x 4 and takes the red corner from (0,0) to
    // (1,0). The turn back restores it, and 180 degrees then moves it to the opposite corner
    // (3,1).
    Click("RotationRightButton");
    EXPECT_EQ(view->Picture().size(), QSize(2, 4));
    EXPECT_EQ(view->Picture().pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(frame->ResolutionLabel->text(), "[2 x 4]");
    EXPECT_EQ(frame->ResizeEditX->text(), "2");
    EXPECT_EQ(frame->ResizeEditY->text(), "4");
    Click("RotationLeftButton");
    EXPECT_EQ(view->Picture().pixel(0, 0), qRgb(255, 0, 0));
    double angle = 180;
    frame->RotationEdit->SetData(&angle, soNormalSet);
    Click("RotationButton");
    EXPECT_EQ(view->Picture().pixel(3, 1), qRgb(255, 0, 0));
    Click("GrayButton");
    // Grey weighs red by 0.299, so pure red becomes 76.245, rounded to 76.
    const int grey = qRound(0.299 * 255);
    EXPECT_EQ(view->Picture().pixel(3, 1), qRgb(grey, grey, grey));

    Load(Flat(20, 16, qRgb(255, 255, 255)));
    Click("VXButton2");
    const QImage framed = view->Picture();
    // The border is six pixels wide on all sides: in a 20 x 16 picture columns 0 to 5 and 14 to 19
    // and rows 0 to 5 and 10 to 15 are black. The points sit just on either side of that limit.
    for (QPoint p :
         {QPoint(0, 0), QPoint(5, 5), QPoint(19, 15), QPoint(14, 10), QPoint(19, 8), QPoint(10, 15)})
        EXPECT_EQ(framed.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(6, 6), QPoint(13, 9), QPoint(10, 8)})
        EXPECT_EQ(framed.pixel(p), qRgb(255, 255, 255)) << p.x() << "," << p.y();

    // The edits hold the margins left, top, right and bottom: 20 - 1 - 3 = 16 wide and 16 - 2 - 4
    // = 10 high. Four different values would reveal swapped edits.
    SetEdit(frame->VXIntEdit1, 1);
    SetEdit(frame->VXIntEdit2, 2);
    SetEdit(frame->VXIntEdit3, 3);
    SetEdit(frame->VXIntEdit4, 4);
    Click("CropButton");
    EXPECT_EQ(view->Picture().size(), QSize(16, 10));
    EXPECT_EQ(frame->LastOperation(), TFFotoEditorFrame::TOperation::Crop);
    EXPECT_TRUE(messages.empty());
}

TEST_F(FotoFrameTest, ResizeRoundsHalfPixelsUpAndRefusesEmptyOrHugeResults) {
    // 50 % of 1001 x 751 is 500.5 x 375.5, and both halves go up to 501 x 376.
    struct Case {
        QSize picture;
        int percent;
        QSize expected;
    } cases[] = {{{1000, 600}, 33, {330, 198}}, {{1001, 751}, 50, {501, 376}}, {{10, 10}, 250, {25, 25}}};
    for (const Case& c : cases) {
        Load(Flat(c.picture.width(), c.picture.height(), qRgb(1, 2, 3)));
        SetEdit(frame->ResizeEdit, c.percent);
        Click("ResizeButton");
        EXPECT_EQ(view->Picture().size(), c.expected) << c.percent;
    }
    SetEdit(frame->ResizeEditX, 7);
    SetEdit(frame->ResizeEditY, 3);
    Click("ResizeButton2");
    EXPECT_EQ(view->Picture().size(), QSize(7, 3));

    // Refused before anything is allocated; the picture stays and so does the state saved before.
    struct Refused {
        const char* button;
        // The four cases are an empty result by percent, 70000 x 30000 pixels from 7 x 3 at
        // 1000000 %, a width of zero, and 70000 x 70000, whose 4.9 billion pixels no longer fit in
        // 32 bits.
        int percent, x, y;
    } refused[] = {{"ResizeButton", 0, 7, 3},
                   {"ResizeButton", 1000000, 7, 3},
                   {"ResizeButton2", 100, 0, 3},
                   {"ResizeButton2", 100, 70000, 70000}};
    for (const Refused& r : refused) {
        messages.clear();
        const int states = frame->UndoCount();
        SetEdit(frame->ResizeEdit, r.percent);
        SetEdit(frame->ResizeEditX, r.x);
        SetEdit(frame->ResizeEditY, r.y);
        Click(r.button);
        EXPECT_EQ(view->Picture().size(), QSize(7, 3)) << r.button << r.percent;
        ASSERT_FALSE(messages.empty()) << r.button << r.percent;
        // The last message is examined and not the number of them, so a message from setting one
        // of the edits beforehand does not matter.
        EXPECT_TRUE(messages.back().startsWith(QString::fromUtf8("Výsledný obrázek")))
            << messages.back().toStdString();
        // The state is saved before the size is checked, so a refused resize also adds one undo
        // state, up to the limit of ten.
        EXPECT_EQ(frame->UndoCount(), std::min(10, states + 1));
    }
    messages.clear();
    // Margins of 4 and 3 use up the whole width of 7, the smallest total that leaves no column.
    SetEdit(frame->VXIntEdit1, 4);
    SetEdit(frame->VXIntEdit3, 3);
    Click("CropButton");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QString::fromUtf8("Oříznutím by z obrázku nezůstal žádný bod."));
    EXPECT_EQ(view->Picture().size(), QSize(7, 3));
}

TEST_F(FotoFrameTest, UndoModel) {
    // Rotations of a 3 x 1 picture: the width of a saved state tags it.
    Load(Flat(3, 1, qRgb(9, 9, 9)));
    // Eleven operations against a limit of ten: the state before the first rotation, 3 wide, is
    // pushed out, and the oldest one left is 1 wide.
    for (int i = 0; i < 11; ++i)
        Click("RotationRightButton");
    EXPECT_EQ(frame->UndoCount(), 10);
    EXPECT_EQ(frame->UndoMarkerIndex(), 9);
    // States 1..10 were saved before rotations 2..11: widths 1, 3, 1, 3, ...
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(frame->UndoState(i).width(), i % 2 ? 3 : 1) << i;
    // Ten saved states take ten undos. Nine of them bring the marker from 9 to 0, and the second
    // page's undo stays enabled because the oldest state has yet to be shown.
    for (int i = 0; i < 9; ++i) {
        Click("UndoButton");
        EXPECT_EQ(frame->UndoMarkerIndex(), 8 - i);
        EXPECT_TRUE(frame->VXButton3->isEnabled());
        EXPECT_TRUE(frame->VXButton4->isEnabled());
    }
    Click("UndoButton"); // the tenth shows the oldest state and disables the second page's undo
    EXPECT_EQ(frame->UndoMarkerIndex(), 0);
    EXPECT_FALSE(frame->VXButton3->isEnabled());
    EXPECT_EQ(view->Picture().width(), 1);
    // One undo too many must neither move the marker below 0 nor change the picture.
    Click("UndoButton");
    EXPECT_EQ(frame->UndoMarkerIndex(), 0);
    EXPECT_EQ(view->Picture().width(), 1);

    // Redo walks forward; it stops at the newest state and disables itself there.
    for (int i = 1; i <= 9; ++i) {
        frame->VXButton4->Click();
        EXPECT_EQ(frame->UndoMarkerIndex(), i);
        EXPECT_EQ(frame->VXButton4->isEnabled(), i != 9);
        EXPECT_TRUE(frame->VXButton3->isEnabled());
    }
    // The button is disabled by now, so its handler is called directly: it has to stop at the
    // newest state without relying on the button.
    frame->VXButton4Click();
    EXPECT_EQ(frame->UndoMarkerIndex(), 9);

    // A new operation after undos drops the states a redo could have reached.
    for (int i = 0; i < 3; ++i)
        Click("UndoButton");
    EXPECT_EQ(frame->UndoMarkerIndex(), 6);
    Click("GrayButton");
    // With the marker at 6, states 0 to 6 are kept and the picture before the grey conversion is
    // added as number 7, which makes eight. Redo has nowhere to go from the newest state.
    EXPECT_EQ(frame->UndoCount(), 8);
    EXPECT_EQ(frame->UndoMarkerIndex(), 7);
    EXPECT_FALSE(frame->VXButton4->isEnabled());
}

// Loading saves no state, so both handlers run against an empty stack here and must not index into
// it.
TEST_F(FotoFrameTest, UndoWithAnEmptyStackDoesNothing) {
    Load(Flat(3, 2, qRgb(1, 2, 3)));
    Click("UndoButton");
    frame->VXButton4Click();
    EXPECT_EQ(view->Picture().size(), QSize(3, 2));
    EXPECT_EQ(frame->UndoCount(), 0);
}

TEST_F(FotoFrameTest, SliderSeriesIsOneUndoStep) {
    Load(Flat(2, 2, qRgb(100, 100, 100)));
    QSlider* brightness = frame->BrightnessTrackBar;
    brightness->setSliderPosition(20);
    // The slider counts percent of 255: 20 adds 51 to 100. At 35 it adds 89.25 to the original 100
    // and gives 189; adding to the 151 already shown would give 240.
    EXPECT_EQ(view->Picture().pixel(0, 0), qRgb(151, 151, 151));
    brightness->setSliderPosition(35);
    EXPECT_EQ(view->Picture().pixel(0, 0), qRgb(189, 189, 189)); // 35 % of the original, not 20 and 35
    EXPECT_EQ(frame->UndoCount(), 1);
    Click("UndoButton");
    EXPECT_EQ(view->Picture().pixel(0, 0), qRgb(100, 100, 100));

    // Brightness, an area fill, brightness again: the fill ends the series and stays.
    Load(Drawn({"#.", ".."}));
    Click("GrayButton"); // ends the series; the picture has no colour to lose
    brightness->setSliderPosition(0);
    brightness->setSliderPosition(10);
    Page(1);
    Click("SpeedButton36");
    QTest::mouseClick(view->Viewport(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(view->Picture().pixel(1, 1), qRgb(0, 255, 0));
    Page(0);
    brightness->setSliderPosition(20);
    // The fill's result is the base of the new series, so 51 is added to (0,255,0) and green stays
    // capped at 255. Had the old series gone on from the picture before the fill, this pixel would
    // be white and (0,0) would be 51 instead of 26 + 51 = 77.
    EXPECT_EQ(view->Picture().pixel(1, 1), qRgb(51, 255, 51));
    EXPECT_EQ(view->Picture().pixel(0, 0), qRgb(77, 77, 77)); // 26 of the first series, 51 of this one

    // The gamma slider maps 1..70 to 0.1..7.0, 10 being 1.0.
    struct Gamma {
        int position;
        QRgb expected;
    } gammas[] = {
        {70, qRgb(231, 231, 231)}, {1, qRgb(0, 0, 0)}, {20, qRgb(181, 181, 181)}, {10, qRgb(128, 128, 128)}};
    // The values follow 255 * (128 / 255) ^ (1 / gamma): 7.0 gives 231, 0.1 gives 0, 2.0 gives
    // 181. Position 20 comes right after the one that turned the pixel black, so it is right only
    // if each step starts from the picture before the series.
    Load(Flat(1, 1, qRgb(128, 128, 128)));
    for (const Gamma& g : gammas) {
        frame->GammaTrackBar->setSliderPosition(g.position);
        EXPECT_EQ(view->Picture().pixel(0, 0), g.expected) << g.position;
    }
    frame->ContrastTrackBar->setSliderPosition(10);
    EXPECT_EQ(view->Picture().pixel(0, 0), qRgb(128, 128, 128));
}

TEST_F(FotoFrameTest, RubberBandSetsMarginsAndSelectionText) {
    Load(Flat(640, 480, qRgb(30, 60, 90)));
    // At 200 % the drag halves to (5,5)-(55,30), and the right and bottom margins are what
    // remains: 640 - 55 = 585 and 480 - 30 = 450. The second drag runs from bottom right to top
    // left, and its corners must be put in order before the margins are taken.
    struct Case {
        int zoom;
        QPoint from, to;
        int margins[4];
        const char* text;
    } cases[] = {{200, {10, 10}, {110, 60}, {5, 5, 585, 450}, "výběr: (5,5),(55,30)"},
                 {100, {110, 60}, {10, 10}, {10, 10, 530, 420}, "výběr: (10,10),(110,60)"}};
    for (const Case& c : cases) {
        SetEdit(frame->ZoomEdit, c.zoom);
        EXPECT_EQ(view->Zoom(), c.zoom);
        Drag(c.from, c.to);
        const TVXIntEdit* edits[4] = {frame->VXIntEdit1, frame->VXIntEdit2, frame->VXIntEdit3,
                                      frame->VXIntEdit4};
        // The edits may group digits with plain or non-breaking spaces; toInt() would return 0 for
        // such text, so both are removed first.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(edits[i]->text().remove(QChar(0xA0)).remove(' ').toInt(), c.margins[i])
                << c.zoom << " " << i;
        EXPECT_EQ(frame->SelectLabel->text(), QString::fromUtf8(c.text));
    }
    // The margins of the last drag are used: 640 - 10 - 530 = 100 by 480 - 10 - 420 = 50.
    Click("CropButton");
    EXPECT_EQ(view->Picture().size(), QSize(100, 50));
    EXPECT_TRUE(view->Selection().isEmpty()); // cropping ends the rubber band
}

TEST_F(FotoFrameTest, ZoomFollowsItsControlsAndNeverDividesByZero) {
    Load(Flat(400, 300, qRgb(5, 5, 5)));
    SetEdit(frame->ZoomEdit, 250);
    EXPECT_EQ(view->Zoom(), 250);
    Click("OriginalSizeButton");
    EXPECT_EQ(view->Zoom(), 100);
    EXPECT_EQ(frame->ZoomEdit->text(), "100");
    Click("PageSizeButton");
    EXPECT_LT(view->Zoom(), 100);
    // The fitted zoom may be fractional; the edit shows its whole part.
    EXPECT_EQ(frame->ZoomEdit->text().toInt(), static_cast<int>(view->Zoom()));
    Load(Flat(4, 3, qRgb(5, 5, 5)));
    Click("PageSizeButton");
    EXPECT_EQ(view->Zoom(), 100); // a small picture is not enlarged to fit
    Click("FullSizeButton");
    EXPECT_GT(view->Zoom(), 1000);

    // The edit takes no value below 1; the view's own zoom below 1 still converts.
    SetEdit(frame->ZoomEdit, 0);
    EXPECT_GT(view->Zoom(), 1000);
    EXPECT_EQ(messages.size(), 1u);
    view->SetZoom(0.5);
    // A zoom below 1 counts as 1, giving 7 * 100 / 1 = 700. Cutting 0.5 down to a whole number
    // would divide by zero. At 200 the result of 3.5 is cut to 3.
    EXPECT_EQ(frame->ToPictureCoordinate(7), 700);
    SetEdit(frame->ZoomEdit, 200);
    EXPECT_EQ(frame->ToPictureCoordinate(7), 3);
}

TEST_F(FotoFrameTest, HighlighterByQuickSelectionAtTwoZooms) {
    Page(1);
    QToolButton* yellow = Child<QToolButton>("SpeedButton27");
    QTest::mouseClick(yellow, Qt::LeftButton);
    EXPECT_EQ(view->CursorNumber(), crFotoHighlighter);
    EXPECT_EQ(view->MouseMode(), mmQuickSelect);
    EXPECT_EQ(frame->ToolColour(), kYellow);
    struct Case {
        // Both drags cover the same picture pixels: at 200 % the points (2,0) and (5,3) halve to
        // (1,0) and (2,1), and both end points belong to the area.
        int zoom;
        QPoint from, to;
    } cases[] = {{100, {1, 0}, {2, 1}}, {200, {2, 0}, {5, 3}}};
    for (const Case& c : cases) {
        Load(Drawn({"....", "...."}));
        view->SetZoom(c.zoom);
        Drag(c.from, c.to);
        EXPECT_EQ(Rows(view->Picture()), (std::vector<std::string>{".yy.", ".yy."})) << c.zoom;
    }
    // Past the picture's edge at a zoom: what lies outside is skipped.
    Load(Drawn({"....", "...."}));
    view->SetZoom(200);
    // The drag halves to (2,1)-(150,100), of which columns 2 and 3 of the last row lie in the
    // picture.
    Drag({4, 2}, {300, 200});
    EXPECT_EQ(Rows(view->Picture()), (std::vector<std::string>{"....", "..yy"}));

    // Pressing it again disarms it.
    QTest::mouseClick(yellow, Qt::LeftButton);
    EXPECT_EQ(view->CursorNumber(), crDefault);
    EXPECT_EQ(view->MouseMode(), mmAnnotation);
}

TEST_F(FotoFrameTest, AreaFillByClickAtTwoZooms) {
    Page(1);
    QToolButton* green = Child<QToolButton>("SpeedButton36");
    QToolButton* yellowHighlighter = Child<QToolButton>("SpeedButton27");
    QTest::mouseClick(yellowHighlighter, Qt::LeftButton);
    QTest::mouseClick(green, Qt::LeftButton);
    EXPECT_FALSE(yellowHighlighter->isChecked()); // the ten tool buttons form one group
    EXPECT_EQ(view->CursorNumber(), crFotoFill);
    EXPECT_EQ(view->MouseMode(), mmAnnotation);
    for (int zoom : {100, 200}) {
        Load(Drawn({"..#..", "..#..", "###.."}));
        view->SetZoom(zoom);
        const int states = frame->UndoCount();
        // The click hits picture pixel (1,1) at both zooms, as (1,1) at 100 % and as (2,2) at 200
        // %. The tool stays armed between the rounds, and each fill is an undo step of its own.
        QTest::mouseClick(view->Viewport(), Qt::LeftButton, {}, QPoint(zoom / 100, zoom / 100));
        EXPECT_EQ(Rows(view->Picture()), (std::vector<std::string>{"gg#..", "gg#..", "###.."})) << zoom;
        EXPECT_EQ(frame->UndoCount(), states + 1);
        EXPECT_EQ(frame->LastOperation(), TFFotoEditorFrame::TOperation::AreaFill);
    }
    // The tolerance slider decides what the fill takes: black joins a dark grey seed at 45, not at 15.
    view->SetZoom(100);
    struct Tolerance {
        int position;
        std::vector<std::string> expected;
    } tolerances[] = {{15, {"##", "#g"}}, {45, {"gg", "gg"}}};
    for (const Tolerance& t : tolerances) {
        Load(Drawn({"##", "#d"}));
        frame->FillSensitivityTrackBar->setSliderPosition(t.position);
        QTest::mouseClick(view->Viewport(), Qt::LeftButton, {}, QPoint(1, 1));
        EXPECT_EQ(Rows(view->Picture()), t.expected) << t.position;
    }
}

TEST_F(FotoFrameTest, ArrowMarksAreMovedAndBurntInOnTheFirstPage) {
    Load(Flat(300, 200, qRgb(255, 255, 255)));
    Page(1);
    EXPECT_EQ(view->MouseMode(), mmAnnotation);
    Click("SpeedButton1");
    TVXAnnotationEditor& marks = view->Annotations();
    ASSERT_EQ(marks.Count(), 1);
    TVXImageMark* mark = marks.Mark(0);
    EXPECT_TRUE(mark->EditMode);
    EXPECT_TRUE(mark->Transparent);
    ASSERT_FALSE(mark->Picture.isNull());
    const QSize size = mark->Picture.size();
    const int clientW = view->viewport()->width(), clientH = view->viewport()->height();
    // A new mark is centred in the visible part of the picture: half the viewport or half the 300
    // x 200 picture, whichever is smaller in each direction.
    EXPECT_EQ(mark->Rect, QRect(std::min(clientW / 2, 150) - size.width() / 2,
                                std::min(clientH / 2, 100) - size.height() / 2, size.width(), size.height()));
    EXPECT_EQ(frame->UndoCount(), 0); // placing a mark saves nothing yet

    const QPoint start = mark->Rect.center();
    Drag(start, start + QPoint(-60, 30));
    EXPECT_EQ(mark->Rect.topLeft(), QRect(std::min(clientW / 2, 150) - size.width() / 2,
                                          std::min(clientH / 2, 100) - size.height() / 2, 1, 1)
                                            .topLeft() +
                                        QPoint(-60, 30));
    // Copied because the change of page below removes the marks; from then on the mark pointer
    // must not be used.
    const QRect placed = mark->Rect;
    const QImage marked = frame->grab().toImage();
    EXPECT_TRUE(testutils::NotOneColour(marked));
    marked.save(testutils::GrabPath("fotoeditor_marks_page.png"));

    // A second mark is removed again.
    Click("SpeedButton17");
    EXPECT_EQ(marks.Count(), 2);
    Click("DelAddImageButton");
    EXPECT_EQ(marks.Count(), 1);

    Page(0);
    EXPECT_EQ(marks.Count(), 0);
    EXPECT_EQ(frame->LastOperation(), TFFotoEditorFrame::TOperation::MarksBurnt);
    // Burning the marks in is a single undo step, saved at the change of page and not when the
    // mark was placed or moved.
    EXPECT_EQ(frame->UndoCount(), 1);
    // The mark's red arrow is in the picture now, its white background left out.
    int red = 0;
    for (int y = placed.top(); y <= placed.bottom(); ++y)
        for (int x = placed.left(); x <= placed.right(); ++x)
            if (qRed(view->Picture().pixel(x, y)) > 200 && qGreen(view->Picture().pixel(x, y)) < 60) ++red;
    EXPECT_GT(red, 50);
    EXPECT_EQ(view->Picture().pixel(placed.topLeft()), qRgb(255, 255, 255));
    frame->grab().save(testutils::GrabPath("fotoeditor_basic_page.png"));
    Click("UndoButton");
    EXPECT_EQ(view->Picture().pixel(placed.center()), qRgb(255, 255, 255));
}

TEST_F(FotoFrameTest, PasteFromTheClipboard) {
    Load(Flat(10, 8, qRgb(255, 255, 255)));
    // Text holds no picture, so the paste ends before it saves an undo state or touches the
    // picture.
    QApplication::clipboard()->setText("jen text");
    Click("VXButton1");
    EXPECT_EQ(frame->UndoCount(), 0);
    EXPECT_EQ(view->Picture().size(), QSize(10, 8));

    // Into the selection, scaled to it.
    QApplication::clipboard()->setImage(Flat(2, 2, qRgb(255, 0, 0)));
    // The selection made here decides where the 2 x 2 picture goes: (3,3) lies inside and turns
    // red, while (1,1) and (7,6) lie outside on either side and stay white.
    Drag({2, 2}, {6, 5});
    Click("VXButton1");
    EXPECT_EQ(frame->UndoCount(), 1);
    EXPECT_EQ(frame->LastOperation(), TFFotoEditorFrame::TOperation::Paste);
    EXPECT_EQ(view->Picture().size(), QSize(10, 8));
    EXPECT_EQ(view->Picture().pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(view->Picture().pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(view->Picture().pixel(7, 6), qRgb(255, 255, 255));

    // Picture bytes go through the imaging layer: a damaged TIFF counts as no picture, a BMP is read.
    struct Bytes {
        const char* mime;
        QByteArray bytes;
        int pushed; // undo states the paste adds
    } offered[] = {{"image/tiff", QByteArray("II*\0garbage", 11), 0},
                   {"image/bmp", Encoded(Flat(4, 4, qRgb(0, 255, 0))), 1}};
    for (const Bytes& b : offered) {
        // The clipboard takes ownership of the data object, so it is not deleted here.
        auto* data = new QMimeData;
        data->setData(b.mime, b.bytes);
        QApplication::clipboard()->setMimeData(data);
        Page(1);
        Page(0); // no selection: the pasted picture replaces the whole one
        // Counted after the change of page, so the difference shows what the paste alone has
        // added.
        const int before = frame->UndoCount();
        Click("VXButton1");
        EXPECT_EQ(frame->UndoCount() - before, b.pushed) << b.mime;
    }
    EXPECT_EQ(view->Picture().size(), QSize(4, 4));
    EXPECT_EQ(view->Picture().pixel(2, 2), qRgb(0, 255, 0));

    // Without a selection the pasted picture replaces the whole one; a change of page ends it.
    Page(1);
    Page(0);
    EXPECT_TRUE(view->Selection().isEmpty());
    QApplication::clipboard()->setImage(Flat(3, 5, qRgb(0, 0, 255)));
    Click("VXButton1");
    EXPECT_EQ(view->Picture().size(), QSize(3, 5));
    EXPECT_EQ(view->Picture().pixel(1, 1), qRgb(0, 0, 255));
}

// Stands outside the fixture, whose SetUp builds a frame and would itself fail without the
// cursors.
TEST(FotoFrameCursors, AMissingCursorFailsTheConstruction) {
    InitVXControls();
    Globals->SetDefaults();
    RemoveCursorResources();
    try {
        THostForm host;
        // The constructor is expected to throw. The language then releases the frame's memory, and
        // leaving the block destroys the host.
        new TFFotoEditorFrame(&host, &host);
        ADD_FAILURE() << "the frame was built without its cursors";
    } catch (const EVXException& e) {
        EXPECT_EQ(e.Message(), TVXString("napodarilo se nacist kurzor KYBLIK"));
    }
    // Tests that run later in the same process build frames too and need the cursors back.
    RestoreCursorResources();
}

} // namespace
