#pragma once
// TVXMemo: a fixed multi-line text of a form, painted by the control itself: black text, opaque on
// the memo's colour, one line per entry or, with AutoWrap, all entries as one wrapped paragraph.
// No caret, no input, no binding.

#include "VXWinControl.h"

#include <QStringList>
#include <QWidget>

class QPainter;

class TVXMemo : public QWidget, public TVXWinControl {
public:
    explicit TVXMemo(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXMemo() override;

    const QStringList& Lines() const { return lines_; }
    // Copies the lines (nothing for null) and repaints.
    void SetLines(const QStringList* lines);
    void SetLines(const QStringList& lines) { SetLines(&lines); }
    // The text split at its line breaks into Lines.
    void SetText(const QString& text);
    QString Text() const { return lines_.join(QLatin1Char('\n')); }
    void SetAutoWrap(bool value);
    bool AutoWrap() const { return autoWrap_; }
    void SetParentColor(bool value);
    bool ParentColor() const { return parentColor_; }
    // The colour the memo is filled with.
    QColor MemoColor() const;

    virtual void Paint(QPainter& painter);
    // Fills the client area with the memo's colour.
    void ClearRect(QPainter& painter);

protected:
    void paintEvent(QPaintEvent* e) override;
    void InheritedKeyPress(QKeyEvent* e) override { QWidget::keyPressEvent(e); }

private:
    QStringList lines_;
    bool autoWrap_ = false;
    bool parentColor_ = true;
};
