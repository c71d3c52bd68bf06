#include "preferences/OuvreListe.h"

#include "kernel/Session.h"
#include "preferences/frmListe.h"

void OuvreListe(Session &session, const QString &title, std::optional<bool> showExtra, QWidget *parent)
{
    frmListe editor(session, parent);
    editor.setTitle(title);
    editor.setCaptions(session.listContext.currentCaption, session.listContext.addCaption);
    if (showExtra)
        editor.setExtraShown(*showExtra);
    editor.exec();
}
