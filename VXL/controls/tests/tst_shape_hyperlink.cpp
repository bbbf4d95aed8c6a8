// Shapes of one style group change together and paint their kinds with pen and brush; hyperlinks
// keep a trimmed, lower-cased Url and open it with its scheme when clicked.

#include "ControlTestKit.h"
#include "VXHyperLink.h"
#include "VXShape.h"

#include <QDesktopServices>
#include <QImage>
#include <QUrl>

using namespace kit;

// Records the links the desktop would open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

namespace {

class ShapeTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        form = std::make_unique<TTestForm>();
    }
    void TearDown() override {
        form.reset();
        // The group tables live as long as the program; every test starts from black and solid.
        for (int32_t g = 0; g < TVXShape::GroupCount; ++g) {
            TVXShape::ChangePenColor(g, 0);
            TVXShape::ChangePenStyle(g, psSolid);
            TVXShape::ChangeBrushColor(g, 0);
            TVXShape::ChangeBrushStyle(g, bsSolid);
        }
        ControlTest::TearDown();
    }
    TVXShape* Make(int32_t group, const char* name, int y) {
        auto* s = new TVXShape(form.get());
        s->setObjectName(name);
        s->setGeometry(10, y, 200, 4);
        s->SetShape(stRoundRect);
        s->SetShapeGroup(group);
        return s;
    }
    std::unique_ptr<TTestForm> form;
};

constexpr uint32_t Blue = 0xC08000; // red 0, green 128, blue 192

} // namespace

TEST_F(ShapeTest, ShapesOfAGroupChangeTogether) {
    TVXShape* a = Make(1, "Cara1", 10);
    TVXShape* b = Make(1, "Cara2", 20);
    TVXShape* own = Make(-1, "Vlastni", 30);
    own->SetPenColor(0x0000FF);
    own->SetBrushColor(0x00FF00);
    TVXShape* other = Make(2, "Jina", 40);
    form->Loaded();

    TVXShape::ChangePenColor(1, Blue);
    TVXShape::ChangeBrushColor(1, Blue);
    TVXShape::ChangeBrushStyle(2, bsCross);
    TVXShape::ChangePenStyle(-1, psDot); // no group: nothing
    TVXShape::ChangePenColor(-3, 0x123456);
    for (TVXShape* s : {a, b}) {
        EXPECT_EQ(s->PenColor(), Blue);
        EXPECT_EQ(s->BrushColor(), Blue);
        EXPECT_EQ(s->BrushStyle(), bsSolid);
    }
    EXPECT_EQ(own->PenColor(), 0x0000FFu);
    EXPECT_EQ(own->BrushColor(), 0x00FF00u);
    EXPECT_EQ(own->PenStyle(), psSolid);
    EXPECT_EQ(other->PenColor(), 0u);
    EXPECT_EQ(other->BrushStyle(), bsCross);
    EXPECT_EQ(TVXShape::PenColorGroups()[1], Blue);
    EXPECT_EQ(TVXShape::PenStyleGroups()[0], psSolid);

    // A shape loaded later takes the group's look in place of its own.
    auto* later = new TVXShape(form.get());
    later->SetPenColor(0xFFFFFF);
    later->SetBrushStyle(bsClear);
    later->SetShapeGroup(-1);
    EXPECT_EQ(later->PenColor(), 0xFFFFFFu);
    later->SetShapeGroup(1);
    later->SetPenColor(0xFFFFFF); // as a form stores its own pen before Loaded
    later->Loaded();
    EXPECT_EQ(later->PenColor(), Blue);
    EXPECT_EQ(later->BrushStyle(), bsSolid);

    // Groups above 9 count as 9, in the property and in the class functions.
    later->SetShapeGroup(15);
    EXPECT_EQ(later->Group(), 9);
    TVXShape::ChangePenColor(12, 0x00FFFF);
    EXPECT_EQ(TVXShape::PenColorGroups()[9], 0x00FFFFu);
    EXPECT_EQ(later->PenColor(), 0x00FFFFu);

    // The list holds the shapes that exist, in the order they were made.
    const std::vector<TVXShape*> expected{a, b, own, other, later};
    EXPECT_EQ(TVXShape::ShapeList(), expected);
    delete b;
    TVXShape::ChangePenColor(1, 0x000080); // must not reach the destroyed shape
    EXPECT_EQ(TVXShape::ShapeList(), (std::vector<TVXShape*>{a, own, other, later}));
    EXPECT_EQ(a->PenColor(), 0x000080u);
    form.reset();
    EXPECT_TRUE(TVXShape::ShapeList().empty());
}

TEST_F(ShapeTest, PaintsEachKindWithPenAndBrush) {
    struct Case {
        TShapeType kind;
        QSize size;
        bool cornerIsPen; // the top-left pixel is the outline's
        QPoint brushAt;   // a pixel inside the outline
        QPoint backAt;    // a pixel outside the shape (null: none)
    };
    const Case cases[] = {
        {stRectangle, {60, 30}, true, {30, 15}, {}},     {stSquare, {60, 30}, false, {30, 15}, {5, 15}},
        {stRoundRect, {60, 30}, false, {30, 15}, {}},    {stEllipse, {60, 30}, false, {30, 15}, {2, 2}},
        {stCircle, {60, 30}, false, {30, 15}, {10, 15}},
    };
    const QColor back(Qt::white), pen(Qt::red), brush(0, 128, 192);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        TVXShape shape;
        shape.resize(c.size);
        shape.SetShape(c.kind);
        shape.SetPenWidth(3);
        shape.SetPenColor(0x0000FF);
        shape.SetBrushColor(Blue);
        QImage image(c.size, QImage::Format_RGB32);
        image.fill(back);
        shape.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_EQ(image.pixelColor(c.brushAt), brush);
        EXPECT_EQ(image.pixelColor(0, 0) == pen, c.cornerIsPen);
        if (!c.backAt.isNull()) {
            EXPECT_EQ(image.pixelColor(c.backAt), back);
        }
    }
    // No pen and no brush: nothing is painted.
    TVXShape clear;
    clear.resize(20, 20);
    clear.SetPenStyle(psClear);
    clear.SetBrushStyle(bsClear);
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(back);
    clear.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(0, 0), back);
    EXPECT_EQ(image.pixelColor(10, 10), back);
}

TEST_F(ShapeTest, GrabOfASeparatorGroupRecoloured) {
    form->resize(220, 120);
    Make(1, "Cara1", 10);
    Make(1, "Cara2", 20);
    TVXShape* frame = Make(3, "Ramecek", 35);
    frame->resize(200, 65);
    TVXShape* own = Make(-1, "Vlastni", 105);
    own->SetBrushColor(0x808080);
    own->SetPenColor(0x808080);
    form->Loaded();
    form->show();
    TVXShape::ChangePenColor(1, Blue);
    TVXShape::ChangeBrushColor(1, Blue);
    TVXShape::ChangePenColor(3, Blue);
    TVXShape::ChangeBrushStyle(3, bsClear);
    const QImage image = form->grab().toImage();
    image.save(QString::fromStdString(testutils::SandboxDir()) + "/shapes.png");
    const QColor blue(0, 128, 192);
    EXPECT_EQ(image.pixelColor(110, 11), blue);
    EXPECT_EQ(image.pixelColor(110, 21), blue);
    EXPECT_EQ(image.pixelColor(110, 35), blue); // the frame's top edge
    EXPECT_NE(image.pixelColor(110, 67), blue); // its inside shows the form
    EXPECT_EQ(image.pixelColor(110, 106), QColor(128, 128, 128));
}

namespace {

class HyperLinkTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        QDesktopServices::setUrlHandler("http", &recorder, "open");
        QDesktopServices::setUrlHandler("mailto", &recorder, "open");
        link = std::make_unique<TVXHyperLink>();
        link->setObjectName("Odkaz");
        link->SetCaption("Napište nám");
        link->OnBeforeLink = [this](TVXHyperLink* sender) {
            EXPECT_EQ(sender, link.get());
            events << "before";
        };
        link->OnClick = [this](TVXHyperLink*) { events << "click"; };
    }
    void TearDown() override {
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("mailto");
        link.reset();
        ControlTest::TearDown();
    }
    void Click() { QTest::mouseClick(link.get(), Qt::LeftButton, {}, QPoint(10, 10)); }

    UrlRecorder recorder;
    std::unique_ptr<TVXHyperLink> link;
    QStringList events;
};

} // namespace

TEST_F(HyperLinkTest, ClickOpensTheTrimmedLowerCasedUrl) {
    struct Case {
        const char* url;
        TVXHyperLinkProtocol protocol;
        const char* stored;
        const char* opened;
    };
    const Case cases[] = {
        {"  WWW.Tamvaronix.CZ/Aktualizace \t", lpHttp, "www.tamvaronix.cz/aktualizace",
         "http://www.tamvaronix.cz/aktualizace"},
        {"\x01Podpora@Tamvaronix.cz\r\n", lpMailto, "podpora@tamvaronix.cz", "mailto:podpora@tamvaronix.cz"},
        // The scheme goes in front even when the Url has one.
        {"HTTPS://example.cz", lpHttp, "https://example.cz", "http://https://example.cz"},
        {"Mez Era", lpHttp, "mez era", "http://mez era"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        link->SetUrl(QString::fromUtf8(c.url));
        link->Protocol = c.protocol;
        EXPECT_EQ(link->Url(), QString::fromUtf8(c.stored));
        recorder.opened.clear();
        events.clear();
        Click();
        ASSERT_EQ(recorder.opened.size(), 1);
        EXPECT_EQ(recorder.opened[0], QUrl(QString::fromUtf8(c.opened)));
        EXPECT_EQ(events, QStringList({"before", "click"}));
    }
    // The link fits its caption, also in a larger font.
    const int width = link->width();
    EXPECT_EQ(link->size(), link->sizeHint());
    QFont f = link->font();
    f.setPixelSize(f.pixelSize() > 0 ? f.pixelSize() * 2 : 30);
    link->setFont(f);
    EXPECT_GT(link->width(), width);
    // Other buttons open nothing.
    recorder.opened.clear();
    QTest::mouseClick(link.get(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(recorder.opened.isEmpty());
}

TEST_F(HyperLinkTest, EmptyUrlOpensNothingButStillClicks) {
    link->SetUrl(" \t ");
    EXPECT_EQ(link->Url(), "");
    Click();
    EXPECT_TRUE(recorder.opened.isEmpty());
    EXPECT_EQ(events, QStringList({"click"}));
}

#include "tst_shape_hyperlink.moc"
