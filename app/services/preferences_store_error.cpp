/*
 * Gives the error one fixed user message; detail and reason stay separate.
 */
#include "preferences_store_error.h"

using namespace Qt::StringLiterals;

PreferencesStoreError::PreferencesStoreError(const QString &detail, Reason reason)
    : AppError(u"保存データを読み込めませんでした"_s)
    , m_detail(detail)
    , m_reason(reason)
{
}
