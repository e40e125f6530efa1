/*
 * Saves a draft and, once it is stored, offers the PDF and then returns to the first page. A flag
 * kept as a property on the page itself spans both the save and the prompt, and the outcomes
 * handled here end the run through finishRun.
 */
#include "draft_save_flow.h"

#include "desktop/draft_save_pdf_prompt.h"
#include "services/draft_save_action.h"
#include "widgets/navigation_stack.h"
#include "widgets/snack_bar.h"

#include <QWidget>

namespace {

// Set on a page while its draft save runs, so that a second press of the
// button does not save and prompt twice.
constexpr char kRunningProperty[] = "polanicaDraftSaveRunning";

// Clears the flag before calling finished, so that the callback can already start a new save.
void finishRun(QWidget *page, const std::function<void()> &finished)
{
    page->setProperty(kRunningProperty, false);
    if (finished)
        finished();
}

} // namespace

void DraftSaveFlow::saveAndGoHome(QWidget *page, HearingFormData &record, const QString &step,
                                  std::function<void()> finished)
{
    Q_ASSERT(page);
    // A page that has not saved yet lacks the property, and the invalid value reads as false.
    if (page->property(kRunningProperty).toBool())
        return;
    page->setProperty(kRunningProperty, true);

    // A pointer, not a copy: the record must outlive both the save and the prompt.
    HearingFormData *saved = &record;
    const auto afterSave = [page, saved, finished](DraftSaveAction::Outcome outcome) {
        switch (outcome.kind) {
        case DraftSaveAction::Outcome::Kind::Saved:
            DraftSavePdfPrompt::showAfterDraftSave(page, *saved, [page, finished](bool completed) {
                finishRun(page, finished);
                if (!completed || !NavigationStack::isMounted(page))
                    return;
                if (NavigationStack *stack = NavigationStack::of(page))
                    stack->closeToFirst();
            });
            return;
        case DraftSaveAction::Outcome::Kind::NothingSaved:
        case DraftSaveAction::Outcome::Kind::Failed:
            finishRun(page, finished);
            SnackBar::showMessage(page, outcome.message);
            return;
        }
    };
    DraftSaveAction::save(page, record, step, NavigationStack::whileMounted(page, afterSave));
}
