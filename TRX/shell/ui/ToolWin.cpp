/*
 * Provides tool bar buttons that remember a colour or border choice, together with the small modal
 * window where that choice is made. Pressing a button applies the remembered choice to the main
 * window's current editor; pressing its arrow opens the window, stores the new choice on the
 * action and applies it through the same path. The choice is kept as one image number, which
 * selects both the icon and the editor call. InstallColourPickers ties this together and must run
 * before the buttons can work.
 */
#include "ToolWin.h"

#include "MainWindow.h"
#include "VXException.h"
#include "VXMessageBox.h"
#include "VXRichText.h"
#include "VXToolBar.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTimer>
#include <QToolButton>

#include <exception>

namespace {

// Added to the tag of a choice to form the modal result, so that even tag 0 gives 7. Lower results
// mean the window was closed without a choice.
constexpr int kResultBase = 7;
constexpr int kBorderFirst = 45;
constexpr int kBorderLast = 50;
// Columns lie 25 and rows 24 pixels apart, one more than the button's width and height; change
// these sizes together with the offsets below.
constexpr int kButtonWidth = 24;
constexpr int kButtonHeight = 23;
constexpr int kColumns[] = {4, 29, 54, 79, 104};
constexpr int kRows[] = {4, 28, 52};
// Colour numbers in the order they appear on the panel. Each of 0 to 14 occurs once, and the
// number, not the position, is what gets passed on.
constexpr int kColorTags[3][5] = {{0, 1, 3, 2, 7}, {14, 5, 9, 8, 4}, {13, 6, 11, 10, 12}};
constexpr int kBorderTags[2][3] = {{47, 48, 50}, {46, 45, 49}};

// The cell-border operation's arguments (left, top, right, bottom, inside) of each border choice.
struct TBorderChoice {
    int tag;
    int args[5];
};
// The tags are also the image numbers 45 to 50 drawn by PickerImage. Tag 45, for example, passes
// 0, 0, 0, 1, 0 and its picture has a line at the bottom only.
constexpr TBorderChoice kBorderChoices[] = {
    {45, {0, 0, 0, 1, 0}}, {46, {0, 1, 0, 0, 0}}, {47, {1, 0, 0, 0, 0}},
    {48, {0, 0, 1, 0, 0}}, {49, {1, 1, 1, 1, 1}}, {50, {2, 2, 2, 2, 2}},
};

// What each picker button does with its image index.
struct TPicker {
    const char* name;
    const char* caption;
    int mode;
    int imageBase; // image = choice + imageBase
    int image;     // the first choice shown
    bool visible;
};
// Image numbers form bands: 0 to 14 font colours, 15 to 29 paragraph colours, 30 to 44 highlights,
// 45 to 50 borders. Highlight colour 7 is therefore image 37. Borders have base 0 because their
// tags are image numbers already.
constexpr TPicker kPickers[] = {
    {"ToolButton10", "Obrysy", TToolWin::tmBorders, 0, 49, false},
    {"ToolButton11", "Zvýraznění", TToolWin::tmHighlight, 30, 37, true},
    {"ToolButton12", "Barva písma", TToolWin::tmFontColor, 0, 6, true},
    {"ToolButton13", "Barva odstavce", TToolWin::tmParColor, 15, 22, true},
};

// Finds the table row by object name and returns a pointer into the constant table. The result is
// null for a null action or one that is no picker, and callers have to check it.
const TPicker* PickerOf(const QAction* action) {
    if (!action) return nullptr;
    for (const TPicker& p : kPickers)
        if (action->objectName() == QLatin1String(p.name)) return &p;
    return nullptr;
}

const char* const kImageProperty = "ImageIndex";

// The number lives in a dynamic property of the action. If it was never set the result is 0, which
// is also a valid image, so SetImageIndex has to run first.
int ImageIndex(const QAction* action) {
    return action->property(kImageProperty).toInt();
}

// Number and icon are changed together here, so the button shows what a click will apply.
void SetImageIndex(QAction* action, int image) {
    action->setProperty(kImageProperty, image);
    action->setIcon(QIcon(PickerImage(image)));
}

QToolButton* PanelButton(QWidget* panel, int tag, int x, int y, const QPixmap& picture, const char* prefix) {
    auto* b = new QToolButton(panel);
    b->setObjectName(QString::fromLatin1(prefix) + QString::number(tag));
    b->setProperty("Tag", tag);
    b->setGeometry(x, y, kButtonWidth, kButtonHeight);
    b->setIcon(QIcon(picture));
    b->setIconSize(QSize(16, 16));
    b->setAutoRaise(true);
    // Without focus on the buttons, clicking one does not move the keyboard focus.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void FrameGrid(QPainter& p, const QRect& r) {
    p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DotLine));
    p.drawRect(r);
    p.drawLine(r.center().x(), r.top(), r.center().x(), r.bottom());
    p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
}

// The button under the press is its drop-down arrow.
bool OnArrow(QToolButton* b, const QPoint& at) {
    // The style option is filled by hand because QToolButton keeps its own initialiser protected.
    // The popup and menu features have to be set, since the style uses them to lay out the arrow's
    // area.
    QStyleOptionToolButton opt;
    opt.initFrom(b);
    opt.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    opt.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
    opt.toolButtonStyle = b->toolButtonStyle();
    opt.iconSize = b->iconSize();
    opt.rect = b->rect();
    const QRect arrow = b->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, b);
    return arrow.isValid() && arrow.contains(at);
}

// The arrow of a picker button opens the picker in place of the button's menu.
class TArrowFilter : public QObject {
public:
    // The filter holds a reference to the main window and a plain pointer to the action, so both
    // must outlive it. Its parent, the tool button it watches, deletes it.
    TArrowFilter(TFMainWindow& main, QAction* action, QObject* parent)
        : QObject(parent), main_(main), action_(action) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* b = qobject_cast<QToolButton*>(watched);
        if (b && e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton && b->isEnabled() && OnArrow(b, m->position().toPoint())) {
                TFMainWindow::RunGuarded([this] { PickerButtonDropDown(main_, action_); });
                // Swallowing the press keeps the button from opening its own menu. Presses beside
                // the arrow, other mouse buttons and disabled buttons take the normal route.
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    TFMainWindow& main_;
    QAction* action_;
};

} // namespace

// Both panels are built whatever the mode is, but only one is shown and the window takes its fixed
// size. A mode outside 0 to 3 gets the first caption and the colour panel.
TToolWin::TToolWin(int mode, QWidget* parent) : TVXDialogForm(parent), mode_(mode) {
    setObjectName("ToolWin");
    static const char* const kCaptions[] = {"Barva písma", "Barva odstavce", "Barva zvýraznění", "Obrysy"};
    setWindowTitle(QString::fromUtf8(kCaptions[mode >= 0 && mode <= 3 ? mode : 0]));

    ColorPanel = new QWidget(this);
    ColorPanel->setObjectName("ColorPanel");
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c) {
            const int tag = kColorTags[r][c];
            QToolButton* b =
                PanelButton(ColorPanel, tag, kColumns[c], kRows[r], ColorSwatch(tag), "ColorButton");
            // The tag is captured by value, as the loop variable is gone by the time of the click.
            QObject::connect(b, &QToolButton::clicked, this, [this, tag] { ButtonClick(tag); });
        }
    // The last column and row plus one button and a margin of 4 give 132 by 79 pixels.
    ColorPanel->setFixedSize(kColumns[4] + kButtonWidth + 4, kRows[2] + kButtonHeight + 4);

    BorderPanel = new QWidget(this);
    BorderPanel->setObjectName("BorderPanel");
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            const int tag = kBorderTags[r][c];
            QToolButton* b =
                PanelButton(BorderPanel, tag, kColumns[c], kRows[r], PickerImage(tag), "BorderButton");
            QObject::connect(b, &QToolButton::clicked, this, [this, tag] { ButtonClick(tag); });
        }
    BorderPanel->setFixedSize(kColumns[2] + kButtonWidth + 4, kRows[1] + kButtonHeight + 4);

    QWidget* shown = mode == tmBorders ? BorderPanel : ColorPanel;
    (mode == tmBorders ? ColorPanel : BorderPanel)->hide();
    shown->move(0, 0);
    setFixedSize(shown->size());
    Loaded();
}

void TToolWin::ButtonClick(int tag) {
    EndModal(tag + kResultBase);
}

// Paints a 16 by 16 sample of the colour. A number for which StandardColor returns an invalid
// colour means automatic and appears as a white box with a red stroke across it.
QPixmap ColorSwatch(int color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor c = TVXRichText::StandardColor(color);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(c.isValid() ? c : QColor(Qt::white));
    p.drawRect(1, 1, 13, 13);
    if (!c.isValid()) {
        // Automatic: no colour of its own.
        p.setPen(QPen(QColor(200, 40, 40), 1.5));
        p.setRenderHint(QPainter::Antialiasing);
        p.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
    }
    return pixmap;
}

// Draws the icon for an image number: border choices from 45 to 50, colours below that. Any other
// number gives a fully transparent picture.
QPixmap PickerImage(int index) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor dark(30, 30, 30);
    if (index >= kBorderFirst && index <= kBorderLast) {
        const QRect r(2, 2, 12, 12);
        FrameGrid(p, r);
        p.setPen(QPen(dark, 2, Qt::SolidLine, Qt::SquareCap));
        const int x0 = r.left(), x1 = r.right(), y0 = r.top(), y1 = r.bottom();
        switch (index) {
        case 45:
            p.drawLine(x0, y1, x1, y1);
            break;
        case 46:
            p.drawLine(x0, y0, x1, y0);
            break;
        case 47:
            p.drawLine(x0, y0, x0, y1);
            break;
        case 48:
            p.drawLine(x1, y0, x1, y1);
            break;
        case 49:
            p.drawRect(r);
            p.setPen(QPen(dark, 1));
            p.drawLine(r.center().x(), y0, r.center().x(), y1);
            p.drawLine(x0, r.center().y(), x1, r.center().y());
            break;
        default:
            break; // 50: no lines
        }
        return pixmap;
    }
    if (index < 0 || index >= kBorderFirst) return pixmap;
    // The quotient names the band and the remainder the colour: 22 is paragraph colour 7, 37 is
    // highlight colour 7.
    const int kind = index / 15, color = index % 15;
    const QColor c = TVXRichText::StandardColor(color);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kind == 1 ? 6 : 11);
    font.setBold(true);
    p.setFont(font);
    switch (kind) {
    case 0: // font colour: a letter over a bar of the colour
        p.setPen(dark);
        p.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, QStringLiteral("A"));
        p.fillRect(1, 12, 14, 4, c.isValid() ? c : dark);
        break;
    case 1: // paragraph colour: lines of text on the colour
        p.fillRect(1, 1, 14, 14, c.isValid() ? c : QColor(Qt::white));
        p.setPen(QColor(64, 64, 64));
        p.drawRect(1, 1, 13, 13);
        // On dark colours the text lines turn white so that they stay visible.
        p.setPen(c.isValid() && c.lightness() < 100 ? QColor(Qt::white) : dark);
        // Gives lines at y 4, 7 and 10, the last one shorter like the end of a paragraph.
        for (int y = 4; y <= 11; y += 3)
            p.drawLine(3, y, y == 10 ? 9 : 12, y);
        break;
    default: // highlight: letters on a stroke of the colour
        p.fillRect(1, 3, 14, 10, c.isValid() ? c : QColor(Qt::white));
        p.setPen(c.isValid() && c.lightness() < 100 ? QColor(Qt::white) : dark);
        p.drawText(QRect(0, 2, 16, 12), Qt::AlignCenter, QStringLiteral("ab"));
        if (!c.isValid()) {
            p.setPen(QColor(150, 150, 150));
            p.drawRect(1, 3, 13, 9);
        }
        break;
    }
    return pixmap;
}

// Applies the remembered choice without opening the window. Taking off the base of the band
// restores the colour number, so image 37 calls SetCurrAttrBKColor with 7. With no current editor,
// or an action that is no picker, nothing happens.
void PickerButtonClick(TFMainWindow& main, QAction* button) {
    const TPicker* picker = PickerOf(button);
    TVXRichText* editor = main.CurrentEditor;
    if (!picker || !editor) return;
    const int image = ImageIndex(button);
    switch (picker->mode) {
    case TToolWin::tmFontColor:
        editor->SetCurrAttrColor(image);
        break;
    case TToolWin::tmParColor:
        editor->SetCurrParColor(image - 15);
        break;
    case TToolWin::tmHighlight:
        editor->SetCurrAttrBKColor(image - 30);
        break;
    default:
        // Border images equal their tags, so no base is taken off. An image without a row in the
        // table changes nothing.
        for (const TBorderChoice& b : kBorderChoices)
            if (b.tag == image) editor->SetCellBorders(b.args[0], b.args[1], b.args[2], b.args[3], b.args[4]);
        break;
    }
}

void PickerButtonDropDown(TFMainWindow& main, QAction* button) {
    const TPicker* picker = PickerOf(button);
    if (!picker) return;
    TToolWin picker_window(picker->mode, &main);
    // Places the window right under the button. If the action has no widget on the bar, the window
    // keeps its default position.
    if (QWidget* b = main.VXToolBar2->widgetForAction(button))
        picker_window.move(b->mapToGlobal(QPoint(0, b->height())));
    const int result = picker_window.ShowModal();
    if (result < kResultBase) return;
    // Undoes the shift of ButtonClick and adds the band's base. Highlight colour 3 returns 10 and
    // becomes image 10 - 7 + 30 = 33, which the following click handler turns back into 3.
    SetImageIndex(button, result - kResultBase + picker->imageBase);
    PickerButtonClick(main, button);
}

// Prepares one action per table row, reusing an action already on the bar under that name. Run it
// once per window: each run adds another menu, connection and filter, so a repeated run would
// apply a click twice.
void InstallColourPickers(TFMainWindow& main) {
    TVXToolBar* bar = main.VXToolBar2;
    for (const TPicker& p : kPickers) {
        auto* action = bar->findChild<QAction*>(p.name);
        if (!action) {
            action = new QAction(bar);
            action->setObjectName(p.name);
            bar->addAction(action);
        }
        action->setText(QString::fromUtf8(p.caption));
        action->setToolTip(QString::fromUtf8(p.caption));
        SetImageIndex(action, p.image);
        // The menu stays empty; it is attached so that the button has an arrow part.
        auto* menu = new QMenu(&main);
        menu->setObjectName(QString::fromLatin1(p.name) + QLatin1String("Menu"));
        action->setMenu(menu);
        // Should the menu open another way, the picker takes its place.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [&main, action, menu] {
            // A zero timer waits until the menu has finished opening, since it cannot be closed
            // properly from within aboutToShow. With the menu as context, the call is dropped if
            // the menu is destroyed first.
            QTimer::singleShot(0, menu, [&main, action, menu] {
                menu->close();
                TFMainWindow::RunGuarded([&] { PickerButtonDropDown(main, action); });
            });
        });
        QObject::connect(action, &QAction::triggered, &main, [&main, action] {
            TFMainWindow::RunGuarded([&] { PickerButtonClick(main, action); });
        });
        // The tool button exists only once the action is on the bar, so this has to follow
        // addAction.
        if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
            b->setPopupMode(QToolButton::MenuButtonPopup);
            b->installEventFilter(new TArrowFilter(main, action, b));
        }
        // A hidden picker is still fully set up, so showing its action is enough to make it
        // usable.
        action->setVisible(p.visible);
    }
}
