/*
 * Lays out one saved hearing from top to bottom in the constructor and offers two actions on it:
 * exporting the PDF and opening an attachment. The stored hearing is converted once into m_record,
 * which the summary, the questions, the attachment list and the export all read, while name, site
 * and creation time come from m_saved. Both actions finish later and report in a snack bar, their
 * callbacks wrapped by whileMounted() because the page may have been closed by then. An attachment
 * has to pass refusal() before it is handed on.
 */
#include "saved_hearing_detail_screen.h"

#include "models/hearing_review_helper.h"
#include "services/export_service.h"
#include "services/write_target_refused.h"
#include "services/file_opening.h"
#include "utils/file_path.h"
#include "widgets/app_buttons.h"
#include "widgets/app_text.h"
#include "widgets/hearing_form_summary.h"
#include "widgets/navigation_stack.h"
#include "widgets/section_card.h"
#include "widgets/snack_bar.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kGap = 16;
constexpr TextStyle kTitle{22, 700, 1.35};

// A stored record may name anything; only documents and pictures of the
// kinds the attachment dialogs offer are opened.
QString refusal(const QString &path)
{
    // Only the part after the last dot counts, in lower case: "Plan.PDF" gives "pdf" and passes,
    // "plan.pdf.zip" gives "zip" and is refused. A name without a dot gives an empty suffix, which
    // is not in the list either.
    const QString suffix = QFileInfo(FilePath::basename(path)).suffix().toLower();
    if (!SavedHearingDetailScreen::openableExtensions().contains(suffix))
        return u"この種類のファイルは開けません（PDF・画像のみ）"_s;
    // An empty text means there is no objection; _openAttachment() tests for just that.
    return {};
}

// Called from the constructor's initialiser list, where an exception let through would keep the
// page from being made at all.
HearingFormData recordOf(const SavedHearing &saved)
{
    try {
        return saved.toFormData();
    } catch (const std::exception &) {
        // What cannot be read is shown as unanswered; the stored text stays.
        return {};
    }
}

} // namespace

const QStringList &SavedHearingDetailScreen::openableExtensions()
{
    // Made at the first call and kept until the program ends, so the returned reference stays
    // valid. New entries must be in lower case, because refusal() lowers the suffix before it
    // compares.
    static const QStringList extensions{u"pdf"_s, u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s};
    return extensions;
}

// m_record is made from m_saved, since the parameter has been moved from by then. This needs
// m_saved to be declared before m_record, as members are initialised in the order of their
// declaration.
SavedHearingDetailScreen::SavedHearingDetailScreen(SavedHearing saved, QWidget *parent)
    : PageScaffold(u"保存した回答"_s, Margins::NoKeyboard, parent)
    , m_saved(std::move(saved))
    , m_record(recordOf(m_saved))
{
    setObjectName(u"savedHearingDetailScreen"_s);
    QVBoxLayout *column = contentLayout();
    QLabel *name = AppText::heading(m_saved.displayCustomerName(), kTitle);
    name->setObjectName(u"detailName"_s);
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(name);
    QLabel *site = AppText::label(m_saved.displayProjectSite(), AppTypography::bodyLarge, AppColors::onSurfaceVariant);
    site->setObjectName(u"detailSite"_s);
    column->addWidget(site);
    column->addSpacing(kGap);
    column->addWidget(new HearingFormSummary(m_record, true));
    column->addSpacing(kGap);

    auto *questions = new QWidget;
    auto *questionsLayout = new QVBoxLayout(questions);
    questionsLayout->setContentsMargins(0, 0, 0, 0);
    questionsLayout->setSpacing(6);
    // With no items the card still appears, with its title and an empty body.
    for (const QString &item : HearingReviewHelper::buildSelfReviewItems(m_record))
        questionsLayout->addWidget(AppText::label(u"・"_s + item, AppTypography::bodyLarge));
    auto *questionsCard = new SectionCard(u"これから考えてみたいこと"_s, questions);
    questionsCard->setObjectName(u"detailQuestions"_s);
    column->addWidget(questionsCard);
    column->addSpacing(kGap);

    auto *files = new QWidget;
    auto *filesLayout = new QVBoxLayout(files);
    filesLayout->setContentsMargins(0, 0, 0, 0);
    filesLayout->setSpacing(8);
    // Stands in for the rows; the loop below does not run in that case.
    if (m_record.landAttachments.isEmpty()) {
        filesLayout->addWidget(AppText::label(u"添付なし"_s, AppTypography::bodyLarge, AppColors::onSurfaceVariant));
    }
    for (qsizetype i = 0; i < m_record.landAttachments.size(); ++i) {
        const QString path = m_record.landAttachments.at(i);
        auto *row = new QWidget;
        // The row's name carries its index, from detailAttachment-0 on. The button inside has the
        // same name in every row, so it has to be looked up within its row.
        row->setObjectName(u"detailAttachment-%1"_s.arg(i));
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        QLabel *label = AppText::label(FilePath::basename(path), AppTypography::bodyLarge);
        // The row shows just the file name; two files of the same name in different folders are
        // told apart by this.
        label->setToolTip(path);
        rowLayout->addWidget(label, 1);
        QPushButton *open = AppButtons::outlined(u"開く"_s);
        AppButtons::makeCompact(open);
        open->setObjectName(u"detailAttachmentOpen"_s);
        open->setAccessibleName(FilePath::basename(path) + u"を開く"_s);
        // The path is copied into the handler, as the loop's variable is gone when the button is
        // clicked.
        connect(open, &QPushButton::clicked, this, [this, path] { _openAttachment(path); });
        rowLayout->addWidget(open);
        filesLayout->addWidget(row);
    }
    auto *filesCard = new SectionCard(u"土地資料添付"_s, files);
    filesCard->setObjectName(u"detailAttachments"_s);
    column->addWidget(filesCard);
    column->addSpacing(kGap);

    QPushButton *pdf = AppButtons::filled(u"PDFを保存する"_s);
    pdf->setObjectName(u"detailPdf"_s);
    connect(pdf, &QPushButton::clicked, this, &SavedHearingDetailScreen::_runExport);
    auto *pdfCard = new SectionCard(u"回答のまとめ"_s, pdf);
    column->addWidget(pdfCard);
    column->addSpacing(24);

    QPushButton *back = AppButtons::outlined(u"戻る"_s);
    back->setObjectName(u"detailBack"_s);
    // The stack is looked up at the click, and without one the button does nothing.
    connect(back, &QPushButton::clicked, this, [this] {
        if (NavigationStack *stack = NavigationStack::of(this))
            stack->close(this);
    });
    column->addWidget(back);
}

void SavedHearingDetailScreen::_runExport()
{
    ExportService::instance().exportPdf(m_saved.createdAt(), m_saved.displayCustomerName(), m_record, this,
                                        NavigationStack::whileMounted(this, [this](StoreResult<bool> written) {
                                            // There are three outcomes: an error, true for a
                                            // written file and false for a cancelled dialog. A
                                            // refused target brings its own explanation; other
                                            // errors get the general text.
                                            if (!written)
                                                SnackBar::showMessage(this, written.failedWith<WriteTargetRefused>()
                                                                                ? written.errorMessage()
                                                                                : u"PDFを保存できませんでした"_s);
                                            else if (written.value())
                                                SnackBar::showMessage(this, u"PDFを保存しました"_s);
                                            else
                                                SnackBar::showMessage(this, u"保存をキャンセルしました"_s);
                                        }));
}

void SavedHearingDetailScreen::_openAttachment(const QString &path)
{
    // Checked at the click, before the path goes to FileOpening, so a refused file is never passed
    // on.
    const QString reason = refusal(path);
    if (!reason.isEmpty()) {
        SnackBar::showMessage(this, u"添付ファイルを開けませんでした: "_s + reason);
        return;
    }
    FileOpening::open(path, this, NavigationStack::whileMounted(this, [this](FileOpenOutcome outcome) {
        // Success is silent; only a failure has something to say.
        if (!outcome.isDone())
            SnackBar::showMessage(this, u"添付ファイルを開けませんでした: "_s + outcome.message);
    }));
}
