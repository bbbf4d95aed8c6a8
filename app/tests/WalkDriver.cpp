// Loaded into the program by the walk test (LD_PRELOAD): once the main window stands, it walks the
// valuer's way through the named widgets and actions (new appraisal, each section, save, close,
// open again from the recent files, end) and writes what it saw, one line a step, to the file
// named by TRX_WALK_LOG. The appraisal is saved under TRX_WALK_FILE.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The path is read from the environment at the first call. StartWalk opens the file, and the later
// calls share the same open object.
QFile& Log() {
    static QFile file(qEnvironmentVariable("TRX_WALK_LOG"));
    return file;
}

// Flushed after each line, so the log still shows how far the walk came if the program crashes or
// is killed.
void Write(const QString& line) {
    Log().write(line.toUtf8() + '\n');
    Log().flush();
}

// Tries each top-level window itself and then its descendants, because findChild does not consider
// the widget it is called on. Hidden widgets are found too, so callers that need a shown one test
// isVisible. Null when no widget has both the name and the type.
template <class T> T* Find(const char* name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name)
            if (auto* t = qobject_cast<T*>(top)) return t;
        if (T* t = top->findChild<T*>(name)) return t;
    }
    return nullptr;
}

// Searches below the main window only, and gives null while that window does not exist.
QAction* Action(const char* name) {
    QMainWindow* main = Find<QMainWindow>("FMainWindow");
    return main ? main->findChild<QAction*>(name) : nullptr;
}

// Runs the command from the event loop: a command that opens a modal window must not run inside
// the walk's timer, whose ticks would wait for it.
void Later(QAction* action) {
    // The action is also the timer's context: if it is destroyed before the event loop gets here,
    // the call is dropped.
    QTimer::singleShot(0, action, [action] { action->trigger(); });
}

// A report that exists but is hidden counts as none. The steps use this both to wait for the
// window to open and to see that it has closed.
QWidget* ShownReport() {
    QWidget* report = Find<QWidget>("FPosudek");
    return report && report->isVisible() ? report : nullptr;
}

QString PanelTexts() {
    QWidget* strip = Find<QWidget>("PanelStrip");
    if (!strip) return {};
    QList<QLabel*> labels = strip->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    // findChildren gives the labels in the order they were created, so they are sorted by x to
    // read as they stand on the screen.
    std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    QStringList texts;
    for (QLabel* l : labels)
        texts << l->property("panelText").toString();
    return texts.join('|');
}

// A missing bar gives an empty string, since the loop's condition tests the pointer on each pass.
QString Sections(QWidget* report) {
    auto* bar = report->findChild<QListWidget*>("dxSideBar1");
    QStringList texts;
    for (int i = 0; bar && i < bar->count(); ++i)
        texts << bar->item(i)->text();
    return texts.join('|');
}

// Declared ahead because AnswerModal takes a picture of each window it cancels.
void Grab(QWidget* window, const char* name);

// Answers what opens modally: the save dialog gets the walk's file, any other window is noted and
// cancelled.
void AnswerModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    // Tested by name before the general case below, which would cancel this dialog and leave the
    // new appraisal without a file.
    if (modal->objectName() == "FCreateFileDialog") {
        // The new appraisal's file: the walk's folder and name.
        const QFileInfo file(qEnvironmentVariable("TRX_WALK_FILE"));
        auto* path = modal->findChild<QLabel*>("PathLabel");
        auto* name = modal->findChild<QLineEdit*>("NameEdit");
        auto* ok = modal->findChild<QAbstractButton*>("OKButton");
        // A dialog that is not complete yet is left alone, and the next tick tries again.
        if (!path || !name || !ok) return;
        path->setText(file.absolutePath());
        name->setText(file.fileName());
        ok->click();
        return;
    }
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
            name->setText(qEnvironmentVariable("TRX_WALK_FILE"));
        // QFileDialog's accept is a protected slot, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
        return;
    }
    QString text = modal->windowTitle();
    auto* box = qobject_cast<QMessageBox*>(modal);
    // simplified() turns line breaks into spaces, which keeps the question on one line of the log.
    if (box) text += ": " + box->text().simplified();
    Write("asked: " + text);
    // Numbers the pictures across the whole walk, so that a later question does not overwrite an
    // earlier one: walk_asked_1.png, walk_asked_2.png and so on.
    static int asked = 0;
    Grab(modal, ("walk_asked_" + std::to_string(++asked) + ".png").c_str());
    // The program's own question at the end: yes, close with every appraisal saved.
    if (box && box->text().startsWith(QString::fromUtf8("Chcete opravdu zavřít aplikaci")) &&
        box->button(QMessageBox::Yes)) {
        box->button(QMessageBox::Yes)->click();
        return;
    }
    // Any other dialog is rejected, so an unexpected question takes its cancelling answer and the
    // walk goes on. The log line above tells that it appeared.
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
}

// The window's picture beside the test's other grabs.
void Grab(QWidget* window, const char* name) {
    // Without TRX_GRAB_DIR no pictures are made and the walk runs the same.
    const QString dir = qEnvironmentVariable("TRX_GRAB_DIR");
    if (!dir.isEmpty()) window->grab().save(dir + "/" + name);
}

// The lines of a valuation list, "|" between the cells, "/" between the lines; a line with an image
// is marked "[image]".
QString ListLines(QTreeWidget* list) {
    // Two lines of two cells, the first with an image, read "a|b [image] / c|d". The image is
    // looked for in the first column alone, and a null list gives an empty string.
    QStringList lines;
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* line = list->topLevelItem(i);
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << line->text(c);
        lines << cells.join('|') + (line->icon(0).isNull() ? QString() : QStringLiteral(" [image]"));
    }
    return lines.join(" / ");
}

// Each column reads as its heading, its width in pixels and a mark when the heading has an icon:
// "A 120 [switch]".
QString ListColumns(QTreeWidget* list) {
    QStringList columns;
    for (int c = 0; list && c < list->columnCount(); ++c)
        columns << QString("%1 %2%3")
                       .arg(list->headerItem()->text(c))
                       .arg(list->columnWidth(c))
                       .arg(list->headerItem()->icon(c).isNull() ? "" : " [switch]");
    return columns.join('|');
}

// The valuation page shown in the report window, or null.
QWidget* ValuationPage(QWidget* report) {
    // The page can be found while another section covers it, so being visible is what tells that
    // it is the one shown.
    QWidget* page = report ? report->findChild<QWidget*>("FOceneniFrame") : nullptr;
    return page && page->isVisible() ? page : nullptr;
}

// Goes by the panels' numbers, not their places on the page. A shown panel without a label leaves
// an empty entry, so the number of entries still equals the number of shown panels.
QString ShownPanels(QWidget* page) {
    QStringList labels;
    for (int i = 1; i <= 5; ++i) {
        QWidget* panel = page->findChild<QWidget*>(QString("VXPanel%1").arg(i));
        if (!panel || !panel->isVisible()) continue;
        auto* label = panel->findChild<QLabel*>();
        labels << (label ? label->text() : QString());
    }
    return labels.join('|');
}

// Clicks the side bar's entry with that text; false while the bar has not laid it out.
bool ClickBarItem(QListWidget* bar, const QString& text) {
    for (int i = 0; bar && i < bar->count(); ++i) {
        QListWidgetItem* item = bar->item(i);
        if (item->text() != text) continue;
        const QRect place = bar->visualItemRect(item);
        // An empty rectangle means the item has no place yet. False is also the answer for an
        // unknown text, and the steps return it to be called again at the next tick.
        if (place.isEmpty()) return false;
        QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, place.center());
        return true;
    }
    return false;
}

// The same from the event loop: what the item opens modally must not run inside the walk's timer.
bool ClickBarItemLater(QListWidget* bar, const QString& text) {
    for (int i = 0; bar && i < bar->count(); ++i) {
        QListWidgetItem* item = bar->item(i);
        if (item->text() != text) continue;
        const QRect place = bar->visualItemRect(item);
        if (place.isEmpty()) return false;
        // The place is worked out now and the click follows from the event loop, so true means
        // queued, not done. The step after it has to wait for the effect.
        QTimer::singleShot(
            0, bar, [bar, place] { QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, place.center()); });
        return true;
    }
    return false;
}

// The object window open in the main window, or null.
QWidget* ObjectWindow() {
    QWidget* window = Find<QWidget>("FObjekt");
    return window && window->isVisible() ? window : nullptr;
}

// Being open is not enough before keys are sent: the window must be the active one of the MDI
// area. An area not named "MdiArea" is found by its type below the main window.
bool ObjectWindowActive() {
    QWidget* window = ObjectWindow();
    auto* area = Find<QMdiArea>("MdiArea");
    if (!area) {
        QMainWindow* main = Find<QMainWindow>("FMainWindow");
        area = main ? main->findChild<QMdiArea*>() : nullptr;
    }
    return window && area && area->activeSubWindow() && area->activeSubWindow()->widget() == window;
}

// Types into the edit as the valuer does, the old text replaced; letters beyond ASCII come as key
// events with their text.
void Type(QWidget* edit, const QString& text) {
    edit->setFocus(Qt::OtherFocusReason);
    // Ctrl+A selects the old text, so the first letter typed replaces it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    for (const QChar ch : text) {
        // The space fails this test as well, 32 not being above 32, and goes as a key event with
        // text just like "č".
        if (ch.unicode() < 128 && ch.unicode() > 32) {
            QTest::keyClick(edit, ch.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
}

// The visible line edit right of the label with that text, on its row.
QLineEdit* EditRightOf(QWidget* root, const QString& labelText) {
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().trimmed() != labelText) continue;
        // Global coordinates, because the label and the edit may have different parents. An edit
        // is on the row when the middle of the label's height falls within it: a middle at 110
        // fits an edit from 100 to 120. Of several such edits the leftmost wins.
        const QPoint at = label->mapToGlobal(QPoint(0, label->height() / 2));
        QLineEdit* best = nullptr;
        int bestX = 0;
        for (QLineEdit* edit : root->findChildren<QLineEdit*>()) {
            if (!edit->isVisible() || !edit->isEnabled()) continue;
            const QPoint e = edit->mapToGlobal(QPoint(0, 0));
            if (e.x() <= at.x() || at.y() < e.y() || at.y() > e.y() + edit->height()) continue;
            if (!best || e.x() < bestX) {
                best = edit;
                bestX = e.x();
            }
        }
        // A label with no edit beside it does not end the search, since the same text may stand
        // again elsewhere.
        if (best) return best;
    }
    return nullptr;
}

// The visible line edits below the widget, top to bottom, left to right.
std::vector<QLineEdit*> EditsOf(QWidget* root) {
    std::vector<QLineEdit*> edits;
    for (QLineEdit* e : root->findChildren<QLineEdit*>())
        if (e->isVisible()) edits.push_back(e);
    // Positions are compared in the root's coordinates, as the edits may sit in different parents.
    // Rows are told apart by exact y, so edits one pixel apart count as two rows.
    std::sort(edits.begin(), edits.end(), [root](QLineEdit* a, QLineEdit* b) {
        const QPoint pa = a->mapTo(root, QPoint(0, 0)), pb = b->mapTo(root, QPoint(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return edits;
}

// Empty until the status bar has a panel beginning with "CC = ", which lets the steps wait for the
// first computed figure.
QString StatusFigure() {
    for (const QString& text : PanelTexts().split('|'))
        if (text.startsWith("CC = ")) return text;
    return {};
}

// The calculation sheet: the shown text document with the object's calculation.
QTextEdit* SheetEditor() {
    // The sheet is recognised by its contents, not by an object name, so an editor that is visible
    // but not filled yet does not count.
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QTextEdit* edit : top->findChildren<QTextEdit*>())
            if (edit->isVisible() && edit->toPlainText().contains(QString::fromUtf8("Výpočet objektu")))
                return edit;
    return nullptr;
}

// The preview of the appraisal's report: the shown text document with its total.
QTextEdit* PreviewEditor() {
    // The steps also use a null from here as the sign that the preview has closed.
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QTextEdit* edit : top->findChildren<QTextEdit*>())
            if (edit->isVisible() && edit->toPlainText().contains(QString::fromUtf8("Cena celkem")))
                return edit;
    return nullptr;
}

// The preview's lines of the recapitulation of the valued objects, up to the sum of all.
QString PreviewObjectLines(QTextEdit* preview) {
    QStringList lines;
    // Lines are taken from the heading on. The closing sums are tested before a line is added, so
    // they stay out of the result.
    bool in = false;
    for (const QString& line : preview->toPlainText().split(QChar('\n'))) {
        const QString text = line.simplified();
        if (text == QString::fromUtf8("Rekapitulace")) in = true;
        if (text.startsWith(QString::fromUtf8("Součet cen všech objektů")) ||
            text.startsWith(QString::fromUtf8("Cena celkem")))
            break;
        if (in && !text.isEmpty()) lines << text;
    }
    return lines.join(" / ");
}

// The script of a walk and its position in it. A step returns true when it is done and false to be
// called again at the next tick, so waiting is written as a check that returns false. Steps must
// not block, since the answers to modal windows come from the same timer.
struct Walk {
    std::vector<std::function<bool()>> steps;
    size_t at = 0;
    // Calls of the current step so far, 1 at its first call. Steps use it for short waits and for
    // a single diagnostic line, Tick for the time limit.
    int ticks = 0;
    // A step that opened a modal window runs on under it: the ticks meanwhile only answer it.
    bool inStep = false;
    // The side bar row that the section step clicks next; it has to outlive the step's single
    // calls.
    int row = 0;
    // Borrowed from the program: set by the step that sees the window, cleared once it has closed
    // and set anew after reopening. The steps between rely on it without a test.
    QWidget* report = nullptr;
    int phase = 0;
};

// The steps hold references to this object, so it lives until the program ends.
Walk& TheWalk() {
    static Walk walk;
    return walk;
}

// Closing the saved appraisal's window and opening the file again from the File menu's recent
// entry; the entry is logged when asked.
std::vector<std::function<bool()>> CloseAndReopen(Walk& w, bool logRecent) {
    return {
        [&w] {
            // The report sits inside an MDI subwindow, and it is that frame which has to be
            // closed. The close is queued because it may ask a question modally.
            QWidget* window = w.report->parentWidget() ? w.report->parentWidget() : w.report;
            QTimer::singleShot(0, window, [window] { window->close(); });
            return true;
        },
        [&w] {
            if (ShownReport()) return false;
            // The window is gone, so the pointer must not be used until the reopened report
            // replaces it.
            w.report = nullptr;
            Write("closed");
            return true;
        },
        [logRecent] {
            QMenu* menu = Find<QMenu>("BSoubor");
            // The menu is not popped up here, so its signal is raised by hand: what the program
            // does when the menu is about to show runs before the entry is looked up. If the entry
            // is missing, the next tick repeats both.
            emit menu->aboutToShow();
            QAction* recent = menu->findChild<QAction*>("MRUItem1");
            if (!recent) return false;
            if (logRecent) Write("recent: " + recent->toolTip());
            Later(recent);
            return true;
        },
    };
}

// Fills the walk with the steps of the decree appraisal. Commands are mostly split in two: one
// step queues the action, and the next waits for its visible result before it logs or goes on. The
// steps lean on that order, for instance on the object window being open.
void Build(Walk& w) {
    const QString file = qEnvironmentVariable("TRX_WALK_FILE");
    w.steps = {
        [] {
            // The window alone is not enough: the status panels must have their texts, or the
            // first log line would be empty.
            QMainWindow* main = Find<QMainWindow>("FMainWindow");
            if (!main || !main->isVisible() || PanelTexts().isEmpty()) return false;
            Write("start: " + PanelTexts());
            return true;
        },
        [] {
            Later(Action("BNovy"));
            return true;
        },
        [&w] {
            if (!(w.report = ShownReport())) return false;
            Write("sections: " + Sections(w.report));
            return true;
        },
        [&w] {
            auto* bar = w.report->findChild<QListWidget*>("dxSideBar1");
            // Each call clicks one row and returns false, so the section gets a tick to settle
            // before the next. The step ends when every row has been clicked, and all the rows
            // share one time limit.
            if (w.row >= bar->count()) return true;
            QListWidgetItem* item = bar->item(w.row);
            // The side bar lays its items out late: a click before that would hit nothing.
            const QRect place = bar->visualItemRect(item);
            if (place.isEmpty()) return false;
            ++w.row;
            QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, place.center());
            // Read right after the click, so the log shows the title that the click itself brought
            // about.
            auto* title = w.report->findChild<QLabel*>("TitleLabel");
            Write("shown: " + (title ? title->text() : QString()));
            return false;
        },
        // "Ocenění": the appraisal's valuation lists.
        [&w] {
            if (!ClickBarItem(w.report->findChild<QListWidget*>("dxSideBar1"), QString::fromUtf8("Ocenění")))
                return false;
            return true;
        },
        [&w] {
            QWidget* page = ValuationPage(w.report);
            if (!page) return false;
            Write("panels: " + ShownPanels(page));
            QStringList lists;
            for (int i = 1; i <= 5; ++i) {
                auto* list = page->findChild<QTreeWidget*>(QString("VXDataSeq%1").arg(i));
                if (list && list->isVisible()) lists << ListLines(list);
            }
            Write("lists: " + lists.join(" # "));
            Write("columns: " + ListColumns(page->findChild<QTreeWidget*>("VXDataSeq1")));
            return true;
        },
        // Enter on the buildings' insert line adds a building and opens its window.
        [&w] {
            auto* list = ValuationPage(w.report)->findChild<QTreeWidget*>("VXDataSeq1");
            list->setFocus();
            // The insert line is the last one of the list.
            list->setCurrentItem(list->topLevelItem(list->topLevelItemCount() - 1));
            QTest::keyClick(list, Qt::Key_Return);
            return true;
        },
        [&w] {
            if (!ObjectWindowActive()) return false;
            Write("opened: " + ListLines(ValuationPage(w.report)->findChild<QTreeWidget*>("VXDataSeq1")));
            return true;
        },
        // The family house under "Varianta:".
        [] {
            auto* choice = ObjectWindow()->findChild<QLineEdit*>("VarSelection");
            if (!choice || !choice->isVisible()) return false;
            // A click near the left edge at mid-height opens the list of variants, which the next
            // step reads.
            QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(5, choice->height() / 2));
            return true;
        },
        [&w] {
            // The menu offers each kind by its legal text.
            auto* choice = ObjectWindow()->findChild<QLineEdit*>("VarSelection");
            // The menu's actions are looked for as children of the edit. Either wording of the
            // family house is accepted.
            QStringList offered;
            for (QAction* a : choice->findChildren<QAction*>()) {
                if (a->text() == QString::fromUtf8("Rodinný dům") ||
                    a->text().startsWith(QString::fromUtf8("Ocenění rodinného domu"))) {
                    a->trigger();
                    return true;
                }
                offered << a->text();
            }
            // At tick 100, about five seconds in, the texts seen are logged once, so a timeout
            // here can be explained from the log.
            if (w.ticks == 100) Write("offered: " + offered.join('|'));
            return false;
        },
        [] {
            // The frame appears as a result of the variant chosen in the step before, so its being
            // visible confirms the choice.
            QWidget* frame = ObjectWindow()->findChild<QWidget*>("FDomekFrame");
            if (!frame || !frame->isVisible()) return false;
            auto* name = ObjectWindow()->findChild<QLineEdit*>("VXStringEdit1");
            Type(name, QString::fromUtf8("Rodinný dům č. p. 125"));
            QTest::keyClick(name, Qt::Key_Return);
            return true;
        },
        [&w] {
            QWidget* window = ObjectWindow();
            // Logged one tick after the name was entered, to show that both the caption and the
            // list in the report took it over.
            Write("named: " + window->windowTitle() + " / " +
                  ListLines(ValuationPage(w.report)->findChild<QTreeWidget*>("VXDataSeq1")));
            return true;
        },
        // One enclosed-volume row.
        [] {
            QWidget* sheet =
                ObjectWindow()->findChild<QWidget*>("FDomekFrame")->findChild<QWidget*>("VXSheet2");
            if (!sheet || !sheet->isVisible()) return false;
            sheet->setFocus();
            // The click lands 8 pixels above the sheet's lower edge. The next step waits for the
            // editor that it opens.
            QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(60, sheet->height() - 8));
            return true;
        },
        [] {
            QWidget* sheet =
                ObjectWindow()->findChild<QWidget*>("FDomekFrame")->findChild<QWidget*>("VXSheet2");
            QPlainTextEdit* expression = nullptr;
            for (QPlainTextEdit* e : sheet->findChildren<QPlainTextEdit*>())
                if (e->isVisible()) expression = e;
            if (!expression) return false;
            // With the decimal comma this is 12 * 10 * 6.5 = 780.
            Type(expression, "12*10*6,5");
            // Leaving the cell commits it.
            ObjectWindow()->findChild<QLineEdit*>("VXStringEdit1")->setFocus();
            return true;
        },
        // The wear's ages and lives.
        [&w] {
            QWidget* frame = ObjectWindow()->findChild<QWidget*>("FDomekFrame");
            // The three figures agree with each other: an age of 20 and 80 more years make a life
            // of 100.
            const std::pair<const char*, const char*> rows[] = {
                {"Stáří:", "20"}, {"Předpokládaná další životnost:", "80"}, {"Celková životnost:", "100"}};
            for (auto [label, value] : rows) {
                QLineEdit* edit = EditRightOf(frame, QString::fromUtf8(label));
                // If a later edit is missing, the next tick starts again from the first row. That
                // does no harm, since Type replaces the old text.
                if (!edit) {
                    // Logs once where the label and the integer edits stand and whether they are
                    // shown, in the frame's coordinates, to tell why no edit was found on the row.
                    if (w.ticks == 100) {
                        QStringList seen;
                        for (QLabel* l : frame->findChildren<QLabel*>())
                            if (l->text().trimmed() == QString::fromUtf8(label))
                                seen << QString("%1 shown %2 at %3,%4")
                                            .arg(l->text())
                                            .arg(l->isVisible())
                                            .arg(l->mapTo(frame, QPoint()).x())
                                            .arg(l->mapTo(frame, QPoint()).y());
                        for (QLineEdit* e : frame->findChildren<QLineEdit*>())
                            if (e->objectName().startsWith("VXIntEdit"))
                                seen << QString("%1 shown %2 at %3,%4 parent %5")
                                            .arg(e->objectName())
                                            .arg(e->isVisible())
                                            .arg(e->mapTo(frame, QPoint()).x())
                                            .arg(e->mapTo(frame, QPoint()).y())
                                            .arg(e->parentWidget()->objectName());
                        Write("wear: " + seen.join(" ; "));
                    }
                    return false;
                }
                Type(edit, value);
                QTest::keyClick(edit, Qt::Key_Return);
            }
            return true;
        },
        // "Vybavení": the first construction's share.
        [&w] {
            QWidget* frame = ObjectWindow()->findChild<QWidget*>("FDomekFrame");
            auto* pages = frame->findChild<QTabWidget*>();
            for (int i = 0; pages && i < pages->count(); ++i)
                if (pages->tabText(i) == QString::fromUtf8("Vybavení")) pages->setCurrentIndex(i);
            auto* grid = frame->findChild<QAbstractScrollArea*>("VSGrid1");
            if (!grid || !grid->isVisible()) return false;
            // A click on the cell under the heading "K4" of the first construction opens its edit,
            // unless the decree's table leaves the construction without a share.
            QLabel* heading = nullptr;
            // The heading is a label outside the grid's cells, and its x is what tells which
            // column is meant.
            for (QLabel* l : frame->findChildren<QLabel*>())
                if (l->isVisible() && l->text() == "K4") heading = l;
            if (!heading) return false;
            QWidget* cells = grid->viewport();
            const int headingX = heading->mapToGlobal(QPoint()).x();
            for (QLineEdit* edit : EditsOf(grid)) {
                const int x = edit->mapToGlobal(QPoint()).x();
                // Accepts an edit that begins from 40 pixels left of the heading to 10 right of
                // it: a heading at 500 takes edits from 460 to 510. EditsOf sorts from the top, so
                // the first construction's comes first.
                if (x < headingX - 40 || x > headingX + 10) continue;
                Type(edit, "100");
                QTest::keyClick(edit, Qt::Key_Return);
                ObjectWindow()->findChild<QLineEdit*>("VXStringEdit1")->setFocus();
                Write("share: typed");
                return true;
            }
            // Clicks at ticks 1, 21 and 41, which leaves each click about a second to open the
            // edit. The heading's x is carried over into the grid's own coordinates. At tick 60
            // the cell is taken as locked, and the walk goes on.
            if (w.ticks % 20 == 1)
                QTest::mouseClick(cells, Qt::LeftButton, {},
                                  QPoint(headingX - cells->mapToGlobal(QPoint()).x() + 2, 11));
            if (w.ticks < 60) return false;
            Write("share: locked");
            ObjectWindow()->findChild<QLineEdit*>("VXStringEdit1")->setFocus();
            return true;
        },
        [&w] {
            // The status bar follows the computation of the edited method.
            const QString figure = StatusFigure();
            // Ten ticks are waited even if a figure is there already, because it may still be the
            // one from before the last edit.
            if (figure.isEmpty() || w.ticks < 10) return false;
            Grab(ObjectWindow()->window(), "walk_object_window.png");
            Write("status: " + figure);
            return true;
        },
        // "Ocenit objekt": the calculation sheet.
        [] {
            return ClickBarItemLater(ObjectWindow()->findChild<QListWidget*>("dxSideBar1"), "Ocenit objekt");
        },
        [&w] {
            // A failing check shows its findings instead of the sheet.
            QTextEdit* sheet = SheetEditor();
            // After about two seconds the step gives up without a "sheet:" line. A window of
            // findings, if it is modal, has been logged and cancelled by AnswerModal meanwhile.
            if (!sheet) return w.ticks > 40;
            Write("sheet: " + sheet->toPlainText().simplified());
            return true;
        },
        // "OK-Zavřít" closes the window without a question.
        [] {
            return ClickBarItemLater(ObjectWindow()->findChild<QListWidget*>("dxSideBar1"),
                                     QString::fromUtf8("OK-Zavřít"));
        },
        [&w] {
            if (ObjectWindow()) return false;
            Write("closed window: " +
                  ListLines(ValuationPage(w.report)->findChild<QTreeWidget*>("VXDataSeq1")));
            return true;
        },
        // "Prohlédnout odhad": the report lists the valued object with its price.
        [] {
            Later(Action("MProhlednout"));
            return true;
        },
        [] {
            QTextEdit* preview = PreviewEditor();
            if (!preview) return false;
            Write("preview: " + PreviewObjectLines(preview));
            QWidget* window = preview->parentWidget();
            // Climbs from the editor to the subwindow that holds it; null when the preview is not
            // inside one.
            while (window && !qobject_cast<QMdiSubWindow*>(window))
                window = window->parentWidget();
            // The page with the objects in sight, the window as large as the area.
            if (window) window->showMaximized();
            // Finding the total moves the cursor there and selects it. The selection is cleared
            // below so that the picture shows no highlighted text.
            preview->find(QString::fromUtf8("Cena celkem"));
            preview->ensureCursorVisible();
            QTextCursor at = preview->textCursor();
            at.clearSelection();
            preview->setTextCursor(at);
            // Lets the enlarged window lay itself out and paint before it is grabbed. A tick that
            // fires in here does no more than answer modal windows, because the step is still
            // running.
            QApplication::processEvents();
            Grab(preview->window(), "walk_preview.png");
            if (window) QTimer::singleShot(0, window, [window] { window->close(); });
            return true;
        },
        [&w] {
            // As long as the preview is open, the save action could be meant for it instead of the
            // appraisal.
            if (PreviewEditor()) return false;
            // The save that follows is the appraisal's: its window active again.
            auto* sub = qobject_cast<QMdiSubWindow*>(w.report->parentWidget());
            if (sub && sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
            return true;
        },
        [] {
            Later(Action("MUlozit"));
            return true;
        },
        [file, &w] {
            // Written and taken over: the window's caption names the file only after the save.
            if (!QFile::exists(file) || QApplication::activeModalWidget() ||
                !w.report->windowTitle().contains(QFileInfo(file).fileName()))
                return false;
            Write("saved");
            return true;
        },
    };
    // Appended here because the market walk uses the same steps, without logging the recent entry.
    for (auto& step : CloseAndReopen(w, true))
        w.steps.push_back(step);
    w.steps.insert(w.steps.end(),
                   {
                       [&w] {
                           // The reopened file has a new window, so the pointer is taken afresh
                           // before the lists are read again.
                           if (!(w.report = ShownReport())) return false;
                           Write("sections: " + Sections(w.report));
                           return true;
                       },
                       [&w] {
                           return ClickBarItem(w.report->findChild<QListWidget*>("dxSideBar1"),
                                               QString::fromUtf8("Ocenění"));
                       },
                       [&w] {
                           QWidget* page = ValuationPage(w.report);
                           if (!page) return false;
                           Write("reopened: " + ListLines(page->findChild<QTreeWidget*>("VXDataSeq1")));
                           return true;
                       },
                       [] {
                           // The last step. AnswerModal confirms the question that follows, and
                           // the log ends with "quit" when the application goes down.
                           Later(Action("BKonec"));
                           return true;
                       },
                   });
}

// ---- the market walk: a chamber appraisal's income page ----------------------------------------

QWidget* IncomePage(QWidget* report) {
    QWidget* page = report ? report->findChild<QWidget*>("FVynosTrh") : nullptr;
    return page && page->isVisible() ? page : nullptr;
}

// The frame holds the fields of the chosen variant and is looked up anew at each use, so a step
// does not keep a pointer across a change of variant.
QWidget* IncomeFrame(QWidget* report) {
    QWidget* page = IncomePage(report);
    QWidget* frame = page ? page->findChild<QWidget*>("FVynosTrhFrame") : nullptr;
    return frame && frame->isVisible() ? frame : nullptr;
}

// Whether the row of the label with that text is shown (on its tab, seen or not).
QString RowShown(QWidget* root, const char* text) {
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->text().trimmed() == QString::fromUtf8(text))
            return label->parentWidget() && !label->parentWidget()->isHidden() ? "1" : "0";
    return "-";
}

// The page and its frame must be shown already; the steps test IncomeFrame before they call this.
QString IncomeState(QWidget* report) {
    QWidget* page = IncomePage(report);
    QWidget* frame = IncomeFrame(report);
    auto* variant = page->findChild<QLineEdit*>("VarSelection");
    return (variant ? variant->text() : QString()) + " | growth " +
           RowShown(frame, "Tempo růstu trvalého výnosu:") + " | inflation " + RowShown(frame, "Inflace:");
}

// Empty while the frame or the field is missing, so it may be called at any time.
QString IncomeValue(QWidget* report) {
    QWidget* frame = IncomeFrame(report);
    auto* value = frame ? frame->findChild<QLineEdit*>("VXDoubleEdit12") : nullptr;
    return value ? value->text() : QString();
}

// The preview's last line with that beginning: the recapitulation follows the calculation sheets.
QString PreviewLine(const QString& start) {
    // Each later match replaces the earlier one, which is how the last line wins. An empty result
    // also tells the steps that no open preview has such a line.
    QString found;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QTextEdit* edit : top->findChildren<QTextEdit*>()) {
            if (!edit->isVisible()) continue;
            for (const QString& line : edit->toPlainText().split(QChar('\n')))
                if (line.simplified().startsWith(start)) found = line.simplified();
        }
    return found;
}

// The middles of the area's and of the yearly rent's columns of the rent sheet.
constexpr int kAreaX = 170 + 250 + 45;
// The widths of the columns to the left plus half of its own: the area's column starts at 170 +
// 250 = 420 and is 90 wide, so its middle is 465. The yearly rent's middle comes to 795. A change
// of the sheet's column widths must be repeated here.
constexpr int kYearlyX = 170 + 250 + 90 + 120 + 110 + 55;

// The visible edit laid over the sheet's cell at x, or null.
QLineEdit* SheetEditAt(QWidget* frame, int x) {
    QWidget* sheet = frame ? frame->findChild<QWidget*>("VXSheet1") : nullptr;
    if (!sheet) return nullptr;
    for (QLineEdit* e : sheet->findChildren<QLineEdit*>()) {
        if (!e->isVisible()) continue;
        const QRect place(e->mapTo(sheet, QPoint()), e->size());
        // Only x is compared, which is enough as long as one row has its edits open.
        if (place.left() <= x && x <= place.right()) return e;
    }
    return nullptr;
}

// For the log when no edit was found: the sheet's size, then each edit with its visibility and
// place, hidden ones included.
QString SheetEdits(QWidget* frame) {
    QWidget* sheet = frame ? frame->findChild<QWidget*>("VXSheet1") : nullptr;
    QStringList seen;
    for (QLineEdit* e : sheet ? sheet->findChildren<QLineEdit*>() : QList<QLineEdit*>())
        seen << QString("%1 %2 at %3,%4")
                    .arg(e->objectName())
                    .arg(e->isVisible())
                    .arg(e->mapTo(sheet, QPoint()).x())
                    .arg(e->mapTo(sheet, QPoint()).y());
    return QString("%1x%2 ").arg(sheet ? sheet->width() : 0).arg(sheet ? sheet->height() : 0) +
           seen.join(" ; ");
}

// The steps of the market walk, built in the same way as Build's. They type a rent, a life and a
// rate, then switch the variant and log the state before and after, so that the log shows which
// rows and what value the switch changed.
void BuildMarket(Walk& w) {
    const QString file = qEnvironmentVariable("TRX_WALK_FILE");
    // Shared by two steps: the one that starts the save stores the size, and the next compares
    // with it.
    static qint64 sizeBefore = 0;
    w.steps = {
        [] {
            QMainWindow* main = Find<QMainWindow>("FMainWindow");
            return main && main->isVisible() && !PanelTexts().isEmpty();
        },
        // "Nový odhad": the chamber's appraisal, its file named first.
        [] {
            Later(Action("BNovyOdhad"));
            return true;
        },
        [&w] {
            if (!(w.report = ShownReport())) return false;
            // The entries may hold line breaks, which would split the log's line.
            Write("sections: " + Sections(w.report).replace('\n', ' ').replace('\r', ' '));
            return true;
        },
        [&w] {
            return ClickBarItem(w.report->findChild<QListWidget*>("dxSideBar1"),
                                QString::fromUtf8("Výnosová metoda"));
        },
        [&w] {
            if (!IncomeFrame(w.report)) return false;
            Write("income: " + IncomeState(w.report));
            return true;
        },
        // A rent row: 100 m2 at 120,000 a year. A double click on the insert line below the
        // headings adds the row and lays its edits over the cells.
        [&w] {
            QWidget* sheet = IncomeFrame(w.report)->findChild<QWidget*>("VXSheet1");
            if (!sheet || !sheet->isVisible()) return false;
            // The page's window active first: a click on a sheet that has not the focus adds nothing.
            QApplication::setActiveWindow(sheet->window());
            sheet->setFocus(Qt::OtherFocusReason);
            // The focus may sit on one of the sheet's own children, which counts as well.
            // Otherwise the step tries again at the next tick and at tick 100 logs who has the
            // focus.
            if (QApplication::focusWidget() != sheet && !sheet->isAncestorOf(QApplication::focusWidget())) {
                if (w.ticks == 100)
                    Write(QString("focus: %1")
                              .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                               : "none"));
                return false;
            }
            QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(kAreaX, 30));
            return true;
        },
        [&w] {
            QLineEdit* area = SheetEditAt(IncomeFrame(w.report), kAreaX);
            // The edit comes only after the click has been handled, so its absence means waiting.
            // Tick 100 logs what the sheet holds instead.
            if (!area) {
                if (w.ticks == 100) Write("sheet: " + SheetEdits(IncomeFrame(w.report)));
                return false;
            }
            Type(area, "100");
            QTest::keyClick(area, Qt::Key_Return);
            return true;
        },
        [&w] {
            QLineEdit* yearly = SheetEditAt(IncomeFrame(w.report), kYearlyX);
            if (!yearly) return false;
            Type(yearly, "120000");
            QTest::keyClick(yearly, Qt::Key_Return);
            // Moving the focus out of the sheet makes it leave the cell, so the rent is taken over
            // before the next values are typed.
            IncomePage(w.report)->findChild<QLineEdit*>("VXStringEdit1")->setFocus();
            return true;
        },
        // Thirty years of life, and a risk-free rate of 8 % that the rate is built from.
        [&w] {
            QWidget* frame = IncomeFrame(w.report);
            auto* life = frame->findChild<QLineEdit*>("VXIntEdit1");
            auto* rate = frame->findChild<QLineEdit*>("VXDoubleEdit27");
            if (!life || !rate) return false;
            // Both edits were looked up before anything is typed, so this step does not stop
            // halfway with one value entered.
            for (auto [edit, text] : {std::pair{life, "30"}, std::pair{rate, "8"}}) {
                Type(edit, text);
                QTest::keyClick(edit, Qt::Key_Return);
            }
            IncomePage(w.report)->findChild<QLineEdit*>("VXStringEdit1")->setFocus();
            return true;
        },
        [&w] {
            const QString figure = StatusFigure();
            // The half-second minimum lets the computation catch up with the values just typed, as
            // a figure may have been shown before them.
            if (figure.isEmpty() || w.ticks < 10) return false;
            Write("value: " + IncomeValue(w.report) + " / status: " + figure);
            Grab(w.report->window(), "walk_income_page.png");
            return true;
        },
        // "Varianta:" code 37.
        [&w] {
            auto* choice = IncomePage(w.report)->findChild<QLineEdit*>("VarSelection");
            if (!choice || !choice->isVisible()) return false;
            QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(5, choice->height() / 2));
            return true;
        },
        [&w] {
            auto* choice = IncomePage(w.report)->findChild<QLineEdit*>("VarSelection");
            for (QAction* a : choice->findChildren<QAction*>())
                if (a->text() == QString::fromUtf8("ŽMOR Konstantní zisk + rostoucí výnos + inflace")) {
                    a->trigger();
                    return true;
                }
            return false;
        },
        [&w] {
            // Five ticks give the page time to take over the new variant; the old frame may still
            // be visible right after the choice.
            if (!IncomeFrame(w.report) || w.ticks < 5) return false;
            Write("switched: " + IncomeState(w.report) + " | value " + IncomeValue(w.report));
            return true;
        },
        [] {
            Later(Action("MProhlednout"));
            return true;
        },
        [] {
            const QString line = PreviewLine(QString::fromUtf8("Výnosová hodnota "));
            if (line.isEmpty()) return false;
            Write("preview: " + line);
            // Closes each window whose text holds the value. The closing is queued so that the
            // widgets being looped over stay alive meanwhile.
            for (QWidget* top : QApplication::topLevelWidgets())
                for (QTextEdit* edit : top->findChildren<QTextEdit*>())
                    if (edit->isVisible() &&
                        edit->toPlainText().contains(QString::fromUtf8("Výnosová hodnota"))) {
                        QWidget* window = edit->parentWidget();
                        while (window && !qobject_cast<QMdiSubWindow*>(window))
                            window = window->parentWidget();
                        if (window) QTimer::singleShot(0, window, [window] { window->close(); });
                    }
            return true;
        },
        [&w, file] {
            if (!PreviewLine(QString::fromUtf8("Výnosová hodnota ")).isEmpty()) return false;
            auto* sub = qobject_cast<QMdiSubWindow*>(w.report->parentWidget());
            if (sub && sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
            // The size is taken just before the save. The file was named at the start, so its
            // existence would not tell that the save is done.
            sizeBefore = QFileInfo(file).size();
            Later(Action("MUlozit"));
            return true;
        },
        [file] {
            // A changed size is the sign of the save, and no question may be open any more.
            if (QApplication::activeModalWidget() || QFileInfo(file).size() == sizeBefore) return false;
            Write("saved");
            return true;
        },
    };
    for (auto& step : CloseAndReopen(w, false))
        w.steps.push_back(step);
    w.steps.insert(w.steps.end(),
                   {
                       [&w] {
                           if (!(w.report = ShownReport())) return false;
                           return ClickBarItem(w.report->findChild<QListWidget*>("dxSideBar1"),
                                               QString::fromUtf8("Výnosová metoda"));
                       },
                       [&w] {
                           // The same items as before the save are logged, so the "switched:" and
                           // "reopened:" lines can be compared directly.
                           if (!IncomeFrame(w.report) || w.ticks < 5) return false;
                           Write("reopened: " + IncomeState(w.report) + " | value " + IncomeValue(w.report));
                           return true;
                       },
                       [] {
                           Later(Action("BKonec"));
                           return true;
                       },
                   });
}

// One beat of the walk, every 50 ms. Modal windows are answered first, even while a step is
// running, because a step that opened one cannot return until it closes.
void Tick() {
    Walk& w = TheWalk();
    AnswerModal();
    // A step may run an event loop of its own, in which the timer fires again. Without this test
    // the same step would be started a second time inside itself.
    if (w.inStep || w.at >= w.steps.size()) return;
    // 600 ticks of 50 ms give each step about 30 seconds. After that the log names the step by its
    // index from 0, and the program ends with exit code 3.
    if (++w.ticks > 600) {
        Write(QString("timeout at step %1").arg(w.at));
        QApplication::exit(3);
        return;
    }
    w.inStep = true;
    const bool done = w.steps[w.at]();
    w.inStep = false;
    if (done) {
        ++w.at;
        // The next step starts its own count, so waits and limits do not add up over the walk.
        w.ticks = 0;
    }
}

void StartWalk() {
    // Without a log that can be written no timer is started, and the program runs as if the walk
    // were not loaded.
    if (!Log().open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    if (qEnvironmentVariable("TRX_WALK") == "market")
        BuildMarket(TheWalk());
    else
        Build(TheWalk());
    // Written on an orderly end only, so a log without this last line tells of a crash or a killed
    // program.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { Write("quit"); });
    // Owned by the application object, so it lasts as long as the event loop it runs in.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, &Tick);
    timer->start(50);
}

} // namespace

// Qt calls StartWalk while the application object is being constructed, before there is a main
// window. The first step therefore waits for the window, and the ticks begin once the event loop
// runs.
Q_COREAPP_STARTUP_FUNCTION(StartWalk)
