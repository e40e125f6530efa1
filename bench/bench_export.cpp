// PDF export benchmarks, meaningful in an optimised build only:
//   cmake -S . -B build/release-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPOLANICA_BUILD_TESTS=OFF
//   cmake --build build/release-bench --target bench_export
//   build/release-bench/bench/bench_export --benchmark_counters_tabular=true
//
// BM_BuildPdf is one whole document as an export makes it, the fonts
// included; BM_LoadFonts is the font part of it alone (the files read again
// and found unchanged), BM_FirstFontLoad what the first export of a session
// pays for the fonts on top (FreeType, HarfBuzz and cairo taking them up).
// BM_FullWidthSpaces is a document whose wishes hold 100,000 full-width
// spaces between two words, the worst case of line breaking.
//
// BM_AgainstMinimal/<characters>: the whole document as an export makes it
// (fonts read and checked, laid out, drawn, written) with that many
// characters of free text in the memo (Japanese prose with numbers and Latin
// words), against a minimal cairo + HarfBuzz program that draws the same lines
// at the same places with the same fonts (kept loaded, so it pays less than a
// real program would): each line shaped and drawn with its text, spread
// over the width the document gives it where that is justified. The two run
// in turn, iteration by iteration; "ratio" is the median of the pairs'
// ratios, beside each one's min/median/max.

#include "models/hearing_form_data.h"
#include "models/lifestyle_hobby.h"
#include "run_benchmarks.h"
#include "services/export_service.h"
#include "iteration_times.h"
#include "services/pdf/customer_pdf_content.h"
#include "services/pdf/customer_pdf_document.h"
#include "services/pdf/pdf_font.h"
#include "services/pdf/pdf_fonts.h"

#include <QElapsedTimer>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <hb.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Times PDF building and font loading on fixed input. fullRecord() fills a form with the help of
// text() and wish(), and the two document benchmarks pass it to an ExportService, building once
// before the timed loop and reporting the size of the last PDF as a counter. BM_LoadFonts also
// loads once ahead of its loop, while BM_FirstFontLoad reads the files beforehand and creates
// fonts from their bytes inside it. main() hands the registered benchmarks to runBenchmarks().
const QString kAssetsDir = QString::fromUtf8(POLANICA_BENCH_ASSETS_DIR);
// Fixed, so that the documents do not depend on the clock.
const LocalDateTime kCreatedAt(QDate(2026, 3, 7), 9, 5);

// Repeats the sentence until it is long enough and cuts it to exactly `length` UTF-16 units,
// possibly in mid-sentence: "abc" with 7 grows to "abcabcabc" and ends as "abcabca". The sentence
// must not be empty, or the loop would not end for a positive length.
QString text(const QString &sentence, qsizetype length)
{
    QString result;
    while (result.size() < length)
        result += sentence;
    return result.left(length);
}

// Two bullet lines and a note whose repeated sentence is cut to 120 units, so a longer topic
// lengthens the bullets but not that sentence.
QString wish(const QString &topic)
{
    return u"・"_s + topic + u"を広くしたい\n・"_s + topic + u"は明るくしたい\n補足: "_s
           + text(u"家族が集まる明るい"_s + topic + u"で、休日はゆっくり過ごしたい。"_s, 120);
}

// Every field answered, a story of 3,000 characters and four hobbies.
HearingFormData fullRecord()
{
    HearingFormData record;
    LifestyleReflection &reflection = record.lifestyleReflection;
    reflection.opening = u"家族と映画を見たい。休日は庭で野菜を育てて、みんなでピザを焼きたい。"_s;
    reflection.activity = u"庭で野菜を育てること"_s;
    reflection.companions = u"夫婦と子ども二人で"_s;
    reflection.values = u"子どもたちが自分の居場所だと思える、落ち着いた時間"_s;
    const QStringList people{u"ご本人"_s, u"配偶者・パートナー"_s, u"お子さん"_s, u"その他"_s};
    for (qsizetype i = 0; i < people.size(); ++i) {
        // The ids run from hobby-0 to hobby-3, and only the third entry passes true as its last
        // argument.
        reflection.hobbies.append(LifestyleHobby(u"hobby-"_s + QString::number(i), people.at(i), QString(),
                                                 u"キャンプと料理、それに読書"_s,
                                                 u"庭でバーベキューをして、夜は本を読みたい"_s, i == 2));
    }
    reflection.editStory(text(u"休日の朝は、家族でゆっくり朝ごはんを食べるところから始まります。"
                              u"リビングの大きな窓から光が入り、子どもたちは宿題を広げています。"_s,
                              3000));

    record.customerName = u"山田 太郎"_s;
    record.customerFurigana = u"やまだ たろう"_s;
    record.phone = u"090-1234-5678"_s;
    record.email = u"taro.yamada@example.jp"_s;
    record.currentAddress = u"神奈川県横浜市西区みなとみらい1-2-3"_s;
    record.projectSite = u"神奈川県鎌倉市山ノ内1000番地"_s;
    record.familyStructure = u"夫婦＋子ども2人（男1・女1）"_s;
    record.otherFamilyNotes = u"週末は祖母が泊まりに来ることがあります。"_s;
    record.desiredFloors = u"2階建て"_s;
    record.desiredFloorsNote = u"1階に寝室を置く案も検討したい"_s;
    record.desiredArea = u"35坪前後"_s;
    record.desiredBudget = u"建物で3,500万円まで"_s;
    record.desiredMoveIn = u"1年以内"_s;
    record.moveInTimingDetail = u"2027年3月"_s;
    record.wishScheduleConditions = u"・子どもの入学に合わせたい"_s;
    record.otherMemo = text(u"子どもの入学までに入居したい。"_s, 200);
    // Pointers, because a list of QString values would hold copies and leave the record as it was.
    // All eleven wishes get the same text.
    for (QString *field : {&record.wishBuildingOverall, &record.wishLayout, &record.wishLdk, &record.wishKitchen,
                           &record.wishBathWashToilet, &record.wishBedroomKids, &record.wishStorage,
                           &record.wishExteriorDesign, &record.wishParkingExterior, &record.wishBudget,
                           &record.wishOther})
        *field = wish(u"リビング"_s);
    record.studyLocation = u"・リビングの一角"_s;
    record.familyCloakNear = u"・玄関"_s;
    record.exteriorImageAttachments = {u"C:\\Users\\taro\\Pictures\\外観.png"_s, u"C:\\Users\\taro\\Pictures\\玄関.jpg"_s};
    record.exteriorImageComments = {u"玄関の雰囲気が好き"_s, u"木の外壁"_s};
    record.landLocation = u"神奈川県鎌倉市山ノ内1000番地"_s;
    record.landArea = u"165.5"_s;
    record.landAreaUnit = u"㎡"_s;
    record.landRoadDirections = {u"南"_s, u"東"_s};
    record.landShape = u"整形地"_s;
    record.landRoadAccess = u"公道に6m接道"_s;
    record.landElevationDiff = u"道路より50cm高い"_s;
    record.landExistingBuilding = u"古家あり（解体予定）"_s;
    record.landConcerns = u"擁壁の状態が気になる"_s;
    record.landSurveyRequest = u"希望する"_s;
    record.landSurveyOtherNote = u"境界の確認もお願いしたい"_s;
    record.landAttachments = {u"C:\\Users\\taro\\Documents\\公図.pdf"_s, u"C:\\Users\\taro\\Documents\\測量図.pdf"_s};
    return record;
}

void BM_BuildPdf(benchmark::State &state)
{
    const HearingFormData record = fullRecord();
    const ExportService service(kAssetsDir, nullptr, nullptr);
    QByteArray pdf = service.buildPdfNow(kCreatedAt, record.customerName, record); // fonts taken up once
    for (auto _ : state) {
        pdf = service.buildPdfNow(kCreatedAt, record.customerName, record);
        // Marks the result as used, so the compiler cannot drop the work being timed.
        benchmark::DoNotOptimize(pdf.data());
    }
    // Bytes to units of 1024, as a double so that the fraction stays: 1,536 bytes give 1.5. It
    // describes one document, not the sum over the iterations.
    state.counters["pdf_KB"] = double(pdf.size()) / 1024;
}

void BM_FullWidthSpaces(benchmark::State &state)
{
    HearingFormData record = fullRecord();
    // Replaces the wish set by fullRecord(), so the rest of the document is the same as in
    // BM_BuildPdf. With three characters on either side of the spaces the field holds 100,006
    // units.
    record.wishOther = u"はじめ"_s + QString(100'000, QChar(0x3000)) + u"おわり"_s;
    const ExportService service(kAssetsDir, nullptr, nullptr);
    QByteArray pdf = service.buildPdfNow(kCreatedAt, record.customerName, record);
    for (auto _ : state) {
        pdf = service.buildPdfNow(kCreatedAt, record.customerName, record);
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["pdf_KB"] = double(pdf.size()) / 1024;
}

void BM_LoadFonts(benchmark::State &state)
{
    // The result is dropped; this load only keeps the cost of the first one out of the timed loop.
    PdfFonts::load(kAssetsDir);
    for (auto _ : state) {
        const PdfFonts fonts = PdfFonts::load(kAssetsDir);
        benchmark::DoNotOptimize(&fonts);
    }
}

void BM_FirstFontLoad(benchmark::State &state)
{
    // Read ahead of the loop, so disk access is not part of the measured time.
    QList<QByteArray> files;
    for (const QStringView name : {PdfFonts::kRegularFile, PdfFonts::kBoldFile}) {
        QFile file(QDir(kAssetsDir).filePath(name.toString()));
        if (!file.open(QIODevice::ReadOnly)) {
            // Marks the benchmark as failed, with this message, instead of reporting a time for
            // fonts that were never read.
            state.SkipWithError("font file missing");
            return;
        }
        files.append(file.readAll());
    }
    for (auto _ : state) {
        // One iteration covers the regular and the bold file, so the reported time is for both
        // together.
        for (const QByteArray &data : files) {
            const std::shared_ptr<const PdfFont> font = PdfFont::fromData(data);
            // The first text shaped loads the tables shaping needs.
            benchmark::DoNotOptimize(font->shape(u"ソラミネ 2LDK"));
        }
    }
}

// What a minimal program keeps of a font: FreeType's face, HarfBuzz's font
// on it and cairo's face.
class MinimalFont final
{
public:
    explicit MinimalFont(const QString &path)
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            m_data = file.readAll();
        FT_Init_FreeType(&m_library);
        FT_New_Memory_Face(m_library, reinterpret_cast<const FT_Byte *>(m_data.constData()), FT_Long(m_data.size()), 0,
                           &m_face);
        hb_blob_t *blob = hb_blob_create(m_data.constData(), uint(m_data.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        hb_face_t *face = hb_face_create(blob, 0);
        hb_blob_destroy(blob);
        m_hb = hb_font_create(face); // in font units
        hb_face_destroy(face);
        m_cairo = cairo_ft_font_face_create_for_ft_face(m_face, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
        m_upem = m_face->units_per_EM;
    }
    ~MinimalFont()
    {
        cairo_font_face_destroy(m_cairo);
        hb_font_destroy(m_hb);
    }
    Q_DISABLE_COPY_MOVE(MinimalFont)

    hb_font_t *hb() const { return m_hb; }
    cairo_font_face_t *cairo() const { return m_cairo; }
    double upem() const { return m_upem; }

private:
    QByteArray m_data;
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    hb_font_t *m_hb = nullptr;
    cairo_font_face_t *m_cairo = nullptr;
    double m_upem = 1000;
};

cairo_status_t appendTo(void *closure, const unsigned char *data, unsigned int length)
{
    static_cast<QByteArray *>(closure)->append(reinterpret_cast<const char *>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

// The lines, drawn as a minimal program draws them: shaped by HarfBuzz,
// shown by cairo with their text and its cluster map.
QByteArray minimalPdf(const std::vector<PdfCanvas::DrawnLine> &lines, const std::map<const PdfFont *, MinimalFont *> &fonts)
{
    QByteArray bytes;
    cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(appendTo, &bytes, 595.2756, 841.8898);
    cairo_t *cr = cairo_create(surface);
    hb_buffer_t *buffer = hb_buffer_create();
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    int page = 0;
    for (const PdfCanvas::DrawnLine &line : lines) {
        for (; page < line.page; ++page)
            cairo_show_page(cr);
        const MinimalFont &font = *fonts.at(line.font);
        const QByteArray utf8 = line.text.toUtf8();
        hb_buffer_clear_contents(buffer);
        hb_buffer_add_utf8(buffer, utf8.constData(), int(utf8.size()), 0, int(utf8.size()));
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, HB_SCRIPT_HAN);
        hb_buffer_set_language(buffer, hb_language_from_string("ja", -1));
        hb_shape(font.hb(), buffer, nullptr, 0);
        unsigned int count = 0;
        const hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer, &count);
        const double scale = line.size / font.upem();
        glyphs.clear();
        clusters.clear();
        // A justified line: its glyphs spread evenly over the same width.
        double natural = 0;
        for (unsigned int i = 0; i < count; ++i)
            natural += positions[i].x_advance * scale;
        const double spread = count > 1 && line.width > natural + 0.01 ? (line.width - natural) / (count - 1) : 0;
        double x = line.baselineStart.x();
        for (unsigned int i = 0; i < count; ++i) {
            glyphs.push_back({infos[i].codepoint, x + positions[i].x_offset * scale,
                              line.baselineStart.y() - positions[i].y_offset * scale});
            x += positions[i].x_advance * scale + spread;
        }
        // The glyphs of one cluster together, with its bytes.
        for (unsigned int i = 0; i < count;) {
            unsigned int j = i;
            while (j < count && infos[j].cluster == infos[i].cluster)
                ++j;
            const unsigned int end = j < count ? infos[j].cluster : unsigned(utf8.size());
            clusters.push_back({int(end - infos[i].cluster), int(j - i)});
            i = j;
        }
        cairo_set_font_face(cr, font.cairo());
        cairo_set_font_size(cr, line.size);
        cairo_show_text_glyphs(cr, utf8.constData(), int(utf8.size()), glyphs.data(), int(glyphs.size()),
                               clusters.data(), int(clusters.size()), cairo_text_cluster_flags_t(0));
    }
    hb_buffer_destroy(buffer);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

void BM_AgainstMinimal(benchmark::State &state)
{
    HearingFormData record = fullRecord();
    record.otherMemo = text(u"2027年4月に入居したい。LDKは20畳くらいで、予算は3,500万円まで。"
                            u"休日は庭で野菜を育て、夜はプロジェクターで映画を観たい。"_s,
                            state.range(0));
    const CustomerPdfContent content = CustomerPdfContent::fromRecord(kCreatedAt, record.customerName, record);
    const ExportService service(kAssetsDir, nullptr, nullptr);
    service.buildPdfNow(kCreatedAt, record.customerName, record); // fonts taken up once

    // The lines the document draws, and the same fonts for the minimal program.
    const PdfFonts fonts = PdfFonts::load(kAssetsDir);
    std::vector<PdfCanvas::DrawnLine> lines;
    CustomerPdfDocument(fonts, content).render(&lines);
    MinimalFont regular(QDir(kAssetsDir).filePath(PdfFonts::kRegularFile.toString()));
    MinimalFont bold(QDir(kAssetsDir).filePath(PdfFonts::kBoldFile.toString()));
    const std::map<const PdfFont *, MinimalFont *> minimalFonts{{&fonts.font(false), &regular}, {&fonts.font(true), &bold}};
    minimalPdf(lines, minimalFonts);

    IterationTimes ours;
    IterationTimes minimal;
    std::vector<double> ratios;
    state.counters["pdf_KB"] = double(service.buildPdfNow(kCreatedAt, record.customerName, record).size()) / 1024;
    state.counters["minimal_KB"] = double(minimalPdf(lines, minimalFonts).size()) / 1024;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const QByteArray pdf = service.buildPdfNow(kCreatedAt, record.customerName, record);
        const double oursMs = double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        const QByteArray other = minimalPdf(lines, minimalFonts);
        const double minimalMs = double(clock.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(pdf.data());
        benchmark::DoNotOptimize(other.data());
        ours.add(oursMs);
        minimal.add(minimalMs);
        ratios.push_back(oursMs / minimalMs);
        state.SetIterationTime(oursMs / 1e3);
    }
    ours.report(state);
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["lines"] = double(lines.size());
    IterationTimes::Summary summary = minimal.summary();
    state.counters["minimal_min_ms"] = summary.min;
    state.counters["minimal_median_ms"] = summary.median;
    state.counters["minimal_max_ms"] = summary.max;
}

} // namespace

BENCHMARK(BM_AgainstMinimal)->Arg(0)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_BuildPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullWidthSpaces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFonts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFontLoad)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Created before any benchmark runs and alive until the last has finished. It keeps a
    // reference to argc, which therefore has to outlive it.
    QCoreApplication application(argc, argv);
    return runBenchmarks(argc, argv);
}
