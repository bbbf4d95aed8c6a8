#pragma once
// TToolWin: the small modal picker under the main window's colour and border buttons, and the
// four picker buttons of the main window's format tool bar. A button keeps its last choice in its
// image index: font colour 0 to 14 (image = colour), paragraph colour 15 to 29, highlight 30 to
// 44 (image − 15 or − 30 = colour), borders 45 to 50.

#include "VXForm.h"

#include <QPixmap>

class QAction;
class QToolButton;
class TFMainWindow;

class TToolWin : public TVXDialogForm {
public:
    enum TMode : int { tmFontColor = 0, tmParColor = 1, tmHighlight = 2, tmBorders = 3 };
    // Modes 0 to 2 show the colour panel, 3 the border panel; the window is the panel's size.
    explicit TToolWin(int mode, QWidget* parent = nullptr);

    QWidget* ColorPanel = nullptr;  // 15 buttons tagged with their colour numbers
    QWidget* BorderPanel = nullptr; // 6 buttons tagged 45 to 50
    int Mode() const { return mode_; }
    // Closes the picker with the modal result tag + 7.
    void ButtonClick(int tag);

private:
    int mode_;
};

// The picture of a picker image index (0 to 50), 16 x 16; a colour button's swatch by its colour
// number.
QPixmap PickerImage(int index);
QPixmap ColorSwatch(int color);

// The picker buttons ToolButton10 (borders, hidden), ToolButton11 (highlight), ToolButton12 (font
// colour) and ToolButton13 (paragraph colour) of VXToolBar2, with their images, press and
// drop-down.
void InstallColourPickers(TFMainWindow& main);
// The button's current choice on the attached editor; nothing without one.
void PickerButtonClick(TFMainWindow& main, QAction* button);
// The picker under the button; a choice becomes the button's image and is applied at once.
void PickerButtonDropDown(TFMainWindow& main, QAction* button);
