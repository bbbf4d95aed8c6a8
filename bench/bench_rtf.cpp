// Reading and writing the RTF of a 60-page report text (about 600 kB), as every save of an
// appraisal with long descriptions and every report run does, and making its PDF; the reading and
// the PDF from the RTF file also as processes of their own, beside LibreOffice's conversion.

#include "RichDocument.h"
#include "RichFormat.h"
#include "RichPages.h"
#include "RichPicture.h"
#include "Rtf.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// About 600 kB of RTF: 60 pages of Czech paragraphs with headings, bold and italic runs, hidden
// template commands, merge fields and tab stops.
const std::string& ReportRtf() {
    static const std::string rtf = [] {
        TRichDocument doc;
        QTextCursor c(doc.Body());
        QTextCharFormat text;
        text.setFontFamilies(QStringList{"Arial"});
        text.setFontPointSize(10);
        QTextCharFormat bold = text;
        bold.setFontWeight(QFont::Bold);
        QTextCharFormat italic = text;
        italic.setFontItalic(true);
        QTextCharFormat hidden = text;
        hidden.setProperty(RichFormat::Hidden, true);
        QTextCharFormat field = text;
        field.setProperty(RichFormat::MergeField, QString("Cena"));
        QTextBlockFormat body;
        body.setAlignment(Qt::AlignJustify);
        body.setBottomMargin(RichFormat::TwipsToPixels(120));
        body.setTabPositions({QTextOption::Tab(RichFormat::TwipsToPixels(5670), QTextOption::RightTab)});
        const QString sentence = QString::fromUtf8(
            "Stavba rodinného domu je založena na betonových pasech, svislé konstrukce jsou zděné z "
            "plných pálených cihel, stropy dřevěné trámové s rovným podhledem; střecha sedlová, krytina "
            "pálená taška. ");
        std::string rtf;
        for (int par = 0; rtf.size() < 600 * 1024; ++par) {
            if (par)
                c.insertBlock(body, text);
            else
                c.setBlockFormat(body);
            c.insertText(QString::fromUtf8("%1. Popis objektu").arg(par + 1), bold);
            c.insertText("\t", text);
            c.insertText("[if(Stav)]", hidden);
            for (int s = 0; s < 4; ++s)
                c.insertText(sentence, s % 2 ? italic : text);
            c.insertText("Cena]", field);
            if (par % 50 == 49) rtf = WriteRtf(doc);
        }
        return rtf;
    }();
    return rtf;
}

void ReadReport(benchmark::State& state) {
    const std::string& rtf = ReportRtf();
    for (auto _ : state) {
        TRichDocument doc;
        benchmark::DoNotOptimize(ReadRtf(rtf, doc));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rtf.size()));
}

void WriteReport(benchmark::State& state) {
    TRichDocument doc;
    ReadRtf(ReportRtf(), doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteRtf(doc));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ReportRtf().size()));
}

// The report laid out on A4 pages with a header and page numbers, and 20 photos of 1600 x 1200
// pixels: what the valuer waits for at every PDF output and bank e-mail.
void MakePdfReport(TRichDocument& doc) {
    ReadRtf(ReportRtf(), doc);
    QTextCursor(doc.HeaderFooter(TRichDocument::hfHeaderAll))
        .insertText(QString::fromUtf8("číslo posudku 123/2026"));
    QTextCharFormat page;
    page.setProperty(RichFormat::PageField, QString("PAGE"));
    QTextCursor footer(doc.HeaderFooter(TRichDocument::hfFooterAll));
    footer.insertText("- ");
    footer.insertText("1", page);
    footer.insertText(" -");
    QImage photo(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    TRichPicture picture;
    QBuffer buffer(&picture.Data);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG", 85);
    picture.Kind = TRichPicture::Jpeg;
    picture.GoalWidth = 8505; // 15 cm
    picture.GoalHeight = 6379;
    const int step = doc.Body()->blockCount() / 20;
    for (int i = 0; i < 20; ++i) {
        QTextCursor at(doc.Body()->findBlockByNumber(i * step));
        at.movePosition(QTextCursor::EndOfBlock);
        at.insertBlock();
        at.insertImage(PictureFormat(doc.Body(), picture, QString("foto%1").arg(i)));
    }
}

int EmbeddedPictures(const std::string& pdf);

std::string BenchFile(const char* name) {
    const char* root = std::getenv("TRX_ROOT");
    return std::string(root ? root : "/tmp") + "/" + name;
}

void PdfReport(benchmark::State& state) {
    TRichDocument doc;
    MakePdfReport(doc);
    const QString path = QString::fromStdString(BenchFile("bench-report.pdf"));
    for (auto _ : state)
        WriteRichPdf(doc, path);
    state.counters["pages"] = TRichPaginator(doc).PageCount();
    state.counters["photos embedded"] = EmbeddedPictures(path.toStdString());
}

// The RTF files of the report text and of the PDF report with its photos, written once.
std::string ReportFile() {
    static const std::string path = [] {
        const std::string p = BenchFile("bench-report.rtf");
        std::ofstream(p, std::ios::binary) << ReportRtf();
        return p;
    }();
    return path;
}
std::string PdfReportFile() {
    static const std::string path = [] {
        TRichDocument doc;
        MakePdfReport(doc);
        const std::string p = BenchFile("bench-report-lo.rtf");
        std::ofstream(p, std::ios::binary) << WriteRtf(doc);
        return p;
    }();
    return path;
}

// The output of a shell command, empty when it fails.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;)
            out.append(buffer, n);
        if (::pclose(p) != 0) out.clear();
    } else {
        out.clear();
    }
    return out;
}

// The image objects of a PDF (each embedded picture once, however often it is drawn).
int EmbeddedPictures(const std::string& pdf) {
    std::istringstream list(Output("pdfimages -list '" + pdf + "' 2>/dev/null"));
    std::set<std::string> objects;
    std::string line;
    for (int row = 0; std::getline(list, line); ++row) {
        if (row < 2) continue; // the heading and its rule
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w;)
            f.push_back(w);
        if (f.size() > 10) objects.insert(f[10]);
    }
    return static_cast<int>(objects.size());
}

// The PDF report from its RTF file by the program's own reading and PDF output, as a process of
// its own from start to end: the figure that LibreOffice's conversion of the same file is set beside.
void PdfReportFromFile(benchmark::State& state) {
    const std::string rtf = PdfReportFile();
    const std::string pdf = BenchFile("bench-report-own.pdf");
    const std::string command =
        std::string(TRX_RTF_TOOL) + " pdf '" + rtf + "' '" + pdf + "' >/dev/null 2>&1";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the PDF output failed");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["photos embedded"] = EmbeddedPictures(pdf);
    state.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(pdf));
}

// The report text read by fresh processes, each timing its own reading: the median of nine.
void ReadReportProcesses(benchmark::State& state) {
    const std::string rtf = ReportFile();
    const std::string command = std::string(TRX_RTF_TOOL) + " read '" + rtf + "' 2>/dev/null";
    for (auto _ : state) {
        std::vector<double> seconds;
        for (int i = 0; i < 9; ++i) {
            const std::string out = Output(command);
            if (out.empty()) break;
            seconds.push_back(std::stod(out));
        }
        if (seconds.size() != 9) {
            state.SkipWithError("the reading failed");
            break;
        }
        std::nth_element(seconds.begin(), seconds.begin() + 4, seconds.end());
        state.SetIterationTime(seconds[4]);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ReportRtf().size()));
}

// The same report converted by LibreOffice headless from its RTF, the reference of the figures above.
void LibreOfficePdfReport(benchmark::State& state) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    const std::string rtf = PdfReportFile();
    const std::string command = "soffice -env:UserInstallation=file://" + BenchFile("lo-profile") +
                                " --headless --convert-to pdf --outdir '" + BenchFile("") + "' '" + rtf +
                                "' >/dev/null 2>&1";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("LibreOffice failed");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

BENCHMARK(ReadReport)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadReportProcesses)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PdfReport)->Unit(benchmark::kMillisecond);
BENCHMARK(PdfReportFromFile)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LibreOfficePdfReport)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteReport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
