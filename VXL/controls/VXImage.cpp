/*
 * Moves one picture between the view, picture files, the clipboard, a scanner and a File item of
 * the data object. The decoded picture is held in picture_, and format_ says how it will be
 * encoded. A picture from a file or the clipboard passes SetPicture, OnConvert, EnsureResolution
 * and ShrinkToPrintSize in that order, and Store then encodes it into the item when the control is
 * bound. LoadFromFile with a path and Store report failures as EVXException, which the command
 * handlers turn into message boxes. An assigned OnImage... handler replaces the built-in command
 * entirely.
 */
#include "VXImage.h"

#include "Imaging.h"
#include "Scanner.h"
#include "VXButton.h"
#include "VXDataObject.h"
#include "VXException.h"
#include "VXFile.h"
#include "VXFiles.h"
#include "VXFocusWalk.h"
#include "VXImageList.h"
#include "VXMessageBox.h"
#include "VXPopupMenu.h"
#include "VXStream.h"
#include "VXString.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMimeData>
#include <QPainter>

#include <cmath>

using imaging::Format;

namespace {

// New pictures in JPEG, as the program's forms store them.
constexpr int kJpegQuality = 90;

// One row feeds both a button and a menu entry. The image field is an index into CommandImages,
// not the row number: ImageDel is the last row but uses picture 4.
struct Command {
    const char* name;
    const char* hint;
    int image;
    void (TVXImage::*handler)(QObject*);
};

// In the order of the buttons and of the menu.
const Command kCommands[] = {
    {"ImageAdd", "Otevřít ze souboru", 0, &TVXImage::ImageAddClick},
    {"ImageSave", "Uložit do souboru", 1, &TVXImage::ImageSaveClick},
    {"ImageEdit", "Upravit", 2, &TVXImage::ImageEditClick},
    {"ImageScan", "Naskenovat", 3, &TVXImage::ImageScanClick},
    {"ImagePaste", "Vložit ze schránky", 5, &TVXImage::ImagePasteClick},
    {"ImageBorder", "Orámovat", 6, &TVXImage::ImageBorderClick},
    {"ImageDel", "Odstranit", 4, &TVXImage::ImageDelClick},
};

// The hints are UTF-8 bytes; read as Latin-1 their accented letters would be broken.
QString Czech(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The seven 16 x 16 command pictures, drawn on white (the list's transparent colour).
QPixmap CommandPicture(int index) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    // Blended edge pixels would no longer be pure white and would show as a fringe around the
    // transparent background.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor dark(40, 40, 40), blue(30, 90, 200), green(20, 140, 60), red(200, 30, 30);
    switch (index) {
    case 0: // open: a folder
        p.setPen(dark);
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(1, 4, 13, 9);
        p.drawRect(1, 2, 5, 2);
        break;
    case 1: // save: a disk
        p.setPen(dark);
        p.setBrush(blue);
        p.drawRect(1, 1, 13, 13);
        p.setBrush(Qt::white);
        p.drawRect(4, 2, 7, 4);
        p.fillRect(4, 9, 8, 5, QColor(200, 200, 200));
        break;
    case 2: // edit: a pencil
        p.setPen(QPen(dark, 1));
        p.setBrush(QColor(250, 180, 40));
        p.drawPolygon(QPolygon({QPoint(3, 12), QPoint(11, 2), QPoint(14, 5), QPoint(6, 14), QPoint(2, 14)}));
        break;
    case 3: // scan: a scanner with its light
        p.setPen(dark);
        p.setBrush(QColor(180, 180, 180));
        p.drawRect(1, 7, 13, 6);
        p.fillRect(3, 9, 9, 2, green);
        p.drawLine(2, 6, 12, 2);
        break;
    case 4: // delete: a red cross
        p.setPen(QPen(red, 2));
        p.drawLine(3, 3, 12, 12);
        p.drawLine(12, 3, 3, 12);
        break;
    case 5: // paste: a clipboard with a sheet
        p.setPen(dark);
        p.setBrush(QColor(170, 120, 60));
        p.drawRect(2, 2, 10, 12);
        p.setBrush(Qt::white);
        p.drawRect(6, 6, 8, 9);
        break;
    case 6: // frame: a picture in a black frame
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(120, 190, 240));
        p.drawRect(2, 2, 12, 12);
        p.fillRect(4, 9, 8, 4, green);
        break;
    }
    return pixmap;
}

// Cuts at the last slash of either kind, or else after the first colon: "C:\a\b.jpg" and "C:b.jpg"
// both give "b.jpg". Store relies on it to keep folders out of the item's name.
QString FileNamePart(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0) return path.mid(slash + 1);
    const qsizetype colon = path.indexOf(QLatin1Char(':'));
    return colon >= 0 ? path.mid(colon + 1) : path;
}

// The format a stored name calls for; names of no listed format are read by their content.
Format StoredFormat(const QString& name) {
    // Only the part after the last dot counts, in any case of letters: "Page.1.JPG" gives "jpg". A
    // name without a dot gives an empty extension and so Format::Unknown.
    const QString ext = name.contains(QLatin1Char('.'))
                            ? name.mid(name.lastIndexOf(QLatin1Char('.')) + 1).toLower()
                            : QString();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return Format::Jpeg;
    if (ext == QLatin1String("bmp")) return Format::Bmp;
    if (ext == QLatin1String("eps")) return Format::Eps;
    if (ext == QLatin1String("png")) return Format::Png;
    if (ext == QLatin1String("tif") || ext == QLatin1String("tiff")) return Format::Tiff;
    return Format::Unknown;
}

[[noreturn]] void Fail(const QString& text) {
    throw EVXException(VXFromQString(text));
}

} // namespace

TVXImage::TVXImage(QWidget* parent, TVXComponent* owner) : TVXPanel(parent, owner) {
    SetCaption(QString());
    SetBevelInner(bvLowered);
    SetBevelOuter(bvRaised);
    SetBevelWidth(1);
    SetBorderWidth(1);
    // Margin() adds up BevelWidth and BorderWidth, so it is taken only after the setters above.
    const int m = Margin();
    setMinimumHeight(2 * m + 115);
    Tag = KindTag;
    NavMarks = 3;

    TVXImageList* images = CommandImages();
    menu_ = new TVXPopupMenu(this, this);
    menu_->setObjectName(QStringLiteral("PopupMenu"));
    view_ = new QLabel(this);
    view_->setObjectName(QStringLiteral("Image"));
    view_->setScaledContents(true);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    view_->installEventFilter(this);
    // Each row makes a button and a menu action with the same handler. The buttons are 20 pixels
    // high and 23 apart, which leaves gaps of 3. The handler receives the button or the action as
    // sender, and ImageScanClick passes that on to OnGetPictureMatrix.
    for (int k = 0; k < 7; ++k) {
        const Command& c = kCommands[k];
        auto* b = new TVXButton(this, this);
        b->setObjectName(QLatin1String(c.name));
        b->setGeometry(m, m + 23 * k, 20, 20);
        b->setToolTip(Czech(c.hint));
        b->Images = images;
        b->SetImageIndex(static_cast<uint16_t>(c.image));
        const auto handler = c.handler;
        b->OnClick = [this, handler](TVXButton* sender) { (this->*handler)(sender); };
        buttons_.push_back(b);
        QAction* a = menu_->addAction(QIcon(images->GetImage(c.image)), Czech(c.hint));
        a->setObjectName(QLatin1String(c.name));
        connect(a, &QAction::triggered, this, [this, handler, a] { (this->*handler)(a); });
        // The menu belongs to the control, the view and every button but paste and frame.
        if (k != 4 && k != 5) {
            b->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(b, &QWidget::customContextMenuRequested, this,
                    [this, b](const QPoint& at) { menu_->popup(b->mapToGlobal(at)); });
        }
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(mapToGlobal(at)); });
    connect(view_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(view_->mapToGlobal(at)); });
    // Only a starting place; ResizeImage sets the real one as soon as there is a picture. A
    // control narrower than its margins and button column would give a negative size, hence the
    // lower bound of 0.
    view_->setGeometry(m + 25, m, std::max(0, GetPictureWidth()), std::max(0, GetPictureHeight()));
}

TVXImage::~TVXImage() = default;

TVXImageList* TVXImage::CommandImages() {
    // Made by the first control and kept until the program ends.
    static TVXImageList* list = [] {
        // Made without a parent, because Qt deletes children together with their parent and this
        // list serves the controls of every form.
        auto* l = new TVXImageList(16, 16, nullptr, nullptr);
        for (int i = 0; i < 7; ++i)
            l->Add(CommandPicture(i));
        return l;
    }();
    return list;
}

// Returns a reference to the one function object shared by all controls, so assigning to it
// replaces the dialog everywhere. A replacement must return an empty string for a cancelled
// dialog, since the callers test for that.
TVXImage::FileDialogFn& TVXImage::FileDialog() {
    static FileDialogFn fn = [](QWidget* parent, bool save, const QString& filter, const QString& name) {
        return save ? QFileDialog::getSaveFileName(parent, QString(), name, filter)
                    : QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
    };
    return fn;
}

// Shared and replaceable like FileDialog. The result is an index into the given labels, or -1 when
// the user cancels.
TVXImage::ScannerChoiceFn& TVXImage::ScannerChoice() {
    static ScannerChoiceFn fn = [](QWidget* parent, const QStringList& scanners) {
        bool ok = false;
        const QString chosen = QInputDialog::getItem(parent, QStringLiteral("Výběr skeneru"),
                                                     QStringLiteral("Skener:"), scanners, 0, false, &ok);
        return ok ? static_cast<int>(scanners.indexOf(chosen)) : -1;
    };
    return fn;
}

void TVXImage::Loaded() {
    SetCaption(QString());
    TVXPanel::Loaded();
}

// Tells only that there is a Reference and a data object. BoundFile can still return null, which
// Store accepts by doing nothing.
bool TVXImage::IsBound() const {
    return !Reference.isEmpty() && GetDataObject(Owner());
}

// Looked up anew on every call, so a changed Reference takes effect at once and no pointer to an
// item is kept.
TVXFile* TVXImage::BoundFile() const {
    TVXDataObject* data = GetDataObject(Owner());
    if (Reference.isEmpty() || !data) return nullptr;
    return data->GetFile(VXFromQString(Reference).c_str(), VX_NO_INDEX);
}

void TVXImage::GetData() {
    // Picks the TVXFile overload, which only shows the picture. The path overload would shrink it
    // and write it back into the item.
    if (TVXFile* file = BoundFile()) LoadFromFile(file);
}

// Takes off both margins and 22 pixels for the button column: a width of 300 with a margin of 5
// leaves 268. A very narrow control gives a negative result.
int32_t TVXImage::GetPictureWidth() const {
    return width() - 2 * Margin() - 22;
}
int32_t TVXImage::GetPictureHeight() const {
    return height() - 2 * Margin();
}

// The side with the larger ratio fills the area and the other is centred. A 400 x 200 picture in a
// 100 x 100 area has rW = 4 and rH = 2, so the view becomes 100 x 50 and starts 25 pixels below
// the margin. Zero sides are turned away first because they serve as divisors.
void TVXImage::ResizeImage(int32_t w, int32_t h) {
    if (picture_.isNull() || picture_.width() == 0 || picture_.height() == 0 || w == 0 || h == 0) return;
    const int m = Margin();
    const double rW = static_cast<double>(picture_.width()) / w;
    const double rH = static_cast<double>(picture_.height()) / h;
    if (rW > rH) {
        const int vh = static_cast<int>(std::trunc(picture_.height() / rW));
        view_->setGeometry(m + 22, m + (h - vh) / 2, w, vh);
    } else {
        const int vw = static_cast<int>(std::trunc(picture_.width() / rH));
        view_->setGeometry(m + 22 + (w - vw) / 2, m, vw, h);
    }
}

void TVXImage::Refit() {
    ResizeImage(GetPictureWidth(), GetPictureHeight());
}

void TVXImage::resizeEvent(QResizeEvent* e) {
    TVXPanel::resizeEvent(e);
    Refit();
}

// The label receives the mouse events over the picture, so they are reported from here as the
// control's own. Any mouse button counts. Qt sends a release after the first press and another
// after the double click, so OnClick comes both before and after OnDblClick. The events are not
// consumed but go on to the base class.
bool TVXImage::eventFilter(QObject* watched, QEvent* e) {
    if (watched == view_) {
        if (e->type() == QEvent::MouseButtonRelease && OnClick) OnClick(this);
        if (e->type() == QEvent::MouseButtonDblClick && OnDblClick) OnDblClick(this);
    }
    return TVXPanel::eventFilter(watched, e);
}

// Neither refits the view nor writes to the item; callers do that themselves where it is needed.
void TVXImage::SetPicture(const QImage& image, uint8_t format) {
    picture_ = image;
    format_ = format;
    ShowPicture();
}

void TVXImage::ShowPicture() {
    // A null picture has to become an empty pixmap, or the label would go on showing the old one.
    view_->setPixmap(picture_.isNull() ? QPixmap() : QPixmap::fromImage(picture_));
    view_->update();
}

// 10 cm at 300 dpi is 10 * 300 / 2.54 = 1181.1, cut to 1181 pixels. The lower bound of 1 also
// keeps ShrinkSize from dividing by zero.
QSize TVXImage::PrintSize(int32_t widthCm, int32_t heightCm, int32_t dpi) {
    const auto side = [dpi](int32_t cm) {
        return std::max(1, static_cast<int>(std::trunc(static_cast<double>(cm) * dpi / 2.54)));
    };
    return {side(widthCm), side(heightCm)};
}

// Divides both sides by the larger of the two ratios, which keeps the proportions: 4000 x 1000 for
// a print of 1000 x 1000 gives f = 4 and so 1000 x 250. Pictures are never enlarged. A very thin
// picture keeps at least one pixel: 5000 x 1 becomes 1000 x 1.
QSize TVXImage::ShrinkSize(QSize picture, QSize print) {
    if (picture.width() <= print.width() && picture.height() <= print.height()) return picture;
    const double f = std::max(static_cast<double>(picture.width()) / print.width(),
                              static_cast<double>(picture.height()) / print.height());
    return {std::max(1, static_cast<int>(std::trunc(picture.width() / f))),
            std::max(1, static_cast<int>(std::trunc(picture.height() / f)))};
}

// Asks the form only while ResolutionDPI is 0, so a value once set stays. The matrix starts at
// 300, which is the result when the handler leaves it alone. Without a handler the resolution
// stays 0 and ShrinkToPrintSize does nothing, so this has to run before it.
void TVXImage::EnsureResolution(QObject* sender) {
    if (ResolutionDPI != 0 || !OnGetPictureMatrix) return;
    TPictureMatrix matrix;
    OnGetPictureMatrix(sender, &matrix);
    ResolutionDPI = matrix.ResolutionDPI;
}

// Needs the resolution and both printed sides; if one is missing the picture keeps its size. Only
// picture_ is replaced, so the caller must call ShowPicture afterwards to bring the view up to
// date.
void TVXImage::ShrinkToPrintSize() {
    if (ResolutionDPI <= 0 || PictureWidth <= 0 || PictureHeight <= 0 || picture_.isNull()) return;
    const QSize target = ShrinkSize(picture_.size(), PrintSize(PictureWidth, PictureHeight, ResolutionDPI));
    if (target != picture_.size())
        picture_ = imaging::ResizeLanczos3(picture_, target.width(), target.height());
}

// Does nothing without a bound file or a name. The JPEG conversion goes to a local copy, so
// picture_ is left as it was.
void TVXImage::Store(const QString& name, uint8_t format) {
    TVXFile* file = BoundFile();
    if (!file || name.isEmpty()) return;
    QByteArray bytes;
    QString error;
    const QImage source =
        static_cast<Format>(format) == Format::Jpeg ? imaging::ToJpegCompatible(picture_) : picture_;
    if (!imaging::Encode(source, static_cast<Format>(format), bytes, error, kJpegQuality, ResolutionDPI))
        Fail(error);
    // The item is emptied only after the encoding has succeeded: when Encode fails, Fail throws
    // above and the old contents survive.
    file->Clear();
    file->ChangeName(VXFromQString(FileNamePart(name)));
    TMemoryStream* contents = file->GetFile();
    contents->WriteBuffer(bytes.constData(), bytes.size());
    // Writing leaves the position at the end; the next reader has to start at the beginning.
    contents->SetPosition(0);
}

void TVXImage::LoadFromFile(const QString& path) {
    // Not const, because OnConvert receives it by reference and may change it. Store then uses the
    // changed name.
    QString name = FileNamePart(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) Fail(QStringLiteral("Soubor nelze otevřít: ") + path);
    // Pictures beyond the pixel limit are refused by the decoders; the file itself is read whole.
    const QByteArray bytes = f.readAll();
    imaging::Picture read;
    QString error;
    const Format byName = imaging::FormatFromExtension(name);
    if (!imaging::Decode(bytes, byName, read, error)) {
        // A misnamed file is read by its content.
        const Format byContent = imaging::FormatFromContent(bytes);
        // Kept apart from error, so that when both attempts fail the user sees the message of the
        // first one.
        QString second;
        if (byContent == byName || byContent == Format::Unknown ||
            !imaging::Decode(bytes, byContent, read, second))
            Fail(error);
    }
    // Set before OnConvert, so that the handler finds the new picture in the view and may replace
    // it through SetPicture. For the same reason format_, and not read.format, is used for Store
    // below.
    SetPicture(read.image, static_cast<uint8_t>(read.format));
    if (OnConvert) OnConvert(view_, name, this);
    EnsureResolution(this);
    ShrinkToPrintSize();
    // Shown a second time because shrinking changes picture_ behind the view's back.
    ShowPicture();
    if (IsBound()) Store(name, format_);
    Refit();
}

// For pictures that are already in an item: nothing is converted, shrunk or written back, so
// showing a record does not alter it.
void TVXImage::LoadFromFile(const TVXFile* file) {
    if (!file) return;
    TMemoryStream* contents = file->GetFile();
    if (!contents || contents->GetSize() == 0) return;
    const QByteArray bytes(reinterpret_cast<const char*>(contents->Memory()),
                           static_cast<qsizetype>(contents->GetSize()));
    imaging::Picture read;
    QString error;
    // A picture that cannot be shown is simply not shown.
    if (!imaging::Decode(bytes, StoredFormat(VXToQString(file->GetName())), read, error)) return;
    SetPicture(read.image, static_cast<uint8_t>(read.format));
    Refit();
}

// An assigned OnImageDel takes over completely, and neither the picture nor the item is touched
// here. Such a handler must not call Clear itself, as that would call the handler again without
// end.
void TVXImage::Clear() {
    if (OnImageDel) {
        OnImageDel(this);
        return;
    }
    SetPicture(QImage(), 0);
    if (TVXFile* file = BoundFile()) file->Clear();
}

void TVXImage::ImageAddClick(QObject*) {
    if (OnImageAdd) {
        OnImageAdd(this);
        return;
    }
    const QString path = FileDialog()(this, false, imaging::OpenDialogFilter(), QString());
    if (path.isEmpty()) return;
    try {
        LoadFromFile(path);
    } catch (const EVXException& e) {
        VXMessageBox(TVXString(e.what()), "Chyba"_vx, MB_OK | MB_ICONSTOP);
    }
}

void TVXImage::ImageSaveClick(QObject*) {
    // Tested before OnImageSave, so the handler is not called when there is no picture.
    if (picture_.isNull()) return;
    if (OnImageSave) {
        OnImageSave(this);
        return;
    }
    const TVXFile* file = BoundFile();
    const Format own = static_cast<Format>(format_);
    const QString proposed = file ? VXToQString(file->GetName()) : QString();
    const QString path = FileDialog()(this, true, imaging::SaveDialogFilter(own), proposed);
    if (path.isEmpty()) return;
    // A bound picture keeps its format; an unbound one takes the format its new name asks for.
    Format format = own;
    // For an unbound JPEG picture the name "a.png" gives a PNG file, while "a.eps" or an unknown
    // extension leaves the format as it was.
    if (!file && imaging::FormatFromExtension(path) != Format::Unknown &&
        imaging::FormatFromExtension(path) != Format::Eps)
        format = imaging::FormatFromExtension(path);
    // EPS is not written, so a picture read from EPS, like one of unknown format, is saved as
    // JPEG.
    if (format == Format::Unknown || format == Format::Eps) format = Format::Jpeg;
    try {
        QByteArray bytes;
        QString error;
        if (!imaging::Encode(picture_, format, bytes, error, kJpegQuality, ResolutionDPI)) Fail(error);
        // The bytes are complete before the target is touched, so a failed encoding leaves an
        // existing file as it was.
        SaveBytesReplacing(VXFromQString(path), bytes.constData(), static_cast<size_t>(bytes.size()));
    } catch (const EVXException& e) {
        VXMessageBox(TVXString(e.what()), "Chyba"_vx, MB_OK | MB_ICONSTOP);
    }
}

// Without a handler this only encodes the shown picture again into the item, under the name the
// item already has.
void TVXImage::ImageEditClick(QObject*) {
    if (OnImageEdit) {
        OnImageEdit(this);
        return;
    }
    const TVXFile* file = BoundFile();
    if (!file || picture_.isNull()) return;
    try {
        Store(VXToQString(file->GetName()), format_);
    } catch (const EVXException& e) {
        VXMessageBox(TVXString(e.what()), "Chyba"_vx, MB_OK | MB_ICONSTOP);
    }
}

void TVXImage::ImageScanClick(QObject* sender) {
    if (OnImageScan) {
        OnImageScan(this);
        return;
    }
    std::vector<imaging::ScannerDevice> devices;
    // A failed listing ends the command silently; a successful but empty one is reported to the
    // user.
    if (!imaging::ListScanners(devices)) return;
    if (devices.empty()) {
        VXMessageBox("Není nainstalovaný žádný skener."_vx, "Upozornění"_vx, MB_OK | MB_ICONWARNING);
        return;
    }
    size_t chosen = 0;
    if (devices.size() > 1) {
        QStringList labels;
        for (const auto& d : devices)
            labels << d.label;
        const int pick = ScannerChoice()(this, labels);
        // ScannerChoice can be replaced, so its result is checked at both ends: with two devices
        // only 0 and 1 pass.
        if (pick < 0 || static_cast<size_t>(pick) >= devices.size()) return;
        chosen = static_cast<size_t>(pick);
    }
    EnsureResolution(sender);
    // The fallback of 150 applies to this scan alone; ResolutionDPI itself stays 0, so the form is
    // asked again next time.
    const int dpi = ResolutionDPI > 0 ? ResolutionDPI : 150;
    imaging::Picture page;
    QString error;
    if (!imaging::Scan(devices[chosen].name, dpi, page, error)) {
        VXMessageBox("Došlo k neidentifikovatelnému problému při inicializaci skeneru."_vx, "Upozornění"_vx,
                     MB_OK | MB_ICONWARNING);
        return;
    }
    // Puts the page into picture_, which the storing below depends on. The resolution was already
    // applied in scanning, and the page is not shrunk afterwards.
    OnAcquire(page.image, static_cast<uint16_t>(page.dpiX), static_cast<uint16_t>(page.dpiY), 0);
    if (IsBound()) {
        picture_ = imaging::ToJpegCompatible(picture_);
        try {
            Store(QStringLiteral("ScanImg.jpg"), static_cast<uint8_t>(Format::Jpeg));
        } catch (const EVXException& e) {
            VXMessageBox(TVXString(e.what()), "Chyba"_vx, MB_OK | MB_ICONSTOP);
        }
    }
    Refit();
}

// QImage keeps its resolution in dots per metre: 300 dpi is 300 / 0.0254, rounded to 11811. A
// resolution of 0 leaves the image's own value. The changes go to a copy, so the caller's page
// stays as it is.
void TVXImage::OnAcquire(const QImage& page, uint16_t xResolution, uint16_t yResolution, uint32_t) {
    QImage image = page;
    if (xResolution) image.setDotsPerMeterX(qRound(xResolution / 0.0254));
    if (yResolution) image.setDotsPerMeterY(qRound(yResolution / 0.0254));
    SetPicture(image, static_cast<uint8_t>(Format::Jpeg));
    Refit();
}

void TVXImage::ImagePasteClick(QObject*) {
    if (OnImagePaste) {
        OnImagePaste(this);
        return;
    }
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime || !mime->hasImage()) return;
    try {
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        // A clipboard image does not pass through the file decoders, so the pixel limit has to be
        // checked here. It is checked before SetPicture, and a refused image leaves the shown one
        // in place.
        if (image.isNull() || !imaging::SizeAllowed(image.width(), image.height()))
            Fail(QStringLiteral("Schránka neobsahuje použitelný obrázek."));
        SetPicture(image, static_cast<uint8_t>(Format::Jpeg));
        // Serves only as a name for OnConvert and Store; no file is written here, and Store keeps
        // just the part after the folder.
        QString name = VXToQString(GetTmpDir()) + QStringLiteral("cb_img.jpg");
        if (OnConvert) OnConvert(view_, name, this);
        EnsureResolution(this);
        ShrinkToPrintSize();
        ShowPicture();
        if (IsBound()) {
            picture_ = imaging::ToJpegCompatible(picture_);
            Store(name, static_cast<uint8_t>(Format::Jpeg));
        }
        Refit();
    } catch (const std::exception& e) {
        VXMessageBox(
            Utf8ToVX("Obrázek se nepodařilo vložit. Schránka Windows pravděpodobně neobsahuje platný "
                     "obrázek.\r\nNastala chyba: ") +
                TVXString(e.what()),
            "Upozornění"_vx, MB_OK | MB_ICONINFORMATION);
    }
}

void TVXImage::ImageBorderClick(QObject*) {
    if (picture_.isNull()) return;
    const int w = picture_.width(), h = picture_.height();
    // One hundredth of the longer side, rounded and at least 1: 250 pixels give 2.5 + 0.5 = 3
    // lines, 40 pixels give 1.
    const int n = std::max(1, static_cast<int>(std::trunc(std::max(w, h) * 0.01 + 0.5)));
    // QPainter cannot draw on palette images, so the picture is first brought to 32 bits, with
    // alpha only if it had it.
    QImage framed =
        picture_.convertToFormat(picture_.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    {
        // The frame covers the picture's own edge, so the size stays the same and no Refit is
        // needed. The inner block ends the painter before framed is handed on.
        QPainter p(&framed);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        // Draws nested one-pixel rectangles. A pen of width 1 covers one pixel more than the given
        // width, hence the - 1: for w = 100 the first covers columns 0 to 99 and the second 1 to
        // 98. The tests on w and h stop the loop in the middle of a very narrow picture.
        for (int i = 0; i < n && 2 * i < w && 2 * i < h; ++i)
            p.drawRect(i, i, w - 1 - 2 * i, h - 1 - 2 * i);
    }
    SetPicture(framed, format_);
    if (const TVXFile* file = BoundFile()) {
        try {
            Store(VXToQString(file->GetName()), format_);
        } catch (const EVXException& e) {
            VXMessageBox(TVXString(e.what()), "Chyba"_vx, MB_OK | MB_ICONSTOP);
        }
    }
}

void TVXImage::ImageDelClick(QObject*) {
    Clear();
}
