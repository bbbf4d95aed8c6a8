// Reading and writing the RTF of a 60-page report text (about 600 kB), as every save of an
// appraisal with long descriptions and every report run does, and making its PDF.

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

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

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
}

// The same report converted by LibreOffice headless from its RTF, the reference of the figure above.
void LibreOfficePdfReport(benchmark::State& state) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    TRichDocument doc;
    MakePdfReport(doc);
    const std::string rtf = BenchFile("bench-report-lo.rtf");
    {
        std::ofstream out(rtf, std::ios::binary);
        out << WriteRtf(doc);
    }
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
BENCHMARK(PdfReport)->Unit(benchmark::kMillisecond);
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
