#pragma once

#include "app_export.h"

#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

class HearingFormData;

// "一時保存してトップへ" of every input page, as one piece: saves the record as
// a draft under `step`, shows the outcome's message when nothing was stored,
// otherwise offers the PDF and then closes every page above the home screen.
// The page must already have copied its controls into the record. Stops
// silently once `page` is closed. `finished` runs when the page stays (nothing
// stored, a failure, or the prompt ended without going home), so the page can
// leave its busy state.
class POLANICA_APP_EXPORT DraftSaveFlow final
{
public:
    DraftSaveFlow() = delete;

    static void saveAndGoHome(QWidget *page, HearingFormData &record, const QString &step,
                              std::function<void()> finished = {});
};
