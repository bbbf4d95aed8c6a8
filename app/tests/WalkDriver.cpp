// Loaded into the program by the walk test (LD_PRELOAD): once the main window stands, it walks the
// valuer's way through the named widgets and actions (new appraisal, each section, save, close,
// open again from the recent files, end) and writes what it saw, one line a step, to the file
// named by TRX_WALK_LOG. The appraisal is saved under TRX_WALK_FILE.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

QFile& Log() {
    static QFile file(qEnvironmentVariable("TRX_WALK_LOG"));
    return file;
}

void Write(const QString& line) {
    Log().write(line.toUtf8() + '\n');
    Log().flush();
}

template <class T> T* Find(const char* name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == name)
            if (auto* t = qobject_cast<T*>(top)) return t;
        if (T* t = top->findChild<T*>(name)) return t;
    }
    return nullptr;
}

QAction* Action(const char* name) {
    QMainWindow* main = Find<QMainWindow>("FMainWindow");
    return main ? main->findChild<QAction*>(name) : nullptr;
}

// Runs the command from the event loop: a command that opens a modal window must not run inside
// the walk's timer, whose ticks would wait for it.
void Later(QAction* action) {
    QTimer::singleShot(0, action, [action] { action->trigger(); });
}

QWidget* ShownReport() {
    QWidget* report = Find<QWidget>("FPosudek");
    return report && report->isVisible() ? report : nullptr;
}

QString PanelTexts() {
    QWidget* strip = Find<QWidget>("PanelStrip");
    if (!strip) return {};
    QList<QLabel*> labels = strip->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    QStringList texts;
    for (QLabel* l : labels)
        texts << l->property("panelText").toString();
    return texts.join('|');
}

QString Sections(QWidget* report) {
    auto* bar = report->findChild<QListWidget*>("dxSideBar1");
    QStringList texts;
    for (int i = 0; bar && i < bar->count(); ++i)
        texts << bar->item(i)->text();
    return texts.join('|');
}

// Answers what opens modally: the save dialog gets the walk's file, any other window is noted and
// cancelled.
void AnswerModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
            name->setText(qEnvironmentVariable("TRX_WALK_FILE"));
        QMetaObject::invokeMethod(dialog, "accept");
        return;
    }
    QString text = modal->windowTitle();
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box) text += ": " + box->text().simplified();
    Write("asked: " + text);
    // The program's own question at the end: yes, close with every appraisal saved.
    if (box && box->text().startsWith(QString::fromUtf8("Chcete opravdu zavřít aplikaci")) &&
        box->button(QMessageBox::Yes)) {
        box->button(QMessageBox::Yes)->click();
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
}

struct Walk {
    std::vector<std::function<bool()>> steps;
    size_t at = 0;
    int ticks = 0;
    // A step that opened a modal window runs on under it: the ticks meanwhile only answer it.
    bool inStep = false;
    int row = 0;
    QWidget* report = nullptr;
};

Walk& TheWalk() {
    static Walk walk;
    return walk;
}

void Build(Walk& w) {
    const QString file = qEnvironmentVariable("TRX_WALK_FILE");
    w.steps = {
        [] {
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
            if (w.row >= bar->count()) return true;
            QListWidgetItem* item = bar->item(w.row);
            // The side bar lays its items out late: a click before that would hit nothing.
            const QRect place = bar->visualItemRect(item);
            if (place.isEmpty()) return false;
            ++w.row;
            QTest::mouseClick(bar->viewport(), Qt::LeftButton, {}, place.center());
            auto* title = w.report->findChild<QLabel*>("TitleLabel");
            Write("shown: " + (title ? title->text() : QString()));
            return false;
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
        [&w] {
            QWidget* window = w.report->parentWidget() ? w.report->parentWidget() : w.report;
            QTimer::singleShot(0, window, [window] { window->close(); });
            return true;
        },
        [&w] {
            if (ShownReport()) return false;
            w.report = nullptr;
            Write("closed");
            return true;
        },
        [] {
            QMenu* menu = Find<QMenu>("BSoubor");
            emit menu->aboutToShow();
            QAction* recent = menu->findChild<QAction*>("MRUItem1");
            if (!recent) return false;
            Write("recent: " + recent->toolTip());
            Later(recent);
            return true;
        },
        [&w] {
            if (!(w.report = ShownReport())) return false;
            Write("sections: " + Sections(w.report));
            return true;
        },
        [] {
            Later(Action("BKonec"));
            return true;
        },
    };
}

void Tick() {
    Walk& w = TheWalk();
    AnswerModal();
    if (w.inStep || w.at >= w.steps.size()) return;
    if (++w.ticks > 1200) {
        Write(QString("timeout at step %1").arg(w.at));
        QApplication::exit(3);
        return;
    }
    w.inStep = true;
    const bool done = w.steps[w.at]();
    w.inStep = false;
    if (done) {
        ++w.at;
        w.ticks = 0;
    }
}

void StartWalk() {
    if (!Log().open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    Build(TheWalk());
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { Write("quit"); });
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, &Tick);
    timer->start(50);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartWalk)
