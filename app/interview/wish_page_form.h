#pragma once

#include "wish_answers.h"

#include <QString>
#include <QStringList>

#include <array>

class HearingFormData;

// The answers of the first wish page and its rules, without widgets: eight
// wish categories, the study and family cloak follow-ups, the writers' texts
// and other notes, attached documents, and exterior pictures each with its
// comment.
class WishPageForm
{
public:
    static constexpr int kWriters = 4;
    static constexpr QStringView kStudyOption = u"書斎やワークスペースがほしい";
    static constexpr QStringView kFamilyCloakOption = u"ファミリークローゼットがほしい";

    static const QStringList &categoryKeys();

    // The stored "wishOther" split into the four writers' texts and the
    // other notes (keys "writer1" … "writer4", "other"). Every line
    // "記入者N: …" belongs to writer N, so a writer's text of several lines
    // comes back whole.
    static QHash<QString, QString> _parseWritersFromWishOther(const QString &wishOther);
    // The writers' texts and the other notes as stored in "wishOther": each
    // line of writer N as "記入者N: " and the line, then the other notes.
    static QString joinWishOther(const QStringList &writers, const QString &other);

    static WishPageForm fromRecord(const HearingFormData &record);
    // The page's copy into the record (its _syncToData).
    void writeTo(HearingFormData &record) const;

    // The follow-ups show while their option is ticked; hidden, they keep
    // their answers, which reach the record only while shown.
    bool showsStudy() const;
    bool showsFamilyCloak() const;

    // Adds chosen files in order, each path once (exact strings); exterior
    // pictures get an empty comment each.
    void addAttachments(const QStringList &paths);
    void addExteriorPictures(const QStringList &paths);
    void removeAttachment(int index);
    // The picture and its comment go together.
    void removeExteriorPicture(int index);

    WishAnswers wishes;
    // An array, not a list: each text is bound by address and a shared
    // list would move it on its first write.
    std::array<QString, kWriters> writers;
    QString other;
    QStringList attachments;
    QStringList exteriorPaths;
    QStringList exteriorComments;
    QString studySelected;
    QString studyNote;
    QString familyCloakSelected;
    QString familyCloakNote;

    friend bool operator==(const WishPageForm &, const WishPageForm &) = default;
};
