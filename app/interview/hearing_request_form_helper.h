#pragma once

#include "utils/ordered_string_set.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class HearingFormData;

// One wish category of the wish pages: its key, card title and options.
struct WishCategoryConfig
{
    QString key;
    QString title;
    QStringList options;
};

// A wish text read back into ticked options and a free note.
struct DecodedWish
{
    OrderedStringSet selected;
    QString note;

    friend bool operator==(const DecodedWish &, const DecodedWish &) = default;
};

namespace HearingRequestFormHelper {

// The ten wish categories in page order (1-8 first page, 9-10 second page).
const QList<WishCategoryConfig> &wishCategories();
// The category with `key`, or nullptr.
const WishCategoryConfig *wishCategory(QStringView key);

// Single-choice follow-up questions of the first wish page.
const QStringList &studyLocationOptions();
const QStringList &familyCloakNearOptions();

DecodedWish decodeWish(const QStringList &options, QStringView text);
QString encodeWish(QStringView note, const QStringList &options, const OrderedStringSet &selected);

// The record field behind a category key (and "schedule"); "" for others.
QString wishValueByKey(const HearingFormData &record, QStringView key);
// Sets the field behind `key`; any other key changes nothing.
void setWishValueByKey(HearingFormData &record, QStringView key, const QString &value);

} // namespace HearingRequestFormHelper

// The free functions are also reachable unqualified, as the pages call them.
using HearingRequestFormHelper::decodeWish;
using HearingRequestFormHelper::encodeWish;
using HearingRequestFormHelper::setWishValueByKey;
using HearingRequestFormHelper::wishValueByKey;
