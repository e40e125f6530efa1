/*
 * Converts wish answers between the record's encoded texts and an editable form of ticked options
 * and a note per category. fromRecord() decodes, the accessors work on the decoded maps, and
 * writeTo() encodes them back in the order of m_keys. A key without a category configuration is
 * skipped in both directions, so writeTo() leaves its field alone.
 */
#include "wish_answers.h"

#include "models/hearing_form_data.h"

using namespace Qt::StringLiterals;

QString WishAnswers::noteLabel(const QString &key)
{
    return key == u"layout" ? u"間取りについて、その他の希望があればご記入ください"_s : u"その他・補足"_s;
}

QString WishAnswers::noteHint(const QString &key)
{
    if (key == u"kitchen")
        return u"例：スパイスニッチ、家電収納、ゴミ箱スペース、カップボード など"_s;
    if (key == u"bedroomKids")
        return u"例：クローゼット扉の有無、将来2室に分けたい、造作机がほしい など"_s;
    return u"上記にない要望や補足を入力してください"_s;
}

WishAnswers WishAnswers::fromRecord(const HearingFormData &record, const QStringList &keys)
{
    WishAnswers answers;
    answers.m_keys = keys;
    for (const QString &key : keys) {
        const WishCategoryConfig *category = HearingRequestFormHelper::wishCategory(key);
        if (!category)
            continue;
        const DecodedWish decoded = decodeWish(category->options, wishValueByKey(record, key));
        answers.m_selected.insert(key, decoded.selected);
        answers.m_notes.insert_or_assign(key, decoded.note);
    }
    return answers;
}

namespace {

QString noteOf(const std::map<QString, QString> &notes, const QString &key)
{
    // Looked up with find() because operator[] would insert and cannot be used on a const map; a
    // missing note reads as empty.
    const auto it = notes.find(key);
    return it == notes.end() ? QString() : it->second;
}

} // namespace

void WishAnswers::writeTo(HearingFormData &record) const
{
    for (const QString &key : m_keys) {
        const WishCategoryConfig *category = HearingRequestFormHelper::wishCategory(key);
        if (!category)
            continue;
        // The note goes in untrimmed; the encoding trims it.
        setWishValueByKey(record, key, encodeWish(noteOf(m_notes, key), category->options, m_selected.value(key)));
    }
}

bool WishAnswers::isSelected(const QString &key, const QString &option) const
{
    return m_selected.value(key).contains(option);
}

void WishAnswers::setSelected(const QString &key, const QString &option, bool on)
{
    // Creates an empty set on first use, so a category without earlier ticks needs no preparation.
    OrderedStringSet &set = m_selected[key];
    if (on)
        set.insert(option);
    else
        set.remove(option);
}
