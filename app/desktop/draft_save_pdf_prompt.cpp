/*
 * Asks after a draft save whether the answers should also go to a PDF, then ends the flow with a
 * snack bar message and a completion report. Control passes through two callbacks, first the
 * dialog's answer and then the export's result. Both work on one shared copy of the record and one
 * wrapped `done`, and each of their branches has to end in that wrapper.
 */
#include "draft_save_pdf_prompt.h"

#include "models/hearing_form_data.h"
#include "services/export_service.h"
#include "services/write_target_refused.h"
#include "utils/clock.h"
#include "utils/text_util.h"
#include "widgets/app_dialog.h"
#include "widgets/navigation_stack.h"
#include "widgets/snack_bar.h"

#include <QPointer>
#include <QWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSkip = 0;
constexpr int kExport = 1;

} // namespace

void DraftSavePdfPrompt::showAfterDraftSave(QWidget *page, const HearingFormData &record,
                                            std::function<void(bool completed)> done)
{
    Q_ASSERT(page);
    // The answers as they were saved; the export reads them after the dialog.
    auto saved = std::make_shared<const HearingFormData>(record);
    // An empty `done` is allowed: the test here spares each branch below its own check.
    auto finish = [done = std::move(done)](bool completed) {
        if (done)
            done(completed);
    };

    AppDialog *dialog = AppDialog::showMessage(
        page, u"一時保存しました"_s, u"回答をまとめたPDFを保存しますか？"_s,
        {{u"出力しない"_s, AppDialog::ButtonKind::Text, kSkip},
         {u"PDFを保存する"_s, AppDialog::ButtonKind::Filled, kExport}},
        false, page, [page, saved, finish](int answer) {
            // Only kExport starts an export; any other answer takes the path of declining.
            if (answer != kExport) {
                SnackBar::showMessage(page, TextUtil::isBlank(saved->phone) ? u"この端末の下書きから再開できます"_s
                                                                            : u"電話番号の下4桁で再開できます"_s);
                // Declining the PDF still counts as completed, because the draft itself was saved.
                finish(true);
                return;
            }
            // The time is read when the button is pressed, not when the draft was saved.
            ExportService::instance().exportPdf(
                Clock::current().nowLocal(), saved->customerName, *saved, page,
                NavigationStack::whileMounted(page, [page, finish](StoreResult<bool> result) {
                    // Three outcomes arrive here: an error, true for a written file, and false for
                    // a cancelled one.
                    if (!result) {
                        // The draft is saved, the PDF is not: say so, and
                        // keep the page open rather than look finished.
                        SnackBar::showMessage(page, result.failedWith<WriteTargetRefused>() ? result.errorMessage()
                                                                                            : u"PDFを保存できませんでした"_s);
                        finish(false);
                        return;
                    }
                    SnackBar::showMessage(page, result.value() ? u"PDFを保存しました"_s
                                                               : u"PDF保存をキャンセルしました"_s);
                    // A cancelled export also reports true; only the error branch reports false.
                    finish(true);
                }));
        });
    dialog->setObjectName(u"draftSavedDialog"_s);
}
