/*
 * Shows one small message window while the GUI thread is busy with long work. A caller gets the
 * shared window from FDBPorovTrhMsg, may change its words with SetTexts, calls FormStaticShow
 * before the work and FormStaticHide after it. Timer1 is a second way to close the window, for
 * callers that start it.
 */
#include "DBPorovTrhMsg.h"

#include "MainWindow.h"
#include "VXFiles.h"
#include "VXPath.h"
#include "VXString.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

namespace {

// A picture that cannot be loaded leaves the pixmap null; the window then appears with its text
// and no picture.
QPixmap ProgressPicture() {
    QPixmap picture;
    picture.load(QString::fromStdString(NativePath(GetExeDir() + "Graphics\\DBPorovTrhMsg.png")));
    return picture;
}

} // namespace

TFDBPorovTrhMsg::TFDBPorovTrhMsg(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FDBPorovTrhMsg");
    // A title bar without border icons; it never takes the focus from the window being worked in.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setModal(false);
    setWindowTitle(QString::fromUtf8("Databáze porovnatelných nemovitostí"));
    setFixedSize(316, 82);

    QFont bold = font();
    bold.setBold(true);
    StaticText1 = new QLabel(this);
    StaticText1->setObjectName("StaticText1");
    StaticText1->setFont(bold);
    StaticText1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    StaticText1->setGeometry(8, 10, 300, 20);
    StaticText1->setText(QString::fromUtf8("Probíhá hledání vyhovujících nemovitostí ..."));

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setScaledContents(true);
    Image1->setGeometry(20, 44, 277, 21);
    Image1->setPixmap(ProgressPicture());

    // Label1 is a child of Image1, so its coordinates count from the picture's corner and it
    // covers the picture exactly. The explicit hide keeps it invisible when the window is shown,
    // until someone shows it.
    Label1 = new QLabel(Image1);
    Label1->setObjectName("Label1");
    Label1->setFont(bold);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(0, 0, 277, 21);
    Label1->setText(QStringLiteral("100 %"));
    Label1->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Loaded();
}

void TFDBPorovTrhMsg::SetTexts(const QString& text, const QString& caption) {
    StaticText1->setText(text);
    setWindowTitle(caption);
}

void TFDBPorovTrhMsg::FormStaticShow() {
    // A timer still running from an earlier use would otherwise close the window in the middle of
    // the new work.
    Timer1->stop();
    if (QWidget* main = TFMainWindow::Instance()) {
        const QRect r = main->frameGeometry();
        // Centres on the main window's frame: a centre at (800, 500) less half of 316 x 82 gives
        // (642, 459). Without a main window the position is left alone.
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    // The caller goes on with long work on this thread: the window is drawn now, not by the loop.
    repaint();
}

void TFDBPorovTrhMsg::FormStaticHide() {
    hide();
}

void TFDBPorovTrhMsg::Timer1Timer() {
    // QTimer repeats by default; stopping it here makes each start good for one closing only.
    Timer1->stop();
    hide();
}

TFDBPorovTrhMsg* FDBPorovTrhMsg() {
    // The main window owns the message window and deletes it with itself. QPointer then turns
    // null, so a later call makes a new window instead of returning a dangling pointer.
    static QPointer<TFDBPorovTrhMsg> window;
    if (!window) window = new TFDBPorovTrhMsg(TFMainWindow::Instance());
    return window;
}

// Must run once the main window exists, because the parent is taken only at the moment the message
// window is made.
void CreateShellEntryForms() {
    (void)FDBPorovTrhMsg();
}
