#pragma once
// TVXImageScrollBox: the scrolling picture view of the photo editor. It shows its picture at a zoom
// and, above it, image marks that the valuer moves and resizes before they are burnt into the
// picture. The mouse either drags the picture, draws a selection (a rubber band that stays, or a
// quick selection reported when the button is released) or edits the marks.
//
// Coordinates: the events report view coordinates, the pixels of the zoomed picture with (0, 0)
// at its top left whatever the scroll position; a picture coordinate is a view coordinate * 100 /
// zoom. Marks keep their rectangles in picture coordinates.

#include "VXWinControl.h"

#include <QImage>
#include <QRect>
#include <QScrollArea>

#include <functional>
#include <memory>
#include <vector>

class QRubberBand;
class TVXImageViewport;

enum TVXMouseMode : uint8_t { mmNone, mmDrag, mmQuickSelect, mmRubberband, mmAnnotation };
// Own size: 100 %; fit to page: shrunk to the visible area when larger, never enlarged; full page:
// scaled up or down to fill the visible area, the aspect kept.
enum TVXZoomMode : uint8_t { zmOwnSize, zmFitToPage, zmFullPage };

struct TVXImageMark {
    QRect Rect; // picture coordinates
    bool EditMode = false;
    bool Transparent = false;
    QImage Picture; // empty: a frame only
    // The colour left out of a transparent mark: the colour of its picture's top left pixel.
    QRgb TransparentColour() const;
};

// The marks above the picture; the selected one is the one last clicked in annotation mode.
class TVXAnnotationEditor {
public:
    TVXImageMark* AddImageMark();
    int IndexOf(const TVXImageMark* mark) const;
    void Delete(int index);
    int Count() const { return static_cast<int>(marks_.size()); }
    TVXImageMark* Mark(int index) const;
    TVXImageMark* SelectedMark() const { return selected_; }
    void Select(TVXImageMark* mark) { selected_ = mark; }
    void Clear();

private:
    std::vector<std::unique_ptr<TVXImageMark>> marks_;
    TVXImageMark* selected_ = nullptr;
};

class TVXImageScrollBox : public QScrollArea, public TVXComponent {
public:
    using TRectEvent =
        std::function<void(TVXImageScrollBox* sender, int left, int top, int right, int bottom)>;

    explicit TVXImageScrollBox(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXImageScrollBox() override;

    // Reads picture number index of the file (1 is the first; TIFF and DCX files hold several);
    // raises EVXException with the Czech text of the failure, the picture unchanged.
    void LoadFromFile(const QString& path, int index = 1);
    // Writes in the format of the extension, beside the file first and then over it; raises
    // EVXException, the old file untouched.
    void SaveToFile(const QString& path) const;

    const QImage& Picture() const { return picture_; }
    // A copy of the image; the marks not burnt in are removed.
    void SetPicture(const QImage& image);
    // The picture itself, for operations that paint on it; Redraw shows the result.
    QImage& Bitmap() { return picture_; }
    // Resizes and repaints, then OnRedraw.
    void Redraw();

    void SetMouseMode(TVXMouseMode mode);
    TVXMouseMode MouseMode() const { return mouseMode_; }
    void SetZoomMode(TVXZoomMode mode);
    // Percent; values below 0.01 are taken as 0.01.
    void SetZoom(double percent);
    double Zoom() const { return zoom_; }

    // The rubber band's selection in picture coordinates; empty when there is none.
    QRect Selection() const { return selection_; }
    // Scales the image into the selection; raises EVXException when there is no selection.
    void CopyIntoSelection(const QImage& image);
    // Paints every mark into the picture at its rectangle and removes the marks.
    void BurnMarks();
    TVXAnnotationEditor& Annotations() { return annotations_; }

    int ScrollX() const;
    int ScrollY() const;
    void SetScrollX(int value);
    void SetScrollY(int value);
    // A number of the cursor list (VXCursors.h).
    void SetCursorNumber(int number);
    int CursorNumber() const { return cursorNumber_; }

    std::function<void(TVXImageScrollBox* sender, const QImage& picture)> OnRedraw;
    TRectEvent OnRubberbandChange;
    TRectEvent OnQuickSelect;
    std::function<void(TVXImageScrollBox* sender, int x, int y)> OnImageMouseUp;

    TVXImageViewport* Viewport() const { return view_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class TVXImageViewport;
    double Factor() const { return zoom_ / 100.0; }
    QSize ZoomedSize() const;
    void ApplyZoomMode();

    TVXImageViewport* view_;
    QImage picture_;
    TVXMouseMode mouseMode_ = mmNone;
    TVXZoomMode zoomMode_ = zmOwnSize;
    bool zoomModeActive_ = false;
    double zoom_ = 100;
    QRect selection_;
    TVXAnnotationEditor annotations_;
    int cursorNumber_ = 0;
};

// The zoomed picture and its marks; the widget inside the scroll area.
class TVXImageViewport : public QWidget {
public:
    explicit TVXImageViewport(TVXImageScrollBox* box);
    // The handles of the selected mark in edit mode, in view coordinates (corners, clockwise from
    // the top left).
    std::vector<QRect> Handles() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QRect ToView(const QRect& picture) const;
    TVXImageMark* MarkAt(QPoint view) const;

    TVXImageScrollBox* box_;
    QRubberBand* band_;
    QPoint pressAt_;
    QPoint lastAt_;
    bool pressed_ = false;
    bool moved_ = false;
    int handle_ = -1; // the handle being dragged, -1 for moving the whole mark
    TVXImageMark* dragged_ = nullptr;
    QRect draggedStart_;
};
