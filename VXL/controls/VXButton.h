#pragma once
// TVXButton: the library's push button, painted by its own rules (face by state from the
// settings, an image of an image list left of the caption). Its click runs as one undo group.

#include "VXWinControl.h"

#include <QPushButton>

#include <functional>

class TVXImageList;

// Where the button's parts go: the painting and its tests share it.
struct TVXButtonLayout {
    QRect Face;     // filled with the face colour
    QRect Focus;    // the focus rectangle
    QPoint Image;   // top left of the image, when there is one
    QPoint Caption; // top left of the caption's extent
};

class TVXButton : public QPushButton, public TVXWinControl {
public:
    explicit TVXButton(QWidget* parent = nullptr, TVXComponent* owner = nullptr);

    // The click as one undo group around OnClick; the group is closed also when OnClick throws.
    void Click();
    void SetImageIndex(uint16_t index);
    void SetUseFontColor(bool v) { UseFontColor = v; }
    void SetUserColor(uint32_t v) { UserColor = v; }

    void GetData() override;
    // value: a byte, or null for the low byte of ImageIndex.
    bool SetData(void* value, eSetOperation operation) override;
    void CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) override;
    void CreateWnd() override;
    void SetActive() override;
    void SetInactive() override;
    bool KillFocus(QWidget* receiving) override;
    void FocusGained(QWidget* previous) override;

    // Divisions toward zero; `image` empty when no image is drawn.
    static TVXButtonLayout Layout(QSize button, QSize caption, QSize image);
    // The face and caption colours for the current state (colour references).
    uint32_t FaceColor() const;
    uint32_t CaptionColor() const;
    bool Pressed() const { return isDown(); }

    std::function<void(TVXButton* sender)> OnClick;
    bool UseFontColor = false;
    uint32_t UserColor = 0;
    TVXImageList* Images = nullptr;
    uint16_t ImageIndex = 0;
    bool DataButton = false;

    static const char* const UndoDescription;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void InheritedKeyPress(QKeyEvent* e) override { QPushButton::keyPressEvent(e); }
    void WMKeyDown(QKeyEvent* e) override;
    TVXUndoState* SaveUndoState() override;
    void ApplyUndoState(TVXUndoItem* entry) override;
};
