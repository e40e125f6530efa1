#pragma once

#include "lifestyle_draft_store.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

class HearingFormData;
class PreferencesStore;

// One save of the machine's lifestyle draft: its text is fixed from the record
// when it is prepared, on the UI thread, and written later on the drafts'
// worker, by LifestyleDraftStore::save or after a telephone-keyed draft.
class LifestyleDraftWrite final
{
public:
    // Gives the record's lifestyle reflection a session id first when it has none.
    static LifestyleDraftWrite prepare(HearingFormData &record, const QString &stage,
                                       LifestyleDraftStore::Replace replace);

    // Stores the text; true when the store took it, false when it refused, a
    // kept draft of another interview included. Never throws.
    bool run(PreferencesStore &store) const;

    // True when the stored text was saved by the interview of `sessionId`, or
    // nothing is stored. Throws FormatError when the text cannot be read.
    static bool storedDraftBelongsTo(const std::optional<QByteArray> &stored, const QString &sessionId);

private:
    LifestyleDraftWrite(std::string text, QString sessionId, LifestyleDraftStore::Replace replace);

    std::string m_text;
    QString m_sessionId;
    LifestyleDraftStore::Replace m_replace;
};
