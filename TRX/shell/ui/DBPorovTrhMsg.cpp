#include "DBPorovTrhMsg.h"

#include "MainWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

TFDBPorovTrhMsg::TFDBPorovTrhMsg(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FDBPorovTrhMsg");
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameStyle();
    auto* layout = new QVBoxLayout(this);
    Caption = new QLabel(this);
    Caption->setObjectName("Caption");
    QFont bold = Caption->font();
    bold.setBold(true);
    Caption->setFont(bold);
    Text = new QLabel(this);
    Text->setObjectName("Text");
    layout->addWidget(Caption);
    layout->addWidget(Text);
    setMinimumWidth(360);
    Loaded();
}

void TFDBPorovTrhMsg::setFrameStyle() {
    setStyleSheet("TFDBPorovTrhMsg { border: 1px solid palette(dark); }");
}

void TFDBPorovTrhMsg::SetTexts(const QString& caption, const QString& text) {
    Caption->setText(caption);
    Text->setText(text);
}

void TFDBPorovTrhMsg::FormStaticShow() {
    adjustSize();
    if (QWidget* main = TFMainWindow::Instance()) {
        const QRect r = main->geometry();
        move(r.center() - rect().center());
    }
    show();
    repaint();
}

void TFDBPorovTrhMsg::FormStaticHide() {
    hide();
}

TFDBPorovTrhMsg* FDBPorovTrhMsg() {
    static QPointer<TFDBPorovTrhMsg> window;
    if (!window) window = new TFDBPorovTrhMsg(TFMainWindow::Instance());
    return window;
}

void CreateShellEntryForms() {
    (void)FDBPorovTrhMsg();
}
