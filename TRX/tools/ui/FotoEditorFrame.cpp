/*
 * Builds the photo editor's two tool pages around an image scroll box and runs the edits on its
 * picture. The controls' handlers go through Guarded; an edit calls Begin, which saves the current
 * picture as an undo state and as source_, then changes the scroll box's Bitmap and redraws. The
 * redraw handler stores the picture's size, which resizing and mark placement rely on. The active
 * colour tool is known by the cursor number, which the mouse handlers check. Marks stay apart from
 * the picture until the way back to the first page burns them in.
 */
#include "FotoEditorFrame.h"

#include "Imaging.h"
#include "Transforms.h"
#include "VXButton.h"
#include "VXCursors.h"
#include "VXDoubleEdit.h"
#include "VXException.h"
#include "VXFiles.h"
#include "VXImageList.h"
#include "VXImageScrollBox.h"
#include "VXIntEdit.h"
#include "VXLabel.h"
#include "VXMessageBox.h"
#include "VXPageControl.h"
#include "VXTrackBar.h"
#include "VXUpDown.h"
#include "VXValueEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <new>

namespace {

QString U(const char* text) {
    return QString::fromUtf8(text);
}

// Each entry serves three times: as the tool tip of the button at that index, with "s.bmp" added
// as the file of the button's glyph, and with ".bmp" added as the file of the mark itself.
// SpeedButtonClick takes the name back from the tool tip, so translating the tips would break the
// file lookup.
const char* const kMarkHints[20] = {"Sipka01LB", "Sipka01LT", "Sipka01RT", "Sipka01RB", "Sipka02LB",
                                    "Sipka02LT", "Sipka02RT", "Sipka02RB", "Sipka11LB", "Sipka11LT",
                                    "Sipka11RT", "Sipka11RB", "Sipka12LB", "Sipka12LT", "Sipka12RT",
                                    "Sipka12RB", "Sipka03",   "Sipka13",   "Sipka23",   "Sipka33"};
// The order green, yellow, red, azure, black is shared with kFillGlyphs and kToolColours. The
// three tables are read with the same index, so they must be reordered together.
const char* const kHighlighterGlyphs[5] = {"KRIZEKGREEEN.bmp", "KRIZEKyellow.bmp", "KRIZEKred.bmp",
                                           "KRIZEKazur.bmp", "KRIZEKblack.bmp"};
const char* const kFillGlyphs[5] = {"kyblikgreen.bmp", "kyblikyellow.bmp", "kyblikred.bmp", "kyblikazur.bmp",
                                    "kyblikblack.bmp"};
// Numbers for the highlighter buttons' object names. They are not consecutive, so they need a
// table, while the fill buttons get theirs as 36 + i.
const int kHighlighterNumbers[5] = {21, 27, 28, 29, 30};

// A picture file of the Graphics folder through the imaging stand-in; null when it is missing or
// refused.
QImage ReadGraphic(const QString& name) {
    QFile file(TFFotoEditorFrame::GraphicsDir() + name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    imaging::Picture picture;
    QString error;
    // The decoder's error text is dropped here and the caller decides what an empty image means:
    // LoadGlyphs throws, SpeedButtonClick falls back to a mark without a picture.
    if (!imaging::Decode(file.readAll(), imaging::Format::Unknown, picture, error)) return {};
    return picture.image;
}

// Reads the text as it stands in the field. An empty field, text that cannot be evaluated and a
// result that is not finite all give 0, so the callers have no error case to handle.
int32_t EditInt(TVXIntEdit* edit) {
    double x = 0;
    if (edit->text().trimmed().isEmpty() || !VXEvaluateEditText(edit, x) || !std::isfinite(x)) return 0;
    // Rounds halves upwards, so 2.5 gives 3 and -2.5 gives -2. The clamp comes before the cast
    // because converting a double outside the int32 range is undefined.
    return static_cast<int32_t>(std::clamp(std::floor(x + 0.5), -2147483648.0, 2147483647.0));
}

double EditDouble(TVXDoubleEdit* edit) {
    double x = 0;
    if (edit->text().trimmed().isEmpty() || !VXEvaluateEditText(edit, x)) return 0;
    return x;
}

void SetInt(TVXIntEdit* edit, int32_t value) {
    edit->SetData(&value, soNormalSet);
}

TVXIntEdit* IntEdit(QWidget* parent, TVXComponent* owner, const char* name, int32_t value) {
    auto* e = new TVXIntEdit(parent, owner);
    e->setObjectName(name);
    e->IntType = itInt32;
    e->setFixedWidth(52);
    SetInt(e, value);
    return e;
}

TVXLabel* Label(QWidget* parent, TVXComponent* owner, const char* text, bool bold = false) {
    auto* l = new TVXLabel(parent, owner);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    l->SetText(U(text));
    // The label paints its one line itself; the layout must leave it the whole text.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(l->text()) + 8);
    return l;
}

TVXTrackBar* Slider(QWidget* parent, TVXComponent* owner, const char* name, int min, int max, int position,
                    int tick) {
    auto* t = new TVXTrackBar(parent, owner);
    t->setObjectName(name);
    t->SetRangeMin(min);
    t->SetRangeMax(max);
    t->SetPosition(position);
    t->SetTickFreq(tick);
    t->setMinimumWidth(120);
    return t;
}

// The length of the colour vector, truncated.
int Brightness(uint32_t colour) {
    const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    return static_cast<int>(std::sqrt(double(r * r + g * g + b * b)));
}

} // namespace

// Red goes into the lowest byte and blue into the third, the reverse of QRgb, and alpha is
// dropped. Pure red, 0xFFFF0000 as a QRgb, becomes 0x0000FF. FromColorRef goes back and always
// gives an opaque colour.
uint32_t ToColorRef(QRgb rgb) {
    return uint32_t(qRed(rgb)) | uint32_t(qGreen(rgb)) << 8 | uint32_t(qBlue(rgb)) << 16;
}
QRgb FromColorRef(uint32_t colour) {
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// Colours with red in the lowest byte, so 0x00FFFF is yellow, 0x0000FF red and 0xFFFF00 azure. The
// index is that of the button in either tool row.
const uint32_t TFFotoEditorFrame::kToolColours[5] = {0x00FF00, 0x00FFFF, 0x0000FF, 0xFFFF00, 0x000000};

QString TFFotoEditorFrame::GraphicsDir() {
    // Ends with a slash, so callers append the bare file name. GetExeDir has to end with a
    // separator too, because nothing is put between the two parts.
    return VXToQString(GetExeDir()) + "Graphics/";
}

TFFotoEditorFrame::TFFotoEditorFrame(TVXComponent* owner, QWidget* parent)
    : TVXFrame(owner, parent), initialMarker_(std::make_unique<QImage>()) {
    setObjectName("FFotoEditorFrame");
    resize(540, 631);
    // Until the first edit the marker points at an empty image that is not in undo_.
    // UndoMarkerIndex then returns -1, which the undo and redo code takes as nothing to move
    // through.
    marker_ = initialMarker_.get();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    VXImageScrollBox1 = new TVXImageScrollBox(this, this);
    VXImageScrollBox1->setObjectName("VXImageScrollBox1");
    layout->addWidget(VXImageScrollBox1, 1);
    VXPageControl1 = new TVXPageControl(this, this);
    VXPageControl1->setObjectName("VXPageControl1");
    VXPageControl1->setFixedWidth(270);
    layout->addWidget(VXPageControl1);
    auto* first = new QWidget;
    first->setObjectName("TabSheet1");
    auto* second = new QWidget;
    second->setObjectName("TabSheet2");
    // The order of the pages matters: VXPageControl1Change takes index 1 for the page of marks and
    // tools.
    VXPageControl1->AddPage(first, U("Základní úpravy"));
    VXPageControl1->AddPage(second, U("Značky a zvýrazňovače"));
    // Both captions fit the control's 270 pixels side by side.
    VXPageControl1->setUsesScrollButtons(false);
    VXPageControl1->setElideMode(Qt::ElideNone);
    QFont tabs = VXPageControl1->tabBar()->font();
    tabs.setPointSizeF(tabs.pointSizeF() * 0.9);
    VXPageControl1->tabBar()->setFont(tabs);
    BuildFirstPage(first);
    BuildSecondPage(second);

    // The scroll box and page events are connected only after both pages are built, because their
    // handlers write to fields and labels on those pages without checking for null.
    VXImageScrollBox1->OnRedraw = [this](TVXImageScrollBox*, const QImage& p) { VXImageScrollBox1Redraw(p); };
    VXImageScrollBox1->OnRubberbandChange = [this](TVXImageScrollBox*, int l, int t, int r, int b) {
        Guarded([&] { VXImageScrollBox1RubberbandChange(l, t, r, b); });
    };
    VXImageScrollBox1->OnQuickSelect = [this](TVXImageScrollBox*, int l, int t, int r, int b) {
        Guarded([&] { VXImageScrollBox1QuickSelect(l, t, r, b); });
    };
    VXImageScrollBox1->OnImageMouseUp = [this](TVXImageScrollBox*, int x, int y) {
        Guarded([&] { VXImageScrollBox1ImageMouseUp(x, y); });
    };
    // Every change of page, by the valuer or by code.
    QObject::connect(VXPageControl1, &QTabWidget::currentChanged, this,
                     [this](int) { Guarded([this] { VXPageControl1Change(); }); });

    VXImageScrollBox1->SetMouseMode(mmRubberband);
    FillSensitivityTrackBar->SetPosition(15);
    // Both loaders throw when a cursor or a glyph cannot be read, so a frame with missing graphics
    // is not constructed at all. EditPictureFileInEditor creates the dialog inside its try block
    // and shows the message.
    LoadCursors();
    LoadGlyphs();
    // There is no undo state yet. PushUndoState enables VXButton3 with the first edit, and
    // UndoEdit enables VXButton4.
    VXButton4->setEnabled(false);
    VXButton3->setEnabled(false);
    FinishLoading();
}

TFFotoEditorFrame::~TFFotoEditorFrame() = default;

void TFFotoEditorFrame::BuildFirstPage(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);
    // Every button made here runs its handler inside Guarded. The handler is copied into the
    // closure because it is called long after this function and its locals are gone.
    auto button = [&](const char* name, const char* text, std::function<void()> handler) {
        auto* b = new TVXButton(page, this);
        b->setObjectName(name);
        b->setText(U(text));
        b->OnClick = [this, handler](TVXButton*) { Guarded(handler); };
        return b;
    };
    auto row = [&](std::initializer_list<QWidget*> widgets) {
        auto* h = new QHBoxLayout;
        h->setSpacing(4);
        for (QWidget* w : widgets)
            h->addWidget(w);
        h->addStretch(1);
        v->addLayout(h);
    };

    ResolutionLabel = Label(page, this, "[0 x 0]");
    ResolutionLabel->setObjectName("ResolutionLabel");
    // Leaves room for five digits on each side from the start, since the text grows once a picture
    // is loaded.
    ResolutionLabel->setMinimumWidth(ResolutionLabel->fontMetrics().horizontalAdvance("[00000 x 00000]") + 8);
    SelectLabel = Label(page, this, "");
    SelectLabel->setObjectName("SelectLabel");
    SelectLabel->setMinimumWidth(150);
    row({ResolutionLabel, SelectLabel});

    ZoomEdit = IntEdit(page, this, "ZoomEdit", 100);
    ZoomEdit->MinValue = 1;
    ZoomEdit->MaxValue = 1000;
    // Attached after IntEdit has put in the first value, so that building the page cannot send a
    // zoom to the scroll box.
    ZoomEdit->OnChangeData = [this](TVXIntEdit*, int32_t value, bool) {
        Guarded([this, value] { ZoomEditChangeData(value); });
    };
    VXUpDown1 = new TVXUpDown(page, this);
    VXUpDown1->setObjectName("VXUpDown1");
    VXUpDown1->SetStep(1);
    VXUpDown1->setFixedSize(16, ZoomEdit->sizeHint().height());
    PageSizeButton = button("PageSizeButton", "", [this] { PageSizeButtonClick(); });
    PageSizeButton->setToolTip(U("Zmenšit na obrazovku"));
    OriginalSizeButton = button("OriginalSizeButton", "", [this] { OriginalSizeButtonClick(); });
    OriginalSizeButton->setToolTip(U("Originální velikost obrázku"));
    FullSizeButton = button("FullSizeButton", "", [this] { FullSizeButtonClick(); });
    FullSizeButton->setToolTip(U("Přizpůsobit velikost obrazovce"));
    // Small pictograms of the three zoom modes: a frame shrunk, a one-to-one, a frame filled.
    auto* pictograms = new TVXImageList(18, 16, page, this);
    pictograms->setObjectName("FotoPictograms");
    auto pictogram = [pictograms](TVXButton* b, int kind) {
        QImage image(18, 16, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setPen(Qt::black);
        p.drawRect(0, 1, 17, 13);
        if (kind == 0) p.fillRect(5, 5, 8, 6, Qt::darkBlue);
        if (kind == 1) {
            QFont small = p.font();
            small.setPixelSize(9);
            p.setFont(small);
            p.drawText(QRect(0, 1, 18, 14), Qt::AlignCenter, "1:1");
        }
        if (kind == 2) p.fillRect(2, 3, 14, 10, Qt::darkBlue);
        p.end();
        b->Images = pictograms;
        b->SetImageIndex(static_cast<uint16_t>(pictograms->Add(QPixmap::fromImage(image))));
        b->setFixedSize(28, 24);
    };
    pictogram(PageSizeButton, 0);
    pictogram(OriginalSizeButton, 1);
    pictogram(FullSizeButton, 2);
    row({Label(page, this, "Lupa:"), ZoomEdit, VXUpDown1, Label(page, this, "%")});
    VXUpDown1->SetAssociate(ZoomEdit);
    row({Label(page, this, "Zobrazení:"), PageSizeButton, OriginalSizeButton, FullSizeButton});

    v->addWidget(Label(page, this, "Upravit velikost obrázku:", true));
    ResizeEdit = IntEdit(page, this, "ResizeEdit", 100);
    ResizeButton = button("ResizeButton", "Upravit", [this] { ResizeButtonClick(); });
    row({Label(page, this, "na:"), ResizeEdit, Label(page, this, "%"), ResizeButton});
    ResizeEditX = IntEdit(page, this, "ResizeEditX", 0);
    ResizeEditY = IntEdit(page, this, "ResizeEditY", 0);
    ResizeButton2 = button("ResizeButton2", "Upravit", [this] { ResizeButton2Click(); });
    row({Label(page, this, "na:"), ResizeEditX, Label(page, this, "x"), ResizeEditY, ResizeButton2});

    v->addWidget(Label(page, this, "Oříznutí [počet bodů]:", true));
    VXIntEdit1 = IntEdit(page, this, "VXIntEdit1", 0);
    VXIntEdit2 = IntEdit(page, this, "VXIntEdit2", 0);
    VXIntEdit3 = IntEdit(page, this, "VXIntEdit3", 0);
    VXIntEdit4 = IntEdit(page, this, "VXIntEdit4", 0);
    auto* margins = new QGridLayout;
    margins->addWidget(Label(page, this, "zleva:"), 0, 0);
    margins->addWidget(VXIntEdit1, 0, 1);
    margins->addWidget(Label(page, this, "zhora:"), 0, 2);
    margins->addWidget(VXIntEdit2, 0, 3);
    margins->addWidget(Label(page, this, "zprava:"), 1, 0);
    margins->addWidget(VXIntEdit3, 1, 1);
    margins->addWidget(Label(page, this, "zdola:"), 1, 2);
    margins->addWidget(VXIntEdit4, 1, 3);
    margins->setColumnStretch(4, 1);
    v->addLayout(margins);
    CropButton = button("CropButton", "Oříznout", [this] { CropButtonClick(); });
    row({CropButton});

    v->addWidget(Label(page, this, "Otočení:", true));
    RotationLeftButton = button("RotationLeftButton", "", [this] { RotationLeftButtonClick(); });
    RotationRightButton = button("RotationRightButton", "", [this] { RotationRightButtonClick(); });
    // A quarter turn drawn as an arc with its head at the end the turn goes to.
    auto turn = [pictograms](TVXButton* b, bool left) {
        QImage image(18, 16, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::darkBlue, 2));
        p.drawArc(QRectF(3, 3, 12, 12), left ? 0 : 90 * 16, 270 * 16);
        p.setBrush(Qt::darkBlue);
        p.setPen(Qt::NoPen);
        const QPolygonF head = left ? QPolygonF({QPointF(9, 0), QPointF(14, 3), QPointF(9, 6.5)})
                                    : QPolygonF({QPointF(9, 0), QPointF(4, 3), QPointF(9, 6.5)});
        p.drawPolygon(head);
        p.end();
        b->Images = pictograms;
        b->SetImageIndex(static_cast<uint16_t>(pictograms->Add(QPixmap::fromImage(image))));
    };
    turn(RotationLeftButton, true);
    turn(RotationRightButton, false);
    RotationLeftButton->setToolTip(U("Otočit doleva o 90°"));
    RotationRightButton->setToolTip(U("Otočit doprava o 90°"));
    RotationLeftButton->setFixedSize(28, 24);
    RotationRightButton->setFixedSize(28, 24);
    row({Label(page, this, "o 90°"), RotationLeftButton, RotationRightButton});
    RotationEdit = new TVXDoubleEdit(page, this);
    RotationEdit->setObjectName("RotationEdit");
    RotationEdit->MinValue = -360;
    RotationEdit->MaxValue = 360;
    RotationEdit->DecimalPlaces = 1;
    RotationEdit->setFixedWidth(60);
    double zero = 0;
    RotationEdit->SetData(&zero, soNormalSet);
    RotationButton = button("RotationButton", "Otočit", [this] { RotationButtonClick(); });
    row({Label(page, this, "o"), RotationEdit, Label(page, this, "°"), RotationButton});

    // The slider holds tenths: positions 1 to 70 stand for a gamma of 0.1 to 7.0, and the start at
    // 10 is 1.0, which changes nothing. As with the other two sliders, the handler is attached
    // after the start position is set, so building the page begins no edit.
    GammaTrackBar = Slider(page, this, "GammaTrackBar", 1, 70, 10, 3);
    GammaTrackBar->OnChangeData = [this](TVXTrackBar*, int32_t value, bool) {
        Guarded([this, value] { GammaTrackBarChangeData(value); });
    };
    BrightnessTrackBar = Slider(page, this, "BrightnessTrackBar", -50, 50, 0, 5);
    BrightnessTrackBar->OnChangeData = [this](TVXTrackBar*, int32_t value, bool) {
        Guarded([this, value] { BrightnessTrackBarChangeData(value); });
    };
    // The sign of the position chooses the direction and its size the amount:
    // ContrastTrackBarChangeData passes -7 on as an amount of 7 with the flag false.
    ContrastTrackBar = Slider(page, this, "ContrastTrackBar", -20, 20, 0, 2);
    ContrastTrackBar->OnChangeData = [this](TVXTrackBar*, int32_t value, bool) {
        Guarded([this, value] { ContrastTrackBarChangeData(value); });
    };
    auto* sliders = new QGridLayout;
    sliders->addWidget(Label(page, this, "Gama korekce:"), 0, 0);
    sliders->addWidget(GammaTrackBar, 0, 1);
    sliders->addWidget(Label(page, this, "Jas:"), 1, 0);
    sliders->addWidget(BrightnessTrackBar, 1, 1);
    sliders->addWidget(Label(page, this, "Kontrast:"), 2, 0);
    sliders->addWidget(ContrastTrackBar, 2, 1);
    v->addLayout(sliders);

    GrayButton = button("GrayButton", "Převést na odstíny šedi", [this] { GrayButtonClick(); });
    VXButton2 = button("VXButton2", "Orámovat", [this] { VXButton2Click(); });
    row({GrayButton, VXButton2});
    VXButton1 = button("VXButton1", "Vložit ze schránky", [this] { VXButton1Click(); });
    UndoButton = button("UndoButton", "Zpět", [this] { UndoButtonClick(); });
    row({VXButton1, UndoButton});
    v->addStretch(1);
    SaveButton = button("SaveButton", "Ok", [] {});
    CancelButton = button("CancelButton", "Zrušit", [] {});
    // These two buttons belong to whoever embeds the frame. TFFotoEditor assigns its own handlers
    // after construction, and until then a click does nothing.
    SaveButton->OnClick = nullptr;
    CancelButton->OnClick = nullptr;
    // Kept as a member because MoveUndoIntoButtonRow inserts into this row after the page is
    // finished.
    buttonRow_ = new QHBoxLayout;
    buttonRow_->setSpacing(4);
    buttonRow_->addWidget(SaveButton);
    buttonRow_->addWidget(CancelButton);
    buttonRow_->addStretch(1);
    v->addLayout(buttonRow_);
    ProgressBar1 = new QProgressBar(page);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    v->addWidget(ProgressBar1);
}

void TFFotoEditorFrame::BuildSecondPage(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);
    auto* marks = new QGridLayout;
    marks->setSpacing(2);
    for (int i = 0; i < 20; ++i) {
        auto* b = new QToolButton(page);
        // The marks are named SpeedButton1 to SpeedButton20 and fill four columns row by row: i =
        // 6 is SpeedButton7 in row 1, column 2.
        b->setObjectName(QString("SpeedButton%1").arg(i + 1));
        b->setToolTip(QString::fromLatin1(kMarkHints[i]));
        b->setFixedSize(40, 40);
        b->setIconSize(QSize(32, 32));
        QObject::connect(b, &QToolButton::clicked, this,
                         [this, b] { Guarded([this, b] { SpeedButtonClick(b); }); });
        marks->addWidget(b, i / 4, i % 4);
        MarkButtons.push_back(b);
    }
    marks->setColumnStretch(4, 1);
    v->addLayout(marks);
    DelAddImageButton = new TVXButton(page, this);
    DelAddImageButton->setObjectName("DelAddImageButton");
    DelAddImageButton->setText(U("Odstranit značku"));
    DelAddImageButton->OnClick = [this](TVXButton*) { Guarded([this] { DelAddImageButtonClick(); }); };
    auto* del = new QHBoxLayout;
    del->addWidget(DelAddImageButton);
    del->addStretch(1);
    v->addLayout(del);

    auto tools = [&](const char* caption, std::vector<QToolButton*>& into, bool fill) {
        v->addWidget(Label(page, this, caption, true));
        auto* h = new QHBoxLayout;
        h->setSpacing(2);
        for (int i = 0; i < 5; ++i) {
            auto* b = new QToolButton(page);
            b->setObjectName(QString("SpeedButton%1").arg(fill ? 36 + i : kHighlighterNumbers[i]));
            b->setCheckable(true);
            b->setFixedSize(36, 36);
            b->setIconSize(QSize(28, 28));
            // Qt toggles a checkable button before it emits clicked, so the handlers already find
            // the new state in isChecked().
            QObject::connect(b, &QToolButton::clicked, this, [this, b, fill] {
                Guarded(
                    [this, b, fill] { fill ? BoundaryFillSpeedButtonClick(b) : HiLiteSpeedButtonClick(b); });
            });
            h->addWidget(b);
            into.push_back(b);
        }
        h->addStretch(1);
        v->addLayout(h);
    };
    tools("Zvýrazňovače:", HighlighterButtons, false);
    tools("Výplň oblasti", FillButtons, true);

    // The one caption that needs two lines at this width.
    auto* heading = new QLabel(U("Citlivost rozlišování barev oblasti výplně:"), page);
    heading->setWordWrap(true);
    v->addWidget(heading);
    // The position is used directly as the tolerance of BoundaryFill. At the left end, 0, only
    // exactly equal colours belong to the area, which is why that end is labelled "max" for
    // sensitivity. The constructor moves the start to 15.
    FillSensitivityTrackBar = Slider(page, this, "FillSensitivityTrackBar", 0, 45, 0, 2);
    auto* sensitivity = new QHBoxLayout;
    sensitivity->addWidget(Label(page, this, "max"));
    sensitivity->addWidget(FillSensitivityTrackBar, 1);
    sensitivity->addWidget(Label(page, this, "min"));
    v->addLayout(sensitivity);

    VXButton3 = new TVXButton(page, this);
    VXButton3->setObjectName("VXButton3");
    VXButton3->setText(U("Zpět"));
    // The same command as UndoButton on the first page, but only this button is switched on and
    // off with the undo states.
    VXButton3->OnClick = [this](TVXButton*) { Guarded([this] { UndoButtonClick(); }); };
    VXButton4 = new TVXButton(page, this);
    VXButton4->setObjectName("VXButton4");
    VXButton4->setText(U("Opakovat"));
    VXButton4->OnClick = [this](TVXButton*) { Guarded([this] { VXButton4Click(); }); };
    auto* undo = new QHBoxLayout;
    undo->addWidget(VXButton3);
    undo->addWidget(VXButton4);
    undo->addStretch(1);
    v->addLayout(undo);
    v->addStretch(1);
}

void TFFotoEditorFrame::MoveUndoIntoButtonRow() {
    // Index 1 lies between Ok and Cancel. Inserting the button here takes it out of the row it was
    // first placed in, so it does not appear twice. The row exists once the constructor has run.
    buttonRow_->insertWidget(1, UndoButton);
}

void TFFotoEditorFrame::LoadCursors() {
    struct {
        const char* name;
        int number;
        QPoint hotSpot;
    } const cursors[] = {{"KYBLIK", crFotoFill, {3, 28}}, {"KRIZEK", crFotoHighlighter, {15, 15}}};
    // The hot spot is the pixel of the cursor that counts as the mouse position. The registered
    // numbers do more than pick a shape: the mouse handlers compare CursorNumber() with them to
    // learn which tool is active.
    for (const auto& c : cursors) {
        QImage image(QString(":/cursors/%1.xpm").arg(c.name));
        if (image.isNull())
            throw EVXException(VXFromQString(QString("napodarilo se nacist kurzor %1").arg(c.name)));
        RegisterCursor(c.number, QCursor(QPixmap::fromImage(image), c.hotSpot.x(), c.hotSpot.y()));
    }
}

void TFFotoEditorFrame::LoadGlyphs() {
    auto glyph = [](QToolButton* b, const QString& name) {
        const QImage image = ReadGraphic(name);
        if (image.isNull())
            throw EVXException("Soubor nelze otevřít: "_vx + VXFromQString(GraphicsDir() + name));
        b->setIcon(QIcon(QPixmap::fromImage(image)));
    };
    for (int i = 0; i < 20; ++i)
        glyph(MarkButtons[i], QString::fromLatin1(kMarkHints[i]) + "s.bmp");
    for (int i = 0; i < 5; ++i) {
        glyph(HighlighterButtons[i], QString::fromLatin1(kHighlighterGlyphs[i]));
        glyph(FillButtons[i], QString::fromLatin1(kFillGlyphs[i]));
    }
}

// Wraps the work of the controls, so that an exception ends in a message instead of passing
// through Qt's event handling. Running out of memory gets its own text because large pictures can
// cause it in a transform or in an undo copy. Other kinds of exception are not caught.
void TFFotoEditorFrame::Guarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const EVXException& e) {
        VXMessageBox(e.Message(), "Chyba"_vx, MB_OK | MB_ICONSTOP);
    } catch (const std::bad_alloc&) {
        VXMessageBox(VXFromQString(U("Pro tuto úpravu obrázku není dost paměti.")), "Chyba"_vx,
                     MB_OK | MB_ICONSTOP);
    }
    // Reached after success and after a caught error alike. A transform that fails part of the way
    // may never report 100 percent, and its progress bar would otherwise stay visible.
    ProgressBar1->hide();
}

// ---------------------------------------------------------------------------------------------
// Undo

const QImage* TFFotoEditorFrame::PushUndoState(const QImage& picture) {
    VXButton4->setEnabled(false);
    VXButton3->setEnabled(true);
    // Drops the states newer than the marker, since a new edit after an undo starts another
    // branch. Before the first edit the marker is outside the list, but the list is empty then and
    // the loop ends at once.
    while (!undo_.empty() && undo_.back().get() != marker_)
        undo_.pop_back();
    // At the full depth the oldest state makes room for the new one, so the list never grows past
    // kUndoDepth.
    if (static_cast<int>(undo_.size()) == kUndoDepth) undo_.erase(undo_.begin());
    // The states are held by pointer so that their addresses survive growth and erasure of the
    // vector; marker_ relies on this. The copy shares its pixels with the live picture until one
    // of them is written to, when Qt separates them.
    undo_.push_back(std::make_unique<QImage>(picture));
    marker_ = undo_.back().get();
    return marker_;
}

int TFFotoEditorFrame::UndoMarkerIndex() const {
    for (size_t i = 0; i < undo_.size(); ++i)
        if (undo_[i].get() == marker_) return static_cast<int>(i);
    return -1;
}

// Returns the state to show and moves the marker one older. With A, B in the list and the marker
// on B, the first undo returns B and marks A, the second returns A. The marker then stays at index
// 0, so further calls return A again.
const QImage* TFFotoEditorFrame::UndoEdit() {
    const int at = UndoMarkerIndex();
    VXButton4->setEnabled(true);
    if (at < 0) return marker_;
    // The oldest state has nothing before it, so the marker cannot move and VXButton3 is switched
    // off.
    if (at == 0) {
        VXButton3->setEnabled(false);
        return marker_;
    }
    const QImage* shown = marker_;
    marker_ = undo_[at - 1].get();
    VXButton3->setEnabled(true);
    return shown;
}

void TFFotoEditorFrame::RedoEdit() {
    const int at = UndoMarkerIndex();
    // Nothing happens without states, with the marker outside the list, or with the marker already
    // on the newest state at UndoCount() - 1. This check also keeps the index at + 1 below within
    // the list.
    if (undo_.empty() || at < 0 || at == UndoCount() - 1) return;
    marker_ = undo_[at + 1].get();
    VXButton4->setEnabled(at + 1 != UndoCount() - 1);
    VXButton3->setEnabled(true);
    VXImageScrollBox1->SetPicture(*marker_);
}

void TFFotoEditorFrame::UndoButtonClick() {
    if (undo_.empty()) return;
    VXImageScrollBox1->SetPicture(*UndoEdit());
}

void TFFotoEditorFrame::VXButton4Click() {
    RedoEdit();
}

// ---------------------------------------------------------------------------------------------
// Operations

void TFFotoEditorFrame::ShowProgress(int percent) {
    if (percent < 100) {
        ProgressBar1->setValue(percent);
        if (ProgressBar1->isHidden()) ProgressBar1->show();
    } else {
        ProgressBar1->hide();
    }
}

// Must run before the picture is touched, because it saves the picture as it is now. source_ gets
// the same content and stays unchanged while a slider is moved. Recording the operation also ends
// a series of another slider.
void TFFotoEditorFrame::Begin(TOperation operation) {
    lastOperation_ = operation;
    source_ = *PushUndoState(VXImageScrollBox1->Picture());
}

// The frame of the one-step edits: save the state, compute from source_ into a separate result,
// then show it. The bitmap is assigned only after success, so a refused transform leaves the shown
// picture alone and its error text reaches the user through Guarded.
void TFFotoEditorFrame::Apply(TOperation operation,
                              const std::function<bool(const QImage&, QImage&, QString&)>& transform) {
    Begin(operation);
    QImage result;
    QString error;
    if (!transform(source_, result, error)) throw EVXException(VXFromQString(error));
    VXImageScrollBox1->Bitmap() = result;
    VXImageScrollBox1->Redraw();
}

// Like Apply, but Begin runs only for the first change of a series. Moving brightness to 5 and
// then to 12 applies 12 to the untouched source_, not to the result of 5, so losses do not add up.
// The whole series also takes a single undo state.
void TFFotoEditorFrame::SliderSeries(TOperation operation,
                                     const std::function<bool(const QImage&, QImage&, QString&)>& transform) {
    if (lastOperation_ != operation) Begin(operation);
    QImage result;
    QString error;
    if (!transform(source_, result, error)) throw EVXException(VXFromQString(error));
    VXImageScrollBox1->Bitmap() = result;
    VXImageScrollBox1->Redraw();
}

void TFFotoEditorFrame::RotationLeftButtonClick() {
    Apply(TOperation::Rotation, [this](const QImage& in, QImage& out, QString& e) {
        // The angle counts clockwise, as the right button's 90 shows, so a quarter turn to the
        // left is 270.
        return imaging::Rotate(in, 270, out, e, Progress());
    });
}

void TFFotoEditorFrame::RotationRightButtonClick() {
    Apply(TOperation::Rotation, [this](const QImage& in, QImage& out, QString& e) {
        return imaging::Rotate(in, 90, out, e, Progress());
    });
}

void TFFotoEditorFrame::RotationButtonClick() {
    const double angle = EditDouble(RotationEdit);
    Apply(TOperation::Rotation, [this, angle](const QImage& in, QImage& out, QString& e) {
        return imaging::Rotate(in, angle, out, e, Progress());
    });
}

void TFFotoEditorFrame::CropButtonClick() {
    const int l = EditInt(VXIntEdit1), t = EditInt(VXIntEdit2), r = EditInt(VXIntEdit3),
              b = EditInt(VXIntEdit4);
    Apply(TOperation::Crop, [&](const QImage& in, QImage& out, QString& e) {
        return imaging::Crop(in, l, t, r, b, out, e, Progress());
    });
    const TVXMouseMode mode = VXImageScrollBox1->MouseMode();
    VXImageScrollBox1->SetMouseMode(mmQuickSelect);
    VXImageScrollBox1->SetMouseMode(mode);
}

void TFFotoEditorFrame::ResizeButtonClick() {
    // The percentage applies to the size stored by the last redraw, and halves round up: 50
    // percent of 1023 is 511.5 and gives 512.
    const double p = EditInt(ResizeEdit) * 0.01;
    // Sizes past the stand-in's limit are refused by the transform; the clamp only keeps the
    // conversion defined.
    auto side = [p](int v) { return static_cast<int>(std::clamp(std::floor(v * p + 0.5), -1.0, 1e7)); };
    const int w = side(pictureWidth_), h = side(pictureHeight_);
    Apply(TOperation::Resize, [&](const QImage& in, QImage& out, QString& e) {
        return imaging::Resize(in, w, h, out, e, Progress());
    });
}

void TFFotoEditorFrame::ResizeButton2Click() {
    const int w = EditInt(ResizeEditX), h = EditInt(ResizeEditY);
    Apply(TOperation::Resize, [&](const QImage& in, QImage& out, QString& e) {
        return imaging::Resize(in, w, h, out, e, Progress());
    });
}

void TFFotoEditorFrame::GrayButtonClick() {
    Apply(TOperation::Grey, [this](const QImage& in, QImage& out, QString& e) {
        return imaging::Greys(in, out, e, Progress());
    });
}

void TFFotoEditorFrame::BrightnessTrackBarChangeData(int32_t value) {
    SliderSeries(TOperation::Brightness, [this, value](const QImage& in, QImage& out, QString& e) {
        return imaging::Brightness(in, value, out, e, Progress());
    });
}

void TFFotoEditorFrame::ContrastTrackBarChangeData(int32_t value) {
    SliderSeries(TOperation::Contrast, [this, value](const QImage& in, QImage& out, QString& e) {
        return imaging::Contrast(in, std::abs(value), value > 0, out, e, Progress());
    });
}

void TFFotoEditorFrame::GammaTrackBarChangeData(int32_t value) {
    // Position 10 gives 1.0 and position 25 gives 2.5. The clamp keeps the result within 0.1 to
    // 7.0 for any value passed in.
    const double gamma = std::clamp(value * 0.1, 0.1, 7.0);
    SliderSeries(TOperation::Gamma, [this, gamma](const QImage& in, QImage& out, QString& e) {
        return imaging::Gamma(in, gamma, out, e, Progress());
    });
}

// Saves the scroll position and sets it again after the redraw, so the view stays where the valuer
// is working when a tool changes only pixels and not the picture's size.
void TFFotoEditorFrame::RedrawKeepingScroll() {
    const int x = VXImageScrollBox1->ScrollX(), y = VXImageScrollBox1->ScrollY();
    VXImageScrollBox1->Redraw();
    VXImageScrollBox1->SetScrollX(x);
    VXImageScrollBox1->SetScrollY(y);
}

void TFFotoEditorFrame::VXButton2Click() {
    Begin(TOperation::HighlighterOrFrame);
    QImage& picture = VXImageScrollBox1->Bitmap();
    if (picture.isNull()) return;
    const int w = picture.width(), h = picture.height();
    QPainter painter(&picture);
    // Six rings, one inside the other, make a black frame six pixels wide painted over the
    // picture's edge. In an 8 x 8 picture the rings measure 8, 6, 4 and 2; the fifth would be
    // empty and ends the loop.
    for (int i = 0; i <= 5; ++i) {
        // The one-pixel ring i pixels inside the border, all four sides.
        const QRect ring(i, i, w - 2 * i, h - 2 * i);
        if (ring.isEmpty()) break;
        painter.fillRect(ring.left(), ring.top(), ring.width(), 1, Qt::black);
        painter.fillRect(ring.left(), ring.bottom(), ring.width(), 1, Qt::black);
        painter.fillRect(ring.left(), ring.top(), 1, ring.height(), Qt::black);
        painter.fillRect(ring.right(), ring.top(), 1, ring.height(), Qt::black);
    }
    // The painter has to release the image before the scroll box redraws from it.
    painter.end();
    RedrawKeepingScroll();
}

void TFFotoEditorFrame::VXButton1Click() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data) return;
    // Bitmap bytes, then a picture Qt holds decoded, then TIFF; the bytes go through the stand-in
    // with its limits.
    QImage pasted;
    auto decode = [&](const char* mime) {
        // Does nothing once a picture has been found, so the order of the calls below is the order
        // of preference. An undecodable format leaves pasted empty and the next one gets its turn.
        if (!pasted.isNull() || !data->hasFormat(mime)) return;
        imaging::Picture picture;
        QString error;
        if (imaging::Decode(data->data(mime), imaging::Format::Unknown, picture, error))
            pasted = picture.image;
    };
    decode("image/bmp");
    decode("image/x-bmp");
    if (pasted.isNull() && data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        // A picture that Qt has already decoded does not pass through imaging::Decode, so its size
        // is checked here.
        if (!image.isNull() && imaging::SizeAllowed(image.width(), image.height())) pasted = image;
    }
    decode("image/png");
    decode("image/tiff");
    if (pasted.isNull()) return;
    // Begins only when there is something to paste, so a clipboard without a usable picture adds
    // no undo state.
    Begin(TOperation::Paste);
    try {
        // The paste goes into the selection if it can. When that throws, the pasted picture
        // replaces the whole one, in a 32-bit format that keeps an alpha channel if it has one.
        VXImageScrollBox1->CopyIntoSelection(pasted);
    } catch (const EVXException&) {
        VXImageScrollBox1->Bitmap() =
            pasted.convertToFormat(pasted.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
    VXImageScrollBox1->Redraw();
}

// ---------------------------------------------------------------------------------------------
// Marks and tools

void TFFotoEditorFrame::SpeedButtonClick(QToolButton* sender) {
    if (!sender) return;
    VXImageScrollBox1->SetCursorNumber(crDefault);
    VXImageScrollBox1->SetMouseMode(mmAnnotation);
    // Set without Begin: the mark lies over the picture and no pixel changes yet, so there is no
    // state to save. It still ends a running slider series, whose next move will begin anew.
    lastOperation_ = TOperation::MarkAdded;
    TVXImageMark* mark = VXImageScrollBox1->Annotations().AddImageMark();
    QImage picture = ReadGraphic(sender->toolTip() + ".bmp");
    if (!picture.isNull()) {
        // Each side is cut to the picture's own separately, so a mark that is too large is
        // distorted rather than made to overhang. The lower limit of 1 keeps the size valid when
        // no picture is loaded.
        if (picture.width() > pictureWidth_ || picture.height() > pictureHeight_)
            picture = picture.scaled(std::max(1, std::min(pictureWidth_, picture.width())),
                                     std::max(1, std::min(pictureHeight_, picture.height())),
                                     Qt::IgnoreAspectRatio, Qt::FastTransformation);
        mark->Transparent = true;
        const int w = picture.width(), h = picture.height();
        const QWidget* area = VXImageScrollBox1->viewport();
        // A mark at least half as wide as the picture starts at the left edge. Otherwise a 60
        // pixel mark on an 800 pixel picture, in a 500 pixel viewport scrolled by 100, gets x =
        // 250 + 100 - 30 = 320. The height follows the same rule.
        const int x = w * 2 >= pictureWidth_ ? 0
                                             : std::min(area->width() / 2, pictureWidth_ / 2) +
                                                   VXImageScrollBox1->ScrollX() - w / 2;
        const int y = h * 2 >= pictureHeight_ ? 0
                                              : std::min(area->height() / 2, pictureHeight_ / 2) +
                                                    VXImageScrollBox1->ScrollY() - h / 2;
        mark->Rect = QRect(x, y, w, h);
    } else {
        // Without a readable file the mark still appears, as an empty square that can be selected
        // and deleted.
        mark->Rect = QRect(0, 0, 100, 100);
    }
    mark->EditMode = true;
    mark->Picture = picture;
    VXImageScrollBox1->Annotations().Select(mark);
    VXImageScrollBox1->Viewport()->update();
}

void TFFotoEditorFrame::DelAddImageButtonClick() {
    TVXAnnotationEditor& marks = VXImageScrollBox1->Annotations();
    const int index = marks.IndexOf(marks.SelectedMark());
    // Without a selected mark nothing is deleted and the click only repaints the view.
    if (marks.SelectedMark() && index >= 0) marks.Delete(index);
    VXImageScrollBox1->Viewport()->update();
}

// Going to the second page switches the mouse to marks. Coming back in that mode paints the marks
// into the picture as one edit with its own undo state, and the first page then always works with
// the rubber band.
void TFFotoEditorFrame::VXPageControl1Change() {
    if (VXPageControl1->currentIndex() == 1) {
        VXImageScrollBox1->SetMouseMode(mmAnnotation);
        return;
    }
    if (!VXImageScrollBox1->Picture().isNull() && VXImageScrollBox1->MouseMode() == mmAnnotation) {
        Begin(TOperation::MarksBurnt);
        TVXAnnotationEditor& marks = VXImageScrollBox1->Annotations();
        // Edit mode is switched off on every mark before burning, so that they go into the picture
        // in their finished state.
        for (int i = 0; i < marks.Count(); ++i)
            marks.Mark(i)->EditMode = false;
        // Burning runs with the view scrolled to the origin. The old position is read before that
        // and set again only after the redraw.
        const int x = VXImageScrollBox1->ScrollX(), y = VXImageScrollBox1->ScrollY();
        VXImageScrollBox1->SetScrollX(0);
        VXImageScrollBox1->SetScrollY(0);
        VXImageScrollBox1->BurnMarks();
        VXImageScrollBox1->Redraw();
        VXImageScrollBox1->SetScrollX(x);
        VXImageScrollBox1->SetScrollY(y);
    }
    VXImageScrollBox1->SetMouseMode(mmRubberband);
}

// Makes both tool rows act as one group in which at most one button is down. Unlike an exclusive
// button group it lets the pressed button be released by a second click, leaving no tool active.
// setChecked does not emit clicked, so the handlers of the released buttons do not run.
void TFFotoEditorFrame::ReleaseOtherTools(QToolButton* pressed) {
    if (!pressed || !pressed->isChecked()) return;
    for (auto* group : {&HighlighterButtons, &FillButtons})
        for (QToolButton* b : *group)
            if (b != pressed) b->setChecked(false);
}

void TFFotoEditorFrame::HiLiteSpeedButtonClick(QToolButton* sender) {
    ReleaseOtherTools(sender);
    for (int i = 0; i < 5; ++i)
        if (HighlighterButtons[i]->isChecked()) {
            // The highlighter needs a dragged rectangle, hence the quick select mode. The cursor
            // number is what makes VXImageScrollBox1QuickSelect act on it.
            toolColour_ = kToolColours[i];
            VXImageScrollBox1->SetCursorNumber(crFotoHighlighter);
            VXImageScrollBox1->SetMouseMode(mmQuickSelect);
            return;
        }
    // Reached when the click released the active highlighter: the page goes back to moving marks.
    VXImageScrollBox1->SetCursorNumber(crDefault);
    VXImageScrollBox1->SetMouseMode(mmAnnotation);
}

void TFFotoEditorFrame::BoundaryFillSpeedButtonClick(QToolButton* sender) {
    ReleaseOtherTools(sender);
    bool down = false;
    for (int i = 0; i < 5; ++i)
        if (FillButtons[i]->isChecked()) {
            toolColour_ = kToolColours[i];
            down = true;
        }
    // Filling needs only a click, so the mouse mode stays the one for marks and the cursor number
    // alone tells VXImageScrollBox1ImageMouseUp that the tool is active.
    VXImageScrollBox1->SetCursorNumber(down ? crFotoFill : crDefault);
    VXImageScrollBox1->SetMouseMode(mmAnnotation);
}

int TFFotoEditorFrame::ToPictureCoordinate(int v) const {
    // At 50 percent a view position of 120 is picture pixel 240; at 200 percent 121 is 60, as the
    // division drops the remainder. The lower limit of 1 prevents a division by zero, and the
    // 64-bit product cannot overflow.
    const int zoom = std::max(1, static_cast<int>(VXImageScrollBox1->Zoom()));
    return static_cast<int>(int64_t(v) * 100 / zoom);
}

uint32_t TFFotoEditorFrame::PixelColour(const QImage& canvas, int x, int y) {
    // A position outside the picture gives a value that ColourMatches refuses as a pixel, so a
    // click beside the picture fills nothing.
    if (!canvas.valid(x, y)) return kInvalidColour;
    return ToColorRef(canvas.pixel(x, y));
}

// Accepts a pixel p in two ways: all its channels lie within t of the average of r, or each lies
// within t of the same channel of r. With r = 200, 190, 180 and t = 15, the pixel 180, 200, 190
// fails the second test by its red but passes the first against the average 190. With t = 0 only
// an equal colour passes.
bool TFFotoEditorFrame::ColourMatches(uint32_t p, uint32_t r, int t) {
    if (p == kInvalidColour) return false;
    const int pr = p & 0xFF, pg = (p >> 8) & 0xFF, pb = (p >> 16) & 0xFF;
    const int rr = r & 0xFF, rg = (r >> 8) & 0xFF, rb = (r >> 16) & 0xFF;
    const int a = (rr + rg + rb) / 3;
    if (std::abs(pr - a) < t && std::abs(pg - a) < t && std::abs(pb - a) < t) return true;
    return std::abs(pr - rr) <= t && std::abs(pg - rg) <= t && std::abs(pb - rb) <= t;
}

// Fills the connected area around a point with a stack of points instead of recursion, so a large
// area cannot exhaust the call stack. Each point taken from the stack fills its row to both sides
// and adds matching pixels from the rows above and below.
void TFFotoEditorFrame::BoundaryFill(QImage& canvas, int x, int y, uint32_t seed, uint32_t fill,
                                     int tolerance) {
    // A click on a place that already has about the fill colour leaves the canvas as it is.
    if (ColourMatches(PixelColour(canvas, x, y), fill, tolerance)) return;
    // The loops below read the pixels as 32-bit values, so any other format is converted first.
    // This must come before bits() is taken, because the conversion replaces the buffer.
    if (canvas.format() != QImage::Format_RGB32 && canvas.format() != QImage::Format_ARGB32)
        canvas =
            canvas.convertToFormat(canvas.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int w = canvas.width(), h = canvas.height();
    // The non-const bits() separates the canvas from images sharing its pixels, so writing through
    // this pointer does not alter the undo state just saved.
    auto* bits = reinterpret_cast<QRgb*>(canvas.bits());
    // The distance between rows in pixels, taken from the image rather than assumed to equal the
    // width.
    const qsizetype stride = canvas.bytesPerLine() / 4;
    // The pixels already filled; a filled pixel never counts as the seed's again.
    std::vector<uint8_t> done(size_t(std::max(0, w)) * std::max(0, h), 0);
    const QRgb colour = FromColorRef(fill);
    auto seedAt = [&](int px, int py) {
        // The done flags are needed to end the loop, because the fill colour may itself match the
        // seed. For a seed of 100, 0, 0 and a tolerance of 45 the average is 33, so black counts
        // as the seed's colour although the clicked pixel did not count as black.
        if (px < 0 || py < 0 || px >= w || py >= h || done[size_t(py) * w + px]) return false;
        return ColourMatches(ToColorRef(bits[py * stride + px]), seed, tolerance);
    };
    auto set = [&](int px, int py) {
        bits[py * stride + px] = colour;
        done[size_t(py) * w + px] = 1;
    };
    std::vector<QPoint> points{{x, y}};
    while (!points.empty()) {
        const QPoint p = points.back();
        points.pop_back();
        // Tested again on removal, since the same pixel can be put on the stack several times or
        // be filled by another row scan in the meantime.
        if (!seedAt(p.x(), p.y())) continue;
        const int py = p.y();
        // In a row whose matching pixels are 3 to 7, a point at 5 fills 4 and 3 here, then 6 and 7
        // in the next loop, and itself last. The scans stop at the first pixel that does not
        // match, at a filled one or at the edge.
        for (int left = p.x() - 1; left > -1 && seedAt(left, py); --left) {
            set(left, py);
            if (seedAt(left, py + 1)) points.emplace_back(left, py + 1);
            if (seedAt(left, py - 1)) points.emplace_back(left, py - 1);
        }
        for (int right = p.x() + 1; seedAt(right, py); ++right) {
            set(right, py);
            if (seedAt(right, py + 1)) points.emplace_back(right, py + 1);
            if (seedAt(right, py - 1)) points.emplace_back(right, py - 1);
        }
        set(p.x(), py);
        // The point's own neighbours above and below, which the two scans do not visit: without
        // them an area reached through a one-pixel passage would stay unfilled.
        if (seedAt(p.x(), py + 1)) points.emplace_back(p.x(), py + 1);
        if (seedAt(p.x(), py - 1)) points.emplace_back(p.x(), py - 1);
    }
}

// Works like a marker pen: only pixels brighter than the colour take it, so dark text stays
// readable. Yellow has length 360, so white paper at 441 turns yellow while a grey of 64, 64, 64
// at 110 stays. A second stroke changes nothing, since 360 is not above 360. With black, every
// other colour is painted over.
void TFFotoEditorFrame::Highlight(QImage& canvas, int left, int top, int right, int bottom, uint32_t colour) {
    const int t = Brightness(colour);
    const QRgb rgb = FromColorRef(colour);
    // The rectangle includes its right and bottom edges and is cut to the canvas, so a drag beyond
    // the picture is allowed. If nothing is left the loops do not run.
    const int x0 = std::max(0, left), x1 = std::min(canvas.width() - 1, right);
    const int y0 = std::max(0, top), y1 = std::min(canvas.height() - 1, bottom);
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            if (Brightness(ToColorRef(canvas.pixel(x, y))) > t) canvas.setPixel(x, y, rgb);
}

void TFFotoEditorFrame::VXImageScrollBox1QuickSelect(int left, int top, int right, int bottom) {
    // The quick select mode alone does not mean highlighting, as CropButtonClick also switches to
    // it for a moment; only the cursor number tells that a highlighter is down.
    if (VXImageScrollBox1->CursorNumber() != crFotoHighlighter) return;
    Begin(TOperation::HighlighterOrFrame);
    Highlight(VXImageScrollBox1->Bitmap(), ToPictureCoordinate(left), ToPictureCoordinate(top),
              ToPictureCoordinate(right), ToPictureCoordinate(bottom), toolColour_);
    RedrawKeepingScroll();
}

void TFFotoEditorFrame::VXImageScrollBox1ImageMouseUp(int x, int y) {
    if (VXImageScrollBox1->CursorNumber() != crFotoFill) return;
    const int px = ToPictureCoordinate(x), py = ToPictureCoordinate(y);
    // The colour under the click is read before filling, because it stays the reference for the
    // whole area while the pixels around it change.
    const uint32_t seed = PixelColour(VXImageScrollBox1->Picture(), px, py);
    Begin(TOperation::AreaFill);
    BoundaryFill(VXImageScrollBox1->Bitmap(), px, py, seed, toolColour_, FillSensitivityTrackBar->Position());
    RedrawKeepingScroll();
}

// ---------------------------------------------------------------------------------------------
// Read-outs and zoom

void TFFotoEditorFrame::VXImageScrollBox1RubberbandChange(int left, int top, int right, int bottom) {
    const double f = 0.01 * VXImageScrollBox1->Zoom();
    auto p = [f](int v) { return static_cast<int>(std::floor(v / f + 0.5)); };
    const int l = p(left), t = p(top), r = p(right), b = p(bottom);
    selection_ = QRect(QPoint(l, t), QPoint(r, b));
    SetInt(VXIntEdit1, l);
    SetInt(VXIntEdit2, t);
    SetInt(VXIntEdit3, pictureWidth_ - r);
    SetInt(VXIntEdit4, pictureHeight_ - b);
    // A band with all four values at zero stands for no selection and clears the label.
    SelectLabel->SetText(l == 0 && t == 0 && r == 0 && b == 0
                             ? QString()
                             : QString::fromUtf8("výběr: (%1,%2),(%3,%4)").arg(l).arg(t).arg(r).arg(b));
}

// Keeps the frame in step with the picture after each edit. The size stored here is the base for
// percentage resizing, the right and bottom crop margins and the placing of marks, so a changed
// picture must be redrawn before those are used.
void TFFotoEditorFrame::VXImageScrollBox1Redraw(const QImage& picture) {
    pictureWidth_ = picture.width();
    pictureHeight_ = picture.height();
    ResolutionLabel->SetText(QString("[%1 x %2]").arg(pictureWidth_).arg(pictureHeight_));
    SetInt(ResizeEditX, pictureWidth_);
    SetInt(ResizeEditY, pictureHeight_);
    const int zoom = std::clamp(static_cast<int>(VXImageScrollBox1->Zoom()), 1, 1000);
    // The field is written only when it differs, and it shows whole percent between 1 and 1000.
    if (EditInt(ZoomEdit) != zoom) {
        // The read-out follows the view; it does not set the zoom back.
        syncingZoom_ = true;
        SetInt(ZoomEdit, zoom);
        syncingZoom_ = false;
    }
}

void TFFotoEditorFrame::ZoomEditChangeData(int32_t value) {
    // Three cases must not reach the view: a value that the redraw handler is just writing, one
    // below 1 such as that of an emptied field, and one the view already has.
    if (!syncingZoom_ && value >= 1 && value != static_cast<int>(VXImageScrollBox1->Zoom()))
        VXImageScrollBox1->SetZoom(value);
}

// The three zoom mode commands leave ZoomEdit alone; after construction this code writes that
// field only in VXImageScrollBox1Redraw.
void TFFotoEditorFrame::OriginalSizeButtonClick() {
    VXImageScrollBox1->SetZoomMode(zmOwnSize);
}
void TFFotoEditorFrame::PageSizeButtonClick() {
    VXImageScrollBox1->SetZoomMode(zmFitToPage);
}
void TFFotoEditorFrame::FullSizeButtonClick() {
    VXImageScrollBox1->SetZoomMode(zmFullPage);
}
