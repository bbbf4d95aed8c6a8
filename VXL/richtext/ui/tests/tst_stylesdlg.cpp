// The styles dialog and the style property dialog, driven through their controls on a collection of
// the test with a based-on chain, checked after OK and after Cancel.

#include "ControlTestKit.h"
#include "Cp1250.h"
#include "Grab.h"
#include "RichFormat.h"
#include "VXButton.h"
#include "VXComboBox.h"
#include "VXDoubleEdit.h"
#include "VXLabel.h"
#include "VXListBox.h"
#include "VXMemo.h"
#include "VXRichText.h"
#include "VXStringEdit.h"
#include "VXStylesDlg.h"

#include <QFontDialog>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

using namespace kit;
using namespace RichFormat;

namespace {

// Runs the styles dialog and its nested property dialog modally and drives them from inside. Run
// and Prop queue a step on a zero timer before the blocking call; the dialog's event loop then
// runs the step, which has to press OK or Cancel or the call does not return. The dialog changes
// its own WorkStyles, and only OK carries them into the collection, so tests compare a snapshot
// taken in SetUp with the collection afterwards. Texts are UTF-8 here and are converted to and
// from code page 1250 at the edges.
TVXString VX(const char* utf8) {
    return TVXString(Utf8ToCp1250(utf8).c_str());
}

// c_str() is checked because a std::string must not be built from a null pointer; null gives an
// empty string.
std::string U(const TVXString& s) {
    return Cp1250ToUtf8(s.c_str() ? s.c_str() : "");
}

std::string U(const QString& s) {
    return s.toStdString();
}

// Keys and values are both text, as SetValue takes them; a BasedOn or Next value is the name of
// another style.
struct StyleDef {
    const char* name;
    TStyleType type;
    std::vector<std::pair<const char*, const char*>> values;
};

class StylesDialogTest : public ControlTest {
protected:
    // Builds the styles, a document that uses three of them and a caret inside a "Nadpis"
    // paragraph, then points the dialog at both. The snapshot comes last, so it holds the state
    // the dialog starts from.
    void SetUp() override {
        ControlTest::SetUp();
        // Podnadpis and Citace rest on Nadpis, which rests on Normální; Poznámka stands alone.
        // Citace thus gets Arial from Normální and size 14 from Nadpis. The tests also use the
        // order of the rows as list positions.
        const StyleDef defs[] = {
            {"Normální", stSystem, {{"Font", "Arial"}, {"Size", "10"}}},
            {"Nadpis",
             stSystem,
             {{"BasedOn", "Normální"}, {"Bold", "1"}, {"Size", "14"}, {"Next", "Normální"}}},
            {"Podnadpis", stUser, {{"BasedOn", "Nadpis"}, {"Italic", "1"}}},
            {"Poznámka", stUser, {{"Size", "8"}, {"Color", "255"}}},
            {"Citace", stUser, {{"BasedOn", "Nadpis"}, {"IndentLeft", "567"}, {"Next", "Nadpis"}}},
        };
        for (const StyleDef& d : defs) {
            TWPParStyle* s = styles.Add(VX(d.name), d.type);
            for (const auto& [k, v] : d.values)
                s->SetValue(k, VX(v));
        }
        // Set after the styles are filled in, so that building them does not count as a notice.
        styles.OnChangeStyleList = [this](TWPStyleCollection*) { ++notified; };
        form = std::make_unique<TTestForm>();
        rich = new TVXRichText(form.get());
        rich->resize(300, 200);
        rich->SetUseGlobalStyCol(false);
        rich->SetStyleCollection(&styles);
        form->Loaded();
        QTextCursor c(rich->Editor().Body());
        const char* texts[] = {"Úvod", "Kapitola", "Text", "Další"};
        const char* used[] = {"Poznámka", "Nadpis", "Normální", "Nadpis"};
        for (int i = 0; i < 4; ++i) {
            // A new document already has one empty block, so a block is inserted only before the
            // second and later texts.
            if (i > 0) c.insertBlock(QTextBlockFormat());
            c.insertText(QString::fromUtf8(texts[i]));
        }
        // Two paragraphs share "Nadpis" and none uses "Podnadpis" or "Citace", so the list of used
        // styles must merge the repeat and come to three names.
        for (int i = 0; i < 4; ++i)
            rich->Core().ApplyStyleToPar(QString::fromUtf8(used[i]), Par(i));
        QTextCursor caret(Par(1));
        caret.movePosition(QTextCursor::Right);
        rich->Internal()->setTextCursor(caret);
        dlg.RichText = rich;
        dlg.StyleCollection = &styles;
        before = Snapshot(styles);
    }
    // The font hook is static and would reach into later tests, so it is cleared here.
    void TearDown() override {
        TFStylePropDlg::FontExecHook = nullptr;
        form.reset();
        ControlTest::TearDown();
    }
    QTextBlock Par(int n) { return rich->Editor().Body()->findBlockByNumber(n); }
    // One line for each style in collection order: name, type number, then its values, so a user
    // style starts like "Podnadpis|2". A change of order, type or value shows as a difference.
    static std::string Snapshot(const TWPStyleCollection& c) {
        std::string out;
        for (int i = 0; i < c.Count(); ++i) {
            out += U(c.Items(i)->Name) + "|" + std::to_string(c.Items(i)->Tag);
            for (const auto& [k, v] : c.Items(i)->Values)
                out += "|" + U(k) + "=" + U(v);
            out += "\n";
        }
        return out;
    }
    static std::string Names(const TWPStyleCollection& c) {
        std::string out;
        for (int i = 0; i < c.Count(); ++i)
            out += (i ? "," : "") + U(c.Items(i)->Name);
        return out;
    }
    static std::string Items(const QComboBox* box) {
        std::string out;
        for (int i = 0; i < box->count(); ++i)
            out += (i ? "," : "") + U(box->itemText(i));
        return out;
    }
    static std::string Items(const TVXListBox* list) {
        std::string out;
        for (int i = 0; i < list->GetCount(); ++i)
            out += (i ? "," : "") + U(list->GetItemText(i));
        return out;
    }
    static std::string Value(const TWPStyleCollection& c, const char* style, const char* key) {
        const TWPParStyle* s = c.Find(VX(style));
        return s ? U(s->Value(key)) : "<none>";
    }
    // The form is fetched inside the timer because it is needed only once Execute has it open. The
    // references in the lambda stay valid, as Run does not return before the dialog closes. The
    // result is true after OK and false after Cancel.
    template <typename F> bool Run(F step) {
        QTimer::singleShot(0, [&] { step(*dlg.Form()); });
        return dlg.Execute();
    }
    // Clicks a button that opens the property dialog and runs step in it.
    template <typename F> static void Prop(TFStylesDlg& f, TVXButton* button, F step) {
        // Queued before the click, since the click returns only when the property dialog has
        // closed. The ASSERT leaves just this lambda, not the test.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(f.PropForm);
            step(*f.PropForm);
        });
        button->Click();
    }
    // Finds the entry by its shown name, so it works for whichever list the dialog displays at the
    // moment. A missing name is recorded as a failure and the selection stays as it was.
    static void Select(TFStylesDlg& f, const char* name) {
        for (int i = 0; i < f.StyleListBox->GetCount(); ++i)
            if (U(f.StyleListBox->GetItemText(i)) == name) {
                f.StyleListBox->SetCurSel(i);
                return;
            }
        ADD_FAILURE() << "no list item " << name;
    }

    TVXStyleCollection styles;
    int notified = 0;
    std::string before;
    std::unique_ptr<TTestForm> form;
    TVXRichText* rich = nullptr;
    TVXStylesDlg dlg;
};

// Walks through the list, the description and the sample, then switches to the used styles and
// removes them one by one. It ends with Cancel, so the collection must come out untouched.
TEST_F(StylesDialogTest, ListsPreviewsAndDescribesTheStyles) {
    EXPECT_FALSE(Run([&](TFStylesDlg& f) {
        EXPECT_EQ(U(f.windowTitle()), "Styly");
        EXPECT_EQ(Items(f.ShowComboBox), "Všechny styly,Použité styly");
        EXPECT_TRUE(f.ShowComboBox->isEnabled());
        EXPECT_EQ(Items(f.StyleListBox), "Normální,Nadpis,Podnadpis,Poznámka,Citace");
        // The caret's paragraph has "Nadpis".
        EXPECT_EQ(U(f.StyleListBox->GetCurSelText()), "Nadpis");
        EXPECT_EQ(U(f.TypeLabel->text()), "1");
        // Nadpis sets no font of its own: Arial comes from Normální, while its own size 14
        // replaces the inherited 10.
        EXPECT_EQ(U(f.Shown.FontLabel->text()), "Arial");
        EXPECT_EQ(f.Shown.FontLabel->font().pointSizeF(), 14);
        const std::string memo = U(f.Shown.DescriptionMemo->Text());
        // rfind with position 0 tests only the beginning of the text, so whatever the memo adds
        // after the alignment is left open.
        EXPECT_EQ(memo.rfind("typ písma Arial, velikost písma 14, tučné, zarovnání vlevo", 0), 0u) << memo;
        // At the end of the block the cursor reports the format of the last sample character.
        QTextCursor c(f.Shown.SamplePar);
        c.movePosition(QTextCursor::EndOfBlock);
        EXPECT_EQ(c.charFormat().fontPointSize(), 14);
        EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
        EXPECT_TRUE(f.Shown.Preview->Internal()->isVisible());
        // The picture is saved for looking at; nothing compares it.
        f.grab().save(testutils::GrabPath("stylesdlg.png"));

        Select(f, "Citace");
        EXPECT_EQ(U(f.TypeLabel->text()), "2");
        EXPECT_NE(U(f.Shown.DescriptionMemo->Text()).find("odsazení zleva 1 cm"), std::string::npos);
        // The indent is held in twips and the block margin in pixels, at 15 twips to a pixel: 567
        // twips, or 1 cm, give 37.8.
        EXPECT_DOUBLE_EQ(f.Shown.SamplePar.blockFormat().leftMargin(), 567 / 15.0);
        Select(f, "Poznámka"); // the sample shows this style alone, without the earlier indent
        EXPECT_DOUBLE_EQ(f.Shown.SamplePar.blockFormat().leftMargin(), 0);

        // The used styles in alphabetical order; removing one removes that style, wherever it is.
        f.ShowComboBox->SelectItem(1);
        EXPECT_EQ(Items(f.StyleListBox), "Nadpis,Normální,Poznámka");
        EXPECT_EQ(f.StyleListBox->GetCurSel(), 0);
        // Entry 1 of the filtered list is Normální, which is entry 0 in WorkStyles. The removal
        // must go by the style and not by the list position.
        f.StyleListBox->SetCurSel(1);
        f.DeleteButton->Click();
        EXPECT_EQ(Names(f.WorkStyles), "Nadpis,Podnadpis,Poznámka,Citace");
        // Nadpis would take over the base of the removed Normální, which had none, so its own
        // becomes empty.
        EXPECT_EQ(Value(f.WorkStyles, "Nadpis", "BasedOn"), "");
        EXPECT_EQ(Items(f.StyleListBox), "Nadpis,Poznámka");
        EXPECT_EQ(f.StyleListBox->GetCurSel(), 0);
        // These clicks remove Nadpis and Poznámka. Podnadpis and Citace are not used in the
        // document, so the list is empty although they were never removed.
        f.DeleteButton->Click();
        f.DeleteButton->Click();
        EXPECT_EQ(f.StyleListBox->GetCount(), 0);
        EXPECT_FALSE(f.EditButton->isEnabled());
        EXPECT_FALSE(f.DeleteButton->isEnabled());
        EXPECT_EQ(f.Shown.DescriptionMemo->Text(), "");
        EXPECT_FALSE(f.Shown.Preview->Internal()->isVisible());
        f.CancelButton->Click();
    }));
    EXPECT_EQ(Snapshot(styles), before);
    EXPECT_EQ(notified, 0);
}

// The cancelled round runs first and must leave the collection as it was, so the OK round starts
// from the same styles and can repeat the same steps.
TEST_F(StylesDialogTest, RemovingRebasesAndOnlyOkWritesTheCollection) {
    for (const bool ok : {false, true}) {
        EXPECT_EQ(Run([&](TFStylesDlg& f) {
                      Select(f, "Nadpis");
                      f.DeleteButton->Click(); // Citace and Podnadpis were based on it
                      // The selection moves to the entry before the removed one.
                      EXPECT_EQ(U(f.StyleListBox->GetCurSelText()), "Normální");
                      // Styles based on a removed style move to its base: Citace on Nadpis on
                      // Normální becomes Citace on Normální.
                      EXPECT_EQ(Value(f.WorkStyles, "Citace", "BasedOn"), "Normální");
                      EXPECT_EQ(Value(f.WorkStyles, "Podnadpis", "BasedOn"), "Normální");
                      f.StyleListBox->SetCurSel(1); // Podnadpis, now next to where Nadpis was
                      f.DeleteButton->Click();
                      EXPECT_EQ(Items(f.StyleListBox), "Normální,Poznámka,Citace");
                      EXPECT_EQ(Snapshot(styles), before); // nothing reaches the collection yet
                      (ok ? f.OkButton : f.CancelButton)->Click();
                  }),
                  ok);
        if (!ok) {
            EXPECT_EQ(Snapshot(styles), before);
            EXPECT_EQ(notified, 0);
        }
    }
    EXPECT_EQ(Names(styles), "Normální,Poznámka,Citace");
    EXPECT_EQ(Value(styles, "Citace", "BasedOn"), "Normální");
    // Only the base was changed; the style's own indent is still there.
    EXPECT_EQ(Value(styles, "Citace", "IndentLeft"), "567");
    // Two removals and one OK make a single notice.
    EXPECT_EQ(notified, 1);
}

TEST_F(StylesDialogTest, RemovingAStyleOfALoopLeavesNoStyleBasedOnItself) {
    // Nadpis and Citace are based on each other; Podnadpis on Nadpis.
    styles.Find(VX("Nadpis"))->SetValue("BasedOn", VX("citace"));
    struct Case {
        const char* removed;
        const char* nadpis;
        const char* citace;
        const char* podnadpis;
    };
    // Removing Citace would hand its base, Nadpis, to Nadpis itself, so that base is emptied,
    // while Podnadpis is not affected. Removing Nadpis would hand "citace" to Citace, which is the
    // same style in other case and is emptied too; Podnadpis takes "citace" over as it was
    // spelled.
    const Case cases[] = {
        {"Citace", "", "<none>", "Nadpis"},
        {"Nadpis", "<none>", "", "citace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        // Each case ends with Cancel, so the second one finds the loop intact.
        Run([&](TFStylesDlg& f) {
            Select(f, c.removed);
            f.DeleteButton->Click();
            EXPECT_EQ(Value(f.WorkStyles, "Nadpis", "BasedOn"), c.nadpis);
            EXPECT_EQ(Value(f.WorkStyles, "Citace", "BasedOn"), c.citace);
            EXPECT_EQ(Value(f.WorkStyles, "Podnadpis", "BasedOn"), c.podnadpis);
            f.CancelButton->Click();
        });
    }
}

TEST_F(StylesDialogTest, NewStylesAreNumberedAndTypedByTheFlag) {
    for (const bool system : {false, true}) {
        SCOPED_TRACE(system);
        // Each round works on its own copy, so the styles added by one do not shift the numbering
        // of the next.
        TVXStyleCollection fresh;
        fresh.Assign(styles);
        dlg.StyleCollection = &fresh;
        dlg.SystemStyle = system;
        EXPECT_TRUE(Run([&](TFStylesDlg& f) {
            Prop(f, f.NewButton, [](TFStylePropDlg& p) {
                EXPECT_EQ(U(p.windowTitle()), "Nový styl");
                EXPECT_EQ(U(p.NameEdit->text()), "Styl1");
                EXPECT_EQ(U(p.BasedOnComboBox->currentText()), "(žádný styl)");
                // The new style is missing from the list of bases, and the entry for no base comes
                // first.
                EXPECT_EQ(Items(p.BasedOnComboBox), "(žádný styl),Normální,Nadpis,Podnadpis,Poznámka,Citace");
                p.OkButton->Click();
            });
            EXPECT_EQ(U(f.StyleListBox->GetCurSelText()), "Styl1");
            Prop(f, f.NewButton, [](TFStylePropDlg& p) {
                EXPECT_EQ(U(p.NameEdit->text()), "Styl2");
                // Basing it on a style takes that style's attributes and clears the next style.
                p.BasedOnComboBox->SelectItem(2);
                // Entry 2 is Nadpis, after the entry for no base and Normální. Its attributes are
                // copied in, but the new style keeps its own name.
                EXPECT_EQ(U(p.Style->Name), "Styl2");
                EXPECT_EQ(U(p.Style->Value("Bold")), "1");
                EXPECT_EQ(U(p.Style->BasedOnStyle()), "Nadpis");
                // Nadpis names Normální as its next style, yet that value must not come along with
                // the other attributes.
                EXPECT_EQ(U(p.Style->NextStyle()), "");
                EXPECT_EQ(U(p.Shown.FontLabel->text()), "Arial");
                p.OkButton->Click();
            });
            // A cancelled new style leaves no trace, and the next one takes the free number.
            Prop(f, f.NewButton, [](TFStylePropDlg& p) {
                EXPECT_EQ(U(p.NameEdit->text()), "Styl3");
                p.CancelButton->Click();
            });
            EXPECT_EQ(Items(f.StyleListBox), "Normální,Nadpis,Podnadpis,Poznámka,Citace,Styl1,Styl2");
            EXPECT_EQ(U(f.StyleListBox->GetCurSelText()), "Styl2");
            // The two accepted styles are still only in the dialog's working copy.
            EXPECT_EQ(Names(fresh), "Normální,Nadpis,Podnadpis,Poznámka,Citace");
            f.OkButton->Click();
        }));
        const int32_t type = system ? stSystem : stUser;
        EXPECT_EQ(Names(fresh), "Normální,Nadpis,Podnadpis,Poznámka,Citace,Styl1,Styl2");
        EXPECT_EQ(fresh.Find(VX("Styl1"))->Tag, type);
        EXPECT_EQ(fresh.Find(VX("Styl2"))->Tag, type);
        EXPECT_EQ(Value(fresh, "Styl2", "BasedOn"), "Nadpis");
        // The next style was empty while the dialog was open; after OK the style names itself.
        EXPECT_EQ(Value(fresh, "Styl2", "Next"), "Styl2");
        EXPECT_EQ(Value(fresh, "Styl2", "Size"), "14");
    }
}

// A system style edited without the SystemStyle flag becomes a modified one; with the flag it
// stays a system style. A user style stays a user style.
TEST_F(StylesDialogTest, EditingKeepsOrModifiesTheType) {
    const struct {
        const char* style;
        bool system;
        int32_t type;
    } cases[] = {
        {"Normální", false, stModified},
        {"Normální", true, stSystem},
        {"Poznámka", false, stUser},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.style) + (c.system ? " system" : ""));
        TVXStyleCollection fresh;
        fresh.Assign(styles);
        dlg.StyleCollection = &fresh;
        dlg.SystemStyle = c.system;
        EXPECT_TRUE(Run([&](TFStylesDlg& f) {
            Select(f, c.style);
            const int pos = f.StyleListBox->GetCurSel();
            Prop(f, f.EditButton, [&](TFStylePropDlg& p) {
                EXPECT_EQ(U(p.windowTitle()), "Úprava stylu");
                EXPECT_EQ(U(p.NameEdit->text()), c.style);
                // If the two spaces were kept, the style would be renamed, and the lookups by name
                // and the final list of names would fail.
                p.NameEdit->setText(QString::fromUtf8(c.style) + "  "); // trimmed on OK
                // The hook gets the prepared font dialog, sets a font as a user would and returns
                // true for acceptance, so no font dialog has to be operated.
                TFStylePropDlg::FontExecHook = [](QFontDialog* d) {
                    QFont font(QStringLiteral("Liberation Mono"));
                    font.setPointSize(12);
                    d->setCurrentFont(font);
                    return true;
                };
                p.FontClick();
                p.OkButton->Click();
            });
            // An edited style keeps its place in the list.
            EXPECT_EQ(f.StyleListBox->GetCurSel(), pos);
            EXPECT_EQ(U(f.TypeLabel->text()), std::to_string(c.type));
            f.OkButton->Click();
        }));
        EXPECT_EQ(fresh.Find(VX(c.style))->Tag, c.type);
        EXPECT_EQ(Value(fresh, c.style, "Font"), "Liberation Mono");
        EXPECT_EQ(Value(fresh, c.style, "Size"), "12");
        EXPECT_EQ(Names(fresh), "Normální,Nadpis,Podnadpis,Poznámka,Citace");
    }
}

TEST_F(StylesDialogTest, PropertyDialogFollowsTheNameAndRefusesBadNames) {
    EXPECT_TRUE(Run([&](TFStylesDlg& f) {
        Select(f, "Nadpis");
        Prop(f, f.EditButton, [&](TFStylePropDlg& p) {
            // A style is not offered as its own base, but it may follow itself, so it heads the
            // list of next styles below.
            EXPECT_EQ(Items(p.BasedOnComboBox), "(žádný styl),Normální,Podnadpis,Poznámka,Citace");
            EXPECT_EQ(U(p.BasedOnComboBox->currentText()), "Normální");
            EXPECT_EQ(Items(p.NextComboBox), "Nadpis,Normální,Podnadpis,Poznámka,Citace");
            EXPECT_EQ(U(p.NextComboBox->currentText()), "Normální"); // the style's next style
            p.NextComboBox->setCurrentIndex(0);
            p.NameEdit->setText("Titul");
            // Entry 0 stands for the edited style and takes the name as it is typed, with the
            // selection staying on it.
            EXPECT_EQ(U(p.NextComboBox->itemText(0)), "Titul");
            EXPECT_EQ(p.NextComboBox->currentIndex(), 0);

            // The blank name is empty once trimmed; the other differs from an existing one only in
            // its first letter.
            const struct {
                const char* name;
                const char* message;
            } refused[] = {
                {"   ", "Název stylu nesmí být prázdný."},
                {"poznámka", "Styl s názvem poznámka již existuje."}, // names are one in every case
            };
            for (const auto& r : refused) {
                // Counting the boxes before the click proves that each refusal shows exactly one
                // message. The ASSERT also makes sure there is a last box to read.
                const size_t shown = boxes->Shown().size();
                p.NameEdit->setText(QString::fromUtf8(r.name));
                p.OkButton->Click();
                ASSERT_EQ(boxes->Shown().size(), shown + 1);
                EXPECT_EQ(boxes->Shown().back().text, r.message);
                EXPECT_TRUE(p.isVisible());
            }
            p.BasedOnComboBox->SelectItem(0); // "(žádný styl)"
            p.NameEdit->setText("Titul");
            p.NextComboBox->setCurrentIndex(0);
            p.OkButton->Click();
        });
        EXPECT_EQ(Names(f.WorkStyles), "Normální,Titul,Podnadpis,Poznámka,Citace");
        EXPECT_EQ(Value(f.WorkStyles, "Titul", "Next"), "Titul");
        EXPECT_EQ(Value(f.WorkStyles, "Titul", "BasedOn"), "");
        EXPECT_EQ(U(f.StyleListBox->GetCurSelText()), "Titul");
        f.OkButton->Click();
    }));
    // The working copy kept the renamed style in second place, but in the collection it comes at
    // the end after OK.
    EXPECT_EQ(Names(styles), "Normální,Podnadpis,Poznámka,Citace,Titul");
    // The style lost its base, not its own attributes.
    EXPECT_EQ(Value(styles, "Titul", "Bold"), "1");
    // The styles that named the old name follow the new one.
    EXPECT_EQ(Value(styles, "Podnadpis", "BasedOn"), "Titul");
    EXPECT_EQ(Value(styles, "Citace", "BasedOn"), "Titul");
    EXPECT_EQ(Value(styles, "Citace", "Next"), "Titul");
}

// Goes through the four menu entries in turn. After each it checks that the matching values
// reached the style, and after the font and the paragraph that the other kinds were not written.
TEST_F(StylesDialogTest, FormatMenuWritesTheChosenKindsIntoTheStyle) {
    EXPECT_TRUE(Run([&](TFStylesDlg& f) {
        Select(f, "Poznámka");
        Prop(f, f.EditButton, [&](TFStylePropDlg& p) {
            const QList<QAction*> actions = p.FormatMenu->actions();
            ASSERT_EQ(actions.size(), 4);
            // Joining the captions checks all four and their order in one comparison.
            EXPECT_EQ(U(actions[0]->text()) + U(actions[1]->text()) + U(actions[2]->text()) +
                          U(actions[3]->text()),
                      "PísmoOdstavecTabulátoryOhraničení");

            TFStylePropDlg::FontExecHook = [](QFontDialog* d) {
                // The font dialog must open with the style's own size, not with a default.
                EXPECT_EQ(d->currentFont().pointSize(), 8);
                QFont font = d->currentFont();
                font.setFamily(QStringLiteral("Liberation Mono"));
                font.setPointSize(16);
                font.setBold(true);
                font.setStrikeOut(true);
                d->setCurrentFont(font);
                return true;
            };
            actions[0]->trigger();
            EXPECT_EQ(U(p.Style->Value("Font")), "Liberation Mono");
            EXPECT_EQ(U(p.Style->Value("Size")), "16");
            EXPECT_EQ(U(p.Style->Value("Bold")), "1");
            EXPECT_EQ(U(p.Style->Value("Strikeout")), "1");
            EXPECT_EQ(U(p.Style->Value("Color")), "255"); // carried through the font dialog
            EXPECT_EQ(U(p.Shown.FontLabel->text()), "Liberation Mono");
            EXPECT_NE(U(p.Shown.DescriptionMemo->Text()).find("přeškrtnuté"), std::string::npos);
            // -1 would mean that the preview does not know the font by name.
            EXPECT_NE(p.Shown.Preview->GetFontNr(QStringLiteral("Liberation Mono")), -1);
            // Both values are empty, so only the separator is left.
            const std::string afterFont = U(p.Style->Value("Alignment")) + "|" + U(p.Style->Value("Tabs"));
            EXPECT_EQ(afterFont, "|"); // only the character attributes were read

            // The timer is set before trigger(), which blocks while the paragraph dialog is open.
            // The same holds for the tab and border dialogs below.
            QTimer::singleShot(0, [&] {
                TFParPropDlg* d = p.ParDlg->Form();
                ASSERT_NE(d, nullptr);
                // Entry 1 is centring, as the alignment of the sample shows at the end.
                d->AlignmentComboBox->SelectItem(1);
                d->findChild<TVXButton*>("OKButton")->Click();
            });
            actions[1]->trigger();
            EXPECT_EQ(U(p.Style->Value("Alignment")), "1");
            EXPECT_EQ(U(p.Style->Value("Tabs")), "");

            QTimer::singleShot(0, [&] {
                TFTabsDlg* d = p.TabsDlg->Form();
                ASSERT_NE(d, nullptr);
                d->PositionEdit->setText("2");
                d->AddButton->Click();
                d->findChild<TVXButton*>("OKButton")->Click();
            });
            actions[2]->trigger();
            // The position is entered in centimetres and stored in twips: 2 times 567 is 1134.
            EXPECT_EQ(U(p.Style->Value("Tabs")), "1134,0");

            QTimer::singleShot(0, [&] {
                TFBorderDlg* d = p.BorderDlg->Form();
                ASSERT_NE(d, nullptr);
                d->AllButton->click();
                // The object name is spelled differently from the "OKButton" of the two dialogs
                // before, and findChild tells upper case from lower.
                d->findChild<TVXButton*>("OkButton")->Click();
            });
            actions[3]->trigger();
            EXPECT_EQ(U(p.Style->Value("Borders")),
                      std::to_string(BorderHas | BorderTop | BorderBottom | BorderLeft | BorderRight));
            // The sample shows what the style now holds.
            const QTextBlockFormat sample = p.Shown.SamplePar.blockFormat();
            EXPECT_EQ(sample.intProperty(BorderFlags),
                      BorderHas | BorderTop | BorderBottom | BorderLeft | BorderRight);
            ASSERT_EQ(sample.tabPositions().size(), 1);
            // The sample holds the tab in pixels, 75.6 at 15 twips each, and it must convert back
            // to the stored 1134.
            EXPECT_EQ(PixelsToTwips(sample.tabPositions()[0].position), 1134);
            EXPECT_EQ(sample.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            p.grab().save(testutils::GrabPath("stylepropdlg.png"));
            p.OkButton->Click();
        });
        f.OkButton->Click();
    }));
    EXPECT_EQ(Value(styles, "Poznámka", "Font"), "Liberation Mono");
    EXPECT_EQ(Value(styles, "Poznámka", "Alignment"), "1");
    EXPECT_EQ(Value(styles, "Poznámka", "Tabs"), "1134,0");
    EXPECT_EQ(styles.Find(VX("Poznámka"))->Tag, stUser);
}

// Without an editor the dialog still works on the collection but cannot tell which styles are
// used. Without a collection it does not open at all.
TEST_F(StylesDialogTest, WithoutEditorOnlyAllStylesAndWithoutCollectionNothing) {
    dlg.RichText = nullptr;
    EXPECT_FALSE(Run([&](TFStylesDlg& f) {
        EXPECT_EQ(Items(f.ShowComboBox), "Všechny styly");
        EXPECT_FALSE(f.ShowComboBox->isEnabled());
        EXPECT_EQ(f.StyleListBox->GetCurSel(), 0); // no editor paragraph to follow
        // Editing a style the list does not hold does nothing.
        f.StyleListBox->Clear();
        // Clicked directly and not through Prop, since no property dialog may open. The list was
        // emptied, so there is no style to edit.
        f.EditButton->Click();
        EXPECT_FALSE(f.PropForm);
        f.CancelButton->Click();
    }));
    // No step is queued that could close a dialog here, so Execute has to return false on its own.
    TVXStylesDlg none;
    EXPECT_FALSE(none.Execute());
    EXPECT_EQ(Snapshot(styles), before);
}

} // namespace
