// The two wish pages, the summary and the confirmation page.

#include "scene.h"

#include "screens/confirmation_screen.h"
#include "screens/hearing_request_screen.h"
#include "screens/hearing_request_step2_screen.h"
#include "screens/land_condition_screen.h"
#include "widgets/app_dialog.h"

#include <QAbstractButton>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace Review {

namespace {

// An interview with wishes on both pages, pictures and documents.
HearingFormData wishRecord()
{
    // The customer comes from the sample; plan, land and wish answers are added so that the
    // summary has content in several sections.
    HearingFormData record = sampleRecord();
    record.entryDate = u"2025/03/07"_s;
    record.planType = u"新築"_s;
    record.desiredFloors = u"2階建て"_s;
    record.desiredArea = u"30～35坪程度"_s;
    record.desiredBudget = u"3,000～3,500万円程度"_s;
    // Holds the same answer as moveInTiming, while the actual month stands in moveInTimingDetail.
    record.desiredMoveIn = u"具体的な希望時期がある"_s;
    record.moveInTiming = u"具体的な希望時期がある"_s;
    record.moveInTimingDetail = u"2027年4月頃"_s;
    record.landLocation = u"東京都町田市南つくし野2丁目"_s;
    record.landArea = u"165.5"_s;
    record.landAreaUnit = u"㎡"_s;
    record.landRoadDirections = {u"南"_s};
    // Wishes are stored as one text with a choice per line, each line opening with a middle dot.
    record.wishBuildingOverall = u"・明るい家にしたい\n・家事動線を良くしたい"_s;
    // Two choices and a supplement line. The second choice has a middle dot inside its own text,
    // so a dot marks a new choice only at the start of a line.
    record.wishKitchen = u"・対面キッチン\n・パントリー・食品庫がほしい\n補足: 家電収納を広めに"_s;
    record.wishBedroomKids = u"・書斎やワークスペースがほしい"_s;
    record.studyLocation = u"・2階\n補足: オンライン会議ができる個室"_s;
    record.wishExteriorDesign = u"・ナチュラル\n・落ち着いた雰囲気"_s;
    record.exteriorImageAttachments = {uR"(C:\Users\yamada\Pictures\外観参考_白い塗り壁と木の軒天.jpg)"_s,
                                       uR"(C:\Users\yamada\Pictures\住宅展示場で撮影した南欧風の外観_正面と玄関ポーチ_2025年3月.png)"_s};
    // Runs parallel to the pictures above: the first comment belongs to the first file and the
    // second to the second, so both lists need the same length and order.
    record.exteriorImageComments = {u"白い壁と木の組み合わせ"_s, u"玄関ポーチの広さ"_s};
    // Two lines name their writer with a number and a colon; the last line has no such prefix, so
    // text without a writer is covered too.
    record.wishOther = u"記入者1: 家族が自然に集まるリビング\n記入者2: 庭で野菜を育てたい\n犬を飼う予定"_s;
    record.wishAttachments = {uR"(C:\Users\yamada\Documents\間取りのメモ.pdf)"_s};
    record.wishParkingExterior = u"・駐車場2台\n・ウッドデッキがほしい"_s;
    record.wishBudget = u"・性能には費用をかけたい\n・住宅ローンも相談したい"_s;
    return record;
}

// Clicks the remove button of the first file of the list `name` on `page`.
void removeFirstAttachment(QWidget *page, const QString &name)
{
    // The remove buttons share one object name, so the search is limited to the named list and
    // takes the first match there. If the list or the button is absent nothing is clicked and,
    // unlike press(), nothing is reported.
    if (auto *list = page->findChild<QWidget *>(name)) {
        if (auto *remove = list->findChild<QAbstractButton *>(u"attachmentRemove"_s))
            remove->click();
    }
    // Runs in either case, so that a following scroll works with the layout after the removal.
    settle();
}

} // namespace

QList<Scenario> wishAndConfirmationScenarios()
{
    QList<Scenario> scenarios{
        {u"wish-1-top"_s, kWindow, [](Scene &scene) { scene.push<HearingRequestScreen>(scene.record(sampleRecord())); }},
        {u"wish-2-follow-up"_s, kWindow,
         [](Scene &scene) {
             // Each scenario stores a fresh copy of the record, so changes a page makes to it do
             // not reach the next scenario.
             auto *page = scene.push<HearingRequestScreen>(scene.record(wishRecord()));
             scrollTo(page, u"wish-bedroomKids"_s);
         }},
        {u"wish-3-exterior-pictures"_s, kWindow,
         [](Scene &scene) {
             auto *page = scene.push<HearingRequestScreen>(scene.record(wishRecord()));
             scrollTo(page, u"wish-exterior-attach"_s, 120);
         }},
        {u"wish-4-writers-and-documents"_s, kWindow,
         [](Scene &scene) {
             auto *page = scene.push<HearingRequestScreen>(scene.record(wishRecord()));
             scrollTo(page, u"wish-free"_s);
         }},
        {u"wish2-1-top"_s, kWindow,
         [](Scene &scene) { scene.push<HearingRequestStep2Screen>(scene.record(wishRecord())); }},
        {u"confirmation-1-summary"_s, kWindow,
         [](Scene &scene) {
             auto *page = scene.push<ConfirmationScreen>(scene.record(wishRecord()));
             scrollTo(page, u"hearingFormSummary"_s);
         }},
        {u"confirmation-2-wishes"_s, kWindow,
         [](Scene &scene) {
             auto *page = scene.push<ConfirmationScreen>(scene.record(wishRecord()));
             scrollTo(page, u"summaryBlock-3"_s);
         }},
        {u"confirmation-3-busy"_s, kWindow,
         [](Scene &scene) {
             auto *page = scene.push<ConfirmationScreen>(scene.record(wishRecord()));
             // Done before the click so that the end of the page is already in view when it turns
             // busy.
             scrollToEnd(page);
             // The page stays busy until the question after the save is
             // answered; with the question put out of sight, it shows as it
             // does while the store works.
             page->findChild<QPushButton *>(u"confirm-next"_s)->click();
             // Gives the save and its question time to appear. openDialog() finds visible dialogs
             // only, so an earlier call could return null and leave the question in the picture.
             settle(400);
             if (AppDialog *dialog = openDialog(&scene.app))
                 dialog->hide();
         }},
        {u"confirmation-4-saved-dialog"_s, kWindow,
         [](Scene &scene) {
             auto *page = scene.push<ConfirmationScreen>(scene.record(wishRecord()));
             scrollToEnd(page);
             // The same steps as the busy scenario, but here the question is left open and is
             // itself the subject of the picture.
             page->findChild<QPushButton *>(u"confirm-next"_s)->click();
             settle(400);
         }},
    };
    // The pages where a customer met trouble, at the window sizes they use:
    // a document removed from a list of three; a writer's text of two lines.
    for (const QSize size : {QSize(1024, 600), kWindow, QSize(1920, 1080)}) {
        // Appended to each name below, for example -1920x1080, so that the three sizes give
        // separate files.
        const QString at = u"-%1x%2"_s.arg(size.width()).arg(size.height());
        scenarios.append({u"sizes-wish-attachment-removed"_s + at, size, [](Scene &scene) {
                              // Changed as a local first, then copied by scene.record(); the page
                              // refers to the copy, which remains after the lambda returns.
                              HearingFormData record = wishRecord();
                              record.wishAttachments = {uR"(C:\Users\yamada\Documents\間取りのメモ.pdf)"_s,
                                                        uR"(C:\Users\yamada\Documents\収納の希望リスト_2025年3月版.xlsx)"_s,
                                                        uR"(C:\Users\yamada\Pictures\今の家のキッチン.jpg)"_s};
                              auto *page = scene.push<HearingRequestScreen>(scene.record(record));
                              removeFirstAttachment(page, u"wish-attachments"_s);
                              // Scrolls after the removal, so the position is that of the
                              // shortened list of two files. The distance of 300 keeps a good part
                              // of the content before the list in view.
                              scrollTo(page, u"wish-attachments"_s, 300);
                          }});
        scenarios.append({u"sizes-land-attachment-removed"_s + at, size, [](Scene &scene) {
                              HearingFormData record = wishRecord();
                              record.landAttachments = {uR"(C:\Users\yamada\Documents\土地資料\公図.pdf)"_s,
                                                        uR"(C:\Users\yamada\Documents\土地資料\登記簿謄本_全部事項証明書_2025年3月取得分.pdf)"_s,
                                                        uR"(C:\Users\yamada\Documents\土地資料\測量図.png)"_s};
                              auto *page = scene.push<LandConditionScreen>(scene.record(record));
                              // Here the scroll comes first and is not repeated, so the picture
                              // shows where the page stands when the removal makes its content
                              // shorter.
                              scrollToEnd(page);
                              removeFirstAttachment(page, u"land-attachments"_s);
                          }});
        // This lambda captures the size because it computes its scroll distance from the height;
        // the two above need no capture.
        scenarios.append({u"sizes-summary-two-line-writer"_s + at, size, [size](Scene &scene) {
                              HearingFormData record = wishRecord();
                              // The first writer has two lines, the second has one, and the last
                              // line has no writer. The adjacent literals are joined before the
                              // suffix applies, so this is a single string.
                              record.wishOther = u"記入者1: 家族が自然に集まるリビング\n記入者1: 休日は庭でバーベキュー\n"
                                                 u"記入者2: 庭で野菜を育てたい\n犬を飼う予定"_s;
                              auto *page = scene.push<ConfirmationScreen>(scene.record(record));
                              // Puts the buttons near the lower edge, with the summary's end above
                              // them: the distance is 440 for a height of 600, 560 for 720 and 920
                              // for 1080.
                              scrollTo(page, u"confirm-buttons"_s, size.height() - 160);
                          }});
    }
    return scenarios;
}

} // namespace Review
