// The customer PDF of any record: every string of a full interview is
// replaced by a piece of the input (pieces are separated by 0xFF, a byte UTF-8
// never holds) and its flags are set from the first byte. The document must
// be made, and everything on its pages must stand inside the margins.
#include "fuzz_support.h"

#include "models/hearing_form_data.h"
#include "models/saved_hearing.h"
#include "services/pdf/customer_pdf_content.h"
#include "services/pdf/customer_pdf_document.h"
#include "services/pdf/pdf_fonts.h"
#include "services/pdf/pdf_style.h"
#include "utils/errors.h"
#include "utils/json.h"
#include "utils/local_date_time.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

const Json &fullRecord()
{
    static const Json record = [] {
        QFile file(QString::fromUtf8(POLANICA_FUZZ_RECORD));
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        return JsonUtil::parse(file.readAll().toStdString(), u"unreadable"_s);
    }();
    return record;
}

const PdfFonts &fonts()
{
    static const PdfFonts loaded = PdfFonts::load(QString::fromUtf8(POLANICA_FUZZ_ASSETS_DIR));
    return loaded;
}

class Pieces final
{
public:
    Pieces(std::string_view data)
        : m_data(data)
    {
    }

    std::string next()
    {
        if (m_at > m_data.size())
            return {};
        const std::size_t end = std::min(m_data.find('\xFF', m_at), m_data.size());
        std::string piece(m_data.substr(m_at, end - m_at));
        m_at = end + 1;
        return piece;
    }

private:
    std::string_view m_data;
    std::size_t m_at = 0;
};

void fill(Json &value, Pieces &pieces, std::uint8_t flags, int &flagIndex)
{
    if (value.is_string()) {
        // Through QString, as a typed text would come: valid UTF-16 only.
        value = JsonUtil::toStd(Fuzz::text(pieces.next()));
    } else if (value.is_boolean()) {
        value = bool(flags >> (flagIndex++ % 8) & 1);
    } else if (value.is_structured()) {
        for (Json &element : value)
            fill(element, pieces, flags, flagIndex);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    Pieces pieces(Fuzz::bytes(data + 1, size - 1));
    Json basicInfo = fullRecord()["basicInfo"];
    Json planOverview = fullRecord()["planOverview"];
    int flagIndex = 0;
    fill(basicInfo, pieces, data[0], flagIndex);
    fill(planOverview, pieces, data[0], flagIndex);
    const SavedHearing saved(u"fuzz"_s, LocalDateTime(QDate(2026, 3, 7), 9, 5), basicInfo, planOverview);
    HearingFormData record;
    try {
        record = saved.toFormData();
    } catch (const AppError &) {
        return 0;
    }

    const CustomerPdfContent content = CustomerPdfContent::fromRecord(saved.createdAt(), record.customerName, record);
    const CustomerPdfDocument document(fonts(), content);
    constexpr qreal slack = 0.01;
    for (const QList<CustomerPdfDocument::PlacedElement> &page : document.layout()) {
        for (const CustomerPdfDocument::PlacedElement &element : page) {
            FUZZ_CHECK(element.rect.top() >= PdfStyle::kPageMargin - slack);
            FUZZ_CHECK(element.rect.bottom() <= document.footerTop() + slack);
            FUZZ_CHECK(element.rect.left() >= PdfStyle::kPageMargin - slack);
            FUZZ_CHECK(element.rect.right() <= PdfStyle::kPageSize.width() - PdfStyle::kPageMargin + slack);
        }
    }
    const QByteArray pdf = document.render();
    FUZZ_CHECK(pdf.startsWith("%PDF-"));
    return 0;
}
