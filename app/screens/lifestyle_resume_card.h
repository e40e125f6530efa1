#pragma once

#include "app_export.h"
#include "services/lifestyle_draft.h"

#include <QString>
#include <QWidget>

#include <optional>

// The home screen's offer to continue, or delete, the draft kept on this
// machine. Loads the draft when its page asks (reload()); takes no room while
// there is none.
class POLANICA_APP_EXPORT LifestyleResumeCard final : public QWidget
{
    Q_OBJECT

public:
    explicit LifestyleResumeCard(QString profileId = QStringLiteral("common"), QWidget *parent = nullptr);
    ~LifestyleResumeCard() override;
    Q_DISABLE_COPY_MOVE(LifestyleResumeCard)

    const std::optional<LifestyleDraft> &draft() const { return m_draft; }
    bool loadFailed() const { return m_loadFailed; }

    // Loads the draft again; the content is made anew only when it changed.
    void reload() { _reload(); }

Q_SIGNALS:
    // Emitted after every finished load (successful or not), for tests.
    void reloaded();
    // The card's content was made anew; its buttons stand last in the
    // window's Tab order until the page puts them in place.
    void rebuilt();

private:
    void _reload();
    void _resume();
    void _delete();
    void rebuild();

    QString m_profileId;
    std::optional<LifestyleDraft> m_draft;
    bool m_loadFailed = false;
    bool m_built = false;
};
