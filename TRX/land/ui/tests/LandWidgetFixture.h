#pragma once
// What the tests of the market land windows share: the appraisal model, the controls and the
// application status under the Czech locale; windows deleted later are gone after each test.

#include "ModelRegistration.h"
#include "TestUtils.h"
#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXControlsInit.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <memory>

class LandWidgetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
    }
    void SetUp() override {
        InitVXControls();
        Globals->SetDefaults();
        testutils::UseCzechLocale();
        status_ = std::make_unique<TVXAppStatus>();
    }
    // After the test's own clean-up.
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        status_.reset();
        Globals->SetDefaults();
        testutils::ResetLocale();
    }

    std::unique_ptr<TVXAppStatus> status_;
};
