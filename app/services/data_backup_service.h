#pragma once

#include "data_backup.h"
#include "store_result.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringView>

#include <optional>

// Backups for the pages: each operation runs on the backups' worker
// (never the one that serves the saves) and reports to its callback as
// StoreResult describes, failing with StateError (the texts below) when the
// data cannot be copied or replaced and with FormatError when a file
// offered for restoring is refused. Nothing is ever written to the offered
// file, and nothing changes unless the whole operation can be done.
namespace DataBackupService {

inline constexpr QStringView kSaveFailedMessage =
    u"バックアップを保存できませんでした。保存先を変えて、もう一度お試しください。";
inline constexpr QStringView kNoDataMessage = u"この端末にはまだバックアップするデータがありません";
inline constexpr QStringView kTargetRefusedMessage =
    u"選んだファイルはポラニカのデータやその控えのため、バックアップの保存先にできません。別の名前か場所を選んでください。";
inline constexpr QStringView kDataNotNowMessage =
    u"ほかのプログラムがデータを使用中か、ディスクの空きが足りないため、今はバックアップを保存できません。しばらくしてから、もう一度お試しください。";
inline constexpr QStringView kDataDamagedMessage =
    u"この端末のデータが壊れているため、バックアップを保存できませんでした。";
inline constexpr QStringView kNotOursMessage =
    u"このファイルはポラニカのバックアップではありません。データは変更していません。";
inline constexpr QStringView kDamagedMessage =
    u"このバックアップは壊れているため復元できません。データは変更していません。";
inline constexpr QStringView kNewerMessage =
    u"このバックアップは新しいバージョンのポラニカで作られたため復元できません。データは変更していません。";
inline constexpr QStringView kUnreadableMessage =
    u"バックアップを読み込めませんでした。データは変更していません。";
inline constexpr QStringView kBusyMessage =
    u"このバックアップはほかのプログラムが使用中のため、今は読み込めません。しばらくしてから、もう一度お試しください。データは変更していません。";
// %1: the number of records that do not read.
inline constexpr QStringView kUnreadableRecordsMessage =
    u"このバックアップには読み込めない回答が%1件あるため、復元できません。データは変更していません。";
inline constexpr QStringView kRestoreNotNowMessage =
    u"ほかのプログラムがデータを使用中か、ディスクの空きが足りないため、今は復元できません。データは変更していません。";
inline constexpr QStringView kRestoreFailedMessage =
    u"復元できませんでした。データは変更していません。";
// %1: where the data that could not be read now is.
inline constexpr QStringView kRestoreFailedMovedMessage =
    u"復元できませんでした。読み込めなかったデータは、次のファイルに移してあります。\n%1";

// A file that may be restored, with what it holds.
struct Offer
{
    QString path;
    QDateTime modified;
    std::optional<int> savedCount;
    std::optional<int> draftCount;
};

// Writes a checked copy of all data to `target`; the result is the path.
void save(const QString &target, QObject *context, StoreCallback<QString> done);

// Reads `file` as a backup: an Offer, or FormatError with the refusal's text.
void inspect(const QString &file, QObject *context, StoreCallback<Offer> done);

// Reads `file` again and replaces all data by it, after keeping a copy of
// the current data; the result is the kept copy's path.
void restore(const QString &file, QObject *context, StoreCallback<QString> done);

// Keeps today's automatic copy (and the last DataBackup::kDailyCopiesKept)
// in the background: on a worker of its own at low priority, giving way to
// every save and read of the stores, and abandoned when the program ends.
// Failures are not reported.
void keepDailyCopy();

// "ポラニカのバックアップ_YYYYMMDD.sqlite3" for the given day.
QString suggestedFileName(QDate day);

} // namespace DataBackupService
