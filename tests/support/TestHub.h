#pragma once

#include "ui/shell/ShellNavigator.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

class Session;

// The shell's own navigator over a bare MDI area, for screen tests: it opens the real
// screens, and records the hand-offs the screens ask for.
class TestHub : public ShellNavigator
{
public:
    explicit TestHub(Session &session);
    ~TestHub() override;

    // Recorded hand-offs, as "openAncestry FR-1".
    QStringList calls;
    QList<NewRecordRequest> newRecords;
    int panelRestarts = 0;
    // Change events the session announced, by signal name ("layingsChanged", ...).
    QStringList announced;
    QStringList listEditorTitles;
    QList<ListContext> listEditorContexts; // what each opening was given, in order
    // Runs in place of the list editor (for example to add a row as a user would); without
    // it the real editor opens when openRealListEditor is set, nothing otherwise.
    std::function<void(const QString &)> onListEditor;
    bool openRealListEditor = false;
    // When set, the real show results screen and saved-search list open (else only recorded).
    bool openRealShowResults = false;
    bool openRealSavedSearches = false;
    // When set, new-record hand-offs are recorded but open nothing.
    bool recordOnly = false;
    // When set, the treatment hand-offs are recorded but open nothing.
    bool recordTreatmentsOnly = false;

    // When set, showCoupleDetail opens the real (modal) dialog after recording the call.
    bool openRealCoupleDetail = false;

    void showRecord(const QString &ring) override;
    void showCoupleDetail(qint64 refCouple, const QString &year, const QString &maleRing,
                          const QString &femaleRing) override;
    void newRecord(const NewRecordRequest &request) override;
    void newCouple(const QString &aviary, int box, const QString &year) override;
    void openLaying(qint64 refMating) override;
    void openHatchingDay(const QString &aviary, const QString &year, const QDate &date, int box) override;
    // Recorded as "openHatchingMonth A 2024 3", "openCoupleProduction M F", "openStrainInHitParade S";
    // nothing opens.
    void openHatchingMonth(const QString &aviary, int year, int month) override;
    void openCoupleProduction(const QString &maleRing, const QString &femaleRing) override;
    void openStrainInHitParade(const QString &strain) override;
    void openAncestry(const QString &ring) override;
    void openDescendants(const QString &ring) override;
    // Recorded as "proposeMatings M1 F1"; answers proposedPartner unless openRealProposals is
    // set, when the real (modal) screen opens.
    std::optional<QString> proposeMatings(const QString &maleRing, const QString &femaleRing) override;
    std::optional<QString> proposedPartner;
    bool openRealProposals = false;
    void checkPedigrees() override;
    void openPrintMenu() override;
    void openHealthRecord(const QString &ring) override;
    void startTreatment(const QString &ring) override;
    void startCollectiveTreatment(const QString &aviary) override;
    void openCareCatalogue() override;
    void openCareFollowUp(bool todayOnly) override;
    // When set, the health record hand-off opens the real (modal) health record.
    bool openRealHealthRecord = false;
    void openShowResults(const QString &ring) override;
    std::optional<QList<Record>> loadSavedSearch() override;
    void openListEditor(const ListContext &context, const QString &title, std::optional<bool> showExtra) override;
    void restartPanelTimer() override { ++panelRestarts; }
    // Recorded as "showUpcomingHatchings 1"; the dialog opens only when openRealUpcoming is set.
    void showUpcomingHatchings(bool todayOnly) override;
    bool openRealUpcoming = false;

private:
    std::unique_ptr<QMdiArea> m_area;
};
