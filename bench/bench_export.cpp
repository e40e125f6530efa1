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

#include "models/hearing_form_data.h"
#include "models/lifestyle_hobby.h"
#include "run_benchmarks.h"
#include "services/export_service.h"
#include "services/pdf/pdf_font.h"
#include "services/pdf/pdf_fonts.h"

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

} // namespace

// Registered in milliseconds, as the library would otherwise report nanoseconds.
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
