// Draws the photo editor's pictures into the folder given on the command line: the twenty arrow
// marks and their button glyphs, and the glyphs of the highlighter and fill buttons. Marks are drawn
// on white, which the editor leaves out as the transparent colour.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// One family of marks: the start of its file names, its colour, and the pen width used at 80
// pixels.
struct Series {
    const char* prefix;
    QColor colour;
    double width;
};

// An arrow whose head points to the corner named: L or R, then T or B.
void Arrow(QPainter& p, int size, const char* corner, const QColor& colour, double width) {
    const bool left = corner[0] == 'L', top = corner[1] == 'T';
    // The margin is 12 % of the side. At 80 pixels m is 9.6 and e is 70.4, so "LT" runs from a
    // tail at (70.4, 70.4) to a head at (9.6, 9.6).
    const double m = size * 0.12, e = size - m;
    const QPointF head(left ? m : e, top ? m : e), tail(left ? e : m, top ? e : m);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    // The unit vector from tail to head. The two points are opposite corners, so the length is not
    // zero.
    const QPointF dir = (head - tail) / std::hypot(head.x() - tail.x(), head.y() - tail.y());
    const double headLength = size * 0.32;
    // The shaft stops short of the point, or its round cap would stick out past the tip. At 80
    // pixels the head is 25.6 long and the shaft ends 15.36 before the point, well inside the
    // triangle.
    p.drawLine(tail, head - dir * headLength * 0.6);
    const QPointF base = head - dir * headLength, normal(-dir.y(), dir.x());
    QPainterPath tip;
    tip.moveTo(head);
    tip.lineTo(base + normal * headLength * 0.45);
    tip.lineTo(base - normal * headLength * 0.45);
    tip.closeSubpath();
    // Without a pen the triangle keeps its computed size; an outline would widen it by the pen.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(tip);
}

void Ring(QPainter& p, int size, const QColor& colour, double width) {
    p.setPen(QPen(colour, width));
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the ellipse, so half its width is added to the margin. For size 80 and
    // width 5 this is 2.5 + 4.8 = 7.3, and the outer edge stays 4.8 from the border.
    const double m = width / 2 + size * 0.06;
    p.drawEllipse(QRectF(m, m, size - 2 * m, size - 2 * m));
}

bool Save(const QImage& image, const QString& path) {
    // RGB888 makes the BMP a 24-bit file without a fourth byte per pixel.
    if (image.convertToFormat(QImage::Format_RGB888).save(path, "BMP")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

QImage White(int size) {
    // The constructor leaves the pixels uninitialised, so the fill must come before any drawing.
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The marks at 80 pixels, the glyphs at 32.
bool Mark(const QString& dir, const QString& name, const std::function<void(QPainter&, int, double)>& draw,
          double width) {
    bool ok = true;
    for (int size : {80, 32}) {
        QImage image = White(size);
        QPainter p(&image);
        // Smoothed edges would blend the colour with white, and those pale pixels would no longer
        // match the transparent white.
        p.setRenderHint(QPainter::Antialiasing, false);
        // The glyph takes half the width but at least 2: 4 becomes 2, 5 becomes 2.5 and 8 becomes
        // 4.
        draw(p, size, size == 80 ? width : std::max(2.0, width / 2));
        p.end();
        // Save stands before "&& ok", so the remaining files are still written after one has
        // failed.
        ok = Save(image, dir + "/" + name + (size == 80 ? ".bmp" : "s.bmp")) && ok;
    }
    return ok;
}

QImage Cross(const QColor& colour) {
    QImage image = White(28);
    QPainter p(&image);
    p.fillRect(3, 12, 22, 4, colour);
    p.fillRect(12, 3, 4, 22, colour);
    p.setPen(Qt::black);
    // A one-pixel outline covers one pixel more than the given size, so 21 by 3 frames the 22 by 4
    // bar exactly.
    p.drawRect(3, 12, 21, 3);
    p.drawRect(12, 3, 3, 21);
    return image;
}

QImage Bucket(const QColor& colour) {
    QImage image = White(28);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.moveTo(8, 9);
    body.lineTo(22, 9);
    body.lineTo(20, 25);
    body.lineTo(10, 25);
    body.closeSubpath();
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(colour);
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree; 180 * 16 from zero draws the upper half, the
    // handle.
    p.drawArc(QRectF(9, 2, 12, 14), 0, 180 * 16);
    p.setBrush(colour);
    p.drawEllipse(QRectF(2, 16, 5, 8));
    return image;
}

} // namespace

int main(int argc, char** argv) {
    // Drawing text and antialiased shapes needs a platform, never a display.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The platform plugin is chosen in this constructor, so the variable has to be set before it.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: foto_graphics_gen FOLDER\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    bool ok = true;
    const Series arrows[] = {{"Sipka01", QColor(230, 0, 0), 4},
                             {"Sipka02", QColor(230, 0, 0), 8},
                             {"Sipka11", QColor(255, 220, 0), 4},
                             {"Sipka12", QColor(255, 220, 0), 8}};
    for (const Series& s : arrows)
        for (const char* corner : {"LB", "LT", "RT", "RB"})
            ok =
                Mark(
                    dir, QString(s.prefix) + corner,
                    [&](QPainter& p, int size, double w) { Arrow(p, size, corner, s.colour, w); }, s.width) &&
                ok;
    const Series rings[] = {{"Sipka03", QColor(230, 0, 0), 5},
                            {"Sipka13", QColor(255, 220, 0), 5},
                            {"Sipka23", QColor(0, 190, 0), 5},
                            {"Sipka33", QColor(0, 90, 230), 5}};
    for (const Series& s : rings)
        ok = Mark(
                 dir, s.prefix, [&](QPainter& p, int size, double w) { Ring(p, size, s.colour, w); },
                 s.width) &&
             ok;
    // Runs parallel to tools. The spelling goes unchanged into the cross names
    // ("KRIZEKGREEEN.bmp"), while the bucket names are lower-cased and respelt
    // ("kyblikgreen.bmp").
    const char* const colours[5] = {"GREEEN", "yellow", "red", "azur", "black"};
    const QColor tools[5] = {QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 0, 0), QColor(0, 255, 255),
                             QColor(0, 0, 0)};
    for (int i = 0; i < 5; ++i) {
        ok = Save(Cross(tools[i]), dir + "/KRIZEK" + colours[i] + ".bmp") && ok;
        ok = Save(Bucket(tools[i]),
                  dir + "/kyblik" + QString(colours[i]).toLower().replace("greeen", "green") + ".bmp") &&
             ok;
    }
    return ok ? 0 : 1;
}
