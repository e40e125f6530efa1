/*
 * Shows the whole record and runs the final save as a chain of callbacks: store the hearing, ask
 * about the PDF, write it if wanted, then close the pages above the first one. The page is busy
 * from the press until the chain ends, either in _finish or at a failure, which leaves it open for
 * another try. The callbacks of the save and of the export are wrapped in whileMounted, since both
 * use the page.
 */
#include "confirmation_screen.h"

#include "models/hearing_form_data.h"
#include "models/interview_changes.h"
#include "services/export_service.h"
#include "services/write_target_refused.h"
#include "widgets/app_dialog.h"
#include "widgets/hearing_form_summary.h"
#include "widgets/navigation_stack.h"
#include "widgets/snack_bar.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

enum PdfAnswer { kSkip, kExport };

} // namespace

ConfirmationScreen::ConfirmationScreen(HearingFormData &record, QWidget *parent)
    : InterviewPage(record, InterviewSteps::confirmation, u"仮確認"_s, u"confirm"_s, parent)
{
    setObjectName(u"confirmationScreen"_s);
    addLifestyleCard(true);
    contentLayout()->addSpacing(16);
    contentLayout()->addWidget(new HearingFormSummary(record, false));
    addFooter(u"保存する"_s);
}

// There is no page to go to, as _goNext is overridden to save instead.
QWidget *ConfirmationScreen::nextPage()
{
    return nullptr;
}

void ConfirmationScreen::_goNext()
{
    _onSave();
}

void ConfirmationScreen::_onSave()
{
    if (isBusy())
        return;
    setBusy(true);
    m_save.save(this, record(), NavigationStack::whileMounted(this, [this](HearingSaveAction::Outcome outcome) {
        if (!outcome.stored) {
            setBusy(false);
            SnackBar::showMessage(this, outcome.message);
            return;
        }
        // Marked before the PDF question, because the record is stored whatever the answer or the
        // export brings.
        InterviewChanges::markStored(record());
        // Copied out, as the outcome no longer exists when the dialog is answered.
        const LocalDateTime createdAt = outcome.createdAt;
        _askPdfExportForCustomer(outcome.update, [this, createdAt](bool wanted) {
            if (!wanted) {
                _finish();
                return;
            }
            ExportService::instance().exportPdf(
                createdAt, record().customerName, record(), this,
                NavigationStack::whileMounted(this, [this](StoreResult<bool> written) {
                    if (!written) {
                        // The hearing is stored; a retry replaces it.
                        setBusy(false);
                        // Only a refused write target shows its own message; other errors get the
                        // general one.
                        SnackBar::showMessage(this, written.failedWith<WriteTargetRefused>()
                                                        ? written.errorMessage()
                                                        : HearingSaveAction::kSaveFailedMessage.toString());
                        return;
                    }
                    // A value of false is a cancelled export, not a failure, so the page closes
                    // then as well.
                    SnackBar::showMessage(this, written.value() ? u"PDFを保存しました"_s
                                                                : u"PDF保存をキャンセルしました"_s);
                    _finish();
                }));
        });
    }));
}

// Passes true to answered only for kExport; any other answer counts as no.
void ConfirmationScreen::_askPdfExportForCustomer(bool update, std::function<void(bool)> answered)
{
    AppDialog *dialog = AppDialog::showMessage(
        this, update ? u"更新しました"_s : u"保存しました"_s, u"入力内容を保存しました。\n回答をまとめたPDFを保存しますか？"_s,
        {{u"出力しない"_s, AppDialog::ButtonKind::Text, kSkip}, {u"PDFを保存する"_s, AppDialog::ButtonKind::Filled, kExport}},
        false, this, [answered = std::move(answered)](int answer) { answered(answer == kExport); });
    dialog->setObjectName(u"savedPdfDialog"_s);
}

void ConfirmationScreen::_finish()
{
    // Busy ends before the stack closes this page; without a stack the page stays and can be used
    // again.
    setBusy(false);
    if (NavigationStack *stack = NavigationStack::of(this))
        stack->closeToFirst();
}
