#include "lifestyle_reflection.h"

#include "utils/text_util.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// Longer openings are stories in their own right; picking phrases out of them
// would more likely mislead than help.
constexpr qsizetype kMaxSuggestionSource = 100;

// Doubt, a negative or a question: nothing is inferred from such a text.
const QRegularExpression &negationPattern()
{
    static const QRegularExpression pattern(u"ない|なく|ません|違|では|より|かも|迷|？|\\?"_s);
    return pattern;
}

const QRegularExpression &activityPattern()
{
    static const QRegularExpression pattern(
            u"(映画を?[見観]たい|映画を?[見観]る|映画鑑賞|読書|本を読みたい|料理を楽しみたい|音楽を聴きたい)"_s);
    return pattern;
}

const QRegularExpression &companionsPattern()
{
    static const QRegularExpression pattern(
            u"(家族と|家族で|夫婦で|妻と|夫と|パートナーと|友人と|友達と|ペットと|一人で|ひとりで)"_s);
    return pattern;
}

QString quoted(const QString &lead, const QString &answer)
{
    return lead + u"「"_s + answer + u"」。"_s;
}

} // namespace

LifestyleReflection::Suggestions LifestyleReflection::suggestions() const
{
    Suggestions result;
    QString source = TextUtil::trimmed(opening);
    if (source.isEmpty() || source.size() > kMaxSuggestionSource)
        return result;
    // The expression library refuses a text with a lone surrogate as a whole;
    // in its place U+FFFD keeps every other character where it was.
    for (qsizetype i = 0; i < source.size(); ++i) {
        if (source.at(i).isHighSurrogate() && i + 1 < source.size() && source.at(i + 1).isLowSurrogate())
            ++i;
        else if (source.at(i).isSurrogate())
            source[i] = QChar::ReplacementCharacter;
    }
    if (negationPattern().match(source).hasMatch())
        return result;

    // A field holding anything at all, even a space, is the user's own answer.
    if (activity.isEmpty()) {
        if (const auto match = activityPattern().match(source); match.hasMatch())
            result.emplace_back(kActivity.toString(), match.captured(0));
    }
    if (companions.isEmpty()) {
        if (const auto match = companionsPattern().match(source); match.hasMatch())
            result.emplace_back(kCompanions.toString(), match.captured(0));
    }
    return result;
}

void LifestyleReflection::acceptSuggestions(const Suggestions &accepted)
{
    for (const auto &[key, value] : accepted)
        setAnswer(key, value, true);
}

void LifestyleReflection::setOpening(const QString &text)
{
    if (text == opening)
        return;
    // Answers inferred from the old opening no longer say anything true.
    const OrderedStringSet inferred = fromOpening;
    for (const QString &key : inferred)
        setAnswer(key, QString());
    fromOpening.clear();
    opening = text;
}

QString LifestyleReflection::generateStory() const
{
    if (!hasAnswers())
        return QString();

    const QString openingText = TextUtil::trimmed(opening);
    const QString activityText = TextUtil::trimmed(activity);
    const QString companionsText = TextUtil::trimmed(companions);
    const QString valuesText = TextUtil::trimmed(values);

    // An answer that merely repeats the opening, or was picked out of it, is
    // not told a second time.
    QStringList sentences;
    if (!openingText.isEmpty())
        sentences.append(quoted(u"思い描いているのは、"_s, openingText));
    if (!activityText.isEmpty() && !fromOpening.contains(kActivity.toString())
        && activityText != openingText) {
        sentences.append(quoted(u"楽しみたいことは、"_s, activityText));
    }
    if (!companionsText.isEmpty() && !fromOpening.contains(kCompanions.toString())
        && companionsText != openingText) {
        sentences.append(quoted(u"一緒に過ごす相手・過ごし方は、"_s, companionsText));
    }
    if (!valuesText.isEmpty() && valuesText != openingText)
        sentences.append(quoted(u"その時間で大切にしたいのは、"_s, valuesText));

    for (const LifestyleHobby &entry : hobbies) {
        if (!entry.hasAnswer())
            continue;
        const QString label = entry.label();
        if (const QString hobbyText = TextUtil::trimmed(entry.hobby); !hobbyText.isEmpty()) {
            const QString mark = entry.byFamily ? u"（ご家族による記入）"_s : QString();
            sentences.append(quoted(label + mark + u"の好きなことは、"_s, hobbyText));
        }
        if (const QString enjoymentText = TextUtil::trimmed(entry.enjoyment); !enjoymentText.isEmpty())
            sentences.append(quoted(label + u"が新しい住まいで楽しみたいのは、"_s, enjoymentText));
    }
    return sentences.join(u"\n\n"_s);
}

QString LifestyleReflection::story() const
{
    if (hasEditedStory)
        return editedStory;
    if (!generatedStory.isEmpty())
        return generatedStory;
    return generateStory();
}

void LifestyleReflection::ensureStory()
{
    if (storySource.isEmpty())
        regenerateStory();
}

void LifestyleReflection::regenerateStory()
{
    generatedStory = generateStory();
    editedStory.clear();
    hasEditedStory = false;
    storySource = sourceSignature();
}

void LifestyleReflection::editStory(const QString &text)
{
    editedStory = text;
    hasEditedStory = true;
    storySource = sourceSignature();
}

void LifestyleReflection::keepStory()
{
    storySource = sourceSignature();
}

QString LifestyleReflection::sourceSignature() const
{
    Json answeredHobbies = Json::array();
    for (const LifestyleHobby &entry : hobbies) {
        if (entry.hasAnswer())
            answeredHobbies.push_back(entry.toJson());
    }
    Json source = Json::object();
    source["opening"] = JsonUtil::toStd(opening);
    source["activity"] = JsonUtil::toStd(activity);
    source["companions"] = JsonUtil::toStd(companions);
    source["values"] = JsonUtil::toStd(values);
    source["hobbies"] = std::move(answeredHobbies);
    // Compared with signatures stored by earlier sessions, so the exact text
    // form of JsonUtil::dump is part of the stored format.
    return JsonUtil::dumpText(source);
}

bool LifestyleReflection::isStale() const
{
    return !storySource.isEmpty() && storySource != sourceSignature();
}

Rows LifestyleReflection::rows() const
{
    Rows result;
    if (hasAnswers() || hasEditedStory) {
        const QString text = story();
        result.append({u"新しい家での一日"_s,
                       TextUtil::isBlank(text) ? u"楽しみな暮らしは、あとから追加できます。"_s : text});
    }
    if (hasContent()) {
        QString note = u"今、思い描いている暮らしです。実現が確定した設計ではありません。"_s;
        if (isStale())
            note += u" 回答が更新されています。文章を見直してください。"_s;
        result.append({u"暮らしの振り返りについて"_s, note});
    }
    if (hasEditedStory)
        result.append({u"振り返りの編集"_s, u"ご本人が編集した文章"_s});
    if (!TextUtil::isBlank(opening))
        result.append({u"楽しみな時間（回答原文）"_s, opening});
    if (!TextUtil::isBlank(activity))
        result.append({u"楽しみたいこと"_s, activity});
    if (!TextUtil::isBlank(companions))
        result.append({u"誰と過ごすか"_s, companions});
    if (!TextUtil::isBlank(values))
        result.append({u"その時間で大切にしたいこと"_s, values});

    for (qsizetype i = 0; i < hobbies.size(); ++i) {
        const LifestyleHobby &entry = hobbies.at(i);
        if (!entry.hasAnswer())
            continue;
        // Numbered by place in the whole list, so the number matches the
        // entry the user filled in even when earlier ones are empty.
        QString label = entry.label() + u"（"_s + QString::number(i + 1) + u"）の趣味・好きなこと"_s;
        if (entry.byFamily)
            label += u"（ご家族による記入）"_s;
        QStringList lines;
        if (!TextUtil::isBlank(entry.hobby))
            lines.append(entry.hobby);
        if (!TextUtil::isBlank(entry.enjoyment))
            lines.append(u"新しい住まいでの楽しみ方："_s + entry.enjoyment);
        result.append({label, lines.join(u'\n')});
    }
    return result;
}
