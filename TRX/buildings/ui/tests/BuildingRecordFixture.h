#pragma once
// One record of a building (DC_BUDOVA_A_HALA, a test may put another in its place) on a plain
// dialog form, for the frames that edit it; Czech number formats unless the fixture asks for C.

#include "FrameGrab.h"
#include "HouseRecords.h"
#include "ModelRegistration.h"
#include "VXAppStatus.h"
#include "VXConfig.h"
#include "VXControlsInit.h"
#include "VXDataClassObject.h"
#include "VXForm.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

#include <gtest/gtest.h>

#include <memory>

class BuildingRecordTest : public ::testing::Test {
protected:
    explicit BuildingRecordTest(bool czechNumbers = true) : czechNumbers_(czechNumbers) {}

    static void SetUpTestSuite() {
        VXLibraryInit();
        RegisterAppraisalModel();
        RegisterHouseRecordClasses();
    }
    void SetUp() override {
        InitVXControls();
        Globals->SetDefaults();
        if (czechNumbers_) QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        status_ = std::make_unique<TVXAppStatus>();
        record_ = std::make_unique<TVXDataClassObject>(DC_BUDOVA_A_HALA());
    }
    void TearDown() override {
        host_.reset();
        record_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        status_.reset();
        Globals->SetDefaults();
        if (czechNumbers_) QLocale::setDefault(QLocale::c());
    }

    // A new form of that size over the record, in place of the previous one; the frames go on it
    // before ShowHost.
    TVXDialogForm* MakeHost(int width, int height) {
        host_ = std::make_unique<TVXDialogForm>();
        host_->resize(width, height);
        host_->SetDataObject(record_.get(), nullptr);
        return host_.get();
    }
    void ShowHost() {
        host_->show();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TVXAppStatus> status_;
    std::unique_ptr<TVXDataClassObject> record_;
    std::unique_ptr<TVXDialogForm> host_;

private:
    bool czechNumbers_;
};
