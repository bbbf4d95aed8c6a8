#pragma once
// TVXLabel: the caption control of the program's forms. It paints its one line itself (inset 3
// pixels, placed by Alignment), can show a bound item as text (it never writes), fits its width to
// its text when asked, and draws disabled text grey.

#include "VXWinControl.h"

#include <QLabel>

#include <cstdint>
#include <functional>

class QPainter;

class TVXLabel : public QLabel, public TVXWinControl {
public:
    explicit TVXLabel(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXLabel() override;

    // The bound item as text: strings, bytes, words and double words as they are, a double
    // rounded to RefDoubleDecPlaces and printed with two decimals; other types leave the text.
    void GetData() override;
    void CopyFromPattern(TVXWinControl* pattern, int32_t n, bool flag) override;

    // The text; a label that fits its width does so at once.
    void SetText(const QString& text);
    void SetEnabled(bool value);
    bool Enabled() const { return enabled_; }
    void SetTransparent(bool value);
    void SetSimple(bool value) { Simple = value; }
    void SetAutoWidth(bool value) { AutoWidth = value; }
    // The width becomes the text's extent plus 6; OnAutoWidth when it changed.
    void UpdateAutoWidth();
    // The colour the text is drawn in.
    QColor TextColor() const;
    // The owner-drawn look into rect.
    void DrawLabel(QPainter& painter, const QRect& rect);

    std::function<void(TVXLabel* sender, uint32_t width)> OnAutoWidth;
    bool Simple = false;
    bool AutoWidth = false;
    uint16_t RefDoubleDecPlaces = 2;
    // The label's own flag: text drawn without its background (hides the control base's).
    bool Transparent = false;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void InheritedKeyPress(QKeyEvent* e) override { QLabel::keyPressEvent(e); }

private:
    bool enabled_ = true;
};
