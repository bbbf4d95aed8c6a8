/*
 * Draws one geometric figure and lets shapes of the same group change their look together. The
 * constructor and destructor keep a program-wide list of living shapes, and four tables hold the
 * pen and brush values per group. A Change function stores the value in its table and then walks
 * the list, so present members are repainted through their setters and shapes that join later pick
 * the value up in ApplyGroup. Nothing is locked, so the calls belong on the GUI thread.
 */
#include "VXShape.h"

#include <QPainter>

#include <algorithm>

namespace {

// Limits the upper end alone: 12 becomes 9, while -1 passes through as the mark for no group.
// Callers therefore test for a negative number before they index a table.
int32_t ClampGroup(int32_t group) {
    return std::min(group, TVXShape::GroupCount - 1);
}

// psInsideFrame has no case of its own and is drawn solid; paintEvent insets the outline for all
// styles anyway.
Qt::PenStyle QtPenStyle(TPenStyle style) {
    switch (style) {
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

Qt::BrushStyle QtBrushStyle(TBrushStyle style) {
    switch (style) {
    case bsClear:
        return Qt::NoBrush;
    case bsHorizontal:
        return Qt::HorPattern;
    case bsVertical:
        return Qt::VerPattern;
    case bsFDiagonal:
        return Qt::FDiagPattern;
    case bsBDiagonal:
        return Qt::BDiagPattern;
    case bsCross:
        return Qt::CrossPattern;
    case bsDiagCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::SolidPattern;
    }
}

} // namespace

std::vector<TVXShape*>& TVXShape::Shapes() {
    static std::vector<TVXShape*> shapes;
    return shapes;
}

const std::vector<TVXShape*>& TVXShape::ShapeList() {
    return Shapes();
}

std::array<uint32_t, TVXShape::GroupCount>& TVXShape::PenColorGroups() {
    static std::array<uint32_t, GroupCount> table{};
    return table;
}

// Zero initialisation makes the first enumerator the starting style, so psSolid and bsSolid must
// stay first in their enums.
std::array<TPenStyle, TVXShape::GroupCount>& TVXShape::PenStyleGroups() {
    static std::array<TPenStyle, GroupCount> table{};
    return table;
}

std::array<uint32_t, TVXShape::GroupCount>& TVXShape::BrushColorGroups() {
    static std::array<uint32_t, GroupCount> table{};
    return table;
}

std::array<TBrushStyle, TVXShape::GroupCount>& TVXShape::BrushStyleGroups() {
    static std::array<TBrushStyle, GroupCount> table{};
    return table;
}

TVXShape::TVXShape(QWidget* parent, TVXComponent* owner) : QWidget(parent), TVXComponent(this, owner) {
    setFocusPolicy(Qt::NoFocus);
    resize(65, 65);
    Shapes().push_back(this);
}

// The Change functions call through the pointers in the list, so a shape has to leave it before
// its memory goes.
TVXShape::~TVXShape() {
    auto& shapes = Shapes();
    if (auto it = std::find(shapes.begin(), shapes.end(), this); it != shapes.end()) shapes.erase(it);
}

// Needs group_ between 0 and 9, because a negative number would turn into a huge index. The pen
// width is not part of a group and stays as it is.
void TVXShape::ApplyGroup() {
    const auto g = static_cast<size_t>(group_);
    penColor_ = PenColorGroups()[g];
    penStyle_ = PenStyleGroups()[g];
    brushColor_ = BrushColorGroups()[g];
    brushStyle_ = BrushStyleGroups()[g];
    update();
}

void TVXShape::Loaded() {
    if (group_ >= 0) ApplyGroup();
}

// Leaving a group with -1 keeps the look last taken from it, since nothing is reset here.
void TVXShape::SetShapeGroup(int32_t value) {
    group_ = ClampGroup(value);
    if (group_ >= 0) ApplyGroup();
}

void TVXShape::SetShape(TShapeType value) {
    shape_ = value;
    update();
}

void TVXShape::SetPenColor(uint32_t color) {
    penColor_ = color;
    update();
}

void TVXShape::SetPenStyle(TPenStyle value) {
    penStyle_ = value;
    update();
}

void TVXShape::SetPenWidth(int32_t value) {
    penWidth_ = std::max(value, 0);
    update();
}

void TVXShape::SetBrushColor(uint32_t color) {
    brushColor_ = color;
    update();
}

void TVXShape::SetBrushStyle(TBrushStyle value) {
    brushStyle_ = value;
    update();
}

// The test for a negative group also protects ungrouped shapes, whose -1 would otherwise match in
// the loop.
void TVXShape::ChangeBrushColor(int32_t group, uint32_t color) {
    if (group < 0) return;
    group = ClampGroup(group);
    BrushColorGroups()[static_cast<size_t>(group)] = color;
    for (TVXShape* s : Shapes())
        if (s->group_ == group) s->SetBrushColor(color);
}

void TVXShape::ChangeBrushStyle(int32_t group, TBrushStyle style) {
    if (group < 0) return;
    group = ClampGroup(group);
    BrushStyleGroups()[static_cast<size_t>(group)] = style;
    for (TVXShape* s : Shapes())
        if (s->group_ == group) s->SetBrushStyle(style);
}

void TVXShape::ChangePenColor(int32_t group, uint32_t color) {
    if (group < 0) return;
    group = ClampGroup(group);
    PenColorGroups()[static_cast<size_t>(group)] = color;
    for (TVXShape* s : Shapes())
        if (s->group_ == group) s->SetPenColor(color);
}

void TVXShape::ChangePenStyle(int32_t group, TPenStyle style) {
    if (group < 0) return;
    group = ClampGroup(group);
    PenStyleGroups()[static_cast<size_t>(group)] = style;
    for (TVXShape* s : Shapes())
        if (s->group_ == group) s->SetPenStyle(style);
}

void TVXShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Relies on the enum order: the two square-cornered kinds come before stRoundRect and keep
    // crisp edges.
    painter.setRenderHint(QPainter::Antialiasing, shape_ >= stRoundRect);
    const bool outline = penStyle_ != psClear;
    // A clear pen takes no room, so the fill reaches the bounds; a stored width of 0 is painted as
    // 1.
    const double pw = outline ? std::max(penWidth_, 1) : 0;
    QPen pen(VXColor(penColor_), pw, QtPenStyle(penStyle_));
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(QBrush(VXColor(brushColor_), QtBrushStyle(brushStyle_)));
    // The outline's middle runs half a pen inside the bounds, so the whole pen lies within them.
    QRectF r(pw / 2, pw / 2, width() - pw, height() - pw);
    // Takes the largest centred square. A 65 by 41 widget with a 1-pixel pen has r of 64 by 40 at
    // 0.5, so s is 40 and the left edge lies at 32.5 - 20 = 12.5.
    if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
        const double s = std::min(r.width(), r.height());
        r = QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
    }
    const double corner = std::min(r.width(), r.height()) / 8;
    switch (shape_) {
    case stRoundRect:
    case stRoundSquare:
        painter.drawRoundedRect(r, corner, corner);
        break;
    case stEllipse:
    case stCircle:
        painter.drawEllipse(r);
        break;
    default:
        painter.drawRect(r);
        break;
    }
}
