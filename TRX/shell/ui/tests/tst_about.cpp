// The About box: the installed version, and the component versions filled once on request.

#include "About.h"

#include "ModelRegistration.h"
#include "Options.h"
#include "Review.h"
#include "ServerLibrary.h"
#include "TestUtils.h"
#include "VXBasic.h"
#include "VXButton.h"
#include "VXCheckBox.h"
#include "VXConfig.h"
#include "VXDataObject.h"
#include "VXHyperLink.h"
#include "VXLabel.h"
#include "VXWindowHooks.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>

namespace {

// Counts the waiting messages.
struct CountingHooks : TVXWindowHooks {
    // The texts in the order they were asked for; returning null below means that no real window
    // appears.
    std::vector<std::string> opened;
    TVXForm* OpenMessageWindow(const TVXString& text) override {
        opened.push_back(VXToUtf8(text));
        return nullptr;
    }
};

// Label and value of the top-level rows, columns 0 and 1, in display order, so that a whole list
// can be compared at once.
std::vector<std::pair<QString, QString>> Rows(QTreeWidget* tree) {
    std::vector<std::pair<QString, QString>> rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        rows.push_back({tree->topLevelItem(i)->text(0), tree->topLevelItem(i)->text(1)});
    return rows;
}

// The model and the globals are set up once for the suite, while the hooks are exchanged around
// each test. The earlier hooks have to be put back, since the counting ones are a member and die
// with the fixture.
struct AboutBoxTest : ::testing::Test {
    static void SetUpTestSuite() {
        RegisterAppraisalModel();
        InitGlobals();
    }
    CountingHooks hooks;
    TVXWindowHooks* previous = nullptr;
    void SetUp() override { previous = SetWindowHooks(&hooks); }
    void TearDown() override { SetWindowHooks(previous); }
};

} // namespace

TEST_F(AboutBoxTest, MissingComponentsShowNotAvailableAndTheListFillsOnce) {
    // Another test may have left the server registered; the result is ignored because it may just
    // as well not be.
    testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllUnregisterServer");
    // A fresh empty folder, so that no reader can be found there.
    SetTam3KReaderDir(Utf8ToVX((testutils::MakeTempDir("no-reader") + "/").c_str()));
    TFAbout about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("O aplikaci Tamvaronix"));
    EXPECT_EQ(about.Version->text(), QStringLiteral("1.19.8"));
    EXPECT_FALSE(about.Details->GetChecked());
    EXPECT_EQ(about.EMail->Link(), QStringLiteral("mailto:info@vexor-kyv.cz"));
    EXPECT_EQ(about.Web->Link(), QStringLiteral("http://www.vexor-kyv.cz"));
    about.show();
    EXPECT_FALSE(about.Versions->isVisible());
    // Taken while the list is hidden, to show that the box grows when the list opens.
    const int small = about.height();

    // On, off and on again: the option follows each change, and the second opening would reveal a
    // list that is filled twice.
    about.Details->SetChecked(true);
    EXPECT_TRUE(about.Versions->isVisible());
    EXPECT_GT(about.height(), small);
    EXPECT_TRUE(GetOptions(OPT_PROGRAM)->GetBool("Show version"));
    about.Details->SetChecked(false);
    EXPECT_FALSE(about.Versions->isVisible());
    EXPECT_FALSE(GetOptions(OPT_PROGRAM)->GetBool("Show version"));
    about.Details->SetChecked(true);

    // One waiting message for two openings: the versions are looked up only the first time.
    EXPECT_EQ(hooks.opened, (std::vector<std::string>{"Zjišťují se verze jednotlivých komponent ..."}));
    const auto rows = Rows(about.Versions);
    const std::vector<std::pair<QString, QString>> expected = {
        {"Jádro programu:", "1.19.8"},
        {"COMVXLexikon:", "Není k dispozici"},
        {"Data lexikonu:", "Není k dispozici"},
        {"T3KReader:", "Není k dispozici"},
    };
    EXPECT_EQ(rows, expected);
    // An icon marks a missing component: the program's own row has none, the reader's row has one.
    EXPECT_TRUE(about.Versions->topLevelItem(0)->icon(0).isNull());
    EXPECT_FALSE(about.Versions->topLevelItem(3)->icon(0).isNull());
    about.close();
}

TEST_F(AboutBoxTest, InstalledComponentsShowTheirVersions) {
    ASSERT_EQ(testutils::CallServerEntry(TRX_LEXIKON_SERVER, "DllRegisterServer"), 0);
    SetTam3KReaderDir(Utf8ToVX(TRX_T3K_DIR "/"));
    // The command keeps one box and shows it modally; Ok ends it with the result 1.
    QTimer::singleShot(0, [&] {
        // Posted before the box is shown, because ShowAboutBox blocks; this runs inside its modal
        // loop.
        TFAbout* about = AboutBox();
        ASSERT_NE(about, nullptr);
        EXPECT_TRUE(about->isModal());
        about->Details->SetChecked(true);
        const auto rows = Rows(about->Versions);
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[3].second, QStringLiteral("3000"));
        EXPECT_NE(rows[1].second, QStringLiteral("Není k dispozici"));
        EXPECT_FALSE(rows[1].second.isEmpty());
        EXPECT_FALSE(rows[2].second.isEmpty());
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(about->Versions->topLevelItem(i)->icon(0).isNull()) << i;
        const QImage image = about->grab().toImage();
        std::filesystem::create_directories(testutils::SandboxDir() + "/grabs");
        image.save(QString::fromStdString(testutils::SandboxDir() + "/grabs/about.png"));
        // Looks for one pixel that differs from the top left corner and stops at the first, which
        // proves that the box painted something.
        bool varied = false;
        for (int y = 0; y < image.height() && !varied; ++y)
            for (int x = 0; x < image.width() && !varied; ++x)
                varied = image.pixel(x, y) != image.pixel(0, 0);
        EXPECT_TRUE(varied);
        // Ends the modal loop; without it ShowAboutBox below would not return.
        QTest::mouseClick(about->Ok, Qt::LeftButton);
    });
    ShowAboutBox(nullptr);
    EXPECT_EQ(AboutBox()->result(), 1);
    // Shown again: the same box, its list not filled a second time.
    TFAbout* first = AboutBox();
    // Switching off and on asks for the list again in the box that was kept.
    QTimer::singleShot(0, [&] {
        AboutBox()->Details->SetChecked(false);
        AboutBox()->Details->SetChecked(true);
        QTest::mouseClick(AboutBox()->Ok, Qt::LeftButton);
    });
    ShowAboutBox(nullptr);
    EXPECT_EQ(AboutBox(), first);
    // Still the single message from the first showing.
    EXPECT_EQ(hooks.opened.size(), 1u);
    EXPECT_EQ(first->Versions->topLevelItemCount(), 4);
    // The box outlives ShowAboutBox, so the test removes it itself.
    delete first;
}
