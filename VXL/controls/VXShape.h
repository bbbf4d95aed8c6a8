#pragma once
// TVXShape: a shape painted with a pen and a brush that may be taken from one of ten program-wide
// style groups, so that every shape of a group changes its look together (the separator lines of
// the report pages). Groups 0 to 9; -1 for none; a larger number counts as 9.

#include "VXWinControl.h"

#include <array>
#include <cstdint>
#include <vector>

enum TShapeType : uint8_t { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TBrushStyle : uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

class TVXShape : public QWidget, public TVXComponent {
public:
    static constexpr int32_t GroupCount = 10;

    explicit TVXShape(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXShape() override;

    // A shape of a group takes the group's pen and brush in place of its own.
    void Loaded() override;

    void SetShapeGroup(int32_t value);
    int32_t Group() const { return group_; }

    void SetShape(TShapeType value);
    TShapeType Shape() const { return shape_; }
    void SetPenColor(uint32_t color);
    uint32_t PenColor() const { return penColor_; }
    void SetPenStyle(TPenStyle value);
    TPenStyle PenStyle() const { return penStyle_; }
    void SetPenWidth(int32_t value);
    int32_t PenWidth() const { return penWidth_; }
    void SetBrushColor(uint32_t color);
    uint32_t BrushColor() const { return brushColor_; }
    void SetBrushStyle(TBrushStyle value);
    TBrushStyle BrushStyle() const { return brushStyle_; }

    // Each puts the value into the group's entry and gives it to every shape of the group; a
    // negative group does nothing.
    static void ChangeBrushColor(int32_t group, uint32_t color);
    static void ChangeBrushStyle(int32_t group, TBrushStyle style);
    static void ChangePenColor(int32_t group, uint32_t color);
    static void ChangePenStyle(int32_t group, TPenStyle style);

    // The group tables (all entries start black and solid) and every shape that exists, in the
    // order they were made.
    static std::array<uint32_t, GroupCount>& PenColorGroups();
    static std::array<TPenStyle, GroupCount>& PenStyleGroups();
    static std::array<uint32_t, GroupCount>& BrushColorGroups();
    static std::array<TBrushStyle, GroupCount>& BrushStyleGroups();
    static const std::vector<TVXShape*>& ShapeList();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    static std::vector<TVXShape*>& Shapes();
    void ApplyGroup();

    int32_t group_ = -1;
    TShapeType shape_ = stRectangle;
    uint32_t penColor_ = 0x000000;
    TPenStyle penStyle_ = psSolid;
    int32_t penWidth_ = 1;
    uint32_t brushColor_ = 0xFFFFFF;
    TBrushStyle brushStyle_ = bsSolid;
};
