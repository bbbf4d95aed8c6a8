// The number texts that the program makes by its own rules, with the C library in the locale of
// the environment: this program runs once under a Czech desktop's locale (printf and strtod
// write and read a decimal comma) and once under "C", and both runs must show the same texts.

#include "ControlTestKit.h"
#include "FOptions.h"
#include "ModelRegistration.h"
#include "OptionPages.h"
#include "Options.h"
#include "ProgramFolders.h"
#include "VXButton.h"
#include "VXDataObject.h"
#include "VXDoubleEdit.h"
#include "VXParDlg.h"
#include "VXPath.h"
#include "VXRichText.h"

#include <QLocale>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>

using namespace kit;

namespace {

// U+00A0, the no-break space that Qt's Czech locale puts between groups of three digits. An
// ordinary space in an expected text would look the same in a failure message but compare unequal.
const QString nb(QChar(0xA0));

// Each test gets a fresh form holding one number edit bound to the record's field "Cena", so a
// value can be followed from record to text and back.
class NumberTexts : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        InitGlobals();
        RegisterAppraisalModel();
        GetOptions(OPT_PROGRAM)->SetByte("Running mode", 2);
        std::filesystem::create_directories(
            std::filesystem::path(NativePath(GetOptionsPath())).parent_path());
        // The texts shown follow Qt's Czech locale, as on the valuer's desktop.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
        if (testutils::RequestedLocale().rfind("cs_CZ", 0) == 0) {
            char probe[8];
            std::snprintf(probe, sizeof probe, "%.1f", 0.5);
            // A fatal failure here makes GoogleTest skip the test body but still run TearDown. The
            // form is then still null, and resetting it does nothing.
            ASSERT_STREQ(probe, "0,5")
                << "the C library is not in its Czech locale, so this run sees nothing";
        }
        // The record is handed over before the form is constructed, and Loaded() comes last, once
        // the edit exists and knows its field.
        SetNextFormData(record.get(), nullptr);
        form = std::make_unique<TTestForm>();
        edit = new TVXDoubleEdit(form.get());
        edit->Reference = "Cena";
        form->Loaded();
    }
    void TearDown() override {
        form.reset();
        FreeOptions();
        // The default QLocale is shared by the whole process, so it is put back for whatever test
        // runs next.
        QLocale::setDefault(QLocale::c());
        ControlTest::TearDown();
    }
    // Commits the edit's text as leaving it would; the warning shown, empty when accepted.
    std::string Commit(TVXDoubleEdit* e, const QString& text) {
        // A refusal is recognised by a new message box, so the count is taken first. SetData must
        // return false exactly when a box was added.
        const size_t shown = boxes->Shown().size();
        e->setText(text);
        const bool ok = e->SetData(nullptr, soNormalSet);
        EXPECT_EQ(ok, boxes->Shown().size() == shown) << text.toStdString();
        return boxes->Shown().size() == shown ? std::string() : boxes->Shown().back().text;
    }

    std::unique_ptr<TTestForm> form;
    // Created with the form as parent and not deleted here; don't use it after the form is reset.
    TVXDoubleEdit* edit = nullptr;
};

TEST_F(NumberTexts, NumberEditShowsAndTakesBackItsOwnText) {
    // 2.125 is exact in binary, so it is a true tie: "2,13" demands rounding away from zero, where
    // printf's usual half-to-even gives 2.12. The sum 0.1 + 0.2 is slightly above 0.3 and must
    // still show as "0,30".
    struct Row {
        double value;
        int decimals;
        bool grouping;
        QString shown;
    } rows[] = {
        {1234567.89, 2, true, "1" + nb + "234" + nb + "567,89"},
        {9.32, 2, true, "9,32"},
        {0, 2, true, "0,00"},
        {-0.5, 1, true, "-0,5"},
        {0.1 + 0.2, 2, true, "0,30"},
        {1234.5, 2, false, "1234,50"},
        {2.125, 2, true, "2,13"},
        {-98765.4321, 3, true, "-98" + nb + "765,432"},
        {1234567890123456.0, 0, true, "1" + nb + "234" + nb + "567" + nb + "890" + nb + "123" + nb + "456"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        edit->DecimalPlaces = r.decimals;
        edit->UseNrSeparator = r.grouping;
        record->SetDouble("Cena", r.value);
        edit->GetData();
        EXPECT_EQ(edit->text(), r.shown);
        // The shown text committed unchanged is accepted and keeps the value.
        if (std::fabs(r.value) < 1e12) {
            EXPECT_EQ(Commit(edit, edit->text()), "");
            // The tolerance is half a unit of the last shown decimal, 0.005 for two places, so the
            // record may hold either the full value or the rounded one.
            EXPECT_NEAR(record->GetDouble("Cena"), r.value, 0.5 * std::pow(10.0, -r.decimals));
            EXPECT_EQ(edit->text(), r.shown);
        }
    }
    // Typed expressions and the range of a refusal.
    edit->DecimalPlaces = 2;
    edit->UseNrSeparator = true;
    // The decimal comma must work inside an expression too: 2 * 3.5 = 7, shown with two places.
    EXPECT_EQ(Commit(edit, "2*3,5"), "");
    EXPECT_EQ(edit->text(), "7,00");
    EXPECT_EQ(Commit(edit, "1 234,5"), "");
    EXPECT_EQ(record->GetDouble("Cena"), 1234.5);
    // The limits are set only now because 1234.5 above would fall outside them. The warning must
    // write them with the edit's two decimals, so 0.5 appears as "0,50".
    edit->MinValue = 0.5;
    edit->MaxValue = 9.95;
    EXPECT_EQ(Commit(edit, "10"),
              "Hodnota je mimo povolené meze !\nSprávná hodnota musí být v rozsahu\n0,50 - 9,95");
}

TEST_F(NumberTexts, ParagraphDialogAcceptsTheSpacingItShows) {
    auto* rich = new TVXRichText(form.get());
    rich->resize(300, 200);
    QTextCursor(rich->Editor().Body()).insertText("Odstavec");
    TVXParDlg dlg;
    dlg.RichText = rich;
    bool shown = false;
    // Queued before Execute(), which blocks until the dialog ends; the lambda runs from the
    // dialog's own event loop.
    QTimer::singleShot(0, [&] {
        TFParPropDlg& f = *dlg.Form();
        shown = true;
        EXPECT_EQ(f.SpaceBeforeEdit->text(), "0,00");
        EXPECT_EQ(f.SpaceAfterEdit->text(), "0,00");
        EXPECT_EQ(f.LeftIndentEdit->text(), "0,00");
        f.findChild<TVXButton*>("OKButton")->Click();
        // If OK was refused the dialog is still open, and without this close Execute() would never
        // return.
        if (dlg.Form() && dlg.Form()->isVisible()) dlg.Form()->close();
    });
    EXPECT_TRUE(dlg.Execute()) << "OK refused the dialog's own values";
    EXPECT_TRUE(shown);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(boxes->Shown().empty()) << boxes->Shown().front().text;
    EXPECT_EQ(rich->Editor().Body()->firstBlock().blockFormat().topMargin(), 0);
}

TEST_F(NumberTexts, OptionKeepsItsValueThroughTheDialogAndTheFile) {
    // The item serves twice: as the object name that finds the edit on its page, and as the key of
    // the option in its section.
    struct Row {
        int page;
        int8_t section;
        const char* item;
        const char* typed; // empty: the shown text is committed as it is
        QString shown;
        double kept;
    } rows[] = {
        {1, OPT_PROGRAM, "Interval AS", "", "5,00", 5.0},
        {2, OPT_PAGE, "Stranka LO", "1,75", "1,75", 1.75},
        {7, OPT_COUNT, "Koeficient inflace", "1,234", "1,234", 1.234},
        {7, OPT_COUNT, "Zaokr V", "", "0,010", 0.01},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.item);
        TFOptions* d = ShowOptionsDialog();
        // Becomes null when the dialog is destroyed, which shows below whether it still has to be
        // deleted.
        QPointer<TFOptions> guard(d);
        auto* e = d->Pages[r.page]->findChild<TVXDoubleEdit*>(QString::fromUtf8(r.item));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(Commit(e, *r.typed ? QString::fromUtf8(r.typed) : e->text()), "");
        EXPECT_EQ(e->text(), r.shown);
        d->BOk->click();
        // Carries out a pending deleteLater() now, since no event loop runs here to do it.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (guard) delete guard.data();
        SaveOptions();
        // Dropping the options in memory between saving and loading makes the check below read
        // what went through the file.
        FreeOptions();
        LoadOptions();
        EXPECT_DOUBLE_EQ(GetOptions(r.section)->GetDouble(r.item), r.kept);
    }
}

} // namespace
