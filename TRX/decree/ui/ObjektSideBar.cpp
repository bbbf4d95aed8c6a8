/*
 * Builds the side bar as an icon-mode list and fills it with tagged items. CreateObjektSideBar
 * comes first because AddObjektSideBarItem takes its item size from the bar's grid. The tag stored
 * with each item is the value that a click hands to the callback.
 */
#include "ObjektSideBar.h"

#include "VXFiles.h"
#include "VXPath.h"
#include "VXString.h"

#include <QListWidget>
#include <QPixmap>

namespace {

// AddObjektSideBarItem writes the tag under this role and the click handler reads it back, so both
// must use the same one.
constexpr int kTagRole = Qt::UserRole + 1;

} // namespace

QListWidget* CreateObjektSideBar(QWidget* parent, int width, std::function<void(int32_t tag)> onClick) {
    auto* bar = new QListWidget(parent);
    bar->setViewMode(QListView::IconMode);
    bar->setFlow(QListView::TopToBottom);
    bar->setWrapping(false);
    bar->setMovement(QListView::Static);
    bar->setResizeMode(QListView::Adjust);
    bar->setIconSize(QSize(32, 32));
    bar->setSpacing(6);
    // A width of 100 gives cells of 92 by 64, from which AddObjektSideBarItem derives size hints
    // of 88 by 60.
    bar->setGridSize(QSize(width - 8, 64));
    bar->setMinimumWidth(60);
    bar->setMaximumWidth(width);
    bar->setFrameShape(QFrame::NoFrame);
    bar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bar->setStyleSheet(QStringLiteral(
        "QListWidget { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #000080, stop:1 #0000ff);"
        " color: white; }"
        "QListWidget::item { color: white; }"
        "QListWidget::item:hover { background: rgba(255, 255, 255, 40); }"
        "QListWidget::item:selected { background: rgba(255, 255, 255, 70); }"));
    // The bar is also the context object, so the connection and the callback it holds end with the
    // bar.
    QObject::connect(bar, &QListWidget::itemClicked, bar,
                     [onClick = std::move(onClick)](QListWidgetItem* item) {
                         if (onClick) onClick(item->data(kTagRole).toInt());
                     });
    return bar;
}

void AddObjektSideBarItem(QListWidget* bar, const QString& caption, const QPixmap& picture, int32_t tag) {
    auto* item =
        picture.isNull() ? new QListWidgetItem(caption, bar) : new QListWidgetItem(picture, caption, bar);
    item->setData(kTagRole, tag);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The whole width of the bar, so that picture and caption stand centred.
    item->setSizeHint(bar->gridSize() - QSize(4, 4));
}

QPixmap ObjektSideBarPicture(const char* fileName) {
    const TVXString path = GetExeDir() + "Graphics\\" + fileName;
    QPixmap picture;
    picture.load(QString::fromStdString(NativePath(path)));
    return picture;
}
