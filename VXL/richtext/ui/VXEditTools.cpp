/*
 * Searches text, edits tables, inserts pictures and marks paragraphs in a rich-text control, and
 * shows dialogs for some of this. The VXEdit functions work on the document of the control's view
 * through text cursors; a QTextCursor is a copy, so it is handed back to the view where the caret
 * must move. The dialogs collect input and call these functions, except the symbol dialog, which
 * inserts by itself. The last search text and options live in function statics that the find
 * dialog writes before searching and reads when built. Bullet marks are ordinary paragraph text,
 * so BulletMark must recognise whatever BulletText writes.
 */
#include "VXEditTools.h"

#include "RichFormat.h"
#include "RichPicture.h"
#include "VXRichText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QVBoxLayout>


namespace {

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QTextDocument::FindFlags Flags(VXEdit::TFindOptions o) {
    QTextDocument::FindFlags flags;
    if (o.MatchCase) flags |= QTextDocument::FindCaseSensitively;
    if (o.WholeWord) flags |= QTextDocument::FindWholeWords;
    return flags;
}

// Case follows the same option as in Flags, so a hit that FindNext selected in another case still
// counts as the text when case is ignored.
bool SameText(const QString& a, const QString& b, VXEdit::TFindOptions o) {
    return a.compare(b, o.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

// The mark ApplyBullets puts before a paragraph's text.
const QRegularExpression& BulletMark() {
    // The tab is part of the mark: "1. word" typed with a space is left alone, while "12." and a
    // tab match with a captured length of 4. Each form that BulletText produces needs its
    // alternative here, otherwise ApplyBullets would put a second mark before the first.
    static const QRegularExpression mark(QStringLiteral("^(\u2022|\u2013|\\d+\\.|[a-z]\\))\t"));
    return mark;
}

QString BulletText(VXEdit::TBulletKind kind, int number) {
    switch (kind) {
    case VXEdit::bkBullet:
        return QStringLiteral("\u2022\t");
    case VXEdit::bkDash:
        return QStringLiteral("\u2013\t");
    case VXEdit::bkNumber:
        return QString::number(number) + QStringLiteral(".\t");
    case VXEdit::bkLetter:
        // Letters start over after z: number 1 gives a, 26 gives z and 27 gives a again. That
        // keeps the mark to the single letter BulletMark looks for.
        return QString(QChar('a' + (number - 1) % 26)) + QStringLiteral(")\t");
    default:
        return {};
    }
}

// A placeable metafile names its frame and units in its header; others carry no size.
bool MetafileSize(const QByteArray& data, int32_t& widthTwips, int32_t& heightTwips) {
    // The length is checked before the lambdas index the data; the highest byte read below is at
    // offset 15.
    if (data.size() < 22) return false;
    // Puts two bytes together with the low one first. The casts to uint8_t matter where char is
    // signed: a byte above 127 would otherwise be sign-extended and spoil the upper bits.
    const auto u16 = [&](int at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(data[at]) |
                                     (static_cast<uint8_t>(data[at + 1]) << 8));
    };
    // Frame corners are signed, as the origin may lie inside the picture: a left of -100 and a
    // right of 900 give a width of 1000.
    const auto s16 = [&](int at) { return static_cast<int16_t>(u16(at)); };
    if (u16(0) != 0xCDD7 || u16(2) != 0x9AC6) return false;
    const int inch = u16(14);
    const int w = s16(10) - s16(6);
    const int h = s16(12) - s16(8);
    if (inch <= 0 || w <= 0 || h <= 0) return false;
    // Units to twips at 1440 per inch: a width of 2000 with 1000 units per inch gives 2880 twips.
    // The division cuts off, so a tiny frame can end at 0, which the return below refuses.
    widthTwips = static_cast<int32_t>(static_cast<int64_t>(w) * 1440 / inch);
    heightTwips = static_cast<int32_t>(static_cast<int64_t>(h) * 1440 / inch);
    return widthTwips > 0 && heightTwips > 0;
}

} // namespace

namespace VXEdit {

// Returned by reference so that callers can assign to it. It is empty until something is stored,
// and lasts as long as the program.
QString& LastFindText() {
    static QString text;
    return text;
}

TFindOptions& LastFindOptions() {
    static TFindOptions options;
    return options;
}

bool FindNext(TVXRichText* editor, const QString& text, TFindOptions options) {
    if (!editor || text.isEmpty()) return false;
    QTextEdit* view = editor->Internal();
    QTextDocument* doc = view->document();
    const QTextCursor from = view->textCursor();
    // Starting at the end of the selection steps over the hit selected last time; from its start
    // the same one would be found again.
    QTextCursor found = doc->find(text, from.selectionEnd(), Flags(options));
    // The second search covers the whole document, so a sole occurrence that is already selected
    // is found once more and the result is still true.
    if (found.isNull()) found = doc->find(text, 0, Flags(options));
    if (found.isNull()) return false;
    view->setTextCursor(found);
    view->ensureCursorVisible();
    return true;
}

bool ReplaceNext(TVXRichText* editor, const QString& text, const QString& by, TFindOptions options) {
    if (!editor || text.isEmpty()) return false;
    QTextEdit* view = editor->Internal();
    QTextCursor selection = view->textCursor();
    // With nothing suitable selected this step is skipped and the call just finds. The first press
    // in the dialog therefore usually selects a hit, and the next one replaces it.
    if (selection.hasSelection() && SameText(selection.selectedText(), text, options)) {
        selection.insertText(by);
        // After insertText the cursor stands behind the new text. Giving it to the view makes
        // FindNext continue from there and not inside the replacement.
        view->setTextCursor(selection);
    }
    return FindNext(editor, text, options);
}

int ReplaceAll(TVXRichText* editor, const QString& text, const QString& by, TFindOptions options) {
    if (!editor || text.isEmpty()) return 0;
    QTextEdit* view = editor->Internal();
    QTextDocument* doc = view->document();
    QTextCursor edit(doc);
    // An edit block belongs to the document, not to one cursor, so the insertions made below
    // through other cursors fall into the same undo step. It has to be closed on each way out.
    edit.beginEditBlock();
    int count = 0;
    int position = 0;
    for (;;) {
        QTextCursor found = doc->find(text, position, Flags(options));
        if (found.isNull()) break;
        found.insertText(by);
        // Continuing behind the inserted text is what ends the loop when the replacement contains
        // the search text. Replacing "a" by "aa" in "aba" goes on at 2, finds the second hit at 3,
        // goes on at 5 and stops with a count of 2.
        position = found.position();
        ++count;
    }
    edit.endEditBlock();
    return count;
}

bool TableOperation(TVXRichText* editor, TTableOperation operation) {
    if (!editor) return false;
    QTextEdit* view = editor->Internal();
    QTextCursor cursor = view->textCursor();
    QTextTable* table = cursor.currentTable();
    if (!table) return false;
    const QTextTableCell cell = table->cellAt(cursor);
    if (!cell.isValid()) return false;
    // For a merged cell these are its top left row and column, so that together with the spans
    // they describe the whole area it covers.
    const int row = cell.row();
    const int column = cell.column();
    const auto select = [&](const QTextTableCell& first, const QTextTableCell& last) {
        QTextCursor c = first.firstCursorPosition();
        c.setPosition(last.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        view->setTextCursor(c);
    };
    QTextCursor edit(view->document());
    edit.beginEditBlock();
    // The result is kept in a variable because a return from inside the switch would leave the
    // edit block open.
    bool done = true;
    switch (operation) {
    case toSplitCells:
        // splitCell works only on a cell that spans several rows or columns, so a plain cell needs
        // the other way below.
        if (cell.rowSpan() > 1 || cell.columnSpan() > 1) {
            table->splitCell(row, column, 1, 1);
        } else {
            // A single cell becomes two: a new column beside it, joined again in the other rows.
            table->insertColumns(column + 1, 1);
            // In a table of three rows with the caret in row 1, rows 0 and 2 get their cell joined
            // with the new one and look as before, while row 1 keeps both. A cell that already
            // reached across the insertion point was widened by insertColumns, has a span above 1
            // and needs no merge.
            for (int r = 0; r < table->rows(); ++r)
                if (r != row && table->cellAt(r, column).columnSpan() == 1)
                    table->mergeCells(r, column, 1, 2);
        }
        break;
    case toCombineCells:
        // A complex selection is one that reaches over several cells. A caret, or text selected
        // inside one cell, leaves nothing to merge and gives false.
        if (cursor.hasComplexSelection())
            table->mergeCells(cursor);
        else
            done = false;
        break;
    case toInsertRow:
        // The new row takes the caret's index, so it appears above the caret's row; a new column
        // likewise appears before the caret's column.
        table->insertRows(row, 1);
        break;
    case toSelectRow:
        select(table->cellAt(row, 0), table->cellAt(row, table->columns() - 1));
        break;
    case toDeleteRow:
        // The span counts: with the caret in a cell merged over two rows, both rows go. Columns
        // are removed by the same rule.
        table->removeRows(row, cell.rowSpan());
        break;
    case toInsertColumn:
        table->insertColumns(column, 1);
        break;
    case toSelectColumn:
        select(table->cellAt(0, column), table->cellAt(table->rows() - 1, column));
        break;
    case toDeleteColumn:
        table->removeColumns(column, cell.columnSpan());
        break;
    }
    edit.endEditBlock();
    return done;
}

TPictureKind PictureKindOf(const QString& path) {
    // Only what follows the last dot counts, in either case, and the file is not opened: "a.b.Gif"
    // is a GIF and a name without a dot yields pkNone.
    const QString ext = QFileInfo(path).suffix().toUpper();
    if (ext == "BMP" || ext == "WMF") return pkImage;
    if (ext == "JPG" || ext == "JPEG") return pkJpeg;
    if (ext == "GIF") return pkGif;
    return pkNone;
}

bool InsertPictureFile(TVXRichText* editor, const QString& path) {
    if (!editor) return false;
    const TPictureKind kind = PictureKindOf(path);
    if (kind == pkNone) return false;
    std::optional<TRichPicture> picture;
    // pkImage stands for both BMP and WMF, so the extension is asked again. A metafile is stored
    // with its bytes as they are, and its size has to come from its own header.
    if (QFileInfo(path).suffix().toUpper() == "WMF") {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return false;
        TRichPicture p;
        p.Kind = TRichPicture::Wmf;
        p.KindParam = 8;
        p.Data = file.readAll();
        // Without a readable size the metafile is refused, before anything in the document has
        // changed.
        if (!MetafileSize(p.Data, p.GoalWidth, p.GoalHeight)) return false;
        // The metafile's own size in 0.01 mm.
        p.Width = static_cast<int32_t>(static_cast<int64_t>(p.GoalWidth) * 2540 / 1440);
        // Derived from the goal size, so MetafileSize must have run: 2880 twips, two inches, give
        // 5080.
        p.Height = static_cast<int32_t>(static_cast<int64_t>(p.GoalHeight) * 2540 / 1440);
        picture = p;
    } else {
        picture = PictureFromFile(path);
    }
    if (!picture) return false;
    // One count for all editors, raised only once a picture has been read. Names handed out here
    // thus do not repeat within a document, where a second picture under a known name could be
    // taken for the first.
    static int counter = 0;
    QTextEdit* view = editor->Internal();
    QTextCursor cursor = view->textCursor();
    // A selection in the view is replaced by the picture; the cursor handed back afterwards leaves
    // the caret behind it.
    cursor.insertImage(
        PictureFormat(view->document(), *picture, QStringLiteral("vxpicture:%1").arg(++counter)));
    view->setTextCursor(cursor);
    return true;
}

void ApplyBullets(TVXRichText* editor, TBulletKind kind) {
    if (!editor) return;
    QTextEdit* view = editor->Internal();
    QTextDocument* doc = view->document();
    const QTextCursor selection = view->textCursor();
    QTextBlock block = doc->findBlock(selection.selectionStart());
    // Both ends are found before any edit. Marks change the length of paragraphs but not their
    // number, so the block stays a valid end mark where a stored position would drift. A selection
    // that ends at the very start of a paragraph includes that paragraph.
    const QTextBlock last = doc->findBlock(selection.selectionEnd());
    const double hanging = RichFormat::TwipsToPixels(360);
    QTextCursor edit(doc);
    edit.beginEditBlock();
    int number = 0;
    for (; block.isValid(); block = block.next()) {
        QTextCursor c(block);
        const QRegularExpressionMatch mark = BulletMark().match(block.text());
        // An old mark goes first whatever the new kind is, so applying twice or changing from
        // dashes to numbers does not pile marks up. The captured length includes the tab.
        if (mark.hasMatch()) {
            c.setPosition(block.position() + static_cast<int>(mark.capturedLength()),
                          QTextCursor::KeepAnchor);
            c.removeSelectedText();
        }
        // Taken from the paragraph and changed in part, because setBlockFormat replaces the whole
        // format and would otherwise drop things such as the alignment.
        QTextBlockFormat format = block.blockFormat();
        if (kind == bkNone) {
            // Only a paragraph that carried a mark loses its indent; margins set for other reasons
            // survive bkNone.
            if (mark.hasMatch()) {
                format.setLeftMargin(0);
                format.setTextIndent(0);
                c.setBlockFormat(format);
            }
        } else {
            c.setPosition(block.position());
            c.insertText(BulletText(kind, ++number));
            // Margin and negative indent cancel out on the first line, so the mark starts at the
            // edge and the following lines are set in by 360 twips, a quarter of an inch.
            format.setLeftMargin(hanging);
            format.setTextIndent(-hanging);
            c.setBlockFormat(format);
        }
        // Tested after the work so that the last paragraph is treated too; with a bare caret,
        // first and last are the same and one pass is made.
        if (block == last) break;
    }
    edit.endEditBlock();
}

} // namespace VXEdit

// One class serves both dialogs. Without replace, the replace field and its two buttons stay null,
// which is why the replace handlers test ReplaceEdit. The grid rows keep their numbers in both
// forms, row 1 just being empty in the find form.
TFFindDlg::TFFindDlg(TVXRichText* editor, bool replace, QWidget* parent) : QDialog(parent), RichText(editor) {
    setObjectName(replace ? "FReplaceDlg" : "FFindDlg");
    setWindowTitle(replace ? Q("Nahradit") : Q("Najít"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(Q("Najít:"), this), 0, 0);
    FindEdit = new QLineEdit(VXEdit::LastFindText(), this);
    FindEdit->setObjectName("FindEdit");
    grid->addWidget(FindEdit, 0, 1);
    if (replace) {
        grid->addWidget(new QLabel(Q("Nahradit čím:"), this), 1, 0);
        ReplaceEdit = new QLineEdit(this);
        ReplaceEdit->setObjectName("ReplaceEdit");
        grid->addWidget(ReplaceEdit, 1, 1);
    }
    MatchCase = new QCheckBox(Q("Rozlišovat velká a malá písmena"), this);
    MatchCase->setObjectName("MatchCase");
    MatchCase->setChecked(VXEdit::LastFindOptions().MatchCase);
    WholeWord = new QCheckBox(Q("Pouze celá slova"), this);
    WholeWord->setObjectName("WholeWord");
    WholeWord->setChecked(VXEdit::LastFindOptions().WholeWord);
    grid->addWidget(MatchCase, 2, 0, 1, 2);
    grid->addWidget(WholeWord, 3, 0, 1, 2);
    Result = new QLabel(this);
    Result->setObjectName("Result");
    grid->addWidget(Result, 4, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    FindButton = new QPushButton(Q("Najít další"), this);
    FindButton->setObjectName("FindButton");
    FindButton->setDefault(true);
    buttons->addWidget(FindButton);
    connect(FindButton, &QPushButton::clicked, this, [this] { FindClick(); });
    if (replace) {
        ReplaceButton = new QPushButton(Q("Nahradit"), this);
        ReplaceButton->setObjectName("ReplaceButton");
        ReplaceAllButton = new QPushButton(Q("Nahradit vše"), this);
        ReplaceAllButton->setObjectName("ReplaceAllButton");
        buttons->addWidget(ReplaceButton);
        buttons->addWidget(ReplaceAllButton);
        connect(ReplaceButton, &QPushButton::clicked, this, [this] { ReplaceClick(); });
        connect(ReplaceAllButton, &QPushButton::clicked, this, [this] { ReplaceAllClick(); });
    }
    CloseButton = new QPushButton(Q("Zavřít"), this);
    CloseButton->setObjectName("CloseButton");
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(CloseButton);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 5, 1);
}

VXEdit::TFindOptions TFFindDlg::Options() const {
    // The order must match the fields of TFindOptions; as both are bool, a swap would compile
    // unnoticed.
    return {MatchCase->isChecked(), WholeWord->isChecked()};
}

// Runs before the search, so a text that is not found is remembered as well.
void TFFindDlg::Remember() {
    VXEdit::LastFindText() = FindEdit->text();
    VXEdit::LastFindOptions() = Options();
}

void TFFindDlg::FindClick() {
    Remember();
    // RichText turns null when the editor is destroyed while this dialog is open; FindNext then
    // returns false and the message appears, as it does for an empty search text.
    const bool found = VXEdit::FindNext(RichText, FindEdit->text(), Options());
    Result->setText(found ? QString() : Q("Hledaný text nebyl nalezen."));
}

void TFFindDlg::ReplaceClick() {
    if (!ReplaceEdit) return;
    Remember();
    const bool found = VXEdit::ReplaceNext(RichText, FindEdit->text(), ReplaceEdit->text(), Options());
    Result->setText(found ? QString() : Q("Hledaný text nebyl nalezen."));
}

void TFFindDlg::ReplaceAllClick() {
    if (!ReplaceEdit) return;
    Remember();
    const int count = VXEdit::ReplaceAll(RichText, FindEdit->text(), ReplaceEdit->text(), Options());
    Result->setText(Q("Počet nahrazení: ") + QString::number(count));
}

QString TVXSymbolDlg::Symbols() {
    QString s;
    // Skips 0xAD, the soft hyphen, which would show as an empty cell. This leaves 94 characters.
    for (char16_t c = 0xA1; c <= 0xFF; ++c)
        if (c != 0xAD) s += QChar(c);
    // Each of these fits in one QChar, which Execute relies on when it makes a cell per QChar; a
    // character needing a surrogate pair would be torn over two cells.
    s += QString::fromUtf8("–—‘’‚“”„†‡•…‰‹›€™←↑→↓↔≈≠≤≥∞∑√∆Ωαβγδπµ");
    return s;
}

bool TVXSymbolDlg::Execute() {
    if (!RichText) return false;
    QDialog dialog(RichText->window());
    dialog.setObjectName("FSymbolDlg");
    dialog.setWindowTitle(Q("Symbol"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* grid = new QTableWidget(&dialog);
    grid->setObjectName("SymbolGrid");
    const QString symbols = Symbols();
    constexpr int kColumns = 16;
    grid->setColumnCount(kColumns);
    // Rounds up so that a partly filled last row is counted: 131 symbols in 16 columns give 9
    // rows, the last holding 3.
    grid->setRowCount(static_cast<int>((symbols.size() + kColumns - 1) / kColumns));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(26);
    grid->verticalHeader()->setDefaultSectionSize(26);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < symbols.size(); ++i) {
        auto* item = new QTableWidgetItem(QString(symbols[i]));
        item->setTextAlignment(Qt::AlignCenter);
        grid->setItem(i / kColumns, i % kColumns, item);
    }
    grid->setMinimumSize(kColumns * 26 + 4, 8 * 26);
    layout->addWidget(grid);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* insert = buttons->addButton(Q("Vložit"), QDialogButtonBox::AcceptRole);
    insert->setObjectName("InsertButton");
    buttons->addButton(Q("Zavřít"), QDialogButtonBox::RejectRole)->setObjectName("CloseButton");
    layout->addWidget(buttons);
    bool inserted = false;
    // A guarded copy, since the event loop in exec can outlive the editor; insertCurrent checks it
    // on each use.
    QPointer<TVXRichText> editor = RichText;
    const auto insertCurrent = [&] {
        // Null when no cell is current or when the current one lies behind the last symbol.
        const QTableWidgetItem* item = grid->currentItem();
        if (!item || !editor) return;
        // The cursor is fetched anew each time and set back behind the inserted character, so
        // several symbols chosen in a row come out in that order.
        QTextCursor cursor = editor->Internal()->textCursor();
        cursor.insertText(item->text());
        editor->Internal()->setTextCursor(cursor);
        inserted = true;
    };
    QObject::connect(grid, &QTableWidget::cellDoubleClicked, &dialog, [&] { insertCurrent(); });
    // Inserting does not close the dialog, so more symbols can follow. The result is therefore
    // taken from inserted and not from how the dialog was closed.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] { insertCurrent(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.exec();
    return inserted;
}

bool TVXBulletDlg::Execute() {
    if (!RichText) return false;
    QDialog dialog(RichText->window());
    dialog.setObjectName("FBulletDlg");
    dialog.setWindowTitle(Q("Odrážky a číslování"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName("BulletList");
    // The order of the entries is that of TBulletKind, because the row number is cast to it below:
    // row 0 is bkNone and row 4 bkLetter.
    list->addItems(
        {Q("Žádné"), Q("\u2022 Odrážky"), Q("\u2013 Pomlčky"), Q("1. Číslování"), Q("a) Písmena")});
    list->setCurrentRow(1);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(Q("Zrušit"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    // The editor is tested again as it may have gone while exec ran its event loop.
    if (dialog.exec() != QDialog::Accepted || !RichText || list->currentRow() < 0) return false;
    VXEdit::ApplyBullets(RichText, static_cast<VXEdit::TBulletKind>(list->currentRow()));
    return true;
}
