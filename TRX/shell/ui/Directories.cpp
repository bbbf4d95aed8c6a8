/*
 * Lets the user pick a folder in a modal dialog and writes it into a line edit or a string.
 * SelectFolderForEdit and SelectFolderForText each build a chooser on the stack, set one target,
 * call StartIn and show it. DriveList decides which part of the file system Tree displays, and the
 * tree's current index is the choice that CurrentFolder reads. Only PrenesClick writes to a
 * target, so any other way out leaves the caller's text as it was.
 */
#include "Directories.h"

#include "VXButton.h"
#include "VXWinControl.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Gives every folder one spelling so that paths can be compared as text: "/home/u/" becomes
// "/home/u", and "/a/../b" becomes "/b". An empty path becomes the root.
QString Clean(const QString& folder) {
    QString path = QDir::cleanPath(folder);
    return path.isEmpty() ? QStringLiteral("/") : path;
}

} // namespace

TFDirectories::TFDirectories(QWidget* parent) : TVXDialogForm(parent) {
    setObjectName("FDirectories");
    setWindowTitle(QString::fromUtf8("Výběr adresáře:"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setMinimumWidth(400);

    DriveList = new QComboBox(this);
    DriveList->setObjectName("DriveList");
    // The root has to stay at index 0: StartIn falls back to it when no other entry holds the
    // folder.
    DriveList->addItem(QStringLiteral("/"), QStringLiteral("/"));
    const QString home = QDir::homePath();
    DriveList->addItem(home, home);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && documents != home && QFileInfo(documents).isDir())
        DriveList->addItem(documents, documents);

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QStringLiteral("/"));
    Tree = new QTreeView(this);
    Tree->setObjectName("Tree");
    Tree->setModel(model_);
    // Column 0 holds the name; size, type and date are hidden.
    for (int c = 1; c < model_->columnCount(); ++c)
        Tree->hideColumn(c);
    Tree->header()->hide();

    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QString::fromUtf8("Výběr:"), this));
    Selection = new QLabel(this);
    Selection->setObjectName("Selection");
    line->addWidget(Selection, 1);

    BPrenes = new TVXButton(this, this);
    BPrenes->setObjectName("BPrenes");
    BPrenes->setText(QString::fromUtf8("Přenes"));
    BZrusit = new TVXButton(this, this);
    BZrusit->setObjectName("BZrusit");
    BZrusit->setText(QString::fromUtf8("Zrušit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BPrenes);
    buttons->addWidget(BZrusit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DriveList);
    layout->addWidget(Tree, 1);
    layout->addLayout(line);
    layout->addLayout(buttons);
    resize(420, 420);

    QObject::connect(DriveList, &QComboBox::currentIndexChanged, this, [this](int i) { DriveChanged(i); });
    QObject::connect(Tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
                     [this] { Selection->setText(CurrentFolder()); });
    BPrenes->OnClick = [this](TVXButton*) { PrenesClick(); };
    BZrusit->OnClick = [this](TVXButton*) { ZrusitClick(); };
    // The combo box made index 0 current when its first item was added, before the signal was
    // connected, so the tree is filled here by a direct call.
    DriveChanged(0);
    Loaded();
}

void TFDirectories::DriveChanged(int index) {
    const QString root = Clean(DriveList->itemData(index).toString());
    // A tree view does not draw its own root index, so the parent is made the root to keep the
    // chosen folder visible. For "/home/u" the tree is rooted at "/home" and "u" is then selected
    // and expanded. For "/" the empty path gives an invalid index, which shows the model from its
    // top.
    Tree->setRootIndex(model_->index(root == QStringLiteral("/") ? QString() : QFileInfo(root).path()));
    const QModelIndex start = model_->index(root);
    Tree->setCurrentIndex(start);
    Tree->expand(start);
    Selection->setText(CurrentFolder());
}

void TFDirectories::StartIn(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    const QString path = Clean(QFileInfo(folder).absoluteFilePath());
    // The "drive" that holds the folder: the longest offered one it lies in.
    int best = 0;
    // Takes the deepest entry that contains the folder. With "/", "/home/u" and
    // "/home/u/Documents" offered, "/home/u/Documents/x" moves best from 0 to 1 to 2. The added
    // slash in the prefix test keeps "/home/u2" from counting as inside "/home/u".
    for (int i = 1; i < DriveList->count(); ++i) {
        const QString drive = DriveList->itemData(i).toString();
        if ((path == drive || path.startsWith(drive + '/')) &&
            drive.size() > DriveList->itemData(best).toString().size())
            best = i;
    }
    DriveList->setCurrentIndex(best);
    // Called directly because setCurrentIndex sends no signal when best is already the current
    // entry. It must come before the folder is selected below, since it moves the current index to
    // the drive.
    DriveChanged(best);
    const QModelIndex index = model_->index(path);
    Tree->setCurrentIndex(index);
    Tree->scrollTo(index);
    Selection->setText(CurrentFolder());
}

QString TFDirectories::CurrentFolder() const {
    const QModelIndex index = Tree->currentIndex();
    // With nothing current in the tree, the chosen drive itself is the answer.
    if (!index.isValid()) return Clean(DriveList->currentData().toString());
    return Clean(model_->filePath(index));
}

void TFDirectories::PrenesClick() {
    // Without a target there is nowhere to put the folder, and the dialog stays open.
    if (!TargetEdit && !TargetText) return;
    const QString folder = CurrentFolder();
    if (TargetEdit) TargetEdit->setText(folder);
    if (TargetText) *TargetText = VXFromQString(folder);
    done(mrOk);
}

void TFDirectories::ZrusitClick() {
    TargetEdit = nullptr;
    done(mrCancel);
}

void SelectFolderForEdit(QLineEdit* edit) {
    if (!edit) return;
    TFDirectories chooser(edit->window());
    chooser.TargetEdit = edit;
    chooser.StartIn(edit->text());
    chooser.ShowModal();
}

// The string must outlive the modal run, as the chooser writes straight into it. No result is
// returned; a cancelled choice shows only in the text being unchanged.
void SelectFolderForText(TVXString* text) {
    if (!text) return;
    TFDirectories chooser;
    chooser.TargetText = text;
    chooser.StartIn(VXToQString(*text));
    chooser.ShowModal();
}
