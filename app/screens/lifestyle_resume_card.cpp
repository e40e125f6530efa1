/*
 * Shows a card that offers to resume or delete the stored draft. The central step is _reload(): it
 * fetches the draft, updates m_draft and m_loadFailed, and has rebuild() turn those two into a
 * reload button, nothing at all, or the full card. Resuming pushes an interview page whose result
 * callback reloads; deleting clears the store and reloads on success.
 */
#include "lifestyle_resume_card.h"

#include "screens/interview_router.h"
#include "services/lifestyle_draft_store.h"
#include "theme/app_icons.h"
#include "widgets/app_buttons.h"
#include "widgets/app_dialog.h"
#include "widgets/app_text.h"
#include "widgets/card.h"
#include "widgets/message_dialog_width.h"
#include "widgets/navigation_stack.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kOuterSpace = 16;
// Distance from the card's outer edge to its content: rebuild() sets 18 - 1 = 17 and the 1 px
// border makes up the rest.
constexpr int kPadding = 18;
constexpr int kTextGap = 8;
constexpr int kButtonGap = 12;

// Answers of the delete dialog; only kDelete acts, so any other value leaves the draft alone.
constexpr int kKeep = 0;
constexpr int kDelete = 1;

} // namespace

LifestyleResumeCard::LifestyleResumeCard(QString profileId, QWidget *parent)
    : QWidget(parent)
    , m_profileId(std::move(profileId))
{
    setObjectName(u"lifestyleResumeCard"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Nothing to show until the first load has answered; the page starts it
    // (reload()) once it is on screen.
    hide();
}

LifestyleResumeCard::~LifestyleResumeCard() = default;

void LifestyleResumeCard::_reload()
{
    // The store keeps the one profile in use; m_profileId names it.
    LifestyleDraftStore::load(
        this, NavigationStack::whileMounted(this, [this](StoreResult<std::optional<LifestyleDraft>> result) {
        if (result) {
            // Presence is compared first, so m_draft is dereferenced only when both hold a value.
            // m_built makes the first answer build even when no draft was found, as two empty
            // optionals would count as equal. A previous failure also forces a rebuild, so that
            // the reload button goes away.
            std::optional<LifestyleDraft> loaded = result.takeValue();
            // Unchanged: the buttons stay, and the keyboard focus on them.
            if (m_built && !m_loadFailed && loaded.has_value() == m_draft.has_value()
                && (!loaded || (loaded->stage() == m_draft->stage() && loaded->record() == m_draft->record()))) {
                Q_EMIT reloaded();
                return;
            }
            m_draft = std::move(loaded);
            m_loadFailed = false;
        } else {
            // The draft last loaded stays, for when a reload succeeds.
            m_loadFailed = true;
        }
        rebuild();
        Q_EMIT reloaded();
    }));
}

void LifestyleResumeCard::_resume()
{
    if (!m_draft)
        return;
    NavigationStack *stack = NavigationStack::of(this);
    if (!stack)
        return;
    // The page edits a record of its own; the loaded draft stays as it was.
    auto record = std::make_shared<HearingFormData>(m_draft->record());
    QWidget *page = InterviewRouter::forDraftStage(*record, m_draft->stage());
    if (!page)
        return;
    // The page was built on a reference to this record, so the pointer is handed over before the
    // local one goes out of scope. When no page was made, the copy is simply dropped on return.
    InterviewRouter::adoptRecord(page, std::move(record));
    stack->push(page, this, [this](const QVariant &) { _reload(); });
}

void LifestyleResumeCard::_delete()
{
    const QString message = u"この下書きの回答を削除します。保存済みの回答は残ります。"_s;
    AppDialog *dialog = AppDialog::showMessage(
        this, u"この端末の下書きを削除しますか？"_s, message,
        {{u"残す"_s, AppDialog::ButtonKind::Text, kKeep}, {u"削除する"_s, AppDialog::ButtonKind::Filled, kDelete}},
        true, this, [this](int answer) {
            if (answer != kDelete)
                return;
            LifestyleDraftStore::clear(
                std::nullopt, this, NavigationStack::whileMounted(this, [this](StoreResult<void> result) {
                // On failure m_draft is kept and the card turns into the reload button; on success
                // m_draft is replaced by what the next load returns, not reset by hand.
                if (!result) {
                    m_loadFailed = true;
                    rebuild();
                    return;
                }
                _reload();
            }));
        });
    dialog->setObjectName(u"lifestyleDeleteDialog"_s);
    dialog->setDialogWidth(messageDialogWidth(message));
}

// Makes the content from m_loadFailed and m_draft. Failure is tested first, since a failed load
// can leave an older draft in m_draft. Each way out sets the visibility and emits rebuilt().
void LifestyleResumeCard::rebuild()
{
    m_built = true;
    QLayout *column = layout();
    // A layout item doesn't own its widget, so both are deleted. Deleting at once keeps old and
    // new buttons with the same object names from existing together.
    while (QLayoutItem *item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }

    if (m_loadFailed) {
        QPushButton *reload = AppButtons::text(u"端末の下書きを読み込めませんでした。再読み込み"_s, this);
        reload->setObjectName(u"lifestyleResumeReloadButton"_s);
        AppButtons::setIcon(reload, AppIcons::refresh);
        connect(reload, &QPushButton::clicked, this, &LifestyleResumeCard::_reload);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(reload);
        column->setAlignment(reload, Qt::AlignHCenter);
        show();
        Q_EMIT rebuilt();
        return;
    }
    if (!m_draft) {
        hide();
        Q_EMIT rebuilt();
        return;
    }

    auto *card = new Card(this);
    card->setObjectName(u"lifestyleResumeCardBody"_s);
    card->setAccessibleName(u"この端末に、途中の回答があります"_s);
    card->setColor(AppColors::color(AppColors::lifestyleCard));
    auto *cardColumn = new QVBoxLayout(card);
    // The card's own margin already holds the 1 px border.
    cardColumn->setContentsMargins(kPadding - 1, kPadding - 1, kPadding - 1, kPadding - 1);
    cardColumn->setSpacing(0);

    QLabel *title = AppText::label(u"この端末に、途中の回答があります"_s,
                                   TextStyle{AppTypography::bodyLarge.pixelSize, 700, AppTypography::bodyLarge.lineHeight});
    title->setObjectName(u"lifestyleResumeTitle"_s);
    cardColumn->addWidget(title);
    cardColumn->addSpacing(kTextGap);
    QLabel *text = AppText::label(u"楽しみな暮らしや入力途中の内容を続けられます。"_s, AppTypography::bodyMedium,
                                  AppColors::onSurfaceVariant);
    cardColumn->addWidget(text);
    cardColumn->addSpacing(kButtonGap);

    QPushButton *resume = AppButtons::filled(u"この端末の下書きから続ける"_s, card);
    resume->setObjectName(u"lifestyleResumeButton"_s);
    AppButtons::setIcon(resume, AppIcons::playArrow);
    connect(resume, &QPushButton::clicked, this, &LifestyleResumeCard::_resume);
    cardColumn->addWidget(resume);

    QPushButton *remove = AppButtons::text(u"この下書きを削除"_s, card);
    remove->setObjectName(u"lifestyleDeleteButton"_s);
    connect(remove, &QPushButton::clicked, this, &LifestyleResumeCard::_delete);
    cardColumn->addSpacing(4);
    cardColumn->addWidget(remove, 0, Qt::AlignHCenter);

    // Both visible cases set these margins, because the layout outlives a rebuild and would keep
    // the other case's values.
    column->setContentsMargins(0, kOuterSpace, 0, kOuterSpace);
    column->addWidget(card);
    show();
    Q_EMIT rebuilt();
}
