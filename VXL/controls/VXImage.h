#pragma once
// TVXImage: one picture kept in a File item of the form's data object, with the commands that put a
// picture into the item and take it out (open, save, edit, scan, paste, frame, delete), as small
// buttons beside the picture and as the context menu. New pictures are shrunk to their printed size.
// The picture moves into and out of its item in memory: a stored name is never used as a path.

#include "VXScrollBox.h"

#include <QImage>

#include <functional>
#include <vector>

class QLabel;
class TVXButton;
class TVXFile;
class TVXImageList;
class TVXPopupMenu;

struct TPictureMatrix {
    int32_t ResolutionDPI = 300;
};

class TVXImage : public TVXPanel {
public:
    static constexpr int32_t KindTag = 0x3010200;

    explicit TVXImage(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXImage() override;

    void Loaded() override;
    // When bound: shows the picture of the item.
    void GetData() override;

    // Loads a picture file into the view and, when bound, into the item. Throws EVXException with a
    // Czech text when the file cannot be read as a picture.
    void LoadFromFile(const QString& path);
    // Shows the picture stored in the file; a null or empty file changes nothing, an unreadable
    // picture is not shown.
    void LoadFromFile(const TVXFile* file);
    void Clear();
    // The area the picture may take, in pixels.
    int32_t GetPictureWidth() const;
    int32_t GetPictureHeight() const;
    // Fits the picture view into an area of that size beside the buttons, keeping its proportions.
    void ResizeImage(int32_t width, int32_t height);

    void ImageAddClick(QObject* sender);
    void ImageSaveClick(QObject* sender);
    void ImageEditClick(QObject* sender);
    void ImageScanClick(QObject* sender);
    void ImagePasteClick(QObject* sender);
    void ImageBorderClick(QObject* sender);
    void ImageDelClick(QObject* sender);
    // A scanned page arrives: it becomes the shown JPEG picture.
    void OnAcquire(const QImage& page, uint16_t xResolution, uint16_t yResolution, uint32_t user);

    // The shown picture and the format it is written in (a value of imaging::Format).
    const QImage& Picture() const { return picture_; }
    uint8_t PictureFormat() const { return format_; }
    void SetPicture(const QImage& image, uint8_t format);
    bool IsBound() const;
    QLabel* View() const { return view_; }
    TVXPopupMenu* Menu() const { return menu_; }
    const std::vector<TVXButton*>& Buttons() const { return buttons_; }

    // The largest size of the printed picture at the resolution; both sides at least 1 pixel.
    static QSize PrintSize(int32_t widthCm, int32_t heightCm, int32_t dpi);
    // The size a picture is shrunk to for that print size (the picture's own when it fits).
    static QSize ShrinkSize(QSize picture, QSize print);
    // The program-wide command images, made by the first control.
    static TVXImageList* CommandImages();

    // The file dialogs and the choice among several scanners; tests replace them.
    using FileDialogFn =
        std::function<QString(QWidget* parent, bool save, const QString& filter, const QString& name)>;
    using ScannerChoiceFn = std::function<int(QWidget* parent, const QStringList& scanners)>;
    static FileDialogFn& FileDialog();
    static ScannerChoiceFn& ScannerChoice();

    // The item's name (the control's own, apart from the binding of the control base).
    QString Reference;
    int32_t ResolutionDPI = 0;
    int32_t PictureWidth = 0;
    int32_t PictureHeight = 0;
    std::function<void(QLabel* view, QString& fileName, TVXImage* sender)> OnConvert;
    std::function<void(QObject* sender, TPictureMatrix* matrix)> OnGetPictureMatrix;
    std::function<void(TVXImage*sender)> OnImageAdd, OnImageDel, OnImageEdit, OnImageScan, OnImageSave,
        OnImagePaste;
    std::function<void(TVXImage*sender)> OnClick, OnDblClick;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int32_t Margin() const { return BevelWidth + BorderWidth + 3; }
    TVXFile* BoundFile() const;
    void EnsureResolution(QObject* sender);
    void ShrinkToPrintSize();
    // Encodes the shown picture in format and puts it with the name into the item.
    void Store(const QString& name, uint8_t format);
    void ShowPicture();
    void Refit();

    std::vector<TVXButton*> buttons_;
    QLabel* view_ = nullptr;
    TVXPopupMenu* menu_ = nullptr;
    QImage picture_;
    uint8_t format_ = 0;
};
