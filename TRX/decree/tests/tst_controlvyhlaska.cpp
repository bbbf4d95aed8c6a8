#include "ControlVyhlaska.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stand-ins for the report window and the object window: what they answer is set per test.
class TReportWindow : public QObject, public IVyhlaskaWindow {
public:
    explicit TReportWindow(VyhlaskaCode review, QObject* parent = nullptr)
        : QObject(parent), review_(review) {}
    std::optional<VyhlaskaCode> CurrentMethodVyhlaska() const override { return std::nullopt; }
    VyhlaskaCode ReviewVyhlaska() const override { return review_; }

private:
    VyhlaskaCode review_;
};

class TObjectWindow : public QObject, public IVyhlaskaWindow {
public:
    TObjectWindow(std::optional<VyhlaskaCode> method, VyhlaskaCode review, QObject* parent = nullptr)
        : QObject(parent), method_(method), review_(review) {}
    std::optional<VyhlaskaCode> CurrentMethodVyhlaska() const override { return method_; }
    VyhlaskaCode ReviewVyhlaska() const override { return review_; }

private:
    std::optional<VyhlaskaCode> method_;
    VyhlaskaCode review_;
};

TEST(ControlVyhlaska, NullOrNoWindowGivesNoDecree) {
    EXPECT_EQ(GetControlVyhlaska(nullptr), VYHLASKA_NONE);
    QObject root;
    auto* frame = new QObject(&root);
    auto* edit = new QObject(frame);
    EXPECT_EQ(GetControlVyhlaska(edit), VYHLASKA_NONE);
    EXPECT_EQ(GetControlVyhlaska(&root), VYHLASKA_NONE);
}

TEST(ControlVyhlaska, ObjectWindowTakesItsMethodsByteWithBankFlag) {
    TObjectWindow window(VyhlaskaCode(0x8D), 7);
    auto* frame = new QObject(&window);
    auto* edit = new QObject(frame);
    EXPECT_EQ(GetControlVyhlaska(edit), 0x8D);
    EXPECT_EQ(GetControlVyhlaska(&window), 0x8D);
}

TEST(ControlVyhlaska, ObjectWindowFallsBackToTheAppraisal) {
    // A descriptor without a decree (255) and a window without a current method both take the
    // decree of the object's appraisal.
    TObjectWindow noDecree(VYHLASKA_NOT_SET, 13);
    EXPECT_EQ(GetControlVyhlaska(new QObject(&noDecree)), 13);
    TObjectWindow noMethod(std::nullopt, 9);
    EXPECT_EQ(GetControlVyhlaska(new QObject(&noMethod)), 9);
    TObjectWindow nothing(std::nullopt, VYHLASKA_NONE);
    EXPECT_EQ(GetControlVyhlaska(new QObject(&nothing)), VYHLASKA_NONE);
}

TEST(ControlVyhlaska, NearestWindowWins) {
    // An object window inside the report window's area answers for its own controls; controls
    // of the report window itself take the appraisal's decree.
    TReportWindow report(4);
    auto* reportGrid = new QObject(&report);
    auto* object = new TObjectWindow(VyhlaskaCode(11), 4, &report);
    auto* edit = new QObject(new QObject(object));
    EXPECT_EQ(GetControlVyhlaska(edit), 11);
    EXPECT_EQ(GetControlVyhlaska(reportGrid), 4);
    // A report window answers its appraisal's decree even when a parent is an object window.
    TObjectWindow outer(VyhlaskaCode(2), 2);
    TReportWindow inner(15, &outer);
    EXPECT_EQ(GetControlVyhlaska(new QObject(&inner)), 15);
}

} // namespace
