#pragma once

#include "ui/kernel/Navigator.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>

class Session;

// The navigator of the running program: keeps one instance of each child screen in the main
// window's MDI area and carries every hand-off between screens. The only code, with the
// catalogue of screens, that knows every screen.
class ShellNavigator : public Navigator
{
public:
    ShellNavigator(Session &session, QMdiArea *mdi);

    QMdiArea *mdiArea() const { return m_mdi; }
    // Puts a screen into the main window as a child window that goes away when it closes.
    QMdiSubWindow *addChild(QWidget *screen);

    // The open instance of a child screen, or nullptr.
    template <class Screen> Screen *find() const
    {
        for (QMdiSubWindow *sub : m_mdi->subWindowList())
            if (auto *screen = qobject_cast<Screen *>(sub->widget()))
                return screen;
        return nullptr;
    }
    // Brings the single instance of a child screen forward, creating it when none is open.
    template <class Screen> Screen *open()
    {
        if (Screen *screen = find<Screen>()) {
            m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(screen->parentWidget()));
            return screen;
        }
        auto *screen = new Screen(m_session);
        addChild(screen);
        return screen;
    }
    // The child screen of a menu panel entry, by class name; nullptr when the program does
    // not have that screen yet.
    QWidget *openScreen(const QString &name);

    // What restarting the panel's slide does (the main window's panel).
    std::function<void()> onRestartPanelTimer;

    void showRecord(const QString &ring) override;
    void newRecord(const NewRecordRequest &request) override;
    bool recordScreenVisible() const override;
    std::optional<qint64> chooseMating(qint64 refCouple, const QString &year) override;
    std::optional<QDate> pickDate() override;
    std::optional<CoupleChoice> selectCouple() override;
    void showCoupleDetail(qint64 refCouple, const QString &year, const QString &maleRing,
                          const QString &femaleRing) override;
    void openLaying(qint64 refMating) override;
    void openHatching(const QString &aviary, int month) override;
    void openHatchingMonth(const QString &aviary, int year, int month) override;
    void openCoupleProduction(const QString &maleRing, const QString &femaleRing) override;
    void showUpcomingHatchings(bool todayOnly) override;
    void openHatchingDay(const QString &aviary, const QString &year, const QDate &date, int box) override;
    void newCouple(const QString &aviary, int box, const QString &year) override;
    void openAncestry(const QString &ring) override;
    void openDescendants(const QString &ring) override;
    std::optional<QString> proposeMatings(const QString &maleRing, const QString &femaleRing) override;
    void checkPedigrees() override;
    void openPrintMenu() override;
    void openHealthRecord(const QString &ring) override;
    void startTreatment(const QString &ring) override;
    void startCollectiveTreatment(const QString &aviary) override;
    void openCareCatalogue() override;
    void openCareFollowUp(bool todayOnly) override;
    void openShowResults(const QString &ring) override;
    std::optional<QList<Record>> loadSavedSearch() override;
    void openHitParade() override;
    void openStrainInHitParade(const QString &strain) override;
    void openListEditor(const ListContext &context, const QString &title, std::optional<bool> showExtra) override;
    void restartPanelTimer() override;

protected:
    Session &m_session;

private:
    // Parent of the modal dialogs: the window in front (a modal screen may ask for one).
    QWidget *dialogParent() const;

    QMdiArea *m_mdi;
};
