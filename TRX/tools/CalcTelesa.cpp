/*
 * Computes the volumes of bodies and roofs and writes each formula out as text with its numbers
 * filled in. A row of CalcTelesa pairs parameter names with a function; the variant number,
 * counted from 1, picks both the names and the branch. The functions keep no state and clear the
 * text first, so a variant they lack leaves it empty and gives 0. Text and returned product are
 * written separately and have to be changed together.
 */
#include "CalcTelesa.h"

#include <cmath>

namespace {

// The factors are fractions of the formula texts worked out beforehand, such as 4/3 of pi for
// k4Pi3 and pi/6 for kPi6.
constexpr double kPi = 3.14159265358979;
constexpr double k4Pi3 = 4.188790204786386;
constexpr double kPi6 = 0.5235987755982983;
constexpr double kPi4 = 0.7853981633974475;
constexpr double kPi3 = 1.0471975511965965;
constexpr double k13 = 0.3333333333333333;
constexpr double k16 = 0.16666666666666666;

// The height of a face inclined by `angle` degrees over half of `side`.
double Height(double side, double angle) {
    // Degrees become radians before the tangent: side 10 at 45 degrees gives tan(0.7854) * 5 = 5.
    return std::tan(angle * kPi * (1.0 / 180.0)) * (0.5 * side);
}

double Hranol(int32_t variant, const double* p, TVXString& text) {
    text.Clear();
    if (variant != 1) return 0;
    text.PrintF("%.2f*%.2f*%.2f", p[0], p[1], p[2]);
    return p[0] * p[1] * p[2];
}

// Variant 1 takes the radius and variant 2 the diameter, and both give the same ball: radius 1
// gives 4.18879, diameter 2 gives 0.523599 * 8 = 4.18879.
double Koule(int32_t variant, const double* p, TVXString& text) {
    text.Clear();
    const double x = p[0];
    switch (variant) {
    case 1:
        text.PrintF("(4/3)*PI*%.2f*%.2f*%.2f", x, x, x);
        return k4Pi3 * x * x * x;
    case 2:
        text.PrintF("(1/6)*PI*%.2f*%.2f*%.2f", x, x, x);
        return kPi6 * x * x * x;
    }
    return 0;
}

double Valec(int32_t variant, const double* p, TVXString& text) {
    text.Clear();
    switch (variant) {
    case 1:
        text.PrintF("PI*%.2f*%.2f*%.2f", p[0], p[0], p[1]);
        return kPi * p[0] * p[0] * p[1];
    case 2:
        text.PrintF("(1/4)*PI*%.2f*%.2f*%.2f", p[0], p[0], p[1]);
        return kPi4 * p[0] * p[0] * p[1];
    }
    return 0;
}

// Also the tent roof.
double Jehlan(int32_t variant, const double* p, TVXString& text) {
    text.Clear();
    // Each variant only settles the height v, given directly or from an angle over half of a or of
    // b; the text then shows that height, not the angle. With a 6 and alfa 45, v is 3.
    double v;
    switch (variant) {
    case 1:
        v = p[2];
        break;
    case 2:
        v = Height(p[0], p[2]);
        break;
    case 3:
        v = Height(p[1], p[2]);
        break;
    default:
        return 0;
    }
    text.PrintF("(1/3)*%.2f*%.2f*%.2f", p[0], p[1], v);
    return k13 * p[0] * p[1] * v;
}

double Kuzel(int32_t variant, const double* p, TVXString& text) {
    text.Clear();
    double v;
    switch (variant) {
    case 1:
        v = p[1];
        break;
    case 2:
        v = Height(p[0], p[1]);
        break;
    default:
        return 0;
    }
    text.PrintF("(1/3)*PI*%.2f*%.2f*%.2f", p[0], p[0], v);
    return kPi3 * p[0] * p[0] * v;
}

double KomolyJehlan(int32_t variant, const double* p, TVXString& text) {
    text.Clear();
    if (variant != 1) return 0;
    const double a = p[0], b = p[1], x = p[2], y = p[3], v = p[4];
    // In the text 2v(...) is the square root that the return line takes with std::sqrt. a 2, b 2,
    // x 1, y 1, v 3 give 1/3 * 3 * (4 + 2 + 1) = 7; a negative product under the root gives NaN.
    text.PrintF("(1/3)*%.2f*(%.2f*%.2f + 2v(%.2f*%.2f*%.2f*%.2f) + %.2f*%.2f)", v, a, b, a, b, x, y, x, y);
    return k13 * v * (a * b + std::sqrt(a * b * x * y) + x * y);
}

double KomolyKuzel(int32_t variant, const double* p, TVXString& text) {
    text.Clear();
    if (variant != 1) return 0;
    const double r1 = p[0], r2 = p[1], v = p[2];
    text.PrintF("(1/3)*PI*%.2f*(%.2f*%.2f + %.2f*%.2f + %.2f*%.2f)", v, r1, r1, r1, r2, r2, r2);
    return kPi3 * v * (r1 * r1 + r1 * r2 + r2 * r2);
}

double KulovaUsec(int32_t variant, const double* p, TVXString& text) {
    text.Clear();
    if (variant != 1) return 0;
    const double ro = p[0], v = p[1];
    text.PrintF("(1/6)*PI*%.2f*(3*%.2f*%.2f + %.2f*%.2f)", v, ro, ro, v, v);
    return kPi6 * v * (3 * ro * ro + v * v);
}

double KulovaVrstva(int32_t variant, const double* p, TVXString& text) {
    text.Clear();
    if (variant != 1) return 0;
    const double r1 = p[0], r2 = p[1], v = p[2];
    text.PrintF("(1/6)*PI*%.2f*(3.0*%.2f*%.2f + 3,0*%.2f*%.2f + %.2f*%.2f)", v, r1, r1, r2, r2, v, v);
    return kPi6 * v * (3 * r1 * r1 + 3 * r2 * r2 + v * v);
}

double Hyperboloid(int32_t variant, const double* p, TVXString& text) {
    text.Clear();
    if (variant != 1) return 0;
    const double R = p[0], r = p[1], H = p[2], h = p[3];
    text.PrintF("PI*%.2f*(%.2f*%.2f+((%.2f*%.2f-%.2f*%.2f)/(%.2f*%.2f))*(%.2f*%.2f/3.0-%.2f*%.2f+%.2f*%.2f))",
                H, r, r, R, R, r, r, h, h, H, H, H, h, h, h);
    // R 2, r 1, H 2, h 1 give PI * 2 * (1 + 3 * 1/3) = 12.57. A zero h divides by zero, so the
    // result is not finite.
    return kPi * H * (r * r + ((R * R - r * r) / (h * h)) * (H * H * k13 - H * h + h * h));
}

double Sedlo(int32_t variant, const double* p, TVXString& text) {
    text.Clear();
    double v;
    switch (variant) {
    case 1:
        v = p[2];
        break;
    case 2:
        v = Height(p[1], p[2]);
        break;
    default:
        return 0;
    }
    text.PrintF("(1/2)*%.2f*%.2f*%.2f", p[0], p[1], v);
    return 0.5 * p[0] * p[1] * v;
}

double SedloPolovalba(int32_t variant, const double* p, TVXString& text) {
    text.Clear();
    if (variant != 1) return 0;
    const double l = p[0], a = p[1], b = p[2], v = p[3], x = p[4], h = p[5];
    text.PrintF("(1/2)*(%.2f+%.2f)*%.2f*%.2f + (1/6)*(%.2f*(%.2f-%.2f))*(2*%.2f+%.2f)", a, b, x, l, b, v, x,
                l, h);
    // A block of trapezoid section up to height x, plus Valba's formula for the rest, with base l
    // by b, height v - x and ridge h. When v equals x only the first part remains.
    return 0.5 * (a + b) * x * l + k16 * b * (v - x) * (2 * l + h);
}

double Mansarda(int32_t variant, const double* p, TVXString& text) {
    text.Clear();
    if (variant != 1) return 0;
    const double a = p[0], b = p[1], x = p[2], v1 = p[3], v2 = p[4];
    text.PrintF("(1/2)*%.2f*(%.2f*%.2f + %.2f*%.2f + %.2f*%.2f)", a, x, v2, v1, x, b, v1);
    // With a 10, b 8, x 6, v1 3, v2 2 the lower trapezoid is (8 + 6) / 2 * 3 = 21, the triangle on
    // top 6 * 2 / 2 = 6, and 27 * 10 = 270.
    return 0.5 * a * (x * v2 + v1 * x + b * v1);
}

double Valba(int32_t variant, const double* p, TVXString& text) {
    text.Clear();
    if (variant != 1) return 0;
    const double a = p[0], b = p[1], v = p[2], h = p[3];
    text.PrintF("(1/6)*%.2f*%.2f*(2*%.2f+%.2f)", b, v, a, h);
    // The ridge length h joins two known shapes: h equal to a gives the gable roof's a * b * v /
    // 2, and h 0 the pyramid's a * b * v / 3.
    return k16 * b * v * (2 * a + h);
}

double Pulvalba(int32_t variant, const double* p, TVXString& text) {
    text.Clear();
    if (variant != 1) return 0;
    const double a = p[0], b = p[1], v = p[2], u = p[3];
    text.PrintF("(1/6)*%.2f*%.2f*(3*%.2f-%.2f)", b, v, a, u);
    return k16 * b * v * (3 * a - u);
}

double Pult(int32_t variant, const double* p, TVXString& text) {
    text.Clear();
    double v;
    switch (variant) {
    case 1:
        v = p[2];
        break;
    case 2:
        v = Height(p[1], p[2]);
        break;
    default:
        return 0;
    }
    text.PrintF("0.5*%.2f*%.2f*%.2f", p[0], p[1], v);
    return 0.5 * p[0] * p[1] * v;
}

double LSedlo(int32_t variant, const double* p, TVXString& text) {
    text.Clear();
    if (variant != 1) return 0;
    const double a = p[0], b = p[1], x = p[2], y = p[3], v = p[4];
    text.PrintF("(1/2)*%.2f*%.2f*(%.2f-%.2f/2) + (1/2)*%.2f*%.2f*(%.2f-%.2f/2)", v, x, a, y, v, y, b, x);
    // Each wing is shortened by half the other's width so that the shared corner is not counted
    // twice: a 10, b 8, x 4, y 4, v 3 give 8 * 6 + 6 * 6 = 84.
    return (a - 0.5 * y) * 0.5 * v * x + (b - 0.5 * x) * 0.5 * v * y;
}

double LValba(int32_t variant, const double* p, TVXString& text) {
    text.Clear();
    if (variant != 1) return 0;
    const double a = p[0], b = p[1], x = p[2], y = p[3], v = p[4], c = p[5], d = p[6];
    text.PrintF(
        "(1/2)*%.2f*%.2f*(%.2f-%.2f/2-%.2f) + (1/2)*%.2f*%.2f*(%.2f-%.2f/2-%.2f) - (1/3)*%.2f*%.2f*%.2f - "
        "(1/3)*%.2f*%.2f*%.2f",
        v, x, a, y, c, v, y, b, x, d, y, d, v, x, c, v);
    return (a - 0.5 * y - c) * 0.5 * v * x + (b - 0.5 * x - d) * 0.5 * v * y - k13 * y * d * v -
           k13 * x * c * v;
}

double TSedloStejna(int32_t variant, const double* p, TVXString& text) {
    text.Clear();
    if (variant != 1) return 0;
    const double a = p[0], b = p[1], x = p[2], y = p[3], v = p[4];
    text.PrintF("(1/2)*%.2f*(%.2f*%.2f + %.2f*%.2f + (1/4)*%.2f*%.2f)", v, a, b, x, y, b, y);
    return 0.5 * v * (a * b + x * y + 0.25 * b * y);
}

double TSedloRuzna(int32_t variant, const double* p, TVXString& text) {
    text.Clear();
    if (variant != 1) return 0;
    const double a = p[0], b = p[1], v = p[2], x = p[3], y = p[4], h = p[5];
    text.PrintF("(1/2)*%.2f*%.2f*%.2f + (1/2)*%.2f*%.2f*%.2f + (1/8)*%.2f*%.2f*%.2f*%.2f/%.2f", a, b, v, x, y,
                h, b, y, h, h, v);
    // For h equal to v this gives the same as TSedloStejna, but v comes third in params here and
    // fifth there. It is also the divisor, so v 0 gives no finite result.
    return 0.5 * a * b * v + 0.5 * x * y * h + 0.125 * b * y * h * h / v;
}

} // namespace

int32_t CalcTeleso::VariantCount() const {
    int32_t n = 0;
    // The bound is tested before the entry is read, so six used names do not lead past the array;
    // a null between names would hide the later ones.
    while (n < 6 && Variants[n])
        ++n;
    return n;
}

// The functions index params by the position of each name, so reordering the names in a row breaks
// its formula. LValba reads the most, seven of the CalcParamCount values.
const CalcTeleso CalcTelesa[CalcTelesaCount] = {
    {"Geometrické útvary", nullptr, {}, nullptr},
    {"Hranol", "HRANOL.BMP", {"a, b, c"}, &Hranol},
    {"Koule", "KOULE.BMP", {"r", "d"}, &Koule},
    {"Válec", "VALEC.BMP", {"r, v", "d, v"}, &Valec},
    {"Jehlan", "JEHLAN.BMP", {"a,b,v", "a,b,alfa", "a,b,beta"}, &Jehlan},
    {"Kužel", "KUZEL.BMP", {"r, v", "r, alfa"}, &Kuzel},
    {"Komolý jehlan", "KJEHLAN.BMP", {"a,b,x,y,v"}, &KomolyJehlan},
    {"Komolý kužel", "KKUZEL.BMP", {"r1, r2, v"}, &KomolyKuzel},
    {"Kulová úseč", "KUSEC.BMP", {"Ró, v"}, &KulovaUsec},
    {"Kulová vrstva", "KVRSTVA.BMP", {"Ró1, Ró2, v"}, &KulovaVrstva},
    {"Rotační hyperboloid", "HYPER.BMP", {"R, r, H, h"}, &Hyperboloid},
    {"Střechy", nullptr, {}, nullptr},
    {"Sedlová střecha", "SEDLO.BMP", {"a,b,v", "a,b,alfa"}, &Sedlo},
    {"Sedlová s polovalbou", "SEDLO_POL.BMP", {"l,a,b,v,x,h"}, &SedloPolovalba},
    {"Mansardová střecha", "MANSARD.BMP", {"a,b,x,v1,v2"}, &Mansarda},
    {"Valbová střecha", "VALBA.BMP", {"a,b,v,h"}, &Valba},
    {"Půlvalbová střecha", "VALBA2.BMP", {"a,b,v,u"}, &Pulvalba},
    {"Stanová střecha", "STAN.BMP", {"a,b,v", "a,b,alfa", "a,b,beta"}, &Jehlan},
    {"Pultová střecha", "PULT.BMP", {"a,b,v", "a,b,alfa"}, &Pult},
    {"Dvě střechy", nullptr, {}, nullptr},
    {"L 2x sedlo", "2SEDLAL.BMP", {"a,b,x,y,v"}, &LSedlo},
    {"L 2x valba", "2VALBYL.BMP", {"a,b,x,y,v,c,d"}, &LValba},
    {"T 2x sedlo stejná v.", "2SEDLA.BMP", {"a,b,x,y,v"}, &TSedloStejna},
    {"T 2x sedlo různá v.", "2SEDLA+.BMP", {"a,b,v,x,y,h"}, &TSedloRuzna},
};
