#pragma once
// TVXTrackBar: the library's slider. Its position can be bound to an integer item (Byte, Word,
// Dword, Int8, Int16, Int32) of its form's data object; a move by the user writes the item and is
// reported once through OnChangeData and the configuration's data-changed hook, while the setters
// of code report nothing. It paints its own selection range, which the Qt slider lacks.

#include "VXWinControl.h"

#include <QSlider>

#include <cstdint>
#include <functional>

enum eTBOrientation : uint8_t { tboHorizontal, tboVertical };
enum eTBStyle : uint8_t { tbsBoth, tbsBottom, tbsTop, tbsRight, tbsLeft };

class TVXTrackBar : public QSlider, public TVXWinControl {
public:
    using TChangeDataEvent = std::function<void(TVXTrackBar* sender, int32_t value, bool flag)>;

    explicit TVXTrackBar(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXTrackBar() override;

    // Bound: the slider has a Reference and a data object. An item that is missing or not of an
    // integer type gives no position and takes no value.
    bool Bound() const;
    void GetData() override;
    // value: an int32_t; null takes the current position. False when nothing was written.
    bool SetData(void* value, eSetOperation operation) override;
    void ChangeData(bool flag) override;

    bool KillFocus(QWidget* receiving) override;
    void FocusGained(QWidget* previous) override;
    // A key that walked the focus away does not also step the thumb.
    bool OnVK_LEFT() override;
    bool OnVK_RIGHT() override;
    bool OnVK_UP() override;
    bool OnVK_DOWN() override;
    bool OnCtrlUp() override;
    bool OnCtrlDown() override;
    bool OnPageUp() override;
    bool OnPageDown() override;
    bool OnHome() override;
    bool OnEnd() override;

    // Each setter stores the value and applies it to the slider; none writes the item or reports.
    void SetOrientation(eTBOrientation value);
    eTBOrientation Orientation() const { return orientation_; }
    void SetStyle(eTBStyle value);
    eTBStyle Style() const { return style_; }
    void SetSelEnabled(bool value);
    bool SelEnabled() const { return selEnabled_; }
    void SetSliderVisible(bool value);
    bool SliderVisible() const { return sliderVisible_; }
    void SetThumbLength(int32_t value);
    int32_t ThumbLength() const { return thumbLength_; }
    void SetRangeMax(int32_t value);
    int32_t RangeMax() const { return rangeMax_; }
    void SetRangeMin(int32_t value);
    int32_t RangeMin() const { return rangeMin_; }
    // Stored as given; the thumb stays within the range.
    void SetPosition(int32_t value);
    int32_t Position() const { return position_; }
    void SetSelStart(int32_t value);
    int32_t SelStart() const { return selStart_; }
    void SetSelEnd(int32_t value);
    int32_t SelEnd() const { return selEnd_; }
    void SetTickFreq(int32_t value);
    int32_t TickFreq() const { return tickFreq_; }
    void SetLineSize(int32_t value);
    int32_t LineSize() const { return lineSize_; }
    void SetPageSize(int32_t value);
    int32_t PageSize() const { return pageSize_; }

    // The pixel span of the selection along the groove; empty without a selection to show.
    QRect SelectionRect() const;

    // Set while a form puts its stored properties in: a change of orientation keeps the bounds.
    bool Loading = false;
    TChangeDataEvent OnChangeData;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void InheritedKeyPress(QKeyEvent* e) override;

private:
    // The bound item's value as a 32-bit integer; false when there is none.
    bool ItemValue(int32_t& value) const;
    // The thumb follows Position within the range, without reporting a move.
    void MoveThumb();
    void UserMoved(int value);
    void ApplyTicks();
    // After a focus walk: the key goes on only when this slider still has the focus.
    bool StillFocused() const;
    // The pixel of a value along the slider, at the thumb's centre.
    int PixelOf(int value, const QRect& handle, bool upsideDown) const;

    eTBOrientation orientation_ = tboHorizontal;
    eTBStyle style_ = tbsBoth;
    bool selEnabled_ = false;
    bool sliderVisible_ = true;
    int32_t thumbLength_ = 20;
    int32_t rangeMax_ = 100;
    int32_t rangeMin_ = 0;
    int32_t position_ = 0;
    int32_t selStart_ = 0;
    int32_t selEnd_ = 0;
    int32_t tickFreq_ = 10;
    int32_t lineSize_ = 1;
    int32_t pageSize_ = 2;
    bool settingByCode_ = false;
};
