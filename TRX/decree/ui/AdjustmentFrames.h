#pragma once
// The frames of the adjustment sub-objects inside the object frames: wear ("Opotrebeni"),
// cultural monument ("Pamatka"), unfinished building ("Nedostavba"), ownership share ("VPodil")
// and radon ("Radon"). Each edits the nested record its data path
// names; the embedding frame sets the mode after creating it.

#include "VXFrame.h"
#include "VyhlaskaCode.h"

#include <cstdint>

class TVXCheckBox;
class TVXDoubleEdit;
class TVXGrid;
class TVXIntEdit;
class TVXLabel;
class TVXPanel;
class TVXRichText;
class TVXSelection;
class TVXStringEdit;

class TFOpotrebeniFrame : public TVXFrame {
public:
    explicit TFOpotrebeniFrame(TVXComponent* owner, QWidget* parent = nullptr);

    void InitFrameParams(uint8_t mode) override { SetMode(mode, decree_); }
    void SetMode(int32_t mode, VyhlaskaCode decree);
    int32_t Mode() const { return mode_; }

    void VXSelection1SetParams();
    void VXSelection1ChangeData(uint32_t variant);
    void VXIntEdit1ChangeData(int32_t value, bool onLoad);
    void VXIntEdit2ChangeData(int32_t value, bool onLoad);
    void VXIntEdit3ChangeData(int32_t value, bool onLoad);
    void VXStringEdit1ChangeData(const char* text, bool onLoad);

    TVXPanel* VXPanel1 = nullptr;
    TVXLabel* VXLabel2 = nullptr;
    TVXSelection* VXSelection1 = nullptr;
    TVXPanel* VXPanel2 = nullptr; // age
    TVXIntEdit* VXIntEdit1 = nullptr;
    TVXStringEdit* VXStringEdit1 = nullptr;
    TVXPanel* VXPanel3 = nullptr; // lifetimes
    TVXIntEdit* VXIntEdit2 = nullptr;
    TVXIntEdit* VXIntEdit3 = nullptr;
    TVXPanel* VXPanel4 = nullptr; // estimate
    TVXDoubleEdit* VXDoubleEdit1 = nullptr;
    TVXPanel* VXPanel5 = nullptr; // cubic
    TVXIntEdit* VXIntEdit4 = nullptr;
    TVXDoubleEdit* VXDoubleEdit2 = nullptr;
    TVXPanel* VXPanel6 = nullptr; // result
    TVXLabel* ResultLabel = nullptr;

private:
    uint8_t LinearFormula() const;
    // Computes by the formula without a changed field and shows the result.
    void Recalc(uint8_t formula);
    // The recomputation after an edit of the field; what it may have changed is read again.
    void EditChanged(uint8_t changed, bool yearHandler);
    void ShowPanels(bool age, bool lifetimes, bool estimate, bool cubic, bool result);
    void ShowResult();

    int32_t mode_ = 4;
    VyhlaskaCode decree_ = VYHLASKA_NONE;
    double wear_ = 0; // the last wear computed
};

class TFVPodilFrame : public TVXFrame {
public:
    explicit TFVPodilFrame(TVXComponent* owner, QWidget* parent = nullptr);
    void InitFrameParams(uint8_t) override {}

    void VXCheckBox1ChangeData(bool checked);

    TVXPanel* VXPanel1 = nullptr;
    TVXCheckBox* VXCheckBox1 = nullptr;
    TVXPanel* VXPanel2 = nullptr;
    TVXIntEdit* VXIntEdit1 = nullptr;
    TVXIntEdit* VXIntEdit2 = nullptr;
};

class TFRadonFrame : public TVXFrame {
public:
    explicit TFRadonFrame(TVXComponent* owner, QWidget* parent = nullptr);
    void InitFrameParams(uint8_t mode) override { SetMode(mode); }
    void SetMode(int32_t mode);
    int32_t Mode() const { return mode_; }

    void VXCheckBox1ChangeData(bool checked);

    TVXCheckBox* VXCheckBox1 = nullptr;
    TVXRichText* VXRichText1 = nullptr;

private:
    int32_t mode_ = 0;
};

class TFKPamatkaFrame : public TVXFrame {
public:
    explicit TFKPamatkaFrame(TVXComponent* owner, QWidget* parent = nullptr);
    void InitFrameParams(uint8_t mode) override { SetMode(mode); }
    // Stores the mode; the panels follow the record at once, since the record was read before.
    void SetMode(int32_t mode);
    int32_t Mode() const { return mode_; }

    void VXCheckBox1ChangeData(bool checked);
    void VXSelection1ChangeData(uint32_t category);
    void VXSelection1SetParams();
    void VXGrid1GetData(bool& handled);
    void VXGrid1EnableCell(int32_t col, uint8_t& state);
    void VXGrid1InsertLine() {}

    TVXPanel* VXPanel1 = nullptr;
    TVXCheckBox* VXCheckBox1 = nullptr;
    TVXPanel* NPPanel = nullptr;
    TVXSelection* VXSelection1 = nullptr;
    TVXLabel* NakladyLabel = nullptr;
    TVXDoubleEdit* VXDoubleEdit1 = nullptr;
    TVXLabel* KcLabel = nullptr;
    TVXPanel* VXPanel3 = nullptr;
    TVXGrid* VXGrid1 = nullptr;

private:
    int32_t mode_ = 0;
};

class TFNedostavbaFrame : public TVXFrame {
public:
    explicit TFNedostavbaFrame(TVXComponent* owner, QWidget* parent = nullptr);
    void InitFrameParams(uint8_t mode) override { SetMode(mode); }
    void SetMode(int32_t mode);
    int32_t Mode() const { return mode_; }

    void VXCheckBox1ChangeData(bool checked);
    void VXGrid1GetData(bool& handled);
    void VXGrid1EnableCell(int32_t col, uint8_t& state);

    TVXPanel* VXPanel1 = nullptr;
    TVXCheckBox* VXCheckBox1 = nullptr;
    TVXPanel* VXPanel2 = nullptr;
    TVXGrid* VXGrid1 = nullptr;

private:
    int32_t mode_ = 0;
};
