// The picture control: its layout, the shrink to print size, showing and storing pictures in a File
// item, and every command driven offscreen (file dialogs and the scanner choice replaced, the real
// clipboard, SANE's test backend).

#include "ControlTestKit.h"
#include "Grab.h"
#include "Imaging.h"
#include "VXButton.h"
#include "VXException.h"
#include "VXFile.h"
#include "VXImage.h"
#include "VXImageList.h"
#include "VXImageScrollBox.h"
#include "VXPopupMenu.h"
#include "VXStream.h"

#include <QClipboard>
#include <QLabel>
#include <QPainter>

#include <cstdlib>
#include <filesystem>

using namespace kit;
using imaging::Format;

namespace {

// The table and the class are static, so one File item description serves every test and outlives
// each object built from it. The row with a null name ends the table.
TVXDataClass* PhotoClass() {
    static DataItem rows[] = {
        {"Foto", dtFile, 0, 0, 0, 1, nullptr},
        {nullptr, 0, 0, 0, 0, 0, nullptr},
    };
    static TVXDataClass dc("DC_PHOTO_PAGE", 0, rows);
    return &dc;
}

// A photo-like picture: a sky, a house and its roof.
QImage Photo(int w, int h) {
    // The shapes are placed by fractions of w and h, so a picture of another size keeps the same
    // layout. A picture 300 wide and 300 high gets its house at x 75, y 100, 150 x 150 pixels.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(150, 200, 250));
    QPainter p(&image);
    p.fillRect(0, h * 2 / 3, w, h / 3, QColor(60, 150, 60));
    p.fillRect(w / 4, h / 3, w / 2, h / 2, QColor(230, 220, 190));
    p.setBrush(QColor(170, 50, 40));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygon({QPoint(w / 5, h / 3), QPoint(w / 2, h / 8), QPoint(w * 4 / 5, h / 3)}));
    p.fillRect(w * 5 / 11, h * 3 / 5, w / 11, h * 7 / 30, QColor(90, 60, 30));
    return image;
}

// An encoding failure is recorded as a test failure and the call still returns what it has:
// gtest's ASSERT macros return without a value, so they cannot be used in a helper that returns
// one. Stored below uses EXPECT for the same reason.
QByteArray Bytes(const QImage& image, Format format) {
    QByteArray bytes;
    QString error;
    EXPECT_TRUE(imaging::Encode(image, format, bytes, error));
    return bytes;
}

// The content follows the format argument and the file name is taken as given, so a test can write
// PNG bytes under a .jpg name. The full path comes back, ready for LoadFromFile or as the answer
// of the file dialog.
std::string WritePicture(const std::string& dir, const std::string& name, const QImage& image,
                         Format format) {
    const std::string path = dir + "/" + name;
    testutils::WriteBytes(path, Bytes(image, format).toStdString());
    return path;
}

// Decodes what the item holds at this moment, with no format given and no name passed on. A check
// of the returned format is therefore a check of the stored bytes, independent of the item's name.
imaging::Picture Stored(const TVXFile* file) {
    imaging::Picture picture;
    QString error;
    TMemoryStream* m = file->GetFile();
    // This constructor copies the bytes, so the array stays valid if the item's stream changes
    // later.
    const QByteArray bytes(reinterpret_cast<const char*>(m->Memory()), static_cast<qsizetype>(m->GetSize()));
    EXPECT_TRUE(imaging::Decode(bytes, Format::Unknown, picture, error)) << error.toStdString();
    return picture;
}

// Fills the item behind the control's back: the control shows the new content only after GetData
// or Loaded. The item is cleared first so that the bytes of an earlier picture do not stay in
// front of or behind the new ones.
void PutInto(TVXFile* file, const char* name, const QByteArray& bytes) {
    file->Clear();
    file->ChangeName(name);
    file->GetFile()->WriteBuffer(bytes.constData(), bytes.size());
}

class ImageTest : public ControlTest {
protected:
    // The data object is made before the form because the form keeps a plain pointer to it. The
    // control is bound by Reference, which must match the row name in PhotoClass; a test that
    // wants an unbound control clears it.
    void SetUp() override {
        ControlTest::SetUp();
        dir = testutils::MakeTempDir("pictures");
        photo = std::make_unique<TVXDataClassObject>(PhotoClass());
        form = std::make_unique<TTestForm>();
        form->resize(500, 400);
        form->DataObject = photo.get();
        image = new TVXImage(form.get());
        image->setObjectName(QStringLiteral("Foto1"));
        image->setGeometry(10, 10, 400, 300);
        image->Reference = QStringLiteral("Foto");
        // The dialog hook is static, shared by all picture controls, so each fixture puts its own
        // function over the previous one. It records what was asked and answers at once with
        // dialogAnswer; an empty answer stands for a cancelled dialog.
        TVXImage::FileDialog() = [this](QWidget*, bool save, const QString& filter, const QString& name) {
            dialogs.push_back({save, filter, name});
            return dialogAnswer;
        };
    }
    void TearDown() override {
        // The form goes first, while the data object its DataObject points to still exists and
        // before the base class takes down its own part.
        form.reset();
        ControlTest::TearDown();
    }
    TVXFile* Item() { return photo->GetFile("Foto"); }
    // Buttons are found by object name among the control's children, so these names are part of
    // what the tests fix. An unknown name gives null.
    TVXButton* Button(const char* name) { return image->findChild<TVXButton*>(QLatin1String(name)); }
    // Runs the command directly, without a mouse event. The assertion leaves only this function
    // when the button is missing: the failure is recorded and the calling test goes on.
    void Click(const char* name) {
        TVXButton* b = Button(name);
        ASSERT_NE(b, nullptr) << name;
        b->Click();
    }

    struct Dialog {
        bool save;
        QString filter, name;
    };
    std::string dir;
    std::unique_ptr<TVXDataClassObject> photo;
    std::unique_ptr<TTestForm> form;
    TVXImage* image = nullptr;
    std::vector<Dialog> dialogs;
    QString dialogAnswer;
};

TEST_F(ImageTest, ButtonsMenuAndSharedImagesAreLaidOutAsTheFormsExpect) {
    EXPECT_EQ(image->Tag, TVXImage::KindTag);
    EXPECT_EQ(image->minimumHeight(), 125);
    // The area for the picture is the control's size less a margin of 5 on each side, and less 22
    // pixels in width for the column of buttons: 368 x 290 for the 400 x 300 control.
    EXPECT_EQ(image->GetPictureWidth(), 400 - 10 - 22);
    EXPECT_EQ(image->GetPictureHeight(), 300 - 10);
    const char* names[] = {"ImageAdd",   "ImageSave",   "ImageEdit", "ImageScan",
                           "ImagePaste", "ImageBorder", "ImageDel"};
    const char* hints[] = {"Otevřít ze souboru", "Uložit do souboru", "Upravit",  "Naskenovat",
                           "Vložit ze schránky", "Orámovat",          "Odstranit"};
    // The image number is not the button's position: the delete button is last in the column but
    // uses image 4, while paste and border use 5 and 6.
    const uint16_t images[] = {0, 1, 2, 3, 5, 6, 4};
    const QList<QAction*> entries = image->Menu()->actions();
    ASSERT_EQ(entries.size(), 7);
    // Button and menu entry with the same index must carry the same text. The buttons are 20
    // pixels high with a gap of 3, so button k starts at 5 + 23 * k: the third one at 51.
    for (int k = 0; k < 7; ++k) {
        TVXButton* b = Button(names[k]);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->geometry(), QRect(5, 5 + 23 * k, 20, 20)) << names[k];
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(hints[k]));
        EXPECT_EQ(b->ImageIndex, images[k]);
        EXPECT_EQ(b->Images, TVXImage::CommandImages());
        EXPECT_EQ(entries[k]->text(), QString::fromUtf8(hints[k]));
    }
    int clicks = 0, doubleClicks = 0;
    image->OnClick = [&](TVXImage* sender) { clicks += sender == image; };
    image->OnDblClick = [&](TVXImage* sender) { doubleClicks += sender == image; };
    QTest::mouseClick(image->View(), Qt::LeftButton);
    QTest::mouseDClick(image->View(), Qt::LeftButton);
    // A simulated double click also sends an ordinary press and release, so the number of single
    // clicks may exceed one; only the double click has an exact count.
    EXPECT_GE(clicks, 1);
    EXPECT_EQ(doubleClicks, 1);

    // A second control must reuse the command images. The count of 7 afterwards shows that its
    // construction did not add them to the shared list again.
    TVXImage other(form.get());
    EXPECT_EQ(other.Buttons()[0]->Images, image->Buttons()[0]->Images);
    EXPECT_EQ(TVXImage::CommandImages()->Count(), 7);
    EXPECT_EQ(TVXImage::CommandImages()->Width(), 16);
}

TEST_F(ImageTest, PrintSizeAndShrinkKeepProportionsAndAtLeastOnePixel) {
    // Centimetres become pixels by dividing by 2.54 and multiplying by the resolution, with the
    // fraction cut off: 6 cm at 300 dpi is 708.66, so 708, and 5 cm is 590.55, so 590. A zero size
    // still gives one pixel.
    EXPECT_EQ(TVXImage::PrintSize(6, 5, 300), QSize(708, 590));
    EXPECT_EQ(TVXImage::PrintSize(0, 5, 300), QSize(1, 590));
    struct Case {
        // The smaller of the two ratios decides and the other side is cut to whole pixels: 3000 x
        // 4000 is bound by its height, 590 / 4000, which makes the width 442.5 and so 442. For
        // 20000 x 3 the height would be 0.1 and is raised to 1. A picture that already fits, 700 x
        // 500, keeps its size.
        QSize picture, print, expected;
    } cases[] = {
        {{4000, 3000}, {708, 590}, {708, 531}}, {{700, 500}, {708, 590}, {700, 500}},
        {{3000, 4000}, {708, 590}, {442, 590}}, {{20000, 3}, {708, 590}, {708, 1}},
        {{500, 500}, {1, 590}, {1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TVXImage::ShrinkSize(c.picture, c.print), c.expected) << c.picture.width();
}

TEST_F(ImageTest, ViewFitsTheAreaWithProportionsKeptAndCentred) {
    // The view starts at x 27, after the margin and the button column, and at y 5. In the 300 x
    // 200 area a 400 x 100 picture becomes 300 x 75 and moves down by 62, half of the free 125
    // rounded down; a 100 x 400 one becomes 50 x 200 and moves right by 125.
    struct Case {
        QSize picture;
        QRect view;
    } cases[] = {
        {{400, 100}, {27, 5 + (200 - 75) / 2, 300, 75}},
        {{100, 400}, {27 + (300 - 50) / 2, 5, 50, 200}},
        {{30, 20}, {27, 5 + (200 - 200) / 2, 300, 200}}, // a small picture is scaled up to the view
    };
    for (const Case& c : cases) {
        image->SetPicture(Photo(c.picture.width(), c.picture.height()), 2);
        image->ResizeImage(300, 200);
        EXPECT_EQ(image->View()->geometry(), c.view) << c.picture.width() << "x" << c.picture.height();
    }
    const QRect before = image->View()->geometry();
    // An area without width leaves no size to fit into, so the call must leave the view where it
    // was.
    image->ResizeImage(0, 200);
    EXPECT_EQ(image->View()->geometry(), before);
}

TEST_F(ImageTest, OpenedFilesAreShrunkToPrintSizeAndStoredInTheirOwnFormat) {
    int matrixCalls = 0;
    image->PictureWidth = 6;
    image->PictureHeight = 5;
    // The handler receives the current settings, 300 dpi before anything has changed them, and
    // alters them through the pointer. The expectation on 300 would fail on a second call, because
    // the control keeps the 100 written here.
    image->OnGetPictureMatrix = [&](QObject*, TPictureMatrix* m) {
        ++matrixCalls;
        EXPECT_EQ(m->ResolutionDPI, 300);
        m->ResolutionDPI = 100;
    };
    // 6 x 5 cm at 100 dpi: 236 x 196 pixels.
    for (Format format : {Format::Png, Format::Jpeg, Format::Tiff, Format::Gif, Format::Bmp}) {
        const std::string ext = imaging::Extension(format).toStdString();
        SCOPED_TRACE(ext);
        // The source is 1200 x 900. Its width is the tighter limit, 236 / 1200, which gives a
        // height of 177, well within the allowed 196.
        const std::string path = WritePicture(dir, "dum." + ext, Photo(1200, 900), format);
        image->LoadFromFile(QString::fromStdString(path));
        EXPECT_EQ(image->Picture().size(), QSize(236, 177));
        EXPECT_EQ(Item()->GetName(), TVXString(("dum." + ext).c_str()));
        const imaging::Picture stored = Stored(Item());
        EXPECT_EQ(stored.format, format);
        EXPECT_EQ(stored.image.size(), QSize(236, 177));
    }
    // Five files were loaded but the handler was asked once: the resolution it set stays in the
    // control and serves the later loads too.
    EXPECT_EQ(matrixCalls, 1);
    EXPECT_EQ(image->ResolutionDPI, 100);

    // A picture within the print size is not enlarged; OnConvert may rename it.
    image->OnConvert = [](QLabel* view, QString& name, TVXImage* sender) {
        EXPECT_EQ(view, sender->View());
        name = QStringLiteral("prevedeno.png");
    };
    image->LoadFromFile(QString::fromStdString(WritePicture(dir, "maly.png", Photo(120, 90), Format::Png)));
    EXPECT_EQ(image->Picture().size(), QSize(120, 90));
    EXPECT_EQ(Item()->GetName(), TVXString("prevedeno.png"));
    // Fitting to the view is separate from the size that is stored: the 120 x 90 picture is drawn
    // 368 pixels wide, the full picture area, while Picture still returns 120 x 90.
    EXPECT_EQ(image->View()->geometry().width(), image->GetPictureWidth());

    // A misnamed file is read by its content; an unreadable one is an error and the item stays.
    image->OnConvert = nullptr;
    image->LoadFromFile(QString::fromStdString(WritePicture(dir, "foto.jpg", Photo(50, 40), Format::Png)));
    EXPECT_EQ(Item()->GetName(), TVXString("foto.jpg"));
    // The file has a correct PNG signature, so it is recognised as PNG and fails only when the
    // rest is decoded.
    testutils::WriteBytes(dir + "/vadny.png", "\x89PNG\r\n\x1A\n garbage");
    EXPECT_THROW(image->LoadFromFile(QString::fromStdString(dir + "/vadny.png")), EVXException);
    // The name from the load before is still there, so the item must not be touched until the new
    // file has been decoded.
    EXPECT_EQ(Item()->GetName(), TVXString("foto.jpg"));
}

TEST_F(ImageTest, StoredPicturesAreShownAndBadOnesLeaveTheViewAlone) {
    PutInto(Item(), "obr.jpg", Bytes(Photo(320, 240), Format::Jpeg));
    // The caption is set only to show that Loaded empties it. Loaded also reads the bound item, so
    // no separate GetData is needed for the first picture.
    image->SetCaption(QStringLiteral("Foto1"));
    image->Loaded();
    EXPECT_TRUE(image->Caption().isEmpty());
    EXPECT_EQ(image->Picture().size(), QSize(320, 240));
    EXPECT_EQ(image->PictureFormat(), static_cast<uint8_t>(Format::Jpeg));

    // The rows run in order on one control. The first three expect the 320 x 240 picture loaded
    // above, so they have to stay before the rows that put another picture on the screen.
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize shown;
    } cases[] = {
        {"prazdny.png", QByteArray(), {320, 240}},                            // no bytes: unchanged
        {"vadny.jpg", QByteArray("\xFF\xD8\xFF\xE0 not a jpeg"), {320, 240}}, // damaged: unchanged
        {"logo.eps", QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n"), {320, 240}},    // EPS is not shown
        {"../../x.png", Bytes(Photo(64, 48), Format::Png), {64, 48}},         // a name is no path
        {"a/b.gif", Bytes(Photo(33, 22), Format::Gif), {33, 22}},             // by content
        {"scan.tiff", Bytes(Photo(40, 30), Format::Tiff), {40, 30}},
    };
    for (const Case& c : cases) {
        PutInto(Item(), c.name, c.bytes);
        image->GetData();
        EXPECT_EQ(image->Picture().size(), c.shown) << c.name;
    }
    // The item name with "../../" in it must not be used to build a file path while the picture is
    // being shown; a file at this place would mean that it was.
    EXPECT_FALSE(std::filesystem::exists(testutils::SandboxDir() + "/x.png"));
    // The saved grab is for looking at; the test does not compare it with anything.
    image->grab().save(testutils::GrabPath(QStringLiteral("image_bound.png")));
}

TEST_F(ImageTest, UnboundControlWorksOnScreenOnlyAndSavesByTheChosenName) {
    // Without a Reference the control has no item to write to. The item is filled all the same, so
    // that the checks below can tell if a command reached it.
    image->Reference.clear();
    PutInto(Item(), "puvodni.png", Bytes(Photo(10, 10), Format::Png));
    image->PictureWidth = 6;
    image->PictureHeight = 5;
    image->ResolutionDPI = 50; // 118 x 98
    dialogAnswer = QString::fromStdString(WritePicture(dir, "velky.png", Photo(800, 600), Format::Png));
    Click("ImageAdd");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(dialogs[0].save);
    EXPECT_TRUE(dialogs[0].filter.contains(QStringLiteral("*.png")));
    // The 800 x 600 picture is reduced by 118 / 800, which gives a height of 88.5, cut to 88. The
    // resolution was set directly here, without the matrix event.
    EXPECT_EQ(image->Picture().size(), QSize(118, 88));
    Click("ImageBorder");
    // Opening and framing changed the picture on the screen, yet the item still holds its own name
    // and its 10 x 10 pixels.
    EXPECT_EQ(Item()->GetName(), TVXString("puvodni.png"));
    EXPECT_EQ(Stored(Item()).image.size(), QSize(10, 10));

    // With no bound item to give the format, the extension of the chosen name decides it: .tif
    // makes the control write a TIFF. The test below for a bound picture shows the opposite rule.
    dialogAnswer = QString::fromStdString(dir + "/ulozeno.tif");
    Click("ImageSave");
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_TRUE(dialogs[1].save);
    imaging::Picture saved;
    QString error;
    ASSERT_TRUE(imaging::Decode(QByteArray::fromStdString(testutils::ReadBytes(dir + "/ulozeno.tif")),
                                Format::Unknown, saved, error));
    EXPECT_EQ(saved.format, Format::Tiff);
    EXPECT_EQ(saved.image.size(), QSize(118, 88));
    EXPECT_TRUE(boxes->Shown().empty());
    image->grab().save(testutils::GrabPath(QStringLiteral("image_unbound.png")));
}

TEST_F(ImageTest, SaveAndFrameDoNothingWithoutAPictureAndFrameDrawsItsThickness) {
    bool saveEvent = false;
    image->OnImageSave = [&](TVXImage*) { saveEvent = true; };
    Click("ImageSave");
    Click("ImageBorder");
    // The commands look for a picture before anything else, so an empty control raises no save
    // event and opens no dialog.
    EXPECT_FALSE(saveEvent);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(image->Picture().isNull());

    // The expected thickness fits a hundredth of the width, rounded, and at least 1: 149 gives 1,
    // 150 gives 2 and 40 is raised from 0 to 1. In none of these cases is the height larger than
    // the width.
    struct Case {
        QSize size;
        int thickness;
    } cases[] = {{{1000, 400}, 10}, {{40, 40}, 1}, {{149, 20}, 1}, {{150, 20}, 2}};
    for (const Case& c : cases) {
        QImage white(c.size, QImage::Format_RGB32);
        white.fill(Qt::white);
        // PNG loses nothing, so the frame can be compared by exact pixel colours after the item
        // has been encoded and read back.
        PutInto(Item(), "ramecek.png", Bytes(white, Format::Png));
        image->GetData();
        Click("ImageBorder");
        const QImage stored = Stored(Item()).image;
        const int mid = c.size.height() / 2;
        // The frame must be in the picture on the screen and in the stored bytes alike. Each pair
        // of pixels sits on both sides of the frame's inner edge: for 1000 x 400, column 9 is
        // black and column 10 white, row 390 black and row 389 white.
        for (const QImage& shown : {image->Picture(), stored}) {
            EXPECT_EQ(shown.pixel(c.thickness - 1, mid), qRgb(0, 0, 0)) << c.size.width();
            EXPECT_EQ(shown.pixel(c.thickness, mid), qRgb(255, 255, 255)) << c.size.width();
            EXPECT_EQ(shown.pixel(c.size.width() / 2, c.size.height() - c.thickness), qRgb(0, 0, 0));
            EXPECT_EQ(shown.pixel(c.size.width() / 2, c.size.height() - 1 - c.thickness),
                      qRgb(255, 255, 255));
        }
    }
    Click("ImageSave");
    EXPECT_TRUE(saveEvent);

    // A bound picture is saved in its own format, whatever name is chosen.
    image->OnImageSave = nullptr;
    dialogAnswer = QString::fromStdString(dir + "/kopie.jpg");
    Click("ImageSave");
    // One dialog in the whole test: the save that went to OnImageSave did not open any, so a
    // handler takes the place of the built-in command.
    ASSERT_EQ(dialogs.size(), 1u);
    // The item's name is offered as the file name, and the filter starts with the format the item
    // is stored in.
    EXPECT_EQ(dialogs[0].name, QStringLiteral("ramecek.png"));
    EXPECT_TRUE(dialogs[0].filter.startsWith(QStringLiteral("PNG")));
    EXPECT_EQ(imaging::FormatFromContent(QByteArray::fromStdString(testutils::ReadBytes(dir + "/kopie.jpg"))),
              Format::Png);
}

TEST_F(ImageTest, PasteStoresTheClipboardPictureAsJpeg) {
    // A clipboard without a picture is no error: the command ends without a message and leaves the
    // control empty.
    QApplication::clipboard()->setText(QStringLiteral("jen text"));
    Click("ImagePaste");
    EXPECT_TRUE(image->Picture().isNull());
    EXPECT_TRUE(boxes->Shown().empty());

    image->PictureWidth = 8;
    image->PictureHeight = 11;
    image->ResolutionDPI = 72; // 226 x 311
    QApplication::clipboard()->setImage(Photo(600, 400));
    Click("ImagePaste");
    // The 600 x 400 picture is reduced by 226 / 600, which makes the height 150.67, cut to 150.
    // The 311 pixels allowed in height play no part.
    EXPECT_EQ(image->Picture().size(), QSize(226, 150));
    EXPECT_EQ(Item()->GetName(), TVXString("cb_img.jpg"));
    const imaging::Picture stored = Stored(Item());
    EXPECT_EQ(stored.format, Format::Jpeg);
    EXPECT_EQ(stored.image.size(), QSize(226, 150));

    // The handler sees a name with a folder in front, although the item ends up with a bare name.
    // A handler that compares names must allow for the path.
    QString seen;
    image->OnConvert = [&](QLabel*, QString& name, TVXImage*) {
        seen = name;
        name = QStringLiteral("schranka.jpg");
    };
    Click("ImagePaste");
    EXPECT_TRUE(seen.endsWith(QStringLiteral("/cb_img.jpg"))) << seen.toStdString();
    EXPECT_EQ(Item()->GetName(), TVXString("schranka.jpg"));

    bool pasteEvent = false;
    image->OnImagePaste = [&](TVXImage*) { pasteEvent = true; };
    Click("ImagePaste");
    EXPECT_TRUE(pasteEvent);
}

// With a handler set, the command only raises the event and leaves both the view and the item as
// they are. Without one it empties the view and clears the item's name and its bytes.
TEST_F(ImageTest, DeleteClearsTheItemUnlessItsEventTakesOver) {
    PutInto(Item(), "obr.png", Bytes(Photo(30, 20), Format::Png));
    image->GetData();
    int delEvents = 0;
    image->OnImageDel = [&](TVXImage*) { ++delEvents; };
    Click("ImageDel");
    EXPECT_EQ(delEvents, 1);
    EXPECT_FALSE(image->Picture().isNull());
    EXPECT_EQ(Item()->GetName(), TVXString("obr.png"));
    image->OnImageDel = nullptr;
    image->Menu()->actions()[6]->trigger(); // the menu entry runs the same command
    EXPECT_TRUE(image->Picture().isNull());
    EXPECT_TRUE(Item()->GetName().IsEmpty());
    EXPECT_EQ(Item()->GetFile()->GetSize(), 0);
}

TEST_F(ImageTest, OpenReportsAnUnreadableFileInTheErrorBox) {
    // The file begins like a JPEG but cannot be decoded. LoadFromFile throws for such content;
    // when the open command runs it, the error has to end in a message box instead of leaving the
    // button's click.
    testutils::WriteBytes(dir + "/spatny.jpg", "\xFF\xD8\xFF\xE0\x00\x10JFIF broken");
    dialogAnswer = QString::fromStdString(dir + "/spatny.jpg");
    Click("ImageAdd");
    ASSERT_EQ(boxes->Shown().size(), 1u);
    EXPECT_EQ(boxes->Shown()[0].title, "Chyba");
    EXPECT_TRUE(image->Picture().isNull());
    // An empty answer is a cancelled dialog. The count of boxes stays at one, so cancelling is not
    // reported as an error.
    dialogAnswer.clear();
    Click("ImageAdd");
    EXPECT_EQ(boxes->Shown().size(), 1u);
}

// SANE reads its backends (dll.conf of its folder) once per process, when it starts: a machine
// without a scanner is a run of its own (the test's runs filter the cases).
// A backend's reader thread that SANE cancels while it ends can leave the loader's lock taken, and
// the process's exit (which unloads every library under that lock) then waits for ever. A process
// that scanned ends when its tests have ended, without that step.
class EndWithoutUnloading : public ::testing::EmptyTestEventListener {
    // The exit code carries the result of the run, 0 or 1, because main does not get to return it.
    // Destructors of static objects and functions registered with atexit do not run either.
    void OnTestProgramEnd(const ::testing::UnitTest& tests) override {
        // _exit does not write out the buffers of the C streams, so without these two calls the
        // end of the test output could be lost.
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(tests.Passed() ? 0 : 1);
    }
};

void UseSaneBackends(const std::string& dllConf) {
    // One folder serves the whole process. The variable has to be set before SANE first starts, so
    // a test calls this function before it clicks the scan button; later calls only rewrite
    // dll.conf in the same folder.
    static const std::string sane = [] {
        const std::string d = testutils::MakeTempDir("sane");
        ::setenv("SANE_CONFIG_DIR", d.c_str(), 1);
        return d;
    }();
    // The static makes sure that the listener is added once, however many tests scan. The listener
    // list takes over its ownership. A process that never calls this function ends in the ordinary
    // way.
    static const bool once = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new EndWithoutUnloading);
        return true;
    }();
    (void)once;
    testutils::WriteBytes(sane + "/dll.conf", dllConf);
}

TEST_F(ImageTest, ScanningTellsOfMissingScanners) {
    // An empty dll.conf names no backend, so SANE starts but finds no device.
    UseSaneBackends("");
    Click("ImageScan");
    ASSERT_EQ(boxes->Shown().size(), 1u);
    EXPECT_EQ(boxes->Shown()[0].text, "Není nainstalovaný žádný skener.");
    EXPECT_EQ(boxes->Shown()[0].title, "Upozornění");
    EXPECT_EQ(boxes->Shown()[0].flags, static_cast<uint32_t>(MB_OK | MB_ICONWARNING));
}

TEST_F(ImageTest, ScanningStoresTheScannedPage) {
    UseSaneBackends("test\n");
    QStringList offered;
    // A negative answer means that no scanner was chosen: the command ends without scanning and
    // without storing anything.
    TVXImage::ScannerChoice() = [&](QWidget*, const QStringList& scanners) {
        offered = scanners;
        return -1;
    };
    Click("ImageScan");
    EXPECT_GE(offered.size(), 2); // the test backend has two devices: the user picks
    EXPECT_TRUE(image->Picture().isNull());

    TVXImage::ScannerChoice() = [](QWidget*, const QStringList&) { return 0; };
    QObject* matrixSender = nullptr;
    // The sender here is the scan button, not the picture control. The 50 dpi set by the handler
    // is also the resolution written into the stored picture.
    image->OnGetPictureMatrix = [&](QObject* sender, TPictureMatrix* m) {
        matrixSender = sender;
        m->ResolutionDPI = 50;
    };
    Click("ImageScan");
    EXPECT_EQ(matrixSender, Button("ImageScan"));
    ASSERT_FALSE(image->Picture().isNull());
    EXPECT_EQ(Item()->GetName(), TVXString("ScanImg.jpg"));
    const imaging::Picture stored = Stored(Item());
    EXPECT_EQ(stored.format, Format::Jpeg);
    // The size of the scanned page depends on the backend, so the stored picture is compared with
    // the one shown and not with fixed numbers.
    EXPECT_EQ(stored.image.size(), image->Picture().size());
    EXPECT_EQ(stored.dpiX, 50);
    EXPECT_TRUE(boxes->Shown().empty());
}

TEST(ImageScrollBox, ShowsThePictureItIsGivenAtItsZoom) {
    TVXImageScrollBox box;
    box.resize(100, 80);
    box.show();
    box.SetPicture(Photo(300, 200));
    EXPECT_EQ(box.Picture().size(), QSize(300, 200));
    // The zoom is in percent and applies to the original each time, not to the previous zoom: 50
    // after 200 gives 150 x 100. The picture returned by the box keeps its 300 x 200 pixels.
    struct Case {
        double zoom;
        QSize shown;
    } cases[] = {{100, {300, 200}}, {200, {600, 400}}, {50, {150, 100}}};
    for (const Case& c : cases) {
        box.SetZoom(c.zoom);
        // The content covers the zoomed picture, and the visible area when that is larger.
        EXPECT_EQ(box.widget()->size(), c.shown.expandedTo(box.viewport()->size())) << c.zoom;
        EXPECT_EQ(box.Picture().size(), QSize(300, 200));
    }
}

} // namespace
