#pragma once
// TFFotoEditorFrame: the photo editor that both photo editor windows embed. The picture view on the
// left, two pages of tools on the right: "Základní úpravy" (size, zoom, crop, rotation, gamma,
// brightness, contrast, greys, frame, paste, undo, Ok and Cancel for the window) and "Značky a
// zvýrazňovače" (arrow marks, highlighters, area fill, undo and redo).
//
// Every operation that changes pixels first saves the picture on the undo stack (ten states at
// most) and then writes its result into the view's picture. A series of moves of one slider is one
// undo step: each move re-applies the adjustment to the picture saved at the start of the series.
// Errors of an operation are shown as Czech messages; the state saved before it stays.

#include "VXFrame.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QProgressBar;
class QToolButton;
class TVXButton;
class TVXDoubleEdit;
class TVXImageScrollBox;
class TVXIntEdit;
class TVXLabel;
class TVXPageControl;
class TVXTrackBar;
class TVXUpDown;

// The cursors of the tools in the application's cursor list.
constexpr int crFotoFill = 20;        // "KYBLIK", the bucket
constexpr int crFotoHighlighter = 21; // "KRIZEK", the cross

// Colours as the tool buttons keep them: 0x00BBGGRR; all bits set is the invalid colour of a pixel
// outside the picture.
constexpr uint32_t kInvalidColour = 0xFFFFFFFFu;
uint32_t ToColorRef(QRgb rgb);
QRgb FromColorRef(uint32_t colour);

class TFFotoEditorFrame : public TVXFrame {
public:
    enum class TOperation : uint8_t {
        None,
        Rotation,
        Crop,
        Brightness,
        Contrast,
        Gamma,
        Grey,
        Resize,
        Paste,
        MarkAdded,
        MarksBurnt,
        HighlighterOrFrame,
        AreaFill
    };
    static constexpr int kUndoDepth = 10;

    // Raises EVXException when a cursor or a button picture cannot be loaded.
    explicit TFFotoEditorFrame(TVXComponent* owner, QWidget* parent = nullptr);
    ~TFFotoEditorFrame() override;

    // The handlers; each may raise EVXException (the controls' events show it).
    void GrayButtonClick();
    void CropButtonClick();
    void ZoomEditChangeData(int32_t value);
    void RotationLeftButtonClick();
    void RotationRightButtonClick();
    void RotationButtonClick();
    void GammaTrackBarChangeData(int32_t value);
    void BrightnessTrackBarChangeData(int32_t value);
    void ContrastTrackBarChangeData(int32_t value);
    void ResizeButtonClick();
    void ResizeButton2Click();
    void UndoButtonClick();
    void VXButton4Click();
    void VXPageControl1Change();
    void DelAddImageButtonClick();
    void SpeedButtonClick(QToolButton* sender);
    void VXButton1Click();
    void VXButton2Click();
    void HiLiteSpeedButtonClick(QToolButton* sender);
    void BoundaryFillSpeedButtonClick(QToolButton* sender);
    void OriginalSizeButtonClick();
    void PageSizeButtonClick();
    void FullSizeButtonClick();
    void VXImageScrollBox1Redraw(const QImage& picture);
    void VXImageScrollBox1RubberbandChange(int left, int top, int right, int bottom);
    void VXImageScrollBox1QuickSelect(int left, int top, int right, int bottom);
    void VXImageScrollBox1ImageMouseUp(int x, int y);

    // The stored copy, which becomes the undo marker.
    const QImage* PushUndoState(const QImage& picture);
    const QImage* UndoEdit();
    void RedoEdit();
    // v * 100 div the zoom percent truncated, the divisor at least 1.
    int ToPictureCoordinate(int v) const;
    // A scan-line fill of the area of the seed colour around (x, y); every pixel is filled once at
    // most, so it ends whatever the colours and the tolerance.
    static void BoundaryFill(QImage& canvas, int x, int y, uint32_t seed, uint32_t fill, int tolerance);
    static bool ColourMatches(uint32_t pixel, uint32_t reference, int tolerance);
    // Pixels of the rectangle (picture coordinates, both ends included) brighter than the colour by
    // the length of their colour vector take it; pixels outside the picture are skipped.
    static void Highlight(QImage& canvas, int left, int top, int right, int bottom, uint32_t colour);
    // The picture's pixel as 0x00BBGGRR, the invalid colour outside it.
    static uint32_t PixelColour(const QImage& canvas, int x, int y);

    // "Ok", "Zpět", "Zrušit" in one row at the bottom of the first page, as the modal editor has them.
    void MoveUndoIntoButtonRow();

    // The undo stack as tests and the windows see it.
    int UndoCount() const { return static_cast<int>(undo_.size()); }
    // The marker's position on the stack, -1 when it is not on it.
    int UndoMarkerIndex() const;
    const QImage& UndoState(int index) const { return *undo_[index]; }
    TOperation LastOperation() const { return lastOperation_; }
    uint32_t ToolColour() const { return toolColour_; }
    QRect SelectionRect() const { return selection_; }

    // The folder of the glyph and mark pictures ("Graphics/" below the program folder).
    static QString GraphicsDir();
    // The button colours in the order green, yellow, red, azure, black.
    static const uint32_t kToolColours[5];

    TVXImageScrollBox* VXImageScrollBox1 = nullptr;
    TVXPageControl* VXPageControl1 = nullptr;
    TVXLabel* ResolutionLabel = nullptr;
    TVXLabel* SelectLabel = nullptr;
    TVXIntEdit* ZoomEdit = nullptr;
    TVXUpDown* VXUpDown1 = nullptr;
    TVXButton* PageSizeButton = nullptr;
    TVXButton* OriginalSizeButton = nullptr;
    TVXButton* FullSizeButton = nullptr;
    TVXIntEdit* ResizeEdit = nullptr;
    TVXButton* ResizeButton = nullptr;
    TVXIntEdit* ResizeEditX = nullptr;
    TVXIntEdit* ResizeEditY = nullptr;
    TVXButton* ResizeButton2 = nullptr;
    TVXIntEdit* VXIntEdit1 = nullptr;
    TVXIntEdit* VXIntEdit2 = nullptr;
    TVXIntEdit* VXIntEdit3 = nullptr;
    TVXIntEdit* VXIntEdit4 = nullptr;
    TVXButton* CropButton = nullptr;
    TVXButton* RotationLeftButton = nullptr;
    TVXButton* RotationRightButton = nullptr;
    TVXDoubleEdit* RotationEdit = nullptr;
    TVXButton* RotationButton = nullptr;
    TVXTrackBar* GammaTrackBar = nullptr;
    TVXTrackBar* BrightnessTrackBar = nullptr;
    TVXTrackBar* ContrastTrackBar = nullptr;
    TVXButton* GrayButton = nullptr;
    TVXButton* VXButton1 = nullptr;
    TVXButton* VXButton2 = nullptr;
    TVXButton* VXButton3 = nullptr;
    TVXButton* VXButton4 = nullptr;
    TVXButton* UndoButton = nullptr;
    TVXButton* SaveButton = nullptr;
    TVXButton* CancelButton = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    std::vector<QToolButton*> MarkButtons;        // SpeedButton1 to SpeedButton20
    std::vector<QToolButton*> HighlighterButtons; // SpeedButton21, SpeedButton27 to SpeedButton30
    std::vector<QToolButton*> FillButtons;        // SpeedButton36 to SpeedButton40
    TVXButton* DelAddImageButton = nullptr;
    TVXTrackBar* FillSensitivityTrackBar = nullptr;

private:
    void BuildFirstPage(QWidget* page);
    void BuildSecondPage(QWidget* page);
    void LoadCursors();
    void LoadGlyphs();
    // Runs a handler from a control's event: an exception becomes its message box.
    void Guarded(const std::function<void()>& work);
    // The operation's steps: recorded, the picture saved, the transform from the saved copy into
    // the view.
    void Apply(TOperation operation, const std::function<bool(const QImage&, QImage&, QString&)>& transform);
    void SliderSeries(TOperation operation,
                      const std::function<bool(const QImage&, QImage&, QString&)>& transform);
    void Begin(TOperation operation);
    void ShowProgress(int percent);
    std::function<void(int)> Progress() {
        return [this](int p) { ShowProgress(p); };
    }
    void RedrawKeepingScroll();
    // Only the one pressed button of the ten tool buttons stays down.
    void ReleaseOtherTools(QToolButton* pressed);

    std::vector<std::unique_ptr<QImage>> undo_;
    std::unique_ptr<QImage> initialMarker_;
    const QImage* marker_ = nullptr;
    QImage source_;
    TOperation lastOperation_ = TOperation::None;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    QRect selection_;
    uint32_t toolColour_ = 0;
    bool syncingZoom_ = false;
    class QHBoxLayout* buttonRow_ = nullptr;
};
