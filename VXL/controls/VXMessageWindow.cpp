/*
 * Shows a small modeless window with a main line, a second line and a progress bar. The
 * constructor builds the children, places the window, fits it and shows it. A change of the second
 * line or of the bar's visibility ends in Fit, which computes the fixed window size from the
 * children's geometry.
 */
#include "VXMessageWindow.h"

#include "VXLabel.h"
#include "VXString.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>

TFMessage::TFMessage(TVXComponent* owner) : TVXChildForm(nullptr, owner) {
    setObjectName("FMessage");
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The waiting message does not take the focus from the control being worked in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QString::fromUtf8("Zpráva programu Tamvaronix"));
    QFont f = font();
    f.setPixelSize(13);

    Zprava1 = new TVXLabel(this, this);
    Zprava1->setObjectName("Zprava1");
    Zprava1->setFont(f);
    Zprava1->setGeometry(kBorder, kBorder, 400, 20);
    Zprava1->SetText(" ");

    Zprava2 = new TVXLabel(this, this);
    Zprava2->setObjectName("Zprava2");
    Zprava2->setFont(f);
    Zprava2->setGeometry(kBorder, kBorder + 25, 9, 20);
    Zprava2->SetText(" ");
    Zprava2->OnAutoWidth = [this](TVXLabel*, uint32_t width) { Zprava2AutoWidth(width); };
    Zprava2->SetAutoWidth(true);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();

    FormCreate();
    Loaded();
    Fit();
    show();
}

TFMessage::~TFMessage() = default;

void TFMessage::SetText(const TVXString& text) {
    Zprava1->SetText(VXToQString(text));
}

void TFMessage::ExtendedMessage(const TVXString& text) {
    Zprava2->SetText(VXToQString(text));
    // Called directly as well as from OnAutoWidth, so the line's height and the window follow even
    // a text that leaves the width as it was.
    Zprava2AutoWidth(static_cast<uint32_t>(Zprava2->width()));
}

void TFMessage::ProgressBarShow() {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    Fit();
}

void TFMessage::ProgressBarHide() {
    ProgressBar1->hide();
    Fit();
}

void TFMessage::ProgressBarPosition(int position) {
    ProgressBar1->setValue(position);
}

void TFMessage::FormCreate() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect g = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // A screen of 1920 x 1080 gives 900, 500; without a screen the assumed 1024 x 768 gives 452,
    // 364.
    move(g.width() / 2 - 60, g.height() / 2 - 20);
}

void TFMessage::Zprava2AutoWidth(uint32_t) {
    Zprava2->resize(Zprava2->width(), Zprava2->text().isEmpty() ? 0 : Zprava1->height());
    Fit();
}

void TFMessage::Fit() {
    // The window takes the extent of its visible lines, the progress bar along its bottom.
    int right = 0, bottom = 0;
    for (const QWidget* w : {static_cast<QWidget*>(Zprava1), static_cast<QWidget*>(Zprava2)}) {
        if (w->isHidden()) continue;
        right = std::max(right, w->geometry().right() + 1);
        if (w->height() > 0) bottom = std::max(bottom, w->geometry().bottom() + 1);
    }
    if (!ProgressBar1->isHidden()) {
        ProgressBar1->setGeometry(kBorder, bottom + 5, right - kBorder, 16);
        bottom = ProgressBar1->geometry().bottom() + 1;
    }
    setFixedSize(right + kBorder, bottom + kBorder);
}
