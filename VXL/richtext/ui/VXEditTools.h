#pragma once
// Editing tools of the rich-text control beyond its formatting dialogs: find and replace, the
// symbol and the bullet dialogs, the operations on the table at the caret and pictures from
// files. Each works on the control's view, so that the editor's own undo records it.

#include "VXCustomDlg.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TVXRichText;

namespace VXEdit {

struct TFindOptions {
    bool MatchCase = false;
    bool WholeWord = false;
};

// The text after the caret (or the selection), wrapping once to the start; the find is selected.
// False when the text does not occur.
bool FindNext(TVXRichText* editor, const QString& text, TFindOptions options = {});
// A selection that is the text is replaced, then the next occurrence is selected. False when no
// further occurrence follows.
bool ReplaceNext(TVXRichText* editor, const QString& text, const QString& by, TFindOptions options = {});
// Every occurrence from the start, as one undo step; the count.
int ReplaceAll(TVXRichText* editor, const QString& text, const QString& by, TFindOptions options = {});

// The last text searched for, shared by every editor (find next repeats it).
QString& LastFindText();
TFindOptions& LastFindOptions();

enum TTableOperation : int {
    toSplitCells,
    toCombineCells,
    toInsertRow,
    toSelectRow,
    toDeleteRow,
    toInsertColumn,
    toSelectColumn,
    toDeleteColumn,
};
// False when the caret stands in no table (or the operation has nothing to work on).
bool TableOperation(TVXRichText* editor, TTableOperation operation);

enum TPictureKind : int { pkNone, pkImage, pkJpeg, pkGif };
// By the file's extension: BMP and WMF the general image, JPG and JPEG the JPEG image, GIF the GIF
// image; anything else none.
TPictureKind PictureKindOf(const QString& path);
// The picture at the caret in its own size; false (nothing inserted) for another extension or a
// file that cannot be read as its kind.
bool InsertPictureFile(TVXRichText* editor, const QString& path);

enum TBulletKind : int { bkNone, bkBullet, bkDash, bkNumber, bkLetter };
// Every paragraph of the selection (the caret's without one) gets the mark and a tab with a
// hanging indent, numbers counting from 1; bkNone removes a mark set so.
void ApplyBullets(TVXRichText* editor, TBulletKind kind);

} // namespace VXEdit

// "Najít" and "Nahradit": modeless, on one editor; the searched text stays for find next.
class TFFindDlg : public QDialog {
public:
    TFFindDlg(TVXRichText* editor, bool replace, QWidget* parent = nullptr);

    void FindClick();
    void ReplaceClick();
    void ReplaceAllClick();

    QLineEdit* FindEdit = nullptr;
    QLineEdit* ReplaceEdit = nullptr;
    QCheckBox* MatchCase = nullptr;
    QCheckBox* WholeWord = nullptr;
    QPushButton *FindButton = nullptr, *ReplaceButton = nullptr, *ReplaceAllButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QLabel* Result = nullptr;
    QPointer<TVXRichText> RichText;

private:
    VXEdit::TFindOptions Options() const;
    void Remember();
};

// "Symbol": a grid of characters; a click inserts the character at the editor's caret.
class TVXSymbolDlg : public TVXCustomDlg {
public:
    explicit TVXSymbolDlg(QObject* owner = nullptr) : TVXCustomDlg(owner) {}
    bool Execute() override;
    // The characters the grid offers.
    static QString Symbols();
    QPointer<TVXRichText> RichText;
};

// "Odrážky a číslování": the kinds of VXEdit::ApplyBullets as a list; OK applies the choice.
class TVXBulletDlg : public TVXCustomDlg {
public:
    explicit TVXBulletDlg(QObject* owner = nullptr) : TVXCustomDlg(owner) {}
    bool Execute() override;
    QPointer<TVXRichText> RichText;
};
