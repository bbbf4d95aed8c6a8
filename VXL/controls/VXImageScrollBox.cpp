/*
 * Shows a picture at a zoom inside a scroll area and lets the mouse scroll it, select a part of it
 * or edit marks lying above it. The scroll box holds the state: picture, zoom, mouse mode,
 * selection and marks. Its inner viewport widget paints that state and changes it from mouse
 * events, turning view pixels into picture pixels by dividing by the zoom factor. A change of
 * picture or zoom goes through Redraw, which resizes the inner widget before repainting it. Marks
 * stay separate from the pixels until BurnMarks paints them in.
 */
#include "VXImageScrollBox.h"

#include "Imaging.h"
#include "VXCursors.h"
#include "VXException.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QSaveFile>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Pixel operations and painting work on 32-bit pictures; indexed and grey ones are widened.
QImage Paintable(const QImage& image) {
    // A null image passes through unchanged, so an empty picture stays recognisable by isNull.
    if (image.isNull()) return image;
    const QImage::Format f = image.format();
    if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32) return image;
    // The alpha channel decides the target: an 8-bit grey picture becomes RGB32, a premultiplied
    // one with alpha becomes ARGB32.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// Returns the mark's picture with its key colour made see-through. The work is done on a converted
// copy, so the mark keeps its original pixels and can be keyed again at the next paint.
QImage Keyed(const TVXImageMark& mark) {
    if (!mark.Transparent || mark.Picture.isNull()) return mark.Picture;
    QImage keyed = mark.Picture.convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked off here and in the comparison below, so pixels match by red, green and blue
    // alone. With a white top left pixel the key is 0xFFFFFF, and each white pixel becomes 0,
    // which is fully transparent in ARGB32.
    const QRgb key = mark.TransparentColour() & 0xFFFFFF;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
    }
    return keyed;
}

// Draws one mark for both the screen and BurnMarks; the caller chooses the coordinates by the
// target it passes. The frame of a mark without a picture uses the painter's current pen, so the
// pen must be set before the call.
void PaintMark(QPainter& painter, const TVXImageMark& mark, const QRect& target) {
    if (mark.Picture.isNull())
        painter.drawRect(target.adjusted(0, 0, -1, -1));
    else
        painter.drawImage(target, Keyed(mark));
}

// Side of a square handle in view pixels. It doesn't grow with the zoom, and being odd it has a
// middle pixel that can sit exactly on a corner.
constexpr int kHandle = 7;

} // namespace

QRgb TVXImageMark::TransparentColour() const {
    return Picture.isNull() ? 0 : Picture.pixel(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Marks

TVXImageMark* TVXAnnotationEditor::AddImageMark() {
    // Each mark is allocated on its own, so the returned pointer stays valid while the vector
    // grows. The editor keeps ownership, and the pointer ends with Delete or Clear.
    marks_.push_back(std::make_unique<TVXImageMark>());
    return marks_.back().get();
}

int TVXAnnotationEditor::IndexOf(const TVXImageMark* mark) const {
    for (size_t i = 0; i < marks_.size(); ++i)
        if (marks_[i].get() == mark) return static_cast<int>(i);
    return -1;
}

void TVXAnnotationEditor::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    // The selection is a plain pointer into the list, so it must be dropped before the erase
    // destroys the mark. Marks after the deleted one move down by one index.
    if (selected_ == marks_[index].get()) selected_ = nullptr;
    marks_.erase(marks_.begin() + index);
}

TVXImageMark* TVXAnnotationEditor::Mark(int index) const {
    return index >= 0 && index < Count() ? marks_[index].get() : nullptr;
}

void TVXAnnotationEditor::Clear() {
    marks_.clear();
    selected_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The view

TVXImageScrollBox::TVXImageScrollBox(QWidget* parent, TVXComponent* owner)
    : QScrollArea(parent), TVXComponent(this, owner), view_(new TVXImageViewport(this)) {
    setWidget(view_);
    // The scroll area must not size the inner widget itself: its size follows the zoomed picture
    // and is set in Redraw and resizeEvent.
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Dark);
}

TVXImageScrollBox::~TVXImageScrollBox() = default;

void TVXImageScrollBox::LoadFromFile(const QString& path, int index) {
    if (index < 1)
        throw EVXException(VXFromQString(QString::fromUtf8("Soubor nemá obrázek číslo %1.").arg(index)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EVXException("Soubor nelze otevřít: "_vx + VXFromQString(path));
    const QByteArray bytes = file.readAll();
    // TGA carries no mark of its own; a file that no content names is read by its extension.
    imaging::Format format = imaging::FormatFromContent(bytes);
    // Content goes first, so a PNG named .jpg is still decoded as PNG if its content is
    // recognised.
    if (format == imaging::Format::Unknown) format = imaging::FormatFromExtension(path);
    imaging::Picture picture;
    QString error;
    // Decode counts pictures from 0, the caller from 1. The member picture is replaced only after
    // this succeeds, which is what keeps the old one on failure.
    if (!imaging::Decode(bytes, format, picture, error, index - 1)) throw EVXException(VXFromQString(error));
    SetPicture(picture.image);
}

void TVXImageScrollBox::SaveToFile(const QString& path) const {
    const imaging::Format format = imaging::FormatFromExtension(path);
    QByteArray bytes;
    QString error;
    // Encoding is finished in memory before the target is opened, so an unknown format or an
    // encoding error never reaches the disk.
    if (format == imaging::Format::Unknown)
        error = QString::fromUtf8("Do souboru %1 nelze obrázek zapsat: neznámý formát.").arg(path);
    else
        imaging::Encode(picture_, format, bytes, error);
    if (!error.isEmpty()) throw EVXException(VXFromQString(error));
    QSaveFile file(path);
    // The target is replaced only by commit. If the open or the write fails, the condition stops
    // before it and QSaveFile discards its temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EVXException("Soubor nelze vytvořit: "_vx + VXFromQString(path));
}

void TVXImageScrollBox::SetPicture(const QImage& image) {
    annotations_.Clear();
    picture_ = Paintable(image);
    Redraw();
}

QSize TVXImageScrollBox::ZoomedSize() const {
    if (picture_.isNull()) return {0, 0};
    // The lower limit of 1 keeps a tiny picture visible: 3 pixels at 10 % give 0.3, which rounds
    // to 0 and is raised to 1.
    return {std::max(1, static_cast<int>(std::lround(picture_.width() * Factor()))),
            std::max(1, static_cast<int>(std::lround(picture_.height() * Factor())))};
}

void TVXImageScrollBox::Redraw() {
    // The inner widget is at least as large as the visible area, so its dark background also
    // covers the space beside a small picture. Mouse positions can therefore lie outside the
    // picture.
    view_->resize(ZoomedSize().expandedTo(viewport()->size()));
    view_->update();
    if (OnRedraw) OnRedraw(this, picture_);
}

void TVXImageScrollBox::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    view_->resize(ZoomedSize().expandedTo(viewport()->size()));
}

// Switching the mode drops the selection and hides the band, even when the same mode is set again.
// The open hand stands in only for the default cursor; a cursor number set by the program wins
// over it.
void TVXImageScrollBox::SetMouseMode(TVXMouseMode mode) {
    mouseMode_ = mode;
    selection_ = QRect();
    view_->update();
    view_->setCursor(mode == mmDrag && cursorNumber_ == crDefault ? QCursor(Qt::OpenHandCursor)
                                                                  : VXCursor(cursorNumber_));
    if (auto* band = view_->findChild<QRubberBand*>()) band->hide();
}

void TVXImageScrollBox::SetZoomMode(TVXZoomMode mode) {
    zoomMode_ = mode;
    ApplyZoomMode();
}

void TVXImageScrollBox::ApplyZoomMode() {
    // A null picture has zero width and height, so it must leave here before the divisions below.
    if (picture_.isNull() || zoomMode_ == zmOwnSize) {
        SetZoom(100);
        return;
    }
    // This is the area as it would be without scroll bars, so the result doesn't depend on whether
    // bars are showing now.
    const QSize area = maximumViewportSize();
    // The smaller ratio lets both sides fit. An area of 800 x 600 and a picture of 1600 x 900 give
    // 0.5 and 0.667, so 50 %. A picture of 400 x 300 gives 200 %, which full page uses and fit to
    // page cuts to 100 %.
    const double fit =
        100.0 * std::min(double(area.width()) / picture_.width(), double(area.height()) / picture_.height());
    SetZoom(zoomMode_ == zmFullPage ? fit : std::min(100.0, fit));
}

void TVXImageScrollBox::SetZoom(double percent) {
    // Mouse handling divides by the zoom factor, so it must stay finite and above zero. Infinity
    // and NaN fall back to 100.
    zoom_ = std::isfinite(percent) ? std::max(0.01, percent) : 100.0;
    Redraw();
}

void TVXImageScrollBox::CopyIntoSelection(const QImage& image) {
    // A band may be drawn past the picture's edge, so only the part over the picture counts. The
    // whole image is scaled into that clipped part, without keeping its aspect.
    const QRect target = selection_.intersected(picture_.rect());
    if (target.isEmpty())
        throw EVXException(VXFromQString(QString::fromUtf8("Na obrázku není vybrána žádná oblast.")));
    QPainter painter(&picture_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
}

void TVXImageScrollBox::BurnMarks() {
    if (!picture_.isNull()) {
        // This painter works in picture pixels, so mark rectangles are used as they are, without
        // ToView. Its scope ends before the marks are cleared and the view is repainted.
        QPainter painter(&picture_);
        painter.setPen(Qt::black);
        for (int i = 0; i < annotations_.Count(); ++i)
            PaintMark(painter, *annotations_.Mark(i), annotations_.Mark(i)->Rect);
    }
    annotations_.Clear();
    view_->update();
}

int TVXImageScrollBox::ScrollX() const {
    return horizontalScrollBar()->value();
}
int TVXImageScrollBox::ScrollY() const {
    return verticalScrollBar()->value();
}
void TVXImageScrollBox::SetScrollX(int value) {
    horizontalScrollBar()->setValue(value);
}
void TVXImageScrollBox::SetScrollY(int value) {
    verticalScrollBar()->setValue(value);
}

void TVXImageScrollBox::SetCursorNumber(int number) {
    cursorNumber_ = number;
    view_->setCursor(VXCursor(number));
}

// ---------------------------------------------------------------------------------------------
// Viewport

TVXImageViewport::TVXImageViewport(TVXImageScrollBox* box)
    : QWidget(box), box_(box), band_(new QRubberBand(QRubberBand::Rectangle, this)) {
    setObjectName("ImageViewport");
    // Without tracking, move events arrive only while a button is held.
    setMouseTracking(false);
}

QRect TVXImageViewport::ToView(const QRect& r) const {
    const double f = box_->Factor();
    const int l = static_cast<int>(std::lround(r.left() * f)), t = static_cast<int>(std::lround(r.top() * f));
    const int w = static_cast<int>(std::lround(r.width() * f)),
              h = static_cast<int>(std::lround(r.height() * f));
    // Width and height are rounded on their own and kept at 1 or more. At 50 %, a mark at left 10
    // with width 5 is shown at 5 with width 3, since 2.5 rounds up.
    return {l, t, std::max(1, w), std::max(1, h)};
}

std::vector<QRect> TVXImageViewport::Handles() const {
    const TVXImageMark* mark = box_->annotations_.SelectedMark();
    if (!mark || !mark->EditMode) return {};
    const QRect r = ToView(mark->Rect);
    const int h = kHandle / 2;
    // The order is a contract with mouseMoveEvent, whose switch picks the corner by this index.
    // Each square is centred on its corner pixel: with kHandle 7 it reaches 3 pixels to either
    // side.
    return {QRect(r.left() - h, r.top() - h, kHandle, kHandle),
            QRect(r.right() - h, r.top() - h, kHandle, kHandle),
            QRect(r.right() - h, r.bottom() - h, kHandle, kHandle),
            QRect(r.left() - h, r.bottom() - h, kHandle, kHandle)};
}

TVXImageMark* TVXImageViewport::MarkAt(QPoint view) const {
    TVXAnnotationEditor& marks = box_->annotations_;
    // Marks are painted in list order, so the search runs backwards to find the topmost one. Marks
    // outside edit mode are passed over and can't be clicked.
    for (int i = marks.Count() - 1; i >= 0; --i)
        if (marks.Mark(i)->EditMode && ToView(marks.Mark(i)->Rect).contains(view)) return marks.Mark(i);
    return nullptr;
}

void TVXImageViewport::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().dark());
    const QImage& picture = box_->picture_;
    if (picture.isNull()) return;
    // Smoothing is used only when shrinking; at 100 % and above the picture's pixels keep hard
    // edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, box_->zoom_ < 100);
    painter.drawImage(QRect(QPoint(0, 0), box_->ZoomedSize()), picture);
    TVXAnnotationEditor& marks = box_->annotations_;
    painter.setPen(Qt::black);
    for (int i = 0; i < marks.Count(); ++i)
        PaintMark(painter, *marks.Mark(i), ToView(marks.Mark(i)->Rect));
    if (const TVXImageMark* selected = marks.SelectedMark(); selected && selected->EditMode) {
        painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
        // height, hence the -1.
        painter.drawRect(ToView(selected->Rect).adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        for (const QRect& h : Handles())
            painter.fillRect(h, Qt::white), painter.drawRect(h.adjusted(0, 0, -1, -1));
    }
}

void TVXImageViewport::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    pressed_ = true;
    moved_ = false;
    pressAt_ = lastAt_ = e->position().toPoint();
    dragged_ = nullptr;
    handle_ = -1;
    switch (box_->mouseMode_) {
    case mmAnnotation: {
        // Handles are tested before marks because they stick out past the mark's edge and may lie
        // over another mark. Where handles of a small mark overlap, the later one in the list
        // wins.
        const std::vector<QRect> handles = Handles();
        for (size_t i = 0; i < handles.size(); ++i)
            if (handles[i].contains(pressAt_)) {
                dragged_ = box_->annotations_.SelectedMark();
                handle_ = static_cast<int>(i);
            }
        if (!dragged_) dragged_ = MarkAt(pressAt_);
        // A click that hits no mark passes null here and so clears the selection.
        box_->annotations_.Select(dragged_);
        if (dragged_) draggedStart_ = dragged_->Rect;
        update();
        break;
    }
    case mmRubberband:
    case mmQuickSelect:
        box_->selection_ = QRect();
        band_->setGeometry(QRect(pressAt_, QSize()));
        band_->show();
        break;
    case mmDrag:
        setCursor(Qt::ClosedHandCursor);
        break;
    case mmNone:
        break;
    }
}

void TVXImageViewport::mouseMoveEvent(QMouseEvent* e) {
    if (!pressed_) return;
    const QPoint at = e->position().toPoint();
    // Once set, this stays set until the next press, so a mark dragged away and back still counts
    // as moved.
    moved_ = moved_ || at != pressAt_;
    switch (box_->mouseMode_) {
    case mmAnnotation:
        if (dragged_) {
            const double f = box_->Factor();
            const int dx = static_cast<int>(std::lround((at.x() - pressAt_.x()) / f));
            const int dy = static_cast<int>(std::lround((at.y() - pressAt_.y()) / f));
            // Each move starts again from the rectangle at the press and the whole distance since
            // then, so rounding errors don't add up. At 50 %, 7 view pixels give a shift of 14
            // picture pixels.
            QRect r = draggedStart_;
            switch (handle_) {
            case 0:
                r.setTopLeft(r.topLeft() + QPoint(dx, dy));
                break;
            case 1:
                r.setTopRight(r.topRight() + QPoint(dx, dy));
                break;
            case 2:
                r.setBottomRight(r.bottomRight() + QPoint(dx, dy));
                break;
            case 3:
                r.setBottomLeft(r.bottomLeft() + QPoint(dx, dy));
                break;
            default:
                r.translate(dx, dy);
                break;
            }
            // Dragging a corner past the opposite one turns the rectangle inside out; normalizing
            // swaps the sides back, and the lines below keep it at least one pixel large.
            dragged_->Rect = r.normalized();
            if (dragged_->Rect.width() < 1) dragged_->Rect.setWidth(1);
            if (dragged_->Rect.height() < 1) dragged_->Rect.setHeight(1);
            update();
        }
        break;
    case mmRubberband:
    case mmQuickSelect: {
        const QRect r = QRect(pressAt_, at).normalized();
        band_->setGeometry(r);
        if (box_->mouseMode_ == mmRubberband) {
            const double f = box_->Factor();
            auto p = [f](int v) { return static_cast<int>(std::floor(v / f + 0.5)); };
            const int l = std::min(pressAt_.x(), at.x()), t = std::min(pressAt_.y(), at.y());
            const int rr = std::max(pressAt_.x(), at.x()), b = std::max(pressAt_.y(), at.y());
            // The far edge is exclusive before the -1. At 200 %, a drag from 10 to 30 gives 5 and
            // 15, so columns 5 to 14 are selected, 10 in all. A drag without extent gives an empty
            // selection.
            box_->selection_ = QRect(QPoint(p(l), p(t)), QPoint(p(rr) - 1, p(b) - 1));
            // The handler gets the unscaled view positions, while the stored selection is in
            // picture pixels.
            if (box_->OnRubberbandChange) box_->OnRubberbandChange(box_, l, t, rr, b);
        }
        break;
    }
    case mmDrag: {
        const QPoint delta = at - lastAt_;
        box_->SetScrollX(box_->ScrollX() - delta.x());
        box_->SetScrollY(box_->ScrollY() - delta.y());
        break;
    }
    case mmNone:
        break;
    }
    lastAt_ = at;
}

void TVXImageViewport::mouseReleaseEvent(QMouseEvent* e) {
    // A release without a press recorded by this widget is ignored.
    if (e->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    const QPoint at = e->position().toPoint();
    if (box_->mouseMode_ == mmQuickSelect) {
        band_->hide();
        const QRect r = QRect(pressAt_, at).normalized();
        if (box_->OnQuickSelect)
            box_->OnQuickSelect(box_, r.left(), r.top(), r.left() + r.width() - 1, r.top() + r.height() - 1);
    }
    if (box_->mouseMode_ == mmDrag)
        setCursor(box_->cursorNumber_ == crDefault ? QCursor(Qt::OpenHandCursor)
                                                   : VXCursor(box_->cursorNumber_));
    const bool markMoved = dragged_ && moved_;
    // The pointer is dropped before the handler runs, so the handler may delete or burn marks. The
    // event is held back after a mark was really moved, and for releases outside the zoomed
    // picture; a plain click on a mark still reports.
    dragged_ = nullptr;
    if (!markMoved && QRect(QPoint(0, 0), box_->ZoomedSize()).contains(at) && box_->OnImageMouseUp)
        box_->OnImageMouseUp(box_, at.x(), at.y());
}
