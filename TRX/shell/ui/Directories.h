#pragma once
// TFDirectories: the program's modal folder chooser. The "drive list" offers the root, the home
// folder and the documents folder; below it the folders of the chosen one.

#include "VXForm.h"
#include "VXString.h"

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QTreeView;
class TVXButton;

class TFDirectories : public TVXDialogForm {
public:
    explicit TFDirectories(QWidget* parent = nullptr);

    QComboBox* DriveList;
    QTreeView* Tree;
    QLabel* Selection;
    TVXButton* BPrenes;
    TVXButton* BZrusit;

    // At most one is set by the call that shows the chooser.
    QLineEdit* TargetEdit = nullptr;
    TVXString* TargetText = nullptr;

    // Starts in the folder when it exists; otherwise at the default folder.
    void StartIn(const QString& folder);
    // "/" with its slash, every other folder without a trailing one.
    QString CurrentFolder() const;
    void PrenesClick();
    void ZrusitClick();

private:
    void DriveChanged(int index);
    QFileSystemModel* model_;
};

void SelectFolderForEdit(QLineEdit* edit);
void SelectFolderForText(TVXString* text);
