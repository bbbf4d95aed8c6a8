// The form and frame bases: the data object handed to the next form, frames narrowed to their data
// path, the main-frame reservation, rebinding, closing with the dependent windows, activation and
// the owner's ordered component list, MDI children inside their area.

#include "ControlTestKit.h"
#include "VXFrame.h"
#include "VXMdiChild.h"
#include "VXMessageWindow.h"
#include "VXWindowHooks.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

using namespace kit;

namespace {

// Records what the form tells a main frame. Both vectors are built before the constructor's body
// runs, so they can already take calls made from FinishLoading.
class TTestMainFrame : public TVXMainFrame {
public:
    explicit TTestMainFrame(TVXComponent* owner) : TVXMainFrame(owner) {
        name = new TTestEdit(this, "Nazev");
        // FinishLoading comes last because the edit has to exist to be filled. Called from this
        // constructor, it also reaches the overrides of this class.
        FinishLoading();
    }
    void InitFrameParams(uint8_t param) override { params.push_back(param); }
    void FrameNotify(TVXCustomFrame* sender, int a, int b) override {
        // Only the sum of the two arguments is kept, so the notification (2, 3) is found as 5.
        notified.push_back({sender, a + b});
        TVXMainFrame::FrameNotify(sender, a, b);
    }
    TTestEdit* name;
    std::vector<uint8_t> params;
    std::vector<std::pair<TVXCustomFrame*, int>> notified;
};

class TTestFrame : public TVXFrame {
public:
    TTestFrame(TVXComponent* owner, QWidget* parent, const char* hint) : TVXFrame(owner, parent) {
        // The data path travels in Hint and must be set before FinishLoading, which moves it to
        // DataPath, empties Hint and binds the frame to the nested record.
        Hint = hint;
        name = new TTestEdit(this, "Nazev");
        FinishLoading();
    }
    TTestEdit* name;
};

class FormTest : public ControlTest {};

} // namespace

TEST_F(FormTest, NextFormDataIsTakenOnceByTheNextForm) {
    SetNextFormData(record.get(), nullptr);
    EXPECT_EQ(PendingFormData(), record.get());
    {
        // A waiting message shown in between leaves the pending data alone.
        MessageWindow waiting("Čtu soubor"_vx);
        // The window's form is a TVXForm like the others, so without an exception for it, it would
        // take the record meant for the next real form.
        ASSERT_NE(waiting.Form(), nullptr);
        EXPECT_EQ(static_cast<TVXForm*>(waiting.Form())->DataObject, nullptr);
        EXPECT_EQ(PendingFormData(), record.get());
    }
    TTestForm first;
    first.Loaded();
    EXPECT_EQ(first.DataObject, record.get());
    EXPECT_EQ(PendingFormData(), nullptr);
    // The first form has used up the pending record, so a form created afterwards starts without
    // data.
    TTestForm second;
    second.show();
    EXPECT_EQ(second.DataObject, nullptr);

    int marker = 0;
    // An extra pointer handed over without a data object is not taken: the third form's
    // ExtraDataObject stays null although &marker was given.
    SetNextFormData(nullptr, &marker);
    TTestForm third;
    third.Loaded();
    EXPECT_EQ(third.ExtraDataObject, nullptr);
    EXPECT_EQ(third.Tag, TAG_VX_FORM);
}

TEST_F(FormTest, ControlsOnAFormFillThemselves) {
    record->SetString("A1", "jedna");
    SetNextFormData(record.get(), nullptr);
    TTestForm form;
    auto* a1 = new TTestEdit(&form, "A1");
    auto* unbound = new TTestEdit(&form, "A2");
    // Set before Loaded, and the record has a value for "A2". The edit therefore stays empty
    // because of its function and not for lack of data.
    unbound->ControlFunction = cfGridPattern;
    record->SetString("A2", "dva");
    form.Loaded();
    EXPECT_EQ(a1->text(), "jedna");
    EXPECT_EQ(unbound->text(), ""); // pattern controls are not filled
    EXPECT_EQ(GetOwnerForm(a1), &form);
    EXPECT_EQ(GetOwnerForm(&form), &form);
    EXPECT_EQ(GetDataObject(a1), nullptr); // a control is no data holder
}

TEST_F(FormTest, AFrameNarrowsToItsDataPath) {
    record->SetString("Nemovitost.Nazev", "Chata");
    SetNextFormData(record.get(), nullptr);
    TTestForm form;
    auto* frame = new TTestFrame(&form, &form, "Nemovitost");
    // "NeniZaznam" names no member that holds a record, which is the fallback case checked below.
    auto* outer = new TTestFrame(&form, &form, "NeniZaznam");
    form.Loaded();
    EXPECT_EQ(frame->name->text(), "Chata");
    EXPECT_TRUE(frame->Hint.IsEmpty());
    EXPECT_EQ(frame->DataPath, "Nemovitost");
    // The frame holds the nested record itself, so its edit's plain "Nazev" reads and writes what
    // the outer record calls "Nemovitost.Nazev".
    EXPECT_EQ(frame->DataObject, record->GetDataObject("Nemovitost"));
    // A path that names no record leaves the frame on the outer data object.
    EXPECT_EQ(outer->DataObject, record.get());
    EXPECT_EQ(GetOwnerForm(frame->name), &form);

    // Commit through the frame's control writes the nested record.
    frame->name->setText("Dům");
    frame->name->SetData(nullptr, soNormalSet);
    EXPECT_EQ(record->GetString("Nemovitost.Nazev"), "Dům"_vx);
}

TEST_F(FormTest, MainFramesTakeTheReservationOnce) {
    // Declared before the form and so destroyed after it: the frame bound to this record is gone
    // by then.
    TVXDataClassObject other(NestedClass());
    other.SetString("Nazev", "vyhrazeno");
    record->SetString("Nazev", "");
    SetNextFormData(record.get(), nullptr);
    TTestForm form;
    form.FrameParam = 0;
    int extra = 0;
    // Reserves a data object and an extra pointer for the next main frame. The first one created
    // takes both, and the second falls back to the form's own record with no extra pointer.
    form.SetFrameData(&form, &other, &extra);
    auto* first = new TTestMainFrame(&form);
    auto* second = new TTestMainFrame(&form);
    EXPECT_EQ(first->DataObject, &other);
    EXPECT_EQ(first->ExtraDataObject, &extra);
    EXPECT_EQ(first->name->text(), "vyhrazeno");
    EXPECT_EQ(second->DataObject, record.get());
    EXPECT_EQ(second->ExtraDataObject, nullptr);
    EXPECT_EQ(first->parentWidget(), &form); // parented to the form's frame host
    EXPECT_EQ(first->params, (std::vector<uint8_t>{0}));

    // The sender is left out, so only the second frame is told.
    form.NotifyFrames(first, 2, 3);
    EXPECT_TRUE(first->notified.empty());
    ASSERT_EQ(second->notified.size(), 1u);
    EXPECT_EQ(second->notified[0].second, 5);
}

TEST_F(FormTest, SetDataObjectRebindsAndRefills) {
    TTestForm form;
    auto* a1 = new TTestEdit(&form, "A1");
    auto* frame = new TTestFrame(&form, &form, "Nemovitost");
    form.Loaded();
    // Without a record on the form the data path has nothing to lead to. The frame keeps the path,
    // and SetDataObject below resolves it once there is a record.
    EXPECT_EQ(frame->DataObject, nullptr);
    record->SetString("A1", "nový"_vx);
    record->SetString("Nemovitost.Nazev", "Byt");
    form.SetDataObject(record.get(), nullptr);
    EXPECT_EQ(a1->text(), "nový");
    EXPECT_EQ(frame->name->text(), "Byt");
    record->SetString("Nemovitost.Nazev", "Garáž"_vx);
    // A change made directly in the record is brought into the frame's controls by GetDataAll,
    // without binding anything again.
    TVXCustomFrame::GetDataAll(frame);
    EXPECT_EQ(frame->name->text(), "Garáž");
}

TEST_F(FormTest, ClosingClosesTheRegisteredChildWindowsFirst) {
    auto* parent = new TTestForm();
    // QPointer turns null when its form is destroyed, which lets the end of the test check that
    // closing has also deleted the forms.
    QPointer<TTestForm> children[3];
    std::vector<TVXForm*> order;
    for (auto& child : children) {
        child = new TTestForm();
        child->show();
        child->OnClose = [&order](TVXForm* sender, TCloseAction&) { order.push_back(sender); };
        status->InsertChildWnd(child, parent);
    }
    parent->OnClose = [&order](TVXForm* sender, TCloseAction&) { order.push_back(sender); };
    parent->show();

    // A child that refuses keeps everything open.
    children[1]->OnCloseQuery = [](TVXForm*, bool& can) { can = false; };
    parent->Close();
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(parent->isVisible());
    EXPECT_EQ(status->GetNumChildWnd4Parent(parent), 3u);

    children[1]->OnCloseQuery = nullptr;
    QPointer<TTestForm> watched = parent;
    parent->Close();
    // The form's own close step runs first and may keep it; then its children close in order.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], static_cast<TVXForm*>(parent));
    EXPECT_EQ(order[1], static_cast<TVXForm*>(children[0].data()));
    EXPECT_EQ(order[3], static_cast<TVXForm*>(children[2].data()));
    EXPECT_EQ(status->GetNumChildWnd4Parent(parent), 0u);
    // Closed forms are deleted through a posted event, which is why the parent could still be used
    // above. Deferred deletions are sent explicitly here; processing ordinary events at this level
    // would leave them waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    for (auto& child : children)
        EXPECT_TRUE(child.isNull());
}

TEST_F(FormTest, CloseActionNoneKeepsTheForm) {
    TTestForm form;
    form.show();
    form.OnClose = [](TVXForm*, TCloseAction& action) { action = caNone; };
    form.Close();
    EXPECT_TRUE(form.isVisible());
    // The form lives on the stack, so it may only be hidden. Closing without a handler that
    // changes the action deletes the form, as the previous test shows.
    form.OnClose = [](TVXForm*, TCloseAction& action) { action = caHide; };
    form.close(); // through the window system: asks and closes like Close
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FormTest, EscapeInAnUnchangedControlCancelsAModalDialog) {
    TTestForm dialog;
    auto* edit = new TTestEdit(&dialog, "A1");
    edit->setGeometry(10, 10, 120, 20);
    dialog.Loaded();
    // ShowModal blocks until the dialog ends, so the key has to come from its own event loop. The
    // timer fires once that loop runs.
    QTimer::singleShot(0, [&] {
        // Active but not edited: there is no typing for Escape to take back, so the key goes on to
        // cancel the dialog.
        edit->SetActive();
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_FALSE(dialog.IsModal());
}

TEST_F(FormTest, CtrlEnterClosesFromAnEditedControl) {
    TTestForm dialog;
    auto* edit = new TTestEdit(&dialog, "A1");
    dialog.Loaded();
    QTimer::singleShot(0, [&] {
        // The edit counts as edited here, and Ctrl+Enter still ends the dialog. The result is
        // mrCancel as well.
        edit->SetEdited();
        QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    });
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
}

TEST_F(FormTest, ActivationTellsTheStatusAndTheHooks) {
    // The hooks below are lambdas without captures, which can reach a static but not a local.
    // Being static, it is cleared in case the test runs more than once in a process.
    static std::vector<std::string> calls;
    calls.clear();
    Globals->OnFormActive = [](QWidget*) { calls.push_back("form"); };
    Globals->OnDataChanged = [](QWidget*) { calls.push_back("data"); };
    TTestForm form;
    bool activated = false;
    form.OnActivate = [&](TVXForm*) { activated = true; };
    Activate(&form);
    EXPECT_EQ(status->GetActiveWindow(), &form);
    // At least two, because further calls may follow; only the order of the first two is fixed.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "form");
    EXPECT_EQ(calls[1], "data");
    // Window activation runs the global hooks but not the form's own OnActivate.
    EXPECT_FALSE(activated);
}

TEST_F(FormTest, OwnersKeepTheirComponentsInOrder) {
    TTestForm form;
    auto* a = new TTestEdit(&form, "A");
    auto* holder = new QWidget(&form);
    auto* b = new TTestEdit(holder, "B"); // placed on a plain widget, owned by the form
    auto* c = new TTestEdit(&form, "C");
    // The plain holder widget is not a component, so it is not counted, although the edit placed
    // on it is.
    ASSERT_EQ(form.ComponentCount(), 3);
    EXPECT_EQ(form.GetComponent(0), a);
    EXPECT_EQ(form.GetComponent(1), b);
    EXPECT_EQ(form.FindComponent("C"), c);
    // A destroyed component leaves its owner's list by itself, and those behind it move up: "C"
    // goes from index 2 to 1.
    delete b;
    EXPECT_EQ(form.ComponentCount(), 2);
    EXPECT_EQ(form.FindComponent("B"), nullptr);
    EXPECT_EQ(form.GetComponent(1), c);
}

TEST_F(FormTest, AChildThatIsNotMaximisedLiesInsideTheVisibleArea) {
    QMdiArea area;
    area.resize(400, 300);
    area.show();
    // The viewport is the measure, not the area's outer size. In the first case the right edge
    // would be at 300 + 250 = 550 in an area 400 wide, so the child has to move left.
    const QRect visible = area.viewport()->rect();
    struct Case {
        QRect frame;
        bool maximised;
    } cases[] = {
        {{300, 200, 250, 150}, false}, // partly outside: moved in
        {{-50, -40, 100, 80}, false},  // above and left: moved in
        {{10, 10, 900, 700}, false},   // larger than the area: bounded to it
        {{20, 30, 100, 80}, false},    // inside: kept
        {{0, 0, 100, 80}, true},       // maximised: kept filling the area
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.x());
        QMdiSubWindow* sub = area.addSubWindow(new QWidget);
        sub->show();
        if (c.maximised)
            sub->showMaximized();
        else
            sub->setGeometry(c.frame);
        KeepInsideMdiArea(sub);
        EXPECT_TRUE(visible.contains(sub->geometry())) << sub->geometry().x() << "," << sub->geometry().y();
        if (c.frame == QRect(20, 30, 100, 80)) {
            EXPECT_EQ(sub->geometry(), c.frame);
        }
        EXPECT_EQ(sub->isMaximized(), c.maximised);
        // Each case starts with an empty area, so an earlier child, above all a maximised one,
        // cannot affect the next.
        delete sub;
    }

    // A child of an area not shown yet is fitted once the loop runs after the area is shown.
    QMdiArea hidden;
    QMdiSubWindow* sub = hidden.addSubWindow(new QWidget);
    sub->setGeometry(350, 250, 200, 150);
    KeepInsideMdiArea(sub);
    hidden.resize(400, 300);
    hidden.show();
    // The position is set again after showing, so only the fit that KeepInsideMdiArea put off can
    // bring the child in. Its right edge is at 550 of 400 and its bottom at 400 of 300 until the
    // events are processed.
    sub->setGeometry(350, 250, 200, 150);
    QCoreApplication::processEvents();
    EXPECT_TRUE(hidden.viewport()->rect().contains(sub->geometry()));
}
