/*
 * Opens a link on the left press and reports the click on the release. SetUrl cleans the address,
 * Link puts the scheme chosen by Protocol in front, and mousePressEvent hands the result to the
 * desktop. pressed_ carries the press over to mouseReleaseEvent, which calls OnClick even when
 * there was no link to open.
 */
#include "VXHyperLink.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

TVXHyperLink::TVXHyperLink(QWidget* parent, TVXComponent* owner) : QLabel(parent), TVXComponent(this, owner) {
    setFocusPolicy(Qt::NoFocus);
    // The label's own link handling stays off: the click opens the link.
    setTextInteractionFlags(Qt::NoTextInteraction);
}

TVXHyperLink::~TVXHyperLink() = default;

void TVXHyperLink::SetUrl(const QString& value) {
    qsizetype begin = 0, end = value.size();
    while (begin < end && value.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && value.at(end - 1).unicode() <= 0x20)
        --end;
    url_ = value.mid(begin, end - begin).toLower();
}

QString TVXHyperLink::Link() const {
    if (url_.isEmpty()) return {};
    return (Protocol == lpMailto ? QStringLiteral("mailto:") : QStringLiteral("http://")) + url_;
}

void TVXHyperLink::SetCaption(const QString& text) {
    setText(text);
    if (autoSize_) adjustSize();
}

void TVXHyperLink::SetAutoSize(bool value) {
    autoSize_ = value;
    if (value) adjustSize();
}

void TVXHyperLink::changeEvent(QEvent* e) {
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange && autoSize_) adjustSize();
}

void TVXHyperLink::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        pressed_ = true;
        if (!url_.isEmpty()) {
            // Not called for an empty Url. A handler that empties the Url stops the opening.
            if (OnBeforeLink) OnBeforeLink(this);
            // The link as it stands after OnBeforeLink.
            if (const QString link = Link(); !link.isEmpty()) QDesktopServices::openUrl(QUrl(link));
        }
    }
    QLabel::mousePressEvent(e);
}

void TVXHyperLink::mouseReleaseEvent(QMouseEvent* e) {
    const bool click = e->button() == Qt::LeftButton && pressed_ && rect().contains(e->position().toPoint());
    // Dropped on a left release outside the label too, so click has to be worked out before this
    // line.
    if (e->button() == Qt::LeftButton) pressed_ = false;
    QLabel::mouseReleaseEvent(e);
    if (click && OnClick) OnClick(this);
}
