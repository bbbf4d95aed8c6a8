#pragma once
// The program's report window with the bank editions installed: their records and rules, and the
// catalogue built again so that it finds the bank sections' creators.

#include "ReportTestKit.h"

#include "BankEditions.h"
#include "BankSectionFrames.h"

class BankWindowTest : public ReportWindowTest {
protected:
    void SetUp() override {
        ReportWindowTest::SetUp();
        InstallBankEditions();
        // The section creators are looked up while the catalogue is built: build it again.
        InstallBankSectionFrames();
        TVXRegReviewHierarchy::Clear();
        ForgetMethodologyCatalogue();
        BuildMethodologyCatalogue();
    }
    void TearDown() override {
        ReportWindowTest::TearDown();
        MethodologyHooks().UpdateBankPages = nullptr;
    }
};
