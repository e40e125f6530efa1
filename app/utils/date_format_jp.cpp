/*
 * Fills a local time into a Japanese date pattern; hour and minute are padded to two digits, month
 * and day aren't.
 */
#include "date_format_jp.h"

using namespace Qt::StringLiterals;

namespace DateFormatJp {

QString formatCreatedAtJa(const LocalDateTime &time)
{
    return u"%1年%2月%3日 %4:%5"_s
        .arg(time.year())
        .arg(time.month())
        .arg(time.day())
        .arg(time.hour(), 2, 10, QChar(u'0'))
        .arg(time.minute(), 2, 10, QChar(u'0'));
}

} // namespace DateFormatJp
