/*
 * Turns the record's wish fields into form members and back. Category answers go through
 * WishAnswers, the combined wish text is split into one part per writer plus a remainder, and
 * follow-up answers use the wish encoding. Edits reach the record only with writeTo().
 * exteriorPaths and exteriorComments are matched by index, so they have to grow and shrink
 * together.
 */
#include "wish_page_form.h"

#include "models/hearing_form_data.h"
#include "utils/text_util.h"

using namespace Qt::StringLiterals;

namespace {

// Turns a zero-based index into a label counted from one: 0 gives "記入者1:". Parsing and joining
// share it, and the closing colon keeps writer 1 from matching a line of writer 10.
QString writerPrefix(int index)
{
    return u"記入者%1:"_s.arg(index + 1);
}

// The single choice of a follow-up, read with the wish encoding.
void readFollowUp(const QStringList &options, const QString &stored, QString &selected, QString &note)
{
    const DecodedWish decoded = decodeWish(options, stored);
    // The form holds a single choice: with several decoded options the first one is kept, with
    // none the choice is empty.
    selected = decoded.selected.isEmpty() ? QString() : decoded.selected.items().first();
    note = decoded.note;
}

QString writeFollowUp(bool shown, const QStringList &options, const QString &selected, const QString &note)
{
    // A hidden follow-up is written as an empty text, so unticking its option clears the stored
    // choice and its note at the next writeTo().
    if (!shown)
        return {};
    OrderedStringSet set;
    if (!selected.isEmpty())
        set.insert(selected);
    return encodeWish(note, options, set);
}

} // namespace

const QStringList &WishPageForm::categoryKeys()
{
    static const QStringList keys{u"buildingOverall"_s, u"layout"_s,      u"ldk"_s,     u"kitchen"_s,
                                  u"bathWashToilet"_s,  u"bedroomKids"_s, u"storage"_s, u"exteriorDesign"_s};
    return keys;
}

// Collects the lines of each writer and puts the rest under "other". For example, "記入者1: A",
// "記入者1: B" and "memo" on three lines give writer1 "A\nB" and other "memo". Blank lines are
// dropped.
QHash<QString, QString> WishPageForm::_parseWritersFromWishOther(const QString &wishOther)
{
    QHash<QString, QStringList> writerLines;
    QStringList otherLines;
    const QStringList lines = wishOther.split(u'\n');
    for (const QString &line : lines) {
        const QString trimmed = TextUtil::trimmed(line);
        if (trimmed.isEmpty())
            continue;
        bool writer = false;
        for (int i = 0; i < kWriters; ++i) {
            const QString prefix = writerPrefix(i);
            if (trimmed.startsWith(prefix)) {
                // Trimming after the prefix removes the space that joinWishOther() puts there.
                writerLines[u"writer%1"_s.arg(i + 1)].append(TextUtil::trimmed(trimmed.mid(prefix.size())));
                writer = true;
                break;
            }
        }
        // The untrimmed line is kept, so indentation inside the remaining text survives; only its
        // outer ends are trimmed below.
        if (!writer)
            otherLines.append(line);
    }
    QHash<QString, QString> parts;
    for (int i = 0; i < kWriters; ++i) {
        const QString key = u"writer%1"_s.arg(i + 1);
        // Every writer gets an entry, empty when no line carried the prefix.
        parts.insert(key, writerLines.value(key).join(u'\n'));
    }
    parts.insert(u"other"_s, TextUtil::trimmed(otherLines.join(u'\n')));
    return parts;
}

// The reverse of the parsing. Each non-empty line gets its own prefix, because parsing assigns
// writers line by line: "A\nB" from the first writer becomes "記入者1: A" and "記入者1: B". The other
// notes follow without a prefix.
QString WishPageForm::joinWishOther(const QStringList &writers, const QString &other)
{
    QStringList lines;
    // Bounded both ways: a shorter list is accepted, and entries beyond kWriters are ignored.
    for (int i = 0; i < kWriters && i < writers.size(); ++i) {
        const QStringList own = TextUtil::trimmed(writers.at(i)).split(u'\n');
        for (const QString &line : own) {
            const QString text = TextUtil::trimmed(line);
            if (!text.isEmpty())
                lines.append(writerPrefix(i) + u' ' + text);
        }
    }
    const QString notes = TextUtil::trimmed(other);
    if (!notes.isEmpty())
        lines.append(notes);
    return lines.join(u'\n');
}

WishPageForm WishPageForm::fromRecord(const HearingFormData &record)
{
    WishPageForm form;
    form.wishes = WishAnswers::fromRecord(record, categoryKeys());
    const QHash<QString, QString> parts = _parseWritersFromWishOther(record.wishOther);
    for (int i = 0; i < kWriters; ++i)
        form.writers[i] = parts.value(u"writer%1"_s.arg(i + 1));
    form.other = parts.value(u"other"_s);
    form.attachments = record.wishAttachments;
    form.exteriorPaths = record.exteriorImageAttachments;
    // One comment per picture: missing ones empty, extra ones dropped.
    for (qsizetype i = 0; i < form.exteriorPaths.size(); ++i)
        form.exteriorComments.append(record.exteriorImageComments.value(i));
    readFollowUp(HearingRequestFormHelper::studyLocationOptions(), record.studyLocation, form.studySelected,
                 form.studyNote);
    readFollowUp(HearingRequestFormHelper::familyCloakNearOptions(), record.familyCloakNear,
                 form.familyCloakSelected, form.familyCloakNote);
    return form;
}

void WishPageForm::writeTo(HearingFormData &record) const
{
    wishes.writeTo(record);
    record.wishOther = joinWishOther(QStringList(writers.begin(), writers.end()), other);
    record.wishAttachments = attachments;
    record.exteriorImageAttachments = exteriorPaths;
    // Rebuilt from scratch, so comments of removed pictures do not stay in the record.
    record.exteriorImageComments.clear();
    for (const QString &comment : exteriorComments)
        record.exteriorImageComments.append(TextUtil::trimmed(comment));
    record.studyLocation =
        writeFollowUp(showsStudy(), HearingRequestFormHelper::studyLocationOptions(), studySelected, studyNote);
    record.familyCloakNear = writeFollowUp(showsFamilyCloak(), HearingRequestFormHelper::familyCloakNearOptions(),
                                           familyCloakSelected, familyCloakNote);
}

bool WishPageForm::showsStudy() const
{
    return wishes.isSelected(u"bedroomKids"_s, kStudyOption.toString());
}

bool WishPageForm::showsFamilyCloak() const
{
    return wishes.isSelected(u"storage"_s, kFamilyCloakOption.toString());
}

void WishPageForm::addAttachments(const QStringList &paths)
{
    for (const QString &path : paths) {
        // Tested against the growing list, so a path repeated within `paths` is also added once.
        if (!attachments.contains(path))
            attachments.append(path);
    }
}

void WishPageForm::addExteriorPictures(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (exteriorPaths.contains(path))
            continue;
        exteriorPaths.append(path);
        // The empty comment keeps the new picture's index valid in both lists.
        exteriorComments.append(QString());
    }
}

void WishPageForm::removeAttachment(int index)
{
    if (index >= 0 && index < attachments.size())
        attachments.removeAt(index);
}

void WishPageForm::removeExteriorPicture(int index)
{
    if (index < 0 || index >= exteriorPaths.size())
        return;
    exteriorPaths.removeAt(index);
    // Removing the comment at the same index keeps later comments with their pictures. It has its
    // own bounds check because the two lists are separate and could differ in length.
    if (index < exteriorComments.size())
        exteriorComments.removeAt(index);
}
