#pragma once
// TWPRuler: the centimetre ruler beside a rich-text editor. The horizontal one shows the page's
// left and right margins, the tab stops and the indent of the paragraph at the caret; the vertical
// one shows the top and bottom margins, which can be dragged.

#include <QPointer>
#include <QWidget>

#include <cstdint>

class TVXRichText;

class TWPRuler : public QWidget {
public:
    TWPRuler(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The editor whose page the ruler shows; null shows a bare scale.
    void Attach(TVXRichText* editor);
    TVXRichText* Editor() const { return editor_; }
    Qt::Orientation Orientation() const { return orientation_; }
    // The margins of the vertical ruler follow the mouse.
    bool MarginsDraggable = false;

    // Where the paper's edge and the margins are, in the ruler's pixels (along its length).
    double PaperStart() const;
    double PixelsPerTwip() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    enum TDrag : uint8_t { dragNone, dragStart, dragEnd };
    int32_t Length() const; // the paper's length along the ruler, twips
    void MarginsOf(int32_t& start, int32_t& end) const;
    TDrag HitMargin(double at) const;

    Qt::Orientation orientation_;
    QPointer<TVXRichText> editor_;
    QMetaObject::Connection scroll_, caret_;
    TDrag drag_ = dragNone;
};
