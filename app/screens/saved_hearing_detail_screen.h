#pragma once

#include "app_export.h"
#include "models/hearing_form_data.h"
#include "models/saved_hearing.h"
#include "widgets/page_scaffold.h"

// One finished interview, read-only: the customer's name and site, the
// summary with the lifestyle card, questions to think about next, the
// attached plot documents and the customer PDF.
class POLANICA_APP_EXPORT SavedHearingDetailScreen final : public PageScaffold
{
    Q_OBJECT

public:
    // The extensions of the files the attachment dialogs admit; "開く" opens
    // no other kind of file.
    static const QStringList &openableExtensions();

    explicit SavedHearingDetailScreen(SavedHearing saved, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(SavedHearingDetailScreen)

private:
    void _runExport();
    void _openAttachment(const QString &path);

    SavedHearing m_saved;
    HearingFormData m_record;
};
