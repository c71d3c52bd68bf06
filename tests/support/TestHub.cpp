#include "TestHub.h"

#include "ScreenCatalog.h"
#include "Session.h"

TestHub::TestHub(Session &session) : m_session(session), m_mdi(new QMdiArea)
{
    m_session.hub = this;
    m_mdi->resize(1280, 900);
}

TestHub::~TestHub()
{
    m_mdi->closeAllSubWindows();
    delete m_mdi;
    m_session.hub = nullptr;
}

QMdiSubWindow *TestHub::addChild(QWidget *screen)
{
    QMdiSubWindow *sub = m_mdi->addSubWindow(screen);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(screen, &QObject::destroyed, sub, [sub] { sub->close(); });
    sub->show();
    return sub;
}

QWidget *TestHub::openScreen(const QString &name)
{
    openedScreens << name;
    for (QMdiSubWindow *sub : m_mdi->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == name)
            return sub->widget();
    const auto factory = screenCatalog().constFind(name);
    if (factory == screenCatalog().constEnd())
        return nullptr;
    QWidget *screen = (*factory)(m_session);
    addChild(screen);
    return screen;
}

void TestHub::OuvreListe(const QString &title, std::optional<bool>)
{
    listEditorTitles << title;
    if (onListEditor)
        onListEditor(title);
}
