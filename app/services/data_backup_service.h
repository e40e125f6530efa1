#pragma once

#include "data_backup.h"
#include "store_result.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringView>

#include <optional>

// Backups for the pages: each operation runs on the saved hearings' worker
// and reports to its callback as StoreResult describes, failing with
// StateError (the texts below) when the data cannot be copied or replaced and
// with FormatError when a file offered for restoring is refused. Nothing is
// ever written to the offered file.
namespace DataBackupService {

inline constexpr QStringView kSaveFailedMessage =
    u"バックアップを保存できませんでした。保存先を変えて、もう一度お試しください。";
inline constexpr QStringView kNoDataMessage = u"この端末にはまだバックアップするデータがありません";
inline constexpr QStringView kNotOursMessage =
    u"このファイルはポラニカのバックアップではありません。データは変更していません。";
inline constexpr QStringView kDamagedMessage =
    u"このバックアップは壊れているため復元できません。データは変更していません。";
inline constexpr QStringView kNewerMessage =
    u"このバックアップは新しいバージョンのポラニカで作られたため復元できません。データは変更していません。";
inline constexpr QStringView kUnreadableMessage =
    u"バックアップを読み込めませんでした。データは変更していません。";
inline constexpr QStringView kRestoreFailedMessage =
    u"復元できませんでした。データは変更していません。";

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

// Keeps today's automatic copy (and the last DataBackup::kDailyCopiesKept) in
// the background; failures are not reported.
void keepDailyCopy();

// "ポラニカのバックアップ_YYYYMMDD.sqlite3" for the given day.
QString suggestedFileName(QDate day);

} // namespace DataBackupService
