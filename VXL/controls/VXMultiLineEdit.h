#pragma once
// TVXMultiLineEdit: the word-wrapping edit of long texts and long formulas, bound to a String or an
// Expression item. It behaves as the one-line edits do (looks, first key, commit when the focus
// leaves it within its form, Escape reloads), keeps its visual lines in Lines, can grow with them,
// and shows a formula's value in a result label.
//
// In typesetting mode a formula wraps only after an operator whose nearest non-blank predecessor
// is no operator, and the operator at a line's end is repeated at the start of the next line. The
// window text is then the concatenation of Lines; a mark per character tells the repeated
// operators (1) from the content (0), and only the content is stored.

#include "VXWinControl.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

#include "VXLabel.h"

enum TMemoContentType : uint8_t { mctAuto, mctString, mctExpression };

// The typesetting of a formula into lines of at most `fits` width: the lines and one mark per
// character of their concatenation. Widget-free, so that the rule can be checked on its own.
struct TVXTypesetLines {
    QStringList Lines;
    std::vector<uint8_t> Marks;
};
TVXTypesetLines VXTypesetFormula(const QString& content,
                                 const std::function<bool(const QString& line)>& fits);

class TVXMultiLineEdit : public QPlainTextEdit, public TVXWinControl {
public:
    explicit TVXMultiLineEdit(QWidget* parent = nullptr, TVXComponent* owner = nullptr);
    ~TVXMultiLineEdit() override;

    void GetData() override;
    // An unbound edit accepts without writing, as the other edits do.
    bool SetData(void* value, eSetOperation operation) override;
    void SetActive() override;
    void SetEdited() override;
    void SetInactive() override;
    void CreateWnd() override;
    bool KillFocus(QWidget* receiving) override;
    void FocusGained(QWidget* previous) override;

    TMemoContentType DetermineContentType() const;
    // The stored form: without typesetting the window text (line breaks as CR LF), with it the
    // lines without their repeated operators.
    QString GetContent() const;
    virtual void Clear();
    virtual bool OnVK_BACK();
    // Position in the window text <-> line index and 1-based column; -1 for what lies outside.
    void PosToIndexes(int32_t pos, int32_t& line, int32_t& column) const;
    int32_t IndexesToPos(int32_t line, int32_t column) const;

    bool ExprAutoDivide() const { return exprAutoDivide_; }
    void SetExprAutoDivide(bool value);
    bool AutoHeight() const { return autoHeight_; }
    void SetAutoHeight(bool value);
    const QStringList& Lines() const { return lines_; }
    // The window text becomes the concatenation of the given lines.
    void SetLines(const QStringList& lines);
    TMemoContentType ContentType() const { return contentType_; }
    void SetContentType(TMemoContentType value);
    TVXLabel* ResultLabel() const { return resultLabel_; }
    void SetResultLabel(TVXLabel* label);
    int32_t ResultDecPlaces() const { return resultDecPlaces_; }
    void SetResultDecPlaces(int32_t value);
    QString ResultText;
    void SetWidth(int width);

    // The window text, as the window holds it (typesetting: no line breaks; else CR LF).
    QString WindowText() const;
    // Set from outside: every character is content.
    void SetWindowText(const QString& text);
    const std::vector<uint8_t>& Marks() const { return marks_; }
    int32_t GetSelStart() const;
    void SetSelStart(int32_t start);
    int32_t GetSelLength() const;
    void SetSelLength(int32_t length);
    QString GetSelText() const;
    // The height for the lines: lines x line height + 5, one more from two lines, 20 without.
    int CalcHeight() const;
    void UpdateResultLabel();

    bool OnVK_LEFT() override;
    bool OnVK_RIGHT() override;
    bool OnVK_UP() override;
    bool OnVK_DOWN() override;
    bool OnVK_DELETE() override;

    std::function<void(TVXMultiLineEdit* sender, double value, bool flag)> OnChangeData;

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void InheritedKeyPress(QKeyEvent* e) override { QPlainTextEdit::keyPressEvent(e); }
    void WMKeyDown(QKeyEvent* e) override;
    void WMChar(QKeyEvent* e) override;
    void WMCut() override;
    void WMCopy() override;
    void WMPaste() override;
    void InheritedCut() override { cut(); }
    void InheritedCopy() override { copy(); }
    void InheritedPaste() override { paste(); }

private:
    bool Typesetting() const { return exprAutoDivide_; }
    // The update step: Lines from the text, the typesetting, the height and the result label.
    void UpdateStep();
    void Retypeset(int32_t selStart, int32_t selEnd);
    void ShowLines();
    void RebuildTextLines();
    void SetCaretVisible(bool visible);
    int AvailableWidth() const;
    // Window position <-> position in the widget's document.
    int DocPos(int32_t winPos) const;
    int32_t WinPos(int docPos) const;
    void WinSelection(int32_t& start, int32_t& end) const;
    void SetWinSelection(int32_t start, int32_t end);
    // Typesetting edits on the window text.
    void RemoveRange(int32_t from, int32_t to);
    void InsertText(const QString& text);
    bool CaretAtFirstLine() const;
    bool CaretAtLastLine() const;
    bool CaretAtStart() const;
    bool CaretAtEnd() const;
    void RefreshSheet();

    bool exprAutoDivide_ = false;
    bool autoHeight_ = false;
    QStringList lines_;
    std::vector<int32_t> lineStarts_; // window positions of the lines
    TMemoContentType contentType_ = mctAuto;
    QPointer<TVXLabel> resultLabel_;
    int32_t resultDecPlaces_ = 2;
    QString text_; // the window text while typesetting
    std::vector<uint8_t> marks_;
    bool settingText_ = false;
    bool committing_ = false;
};
