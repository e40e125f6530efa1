#pragma once

#include "app_export.h"

#include <functional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

class HearingFormData;

// The step after a successful draft save: offers the PDF of the answers so
// far and tells how the draft can be resumed.
class POLANICA_APP_EXPORT DraftSavePdfPrompt final
{
public:
    DraftSavePdfPrompt() = delete;

    // Shows the prompt over `page`. `done` runs when the prompt, the optional
    // export and the closing message are finished, with true when the flow
    // went through and false when the export failed; it never runs once
    // `page` is closed or destroyed.
    static void showAfterDraftSave(QWidget *page, const HearingFormData &record,
                                   std::function<void(bool completed)> done);
};
