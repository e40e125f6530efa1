/*
 * Turns a wish category's ticked options and free note into one text for the record, and reads
 * such a text back. encodeWish writes a bullet line for each ticked option and then the note;
 * decodeWish accepts that form and also text that was never encoded. A category key leads to its
 * options through wishCategories and to its record field through a table of member pointers, so it
 * must be spelled the same in both.
 */
#include "hearing_request_form_helper.h"

#include "models/hearing_form_data.h"
#include "utils/text_util.h"

#include <array>

using namespace Qt::StringLiterals;

namespace HearingRequestFormHelper {

namespace {

constexpr QStringView kBullet = u"・";
constexpr QStringView kNotePrefix = u"補足: ";
// Read without the space, so hand-written "補足:text" is still a note line.
constexpr QStringView kNoteMarker = u"補足:";

// Pairs a key with a pointer to a record member, so reading and writing share one table.
struct WishField
{
    QStringView key;
    QString HearingFormData::*field;
};

// "schedule" is no category but shares the lookup; wishOther has no key.
constexpr std::array kWishFields{
    WishField{u"buildingOverall", &HearingFormData::wishBuildingOverall},
    WishField{u"layout", &HearingFormData::wishLayout},
    WishField{u"ldk", &HearingFormData::wishLdk},
    WishField{u"kitchen", &HearingFormData::wishKitchen},
    WishField{u"bathWashToilet", &HearingFormData::wishBathWashToilet},
    WishField{u"bedroomKids", &HearingFormData::wishBedroomKids},
    WishField{u"storage", &HearingFormData::wishStorage},
    WishField{u"exteriorDesign", &HearingFormData::wishExteriorDesign},
    WishField{u"parkingExterior", &HearingFormData::wishParkingExterior},
    WishField{u"budget", &HearingFormData::wishBudget},
    WishField{u"schedule", &HearingFormData::wishSchedule},
};

// A null member pointer marks an unknown key; callers must test it before applying it to a record.
QString HearingFormData::*fieldForKey(QStringView key)
{
    for (const WishField &entry : kWishFields) {
        if (entry.key == key)
            return entry.field;
    }
    return nullptr;
}

} // namespace

const QList<WishCategoryConfig> &wishCategories()
{
    // Option texts are stored in the record as they stand. After a rewording, older text no longer
    // matches and comes back as note text instead of a tick. The layout category has no options
    // and consists of its note alone.
    static const QList<WishCategoryConfig> categories{
        {u"buildingOverall"_s, u"建物全体の希望"_s,
         {u"明るい家にしたい"_s, u"風通しを良くしたい"_s, u"家事動線を良くしたい"_s,
          u"収納を多くしたい"_s, u"将来の暮らしやすさを重視したい"_s, u"デザイン性を重視したい"_s,
          u"メンテナンスしやすい家にしたい"_s, u"省エネ性能を重視したい"_s, u"構造性能を重視したい"_s}},
        {u"layout"_s, u"間取りの希望"_s, {}},
        {u"ldk"_s, u"LDKの希望"_s,
         {u"リビングを広くしたい"_s, u"ダイニングをゆったり使いたい"_s, u"吹抜けがほしい"_s,
          u"畳コーナーがほしい"_s, u"庭や外部とつながる空間にしたい"_s,
          u"テレビまわりをすっきりさせたい"_s}},
        {u"kitchen"_s, u"キッチンの希望"_s,
         {u"対面キッチン"_s, u"アイランドキッチン"_s, u"ペニンシュラキッチン"_s, u"壁付けキッチン"_s,
          u"独立型キッチンにしたい"_s, u"パントリー・食品庫がほしい"_s, u"食洗機がほしい"_s,
          u"作業スペースを広くしたい"_s, u"配膳・片付けを楽にしたい"_s, u"収納部分を充実させたい"_s}},
        {u"bathWashToilet"_s, u"浴室・洗面・トイレの希望"_s,
         {u"浴室を広くしたい"_s, u"洗面所を広くしたい"_s, u"脱衣室と洗面を分けたい"_s,
          u"室内干しスペースがほしい"_s, u"トイレは1ヶ所あればよい"_s, u"収納を多くしたい"_s}},
        {u"bedroomKids"_s, u"寝室・子供室等の希望"_s,
         {u"主寝室を広くしたい"_s, u"ウォークインクローゼットがほしい"_s,
          u"子ども室を将来分けられるようにしたい"_s, u"子ども室は最小限でよい"_s,
          u"書斎やワークスペースがほしい"_s, u"和室がほしい"_s}},
        {u"storage"_s, u"収納の希望"_s,
         {u"玄関収納を広くしたい"_s, u"シューズクロークがほしい"_s, u"ファミリークローゼットがほしい"_s,
          u"洗面・脱衣まわりの収納がほしい"_s, u"納戸がほしい"_s}},
        {u"exteriorDesign"_s, u"外観デザインの希望"_s,
         {u"シンプル"_s, u"ナチュラル"_s, u"和モダン"_s, u"モダン"_s, u"かわいい雰囲気"_s,
          u"落ち着いた雰囲気"_s, u"かっこいい雰囲気"_s, u"メンテナンス性を重視したい"_s}},
        {u"parkingExterior"_s, u"駐車場・外構（宅配ボックスなど）の希望"_s,
         {u"宅配ボックスがほしい"_s, u"駐車場2台"_s, u"駐車場3台以上"_s, u"カーポートがほしい"_s,
          u"庭がほしい"_s, u"ウッドデッキがほしい"_s, u"目隠しをしたい"_s, u"外構費用も含めて考えたい"_s}},
        {u"budget"_s, u"予算に関する希望"_s,
         {u"できるだけ予算を抑えたい"_s, u"性能には費用をかけたい"_s, u"デザインには費用をかけたい"_s,
          u"設備には費用をかけたい"_s, u"外構費も含めて考えたい"_s, u"総予算の目安を知りたい"_s,
          u"住宅ローンも相談したい"_s}},
    };
    return categories;
}

// The pointer leads into the static list, so callers do not own it and it stays valid while the
// program runs.
const WishCategoryConfig *wishCategory(QStringView key)
{
    for (const WishCategoryConfig &category : wishCategories()) {
        if (category.key == key)
            return &category;
    }
    return nullptr;
}

const QStringList &studyLocationOptions()
{
    static const QStringList options{
        u"1階"_s, u"2階"_s, u"寝室内"_s, u"LDKの一角"_s, u"特に決めていない・提案してほしい"_s, u"その他"_s,
    };
    return options;
}

const QStringList &familyCloakNearOptions()
{
    static const QStringList options{
        u"玄関"_s, u"洗面・脱衣室"_s, u"LDK"_s, u"寝室"_s, u"特に決めていない・提案してほしい"_s, u"その他"_s,
    };
    return options;
}

// Sorts the trimmed lines into ticks and note lines. With 庭がほしい among the options, the three lines
// "・庭がほしい", "補足: 芝生" and "広め" give that option ticked and a note of two lines, 芝生 and 広め: a note's
// later lines carry no marker and join it as they are.
DecodedWish decodeWish(const QStringList &options, QStringView text)
{
    const QString whole = TextUtil::trimmed(text);
    if (whole.isEmpty())
        return {};

    DecodedWish decoded;
    QStringList noteLines;
    bool recognised = false;
    for (const QStringView line : QStringView(whole).split(u'\n')) {
        const QString trimmedLine = TextUtil::trimmed(line);
        if (trimmedLine.isEmpty())
            continue;
        // A bullet line that names no option falls through and is kept in the note, bullet
        // included.
        if (trimmedLine.startsWith(kBullet)) {
            const QString option = TextUtil::trimmed(QStringView(trimmedLine).sliced(kBullet.size()));
            if (options.contains(option)) {
                decoded.selected.insert(option);
                recognised = true;
                continue;
            }
        }
        if (trimmedLine.startsWith(kNoteMarker)) {
            const QString note = TextUtil::trimmed(QStringView(trimmedLine).sliced(kNoteMarker.size()));
            if (!note.isEmpty())
                noteLines.append(note);
            // Set even when nothing follows the marker, so a text of just "補足:" decodes to an
            // empty note and is not returned verbatim.
            recognised = true;
            continue;
        }
        noteLines.append(trimmedLine);
    }

    // Text written before the options existed, or by hand, is kept verbatim.
    if (!recognised)
        return {{}, whole};
    decoded.note = noteLines.join(u'\n');
    return decoded;
}

QString encodeWish(QStringView note, const QStringList &options, const OrderedStringSet &selected)
{
    QStringList lines;
    // Walking the options instead of the selection gives the lines a fixed order, whatever order
    // the boxes were ticked in, and leaves out a selected text that is no option.
    for (const QString &option : options) {
        if (selected.contains(option))
            lines.append(QString(kBullet + option));
    }
    const QString trimmedNote = TextUtil::trimmed(note);
    if (!trimmedNote.isEmpty())
        lines.append(QString(kNotePrefix + trimmedNote));
    return lines.join(u'\n');
}

QString wishValueByKey(const HearingFormData &record, QStringView key)
{
    const auto field = fieldForKey(key);
    return field ? record.*field : QString();
}

void setWishValueByKey(HearingFormData &record, QStringView key, const QString &value)
{
    if (const auto field = fieldForKey(key))
        record.*field = value;
}

} // namespace HearingRequestFormHelper
