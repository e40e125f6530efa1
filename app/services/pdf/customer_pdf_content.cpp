/*
 * Copies what the customer's document needs out of a record into plain texts and rows.
 * fromRecord() fills the header, the optional lifestyle part, the sections and the review items in
 * turn, using siteText() and visibleRows() to decide what is worth printing. The result keeps no
 * reference to the record.
 */
#include "customer_pdf_content.h"

#include "models/export_formatters.h"
#include "models/hearing_field_rows.h"
#include "models/hearing_form_data.h"
#include "models/hearing_review_helper.h"
#include "utils/date_format_jp.h"
#include "utils/text_util.h"

using namespace Qt::StringLiterals;

CustomerPdfContent CustomerPdfContent::fromRecord(const LocalDateTime &createdAt, const QString &customerName,
                                                  const HearingFormData &record)
{
    CustomerPdfContent content;
    content.header = {{u"お名前"_s, customerName}, {u"作成日"_s, DateFormatJp::formatCreatedAtJa(createdAt)}};
    const QString site = siteText(record);
    // An unanswered site gets no header line, whereas "計画地なし" is an answer and is printed.
    if (site != QStringView(kUnansweredText))
        content.header.append({u"計画地"_s, site});

    const LifestyleReflection &reflection = record.lifestyleReflection;
    // An edited story is enough, even when no question was answered.
    content.hasLifestyle = reflection.hasAnswers() || reflection.hasEditedStory;
    if (content.hasLifestyle)
        content.lifestyle = {u"楽しみな暮らし・ご家族の趣味"_s, ExportFormatters::lifestylePdfPairs(record)};
    const QList<HearingFieldRows::Section> sections = HearingFieldRows::sections(record);
    for (const HearingFieldRows::Section &section : sections) {
        // A section whose rows are all filtered out is still added, with an empty row list.
        content.sections.append({section.pdfTitle.toString(),
                                 visibleRows(HearingFieldRows::rows(section, HearingFieldRows::View::Pdf, record))});
    }
    content.reviewItems = HearingReviewHelper::buildSelfReviewItems(record);
    return content;
}

Rows CustomerPdfContent::visibleRows(const Rows &rows)
{
    Rows visible;
    for (const Row &row : rows) {
        const QString value = TextUtil::trimmed(row.value);
        // Trimming serves the test alone: " 未入力 " is dropped, while a value that passes is kept
        // with its own spaces.
        if (value.isEmpty() || value == QStringView(kUnansweredText) || row.label.contains(u"フラグ"_s))
            continue;
        visible.append({row.label == u"お客様名"_s ? u"お名前"_s : row.label, row.value});
    }
    return visible;
}

QString CustomerPdfContent::siteText(const HearingFormData &record)
{
    // The flag wins over any site text still in the record.
    if (record.projectSiteMissing)
        return u"計画地なし"_s;
    const QString site = TextUtil::trimmed(record.projectSite);
    return site.isEmpty() ? QString::fromUtf16(kUnansweredText) : site;
}
