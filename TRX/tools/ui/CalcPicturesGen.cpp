// Draws the pictures of the calculator's bodies (simple line drawings with the dimension letters)
// as BMP files under the names of the body table, into the folder given on the command line.

#include "CalcTelesa.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Oblique projection: x to the right, y up, z into the picture at 45 degrees, halved.
struct Pen {
    // The painter is borrowed, so a Pen must not outlive the painter that main creates for each
    // picture.
    QPainter& p;
    double ox = 60, oy = 130;
    // Each unit of depth moves a point about 0.354 to the right and 0.354 up, and y is subtracted
    // because painter coordinates grow downwards. P(100, 0, 80) gives 60 + 100 + 28.3 = 188.3 and
    // 130 - 0 - 28.3 = 101.7.
    QPointF P(double x, double y, double z = 0) const {
        return {ox + x + 0.5 * z * 0.7071, oy - y - 0.5 * z * 0.7071};
    }
    void Line(double x1, double y1, double z1, double x2, double y2, double z2) {
        p.drawLine(P(x1, y1, z1), P(x2, y2, z2));
    }
    // An open outline leaves out the edge from the last point back to the first. Callers pass
    // false where that edge is already drawn by a neighbouring face or should stay invisible.
    void Poly(const std::vector<std::array<double, 3>>& pts, bool closed = true) {
        QPolygonF poly;
        for (const auto& q : pts)
            poly << P(q[0], q[1], q[2]);
        if (closed)
            p.drawPolygon(poly);
        else
            p.drawPolyline(poly);
    }
    // The label is centred on the projected point in a box of 40 by 18, so callers place it by
    // body coordinates, such as y = -10 for a letter just under the front edge.
    void Text(double x, double y, double z, const char* t) {
        const QPointF at = P(x, y, z);
        p.drawText(QRectF(at.x() - 20, at.y() - 9, 40, 18), Qt::AlignCenter, QString::fromUtf8(t));
    }
    // Ellipse of a horizontal circle of radius r around (cx, cy) in the picture plane.
    void Ring(QPointF c, double r) { p.drawEllipse(c, r, r * 0.3); }
};

using Drawing = std::function<void(Pen&)>;

// The width a runs along x, the depth b along z and the height c along y. Only the front, top and
// right faces are drawn, and the two open outlines skip edges that the front or top face already
// has.
void Box(Pen& d, double a, double b, double c) {
    d.Poly({{0, 0, 0}, {a, 0, 0}, {a, c, 0}, {0, c, 0}});
    d.Poly({{0, c, 0}, {0, c, b}, {a, c, b}, {a, c, 0}}, false);
    d.Poly({{a, 0, 0}, {a, 0, b}, {a, c, b}}, false);
}

// The apex stands over the centre of the base at (a/2, v, b/2).
void Pyramid(Pen& d, double a, double b, double v, bool angles) {
    d.Poly({{0, 0, 0}, {a, 0, 0}, {a, 0, b}, {0, 0, b}});
    // The two loops visit the four base corners and join each one to the apex.
    for (double x : {0.0, a})
        for (double z : {0.0, b})
            d.Line(x, 0, z, a / 2, v, b / 2);
    // The height is dashed because it lies inside the body. The solid pen is set again afterwards
    // so that later lines are not dashed as well.
    d.p.setPen(Qt::DashLine);
    d.Line(a / 2, 0, b / 2, a / 2, v, b / 2);
    d.p.setPen(Qt::SolidLine);
    d.Text(a / 2, -10, 0, "a");
    d.Text(a + 14, 0, b / 2, "b");
    d.Text(a / 2 + 8, v / 2, b / 2, "v");
    if (angles) {
        d.Text(a / 4 - 4, 6, 0, "alfa");
        d.Text(a + 4, 14, b / 2 + 10, "beta");
    }
}

// A roof over a floor plan of length a (x) and depth b (z) with a ridge at height v.
void Gable(Pen& d, double a, double b, double v) {
    // The ridge runs along x over half the depth. The front slope and the right gable end are
    // drawn, while the rear eave and the left end's base stay out as hidden edges.
    d.Poly({{0, 0, 0}, {a, 0, 0}, {a, v, b / 2}, {0, v, b / 2}});
    d.Poly({{a, 0, 0}, {a, 0, b}, {a, v, b / 2}});
    d.Line(0, 0, 0, 0, v, b / 2);
}

// The keys must equal the Picture names of the body table, because main looks the drawings up by
// them and stops at a name it doesn't find. Some drawings use body coordinates through P, Line,
// Poly and Text; others draw straight in painter coordinates, where y grows downwards and ox and
// oy have no effect.
std::map<std::string, Drawing> Drawings() {
    std::map<std::string, Drawing> m;
    m["HRANOL.BMP"] = [](Pen& d) {
        Box(d, 90, 70, 70);
        d.Text(45, -10, 0, "a");
        d.Text(100, 0, 35, "b");
        d.Text(-10, 35, 0, "c");
    };
    m["KOULE.BMP"] = [](Pen& d) {
        const QPointF c(100, 80);
        d.p.drawEllipse(c, 60, 60);
        d.p.setPen(Qt::DashLine);
        d.Ring(c, 60);
        d.p.setPen(Qt::SolidLine);
        d.p.drawLine(c, c + QPointF(60, 0));
        d.p.drawText(QPointF(125, 76), "r");
        d.p.drawLine(QPointF(40, 150), QPointF(160, 150));
        d.p.drawText(QPointF(96, 148), "d");
    };
    m["VALEC.BMP"] = [](Pen& d) {
        d.Ring({100, 35}, 50);
        d.Ring({100, 130}, 50);
        // The sides start at the outer ends of the rings, x = 100 - 50 and 100 + 50, where the
        // flattened circles have vertical tangents. A changed radius needs changed side lines.
        d.p.drawLine(QPointF(50, 35), QPointF(50, 130));
        d.p.drawLine(QPointF(150, 35), QPointF(150, 130));
        d.p.drawLine(QPointF(100, 130), QPointF(150, 130));
        d.p.drawText(QPointF(120, 126), "r");
        d.p.drawText(QPointF(158, 86), "v");
        d.p.drawText(QPointF(96, 156), "d");
    };
    m["JEHLAN.BMP"] = [](Pen& d) { Pyramid(d, 90, 70, 100, true); };
    m["STAN.BMP"] = [](Pen& d) { Pyramid(d, 100, 80, 60, true); };
    m["KUZEL.BMP"] = [](Pen& d) {
        d.Ring({100, 130}, 55);
        // The slanted sides join the ends of the base ring, 100 - 55 = 45 and 100 + 55 = 155, to
        // the apex at (100, 15).
        d.p.drawLine(QPointF(45, 130), QPointF(100, 15));
        d.p.drawLine(QPointF(155, 130), QPointF(100, 15));
        d.p.setPen(Qt::DashLine);
        d.p.drawLine(QPointF(100, 130), QPointF(100, 15));
        d.p.setPen(Qt::SolidLine);
        d.p.drawLine(QPointF(100, 130), QPointF(155, 130));
        d.p.drawText(QPointF(124, 126), "r");
        d.p.drawText(QPointF(104, 80), "v");
        d.p.drawText(QPointF(128, 120), "alfa");
    };
    m["KJEHLAN.BMP"] = [](Pen& d) {
        d.Poly({{0, 0, 0}, {100, 0, 0}, {100, 0, 80}, {0, 0, 80}});
        // The upper face is inset by 25 on both sides in x and by 20 on both sides in z, so it
        // stays centred over the base of 100 by 80. The four lines below join matching corners.
        d.Poly({{25, 80, 20}, {75, 80, 20}, {75, 80, 60}, {25, 80, 60}});
        d.Line(0, 0, 0, 25, 80, 20);
        d.Line(100, 0, 0, 75, 80, 20);
        d.Line(100, 0, 80, 75, 80, 60);
        d.Line(0, 0, 80, 25, 80, 60);
        d.Text(50, -10, 0, "a");
        d.Text(112, 0, 40, "b");
        d.Text(50, 90, 20, "x");
        d.Text(84, 80, 40, "y");
        d.Text(-10, 40, 10, "v");
    };
    m["KKUZEL.BMP"] = [](Pen& d) {
        d.Ring({100, 130}, 60);
        d.Ring({100, 40}, 30);
        // The sides join the ring ends: 100 - 60 = 40 below with 100 - 30 = 70 above, and their
        // mirror images on the right.
        d.p.drawLine(QPointF(40, 130), QPointF(70, 40));
        d.p.drawLine(QPointF(160, 130), QPointF(130, 40));
        d.p.drawLine(QPointF(100, 130), QPointF(160, 130));
        d.p.drawLine(QPointF(100, 40), QPointF(130, 40));
        d.p.drawText(QPointF(126, 126), "r1");
        d.p.drawText(QPointF(110, 36), "r2");
        d.p.drawText(QPointF(150, 86), "v");
    };
    m["KUSEC.BMP"] = [](Pen& d) {
        d.Ring({100, 120}, 70);
        // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half circle.
        // Its square is centred on (100, 120) with radius 70, which makes the arc end exactly at
        // the ends of the ring and peak at y = 50, where the height line ends.
        d.p.drawArc(QRectF(30, 50, 140, 140), 0, 180 * 16);
        d.p.setPen(Qt::DashLine);
        d.p.drawLine(QPointF(100, 120), QPointF(100, 50));
        d.p.setPen(Qt::SolidLine);
        d.p.drawLine(QPointF(100, 120), QPointF(170, 120));
        d.p.drawText(QPointF(128, 140), QString::fromUtf8("Ró"));
        d.p.drawText(QPointF(104, 90), "v");
    };
    m["KVRSTVA.BMP"] = [](Pen& d) {
        d.Ring({100, 130}, 70);
        d.Ring({100, 50}, 50);
        QPainterPath left, right;
        left.moveTo(30, 130);
        // The control point lies outside the straight line between the ring ends, so the side
        // bulges outwards: halfway along, the curve is at x = 29 while the straight line would be
        // at 40. The right side mirrors it about x = 100, hence 182 = 200 - 18.
        left.quadTo(18, 85, 50, 50);
        right.moveTo(170, 130);
        right.quadTo(182, 85, 150, 50);
        d.p.drawPath(left);
        d.p.drawPath(right);
        d.p.drawLine(QPointF(100, 130), QPointF(170, 130));
        d.p.drawLine(QPointF(100, 50), QPointF(150, 50));
        d.p.drawText(QPointF(130, 150), QString::fromUtf8("Ró1"));
        d.p.drawText(QPointF(115, 45), QString::fromUtf8("Ró2"));
        d.p.drawText(QPointF(176, 95), "v");
    };
    m["HYPER.BMP"] = [](Pen& d) {
        d.Ring({100, 20}, 60);
        d.Ring({100, 140}, 45);
        QPainterPath left, right;
        left.moveTo(40, 20);
        // Here the control point lies inside, which pulls the side in to a waist: halfway along,
        // the curve reaches x = 66.25, further in than both ring ends at 40 and 55. The right side
        // is its mirror image about x = 100.
        left.quadTo(85, 90, 55, 140);
        right.moveTo(160, 20);
        right.quadTo(115, 90, 145, 140);
        d.p.drawPath(left);
        d.p.drawPath(right);
        d.p.setPen(Qt::DashLine);
        d.p.drawLine(QPointF(100, 80), QPointF(72, 80));
        d.p.setPen(Qt::SolidLine);
        d.p.drawLine(QPointF(100, 20), QPointF(160, 20));
        d.p.drawText(QPointF(126, 16), "R");
        d.p.drawText(QPointF(84, 76), "r");
        // H spans both rings, from y = 20 to 140. The line for h on the left starts at y = 80, the
        // level of the dashed waist radius, and runs down to the lower ring.
        d.p.drawLine(QPointF(185, 20), QPointF(185, 140));
        d.p.drawText(QPointF(189, 84), "H");
        d.p.drawLine(QPointF(15, 80), QPointF(15, 140));
        d.p.drawText(QPointF(3, 114), "h");
    };
    m["SEDLO.BMP"] = [](Pen& d) {
        Gable(d, 100, 90, 70);
        d.Text(50, -10, 0, "a");
        d.Text(112, 0, 45, "b");
        d.Text(106, 40, 45, "v");
        d.Text(112, 14, 4, "alfa");
    };
    m["PULT.BMP"] = [](Pen& d) {
        // The single slope rises from the front edge at z = 0 to height 60 at the back, z = 90.
        // The upright lines at the back close the two triangular ends.
        d.Poly({{0, 0, 0}, {100, 0, 0}, {100, 0, 90}, {0, 0, 90}});
        d.Line(0, 0, 90, 0, 60, 90);
        d.Line(100, 0, 90, 100, 60, 90);
        d.Line(0, 60, 90, 100, 60, 90);
        d.Line(0, 0, 0, 0, 60, 90);
        d.Line(100, 0, 0, 100, 60, 90);
        d.Text(50, -10, 0, "a");
        d.Text(114, 0, 45, "b");
        d.Text(110, 30, 90, "v");
        d.Text(112, 10, 4, "alfa");
    };
    m["SEDLO_POL.BMP"] = [](Pen& d) {
        // A gable roof whose ends are hipped above the height x.
        d.Poly({{0, 0, 0}, {100, 0, 0}, {100, 40, 25}, {80, 70, 45}, {20, 70, 45}, {0, 40, 25}});
        // The right end is an upright trapezoid that narrows from the full depth of 90 to z = 25
        // to 65 at height 40. From there the hip leans inwards to the ridge end at x = 80, height
        // 70.
        d.Poly({{100, 0, 0}, {100, 0, 90}, {100, 40, 65}, {100, 40, 25}}, false);
        d.Line(100, 40, 25, 100, 40, 65);
        d.Line(100, 40, 65, 80, 70, 45);
        d.Line(100, 40, 25, 80, 70, 45);
        d.Text(50, -10, 0, "l");
        d.Text(112, 0, 45, "a");
        d.Text(108, 40, 45, "b");
        d.Text(-10, 20, 10, "x");
        d.Text(-10, 60, 40, "v");
        d.Text(50, 80, 45, "h");
    };
    m["MANSARD.BMP"] = [](Pen& d) {
        // The profile of two slopes on each side, extruded along a.
        const std::vector<std::array<double, 2>> pr = {{0, 0}, {12, 45}, {45, 70}, {78, 45}, {90, 0}};
        // Each profile pair holds depth first and height second, so the indices are swapped when
        // passed as y and z. For i = 0 this draws the right end's edge from (100, 0, 0) to (100,
        // 45, 12) and the long edge at height 45, depth 12.
        for (size_t i = 0; i + 1 < pr.size(); ++i) {
            d.Line(100, pr[i][1], pr[i][0], 100, pr[i + 1][1], pr[i + 1][0]);
            d.Line(0, pr[i + 1][1], pr[i + 1][0], 100, pr[i + 1][1], pr[i + 1][0]);
        }
        // The loop draws long edges only for the second point of each segment, so the front eave
        // needs its own line. The left end gets just its two front segments, since the rear ones
        // are hidden.
        d.Line(0, 0, 0, 100, 0, 0);
        d.Line(0, 0, 0, 0, 45, 12);
        d.Line(0, 45, 12, 0, 70, 45);
        d.Line(100, 0, 0, 100, 0, 90);
        d.Text(50, -10, 0, "a");
        d.Text(114, 0, 45, "b");
        d.Text(110, 52, 45, "x");
        d.Text(116, 22, 0, "v1");
        d.Text(116, 62, 20, "v2");
    };
    m["VALBA.BMP"] = [](Pen& d) {
        // The ridge is 30 shorter than the eaves at each end, from x = 30 to 90, and lies over
        // half the depth of 90. That makes all four sides slope.
        d.Poly({{0, 0, 0}, {120, 0, 0}, {90, 60, 45}, {30, 60, 45}});
        d.Poly({{120, 0, 0}, {120, 0, 90}, {90, 60, 45}});
        d.Line(0, 0, 0, 0, 0, 90);
        d.Line(0, 0, 90, 30, 60, 45);
        d.Text(60, -10, 0, "a");
        d.Text(132, 0, 45, "b");
        d.Text(60, 70, 45, "h");
        d.Text(112, 40, 45, "v");
    };
    m["VALBA2.BMP"] = [](Pen& d) {
        // The ends rise upright to height 30 and then lean inwards to the ridge, which runs from x
        // = 20 to 100 at height 60.
        d.Poly({{0, 0, 0}, {120, 0, 0}, {120, 30, 20}, {100, 60, 45}, {20, 60, 45}, {0, 30, 20}});
        d.Poly({{120, 0, 0}, {120, 0, 90}, {120, 30, 70}, {100, 60, 45}, {120, 30, 20}});
        // This edge parts the upright lower piece of the right end from the hip above it.
        d.Line(120, 30, 20, 120, 30, 70);
        d.Text(60, -10, 0, "a");
        d.Text(132, 0, 45, "b");
        d.Text(60, 70, 45, "u");
        d.Text(-10, 30, 20, "v");
    };
    m["2SEDLAL.BMP"] = [](Pen& d) {
        // The rear wing reaches 130 + 49.5 to the right of the origin, so the drawing starts 30
        // further left to leave room on the canvas. The shift doesn't show in the result, because
        // main crops and centres what was drawn.
        d.ox = 30;
        Gable(d, 130, 50, 40);
        // The wing spans x = 80 to 130 behind the front roof. Its ridge at x = 105 has the same
        // height of 40 as the front ridge and therefore starts right on it, at z = 50 / 2 = 25.
        d.Poly({{105, 0, 50}, {130, 0, 50}, {130, 0, 140}, {80, 0, 140}, {80, 0, 50}}, false);
        d.Line(105, 40, 25, 105, 40, 140);
        d.Line(80, 0, 140, 105, 40, 140);
        d.Line(130, 0, 140, 105, 40, 140);
        d.Text(65, -10, 0, "a");
        d.Text(140, 0, 100, "b");
        d.Text(-8, 10, 25, "x");
        d.Text(105, -10, 145, "y");
        d.Text(-8, 40, 30, "v");
    };
    m["2VALBYL.BMP"] = [](Pen& d) {
        d.ox = 30;
        d.Poly({{0, 0, 0}, {130, 0, 0}, {105, 40, 25}, {25, 40, 25}});
        d.Line(0, 0, 0, 0, 0, 50);
        d.Line(0, 0, 50, 25, 40, 25);
        // Both wings share the corner point (105, 40, 25), where their ridges meet. The outline
        // stays open because the front face already drew the hip from there to (130, 0, 0). The
        // wing's far hip starts at z = 115, 25 before the end, like the left hip of the front
        // part.
        d.Poly({{130, 0, 0}, {130, 0, 140}, {105, 40, 115}, {105, 40, 25}}, false);
        d.Line(80, 0, 140, 130, 0, 140);
        d.Line(80, 0, 140, 105, 40, 115);
        d.Text(65, -10, 0, "a");
        d.Text(140, 0, 100, "b");
        d.Text(-8, 10, 25, "x");
        d.Text(105, -10, 145, "y");
        d.Text(105, 50, 70, "v");
        d.Text(10, 50, 25, "c");
        d.Text(118, 46, 128, "d");
    };
    m["2SEDLA.BMP"] = [](Pen& d) {
        d.ox = 30;
        Gable(d, 140, 60, 45);
        d.Poly({{50, 0, 60}, {50, 0, 140}, {90, 0, 140}, {90, 0, 60}}, false);
        // The wing is centred at x = 70 on the front roof of length 140, and both ridges are 45
        // high, so its ridge begins on the front one at z = 60 / 2 = 30.
        d.Line(70, 45, 30, 70, 45, 140);
        d.Line(50, 0, 140, 70, 45, 140);
        d.Line(90, 0, 140, 70, 45, 140);
        d.Text(70, -10, 0, "a");
        d.Text(152, 0, 30, "b");
        d.Text(70, -10, 150, "x");
        d.Text(100, 0, 100, "y");
        d.Text(-8, 30, 30, "v");
    };
    m["2SEDLA+.BMP"] = [](Pen& d) {
        d.ox = 30;
        Gable(d, 140, 60, 55);
        d.Poly({{55, 0, 60}, {55, 0, 140}, {85, 0, 140}, {85, 0, 60}}, false);
        // This wing's ridge is only 30 high against 55, so it runs into the rear slope below the
        // main ridge. That slope falls from 55 at z = 30 to 0 at z = 60 and is 27.5 high at z =
        // 45, close to where the wing starts.
        d.Line(70, 30, 45, 70, 30, 140);
        d.Line(55, 0, 140, 70, 30, 140);
        d.Line(85, 0, 140, 70, 30, 140);
        d.Text(70, -10, 0, "a");
        d.Text(152, 0, 30, "b");
        d.Text(-8, 30, 30, "v");
        d.Text(70, -10, 150, "x");
        d.Text(96, 0, 100, "y");
        d.Text(80, 38, 140, "h");
    };
    return m;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The application object must exist before text is drawn, and the platform is chosen before it
    // so that no display is needed.
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    const std::map<std::string, Drawing> drawings = Drawings();
    for (const CalcTeleso& t : CalcTelesa) {
        // Header rows are skipped before their Picture is looked up.
        if (t.IsHeader()) continue;
        const auto found = drawings.find(t.Picture);
        // A missing drawing ends the run with code 1; pictures written before it stay in the
        // folder.
        if (found == drawings.end()) {
            std::fprintf(stderr, "no drawing for %s\n", t.Picture);
            return 1;
        }
        // Drawn on a larger canvas, then the drawing is fitted into the picture with a margin.
        QImage canvas(320, 260, QImage::Format_RGB32);
        // A new QImage has undefined contents, and the search for used pixels below relies on a
        // white background.
        canvas.fill(Qt::white);
        {
            // The block ends the painter before the canvas is read. A new painter and Pen for each
            // body also keep a changed ox or pen style from reaching the next drawing.
            QPainter painter(&canvas);
            // With the Pen's defaults the body origin lands at (120, 190) on the canvas, which
            // leaves room for labels at negative coordinates.
            painter.translate(60, 60);
            painter.setRenderHint(QPainter::Antialiasing);
            QFont font = painter.font();
            font.setPixelSize(12);
            font.setItalic(true);
            painter.setFont(font);
            painter.setPen(Qt::black);
            Pen pen{painter};
            found->second(pen);
        }
        // Starts as a null rectangle and grows to enclose each pixel that isn't pure white,
        // including the pale edge pixels of antialiasing.
        QRect used;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (canvas.pixel(x, y) != qRgb(255, 255, 255)) used |= QRect(x, y, 1, 1);
        QImage image(200, 160, QImage::Format_RGB32);
        image.fill(Qt::white);
        // An empty drawing leaves the picture white and avoids dividing by a zero width or height.
        if (!used.isEmpty()) {
            // The limits 188 and 148 leave at least 6 pixels on each side of the 200 by 160
            // picture, and 1.0 prevents enlarging. A used area of 250 by 150 gets the scale 0.752,
            // becomes 188 by 112.8 and is placed at (6, 23.6).
            const double scale = std::min(1.0, std::min(188.0 / used.width(), 148.0 / used.height()));
            const QSizeF size(used.width() * scale, used.height() * scale);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(QPointF((200 - size.width()) / 2, (160 - size.height()) / 2), size),
                              canvas, used);
        }
        // A palette of 256 greys keeps the files small.
        const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
        const QString path = folder + "/" + QString::fromLatin1(t.Picture);
        if (!indexed.save(path, "BMP")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
