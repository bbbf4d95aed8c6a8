#pragma once
// TVXHyperLink: a label that opens its link when it is clicked: "http://" or "mailto:" put in
// front of its Url, handed to the desktop's default handler.

#include "VXWinControl.h"

#include <QLabel>

#include <cstdint>
#include <functional>

enum TVXHyperLinkProtocol : uint8_t { lpHttp, lpMailto };

class TVXHyperLink : public QLabel, public TVXComponent {
public:
    using TNotifyEvent = std::function<void(TVXHyperLink* sender)>;

    explicit TVXHyperLink(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXHyperLink() override;

    // Stored without leading and trailing blanks and control characters, in lower case.
    void SetUrl(const QString& value);
    const QString& Url() const { return url_; }
    // The link a click opens; empty when Url is empty. The scheme is put in front even when Url
    // holds one already.
    QString Link() const;
    // The text shown; an auto-sized link fits its size to it.
    void SetCaption(const QString& text);
    void SetAutoSize(bool value);
    bool AutoSize() const { return autoSize_; }

    TVXHyperLinkProtocol Protocol = lpHttp;
    TNotifyEvent OnBeforeLink;
    // A left click (press and release on the link), after the link was opened.
    TNotifyEvent OnClick;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QString url_;
    bool autoSize_ = true;
    bool pressed_ = false;
};
