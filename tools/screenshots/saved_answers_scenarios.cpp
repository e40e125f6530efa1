// The saved answers list and the detail page of one saved interview.

#include "scene.h"

#include "models/draft_hearing.h"
#include "models/saved_hearing.h"
#include "saved/saved_answers_model.h"
#include "screens/saved_hearing_detail_screen.h"
#include "screens/saved_hearings_list_screen.h"
#include "services/data_backup.h"
#include "services/data_backup_service.h"
#include "services/draft_hearing_storage.h"
#include "services/file_dialog_service.h"
#include "services/hearing_storage.h"
#include "services/sqlite_preferences_store.h"
#include "utils/json.h"
#include "widgets/saved_answers_table.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace Review {

namespace {

// Builds the scenarios for the saved answers list and its detail page by filling a scene's
// preferences store with sample customers and acting on the page opened over it. Customers become
// records, and storeShowroomWeeks writes those as JSON under the storage keys of finished
// interviews and drafts. A scenario that needs data stores it first, then opens the list, so that
// the page loads what was written. Where a button asks for a file, an AnsweringDialogs is put in
// place before the press and kept through the settle that follows, because its answer arrives
// through the event loop. The shared state is the scene's store and the current FileDialogService.
struct Customer
{
    // Pointers to UTF-16 literals keep the customer table constexpr, which QString members would
    // not allow; customerRecord converts them.
    const char16_t *name;
    const char16_t *reading;
    const char16_t *phone;
    const char16_t *site;
};

// A showroom's few weeks: finished interviews and drafts of varied length.
constexpr Customer kCustomers[] = {
    {u"山田 太郎", u"ヤマダ タロウ", u"090-1234-5678", u"東京都町田市南つくし野2丁目"},
    {u"佐藤 花子", u"サトウ ハナコ", u"080-2345-6789", u"神奈川県横浜市青葉区美しが丘西3丁目 分譲地B区画（造成中、引き渡しは来年春の予定）"},
    {u"鈴木 一郎", u"スズキ イチロウ", u"070-3456-7890", u""},
    {u"高橋 美咲", u"タカハシ ミサキ", u"045-987-6543", u"川崎市麻生区"},
    {u"田中 健", u"タナカ ケン", u"090-8765-4321", u"相模原市南区"},
    {u"伊藤 さくら", u"イトウ サクラ", u"080-1111-2222", u"横浜市都筑区"},
    {u"渡辺 大輔", u"ワタナベ ダイスケ", u"090-3333-4444", u"大和市中央林間"},
    {u"山本 由美", u"ヤマモト ユミ", u"070-5555-6666", u"町田市鶴川"},
};

HearingFormData customerRecord(const Customer &customer)
{
    // Whatever is not overwritten below comes from sampleRecord, so the customers differ only in
    // name, reading, phone and site.
    HearingFormData record = sampleRecord();
    record.customerName = QString::fromUtf16(customer.name);
    record.customerFurigana = QString::fromUtf16(customer.reading);
    record.phone = QString::fromUtf16(customer.phone);
    record.projectSite = QString::fromUtf16(customer.site);
    // The flag has to follow the site: 鈴木 一郎 has an empty one and is marked as missing it, the
    // other seven are not.
    record.projectSiteMissing = record.projectSite.isEmpty();
    return record;
}

QByteArray text(const Json &json)
{
    return QByteArray::fromStdString(JsonUtil::dump(json));
}

// Saved interviews and drafts interleaved in time, newest first once sorted.
void storeShowroomWeeks(Scene &scene)
{
    // Finished interviews are kept as an array, drafts as an object keyed by telephone number, so
    // two drafts with the same normalized number would leave only the later one.
    Json saved = Json::array();
    Json drafts = Json::object();
    int index = 0;
    for (const Customer &customer : kCustomers) {
        HearingFormData record = customerRecord(customer);
        // Each customer lies two days before the last and an hour and five minutes later in the
        // day: index 0 is 7 March 9:00, index 1 is 5 March 10:05, index 7 is 21 February 16:35.
        // The minutes stay valid up to index 11 (55); a thirteenth customer would give minute 60.
        const LocalDateTime when(QDate(2025, 3, 7).addDays(-index * 2), 9 + index, 5 * index);
        // Every third customer becomes a draft: indexes 2 and 5, stopped at land_condition and
        // hearing_request. The other six are finished interviews.
        if (index % 3 == 2) {
            const QString key = DraftHearingStorage::normalizePhone(record.phone);
            drafts[JsonUtil::toStd(key)] = DraftHearing(key, index == 2 ? u"land_condition"_s : u"hearing_request"_s,
                                                        record.toBasicInfoJson(), record.toPlanOverviewJson(), when)
                                               .toJson();
        } else {
            // Only the newest interview gets attachments, which puts them in the first row, where
            // the attachments scenario looks for them.
            if (index == 0)
                record.landAttachments = {uR"(C:\Users\yamada\Documents\公図_南つくし野.pdf)"_s,
                                          uR"(C:\Users\yamada\Documents\測量図.pdf)"_s,
                                          uR"(C:\Users\yamada\Pictures\現地写真_南側道路から.jpg)"_s};
            // The ids follow the customer index, so they skip the drafts: saved-0, saved-1,
            // saved-3, saved-4, saved-6, saved-7.
            saved.push_back(SavedHearing(u"saved-%1"_s.arg(index), when, record.toBasicInfoJson(),
                                         record.toPlanOverviewJson())
                                .toJson());
        }
        ++index;
    }
    // A draft of a customer who only left a number.
    HearingFormData nameless;
    // Starts from an empty record, not from sampleRecord, so that the name and the other answers
    // stay blank. Its time, 6 March 16:40, places it between the first two customers.
    nameless.phone = u"090-0000-1234"_s;
    const QString key = DraftHearingStorage::normalizePhone(nameless.phone);
    drafts[JsonUtil::toStd(key)] = DraftHearing(key, u"basic_info"_s, nameless.toBasicInfoJson(),
                                                nameless.toPlanOverviewJson(), LocalDateTime(QDate(2025, 3, 6), 16, 40))
                                       .toJson();
    scene.preferences.store().write(HearingStorage::kStorageKey.toString(), text(saved));
    scene.preferences.store().write(DraftHearingStorage::kStorageKey.toString(), text(drafts));
}

SavedHearingsListScreen *openList(Scene &scene)
{
    auto *list = scene.push<SavedHearingsListScreen>();
    settle(400);
    return list;
}

// File dialogs that answer at once with one path, installed while they live.
class AnsweringDialogs final : public FileDialogService
{
public:
    // The previous service is remembered before this one is installed; the other way round, the
    // destructor would put back a pointer to the destroyed object.
    explicit AnsweringDialogs(QString path)
        : m_path(std::move(path))
        , m_previous(FileDialogService::current())
    {
        FileDialogService::setCurrent(this);
    }
    // Puts back whatever was current at construction, so instances must be destroyed in the
    // reverse order of their creation.
    ~AnsweringDialogs() override { FileDialogService::setCurrent(m_previous); }
    // A copy would run the restoring destructor a second time.
    Q_DISABLE_COPY_MOVE(AnsweringDialogs)

    void getSaveFileName(const QString &, const FileTypeGroup &, QObject *context,
                         std::function<void(std::optional<QString>)> done) override
    {
        // The answer is queued, so the caller gets control back before `done` runs, and the event
        // loop must turn for it to arrive. The lambda owns copies of the path and callback and so
        // does not depend on this object; Qt drops the call if `context` is destroyed first.
        QMetaObject::invokeMethod(context, [done = std::move(done), path = m_path] { done(path); }, Qt::QueuedConnection);
    }
    void getOpenFileNames(const QList<FileTypeGroup> &, QObject *context,
                          std::function<void(QStringList)> done) override
    {
        QMetaObject::invokeMethod(context, [done = std::move(done), path = m_path] { done({path}); }, Qt::QueuedConnection);
    }
    void getOpenFileName(const FileTypeGroup &, const QString &, QObject *context,
                         std::function<void(std::optional<QString>)> done) override
    {
        QMetaObject::invokeMethod(context, [done = std::move(done), path = m_path] { done(path); }, Qt::QueuedConnection);
    }

private:
    QString m_path;
    // Not owned; it must outlive this object.
    FileDialogService *m_previous;
};

// Where a user keeps a backup: the documents folder, as it reads on Windows.
QString backupPath(Scene &scene)
{
    // The folder lies beside the scenario's own store file, which keeps backups out of the real
    // documents folder.
    const QString folder = QFileInfo(scene.preferences.store().path()).absolutePath() + u"/Documents"_s;
    QDir().mkpath(folder);
    // The fixed date keeps the suggested file name the same in every run. Only the folder is
    // created here, not the file.
    return folder + u'/' + DataBackupService::suggestedFileName(QDate(2025, 3, 7));
}

// The list with a backup taken before: the restore question is open.
void askToRestore(Scene &scene)
{
    storeShowroomWeeks(scene);
    const QString path = backupPath(scene);
    DataBackup::write(scene.preferences.store(), path);
    SavedHearingsListScreen *list = openList(scene);
    AnsweringDialogs dialogs(path);
    press(list, u"savedRestore"_s);
    // The queued path must be delivered before `dialogs` goes out of scope and the question must
    // have opened, since callers answer it right after this returns.
    settle(400);
}

} // namespace

QList<Scenario> savedAnswersScenarios()
{
    // The names become file names and must be unique. As --only matches by prefix, "saved-1" also
    // selects saved-10 to saved-13.
    QList<Scenario> scenarios{
        {u"saved-1-empty"_s, kWindow, [](Scene &scene) { openList(scene); }},
        {u"saved-2-unreadable"_s, kWindow,
         [](Scene &scene) {
             // The JSON breaks off after a key, so parsing the stored list fails.
             scene.preferences.store().write(HearingStorage::kStorageKey.toString(), "[{\"id\":");
             openList(scene);
         }},
        {u"saved-3-mixed"_s, kWindow,
         [](Scene &scene) {
             storeShowroomWeeks(scene);
             openList(scene);
         }},
        {u"saved-4-search"_s, kWindow,
         [](Scene &scene) {
             storeShowroomWeeks(scene);
             SavedHearingsListScreen *list = openList(scene);
             auto *search = list->findChild<QLineEdit *>(u"savedSearch"_s);
             search->setFocus();
             // The hiragana typed here corresponds to the start of two katakana readings, ヤマダ タロウ
             // and ヤマモト ユミ.
             search->insert(u"やま"_s);
             settle();
         }},
        {u"saved-5-attachments-dialog"_s, kWindow,
         [](Scene &scene) {
             storeShowroomWeeks(scene);
             SavedHearingsListScreen *list = openList(scene);
             if (QWidget *cell = list->table()->rowButtons(0, SavedAnswersModel::Attachments))
                 press(cell, u"rowAttachments"_s);
             settle(400);
         }},
        {u"saved-7-backup-saved"_s, kWindow,
         [](Scene &scene) {
             storeShowroomWeeks(scene);
             SavedHearingsListScreen *list = openList(scene);
             AnsweringDialogs dialogs(backupPath(scene));
             press(list, u"savedBackup"_s);
             settle(400);
         }},
        {u"saved-8-restore-question"_s, kWindow, [](Scene &scene) { askToRestore(scene); }},
        {u"saved-9-restored"_s, kWindow,
         [](Scene &scene) {
             askToRestore(scene);
             answer(&scene.app, u"復元する"_s);
             settle(600);
         }},
        {u"saved-10-restore-refused"_s, kWindow,
         [](Scene &scene) {
             storeShowroomWeeks(scene);
             // backupPath is called for the folder it creates, because QFile does not create
             // missing directories; its file name is replaced by that of a text file with a
             // database suffix.
             const QString path = QFileInfo(backupPath(scene)).absolutePath() + u"/見積メモ.sqlite3"_s;
             QFile notes(path);
             if (notes.open(QIODevice::WriteOnly))
                 notes.write("memo\n");
             // Closing flushes QFile's buffer, so the text is on disk before the restore reads it.
             notes.close();
             SavedHearingsListScreen *list = openList(scene);
             AnsweringDialogs dialogs(path);
             press(list, u"savedRestore"_s);
             settle(400);
         }},
        {u"saved-11-backup-onto-the-data"_s, kWindow,
         [](Scene &scene) {
             storeShowroomWeeks(scene);
             SavedHearingsListScreen *list = openList(scene);
             // The save dialog answered with the database itself.
             AnsweringDialogs dialogs(scene.preferences.store().path());
             press(list, u"savedBackup"_s);
             settle(400);
         }},
        {u"saved-12-restore-unreadable-records"_s, kWindow,
         [](Scene &scene) {
             storeShowroomWeeks(scene);
             const QString path = backupPath(scene);
             DataBackup::write(scene.preferences.store(), path);
             {
                 // One interview in it that no store can read.
                 SqlitePreferencesStore copy(path);
                 // Edits the array as text: the closing bracket is cut off and one more element
                 // appended, turning [{…}] into [{…},{"id":7}]. The leading comma relies on the
                 // array holding something already, here the six interviews. The enclosing block
                 // destroys this store object before the restore is pressed.
                 QByteArray list = copy.read(HearingStorage::kStorageKey.toString()).value_or("[]");
                 list.chop(1);
                 list += ",{\"id\":7}]";
                 copy.write(HearingStorage::kStorageKey.toString(), list);
             }
             SavedHearingsListScreen *list = openList(scene);
             AnsweringDialogs dialogs(path);
             press(list, u"savedRestore"_s);
             settle(600);
         }},
        {u"saved-13-pdf-onto-the-data"_s, kWindow,
         [](Scene &scene) {
             storeShowroomWeeks(scene);
             const HearingFormData record = customerRecord(kCustomers[0]);
             // Carries the id and time of the first stored interview, but is handed to the page
             // directly instead of being read from the store.
             const SavedHearing saved(u"saved-0"_s, LocalDateTime(QDate(2025, 3, 7), 9, 0), record.toBasicInfoJson(),
                                      record.toPlanOverviewJson());
             auto *detail = scene.push<SavedHearingDetailScreen>(saved);
             settle(400);
             // The save dialog answered with the database itself.
             AnsweringDialogs dialogs(scene.preferences.store().path());
             press(detail, u"detailPdf"_s);
             settle(1500);
         }},
        {u"saved-6-detail"_s, kWindow,
         [](Scene &scene) {
             HearingFormData record = customerRecord(kCustomers[0]);
             // Attachments and reflection must be set before the record is turned into JSON below,
             // as the saved interview is built from that JSON.
             record.landAttachments = {uR"(C:\Users\yamada\Documents\公図_南つくし野.pdf)"_s,
                                       uR"(C:\Users\yamada\Pictures\現地写真_南側道路から.jpg)"_s};
             record.lifestyleReflection.started = true;
             record.lifestyleReflection.opening = u"休日は家族で庭に出て、バーベキューや家庭菜園を楽しみたい"_s;
             const SavedHearing saved(u"saved-0"_s, LocalDateTime(QDate(2025, 3, 7), 9, 0), record.toBasicInfoJson(),
                                      record.toPlanOverviewJson());
             scene.push<SavedHearingDetailScreen>(saved);
             settle(400);
         }},
    };
    // The list empty and full at the window sizes the customers use.
    for (const QSize size : {QSize(1024, 600), kWindow, QSize(1920, 1080)}) {
        // Gives names such as sizes-saved-full-1024x600. Under --size the window takes the given
        // size while the name keeps this one.
        const QString at = u"-%1x%2"_s.arg(size.width()).arg(size.height());
        scenarios.append({u"sizes-saved-empty"_s + at, size, [](Scene &scene) { openList(scene); }});
        scenarios.append({u"sizes-saved-full"_s + at, size, [](Scene &scene) {
                              storeShowroomWeeks(scene);
                              openList(scene);
                          }});
    }
    return scenarios;
}

} // namespace Review
