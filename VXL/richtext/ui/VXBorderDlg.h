#pragma once
// TVXBorderDlg: the border-and-shading dialog of a rich-text editor. It shows the sides, line style
// and shading of the paragraphs touched by the selection with a clickable preview, and on OK
// writes only the groups that the user changed.

#include "VXCustomDlg.h"
#include "VXForm.h"
#include "VXRichText.h"

#include <QPointer>
#include <QTextBlock>

class QToolButton;
class TVXCheckBox;
class TVXColorPick;
class TVXIntEdit;
class TFBorderDlg;

namespace VXBorder {
// The shading colour c (0x00BBGGRR) at saturation p per cent over white.
uint32_t Tint(uint32_t c, int p);
// The side whose zone of the preview holds (x, y): 0 top, 1 bottom, 2 left, 3 right; -1 none.
int ZoneAt(int x, int y);
} // namespace VXBorder

class TVXBorderPreview : public QWidget {
public:
    explicit TVXBorderPreview(TFBorderDlg* form);
    QSize sizeHint() const override { return {125, 125}; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    TFBorderDlg* form_;
};

class TFBorderDlg : public TVXDialogForm {
public:
    enum TGroup {
        gShading,
        gSaturation,
        gColor,
        gThickness,
        gDouble,
        gDotted,
        gThin,
        gSpacing,
        gTop,
        gBottom,
        gLeft,
        gRight,
        gBetween,
        gCount
    };
    explicit TFBorderDlg(QWidget* parent = nullptr);

    // The all-sides button follows the four sides; between stays down only with all sides down.
    void MakeConsistent();
    void AllClick();
    void BetweenClick();
    void SideClick(int side);
    void Ok();
    uint32_t ShownTint() const;

    TVXColorPick *ShadingPick = nullptr, *ColorPick = nullptr;
    TVXIntEdit *SaturationEdit = nullptr, *ThicknessEdit = nullptr, *SpacingEdit = nullptr;
    TVXUpDown* ThicknessUpDown = nullptr;
    TVXCheckBox *ThinCheck = nullptr, *DoubleCheck = nullptr, *DottedCheck = nullptr;
    // All four sides, top, bottom, left, right, between.
    QToolButton *AllButton = nullptr, *SideButtons[4] = {}, *BetweenButton = nullptr;
    TVXBorderPreview* Preview = nullptr;

    TVXRichText* RichText = nullptr;
    QTextBlock First;
    int Count = 0;
    bool Changed[gCount] = {};
};

class TVXBorderDlg : public TVXCustomDlg {
public:
    explicit TVXBorderDlg(QObject* owner = nullptr) : TVXCustomDlg(owner) {}
    bool Execute() override;
    bool CreateForm();
    TFBorderDlg* Form() const { return form_; }

    QPointer<TVXRichText> RichText;

private:
    QPointer<TFBorderDlg> form_;
};
